# The salesperson performance report, its dialog and its print.
k7_test(test_reports_salesperson
  SOURCES SalesPerformanceTest.cpp ReportFixture.h
  LIBS k7_reports k7_readback
  DEPENDS k7_templates)
