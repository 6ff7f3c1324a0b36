#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace orders {

// The order window behind OpenOrderWindow and the home page's new-order tile.
void registerWindows(k7::core::WindowRegistry& registry);

} // namespace orders
