#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::admin {

// The administration windows of the system menu (frmSystem, frmFlow), each
// with the rights its command left in the session.
void registerWindows(core::WindowRegistry& registry);

} // namespace k7::admin
