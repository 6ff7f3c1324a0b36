#pragma once
#include <QObject>
#include <QString>

class QGroupBox;
class QWidget;

namespace k7::grid {
class Grid;
}

namespace orders {

class OrderEditor;
struct OrderDocument;

// The named parts of an order whose edits the window keeps apart: a saved
// order rewrites only the parts that changed (the header always).
namespace parts {
inline const QString kHeader = QStringLiteral("header");
inline const QString kLines = QStringLiteral("lines");
inline const QString kSpots = QStringLiteral("spots");
inline const QString kPayments = QStringLiteral("payments");
inline const QString kVersions = QStringLiteral("versions");
} // namespace parts

// One part of the order window: its controls, how it fills them from the
// document and what it does on an edit. Edits are reported to the window
// under the part's name.
class OrderPart : public QObject {
    Q_OBJECT
public:
    OrderPart(OrderEditor& window, const QString& name);

protected:
    OrderDocument& doc() const;
    bool readOnly() const;
    // True while the window fills its controls: signals from then are no edits.
    bool filling() const;
    QString title() const;
    // An edit of this part (ignored while filling).
    void changed();

    OrderEditor& m_window;

private:
    QString m_name;
};

// A captioned box holding one grid of the header page's right column.
k7::grid::Grid* addOrderGridBox(QWidget* page, const QString& caption, const QString& boxName, const QString& gridName,
                                QGroupBox*& box);

} // namespace orders
