# The ad monitoring window (frm0504) with its airing proof print.
list(APPEND K7_AIRING_SOURCES MonitorWindow.cpp MonitorWindow.h)
