# The receivables analysis: its conditions, scope and schemes on both databases.
k7_test(test_analysis_receivables
  SOURCES ReceivableAnalysisTest.cpp FinanceAnalysisFixture.h AnalysisFixture.h
  LIBS k7_analysis)
# Both analyses opened from the wired program's finance menu on the demo database.
k7_test(test_analysis_finance_demo
  SOURCES FinanceDemoDriveTest.cpp
  LIBS k7_app
  DEPENDS k7_templates)
