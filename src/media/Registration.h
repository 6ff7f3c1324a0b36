#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::media {

// The windows of the resource menu's time slots and pages, and the record
// dialogs of the generic lists "Media" and "Material".
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::media
