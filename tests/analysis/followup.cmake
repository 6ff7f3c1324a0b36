k7_test(test_analysis_followup
  SOURCES FollowUpStoreTest.cpp
  LIBS k7_analysis_data)
