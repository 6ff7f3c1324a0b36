/*
 * Exposes the grid to screen readers through Qt's accessibility framework. A factory, installed
 * once, answers for a GridView and for its viewport with a GridAccessible built on the grid's main
 * view, so the frozen overlay and an open editor belong to that one table. The table numbers its
 * children as header cells first (only while the header is shown), then body cells row by row
 * across the visible columns in display order, then the shown widgets on the viewports. Hidden
 * rows are skipped through a row list rebuilt whenever the grid's row stamp moves. Cell and
 * HeaderCell interfaces are created on demand, registered with QAccessible and cached by id;
 * clearCache deletes them on a model change and when the table goes.
 */
#include "platform/grid/GridAccessible.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridParts.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>

namespace k7::grid {
namespace {

// Accessibility rectangles are in screen coordinates, so a rectangle in widget coordinates is
// moved by the widget's global position; an empty rectangle stays empty rather than becoming a
// point at the widget's origin.
QRect globalRect(const QWidget* w, const QRect& r)
{
    return r.isValid() ? QRect(w->mapToGlobal(r.topLeft()), r.size()) : QRect();
}

// The words of a column's header rows, top to bottom, each once.
QString columnTitle(const Grid* g, int c)
{
    QStringList words;
    // A grid with no header rows still reads row 0. Only a repeat of the word just before is
    // dropped: header rows "Amount", "Amount", "Tax" give "Amount Tax", but "A", "B", "A" give "A
    // B A".
    for (int r = 0; r < std::max(1, g->headerRowCount()); ++r) {
        const QString t = g->headerText(r, c).trimmed();
        if (!t.isEmpty() && (words.isEmpty() || words.last() != t))
            words << t;
    }
    return words.join(QLatin1Char(' '));
}

QStringList menuKeys() { return {QStringLiteral("Menu"), QStringLiteral("Shift+F10")}; }

// Every cell and header reaches its table through the grid's main view, so the overlay's cells and
// the main view's cells report the same parent.
QAccessibleInterface* tableOf(const GridView* view)
{
    return QAccessible::queryAccessibleInterface(view->grid()->view());
}

// One column's header cell as a reader sees it, keyed by model column; it has no QObject, so it
// lives in QAccessible's registry until the table deletes it.
class HeaderCell : public QAccessibleInterface {
public:
    HeaderCell(GridView* view, int column) : m_view(view), m_column(column) {}
    bool isValid() const override
    {
        // The column bound turns a cached header for a removed column invalid instead of reading
        // past the grid's columns.
        return m_view && m_column < m_view->grid()->columnCount() && !m_view->isColumnHidden(m_column);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_view ? tableOf(m_view) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return QString();
        return columnTitle(m_view->grid(), m_column);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QHeaderView* h = m_view->horizontalHeader();
        // sectionViewportPosition follows the user's column moves and the horizontal scroll; the
        // height is the whole header, all header rows together.
        return globalRect(h->viewport(), QRect(h->sectionViewportPosition(m_column), 0, h->sectionSize(m_column), h->height()));
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !isValid();
        return s;
    }
    int column() const { return m_column; }

private:
    QPointer<GridView> m_view;
    int m_column;
};

// One body cell, with table-cell and action interfaces. The persistent index follows the cell when
// rows are inserted, removed or sorted, which lets the table's cache tell when a position now
// holds another cell.
class Cell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    Cell(GridView* view, const QModelIndex& index) : m_view(view), m_index(index) {}
    const QPersistentModelIndex& index() const { return m_index; }
    GridAccessible* owner() const { return m_view ? dynamic_cast<GridAccessible*>(tableOf(m_view)) : nullptr; }

