/*
 * Base window for a list of records shown in one grid that a ListFeed fills from a query.
 * listQuery() joins the select, the condition in force, extraCondition() and an ORDER BY taken
 * from the current order key. Commands arrive from the toolbar, the keyboard, the popup menu and
 * double clicks, and all go through runCommand(). While the feed is still reading, the grid is in
 * window sort mode and onSorted() either re-reads in the new order or reads the rest and sorts
 * locally. When marks are on, column 0 holds a tick per row, toggled from presses and Space caught
 * by event filters on the grid's views.
 */
#include "dialogs/ListWindow.h"

#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "core/Hooks.h"
#include "core/output/GridSource.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/FindDialog.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::dialogs {

namespace {

// Sets the application's wait cursor for the lifetime of the object, so it is restored on every
// return path.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Keeps only Ctrl, Alt, Shift and Meta, so Enter on the keypad, which carries the keypad flag,
// still compares equal to NoModifier.
Qt::KeyboardModifiers held(const QKeyEvent* e)
{
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
}

} // namespace

ListWindow::ListWindow(QWidget* parent)
    : core::ChildWindow(parent), m_grid(new grid::Grid(this)), m_feed(new ListFeed(m_grid, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_grid->setObjectName(QStringLiteral("vsgMain"));
    m_grid->setEditable(false);
    m_grid->setSelectionMode(grid::Grid::Selection::SingleRow);
    // Users move columns, so windows find them by key; the last one fills the width.
    m_grid->setColumnsMovable(true);
    m_grid->setStretchLastColumn(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Key presses on the view pass through eventFilter(), where the window handles them before the
    // grid.
    m_grid->view()->installEventFilter(this);
    // The popup over a row: a right click makes that row current first; the
    // Menu key, Shift+F10 and a reader's ShowMenu open it at the current row.
    m_grid->setRowMenuProvider([this](int row, int c) -> QMenu* {
        // Column 0 is the row-header column, so a right click there makes column 1 of that row
        // current.
        const int col = std::max(1, c);
        if (m_grid->currentRow() != row || m_grid->currentColumn() != col)
            m_grid->setCurrentCell(row, col);
        return gridMenu();
    });
    // A double click outside any row gives a negative row and is ignored.
    connect(m_grid, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            runCommand(core::ToolbarKey::Edit);
    });
    connect(m_grid, &grid::Grid::sorted, this, &ListWindow::onSorted);
    // Until every row is read a header click re-reads in the new order.
    connect(m_feed, &ListFeed::completed, this, [this] { m_grid->setSortMode(grid::Grid::SortMode::Grid); });
}

ListWindow::~ListWindow() = default;

void ListWindow::setProgramId(const QString& id, RightsFrom rights)
{
    m_programId = id;
    m_rightsFrom = rights;
}

void ListWindow::setListColumns(std::vector<grid::Column> columns)
{
    // The row-header column: 345 twips wide, left aligned, read-only; it becomes column 0 and the
    // caller's columns shift right by one.
    grid::Column head;
    head.width = grid::twips(345);
    head.editable = false;
    head.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    columns.insert(columns.begin(), head);
    // Every list column is read-only, whatever the caller passed.
    for (grid::Column& c : columns)
        c.editable = false;
    m_grid->setColumns(std::move(columns));
    m_grid->setFixedColumns(1);
}

void ListWindow::setQuery(const SqlFragment& select, const SqlFragment& condition)
{
    m_select = select;
    m_condition = condition;
}

void ListWindow::setOrderBy(const QHash<QString, QString>& expressionOfKey)
{
    m_orderBy.clear();
    // Keys are stored lower-cased; listQuery() and onSorted() look them up with toLower(), so keys
    // match regardless of case.
    for (auto it = expressionOfKey.begin(); it != expressionOfKey.end(); ++it)
        m_orderBy.insert(it.key().toLower(), it.value());
}

void ListWindow::setOrder(const QString& key, bool descending)
{
    m_orderKey = key;
    m_descending = descending;
}

void ListWindow::setFilterFields(std::optional<core::FilterFieldTable> fields, const QString& title)
{
    m_filterFields = std::move(fields);
    m_filterTitle = title;
}

void ListWindow::setColumnShares(const QList<std::pair<QString, double>>& shares)
{
    m_shares = shares;
    layoutColumns();
}

void ListWindow::layoutColumns()
{
    // Each listed column gets its share of the grid's width, e.g. width 800 and share 0.25 gives
    // 200; unknown keys and a zero width are skipped.
    const int width = m_grid->width();
    for (const auto& [key, share] : m_shares) {
        const int c = m_grid->columnByKey(key);
        if (c >= 0 && width > 0)
            m_grid->setColumnWidth(c, qRound(width * share));
    }
}

void ListWindow::resizeEvent(QResizeEvent* event)
{
    core::ChildWindow::resizeEvent(event);
    // A minimized sub-window keeps the layout it had; restoring lays it out again.
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (w->isMinimized())
            return;
    layoutColumns();
}

void ListWindow::showEvent(QShowEvent* event)
{
    core::ChildWindow::showEvent(event);
    // Re-run on every show so the views existing at that time are watched as well.
    if (m_marks)
        watchViews();
    // Maximizing happens on the first show only.
    if (m_shown)
        return;
    m_shown = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && m_opensMaximized)
        frame->showMaximized();
}

