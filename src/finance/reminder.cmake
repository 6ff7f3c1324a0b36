list(APPEND K7_RECEIVABLES_SOURCES ReminderDialog.cpp ReminderDialog.h)
