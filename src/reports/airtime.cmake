list(APPEND K7_REPORTS_SOURCES AirtimeWindow.cpp AirtimeWindow.h)
