#include "admin/Registration.h"

#include "admin/FlowEditor.h"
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
}

} // namespace k7::admin
