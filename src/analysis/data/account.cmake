list(APPEND K7_ANALYSIS_DATA_SOURCES ClientAccount.cpp ClientAccount.h)
