list(APPEND K7_ANALYSIS_DATA_SOURCES VendorCheck.cpp VendorCheck.h)
