list(APPEND K7_FINANCE_SOURCES LinePicker.cpp LinePicker.h FinanceLineRows.cpp FinanceLineRows.h)
