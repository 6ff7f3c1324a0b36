# The finance documents: store, checks, numbers and the lines' lock.
k7_test(test_finance_documents
  SOURCES FinanceDocumentStoreTest.cpp DocumentsFixture.h
  LIBS k7_finance_data)
# The document dialog and the list frame.
k7_test(test_finance_document_windows
  SOURCES DocumentWindowsTest.cpp DocumentsFixture.h
  LIBS k7_finance)
