k7_test(test_finance_vouchers
  SOURCES VoucherStoreTest.cpp StoredValuesTest.cpp UnreadStoredNumbersTest.cpp VoucherFixture.h ReceiptFixture.h
  LIBS k7_finance_data)
k7_test(test_finance_voucher_print
  SOURCES VoucherPrintTest.cpp StatementPrintFixture.h VoucherFixture.h ReceiptFixture.h
  LIBS k7_finance_data k7_readback
  DEPENDS k7_templates)
k7_test(test_finance_voucher_windows
  SOURCES VoucherWindowsTest.cpp VoucherFixture.h ReceiptFixture.h TypedWriteOff.h
  LIBS k7_finance)
