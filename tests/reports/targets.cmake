# The sales target dialog, its store and the attainment windows.
k7_test(test_reports_targets
  SOURCES SalesGoalTest.cpp AttainmentTest.cpp
  LIBS k7_reports)
