# The monthly package sales report: statement, window, export.
k7_test(test_reports_package
  SOURCES PackageSalesTest.cpp ReportFixture.h
  LIBS k7_reports k7_readback
  DEPENDS k7_templates)
