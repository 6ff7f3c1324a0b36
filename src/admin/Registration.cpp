#include "admin/Registration.h"

#include "admin/AdminUi.h"
#include "admin/FlowEditor.h"
#include "admin/LookupCatalogue.h"
#include "admin/SystemDialog.h"
#include "core/WindowRegistry.h"
#include "platform/session/Session.h"

namespace k7::admin {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frmSystem"),
                       [](QWidget* p) { return new SystemDialog(Session::current().strRights, p); });
    registry.setWindow(QStringLiteral("frmFlow"),
                       [](QWidget* p) { return new FlowEditor(Session::current().strRights, p); });
    registry.setWindow(QStringLiteral("frm0803"), [](QWidget* p) { return new LookupCatalogue(0, p); });
    registry.setWindow(QStringLiteral("frm0804"), [](QWidget* p) { return new LookupCatalogue(1, p); });
    // The record dialogs of the organisation lists.
    RegisterRecordDialogs();
}

} // namespace k7::admin
