# Vendor adjustments over payable lines.
k7_test(test_finance_payadjust
  SOURCES PayableAdjustmentTest.cpp ApplicationsFixture.h
  LIBS k7_finance)
