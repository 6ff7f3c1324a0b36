list(APPEND K7_FINANCE_SOURCES ReminderDialog.cpp ReminderDialog.h)
