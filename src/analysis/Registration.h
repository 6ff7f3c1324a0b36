#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::analysis {

// The client and vendor analyses and the client account view.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::analysis
