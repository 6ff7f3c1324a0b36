#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::analysis {

// The client (frm0302) and vendor (frm0402) classification analyses.
void registerClassifyWindows(core::WindowRegistry& registry);

} // namespace k7::analysis
