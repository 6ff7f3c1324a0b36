/*
 * Registers the booking list under frm0501, built with the parent the registry gives.
 */
#include "bookings/Registration.h"

#include "bookings/BookingList.h"
#include "core/WindowRegistry.h"

namespace k7::bookings {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0501"), [](QWidget* p) { return new BookingList(p); });
}

} // namespace k7::bookings
