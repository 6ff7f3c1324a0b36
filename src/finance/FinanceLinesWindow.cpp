/*
 * Puts a list of finance lines on the first tab of a tab widget, with an options frame under the
 * list and detail tabs after it. The list gets a tick column and tick commands. A totals row is
 * added once the feed completes. The current line is found again by its ID after each reload. Each
 * detail tab is marked stale when the current row changes, and is then read either right away
 * (follow mode) or when its tab is shown. m_filling stops reads for each row during a fill, and
 * m_loading stops tab and option clicks from reloading.
 */
#include "finance/FinanceLinesWindow.h"

#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"
#include "finance/FinanceLineRows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

const QColor kTotalsBack(255, 255, 192);  // &HC0FFFF

// Appends a row of kind Total, which tickedDataRows, setTicks and the ID search in fillRows all
// skip. The label and amounts are set by column key. The colour starts at column 1 so the tick
// column keeps its look.
void addTotalsRow(grid::Grid& g, const QString& labelKey, const QString& label,
                  const QList<std::pair<QString, QVariant>>& values)
{
    const int r = g.addRow();
    g.setRowKind(r, grid::RowKind::Total);
    g.setRowData(r, 1);
    g.setText(r, labelKey, label);
    for (const auto& [key, value] : values)
        g.setValue(r, key, value);
    for (int c = 1; c < g.columnCount(); ++c)
        g.setCellColors(r, c, kTotalsBack);
}

} // namespace

FinanceLinesWindow::FinanceLinesWindow(QWidget* parent)
    : dialogs::ListWindow(parent), m_tabs(new QTabWidget(this)), m_optionsRow(new QHBoxLayout),
      m_buttons(new QHBoxLayout)
{
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    setKeyColumn(QStringLiteral("ID"));
    // The list moves onto the first tab with its options under it.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // The grid is taken out of the base layout and placed on the list page with stretch 1, so it
    // takes the page's spare height above the options frame.
    outer->removeWidget(grid());
    auto* listPage = new QWidget(m_tabs);
    auto* pageLayout = new QVBoxLayout(listPage);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->addWidget(grid(), 1);
    auto* options = new QFrame(listPage);
    options->setObjectName(QStringLiteral("fraOrder"));
    options->setLayout(m_optionsRow);
    m_optionsRow->setContentsMargins(4, 2, 4, 2);
    pageLayout->addWidget(options);
    m_tabs->addTab(listPage, QString());
    outer->addWidget(m_tabs, 1);
    m_buttons->addStretch();
    outer->addLayout(m_buttons);
    grid()->setSelectionMode(grid::Grid::Selection::Rows);

    // Tab changes made while a load is running are ignored, so a load does not read details for a
    // tab just because it was shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_loading)
            showCurrentTab();
    });
    connect(grid(), &grid::Grid::currentCellChanged, this, [this](int row, int) {
        // A column change on the same row does nothing. Only a change of row marks details stale.
        const bool moved = row != m_lastRow;
        m_lastRow = row;
        if (!moved)
            return;
        staleDetails();
        // A load reads the details once, for the line it ends on.
        if (m_followRow && !m_filling) {
            ui::BusyCursor busy;
            readDetails();
        }
    });
    connect(grid(), &grid::Grid::rowDoubleClicked, this, &FinanceLinesWindow::toggle);
    // Totals wait for the feed's completed signal, so they sit after the last fetched batch, and
    // m_totalsPending makes sure they are added only once per fill.
    connect(feed(), &dialogs::ListFeed::completed, this, [this] {
        if (m_totalsPending)
            appendTotals();
    });
    // The hook is run as rows are added, so a bad-debt row is drawn red even if it arrives in a
    // later batch.
    feed()->setRowHook([this](int row) {
        if (rowMarked(row))
            markRow(row);
    });
    // The tick commands head the grid's popup; the list opens, adds and deletes nothing.
    QMenu* menu = gridMenu();
    // Each tick action is inserted before the menu's first action. If the menu is empty, first is
    // null and insertAction appends.
    QAction* first = menu->actions().value(0);
    const auto tickAction = [&](const char* name, const QString& text, bool on, bool all) {
        auto* a = new QAction(text, menu);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, on, all] { setTicks(on, all); });
        menu->insertAction(first, a);
    };
    tickAction("mnuSelect", QStringLiteral("选择"), true, false);
    tickAction("mnuSelectAll", QStringLiteral("全部选择"), true, true);
    tickAction("mnuClear", QStringLiteral("清除选择"), false, false);
    // These entries are hidden only if the base menu has actions with these object names.
    for (const char* name : {"mnuNew", "mnuEdit", "mnuDelete"})
        if (auto* a = menu->findChild<QAction*>(QLatin1String(name)))
            a->setVisible(false);
}

