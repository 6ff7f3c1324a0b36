#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::admin {

// The administration windows of the system menu (frmSystem, frmFlow), each
// with the rights its command left in the session.
void registerWindows(core::WindowRegistry& registry);

// The generic list's deletes of this folder's records (groups), by the
// routine names their list definitions give.
void registerDeleteRoutines();

} // namespace k7::admin
