list(APPEND K7_REPORTS_DATA_SOURCES ReportConditions.cpp ReportConditions.h ConditionForm.cpp ConditionForm.h
  SpotSums.cpp SpotSums.h)