FinanceLinesWindow::~FinanceLinesWindow() = default;

void FinanceLinesWindow::setLineColumns(std::vector<grid::Column> columns)
{
    setListColumns(std::move(columns));
    // Reshapes whatever column 0 setListColumns left into the tick box.
    makeTickColumn(*grid());
    // A press in the box or Space ticks a line, as in every list with ticks.
    setRowMarks(true);
    m_tabs->setTabText(0, QString());
}

void FinanceLinesWindow::setTotalsColumns(const QString& labelKey, const QStringList& amountKeys)
{
    m_totalsLabelKey = labelKey;
    m_amountKeys = amountKeys;
}

void FinanceLinesWindow::addDetailTab(DetailTab tab)
{
    Detail d;
    d.grid = new grid::Grid(m_tabs);
    d.grid->setObjectName(tab.gridName);
    d.grid->setAccessibleName(tab.caption);
    std::vector<grid::Column> columns = tab.columns;
    // A blank fixed column of 330 twips is put in front, so loadDetail's columnByKey test (c > 0)
    // never writes into it. Tab i of m_tabs matches m_details[i-1], because the list page is tab 0
    // and tabs are added in order.
    columns.insert(columns.begin(), textColumn("", "", 330));
    d.grid->setColumns(std::move(columns));
    d.grid->setFixedColumns(1);
    d.grid->setEditable(false);
    d.grid->setColumnsMovable(true);
    m_tabs->addTab(d.grid, tab.caption);
    d.tab = std::move(tab);
    m_details.push_back(std::move(d));
}

QButtonGroup* FinanceLinesWindow::addOptionGroup(const QString& label, const QString& name, const QStringList& captions)
{
    auto* caption = new QLabel(label, this);
    m_optionsRow->addWidget(caption);
    auto* group = new QButtonGroup(this);
    // Button ids are caption indices, which paymentState and auditState map to states. At least
    // one caption is needed, because button 0 is checked next.
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(name + QString::number(i));
        b->setAccessibleName(label + captions[i]);
        group->addButton(b, i);
        m_optionsRow->addWidget(b);
    }
    group->button(0)->setChecked(true);
    m_optionsRow->addSpacing(24);
    // Each click reloads the list, except while a load is running, and focus goes back to the grid
    // only if the grid is enabled.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        if (m_loading)
            return;
        refresh();
        if (grid()->isEnabled())
            grid()->setFocus();
    });
    return group;
}

void FinanceLinesWindow::addStateOptions()
{
    m_mode = addOptionGroup(QStringLiteral("付款状态:"), QStringLiteral("optMode"),
                            {QStringLiteral("未付款"), QStringLiteral("已付"), QStringLiteral("全部")});
    m_status = addOptionGroup(QStringLiteral("审核状态:"), QStringLiteral("optStatus"),
                              {QStringLiteral("已审核"), QStringLiteral("未审核"), QStringLiteral("全部")});
}

PaymentState FinanceLinesWindow::paymentState() const
{
    // A missing group, or no checked button (id -1), falls through to the default. For example, 已付
    // has id 1 and gives Paid.
    switch (m_mode ? m_mode->checkedId() : 0) {
    case 1: return PaymentState::Paid;
    case 2: return PaymentState::All;
    default: return PaymentState::Unpaid;
    }
}

AuditState FinanceLinesWindow::auditState() const
{
    switch (m_status ? m_status->checkedId() : 0) {
    case 1: return AuditState::NotAudited;
    case 2: return AuditState::All;
    default: return AuditState::Audited;
    }
}

QString FinanceLinesWindow::stateMask(bool hasRows) const
{
    const QString f = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Three positions follow hasRows. With rows the mask is "000011000111", and without rows it is
    // "000010000100".
    return QStringLiteral("00001") + f + QStringLiteral("0001") + f + f;
}

std::optional<core::FilterFieldTable> FinanceLinesWindow::filterFields() const
{
    Result<core::FilterFieldTable> fields = readFilterFields();
    if (!fields) {
        // const_cast is needed only to pass the window as the error report's parent.
        core::ReportReadError(const_cast<FinanceLinesWindow*>(this), fields.error());
        return std::nullopt;
    }
    return fields.value();
}

