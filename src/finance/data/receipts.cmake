list(APPEND K7_FINANCE_DATA_SOURCES CashDocuments.cpp CashDocuments.h)
list(APPEND K7_FINANCE_DATA_SOURCES WriteOffStatements.cpp WriteOffStatements.h)
