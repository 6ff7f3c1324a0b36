#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

// The run-down query (frm0211) and the published details query (frm0213).
void registerQueryWindows(core::WindowRegistry& registry);

} // namespace k7::airing
