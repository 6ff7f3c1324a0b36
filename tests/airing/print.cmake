k7_test(test_airing_print
  SOURCES RundownPrintTest.cpp
  LIBS k7_airing k7_readback)
add_dependencies(test_airing_print k7_templates)
