k7_test(test_airing_audit
  SOURCES OrderTabTest.cpp AuditStoreTest.cpp OrderTabWindowSupport.h AuditWindowTest.cpp
  LIBS k7_airing)
