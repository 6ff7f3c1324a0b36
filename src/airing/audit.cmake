list(APPEND K7_AIRING_SOURCES OrderTab.cpp OrderTab.h)
# The frame of the windows on the order tab (resource audit, conflicts, monitoring).
list(APPEND K7_AIRING_SOURCES OrderTabWindow.cpp OrderTabWindow.h)
# The resource audit window (frm0506).
list(APPEND K7_AIRING_SOURCES AuditWindow.cpp AuditWindow.h)
