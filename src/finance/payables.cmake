list(APPEND K7_FINANCE_SOURCES PayablePicker.cpp PayablePicker.h)
list(APPEND K7_FINANCE_SOURCES PayablesWindow.cpp PayablesWindow.h)
