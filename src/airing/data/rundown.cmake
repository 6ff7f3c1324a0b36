list(APPEND K7_AIRING_DATA_SOURCES RundownRows.cpp RundownRows.h RundownStore.cpp RundownStore.h)
