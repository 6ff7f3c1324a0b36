# Period presets, field lists and schemes, the condition dialog and the frame.
k7_test(test_analysis_frame
  SOURCES PeriodPresetsTest.cpp FieldSchemesTest.cpp ConditionDialogTest.cpp AnalysisFixture.h
  LIBS k7_analysis)
