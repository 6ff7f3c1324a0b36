list(APPEND K7_AIRING_SOURCES
  RundownEditor.cpp RundownEditor.h
  RundownList.cpp RundownList.h
  RundownRegistration.cpp RundownRegistration.h)
