k7_test(test_airing_conditions
  SOURCES ResourceConditionsTest.cpp
  LIBS k7_airing)
