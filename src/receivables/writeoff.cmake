list(APPEND K7_RECEIVABLES_SOURCES WriteOffGrid.cpp WriteOffGrid.h)
