list(APPEND K7_REPORTS_DATA_SOURCES SalesGoals.cpp SalesGoals.h Attainment.cpp Attainment.h)
