list(APPEND K7_ANALYSIS_DATA_SOURCES FrameTable.cpp FrameTable.h PeriodPresets.cpp PeriodPresets.h
  ConditionLists.cpp ConditionLists.h FieldSchemes.cpp FieldSchemes.h GroupedReport.cpp GroupedReport.h)
