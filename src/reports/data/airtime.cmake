list(APPEND K7_REPORTS_DATA_SOURCES PackageAirtime.cpp PackageAirtime.h AirtimeExport.cpp AirtimeExport.h)
