list(APPEND K7_AIRING_DATA_SOURCES RundownSheet.cpp RundownSheet.h)
