list(APPEND K7_ANALYSIS_SOURCES FollowUpWindow.cpp FollowUpWindow.h)
