list(APPEND K7_REPORTS_DATA_SOURCES PeriodSales.cpp PeriodSales.h MonthlySales.cpp MonthlySales.h
  MonthlyExport.cpp MonthlyExport.h)
