list(APPEND K7_FINANCE_SOURCES InvoiceDialogs.cpp InvoiceDialogs.h)
