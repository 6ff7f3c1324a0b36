/*
 * Keeps the spot pane beside the lines in their splitter, shown only when the document takes spots
 * by day.
 */
#include "orders/OrderSpotPart.h"
#include "orders/data/OrderDocument.h"

#include <QSplitter>

namespace orders {

OrderSpotPart::OrderSpotPart(OrderEditor& window, QSplitter* split) : OrderPart(window, parts::kSpots), m_split(split) {}

void OrderSpotPart::setPane(QWidget* pane)
{
    // The old pane is deleted later; the QPointer turns null by itself if a pane is destroyed
    // elsewhere.
    if (m_pane) m_pane->deleteLater();
    m_pane = pane;
    if (!pane) return;
    m_split->addWidget(pane);
    m_split->setStretchFactor(0, 60);
    m_split->setStretchFactor(1, 40);
    pane->setVisible(doc().daySpots);
}

void OrderSpotPart::showFor(bool daySpots)
{
    if (m_pane) m_pane->setVisible(daySpots);
}

} // namespace orders
