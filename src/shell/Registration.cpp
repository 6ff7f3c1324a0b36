#include "shell/Registration.h"

#include "core/WindowRegisters.h"
#include "lists/ListHooks.h"
#include "platform/commandbar/CommandBar.h"
#include "shell/CommandRouter.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"

namespace k7::shell {

void registerWindows(MainWindow& main, Messaging& messaging)
{
    CommandRouter* router = main.router();
    router->setOpener(QStringLiteral("frmMessage"), [&messaging] { messaging.showMessageWindow(); });
    router->setOpener(QStringLiteral("frmView"), [&messaging] { messaging.showHomePage(); });
    router->setOpener(QStringLiteral("frmUserSetting"), [&messaging] { messaging.showReminderSettings(); });

    // Tiles and reminders run the menu commands they stand for, as a click would.
    CommandBar* bar = main.commandBar();
    auto runTool = [bar, router](const QString& band, const QString& tool) {
        if (Tool* t = bar->tool(band, tool); t && t->isVisible() && t->isEnabled())
            router->dispatch(t);
    };
    HomePage::hooks().rights = [bar](const QString& band, const QString& tool) {
        const Tool* t = bar->tool(band, tool);
        return t && t->isVisible() ? t->tag() : QString();
    };
    HomePage::hooks().openTile = [runTool, &main](const HomeTile& tile) {
        // Client registration is the client dialog for a new client, not the client list.
        if (tile.caption == QStringLiteral("客户登记")) {
            if (auto dialog = lists::FindRecordDialog(QStringLiteral("Client")))
                dialog(&main, RecordRequest::newRecord());
            return;
        }
        // Order entry opens a new order of its own, not the order list.
        if (tile.caption == QStringLiteral("录入订单") && core::windowFactories().orderWindow) {
            if (QWidget* w = core::windowFactories().orderWindow())
                core::ShowChildWindow(w);
            return;
        }
        runTool(tile.band, tile.tool);
    };
    HomePage::hooks().openReminder = [runTool](int code, const QString&) {
        const auto [band, tool] = HomePage::reminderTool(code);
        runTool(band, tool);
    };
}

} // namespace k7::shell
