list(APPEND K7_ANALYSIS_DATA_SOURCES FollowUp.cpp FollowUp.h)
