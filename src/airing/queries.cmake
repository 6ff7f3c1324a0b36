# The run-down query (frm0211) and the published details query (frm0213).
list(APPEND K7_AIRING_SOURCES AiringQueries.cpp AiringQueries.h QueryRegistration.cpp QueryRegistration.h)
