/*
 * Wraps a GridModel in a widget that shows it through a main GridView. When columns are fixed or
 * frozen, a second GridView is laid over the main one's viewport, sharing its model, selection
 * model and delegate. Column edits go to the model first, then applyColumnLayout pushes them to
 * the header and syncFrozen mirrors them to the overlay; a model reset saves the header state
 * before and restores it after. Shown rows come from applyRowVisibility (own hidden flag plus
 * collapsed outline ancestors) and merged cells from applyBodySpans, which stores its spans as a
 * model property for bodySpan. beginUpdate and endUpdate nest a batch that defers these passes
 * until the outermost end.
 */
#include "platform/grid/Grid.h"

#include "platform/grid/GridAccessible.h"
#include "platform/grid/GridParts.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace k7::grid {

// Measures the application font against nominal widths of 6 px per digit and 12 px per Chinese
// character and returns the larger ratio, clamped to 0.5–4. Example: ten digits 70 px wide (7 / 6
// ≈ 1.17) and the character 15 px wide (1.25) give 1.25. The result is cached in statics together
// with the font measured, and is recomputed only when the application font changes; without a GUI
// application it is 1.0 and nothing is cached.
double twipScale()
{
    // Digits 6 px and a Chinese character 12 px wide at 15 twips a pixel.
    constexpr double digitWidth = 6.0;
    constexpr double charWidth = 12.0;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;  // nothing to measure with
    static QFont measured;
    static double scale = 0;
    const QFont font = QApplication::font();
    // scale starts at 0, so the first call with a GUI application always measures.
    if (scale > 0 && font == measured)
        return scale;
    const QFontMetricsF fm(font);
    const double digits = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10.0 / digitWidth;
    const double chinese = fm.horizontalAdvance(QStringLiteral("中")) / charWidth;
    measured = font;
    scale = std::clamp(std::max(digits, chinese), 0.5, 4.0);
    return scale;
}

// Converts at 15 twips per nominal pixel, then scales. Example: 1440 twips at scale 1.0 give 96
// px; at 1.25, 120 px.
int twips(int t) { return qRound(t / 15.0 * twipScale()); }

// Inverse of twips(), both rounding, so a round trip need not return the same twips. Example: at
// scale 1.0, 100 twips give 7 px, which give back 105 twips.
int pixelsToTwips(int px) { return qRound(px * 15.0 / twipScale()); }

// True for the Menu key alone or for Shift+F10. The keypad modifier is masked out first, so the
// same key reported from a keypad still counts; any other modifier makes it false.
bool isMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// Builds the main view over a model the widget owns as its Qt child, hands focus to the view,
// starts in cell selection and wires header and model signals. The frozen overlay is not made
// here; syncFrozen creates it when first needed.
Grid::Grid(QWidget* parent) : QWidget(parent), m_model(new GridModel(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_view = new GridView(this, false, this);
    m_delegate = new GridDelegate(this, this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    lay->addWidget(m_view);
    setFocusProxy(m_view);
    setSelectionMode(Selection::Cells);

    QHeaderView* h = m_view->horizontalHeader();
    connect(h, &QHeaderView::sectionClicked, this, &Grid::headerClicked);
    // A width the user drags becomes the column's stored width and is copied to the overlay. It is
    // skipped while m_resetting is set (the grid itself is sizing sections), for a section the
    // model has no column for, and for a hidden column, so a hidden column keeps the width
    // setColumnHidden gives back when it is shown.
    connect(h, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (c < m_model->columnCount() && !m_resetting && !m_model->column(c).hidden) {
            m_model->columnForChange(c).width = size;
            if (m_frozenView)
                m_frozenView->horizontalHeader()->resizeSection(c, size);
            m_view->updateFrozenGeometry();
        }
    });
    // Dragging a column in the main header reorders the overlay to match.
    connect(h, &QHeaderView::sectionMoved, this, [this] { syncFrozen(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { emit currentCellChanged(cur.row(), cur.column()); });
    // Edited text can join or split merged runs, so spans are rebuilt when body merging is on.
    connect(m_model, &GridModel::cellEdited, this, [this](int r, int c) {
        emit cellChanged(r, c);
        if (m_mergeScope == MergeScope::All)
            applyBodySpans();
    });
    // Header widths, order and hidden sections are saved before a reset and restored after it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &Grid::saveHeaderState);
    connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::restoreHeaderState);
    // m_rowStamp changes whenever rows are added, removed, moved, reordered or reset, and also
    // when applyRowVisibility changes what is shown.
    const auto rowsMoved = [this] { ++m_rowStamp; };
    connect(m_model, &QAbstractItemModel::modelReset, this, rowsMoved);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, rowsMoved);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    installGridAccessibility();
}

Grid::~Grid()
{
    // A window hides its views as it closes, and hiding them asks the grid for
    // its header rows and its accessible table: done here, while the grid is
    // still whole, not in the widget's own teardown after this part is gone.
    if (isWindow() && isVisible())
        hide();
}

QTableView* Grid::view() const { return m_view; }

// ---------------------------------------------------------------- columns

void Grid::setColumns(std::vector<Column> columns)
{
    // While set, saveHeaderState drops the saved state instead of taking one, since the header
    // layout of the old columns does not fit the new ones; the sort column is forgotten for the
    // same reason.
    m_settingColumns = true;
    m_model->setColumns(std::move(columns));
    m_settingColumns = false;
    m_headerState.clear();
    m_sortColumn = -1;
    applyColumnLayout();
}

// Pushes every column's stored width and hidden flag to the main header, then mirrors the result
// to the overlay.
void Grid::applyColumnLayout()
{
    // Within an update block the views still hold the columns from before it;
    // the reset that ends the block lays the new ones out.
    if (m_updating > 0)
        return;
    // Keeps the sectionResized handler from writing these widths back into the model while they
    // are applied.
    m_resetting = true;
    QHeaderView* h = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Column& col = m_model->column(c);
        h->resizeSection(c, col.width);
        h->setSectionHidden(c, col.hidden);
    }
    m_resetting = false;
    h->updateGeometry();
    syncFrozen();
}

void Grid::saveHeaderState()
{
    // Runs on modelAboutToBeReset; during setColumns nothing is kept.
    if (m_settingColumns)
        m_headerState.clear();
    else
        m_headerState = m_view->horizontalHeader()->saveState();
}

