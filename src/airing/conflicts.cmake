# The order conflict view (frm0505).
list(APPEND K7_AIRING_SOURCES ConflictWindow.cpp ConflictWindow.h)