    bool isValid() const override
    {
        // A cell in a hidden row or column counts as gone, so readers skip it.
        return m_view && m_index.isValid() && !m_view->isColumnHidden(m_index.column()) && !m_view->isRowHidden(m_index.row());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_view ? tableOf(m_view) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            return m_index.data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return m_index.data(Qt::ToolTipRole).toString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? globalRect(m_view->viewport(), m_view->visualRect(m_index)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect vr = m_view->viewport()->rect();
        // Offscreen means scrolled out of the viewport, not hidden.
        s.offscreen = !vr.intersects(m_view->visualRect(m_index));
        s.focusable = true;
        s.selectable = m_view->selectionMode() != QAbstractItemView::NoSelection;
        s.selected = isSelected();
        // Focused needs both the view's focus and the current index; active needs only the current
        // index.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
        s.active = m_view->currentIndex() == QModelIndex(m_index);
        const Qt::ItemFlags f = m_index.flags();
        s.editable = f.testFlag(Qt::ItemIsEditable);
        // A check box cell that cannot be edited as text is still operable, so it is not reported
        // read-only.
        s.readOnly = !s.editable && !f.testFlag(Qt::ItemIsUserCheckable);
        // Checkability follows the column's type, while the toggle action follows the item's
        // checkable flag.
        if (m_view->grid()->column(m_index.column()).type == DataType::Boolean) {
            s.checkable = true;
            s.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return m_view && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        GridAccessible* t = owner();
        if (!t || !t->hasHeader())
            return {};
        // columnIndex is a shown position, which is what headerCell takes.
        return {t->headerCell(columnIndex())};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        GridAccessible* t = owner();
        // Both indices are positions among shown columns and rows, -1 when the cell is hidden or
        // its table is gone.
        return t ? t->shownColumn(m_index.column()) : -1;
    }
    int rowIndex() const override
    {
        GridAccessible* t = owner();
        return t ? t->shownRow(m_index.row()) : -1;
    }
    // Every cell reports a single row and column, merged blocks included.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return m_view ? tableOf(m_view) : nullptr; }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // Focus is always offered; the toggle only for a checkable item and the menu only while
        // the grid has a row menu provider.
        QStringList names{setFocusAction()};
        if (m_index.flags().testFlag(Qt::ItemIsUserCheckable))
            names << toggleAction();
        if (m_view->grid()->hasRowMenu())
            names << showMenuAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == setFocusAction()) {
            m_view->setCurrentIndex(m_index);
            m_view->setFocus();
        } else if (name == showMenuAction()) {
            // Focus comes first so the menu opens from the focused view.
            // QAbstractItemView::setCurrentIndex also applies the view's selection command, so it
            // is skipped when the cell is already current, leaving a wider selection as it stands.
            m_view->setFocus();
            if (m_view->currentIndex() != QModelIndex(m_index))
                m_view->setCurrentIndex(m_index);
            m_view->grid()->showRowMenu();
        } else if (name == toggleAction() && m_index.flags().testFlag(Qt::ItemIsUserCheckable)) {
            m_view->toggleCheck(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == showMenuAction())
            return menuKeys();
        // Space is offered as the toggle key.
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList();
    }

private:
    QPointer<GridView> m_view;
    QPersistentModelIndex m_index;
};

// Qt asks the factory with each class name up an object's hierarchy, so a GridView is caught by
// its QTableView name; the dynamic_cast keeps other tables out. The viewport is caught by its
// object name and parent.
QAccessibleInterface* gridFactory(const QString& key, QObject* object)
{
    GridView* view = nullptr;
    if (key == QLatin1String("QTableView"))
        view = dynamic_cast<GridView*>(object);
    else if (key == QLatin1String("QWidget") && object->objectName() == QLatin1String("qt_scrollarea_viewport"))
        view = dynamic_cast<GridView*>(object->parent());  // the parent of the cell editor
    // Anything else returns null, leaving it to Qt's own factories.
    if (!view)
        return nullptr;
    // The frozen columns' overlay is part of the one table the reader sees.
    return new GridAccessible(static_cast<GridView*>(view->grid()->view()));
}

} // namespace

void installGridAccessibility()
{
    // A function-local static is initialized once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(&gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

GridAccessible::GridAccessible(GridView* view) : QAccessibleWidget(view, QAccessible::Table), m_view(view) {}

// The cached cell and header interfaces are registered ids owned here, so they are deleted with
// the table.
GridAccessible::~GridAccessible() { clearCache(); }

// Deleting through QAccessible unregisters each id as well. A stamp of -1 never equals the grid's,
// so the next refreshRows rebuilds the row list.
void GridAccessible::clearCache()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_headers))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
    m_headers.clear();
    m_rowStamp = -1;
}

// The view may have no model yet; then the table has no children.
bool GridAccessible::isValid() const { return QAccessibleWidget::isValid() && m_view->model(); }