void Grid::restoreHeaderState()
{
    // A reset forgets widths, moves and hidden columns; bring them back.
    m_resetting = true;
    QHeaderView* h = m_view->horizontalHeader();
    // The saved state is used only if the header has as many sections as the model has columns.
    // Afterwards applyColumnLayout lays the model's widths and hidden flags over whatever was
    // restored.
    if (!m_headerState.isEmpty() && h->count() == m_model->columnCount())
        h->restoreState(m_headerState);
    m_resetting = false;
    applyColumnLayout();
    if (m_sortColumn >= 0)
        h->setSortIndicator(m_sortColumn, m_sortOrder);
    // Rows hidden in the views do not survive the reset, so the whole range is hidden again from
    // the flags the model keeps.
    applyRowVisibility(0, rowCount());
    if (m_mergeScope == MergeScope::All)
        applyBodySpans();
}

int Grid::columnCount() const { return m_model->columnCount(); }
const Column& Grid::column(int c) const { return m_model->column(c); }
int Grid::columnByKey(const QString& key) const { return m_model->columnByKey(key); }

QString Grid::columnKey(int c) const
{
    // An index out of range gives an empty key.
    return c >= 0 && c < columnCount() ? m_model->column(c).key : QString();
}

void Grid::addColumn(Column column, const QString& beforeKey)
{
    // With no beforeKey, or one that names no column, the new column goes at the end.
    const int before = beforeKey.isEmpty() ? -1 : columnByKey(beforeKey);
    const int at = before < 0 ? columnCount() : before;
    m_model->insertColumn(at, std::move(column));
    applyColumnLayout();
}

void Grid::removeColumn(const QString& key)
{
    const int c = columnByKey(key);
    if (c < 0)
        return;
    // A sort on the removed column no longer applies.
    if (m_sortColumn == c)
        m_sortColumn = -1;
    m_model->removeColumn(c);
    applyColumnLayout();
}

void Grid::moveColumn(const QString& key, int toIndex)
{
    const int c = columnByKey(key);
    if (c < 0)
        return;
    // The target is clamped to existing positions, so a large index moves the column to the end.
    toIndex = std::clamp(toIndex, 0, columnCount() - 1);
    m_model->moveColumn(c, toIndex);
    applyColumnLayout();
}

void Grid::setColumnHidden(int c, bool hidden)
{
    if (c < 0 || c >= columnCount())
        return;
    // The stored width is left alone while the column is hidden; showing it sizes its section back
    // to that width.
    m_model->columnForChange(c).hidden = hidden;
    m_view->horizontalHeader()->setSectionHidden(c, hidden);
    if (!hidden)
        m_view->horizontalHeader()->resizeSection(c, m_model->column(c).width);
    syncFrozen();
}

bool Grid::isColumnHidden(int c) const
{
    // Out-of-range indexes count as hidden. The answer comes from the header, not from the model's
    // flag.
    return c < 0 || c >= columnCount() || m_view->horizontalHeader()->isSectionHidden(c);
}

void Grid::setColumnWidth(int c, int px)
{
    if (c < 0 || c >= columnCount())
        return;
    m_model->columnForChange(c).width = px;
    m_view->horizontalHeader()->resizeSection(c, px);
}

int Grid::columnWidth(int c) const
{
    return c < 0 || c >= columnCount() ? 0 : m_model->column(c).width;
}

void Grid::setColumnFormat(int c, const QString& format)
{
    // Unlike setColumnWidth and setColumnHidden, this checks no range: c must name an existing
    // column.
    m_model->columnForChange(c).format = format;
    m_model->columnChanged(c);
}

void Grid::setColumnType(int c, DataType type)
{
    m_model->columnForChange(c).type = type;
    m_model->columnChanged(c);
}

void Grid::setColumnAlignment(int c, Qt::Alignment alignment)
{
    m_model->columnForChange(c).alignment = alignment;
    m_model->columnChanged(c);
}

void Grid::setColumnEditable(int c, bool editable)
{
    m_model->columnForChange(c).editable = editable;
    m_model->columnChanged(c);
}

void Grid::setColumnComboList(int c, const QString& list)
{
    // Giving a column a combo list also switches its editor to Combo.
    Column& col = m_model->columnForChange(c);
    col.comboList = list;
    col.editor = Editor::Combo;
    m_model->columnChanged(c);
}

void Grid::setColumnMerge(int c, bool merge)
{
    m_model->columnForChange(c).merge = merge;
    // Header spans depend on the merge flag (see headerSpan), so the header is repainted; body
    // spans are rebuilt when body merging is on.
    m_view->horizontalHeader()->viewport()->update();
    if (m_mergeScope == MergeScope::All)
        applyBodySpans();
}

// The callback changes the column in place. The layout is then reapplied in case width or hidden
// changed, and the header is repainted for caption or merge changes.
void Grid::changeColumn(int c, const std::function<void(Column&)>& change)
{
    if (c < 0 || c >= columnCount())
        return;
    change(m_model->columnForChange(c));
    m_model->columnChanged(c);
    applyColumnLayout();
    m_view->horizontalHeader()->viewport()->update();
}

// Logical indexes in on-screen order, hidden columns left out. Example: columns 0–3 shown as 2, 0,
// 3, 1 with column 3 hidden give [2, 0, 1].
QList<int> Grid::visibleColumns() const
{
    QList<int> out;
    const QHeaderView* h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            out.append(c);
    }
    return out;
}

void Grid::setFixedColumns(int n)
{
    m_model->setFixedColumns(n);
    syncFrozen();
}

int Grid::fixedColumns() const { return m_model->fixedColumns(); }

// Frozen columns come on top of the model's fixed columns; the overlay covers the first
// fixedColumns() + n visual positions.
void Grid::setFrozenColumns(int n)
{
    m_frozen = std::max(0, n);
    syncFrozen();
}

void Grid::setColumnsMovable(bool on)
{
    m_view->horizontalHeader()->setSectionsMovable(on);
}

void Grid::setStretchLastColumn(bool on)
{
    m_view->horizontalHeader()->setStretchLastSection(on);
}

