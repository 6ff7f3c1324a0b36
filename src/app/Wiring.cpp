/*
 * Connects every feature folder to the main window's command router in a fixed order, then
 * installs the cross-folder hooks. These hooks are the payable-adjustment delete routine and
 * record dialog, a home-page reminder handler chained in front of any earlier one, the
 * purchase-order hooks, and the order list's vendor dialog factory. All of this goes through the
 * router or global hook tables, so it must run before any command or hook is used.
 */
#include "app/Wiring.h"

#include "admin/Registration.h"
#include "airing/Registration.h"
#include "analysis/Registration.h"
#include "reports/Registration.h"
#include "bookings/Registration.h"
#include "clients/Registration.h"
#include "dialogs/Registration.h"
#include "lists/Registration.h"
#include "media/Registration.h"
#include "messages/Registration.h"
#include "orderlist/OrderListWindow.h"
#include "orderlist/Registration.h"
#include "orders/Registration.h"
#include "outreach/Registration.h"
#include "ownership/Registration.h"
#include "platform/session/Session.h"
#include "purchase/OrderVendorDialog.h"
#include "purchase/Registration.h"
#include "purchase/data/PurchaseGeneration.h"
#include "rates/Registration.h"
#include "reports/AttainmentWindow.h"
#include "finance/Registration.h"
#include "finance/data/PayableLines.h"
#include "finance/FinanceDocumentDialog.h"
#include "lists/ListHooks.h"
#include "lists/data/ListDefinition.h"
#include "schedule/OrderSpots.h"
#include "shell/CommandRouter.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Registration.h"
#include "vendors/Registration.h"

namespace k7::app {

void wireProgram(shell::MainWindow& mainWindow, shell::Messaging& messaging)
{
    // Each folder registers the windows behind its commands, lower folders first.
    shell::CommandRouter& router = *mainWindow.router();
    // The shell registers first and is the only folder given the main window and messaging; every
    // other folder gets just the router.
    shell::registerWindows(mainWindow, messaging);
    dialogs::registerWindows(router);
    messages::registerWindows(router);
    lists::registerWindows(router);
    admin::registerWindows(router);
    media::registerWindows(router);
    clients::registerWindows(router);
    vendors::registerWindows(router);
    ownership::registerWindows(router);
    rates::registerWindows(router);
    orders::registerWindows(router);
    schedule::registerWindows(router);
    orderlist::registerWindows(router);
    bookings::registerWindows(router);
    airing::registerWindows(router);
    analysis::registerWindows(router);
    reports::registerTargetWindows(router);
    reports::registerWindows(router);
    outreach::registerWindows(router);
    receivables::registerWindows(router);
    // The lists call receivables::deletePayableAdjustment whenever they meet this delete-routine
    // name.
    lists::RegisterDeleteRoutine(QStringLiteral("dt_DeleteVendorAlter_withcheck"), receivables::deletePayableAdjustment);
    // Records of kind "PayAlter" open the finance document dialog set to the payable-adjustment
    // kind.
    lists::RegisterRecordDialog(QStringLiteral("PayAlter"), [](QWidget* parent, const RecordRequest& request) {
        return receivables::runDocumentDialog(receivables::payableAdjustmentKind(), parent, request);
    });
    // The reminders of orders starting and ending to air open the list on their view.
    shell::HomePage::hooks().openReminder = [previous = shell::HomePage::hooks().openReminder](int code,
                                                                                              const QString& rights) {
        // The earlier hook is captured by value, so codes this handler does not take still reach
        // it. Codes 4 and 5 open the order list only when no order-list window is open and the
        // rights are neither empty nor "0000". For example, code 4 with "1000" opens the list,
        // while code 4 with "0000" falls through to the earlier hook.
        if ((code == 4 || code == 5) && !orderlist::OrderListWindow::instance() && rights != QLatin1String("0000") &&
            !rights.isEmpty()) {
            // The rights are stored in the session before the window opens, so the window reads
            // the reminder's rights.
            Session::current().strRights = rights;
            orderlist::OrderListWindow::open(code);
            return;
        }
        // An earlier hook may not exist, so it is called only if set.
        if (previous)
            previous(code, rights);
    };
    purchase::registerWindows(router);
    // The order save, the order list and the approval reaching the booking
    // step make and update the order's purchase orders; the order list's
    // "设置供应商" assigns vendors to the order's lines.
    purchase::installPurchaseHooks();
    // Each call creates a new vendor dialog parented to the caller's widget and shows it without
    // blocking.
    orderlist::OrderListWindow::dialogs().vendor = [](QWidget* parent, const QString& orderId) {
        (new purchase::OrderVendorDialog(orderId, parent))->show();
    };
}

} // namespace k7::app
