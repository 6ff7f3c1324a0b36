# The client and vendor classification analyses and the frame around them.
k7_test(test_analysis_classify
  SOURCES ClassificationTest.cpp AnalysisFixture.h
  LIBS k7_analysis k7_readback)
# Both analyses opened from the wired program's menus on the demo database.
k7_test(test_analysis_demo
  SOURCES DemoDriveTest.cpp
  LIBS k7_app
  DEPENDS k7_templates)
