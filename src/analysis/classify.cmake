list(APPEND K7_ANALYSIS_SOURCES ClassificationWindow.cpp ClassificationWindow.h ClassifyRegistration.cpp
  ClassifyRegistration.h)
