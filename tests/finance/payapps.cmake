# Payment applications: store, dialog and list.
k7_test(test_receivables_payapps
  SOURCES PaymentApplicationTest.cpp ApplicationsFixture.h
  LIBS k7_finance)
# The payment application form.
k7_test(test_receivables_payapp_print
  SOURCES PaymentApplicationPrintTest.cpp ApplicationsFixture.h
  LIBS k7_finance_data k7_readback)
add_dependencies(test_receivables_payapp_print k7_templates)
