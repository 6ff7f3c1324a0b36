list(APPEND K7_ANALYSIS_SOURCES VendorCheckWindows.cpp VendorCheckWindows.h)
