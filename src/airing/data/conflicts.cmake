# The order conflict view: its condition and the conflicting spots of an order.
list(APPEND K7_AIRING_DATA_SOURCES ConflictStore.cpp ConflictStore.h)
