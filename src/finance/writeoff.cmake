list(APPEND K7_FINANCE_SOURCES WriteOffGrid.cpp WriteOffGrid.h)
list(APPEND K7_FINANCE_SOURCES WriteOffList.cpp WriteOffList.h)
