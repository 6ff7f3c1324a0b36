# The receivables list: options, totals, sort, audit, hand-over and detail tabs.
k7_test(test_receivables_lines
  SOURCES ReceivablesListTest.cpp LinesFixture.h RecordingEditors.h
  LIBS k7_receivables)
# The lines view, the selection checks and the audit's guard.
k7_test(test_receivables_lines_data
  SOURCES LinesViewTest.cpp LinesFixture.h
  LIBS k7_receivables_data)
