#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

// The finance lines list, the finance documents and their commands.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
