k7_test(test_analysis_account
  SOURCES ClientAccountStoreTest.cpp
  LIBS k7_analysis_data)
