list(APPEND K7_AIRING_DATA_SOURCES MonitorStore.cpp MonitorStore.h MonitorProof.cpp MonitorProof.h
  MonitorDetail.cpp MonitorDetail.h)
