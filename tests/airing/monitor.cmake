k7_test(test_airing_monitor
  SOURCES SpotRows.h MonitorFixture.h MonitorTest.cpp
  LIBS k7_airing k7_readback
  DEPENDS k7_templates)
k7_test(test_airing_monitor_window
  SOURCES MonitorFixture.h OrderTabWindowSupport.h MonitorWindowTest.cpp
  LIBS k7_airing
  DEPENDS k7_templates)
