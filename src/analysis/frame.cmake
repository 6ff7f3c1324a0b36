list(APPEND K7_ANALYSIS_SOURCES AnalysisWindow.cpp AnalysisWindow.h ConditionDialog.cpp ConditionDialog.h
  GroupedAnalysisWindow.cpp GroupedAnalysisWindow.h
  FieldChooser.cpp FieldChooser.h)
