list(APPEND K7_ANALYSIS_DATA_SOURCES Classification.cpp Classification.h)
