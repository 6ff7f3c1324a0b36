k7_test(test_airing_audit
  SOURCES OrderTabTest.cpp AuditStoreTest.cpp AuditWindowTest.cpp
  LIBS k7_airing)
