/*
 * Registers the order window factories: one for a blank new order, and one that opens a stored
 * order by number, mode and read-only flag and returns null when loading fails.
 */
#include "orders/Registration.h"

#include "core/WindowRegisters.h"
#include "core/WindowRegistry.h"
#include "orders/OrderEditor.h"

namespace orders {

void registerWindows(k7::core::WindowRegistry&)
{
    auto& f = k7::core::windowFactories();
    f.orderWindow = [] { return new OrderEditor(OrderOpen{}); };
    f.storedOrderWindow = [](const QString& orderNo, int mode, bool readOnly) -> QWidget* {
        auto* editor = new OrderEditor(OrderOpen{orderNo, mode, readOnly});
        if (editor->loaded()) return editor;
        delete editor;  // "数据已被删除,请重新查询!" was shown; no empty window instead
        return nullptr;
    };
}

} // namespace orders
