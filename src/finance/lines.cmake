list(APPEND K7_FINANCE_SOURCES FinanceLinesWindow.cpp FinanceLinesWindow.h ReceivablesWindow.cpp ReceivablesWindow.h)
