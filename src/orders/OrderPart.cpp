#include "orders/OrderPart.h"
#include "orders/OrderEditor.h"

namespace orders {

OrderPart::OrderPart(OrderEditor& window, const QString& name) : QObject(&window), m_window(window), m_name(name)
{
    setObjectName(QStringLiteral("part_") + name);
}

OrderDocument& OrderPart::doc() const { return m_window.heldDocument(); }
bool OrderPart::readOnly() const { return m_window.isDocumentReadOnly(); }
bool OrderPart::filling() const { return m_window.isLoading(); }
QString OrderPart::title() const { return m_window.windowTitle(); }
void OrderPart::changed() { m_window.markChanged(m_name); }

} // namespace orders
