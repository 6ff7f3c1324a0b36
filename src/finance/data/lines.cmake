list(APPEND K7_FINANCE_DATA_SOURCES ReceivableLines.cpp ReceivableLines.h)
