# The run-down query and the published details query: their reads.
list(APPEND K7_AIRING_DATA_SOURCES AiringQueryStore.cpp AiringQueryStore.h)
