# The sales detail analysis: its statement, the builder's conditions, the window.
k7_test(test_reports_salesdetail
  SOURCES SalesDetailTest.cpp SalesDetailWindowTest.cpp ReportFixture.h
  LIBS k7_reports)
