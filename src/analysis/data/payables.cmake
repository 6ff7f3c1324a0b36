list(APPEND K7_ANALYSIS_DATA_SOURCES PayableAnalysis.cpp)
