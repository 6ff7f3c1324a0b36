list(APPEND K7_REPORTS_SOURCES ReportWindow.cpp ReportWindow.h ReportConditionDialog.cpp ReportConditionDialog.h)
