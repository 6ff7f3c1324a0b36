list(APPEND K7_RECEIVABLES_DATA_SOURCES Receipts.cpp Receipts.h)
list(APPEND K7_RECEIVABLES_DATA_SOURCES ReceiptPrint.cpp ReceiptPrint.h)
