k7_test(test_airing_audit
  SOURCES OrderTabTest.cpp
  LIBS k7_airing)
