#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::lists {

// The generic list (every Generic command) and the record dialogs it opens
// for programs of the folders below this one.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::lists
