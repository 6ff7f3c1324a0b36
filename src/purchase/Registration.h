#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::purchase {

// The purchase order list (frm0503) and the purchase order editor behind
// core::OpenPurchaseWindow.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::purchase
