k7_test(test_airing_makeup_data
  SOURCES SpotRows.h PageFixture.h PageStoreTest.cpp PageBoardTest.cpp PagePrintTest.cpp PageDemoTest.cpp
  LIBS k7_airing_data k7_readback
  DEPENDS k7_templates)
k7_test(test_airing_makeup
  SOURCES PageFixture.h PageMakeupWindowTest.cpp
  LIBS k7_airing k7_readback
  DEPENDS k7_templates)