void Grid::fitColumnWidths(int first, int last)
{
    // The range is clamped to existing columns and hidden ones are skipped. Each fitted width is
    // stored in the model so later layout passes keep it.
    for (int c = std::max(0, first); c <= std::min(last, columnCount() - 1); ++c) {
        if (isColumnHidden(c))
            continue;
        m_view->resizeColumnToContents(c);  // looks at the rows in view only
        m_model->columnForChange(c).width = m_view->columnWidth(c);
    }
    syncFrozen();
}

// Keeps the overlay in step with the main view. It is made on first need as a child of the main
// view, sharing model, selection model, delegate, selection settings, edit triggers, default row
// height and header row scales. It is stacked above the main viewport so it covers the leftmost
// columns.
void Grid::syncFrozen()
{
    if (m_updating > 0)
        return;  // endUpdate() syncs once the views know the columns
    // count is the number of visual positions the overlay shows. With none, or with no columns,
    // the overlay is hidden and the main view's frozen geometry is recomputed.
    const int count = fixedColumns() + m_frozen;
    if (count <= 0 || columnCount() == 0) {
        if (m_frozenView)
            m_frozenView->hide();
        m_view->updateFrozenGeometry();
        return;
    }
    if (!m_frozenView) {
        m_frozenView = new GridView(this, true, m_view);
        m_frozenView->setModel(m_model);
        m_frozenView->setSelectionModel(m_view->selectionModel());
        m_frozenView->setItemDelegate(m_delegate);
        m_frozenView->setSelectionBehavior(m_view->selectionBehavior());
        m_frozenView->setSelectionMode(m_view->selectionMode());
        m_frozenView->setEditTriggers(m_view->editTriggers());
        m_frozenView->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
        static_cast<GridHeader*>(m_frozenView->horizontalHeader())
            ->copyRowScales(*static_cast<const GridHeader*>(m_view->horizontalHeader()));
        m_view->viewport()->stackUnder(m_frozenView);
        connect(m_frozenView->horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headerClicked);
        // The two vertical scroll bars follow each other; setValue with an unchanged value emits
        // nothing, so the pair does not loop.
        connect(m_frozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, m_view->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(m_view->verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenView->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // Row heights changed in the main view are copied; the overlay only follows.
        connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int size) { m_frozenView->setRowHeight(row, size); });
    }
    // Row visibility is copied row by row, but only once any row has been hidden.
    if (m_anyHiddenRows)
        for (int r = 0; r < rowCount(); ++r)
            if (m_frozenView->isRowHidden(r) != m_view->isRowHidden(r))
                m_frozenView->setRowHidden(r, m_view->isRowHidden(r));
    // Each overlay section is moved to the visual position it has in the main header and shown
    // only within the first count positions. A column hidden in the main header still takes up one
    // of those positions. Example: count 2 and visual order 3, 0, 1 show columns 3 and 0 in the
    // overlay.
    QHeaderView* mh = m_view->horizontalHeader();
    QHeaderView* fh = m_frozenView->horizontalHeader();
    for (int v = 0; v < mh->count(); ++v) {
        const int logical = mh->logicalIndex(v);
        const int fv = fh->visualIndex(logical);
        if (fv != v)
            fh->moveSection(fv, v);
        fh->setSectionHidden(logical, v >= count || mh->isSectionHidden(logical));
        fh->resizeSection(logical, m_model->column(logical).width);
    }
    if (m_sortColumn >= 0)
        fh->setSortIndicator(m_sortColumn, m_sortOrder);
    fh->setSortIndicatorShown(mh->isSortIndicatorShown());
    // An overlay whose sections have no width at all is hidden rather than shown empty.
    m_frozenView->setVisible(fh->length() > 0);
    m_view->updateFrozenGeometry();
    // A newly made overlay starts at the main view's scroll position.
    m_frozenView->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
}

// ---------------------------------------------------------------- header rows

void Grid::setHeaderRowCount(int n)
{
    // With no header rows the headers are hidden altogether; both views are then laid out again.
    m_model->setHeaderRowCount(n);
    m_view->horizontalHeader()->setVisible(n > 0);
    if (m_frozenView)
        m_frozenView->horizontalHeader()->setVisible(n > 0);
    m_view->relayout();
    if (m_frozenView)
        m_frozenView->relayout();
}

int Grid::headerRowCount() const { return m_model->headerRowCount(); }

void Grid::setHeaderRowScale(int headerRow, double scale)
{
    // Each header keeps its own: the views outlive the grid's members.
    for (GridView* v : {m_view, m_frozenView})
        if (v) {
            static_cast<GridHeader*>(v->horizontalHeader())->setRowScale(headerRow, scale);
            v->relayout();
        }
}

// Read from the main header; each header keeps its own copy.
double Grid::headerRowScale(int headerRow) const
{
    return static_cast<const GridHeader*>(m_view->horizontalHeader())->rowScale(headerRow);
}
QString Grid::headerText(int headerRow, int c) const { return m_model->headerText(headerRow, c); }

void Grid::setHeaderText(int headerRow, int c, const QString& text)
{
    m_model->setHeaderText(headerRow, c, text);
    m_view->horizontalHeader()->viewport()->update();
}

void Grid::setHeaderRowMerge(int headerRow, bool on)
{
    m_model->setHeaderRowMerge(headerRow, on);
}

bool Grid::headerRowMerge(int headerRow) const { return m_model->headerRowMerge(headerRow); }
bool Grid::columnMerge(int c) const { return c >= 0 && c < columnCount() && m_model->column(c).merge; }

// Works out the header cell that covers (headerRow, c). First vertically: in a merge column the
// span grows up and down over header rows with the same text. Then, if the row merges and c is
// shown, it grows sideways over neighbouring visible columns, in on-screen order, with the same
// text in this row and the same vertical span. Example: row 0 reading "Q1", "Q1", "Q2" over
// visible columns 4, 5, 6 gives columns [4, 5] for either of the first two.
HeaderSpan Grid::headerSpan(int headerRow, int c) const
{
    HeaderSpan s;
    s.firstRow = s.lastRow = headerRow;
    s.columns = {c};
    const int rows = headerRowCount();
    auto vertical = [&](int col, int r) {
        QPair<int, int> v{r, r};
        if (!columnMerge(col))
            return v;
        const QString t = headerText(r, col);
        while (v.first > 0 && headerText(v.first - 1, col) == t)
            --v.first;
        while (v.second < rows - 1 && headerText(v.second + 1, col) == t)
            ++v.second;
        return v;
    };
    const QPair<int, int> own = vertical(c, headerRow);
    s.firstRow = own.first;
    s.lastRow = own.second;
    if (!headerRowMerge(headerRow) || isColumnHidden(c))
        return s;
    const QList<int> cols = visibleColumns();
    const int pos = int(cols.indexOf(c));
    const QString t = headerText(headerRow, c);
    // Requiring the same vertical extent keeps the merged block rectangular.
    auto joins = [&](int other) { return headerText(headerRow, other) == t && vertical(other, headerRow) == own; };
    int a = pos, b = pos;
    while (a > 0 && joins(cols[a - 1]))
        --a;
    while (b < cols.size() - 1 && joins(cols[b + 1]))
        ++b;
    s.columns = cols.mid(a, b - a + 1);
    return s;
}

