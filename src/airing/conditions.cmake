list(APPEND K7_AIRING_SOURCES ResourceConditions.cpp ResourceConditions.h)
