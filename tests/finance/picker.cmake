# The line picker and the typed lines it returns.
k7_test(test_finance_line_picker
  SOURCES LinePickerTest.cpp LinesFixture.h LineListHelpers.h
  LIBS k7_finance)
