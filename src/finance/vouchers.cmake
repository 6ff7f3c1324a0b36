list(APPEND K7_RECEIVABLES_SOURCES VoucherDialog.cpp VoucherDialog.h VoucherList.cpp VoucherList.h)
