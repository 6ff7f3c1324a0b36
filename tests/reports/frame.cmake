# The report frame's rules: period checks, month values, the market scope.
k7_test(test_reports_frame
  SOURCES ConditionRulesTest.cpp ReportFixture.h
  LIBS k7_reports_data)
# Every registered report window on the frame.
k7_test(test_reports_windows
  SOURCES ReportWindowsTest.cpp ReportFixture.h
  LIBS k7_reports
  DEPENDS k7_templates)
