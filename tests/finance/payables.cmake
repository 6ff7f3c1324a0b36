# The payable line picker.
k7_test(test_finance_payables_picker
  SOURCES PayablePickerTest.cpp PayablesFixture.h LinesFixture.h LineListHelpers.h
  LIBS k7_finance)
# The payables list: options, totals, sort, audit, the application hand-over and the detail tabs.
k7_test(test_finance_payables_list
  SOURCES PayablesListTest.cpp PayablesFixture.h LinesFixture.h LineListHelpers.h RecordingEditors.h
  LIBS k7_finance)
# The payables view, the adjustment's delete and the audit's guard.
k7_test(test_finance_payables_data
  SOURCES PayablesViewTest.cpp PayablesFixture.h LinesFixture.h
  LIBS k7_finance_data k7_lists_data)
# The payables list opened from the wired program's finance menu on the demo database.
k7_test(test_finance_payables_demo
  SOURCES PayablesDemoDriveTest.cpp
  LIBS k7_app
  DEPENDS k7_templates)