Grid* GridAccessible::grid() const { return m_view->grid(); }

QString GridAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    // The view's or the grid's own name, else the title of the window it stands in.
    if (!m_view->accessibleName().isEmpty())
        return m_view->accessibleName();
    if (!grid()->accessibleName().isEmpty())
        return grid()->accessibleName();
    // The search starts at the grid's parent and climbs to the first window title that is not
    // empty.
    for (const QWidget* w = grid()->parentWidget(); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return QString();
}

// With the header hidden, body cells start at child index 0.
bool GridAccessible::hasHeader() const { return !m_view->horizontalHeader()->isHidden(); }

QList<int> GridAccessible::shownColumns() const { return grid()->visibleColumns(); }

// A hidden column is not in the shown list, so it maps to -1.
int GridAccessible::shownColumn(int modelColumn) const { return int(shownColumns().indexOf(modelColumn)); }

// Runs from const methods and rebuilds only when the grid's row stamp has moved. While no row has
// ever been hidden, shown rows equal model rows and no list is kept; otherwise m_rows holds the
// visible model rows in ascending order. Example: five rows with row 2 hidden give {0,1,3,4}, so
// shown row 2 is model row 3 and model row 2 has no shown row.
void GridAccessible::refreshRows() const
{
    const Grid* g = grid();
    if (m_rowStamp == g->m_rowStamp)
        return;
    m_rowStamp = g->m_rowStamp;
    m_rows.clear();
    // The grid's flag stays set once any row was hidden, so from then on the list path is taken.
    m_allRows = !g->m_anyHiddenRows;
    if (m_allRows)
        return;
    const int n = g->rowCount();
    for (int r = 0; r < n; ++r)
        if (!m_view->isRowHidden(r))
            m_rows.append(r);
}

int GridAccessible::rowCount() const
{
    refreshRows();
    return m_allRows ? grid()->rowCount() : int(m_rows.size());
}

int GridAccessible::columnCount() const { return int(shownColumns().size()); }

int GridAccessible::modelRow(int shownRow) const
{
    refreshRows();
    if (shownRow < 0)
        return -1;
    if (m_allRows)
        return shownRow < grid()->rowCount() ? shownRow : -1;
    return shownRow < m_rows.size() ? m_rows.at(shownRow) : -1;
}

int GridAccessible::shownRow(int modelRow) const
{
    refreshRows();
    if (m_allRows)
        return modelRow >= 0 && modelRow < grid()->rowCount() ? modelRow : -1;
    // The binary search relies on m_rows being ascending, as the loop above builds it.
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), modelRow);
    return it != m_rows.cend() && *it == modelRow ? int(it - m_rows.cbegin()) : -1;
}

// Shown direct children of both viewports, such as an open cell editor, become extra children
// after the body cells; the frozen view may be absent.
QList<QWidget*> GridAccessible::cellWidgets() const
{
    QList<QWidget*> out;
    const Grid* g = grid();
    for (const QAbstractItemView* v : {static_cast<const QAbstractItemView*>(m_view),
                                       static_cast<const QAbstractItemView*>(g->m_frozenView)}) {
        if (!v)
            continue;
        for (QWidget* w : v->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                out << w;
    }
    return out;
}

// Example: header shown, 3 shown columns, 10 shown rows and one open editor give 3 + 30 + 1 = 34
// children.
int GridAccessible::childCount() const
{
    if (!isValid())
        return 0;
    const int cols = columnCount();
    return (hasHeader() ? cols : 0) + rowCount() * cols + int(cellWidgets().size());
}

// Takes a shown position but caches by model column, so a header keeps its interface when the user
// moves the column.
QAccessibleInterface* GridAccessible::headerCell(int shown) const
{
    const QList<int> cols = shownColumns();
    if (shown < 0 || shown >= cols.size())
        return nullptr;
    const int c = cols.at(shown);
    if (const auto it = m_headers.constFind(c); it != m_headers.cend())
        return QAccessible::accessibleInterface(*it);
    auto* h = new HeaderCell(m_view, c);
    m_headers.insert(c, QAccessible::registerAccessibleInterface(h));
    return h;
}

QAccessibleInterface* GridAccessible::cell(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // The row fills the high 32 bits and the column the low ones; both are non-negative for a
    // valid index, so each position has its own key.
    const quint64 key = (quint64(quint32(index.row())) << 32) | quint32(index.column());
    if (const auto it = m_cells.constFind(key); it != m_cells.cend()) {
        auto* c = static_cast<Cell*>(QAccessible::accessibleInterface(*it));
        if (c && c->index() == index)
            return c;
        // The row moved (sort, insert): this position is another cell now.
        QAccessible::deleteAccessibleInterface(*it);
        m_cells.erase(it);
    }
    auto* c = new Cell(m_view, index);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(c));
    return c;
}

