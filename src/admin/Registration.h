#pragma once

namespace k7::core {
class WindowRegistry;
}

namespace k7::admin {

// The administration windows of the system menu (frmSystem, frmFlow, the
// lookup catalogues frm0803 and frm0804), each with the rights its command
// left in the session, and the record dialogs of the Company, Dept, Market
// and Product lists.
void registerWindows(core::WindowRegistry& registry);

// The generic list's deletes of this folder's records (groups), by the
// routine names their list definitions give.
void registerDeleteRoutines();

} // namespace k7::admin
