#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::airing {

// The run-down list (frm0210), the run-down query (frm0211), page make-up
// (frm0212) and the published details query (frm0213).
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::airing
