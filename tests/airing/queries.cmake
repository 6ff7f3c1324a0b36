# The run-down query and the published details query.
k7_test(test_airing_queries_data
  SOURCES SpotRows.h QueryFixture.h AiringQueryStoreTest.cpp
  LIBS k7_airing_data)
k7_test(test_airing_queries
  SOURCES QueryFixture.h AiringQueryWindowsTest.cpp
  LIBS k7_airing k7_readback
  DEPENDS k7_templates)
