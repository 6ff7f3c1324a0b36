list(APPEND K7_REPORTS_DATA_SOURCES ConditionBuilder.cpp ConditionBuilder.h SalesDetail.cpp SalesDetail.h)
