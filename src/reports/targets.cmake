list(APPEND K7_REPORTS_SOURCES SalesGoalDialog.cpp SalesGoalDialog.h AttainmentWindow.cpp AttainmentWindow.h)
