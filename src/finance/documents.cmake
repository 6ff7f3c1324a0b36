list(APPEND K7_FINANCE_SOURCES FinanceDocumentDialog.cpp FinanceDocumentDialog.h FinanceListFrame.cpp
  FinanceListFrame.h DocumentRegistration.cpp DocumentRegistration.h)
