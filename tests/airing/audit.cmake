k7_test(test_airing_audit
  SOURCES OrderTabTest.cpp AuditStoreTest.cpp OrderTabWindowSupport.h AuditWindowTest.cpp AuditApprovalTest.cpp
  LIBS k7_airing k7_orderlist_data)
