list(APPEND K7_ANALYSIS_SOURCES VendorCheckWindow.cpp VendorCheckWindow.h)
