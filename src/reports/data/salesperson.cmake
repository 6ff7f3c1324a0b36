list(APPEND K7_REPORTS_DATA_SOURCES SalesPerformance.cpp SalesPerformance.h)
