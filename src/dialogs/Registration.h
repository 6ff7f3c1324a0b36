#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::dialogs {

// The shared dialogs' windows that others reach through the core: the
// progress window of grid exports.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::dialogs