void FinanceLinesWindow::auditTicked(bool audited)
{
    const QList<FinanceLine> lines = tickedLineList();
    if (lines.isEmpty()) {
        ui::critical(this, caption(),
                     audited ? QStringLiteral("请选择要标记审核的记录!") : QStringLiteral("请选择要取消审核的记录!"));
        return;
    }
    // m_auditNoun names the lines in the question. If it is unset, the question simply has no noun
    // there.
    const QString ask = QStringLiteral("您确定要将选定的%1标记为%2吗?")
                            .arg(m_auditNoun, audited ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    if (ui::question(this, caption(), ask) != ui::Answer::Yes)
        return;
    const Status done = writeAudit(lines, audited);
    if (!done) {
        ui::critical(this, caption(), done.error().text);
        return;
    }
    // The list reloads only after a successful write, so a refused write leaves the ticks in
    // place.
    refresh();
}

QPushButton* FinanceLinesWindow::addCommandButton(const QString& name, const QString& caption, std::function<void()> run)
{
    auto* b = ui::namedButton(this, name, caption);
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    // The constructor put a stretch in this row first, so command buttons line up at the right in
    // the order they are added.
    m_buttons->addWidget(b);
    return b;
}

grid::Grid* FinanceLinesWindow::detailGrid(int tab) const
{
    // Tabs are numbered as in m_tabs: 1 is the first detail tab. Any number out of range gives
    // nullptr, or 0 for detailReads.
    return tab >= 1 && size_t(tab) <= m_details.size() ? m_details[size_t(tab - 1)].grid : nullptr;
}

int FinanceLinesWindow::detailReads(int tab) const
{
    return tab >= 1 && size_t(tab) <= m_details.size() ? m_details[size_t(tab - 1)].reads : 0;
}

bool FinanceLinesWindow::fillRows()
{
    // The ID is taken before the fill clears the grid. It is 0 when no data row is current, in
    // which case row 0 is used.
    const qint64 kept = currentLineId();
    // Set before the base fill, because the feed's completed signal can fire during it. A failed
    // fill clears the flag so a later completion does not add totals.
    m_totalsPending = true;
    m_filling = true;
    const bool ok = dialogs::ListWindow::fillRows();
    m_filling = false;
    if (!ok)
        m_totalsPending = false;
    loaded(ok);
    staleDetails();
    grid::Grid& g = *grid();
    if (g.rowCount() == 0) {
        for (Detail& d : m_details)
            d.grid->setRowCount(0);
        updateButtons(false);
        return ok;
    }
    int row = 0;
    // Only data rows take part in the search, so the totals row is never chosen as the kept line.
    for (int r = 0; kept != 0 && r < g.rowCount(); ++r)
        if (g.rowKind(r) == grid::RowKind::Data && g.value(r, QStringLiteral("ID")).toLongLong() == kept) {
            row = r;
            break;
        }
    // m_filling silences the cell handler for this move. m_lastRow is then set by hand, so the
    // next signal for the same row does not count as a move.
    m_filling = true;
    // Column 1 at the least keeps the cursor off the tick column, so Space or a double click does
    // not land on the box by accident.
    g.setCurrentCell(row, std::max(1, g.currentColumn()));
    m_filling = false;
    m_lastRow = row;
    if (m_followRow)
        readDetails();
    // Outside follow mode this reads the shown detail tab if it is stale, and in every case it
    // updates the buttons.
    showCurrentTab();
    return ok;
}

void FinanceLinesWindow::appendTotals()
{
    // Cleared first, so a failed or empty read is not tried again when the feed completes a second
    // time.
    m_totalsPending = false;
    grid::Grid& g = *grid();
    if (g.rowCount() == 0)
        return;
    const auto sums = readTotals();
    if (!sums)
        return;
    QList<std::pair<QString, QVariant>> values;
    // Keys and sums are paired up to the shorter list. For example, three amount keys and two sums
    // give two values.
    for (int i = 0; i < m_amountKeys.size() && i < sums->second.size(); ++i)
        values.append({m_amountKeys[i], sums->second[i].rounded(2).shownValue()});
    addTotalsRow(g, m_totalsLabelKey, QStringLiteral("合计:  ") + QString::number(sums->first), values);
}

void FinanceLinesWindow::markRow(int row)
{
    grid::Grid& g = *grid();
    // Colours start at column 1, leaving the tick box as it is.
    for (int c = 1; c < g.columnCount(); ++c)
        g.setCellColors(row, c, QColor(), QColor(Qt::red));
}

void FinanceLinesWindow::sortedByUser(int column, Qt::SortOrder order)
{
    dialogs::ListWindow::sortedByUser(column, order);
    // After a sort the current row index can hold another line, so every tab is marked stale. In
    // follow mode m_lastRow is reset and details are read again.
    staleDetails();
    if (m_followRow) {
        // Whatever line the current row now holds, its details are on show.
        m_lastRow = grid()->currentRow();
        readDetails();
    }
}

void FinanceLinesWindow::runCommand(core::ToolbarKey key)
{
    // A list of lines opens nothing: Enter and a double click do not open a record.
    if (key == core::ToolbarKey::Edit || key == core::ToolbarKey::New || key == core::ToolbarKey::Delete)
        return;
    dialogs::ListWindow::runCommand(key);
}

void FinanceLinesWindow::toggle(int row)
{
    // A double click on the box itself was already a press in it.
    if (grid()->currentColumn() == 0)
        return;
    toggleMark(row);
}

void FinanceLinesWindow::setTicks(bool on, bool allRows)
{
    grid::Grid& g = *grid();
    QList<int> rows;
    if (allRows) {
        // Every batch is fetched first, so 全部选择 also ticks lines that have not been fetched yet.
        feed()->fetchAll();
        for (int r = 0; r < g.rowCount(); ++r)
            rows.append(r);
    } else {
        rows = g.selectedRows();
        // With no selection, the current row alone is used.
        if (rows.isEmpty() && g.currentRow() >= 0)
            rows.append(g.currentRow());
    }
    for (int r : rows)
        if (r >= 0 && r < g.rowCount() && g.rowKind(r) == grid::RowKind::Data)
            g.setChecked(r, 0, on);
}

QList<FinanceLine> FinanceLinesWindow::tickedLineList() const
{
    QList<FinanceLine> lines;
    for (int r : tickedDataRows(*grid()))
        lines.append(financeLineAt(*grid(), r));
    return lines;
}

qint64 FinanceLinesWindow::currentLineId() const
{
    // 0 both when no row is current and when the totals row is current, so details are cleared in
    // either case.
    return dataRowCurrent() ? grid()->value(grid()->currentRow(), QStringLiteral("ID")).toLongLong() : 0;
}

void FinanceLinesWindow::staleDetails()
{
    for (Detail& d : m_details)
        d.stale = true;
}

void FinanceLinesWindow::readDetails()
{
    for (Detail& d : m_details)
        loadDetail(d);
}

void FinanceLinesWindow::showCurrentTab()
{
    const int tab = m_tabs->currentIndex();
    if (tab >= 1 && size_t(tab) <= m_details.size()) {
        Detail& d = m_details[size_t(tab - 1)];
        if (d.stale)
            loadDetail(d);
    }
    updateButtons(grid()->rowCount() > 0);
}

void FinanceLinesWindow::showListTab()
{
    m_tabs->setCurrentIndex(0);
    grid()->setFocus();
}

void FinanceLinesWindow::loadDetail(Detail& d)
{
    // The stale flag is cleared before the read, so a failed read is not retried until the row
    // moves or a reload happens. reads also counts failed reads.
    d.stale = false;
    const qint64 line = currentLineId();
    if (line == 0) {
        d.grid->setRowCount(0);
        return;
    }
    ++d.reads;
    Result<Recordset> rs = d.tab.read(line);
    if (!rs) {
        core::ReportReadError(this, rs.error());
        // On failure the grid keeps the rows it already showed.
        return;
    }
    grid::Grid& g = *d.grid;
    g.setRowCount(0);
    Money sum;
    g.model()->appendRows(rs->size(), [&](int r) {
        for (int f = 0; f < rs->fieldCount(); ++f) {
            // Fields are matched by name. Fields with no matching column, and the blank column 0,
            // are skipped.
            const int c = g.columnByKey(rs->fieldName(f));
            if (c > 0)
                g.model()->setValue(r, c, rs->value(r, f));
        }
        // Cost is added up as rows are appended, so the totals row needs no second pass over the
        // records.
        sum += Money::fromVariant(rs->value(r, QStringLiteral("Cost")));
    });
    if (rs->size() > 0)
        addTotalsRow(g, d.tab.totalsLabelKey, QStringLiteral("合计:"), {{QStringLiteral("Cost"), sum.rounded(2).shownValue()}});
}

} // namespace k7::receivables
