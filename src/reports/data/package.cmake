list(APPEND K7_REPORTS_DATA_SOURCES PackageSales.cpp PackageSales.h PackageExport.cpp PackageExport.h)
