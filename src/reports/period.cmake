list(APPEND K7_REPORTS_SOURCES SalesReportWindows.cpp SalesReportWindows.h)
