k7_test(test_airing_monitor
  SOURCES MonitorTest.cpp
  LIBS k7_airing k7_readback)
add_dependencies(test_airing_monitor k7_templates)
