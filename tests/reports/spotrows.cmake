# Every report that sums spot rows, over rows that are easy to miscount.
k7_test(test_reports_spotrows
  SOURCES SpotRowsTest.cpp ReportFixture.h
  LIBS k7_reports_data)
