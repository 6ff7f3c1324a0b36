#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

// Page make-up (frm0212).
void registerMakeupWindows(core::WindowRegistry& registry);

} // namespace k7::airing
