k7_test(test_airing_rundown_data
  SOURCES SpotRows.h RundownFixture.h RundownStoreTest.cpp
  LIBS k7_airing_data)
k7_test(test_airing_rundown
  SOURCES RundownFixture.h RundownWindowsTest.cpp
  LIBS k7_airing)
