# The package airtime report: its rows, the window and its export.
k7_test(test_reports_airtime
  SOURCES AirtimeTest.cpp ReportFixture.h
  LIBS k7_reports k7_readback
  DEPENDS k7_templates)
