list(APPEND K7_RECEIVABLES_SOURCES ReceiptDialog.cpp ReceiptDialog.h ReceiptList.cpp ReceiptList.h)
