#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

// The run-down list (frm0210); the editor is opened by the list.
void registerRundownWindows(core::WindowRegistry& registry);

} // namespace k7::airing