// Both arguments are shown positions, turned into model row and column before the lookup.
QAccessibleInterface* GridAccessible::cellAt(int row, int column) const
{
    const QList<int> cols = shownColumns();
    const int r = modelRow(row);
    if (r < 0 || column < 0 || column >= cols.size())
        return nullptr;
    return cell(m_view->model()->index(r, cols.at(column)));
}

// Example with the header shown and 3 shown columns: children 0 to 2 are headers; child 7 becomes
// 4 after them, which is row 1, column 1.
QAccessibleInterface* GridAccessible::child(int index) const
{
    if (index < 0 || !isValid())
        return nullptr;
    const int cols = columnCount();
    if (hasHeader()) {
        if (index < cols)
            return headerCell(index);
        index -= cols;
    }
    const int cells = rowCount() * cols;
    if (index < cells)
        return cellAt(index / cols, index % cols);
    const QList<QWidget*> widgets = cellWidgets();
    return index - cells < widgets.size() ? QAccessible::queryAccessibleInterface(widgets.at(index - cells)) : nullptr;
}

// The inverse of child(); a hidden row or column gives -1.
int GridAccessible::childIndex(const QModelIndex& index) const
{
    const int row = shownRow(index.row());
    const int col = shownColumn(index.column());
    if (row < 0 || col < 0)
        return -1;
    const int cols = columnCount();
    return (hasHeader() ? cols : 0) + row * cols + col;
}

int GridAccessible::indexOfChild(const QAccessibleInterface* iface) const
{
    if (!iface || !isValid())
        return -1;
    if (iface->role() == QAccessible::ColumnHeader) {
        // A header cell has no index while the header is hidden.
        if (auto* h = dynamic_cast<const HeaderCell*>(iface); h && hasHeader())
            return shownColumn(h->column());
        return -1;
    }
    if (auto* c = dynamic_cast<const Cell*>(iface))
        return childIndex(c->index());
    // Cell and header interfaces have no object, so only viewport widgets are found here, numbered
    // after every body cell.
    const int at = int(cellWidgets().indexOf(qobject_cast<QWidget*>(iface->object())));
    if (at < 0)
        return -1;
    return (hasHeader() ? columnCount() : 0) + rowCount() * columnCount() + at;
}

// Widgets are tried first because an open editor lies over its cell, then the header, then the
// body.
QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    if (!isValid())
        return nullptr;
    for (QWidget* w : cellWidgets())
        if (globalRect(w, w->rect()).contains(x, y))
            return QAccessible::queryAccessibleInterface(w);
    const QHeaderView* h = m_view->horizontalHeader();
    if (hasHeader()) {
        const QPoint hp = h->viewport()->mapFromGlobal(QPoint(x, y));
        if (h->viewport()->rect().contains(hp)) {
            // logicalIndexAt gives a model column; headerCell needs its shown position.
            const int c = h->logicalIndexAt(hp.x());
            return c >= 0 ? headerCell(shownColumn(c)) : nullptr;
        }
    }
    const QPoint vp = m_view->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = m_view->indexAt(vp);
    return index.isValid() ? cell(index) : nullptr;
}

// A viewport widget holding focus (or containing the focused widget) wins; otherwise the current
// cell, unless it is hidden.
QAccessibleInterface* GridAccessible::focusChild() const
{
    for (QWidget* w : cellWidgets())
        if (w->isAncestorOf(QApplication::focusWidget()) || w == QApplication::focusWidget())
            return QAccessible::queryAccessibleInterface(w);
    const QModelIndex cur = m_view->currentIndex();
    return cur.isValid() && childIndex(cur) >= 0 ? cell(cur) : nullptr;
}

