#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::reports {

// The report windows of the analysis menu.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::reports
