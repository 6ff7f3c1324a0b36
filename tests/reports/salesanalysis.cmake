# The project, company and brand sales analyses: lines, shares, goals, windows.
k7_test(test_reports_salesanalysis
  SOURCES SalesAnalysisTest.cpp ReportFixture.h
  LIBS k7_reports)
