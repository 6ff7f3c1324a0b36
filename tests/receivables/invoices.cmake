# Invoice applications: dialog, issue and list.
k7_test(test_receivables_invoices
  SOURCES InvoiceApplicationTest.cpp DocumentsFixture.h
  LIBS k7_receivables)
