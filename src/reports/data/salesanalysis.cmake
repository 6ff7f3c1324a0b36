list(APPEND K7_REPORTS_DATA_SOURCES SalesAnalysis.cpp SalesAnalysis.h)
