k7_test(test_airing_monitor
  SOURCES MonitorFixture.h MonitorTest.cpp
  LIBS k7_airing k7_readback)
add_dependencies(test_airing_monitor k7_templates)
k7_test(test_airing_monitor_window
  SOURCES MonitorFixture.h OrderTabWindowSupport.h MonitorWindowTest.cpp
  LIBS k7_airing)
add_dependencies(test_airing_monitor_window k7_templates)