void Grid::setMergeScope(MergeScope scope)
{
    m_mergeScope = scope;
    applyBodySpans();
}

// Rebuilds merged body cells from scratch in both views. Nothing is merged unless the scope is All
// and no update block is open. The reset that ends a block runs restoreHeaderState, which calls
// this again with m_updating already back at zero.
void Grid::applyBodySpans()
{
    m_view->clearSpans();
    if (m_frozenView)
        m_frozenView->clearSpans();
    m_model->setProperty("k7spans", QVariant());
    if (m_mergeScope != MergeScope::All || m_updating)
        return;
    // Spans are kept as QRects with x as column and y as row, then stored on the model as property
    // k7spans for bodySpan.
    QList<QRect> spans;  // x = column, y = row
    const int n = rowCount();
    std::vector<bool> rowMerged(size_t(n), false);
    // A row with merging on joins runs of adjacent columns, in logical order, with equal text; a
    // column that merges vertically neither starts nor joins such a run. Example: texts "A", "A",
    // "B" in row 3 give QRect(0, 3, 2, 1), columns 0–1.
    for (int r = 0; r < n; ++r) {
        if (!m_model->rowMerge(r))
            continue;
        for (int c = 0; c < columnCount();) {
            int e = c;
            while (e + 1 < columnCount() && !columnMerge(e + 1) && !columnMerge(c) && text(r, e + 1) == text(r, c))
                ++e;
            if (e > c) {
                spans.append(QRect(c, r, e - c + 1, 1));
                rowMerged[size_t(r)] = true;
            }
            c = e + 1;
        }
    }
    // A merging column joins runs of consecutive rows with equal text, hidden rows included.
    // Example: "x", "x", "x", "y" in column 2 give QRect(2, 0, 1, 3).
    for (int c = 0; c < columnCount(); ++c) {
        if (!columnMerge(c))
            continue;
        for (int r = 0; r < n;) {
            int e = r;
            while (e + 1 < n && text(e + 1, c) == text(r, c))
                ++e;
            if (e > r)
                spans.append(QRect(c, r, 1, e - r + 1));
            r = e + 1;
        }
    }
    for (const QRect& s : spans) {
        m_view->setSpan(s.y(), s.x(), s.height(), s.width());
        if (m_frozenView)
            m_frozenView->setSpan(s.y(), s.x(), s.height(), s.width());
    }
    m_model->setProperty("k7spans", QVariant::fromValue(spans));
}

// Returns the first stored span that holds the cell, as top, left, bottom, right (QRect's bottom
// and right are inclusive). A cell outside every span, or any cell when no spans are stored, is
// its own range.
CellRange Grid::bodySpan(int row, int c) const
{
    const QList<QRect> spans = m_model->property("k7spans").value<QList<QRect>>();
    for (const QRect& s : spans)
        if (s.contains(c, row))
            return {s.top(), s.left(), s.bottom(), s.right()};
    return {row, c, row, c};
}

// ---------------------------------------------------------------- rows

int Grid::rowCount() const { return m_model->rowCount(); }

void Grid::setRowCount(int n)
{
    m_model->setRowCount(n);
}

// Appends one row and returns its index.
int Grid::addRow()
{
    m_model->insertRowsAt(rowCount(), 1);
    return rowCount() - 1;
}

void Grid::insertRow(int at)
{
    m_model->insertRowsAt(at, 1);
}

void Grid::removeRow(int row) { removeRows(row, 1); }
void Grid::removeRows(int at, int count) { m_model->removeRowsAt(at, count); }

void Grid::moveRow(int from, int to)
{
    m_model->moveRowTo(from, to);
}

QVariant Grid::value(int row, int c) const { return m_model->value(row, c); }
QString Grid::text(int row, int c) const { return m_model->text(row, c); }
// Any nonzero integer counts as checked; setChecked stores 1 or 0.
bool Grid::isChecked(int row, int c) const { return m_model->value(row, c).toInt() != 0; }
void Grid::setChecked(int row, int c, bool on) { m_model->setValue(row, c, on ? 1 : 0); }

// Sets the row's own flag and reapplies that one row. Once a row is hidden, m_anyHiddenRows stays
// set here even if the row is shown again, so visibility passes keep running.
void Grid::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rowCount())
        return;
    m_model->setRowHiddenFlag(row, hidden);
    if (hidden)
        m_anyHiddenRows = true;
    applyRowVisibility(row, row + 1);
}

bool Grid::isRowHidden(int row) const
{
    // Reads the main view, so a row hidden by a collapsed ancestor also reads as hidden.
    return m_view->isRowHidden(row);
}

