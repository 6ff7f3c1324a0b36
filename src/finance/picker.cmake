list(APPEND K7_RECEIVABLES_SOURCES LinePicker.cpp LinePicker.h FinanceLineRows.cpp FinanceLineRows.h)
