list(APPEND K7_AIRING_SOURCES RundownPrint.cpp RundownPrint.h)
