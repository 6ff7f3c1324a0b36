# The payables analysis: its conditions, market scope and vendor pick on both databases.
k7_test(test_analysis_payables
  SOURCES PayableAnalysisTest.cpp FinanceAnalysisFixture.h AnalysisFixture.h
  LIBS k7_analysis)
