#include "bookings/data/BookingStore.h"
