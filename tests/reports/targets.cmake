# The sales target dialog and its store.
k7_test(test_reports_targets
  SOURCES SalesGoalTest.cpp
  LIBS k7_reports)
