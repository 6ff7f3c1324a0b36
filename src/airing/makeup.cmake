list(APPEND K7_AIRING_SOURCES PageGrid.cpp PageGrid.h PageMakeupWindow.cpp PageMakeupWindow.h MakeupRegistration.cpp
     MakeupRegistration.h)
