#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::bookings {

// The booking list (frm0501).
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::bookings
