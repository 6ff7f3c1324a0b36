list(APPEND K7_AIRING_DATA_SOURCES OrderTabQuery.cpp OrderTabQuery.h)
list(APPEND K7_AIRING_DATA_SOURCES AuditStore.cpp AuditStore.h)
