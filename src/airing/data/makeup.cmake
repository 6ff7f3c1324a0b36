list(APPEND K7_AIRING_DATA_SOURCES PageStore.cpp PageStore.h PageBoard.cpp PageBoard.h PagePrint.cpp PagePrint.h)
