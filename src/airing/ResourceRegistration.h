#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

// The available and the occupied resource queries.
void registerResourceWindows(core::WindowRegistry& registry);

} // namespace k7::airing
