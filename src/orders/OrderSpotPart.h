#pragma once
#include "orders/OrderPart.h"

#include <QPointer>
#include <QWidget>

class QSplitter;

namespace orders {

// The day-by-day spots of the lines: a pane right of the line grid that
// the schedule folder fills with its spot grid. It shows only with media
// types that take spots by day; edits in it count as spot changes.
class OrderSpotPart : public OrderPart {
    Q_OBJECT
public:
    OrderSpotPart(OrderEditor& window, QSplitter* split);

    // Puts `pane` beside the lines in place of the one before.
    void setPane(QWidget* pane);
    QWidget* pane() const { return m_pane; }
    // Shows the pane in day-by-day mode, hides it in quantity mode.
    void showFor(bool daySpots);
    // Counts typed into the pane.
    void edited() { changed(); }

private:
    QSplitter* m_split;
    QPointer<QWidget> m_pane;
};

} // namespace orders