// Recomputes which rows in [from, to) are hidden. A row is hidden by its own flag or by any open
// ancestor node that is collapsed. Nothing runs until some row has been hidden or collapsed, and
// nothing runs inside an update block.
void Grid::applyRowVisibility(int from, int to)
{
    if (!m_anyHiddenRows || m_updating)
        return;
    // Ancestors may lie before `from`: walk from the top, touch only the range.
    struct Open {
        int level;
        bool collapsed;
    };
    // stack holds the nodes still open above the current row; collapsedDepth is how many of them
    // are collapsed.
    std::vector<Open> stack;
    int collapsedDepth = 0;
    bool changed = false;
    to = std::min(to, rowCount());
    for (int r = 0; r < to; ++r) {
        const int level = m_model->rowLevel(r);
        // A row at the same or a shallower level closes every open node at its level or deeper.
        // Example: row 0 is a collapsed node at level 0, row 1 is at level 1 and row 2 at level 0.
        // Row 1 is hidden under row 0; row 2 pops row 0 and is shown.
        while (!stack.empty() && stack.back().level >= level) {
            collapsedDepth -= stack.back().collapsed ? 1 : 0;
            stack.pop_back();
        }
        if (r >= from) {
            const bool hide = m_model->rowHidden(r) || collapsedDepth > 0;
            if (m_view->isRowHidden(r) != hide) {
                m_view->setRowHidden(r, hide);
                changed = true;
            }
            // The frozen view forgets its hidden rows on a model reset of its own.
            if (m_frozenView && m_frozenView->isRowHidden(r) != hide)
                m_frozenView->setRowHidden(r, hide);
        }
        if (m_model->rowIsNode(r)) {
            const bool c = m_model->rowCollapsed(r);
            stack.push_back({level, c});
            collapsedDepth += c ? 1 : 0;
        }
    }
    // Only real changes move the stamp and send the accessibility layer a table reset.
    if (changed) {
        ++m_rowStamp;
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent e(m_view, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&e);
        }
    }
}

void Grid::setRowKind(int row, RowKind kind) { m_model->setRowKind(row, kind); }
RowKind Grid::rowKind(int row) const { return m_model->rowKind(row); }
void Grid::setRowData(int row, const QVariant& v) { m_model->setRowData(row, v); }
QVariant Grid::rowData(int row) const { return m_model->rowData(row); }
void Grid::setRowColors(int row, const QColor& back, const QColor& fore) { m_model->setRowColors(row, back, fore); }
void Grid::setRowBold(int row, bool bold) { m_model->setRowBold(row, bold); }

// Body spans depend on row merge flags, so they are rebuilt when body merging is on.
void Grid::setRowMerge(int row, bool on)
{
    m_model->setRowMerge(row, on);
    if (m_mergeScope == MergeScope::All)
        applyBodySpans();
}

// The overlay gets the same default so its rows line up.
void Grid::setDefaultRowHeight(int px)
{
    m_view->verticalHeader()->setDefaultSectionSize(px);
    if (m_frozenView)
        m_frozenView->verticalHeader()->setDefaultSectionSize(px);
}

// ---------------------------------------------------------------- cells

void Grid::setCellColors(int row, int c, const QColor& back, const QColor& fore) { m_model->setCellColors(row, c, back, fore); }
void Grid::setCellEditable(int row, int c, bool editable) { m_model->setCellEditable(row, c, editable); }
bool Grid::isCellEditable(int row, int c) const { return m_model->isCellEditable(row, c); }
void Grid::setCellData(int row, int c, const QVariant& v) { m_model->setCellData(row, c, v); }
QVariant Grid::cellData(int row, int c) const { return m_model->cellData(row, c); }

void Grid::setCellPicture(int row, int c, const QPixmap& picture, Qt::Alignment align)
{
    m_model->setCellPicture(row, c, picture, align);
}

void Grid::setCellComboList(int row, int c, const QString& list) { m_model->setCellComboList(row, c, list); }

// Finds the entry of the cell's combo list whose key equals the cell's value as text. Returns null
// outside the grid or when no entry has that key. The pointer refers into the list returned by the
// model's comboList.
const ComboEntry* Grid::comboEntry(int row, int c) const
{
    if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
        return nullptr;
    const ComboList& list = m_model->comboList(row, c);
    const int i = list.indexOfKey(value(row, c).toString());
    return i < 0 ? nullptr : &list.entries()[size_t(i)];
}

void Grid::setToolTipProvider(std::function<QString(int, int)> provider) { m_toolTip = std::move(provider); }

// gridPos is in the grid's own coordinates; the result is (-1, -1) where there is no cell.
QPair<int, int> Grid::cellAt(const QPoint& gridPos) const
{
    // The view answers for the frozen overlay too.
    const QModelIndex idx = m_view->indexAt(m_view->viewport()->mapFrom(this, gridPos));
    return idx.isValid() ? qMakePair(idx.row(), idx.column()) : qMakePair(-1, -1);
}

// ---------------------------------------------------------------- outline

void Grid::setOutlineColumn(int c)
{
    m_outlineColumn = c;
    m_view->viewport()->update();
}

// Sets the level and node flag only; visibility is not reapplied here.
void Grid::setRowOutline(int row, int level, bool node)
{
    m_model->setRowLevel(row, level);
    m_model->setRowNode(row, node);
}

int Grid::rowLevel(int row) const { return m_model->rowLevel(row); }

// Marks a node whose children are not loaded yet. It starts collapsed, and its first expand emits
// childrenNeeded.
void Grid::setRowLazy(int row)
{
    m_model->setRowNode(row, true);
    m_model->setRowLazy(row, true);
    m_model->setRowCollapsed(row, true);
    m_anyHiddenRows = true;
}

void Grid::setCollapsed(int row, bool collapsed)
{
    if (row < 0 || row >= rowCount())
        return;
    // The lazy flag is cleared before the signal, so a handler that expands the row again does not
    // ask twice.
    if (!collapsed && m_model->rowLazy(row)) {
        m_model->setRowLazy(row, false);  // asked once only
        emit childrenNeeded(row);
    }
    m_model->setRowCollapsed(row, collapsed);
    m_anyHiddenRows = true;
    // Only rows after the node can change, but the pass still walks from the top to learn their
    // ancestors.
    applyRowVisibility(row + 1, rowCount());
}

bool Grid::isCollapsed(int row) const { return m_model->rowCollapsed(row); }

// ---------------------------------------------------------------- behaviour

void Grid::setEditable(bool on)
{
    m_model->setEditable(on);
    m_view->viewport()->update();
}

bool Grid::isEditable() const { return m_model->isEditable(); }
void Grid::setEditGuard(std::function<bool(int, int)> guard) { m_editGuard = std::move(guard); }

void Grid::setEditorEnter(std::function<EnterStep(int, int)> step) { m_editorEnter = std::move(step); }

// Both the cell's editable state in the model and the guard, if one is set, must allow the edit.
bool Grid::canEdit(int row, int c) const
{
    return m_model->isCellEditable(row, c) && (!m_editGuard || m_editGuard(row, c));
}

