k7_test(test_airing_audit
  SOURCES OrderTabTest.cpp AuditStoreTest.cpp
  LIBS k7_airing)
