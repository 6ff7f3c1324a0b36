# Vendor adjustments over payable lines.
k7_test(test_receivables_payadjust
  SOURCES PayableAdjustmentTest.cpp ApplicationsFixture.h
  LIBS k7_finance)
