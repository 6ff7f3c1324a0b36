list(APPEND K7_RECEIVABLES_SOURCES InvoiceDialogs.cpp InvoiceDialogs.h)
