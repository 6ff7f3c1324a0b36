/*
 * Registers frm0502 so the registry opens the order list on view 0, and replaces the order
 * window's contract and group dialog hooks with the real dialogs; the submission, vendor and mail
 * hooks are left as they were.
 */
#include "orderlist/Registration.h"

#include "core/WindowRegistry.h"
#include "orderlist/OrderContractDialog.h"
#include "orderlist/OrderGroupDialog.h"
#include "orderlist/OrderListWindow.h"

namespace k7::orderlist {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setOpener(QStringLiteral("frm0502"), [] { OrderListWindow::open(0); });
    auto& d = OrderListWindow::dialogs();
    d.contract = [](QWidget* parent, const QString& orderId) {
        OrderContractDialog dialog(orderId, parent);
        return dialog.run().changed;
    };
    d.group = [](QWidget* parent, bool existing, const QString& key) {
        OrderGroupDialog dialog(existing, key, parent);
        dialog.exec();
        return dialog.saved();
    };
}

} // namespace k7::orderlist
