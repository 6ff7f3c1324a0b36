# Invoice applications: dialog, issue and list.
k7_test(test_finance_invoices
  SOURCES InvoiceApplicationTest.cpp DocumentsFixture.h
  LIBS k7_finance)
# The application form.
k7_test(test_finance_invoice_print
  SOURCES InvoicePrintTest.cpp DocumentsFixture.h
  LIBS k7_finance_data k7_readback
  DEPENDS k7_templates)
