list(APPEND K7_AIRING_SOURCES OrderTab.cpp OrderTab.h)
