list(APPEND K7_FINANCE_DATA_SOURCES PaymentReminder.cpp PaymentReminder.h)
