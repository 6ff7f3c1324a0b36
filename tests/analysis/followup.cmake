k7_test(test_analysis_followup
  SOURCES FollowUpStoreTest.cpp DemoAnalysisViewsTest.cpp
  LIBS k7_analysis_data)
