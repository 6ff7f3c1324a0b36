#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::orderlist {

// frm0502 behind "客户订单管理", with its contract and schedule group dialogs.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::orderlist