// For select "Select * From t", condition "Where a=1 ", order key "Name" mapped to "t.name"
// ascending, this yields "Select * From t Where a=1  Order By t.name Asc"; a key with no
// expression adds no ORDER BY.
SqlFragment ListWindow::listQuery() const
{
    SqlFragment q = m_select;
    q += QStringLiteral(" ");
    q += m_condition;
    q += extraCondition();
    const QString expression = m_orderBy.value(m_orderKey.toLower());
    if (!expression.isEmpty())
        q += QStringLiteral(" Order By ") + expression + (m_descending ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

void ListWindow::takeRights(const QString& mask)
{
    if (m_rightsFrom == RightsFrom::Program)
        initToolbarForProgram(m_programId, mask);
    else
        initToolbar(mask);
}

void ListWindow::load()
{
    WaitCursor wait;
    // In display mode 1 the window takes a fixed mask and reads nothing.
    if (Session::current().intDisplayMode == 1) {
        takeRights(QStringLiteral("000010000100"));
        return;
    }
    // The toolbar starts empty; refresh() sets the mask that matches the rows read.
    takeRights(core::kNoToolbar);
    refresh();
}

void ListWindow::openEmpty()
{
    takeRights(stateMask(false));
}

QString ListWindow::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Four positions follow hasRows: true gives "010011000111" and false gives "000010000100".
    return QStringLiteral("0") + x + QStringLiteral("001") + x + QStringLiteral("0001") + x + x;
}

bool ListWindow::fillRows()
{
    // Window sort mode while rows are still to come; on a failed open or when the first batch held
    // every row, the mode returns to Grid at once, since completed() is never emitted on a failed
    // open.
    m_grid->setSortMode(grid::Grid::SortMode::Window);
    const bool ok = m_feed->load(listQuery(), this);
    if (!ok || m_feed->isComplete())
        m_grid->setSortMode(grid::Grid::SortMode::Grid);
    return ok;
}

void ListWindow::applyState(bool hasRows)
{
    setToolbarMask(stateMask(hasRows));
}

void ListWindow::refresh()
{
    WaitCursor wait;
    const bool ok = fillRows();
    // A failed read keeps the rows shown unless the window asked for them to be cleared.
    if (!ok && m_clearOnFailure)
        m_grid->setRowCount(0);
    setToolbarMask(listReadMask(ok && m_grid->rowCount() > 0));
}

void ListWindow::filter()
{
    // The dialog is built once and reused; its fields, old filter and name are set only then.
    if (!m_filter) {
        m_filter = std::make_unique<Filter>(this);
        m_filter->FilterField = filterFields();
        // Every filter starts again from the window's own condition.
        m_filter->OldFilter = m_condition;
        m_filter->FilterName = m_filterTitle.isEmpty() ? caption() : m_filterTitle;
        m_filter->LoadFilter();
    }
    m_filter->ShowFilter();
    // Cancelling leaves the condition and the rows unchanged.
    if (m_filter->CancelFilter())
        return;
    WaitCursor wait;
    // The filter's SQL replaces the condition in force; the reload follows.
    m_condition = m_filter->FilterSQL();
    filterConfirmed();
    refresh();
}

void ListWindow::find()
{
    // Every row is read first so that the search covers the whole list; an empty grid opens no
    // dialog.
    m_feed->fetchAll();
    if (m_grid->rowCount() == 0)
        return;
    FindDialog dialog(this);
    dialog.IniForm(*m_grid, 1);
    dialog.exec();
}

void ListWindow::print()
{
    {
        // The inner block ends the wait cursor after the read and export, before the log row is
        // written.
        WaitCursor wait;
        m_feed->fetchAll();
        core::ExportGridToExcel(*m_grid, m_printTitle.isEmpty() ? caption() : m_printTitle, 1);
    }
    core::WriteLog(m_programId, QString(), QStringLiteral("打印"), m_printLogText, this);
}

void ListWindow::showLog()
{
    if (core::hooks().showLog)
        core::hooks().showLog(this, m_programId, logKey());
}

void ListWindow::autoSize()
{
    // Fits every column except the row-header column.
    m_grid->fitColumnWidths(1, m_grid->columnCount() - 1);
}

void ListWindow::copyToClipboard()
{
    m_feed->fetchAll();
    grid::CopyGridToClipboard(*m_grid);
}

bool ListWindow::dataRowCurrent() const
{
    const int r = m_grid->currentRow();
    // Subtotal and total rows are not data rows, so they do not count.
    return r >= 0 && r < m_grid->rowCount() && m_grid->rowKind(r) == grid::RowKind::Data;
}

QString ListWindow::currentKey() const
{
    const int r = m_grid->currentRow();
    // Empty without a current row or without a key column declared.
    if (r < 0 || r >= m_grid->rowCount() || m_keyColumn.isEmpty())
        return QString();
    const QVariant v = m_grid->value(r, m_keyColumn);
    // A null cell gives an empty string rather than the text of a null variant.
    return v.isNull() ? QString() : v.toString();
}

void ListWindow::setRowMarks(bool on)
{
    m_marks = on;
    if (!on)
        return;
    // Column 0 becomes a centred check box column.
    m_grid->setColumnType(0, grid::DataType::Boolean);
    m_grid->setColumnAlignment(0, Qt::AlignCenter);
    watchViews();
}

QTabBar* ListWindow::addTabBar(const QStringList& captions)
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->setAccessibleName(caption());
    for (const QString& t : captions)
        m_tabs->addTab(t);
    // The constructor's layout is a QVBoxLayout, so the cast holds; index 0 puts the tabs above
    // the grid.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_tabs);
    // Each change of tab runs tabChanged() and then reads the list again, so nothing is kept per
    // tab.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        tabChanged();
        refresh();
    });
    return m_tabs;
}

