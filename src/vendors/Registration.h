#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::vendors {

// The vendor workspace frm0401 and the vendor dialog of the generic list "Vendor".
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::vendors
