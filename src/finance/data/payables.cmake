list(APPEND K7_FINANCE_DATA_SOURCES PayableLines.cpp PayableLines.h)
