#pragma once
#include "orders/OrderPart.h"

class QAction;
class QMenu;
class QSplitter;
class QWidget;

namespace k7::rates {
class PricedLineGrid;
struct LineLayout;
} // namespace k7::rates

namespace orders {

struct OrderLine;

// The order's priced lines: the line grid of the schedule page, its row
// menu (rate-card lines, packages, copy, paste, insert, delete, fixed
// columns) and the look-ups of a line's medium and vendor.
class OrderLinesPart : public OrderPart {
    Q_OBJECT
public:
    explicit OrderLinesPart(OrderEditor& window);

    // The line grid in a splitter on `page`; the spot pane joins it there.
    void build(QWidget* page);
    k7::rates::PricedLineGrid* grid() const { return m_lines; }
    QSplitter* splitter() const { return m_split; }

    // The columns: the price switches win over the media type's settings,
    // and the dates are picked in the grid's date editor.
    void setLayout(k7::rates::LineLayout layout);
    // Writes every line into the grid.
    void fill();
    // Rewrites the rows of the lines the grid has (after a save numbered them).
    void refreshRows();
    // The version letters a line may take.
    void rebuildVersionList();
    void lock();
    // Where a refused save puts the focus.
    void focusCell(int row, const QString& key);

private:
    void fillRow(int row, const OrderLine& line);
    // A grid row into the document's line; the entry row becomes a new line.
    void readRow(int row);
    void lineEdited(int row, const QString& key);
    void lineLookup(int row, const QString& key);
    void copyRow();
    void pasteRow();
    void insertRow();
    void deleteRow();
    void freezeColumns();
    void refreshPasteAction();
    // A row command refused: says why and gives the lines back the focus.
    void refuseRow(const QString& text);

    k7::rates::PricedLineGrid* m_lines = nullptr;
    QSplitter* m_split = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_ratecard = nullptr;  // mnuRatecard
    QAction* m_package = nullptr;   // mnuPackage
    QAction* m_copy = nullptr;      // mnuCopyRow
    QAction* m_paste = nullptr;     // mnuPasteRow
    QAction* m_insert = nullptr;    // mnuInsertRow
    QAction* m_delete = nullptr;    // mnuDelRow
    QAction* m_fix = nullptr;       // mnuFixCol
    int m_copiedRow = -1;
};

} // namespace orders
