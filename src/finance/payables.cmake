list(APPEND K7_RECEIVABLES_SOURCES PayablePicker.cpp PayablePicker.h)
list(APPEND K7_RECEIVABLES_SOURCES PayablesWindow.cpp PayablesWindow.h)
