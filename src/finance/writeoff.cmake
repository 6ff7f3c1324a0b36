list(APPEND K7_RECEIVABLES_SOURCES WriteOffGrid.cpp WriteOffGrid.h)
list(APPEND K7_RECEIVABLES_SOURCES WriteOffList.cpp WriteOffList.h)