int ListWindow::currentTab() const
{
    // 0 when the window has no tab bar.
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void ListWindow::setCurrentTab(int tab)
{
    if (m_tabs)
        m_tabs->setCurrentIndex(tab);
}

void ListWindow::watchViews()
{
    for (QAbstractItemView* v : m_grid->findChildren<QAbstractItemView*>())
        v->viewport()->installEventFilter(this);
}

bool ListWindow::isMarked(int row) const
{
    // A row counts as ticked only when its column 0 value converts to 1.
    return row >= 0 && row < m_grid->rowCount() && m_grid->value(row, 0).toInt() == 1;
}

void ListWindow::toggleMark(int row)
{
    // Only data rows of a window with marks on can be ticked; the cell flips between 0 and 1.
    if (!m_marks || row < 0 || row >= m_grid->rowCount() || m_grid->rowKind(row) != grid::RowKind::Data)
        return;
    m_grid->setValue(row, 0, isMarked(row) ? 0 : 1);
}

QList<qint64> ListWindow::markedKeys() const
{
    QList<qint64> out;
    // Keys come out in the grid's present row order, read from the key column as 64-bit integers.
    const int key = m_grid->columnByKey(m_keyColumn);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (isMarked(r))
            out << m_grid->value(r, key).toLongLong();
    }
    return out;
}

bool ListWindow::confirm(const QString& question)
{
    return ui::question(this, caption(), question) == ui::Answer::Yes;
}

void ListWindow::reportFailure(const StoreError& error)
{
    if (error.kind == StoreError::Kind::Database)
        core::ReportWriteError(this, caption(), error);
    else
        ui::information(this, caption(), error.text);
}

