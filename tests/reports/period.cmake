# The daily, weekly and monthly reports: statements, windows, export.
k7_test(test_reports_period
  SOURCES PeriodSalesTest.cpp SalesWindowsTest.cpp ReportFixture.h
  LIBS k7_reports k7_readback
  DEPENDS k7_templates)
