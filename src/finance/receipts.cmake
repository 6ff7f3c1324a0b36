list(APPEND K7_RECEIVABLES_SOURCES CashDocumentDialog.cpp CashDocumentDialog.h ReceiptList.cpp ReceiptList.h)
