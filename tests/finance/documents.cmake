# The finance documents: store, checks, numbers and the lines' lock.
k7_test(test_finance_documents
  SOURCES FinanceDocumentStoreTest.cpp DocumentsFixture.h
  LIBS k7_finance_data)
# The document dialog and the list frame.
k7_test(test_finance_document_windows
  SOURCES DocumentWindowsTest.cpp DocumentsFixture.h
  LIBS k7_finance)
# Every limit of every finance document kind, held by its saves and deletions.
k7_test(test_finance_line_limits
  SOURCES LineLimitsTest.cpp
  LIBS k7_finance_data k7_lists_data)
