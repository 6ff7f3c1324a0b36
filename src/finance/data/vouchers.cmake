list(APPEND K7_FINANCE_DATA_SOURCES Vouchers.cpp Vouchers.h)
