# The client and vendor classification analyses and the frame around them.
k7_test(test_analysis_classify
  SOURCES ClassificationTest.cpp AnalysisFixture.h
  LIBS k7_analysis k7_readback)
