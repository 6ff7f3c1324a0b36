# The receivables list: options, totals, sort, audit, hand-over and detail tabs.
k7_test(test_finance_receivables_lines
  SOURCES ReceivablesListTest.cpp LinesFixture.h LineListHelpers.h RecordingEditors.h
  LIBS k7_finance)
# The lines view, the selection checks and the audit's guard.
k7_test(test_finance_receivables_lines_data
  SOURCES LinesViewTest.cpp LinesFixture.h
  LIBS k7_finance_data)
# The list opened from the wired program's finance menu on the demo database.
k7_test(test_finance_receivables_demo
  SOURCES DemoDriveTest.cpp
  LIBS k7_app
  DEPENDS k7_templates)