// Exposes the table interface; everything else is left to QAccessibleWidget.
void* GridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList GridAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (grid()->hasRowMenu())
        names << showMenuAction();
    return names;
}

void GridAccessible::doAction(const QString& name)
{
    if (name != showMenuAction()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    m_view->setFocus();
    // With no current cell the first shown cell becomes current, so the menu has a cell to stand
    // for; an empty grid leaves none.
    if (!m_view->currentIndex().isValid()) {
        // No cell yet: the first one shown.
        if (QAccessibleInterface* first = cellAt(0, 0))
            m_view->setCurrentIndex(static_cast<Cell*>(first)->index());
    }
    grid()->showRowMenu();
}

QStringList GridAccessible::keyBindingsForAction(const QString& name) const
{
    return name == showMenuAction() ? menuKeys() : QAccessibleWidget::keyBindingsForAction(name);
}

int GridAccessible::selectedCellCount() const
{
    return m_view->selectionModel() ? int(m_view->selectionModel()->selectedIndexes().size()) : 0;
}

// Only shown cells are returned; selected indexes in hidden rows or columns are dropped.
QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> out;
    if (!m_view->selectionModel())
        return out;
    for (const QModelIndex& i : m_view->selectionModel()->selectedIndexes())
        if (childIndex(i) >= 0)
            out << cell(i);
    return out;
}

QString GridAccessible::columnDescription(int column) const
{
    const QList<int> cols = shownColumns();
    return column >= 0 && column < cols.size() ? columnTitle(grid(), cols.at(column)) : QString();
}

// The selection model lists only columns selected in every row; they are turned into shown
// positions and hidden ones dropped.
QList<int> GridAccessible::selectedColumns() const
{
    QList<int> out;
    if (!m_view->selectionModel())
        return out;
    for (const QModelIndex& i : m_view->selectionModel()->selectedColumns())
        if (const int c = shownColumn(i.column()); c >= 0)
            out << c;
    return out;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> out;
    if (!m_view->selectionModel())
        return out;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        if (const int r = shownRow(i.row()); r >= 0)
            out << r;
    return out;
}

bool GridAccessible::isColumnSelected(int column) const
{
    const QList<int> cols = shownColumns();
    return column >= 0 && column < cols.size() && m_view->selectionModel()
        && m_view->selectionModel()->isColumnSelected(cols.at(column), QModelIndex());
}

bool GridAccessible::isRowSelected(int row) const
{
    const int r = modelRow(row);
    return r >= 0 && m_view->selectionModel() && m_view->selectionModel()->isRowSelected(r, QModelIndex());
}

// Refused while the view allows no selection; the view's selectRow follows its own selection
// behaviour.
bool GridAccessible::selectRow(int row)
{
    const int r = modelRow(row);
    if (r < 0 || m_view->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    m_view->selectRow(r);
    return true;
}

// Refused when the view selects whole rows, as a column cannot be selected alone there.
bool GridAccessible::selectColumn(int column)
{
    const QList<int> cols = shownColumns();
    if (column < 0 || column >= cols.size() || m_view->selectionBehavior() == QAbstractItemView::SelectRows
        || m_view->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    m_view->selectColumn(cols.at(column));
    return true;
}

// Deselects the row across every model column, hidden ones included.
bool GridAccessible::unselectRow(int row)
{
    const int r = modelRow(row);
    if (r < 0 || !m_view->selectionModel())
        return false;
    const QModelIndex first = m_view->model()->index(r, 0);
    const QModelIndex last = m_view->model()->index(r, m_view->model()->columnCount() - 1);
    m_view->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
    return true;
}

bool GridAccessible::unselectColumn(int column)
{
    const QList<int> cols = shownColumns();
    // An empty model has no cells to form a range, so nothing is deselected and false is returned.
    if (column < 0 || column >= cols.size() || !m_view->selectionModel() || m_view->model()->rowCount() == 0)
        return false;
    const QModelIndex first = m_view->model()->index(0, cols.at(column));
    const QModelIndex last = m_view->model()->index(m_view->model()->rowCount() - 1, cols.at(column));
    m_view->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
    return true;
}

// Cached ids and the row stamp are dropped together, so both cells and the row list are rebuilt on
// the next request.
void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Positions may all have moved: the reader asks again.
    clearCache();
}

} // namespace k7::grid
