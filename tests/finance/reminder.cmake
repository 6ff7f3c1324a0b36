# The payment reminder: its rules and the workbook read back.
k7_test(test_finance_reminder
  SOURCES ReminderTest.cpp LinesFixture.h
  LIBS k7_finance_data k7_readback
  DEPENDS k7_templates)