// Reads text typed or pasted into a typed column. A reader set in m_typedReader goes first, and an
// empty result from it falls through. A column with a typed range, or an Integer or Number column,
// is read with readNumber: blank text gives an empty TypedCell, bad text a refusal naming the
// column by its caption, and good text the value. Any other column gives nullopt, which leaves
// callers to read the text another way.
std::optional<Grid::TypedCell> Grid::readTyped(int row, int c, const QString& text) const
{
    if (c < 0 || c >= columnCount())
        return std::nullopt;
    if (m_typedReader)
        if (std::optional<TypedCell> cell = m_typedReader(row, c, text))
            return cell;
    const Column& col = m_model->column(c);
    if (col.typed) {
        const NumberReading r = readNumber(text, *col.typed);
        if (r.empty())
            return TypedCell{};
        if (!r.ok())
            return TypedCell{{}, r.message(columnCaption(c), *col.typed)};
        return TypedCell{numberText(r.value), {}};
    }
    if (col.type == DataType::Integer || col.type == DataType::Number) {
        // A number column that names no range of its own still reads whole:
        // never a part of the text, an exponent or a misplaced comma.
        const NumberRange range = col.type == DataType::Integer
                                      ? NumberRange{0, -Money::amountLimit(), Money::amountLimit()}
                                      : NumberRange::decimal(18, 4);
        const NumberReading r = readNumber(text, range);
        if (r.empty())
            return TypedCell{};
        if (!r.ok())
            return TypedCell{{}, r.message(columnCaption(c), range)};
        // What the reader took is an amount it holds.
        if (col.type == DataType::Integer) {
            const Held<int64_t> whole = r.value.wholePart();
            return TypedCell{whole.isHeld() ? QVariant(static_cast<qlonglong>(*whole)) : QVariant(), {}};
        }
        const Held<double> number = r.value.toDouble();
        return TypedCell{number.isHeld() ? QVariant(*number) : QVariant(), {}};
    }
    return std::nullopt;
}

// The bottom-most header row with non-blank text names the column; with none, the key does.
// Example: header rows "Sales" over "Qty" give "Qty". With no header rows only row 0 is tried.
QString Grid::columnCaption(int c) const
{
    for (int r = std::max(1, headerRowCount()) - 1; r >= 0; --r)
        if (const QString t = headerText(r, c).trimmed(); !t.isEmpty())
            return t;
    return columnKey(c);
}

