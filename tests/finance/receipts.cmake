k7_test(test_finance_receipts
  SOURCES ReceiptStoreTest.cpp WriteOffTest.cpp ReceiptFixture.h
  LIBS k7_finance_data)
k7_test(test_finance_receipt_windows
  SOURCES ReceiptWindowsTest.cpp ReceiptFixture.h TypedWriteOff.h
  LIBS k7_finance)
k7_test(test_finance_receipt_print
  SOURCES ReceiptPrintTest.cpp StatementPrintFixture.h VoucherFixture.h ReceiptFixture.h
  LIBS k7_finance_data k7_readback
  DEPENDS k7_templates)
