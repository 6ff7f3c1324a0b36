# The order conflict view.
k7_test(test_airing_conflicts_data
  SOURCES ConflictFixture.h ConflictStoreTest.cpp
  LIBS k7_airing_data)
