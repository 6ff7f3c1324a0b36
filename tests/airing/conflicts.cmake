# The order conflict view.
k7_test(test_airing_conflicts_data
  SOURCES SpotRows.h ConflictFixture.h ConflictStoreTest.cpp
  LIBS k7_airing_data)
k7_test(test_airing_conflicts
  SOURCES ConflictFixture.h ConflictWindowTest.cpp
  LIBS k7_airing)
