list(APPEND K7_RECEIVABLES_DATA_SOURCES Vouchers.cpp Vouchers.h)
