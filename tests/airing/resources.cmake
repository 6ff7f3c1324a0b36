# The available and the occupied resource queries.
k7_test(test_airing_resources
  SOURCES ResourceQueriesTest.cpp
  LIBS k7_airing k7_readback)
