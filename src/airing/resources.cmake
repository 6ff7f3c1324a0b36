list(APPEND K7_AIRING_SOURCES ResourceQueries.cpp ResourceQueries.h ResourceRegistration.cpp ResourceRegistration.h)
