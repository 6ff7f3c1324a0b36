list(APPEND K7_FINANCE_SOURCES VoucherDialog.cpp VoucherDialog.h VoucherList.cpp VoucherList.h)