// Makes (row, c) current, opens its editor and puts text into every editor found by the object
// name cellEditor.
void Grid::editCell(int row, int c, const QString& text)
{
    if (row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
        return;
    // Pending deferred deletions run first, so an editor that was closed but not yet deleted is
    // not among those found by name below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setCurrentCell(row, c);
    // A frozen column is edited in the view that stays in place.
    QTableView* target = m_view;
    if (m_frozenView && m_frozenView->isVisible() && !m_frozenView->isColumnHidden(c))
        target = m_frozenView;
    target->edit(m_model->index(row, c));
    for (QLineEdit* le : findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
        le->setText(text);
}

// Shows the refusal, then reopens the cell with the rejected text once control returns to the
// event loop.
void Grid::refuseTyped(int row, int c, const QString& message, const QString& text)
{
    ui::critical(this, window() ? window()->windowTitle() : QString(), message);
    // Only the last refusal opens its cell again: two pending ones would
    // close each other's editor, and be refused again, for ever.
    const int ticket = ++m_refusals;
    QTimer::singleShot(0, this, [this, row, c, text, ticket] {
        if (ticket == m_refusals)
            editCell(row, c, text);
    });
}

// Cells selects single cells and any other mode selects whole rows; only SingleRow allows just
// one. The overlay gets the same settings when it exists.
void Grid::setSelectionMode(Selection mode)
{
    for (QTableView* v : {static_cast<QTableView*>(m_view), static_cast<QTableView*>(m_frozenView)}) {
        if (!v)
            continue;
        v->setSelectionBehavior(mode == Selection::Cells ? QAbstractItemView::SelectItems
                                                         : QAbstractItemView::SelectRows);
        v->setSelectionMode(mode == Selection::SingleRow ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
    }
}

void Grid::setSortMode(SortMode mode)
{
    m_sortMode = mode;
    m_view->horizontalHeader()->setSortIndicatorShown(mode != SortMode::None);
    if (m_frozenView)
        m_frozenView->horizontalHeader()->setSortIndicatorShown(mode != SortMode::None);
}

// Clicks on a fixed column, or clicks while sorting is off, do not sort. A click on a new column
// sorts ascending. A click on the column already sorted ascending sorts descending, and one on a
// column sorted descending sorts ascending again.
void Grid::headerClicked(int section)
{
    if (m_sortMode == SortMode::None || section < fixedColumns()) {
        // Put the header's own flip back.
        if (m_sortColumn >= 0)
            m_view->horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    const Qt::SortOrder order = section == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                             : Qt::AscendingOrder;
    sortByColumn(section, order);
}

void Grid::sortByColumn(int c, Qt::SortOrder order)
{
    if (c < 0 || c >= columnCount())
        return;
    m_sortColumn = c;
    m_sortOrder = order;
    m_view->horizontalHeader()->setSortIndicator(c, order);
    if (m_frozenView)
        m_frozenView->horizontalHeader()->setSortIndicator(c, order);
    // In Window mode only the indicator moves and sorted is emitted; the rows are not reordered
    // here. Otherwise the model sorts, and row visibility and spans are redone for the new order.
    if (m_sortMode != SortMode::Window) {
        k7::ui::BusyCursor busy;
        m_model->sort(c, order);
        applyRowVisibility(0, rowCount());
        if (m_mergeScope == MergeScope::All)
            applyBodySpans();
    }
    emit sorted(c, order);
}

void Grid::clearSortIndicator()
{
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_view->horizontalHeader()->setSortIndicator(-1, m_sortOrder);
    if (m_frozenView)
        m_frozenView->horizontalHeader()->setSortIndicator(-1, m_sortOrder);
}

int Grid::sortColumn() const { return m_sortColumn; }
Qt::SortOrder Grid::sortOrder() const { return m_sortOrder; }
void Grid::setRowDragEnabled(bool on) { m_rowDrag = on; }

// Mouse tracking gives the view move events with no button held.
void Grid::setFillEnabled(bool on)
{
    m_fill = on;
    m_view->setMouseTracking(on);
}

void Grid::setFillGuard(std::function<bool(int, int, int, int)> guard) { m_fillGuard = std::move(guard); }

// ---------------------------------------------------------------- current cell

int Grid::currentRow() const { return m_view->currentIndex().row(); }
int Grid::currentColumn() const { return m_view->currentIndex().column(); }

// Makes the cell current and selects it alone (its whole row when rows are selected), then scrolls
// to it. An invalid index leaves everything unchanged.
void Grid::setCurrentCell(int row, int c)
{
    const QModelIndex idx = m_model->index(row, c);
    if (!idx.isValid())
        return;
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
        f |= QItemSelectionModel::Rows;
    m_view->selectionModel()->setCurrentIndex(idx, f);
    m_view->scrollTo(idx);
}

// Row numbers touched by any selection range, each listed once, in ascending order.
QList<int> Grid::selectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange& r : m_view->selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            if (!rows.contains(i))
                rows.append(i);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The smallest box holding every selection range; with no selection, the current cell; with
// neither, an invalid range. Example: (1,2)–(3,2) and (5,0)–(5,1) give top 1, left 0, bottom 5,
// right 2.
CellRange Grid::selectedRange() const
{
    CellRange out;
    for (const QItemSelectionRange& r : m_view->selectionModel()->selection()) {
        if (!out.isValid()) {
            out = {r.top(), r.left(), r.bottom(), r.right()};
            continue;
        }
        out.top = std::min(out.top, r.top());
        out.left = std::min(out.left, r.left());
        out.bottom = std::max(out.bottom, r.bottom());
        out.right = std::max(out.right, r.right());
    }
    if (!out.isValid() && m_view->currentIndex().isValid()) {
        const QModelIndex i = m_view->currentIndex();
        out = {i.row(), i.column(), i.row(), i.column()};
    }
    return out;
}

// The current index moves to the top-left cell without touching the selection, then the selection
// becomes exactly the range.
void Grid::selectRange(const CellRange& range)
{
    if (!range.isValid())
        return;
    const QItemSelection sel(m_model->index(range.top, range.left), m_model->index(range.bottom, range.right));
    m_view->selectionModel()->setCurrentIndex(m_model->index(range.top, range.left), QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// -1 when no row is at the top of the viewport.
int Grid::topRow() const
{
    return m_view->rowAt(0);
}

// When the viewport reaches past the last row, the result is the last row; with no rows it is -1.
int Grid::bottomRow() const
{
    const int r = m_view->rowAt(m_view->viewport()->height() - 1);
    return r < 0 ? rowCount() - 1 : r;
}

int Grid::rightColumn() const
{
    const int c = m_view->columnAt(m_view->viewport()->width() - 1);
    if (c >= 0)
        return c;
    const QList<int> cols = visibleColumns();
    return cols.isEmpty() ? -1 : cols.last();
}

// Calls the base QTableView::scrollTo by name. It may also scroll sideways to the column, so the
// horizontal position is put back.
void Grid::setTopRow(int row)
{
    const int c = currentColumn() >= 0 ? currentColumn() : 0;
    const int h = m_view->horizontalScrollBar()->value();
    m_view->QTableView::scrollTo(m_model->index(row, c), QAbstractItemView::PositionAtTop);
    m_view->horizontalScrollBar()->setValue(h);
}

// A column inside the fixed and frozen part is always in view and is ignored. Otherwise the scroll
// bar is set so the column's left edge meets the overlay's right edge. Example: a section at 400
// px with a 120 px frozen width scrolls to 280.
void Grid::setLeftColumn(int c)
{
    if (c < 0 || c >= columnCount())
        return;
    QHeaderView* h = m_view->horizontalHeader();
    if (h->visualIndex(c) < fixedColumns() + m_frozen)
        return;
    m_view->relayout();
    m_view->horizontalScrollBar()->setValue(h->sectionPosition(c) - m_view->frozenWidth());
}

// Steps to the next visible column in on-screen order, skipping fixed columns. Past the last one,
// or from a column not in that list, it goes to the first such column of the next shown row. On
// the last shown row it stays put.
void Grid::moveRight()
{
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid())
        return;
    const QList<int> cols = visibleColumns();
    QList<int> usable;
    for (int c : cols)
        if (m_view->horizontalHeader()->visualIndex(c) >= fixedColumns())
            usable.append(c);
    if (usable.isEmpty())
        return;
    const int pos = int(usable.indexOf(cur.column()));
    int row = cur.row();
    int col;
    if (pos >= 0 && pos + 1 < usable.size()) {
        col = usable[pos + 1];
    } else {
        // Past the last column: the first column of the next shown row.
        do
            ++row;
        while (row < rowCount() && m_view->isRowHidden(row));
        if (row >= rowCount())
            return;
        col = usable.first();
    }
    setCurrentCell(row, col);
}

// ---------------------------------------------------------------- row menu

void Grid::setRowMenuProvider(RowMenuProvider provider) { m_rowMenu = std::move(provider); }

bool Grid::showRowMenu()
{
    const QModelIndex cur = m_view->currentIndex();
    return cur.isValid() && popRowMenu(cur.row(), cur.column(), nullptr);
}

// Asks the provider for a menu for (row, c) and pops it up at globalPos, or under the current cell
// when globalPos is null. Returns false when there is no provider, the cell lies outside the grid
// or the provider gives no menu.
bool Grid::popRowMenu(int row, int c, const QPoint* globalPos)
{
    if (!m_rowMenu || row < 0 || row >= rowCount() || c < 0 || c >= columnCount())
        return false;
    // The menu's commands act on the rows: what is typed goes in first.
    m_view->finishEditing();
    if (m_frozenView)
        m_frozenView->finishEditing();
    QMenu* menu = m_rowMenu(row, c);
    if (!menu)
        return false;
    QPoint at;
    if (globalPos) {
        at = *globalPos;
    } else {
        // From the keyboard: just below the current cell, where the eye is.
        QModelIndex idx = m_view->currentIndex();
        if (!idx.isValid())
            idx = m_model->index(row, c);
        m_view->scrollTo(idx);
        const QRect vp = m_view->viewport()->rect();
        // The cell's rectangle is clipped to the viewport; if nothing is left, the menu goes to
        // the viewport's top-left. It opens 4 px in from the cell's left edge, at its bottom.
        QRect r = m_view->visualRect(idx) & vp;
        if (r.isEmpty())
            r = QRect(vp.topLeft(), QSize(1, 1));
        at = m_view->viewport()->mapToGlobal(QPoint(r.left() + 4, r.bottom()));
    }
    // popup returns at once without waiting for the menu to close.
    menu->popup(at);
    return true;
}

// ---------------------------------------------------------------- clipboard

QString Grid::selectionText() const
{
    // In row selection, every visible column of each selected row is copied. In cell selection, it
    // is the visible columns whose logical index lies within the range's left and right. Hidden
    // rows are left out, cells are joined by tabs and every line ends with CR LF.
    const CellRange range = selectedRange();
    if (!range.isValid())
        return QString();
    const bool wholeRows = m_view->selectionBehavior() == QAbstractItemView::SelectRows;
    QList<int> cols;
    for (int c : visibleColumns())
        if (wholeRows || (c >= range.left && c <= range.right))
            cols.append(c);
    const QList<int> rows = wholeRows ? selectedRows() : QList<int>();
    QString out;
    auto line = [&](int r) {
        if (m_view->isRowHidden(r))
            return;
        QStringList cells;
        for (int c : cols)
            cells.append(text(r, c));
        out += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    };
    if (wholeRows)
        for (int r : rows)
            line(r);
    else
        for (int r = range.top; r <= range.bottom; ++r)
            line(r);
    return out;
}

void Grid::copySelection() const
{
    QApplication::clipboard()->setText(selectionText());
}

int Grid::pasteText(const QString& input, int row, int c)
{
    // Lines may end in CR LF or LF; a final newline does not make an empty last line.
    QString t = input;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QList<int> cols = visibleColumns();
    // Pasting starts at the on-screen position of c; a hidden or unknown column takes nothing and
    // returns 0.
    const int start = int(cols.indexOf(c));
    if (start < 0)
        return 0;
    int written = 0;
    int r = row;
    QString refusal;
    // Each line fills the next shown row, skipping hidden rows, and its fields go into the
    // following visible columns. Anything that runs past the last row or the last visible column
    // is dropped. Example: "a\tb\r\nc\r\n" at column 0 with visible columns [0, 2, 3] writes a and
    // b to columns 0 and 2, then c to column 0 of the next shown row.
    for (const QString& line : lines) {
        while (r < rowCount() && m_view->isRowHidden(r))
            ++r;
        if (r >= rowCount())
            break;
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size() && start + j < cols.size(); ++j) {
            const int col = cols[start + j];
            // Cells that may not be edited are skipped and not counted.
            if (!canEdit(r, col))
                continue;
            const Column& spec = m_model->column(col);
            QVariant v;
            const ComboList& list = m_model->comboList(r, col);
            if (spec.editor == Editor::Combo && list.isKeyed()) {
                // Pasted text is what was shown: find the entry that shows it.
                for (int i = 0; i < int(list.entries().size()) && !v.isValid(); ++i)
                    if (list.displayText(i) == fields[j])
                        v = list.entries()[size_t(i)].key;
                if (!v.isValid())
                    continue;
            } else if (spec.type == DataType::Boolean) {
                // Only "1" and "Y" read as checked; any other text unchecks the cell.
                v = fields[j] == QLatin1String("1") || fields[j] == QLatin1String("Y") ? 1 : 0;
            } else if (const std::optional<TypedCell> cell = readTyped(r, col, fields[j])) {
                if (!cell->refusal.isEmpty()) {
                    if (refusal.isEmpty())
                        refusal = cell->refusal;
                    continue;
                }
                v = cell->value;
            } else if (spec.type == DataType::Text && !spec.readsNumber() && spec.maxLength > 0) {
                // A pasted text stops at the column's maximum, as the editor
                // stops a typed one.
                v = leftCharacters(fields[j], spec.maxLength);
            } else {
                // Text that cannot be read as the column type is skipped; blank text is still
                // written, as a null value.
                v = parseValue(fields[j], spec.type);
                if (!v.isValid() && !fields[j].trimmed().isEmpty())
                    continue;
            }
            if (m_model->setData(m_model->index(r, col), v, Qt::EditRole))
                ++written;
        }
        ++r;
    }
    // A piece that cannot go into its cell is left out, and said once.
    if (!refusal.isEmpty())
        ui::critical(this, window() ? window()->windowTitle() : QString(), refusal);
    // The count is of cells the model accepted.
    return written;
}

// ---------------------------------------------------------------- bulk loads

void Grid::beginUpdate()
{
    // Calls nest: only the first begin stops painting and opens the model batch.
    if (m_updating++ == 0) {
        m_view->setUpdatesEnabled(false);
        m_model->beginBatch();
    }
}

void Grid::endUpdate()
{
    // An unmatched end is ignored; only the end that brings the count to zero closes the batch.
    if (m_updating == 0 || --m_updating > 0)
        return;
    m_model->endBatch();  // restoreHeaderState() runs on the reset
    m_view->setUpdatesEnabled(true);
    // m_updating is already zero here, so the sync runs.
    syncFrozen();
}

// Writes the header rows, then every row whether hidden or not, over the visible columns in
// on-screen order. No tab follows the column at the last visual position, and each line ends with
// CR LF.
QString gridText(const Grid& grid)
{
    const QList<int> cols = grid.visibleColumns();
    const int last = grid.view()->horizontalHeader()->logicalIndex(grid.columnCount() - 1);
    QString out;
    auto emitLine = [&](auto cellText) {
        for (int c : cols) {
            out += cellText(c);
            if (c != last)
                out += QLatin1Char('\t');
        }
        out += QStringLiteral("\r\n");
    };
    for (int h = 0; h < grid.headerRowCount(); ++h)
        emitLine([&](int c) { return grid.headerText(h, c); });
    for (int r = 0; r < grid.rowCount(); ++r)
        emitLine([&](int c) { return grid.text(r, c); });
    return out;
}

// The busy cursor shows while the text is built; the clipboard is cleared before the text is set.
void CopyGridToClipboard(const Grid& grid)
{
    k7::ui::BusyCursor busy;
    const QString text = gridText(grid);
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setText(text);
}

} // namespace k7::grid
