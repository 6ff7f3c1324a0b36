#include "clients/Registration.h"

#include "clients/ClientDialog.h"
#include "clients/ClientWorkspace.h"
#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"

namespace k7::clients {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0301"), [](QWidget* p) { return new ClientWorkspace(p); });
    lists::RegisterRecordDialog(QStringLiteral("Client"), [](QWidget* parent, const RecordRequest& request) {
        ClientDialog dialog(request, parent);
        return dialog.run();
    });
}

} // namespace k7::clients