void ListWindow::reloadAfterChange()
{
    refresh();
    ui::information(this, caption(), QStringLiteral("修改保存成功!"));
}

void ListWindow::runOnMarked(const QString& noneMarked, const QString& question,
                             const std::function<Status(const QList<qint64>&)>& write)
{
    const QList<qint64> keys = markedKeys();
    // Nothing ticked shows the message and writes nothing.
    if (keys.isEmpty()) {
        ui::information(this, caption(), noneMarked);
        return;
    }
    if (!confirm(question))
        return;
    Status s = ok();
    {
        WaitCursor wait;
        // The wait cursor is scoped to the write alone, so it is gone before a failure or success
        // message appears.
        s = write(keys);
    }
    if (!s) {
        reportFailure(s.error());
        return;
    }
    // Success reloads the list, which clears every tick.
    reloadAfterChange();
}

QMenu* ListWindow::gridMenu()
{
    using K = core::ToolbarKey;
    // Built on first use; the enabled state of the items below is set again on every call.
    if (!m_menu) {
        m_menu = new QMenu(QStringLiteral("网格"), this);
        m_menu->setObjectName(QStringLiteral("menuGrid"));
        const auto add = [this](const char* name, const QString& text, const QString& shortcut, auto run) {
            QAction* a = m_menu->addAction(text, this, run);
            a->setObjectName(QLatin1String(name));
            if (!shortcut.isEmpty())
                a->setShortcut(QKeySequence(shortcut));
            a->setShortcutContext(Qt::WidgetShortcut);  // the window's key handling acts on them
            return a;
        };
        add("mnuNew", QStringLiteral("新增..."), QStringLiteral("Ctrl+N"), [this] { runCommand(K::New); });
        add("mnuEdit", QStringLiteral("打开..."), QStringLiteral("Ctrl+O"), [this] { runCommand(K::Edit); });
        add("mnuDelete", QStringLiteral("删除"), QStringLiteral("Del"), [this] { runCommand(K::Delete); });
        m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSplit1"));
        add("mnuFilter", QStringLiteral("过滤"), QStringLiteral("Ctrl+D"), [this] { runCommand(K::Filter); });
        add("mnuFind", QStringLiteral("查找(&F)"), QStringLiteral("Ctrl+F"), [this] { runCommand(K::Find); });
        m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSplit2"));
        add("mnuRefresh", QStringLiteral("刷新"), QStringLiteral("F5"), [this] { runCommand(K::Refresh); });
        add("mnuPrint", QStringLiteral("打印(&P)"), QStringLiteral("Ctrl+P"), [this] { runCommand(K::Print); });
        m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSplit3"));
        add("mnuAutoSize", QStringLiteral("自动调整列宽"), QString(), [this] { autoSize(); });
    }
    using C = core::ToolbarCommand;
    // Open is enabled by Edit or by read-only; Auto size is not listed and stays enabled.
    const std::pair<const char*, bool> states[] = {
        {"mnuNew", allows(C::New)}, {"mnuEdit", allows(C::Edit) || allows(C::ReadOnly)},
        {"mnuDelete", allows(C::Delete)}, {"mnuFilter", allows(C::Filter)}, {"mnuFind", allows(C::Find)},
        {"mnuRefresh", allows(C::Refresh)}, {"mnuPrint", allows(C::Print)}};
    for (const auto& [name, on] : states)
        if (auto* a = m_menu->findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(on);
    return m_menu;
}

void ListWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::New: newRecord(); break;
    case K::Edit: openRecord(); break;
    case K::Delete: deleteRecord(); break;
    case K::Filter: filter(); break;
    case K::Find: find(); break;
    case K::Refresh: refresh(); break;
    case K::Print: print(); break;
    case K::Log: showLog(); break;
    default: break;
    }
}

