# Payment applications: store, dialog and list.
k7_test(test_finance_payapps
  SOURCES PaymentApplicationTest.cpp ApplicationsFixture.h
  LIBS k7_finance)
# The payment application form.
k7_test(test_finance_payapp_print
  SOURCES PaymentApplicationPrintTest.cpp ApplicationsFixture.h
  LIBS k7_finance_data k7_readback
  DEPENDS k7_templates)
