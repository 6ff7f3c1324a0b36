list(APPEND K7_REPORTS_SOURCES PackageSalesWindow.cpp PackageSalesWindow.h)
