# The payable line picker.
k7_test(test_receivables_payables_picker
  SOURCES PayablePickerTest.cpp PayablesFixture.h LinesFixture.h
  LIBS k7_receivables)
# The payables list: options, totals, sort, audit, the application hand-over and the detail tabs.
k7_test(test_receivables_payables_list
  SOURCES PayablesListTest.cpp PayablesFixture.h LinesFixture.h RecordingEditors.h
  LIBS k7_receivables)
# The payables view, the adjustment's delete and the audit's guard.
k7_test(test_receivables_payables_data
  SOURCES PayablesViewTest.cpp PayablesFixture.h LinesFixture.h
  LIBS k7_receivables_data k7_lists_data)
