/*
 * Registers the purchase order list under frm0503 and installs the factory that builds a purchase
 * editor for a purchase number and mode.
 */
#include "purchase/Registration.h"

#include "core/WindowRegisters.h"
#include "core/WindowRegistry.h"
#include "purchase/PurchaseEditor.h"
#include "purchase/PurchaseOrderList.h"

namespace k7::purchase {

void registerWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0503"), [](QWidget* p) { return new PurchaseOrderList(p); });
    core::windowFactories().purchaseWindow = [](const QString& purchaseNo, int mode) -> QWidget* {
        return new PurchaseEditor(purchaseNo, mode);
    };
}

} // namespace k7::purchase
