list(APPEND K7_ANALYSIS_SOURCES AnalysisWindow.cpp AnalysisWindow.h ConditionDialog.cpp ConditionDialog.h
  FieldChooser.cpp FieldChooser.h)
