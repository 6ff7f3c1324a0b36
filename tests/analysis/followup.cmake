k7_test(test_analysis_followup
  SOURCES FollowUpStoreTest.cpp DemoAnalysisViewsTest.cpp
  LIBS k7_analysis_data)
# The follow-up and client account windows on the analysis frame.
k7_test(test_analysis_views
  SOURCES FollowUpWindowTest.cpp FollowUpFixture.h
  LIBS k7_analysis k7_readback)
# Both follow-up analyses and the account view opened from the wired program's menus on the demo database.
k7_test(test_analysis_views_demo
  SOURCES DemoViewsDriveTest.cpp
  LIBS k7_app
  DEPENDS k7_templates)
