/*
 * Registers the client windows and record dialogs: the registry builds a ClientWorkspace for
 * "frm0301" and a ChanceWindow for "frm0308" when asked, and the generic lists get a modal client
 * dialog for the program "Client" and openChanceDialog for "ClientChance".
 */
#include "clients/Registration.h"

#include "clients/ChanceDialog.h"
#include "clients/ChanceWindow.h"
#include "clients/ClientDialog.h"
#include "clients/ClientWorkspace.h"
#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"

namespace k7::clients {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0301"), [](QWidget* p) { return new ClientWorkspace(p); });
    registry.setWindow(QStringLiteral("frm0308"), [](QWidget* p) { return new ChanceWindow(p); });
    lists::RegisterRecordDialog(QStringLiteral("Client"), [](QWidget* parent, const RecordRequest& request) {
        // The dialog lives only for this call; what run() returns is the list's result.
        ClientDialog dialog(request, parent);
        return dialog.run();
    });
    // The client workspace's opportunities tab and the opportunity window find it by program.
    lists::RegisterRecordDialog(QStringLiteral("ClientChance"), openChanceDialog);
}

} // namespace k7::clients
