list(APPEND K7_FINANCE_DATA_SOURCES WriteOff.cpp WriteOff.h)
