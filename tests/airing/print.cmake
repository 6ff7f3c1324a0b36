k7_test(test_airing_print
  SOURCES RundownPrintTest.cpp
  LIBS k7_airing k7_readback
  DEPENDS k7_templates)