void ListWindow::keyPressEvent(QKeyEvent* event)
{
    using C = core::ToolbarCommand;
    using K = core::ToolbarKey;
    const Qt::KeyboardModifiers mods = held(event);
    // Accepted by default; only keys that fall through are ignored and passed on.
    event->accept();
    if (mods == Qt::ControlModifier) {
        // Ctrl alone, exactly.
        switch (event->key()) {
        // Each handled key is consumed even when the rights forbid the command, so it never
        // reaches the grid.
        case Qt::Key_N: if (allows(C::New)) runCommand(K::New); return;
        case Qt::Key_O: if (allows(C::Edit) || allows(C::ReadOnly)) runCommand(K::Edit); return;
        case Qt::Key_D: if (allows(C::Filter)) runCommand(K::Filter); return;
        case Qt::Key_F: if (allows(C::Find)) runCommand(K::Find); return;
        case Qt::Key_P: if (allows(C::Print)) runCommand(K::Print); return;
        // Ctrl+L opens the log viewer without a rights test.
        case Qt::Key_L: runCommand(K::Log); return;
        default: break;
        }
    } else {
        // Del, F5 and Esc with any modifiers but Ctrl alone.
        switch (event->key()) {
        case Qt::Key_Delete: if (allows(C::Delete)) runCommand(K::Delete); return;
        case Qt::Key_F5: if (allows(C::Refresh)) runCommand(K::Refresh); return;
        // Esc closes the window with any modifiers except Ctrl alone.
        case Qt::Key_Escape: closeChild(); return;
        default: break;
        }
    }
    // Unhandled keys are ignored so that eventFilter() can pass them on to the grid.
    event->ignore();
    QWidget::keyPressEvent(event);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A left press in column 0 ticks or unticks that row.
    if (m_marks && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Finds the view whose viewport got the press; the press is not consumed, so the view
        // still handles it.
        for (QAbstractItemView* v : m_grid->findChildren<QAbstractItemView*>()) {
            if (v->viewport() != watched)
                continue;
            const QModelIndex at = v->indexAt(me->position().toPoint());
            if (me->button() == Qt::LeftButton && at.isValid() && at.column() == 0)
                toggleMark(at.row());
            break;
        }
    }
    // Space ticks the current row from the keyboard.
    if (m_marks && event->type() == QEvent::KeyPress && watched == m_grid->view()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Space with no modifiers and a current row is consumed here and never reaches the grid.
        if (ke->key() == Qt::Key_Space && ke->modifiers() == Qt::NoModifier && m_grid->currentRow() >= 0) {
            toggleMark(m_grid->currentRow());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_grid->view()) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The window sees every key first; what it leaves goes to the grid.
        keyPressEvent(k);
        if (k->isAccepted())
            return true;
        // Unmodified Return or Enter opens the current row and is consumed even when no row is
        // current.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && held(k) == Qt::NoModifier) {
            if (m_grid->currentRow() >= 0)
                runCommand(core::ToolbarKey::Edit);
            return true;
        }
        if (k->key() == Qt::Key_C && held(k) == Qt::ControlModifier) {
            // Copies after reading every remaining row.
            copyToClipboard();
            return true;
        }
        // Every other key goes on to the view.
        return false;
    }
    return core::ChildWindow::eventFilter(watched, event);
}

void ListWindow::onSorted(int column, Qt::SortOrder order)
{
    // Column 0 is not sortable; m_resorting makes a sorted() signal emitted by the sortByColumn()
    // call below return at once.
    if (m_resorting || column < 1)
        return;
    // The new order is remembered, so later refreshes keep it.
    m_orderKey = m_grid->columnKey(column);
    m_descending = order == Qt::DescendingOrder;
    sortedByUser(column, order);
    // When every row is read, the grid has already sorted them itself.
    if (!m_feed->isComplete()) {
        // Not every row is read: the server sorts what the grid cannot.
        if (!m_orderBy.value(m_orderKey.toLower()).isEmpty()) {
            // The column has an ORDER BY expression, so the list is read again from the server in
            // the new order.
            refresh();
        } else {
            m_resorting = true;
            // Without an expression the rest of the rows is read and the grid sorts everything
            // locally.
            m_feed->fetchAll();
            m_grid->setSortMode(grid::Grid::SortMode::Grid);
            m_grid->sortByColumn(column, order);
            m_resorting = false;
        }
    }
}

void ListWindow::sortedByUser(int, Qt::SortOrder) {}

void ListWindow::closed()
{
    // Stops any reading in progress and drops the filter dialog.
    m_feed->stop();
    m_filter.reset();
}

} // namespace k7::dialogs
