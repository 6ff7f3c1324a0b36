/*
 * Shared plumbing for the order window's parts. Each part reads the window's document, read-only
 * state and loading state through its base, and reports edits under its own name. The helper below
 * builds the captioned grid box that the payment and version parts sit in.
 */
#include "orders/OrderPart.h"
#include "orders/OrderEditor.h"
#include "platform/grid/Grid.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace orders {

OrderPart::OrderPart(OrderEditor& window, const QString& name) : QObject(&window), m_window(window), m_name(name)
{
    // The object name is "part_" plus the part name, for example "part_payments" for the payments
    // part.
    setObjectName(QStringLiteral("part_") + name);
}

OrderDocument& OrderPart::doc() const { return m_window.heldDocument(); }
bool OrderPart::readOnly() const { return m_window.isDocumentReadOnly(); }
bool OrderPart::filling() const { return m_window.isLoading(); }
QString OrderPart::title() const { return m_window.windowTitle(); }
void OrderPart::changed() { m_window.markChanged(m_name); }

k7::grid::Grid* addOrderGridBox(QWidget* page, const QString& caption, const QString& boxName, const QString& gridName,
                                QGroupBox*& box)
{
    box = new QGroupBox(caption, page);
    box->setObjectName(boxName);
    auto* layout = new QVBoxLayout(box);
    auto* g = new k7::grid::Grid(box);
    g->setObjectName(gridName);
    g->setAccessibleName(caption);
    // The first column stays put while scrolling; both callers' grids begin with a narrow column
    // that has no key.
    g->setFixedColumns(1);
    layout->addWidget(g);
    return g;
}

} // namespace orders
