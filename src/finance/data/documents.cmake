list(APPEND K7_FINANCE_DATA_SOURCES FinanceDocuments.cpp FinanceDocuments.h FinanceLists.cpp FinanceLists.h)
