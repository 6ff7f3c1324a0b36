list(APPEND K7_FINANCE_SOURCES CashDocumentDialog.cpp CashDocumentDialog.h ReceiptList.cpp ReceiptList.h)
