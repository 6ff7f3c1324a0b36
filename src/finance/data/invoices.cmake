list(APPEND K7_FINANCE_DATA_SOURCES InvoiceApplications.cpp InvoiceApplications.h)
list(APPEND K7_FINANCE_DATA_SOURCES InvoicePrint.cpp InvoicePrint.h)
