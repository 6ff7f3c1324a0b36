list(APPEND K7_RECEIVABLES_DATA_SOURCES PayableLines.cpp PayableLines.h)
