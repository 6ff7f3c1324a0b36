list(APPEND K7_RECEIVABLES_DATA_SOURCES FinanceDocuments.cpp FinanceDocuments.h FinanceLists.cpp FinanceLists.h)
