/*
 * Shows one program's list from its stored definition. LoadListDefinition turns the definition's
 * columns into grid columns and hands the definition to a GenericListStore, which builds the
 * list's query from the window's condition and sort order. Rows come from the base window, except
 * when the definition asks for subtotals or a total; then fillRows lays out the store's rows
 * itself. New, edit and delete go through the record dialog registered for the program, and
 * afterDialog refreshes the list and reselects the saved record. Many commands do nothing until a
 * definition has loaded, because they test m_store first.
 */
#include "lists/TemplateList.h"

#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "core/WindowRegisters.h"
#include "core/FilterFields.h"
#include "dialogs/ListFeed.h"
#include "lists/ListHooks.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QKeyEvent>

namespace k7::lists {

namespace {

// Maps the editor's data type codes: 2 and 3 to integers, 4 to 6 to numbers and 11 to a check
// column. Codes 0, 7, 8 and any other code show as text.
grid::DataType gridType(int code)
{
    switch (code) {
    case 2: case 3: return grid::DataType::Integer;
    case 4: case 5: case 6: return grid::DataType::Number;
    case 11: return grid::DataType::Boolean;
    default: return grid::DataType::Text;
    }
}

// Codes 0 to 8 pick the horizontal alignment by code / 3 and the vertical by code % 3; example: 5
// gives centred horizontally and bottom vertically. Any code other than 0 to 9 falls back to 0,
// left and top.
Qt::Alignment gridAlignment(int code, int dataType)
{
    if (code == 9)  // general: text left, numbers right
        return (gridType(dataType) == grid::DataType::Integer || gridType(dataType) == grid::DataType::Number)
                   ? Qt::AlignRight | Qt::AlignVCenter
                   : Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (code < 0 || code > 8)
        code = 0;
    return h[code / 3] | v[code % 3];
}

// Background of subtotal and total rows.
const QColor kSumBack(255, 255, 192);

// A setting of the definition that cannot be read is not set: the list
// takes what none means there (the editor shows it as unread and keeps it).
int setting(const Held<int>& value, int none)
{
    return value.isHeld() ? *value : none;
}

} // namespace

// Rights come from the program, and the definition is loaded at once under a wait cursor.
TemplateList::TemplateList(const QString& programId, QWidget* parent)
    : dialogs::ListWindow(parent), m_programId(programId), m_grid(grid())
{
    setObjectName(QStringLiteral("frmTemplate"));
    setProgramId(programId, RightsFrom::Program);
    setClearOnFailedRead(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadListDefinition();
    QApplication::restoreOverrideCursor();
}

TemplateList::~TemplateList() = default;

// Grid column 0 holds no definition column, so grid column c is definition column c - 1, and the
// store orders by that column's field expression. A total row is moved back to the bottom after
// the sort.
void TemplateList::sortedByUser(int column, Qt::SortOrder order)
{
    if (!m_store || column < 1 || column > static_cast<int>(m_store->definition().columns.size()))
        return;
    m_store->setOrder(m_store->definition().columns[static_cast<size_t>(column - 1)].field,
                      order == Qt::DescendingOrder);
    if (m_store->hasTotal()) {
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            if (m_grid->rowKind(r) == grid::RowKind::Total) {
                m_grid->moveRow(r, m_grid->rowCount() - 1);
                break;
            }
        }
    }
}

void TemplateList::LoadListDefinition()
{
    ListDefinition def;
    const LoadResult r = LoadDefinition(m_programId, def, false, this);
    // A failed load leaves no columns and no toolbar; only a missing definition is reported here.
    if (r != LoadResult::Loaded) {
        m_grid->setColumns({});
        setToolbarMask(core::kNoToolbar);
        if (r == LoadResult::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("读取系统配置错误!"));
        return;
    }
    setWindowTitle(def.programName);
    // Records whether a record dialog is registered for the program; stateMask and
    // setStateFromRows read it.
    m_hasDialog = static_cast<bool>(FindRecordDialog(m_programId));

    std::vector<grid::Column> cols;
    QHash<QString, QString> orderBy;
    for (const ListColumn& c : def.columns) {
        grid::Column g;
        g.key = c.key;
        g.headers = {c.text};
        // A width that could not be read leaves the grid's default width.
        if (c.width.isHeld())
            g.width = grid::twips(*c.width);
        g.type = gridType(setting(c.dataType, 0));
        g.format = c.format;
        // An unread alignment falls back to 9, which aligns by data type.
        g.alignment = gridAlignment(setting(c.alignment, 9), setting(c.dataType, 0));
        g.hidden = c.hidden;
        g.editable = false;
        cols.push_back(g);
        // Sorting by a column's key orders by that column's field expression.
        orderBy.insert(c.key, c.field);
    }
    setListColumns(std::move(cols));
    setOrderBy(orderBy);
    m_grid->setStretchLastColumn(setting(def.extendCol, 0) == 1);
    // Frozen columns apply only up to the definition's column count. Example: with 3 columns, 0 to
    // 3 are applied.
    if (const int frozen = setting(def.frozenCol, 0); frozen < static_cast<int>(def.columns.size()) + 1)
        m_grid->setFrozenColumns(frozen);
    m_grid->setOutlineColumn(-1);

    // dataStatus is read here because def is moved into the store below and must not be used after
    // that.
    const int dataStatus = setting(def.dataStatus, 0);
    // The key column is a grid column index from 1 up to the last column. The record commands read
    // the key from that grid column.
    if (const int keyCol = setting(def.keyCol, 0); keyCol >= 1 && keyCol < m_grid->columnCount())
        setKeyColumn(m_grid->columnKey(keyCol));
    m_store = std::make_unique<GenericListStore>(std::move(def), UserContext::fromSession(Session::current()));
    // The store supplies the condition every query starts from.
    setQuery(SqlFragment(), m_store->baseCondition());

    // In display mode 1 the list is not filled at once. Otherwise a definition with dataStatus 0
    // is filled right away, and any other waits for a query.
    if (Session::current().intDisplayMode == 1) {
        initToolbarForProgram(m_programId, QStringLiteral("000010000100"));
    } else if (dataStatus == 0) {
        initToolbarForProgram(m_programId, core::kNoToolbar);
        RefreshList();
    } else {
        initToolbarForProgram(m_programId, QStringLiteral("000010000000"));
    }
}

// The window is const here, but the store's condition is still set, so every query is built from
// the current filter.
SqlFragment TemplateList::listQuery() const
{
    if (!m_store)
        return SqlFragment();
    // The filter changes the window's condition; the store adds the order.
    m_store->setCondition(condition());
    return m_store->query();
}

std::optional<core::FilterFieldTable> TemplateList::filterFields() const
{
    // Any failure gives nullopt; no parent is passed to Reported.
    const auto read = core::Reported(nullptr, [this] { return core::LoadFilterFields(m_programId); });
    return read ? read.value() : std::nullopt;
}

bool TemplateList::fillRows()
{
    if (!m_store)
        return false;
    // Without sums, the base window fills the rows its own way.
    if (!m_store->hasSubtotals() && !m_store->hasTotal())
        return dialogs::ListWindow::fillRows();
    m_store->setCondition(condition());
    const auto read = core::Reported(this, [this] { return m_store->fetch(Session::current().db()); });
    if (!read)
        return false;
    const std::vector<ListRow>& rows = read.value();
    grid::Grid::UpdateBlock block(m_grid);
    m_grid->setRowCount(0);
    m_grid->setRowCount(static_cast<int>(rows.size()));
    const int n = static_cast<int>(m_store->definition().columns.size());
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ListRow& row = rows[static_cast<size_t>(r)];
        // Store cell c goes to grid column c + 1.
        for (int c = 0; c < n; ++c)
            m_grid->setValue(r, c + 1, row.cells.at(c));
        if (row.kind == ListRow::Data)
            continue;
        // Summary rows get their kind, an outline at level 0, their sums written over the cells of
        // the summed columns, and the sum background across every definition column.
        m_grid->setRowKind(r, row.kind == ListRow::Total ? grid::RowKind::Total : grid::RowKind::Subtotal);
        m_grid->setRowOutline(r, 0, true);
        for (int c : row.summed)
            m_grid->setValue(r, c + 1, row.sums.at(static_cast<size_t>(c)).toPlain(4));
        for (int c = 1; c <= n; ++c)
            m_grid->setCellColors(r, c, kSumBack);
    }
    return true;
}

// Positions that depend on rows are '1' only while the grid has rows. Without a registered dialog,
// the first two positions are always '0'.
QString TemplateList::stateMask(bool hasRows) const
{
    const QChar c = hasRows ? QLatin1Char('1') : QLatin1Char('0');
    QString mask = QStringLiteral("1") + c + c + QStringLiteral("01") + c + QStringLiteral("0001") + c + c;
    if (!m_hasDialog) {
        mask[0] = QLatin1Char('0');
        mask[1] = QLatin1Char('0');
    }
    return mask;
}

// Outside a delete, the base window's state applies. After a delete, the mask is built here from
// the rows left, with the same rule for the first two positions.
void TemplateList::setStateFromRows(bool afterDelete)
{
    if (!afterDelete) {
        applyState(m_grid->rowCount() > 0);
        return;
    }
    const QChar c = m_grid->rowCount() > 0 ? QLatin1Char('1') : QLatin1Char('0');
    QString mask = QStringLiteral("1") + c + c + QStringLiteral("01") + c + QStringLiteral("00011") + c;
    if (!m_hasDialog) {
        mask[0] = QLatin1Char('0');
        mask[1] = QLatin1Char('0');
    }
    setToolbarMask(mask);
}

void TemplateList::afterDialog(const RecordResult& result)
{
    // One refresh however many records the dialog saved ("连续新增").
    if (!result.changed)
        return;
    RefreshList();
    // Fetching all rows first lets the search below reach every row.
    feed()->fetchAll();
    if (m_store) {
        const int keyCol = setting(m_store->definition().keyCol, 0);
        for (int r = 0; r < m_grid->rowCount(); ++r) {
            // Only data rows are matched against the saved key in the key column; with no match,
            // the current cell stays where the refresh left it.
            if (m_grid->rowKind(r) == grid::RowKind::Data && m_grid->value(r, keyCol).toString() == result.savedKey) {
                m_grid->setCurrentCell(r, keyCol);
                break;
            }
        }
    }
    m_grid->setFocus();
}

void TemplateList::NewRecord()
{
    const RecordDialog dialog = FindRecordDialog(m_programId);
    if (!dialog)
        return;
    // The current row is offered as a hint (the market dialog proposes it as the parent).
    QString hint;
    // Without a store or a current data row, the hint is empty.
    if (m_store && dataRowCurrent())
        hint = m_grid->value(m_grid->currentRow(), setting(m_store->definition().keyCol, 0)).toString();
    afterDialog(dialog(this, RecordRequest::newRecord(hint)));
}

void TemplateList::OpenRecord()
{
    // Needs the Edit right. The dialog opens read-only when the ReadOnly command is allowed.
    if (!allows(core::ToolbarCommand::Edit) || !m_store)
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const RecordDialog dialog = FindRecordDialog(m_programId);
    if (!dialog)
        return;
    const QString key = m_grid->value(m_grid->currentRow(), setting(m_store->definition().keyCol, 0)).toString();
    afterDialog(dialog(this, RecordRequest::edit(key, allows(core::ToolbarCommand::ReadOnly))));
}

void TemplateList::DeleteRecord()
{
    if (!m_store)
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    const ListDefinition& d = m_store->definition();
    feed()->fetchAll();  // the rows after it move up once it is gone
    const int row = m_grid->currentRow();
    QStringList headers, cells;
    // Every column after 0, hidden or not, goes into the log description as its header and the
    // row's text.
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        headers << m_grid->headerText(0, c);
        cells << m_grid->text(row, c);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = DeleteListRecord(*m_store, m_grid->value(row, setting(d.keyCol, 0)).toString(),
                                       LogDescription(d.logCol, headers, cells), this);
    // The row leaves the grid only when the delete succeeded, and the cursor is restored either
    // way.
    if (done) {
        m_grid->removeRow(row);
        setStateFromRows(true);
    }
    QApplication::restoreOverrideCursor();
}

void TemplateList::PrintList()
{
    if (!m_store)
        return;
    // The program id is compared case-insensitively. Without the rate card print hook, nothing
    // prints.
    if (m_programId.toUpper() == QLatin1String("RATECARD")) {
        const int r = m_grid->currentRow();
        // Without a current row there is no rate card to quote.
        if (r >= 0 && listHooks().ratecardPrint)
            listHooks().ratecardPrint(this, m_grid->value(r, QStringLiteral("Ratecard_ID")).toString());
        return;
    }
    print();
}

void TemplateList::SaveColumnWidths()
{
    // The widths belong to every user of the list: only Change may keep them.
    if (!m_store || rights().left(1) != QLatin1String("1"))
        return;
    std::vector<std::pair<QString, int>> widths;
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        // Hidden columns keep their stored widths; visible ones are saved in twips.
        if (!m_grid->isColumnHidden(c))
            widths.emplace_back(m_grid->columnKey(c), grid::pixelsToTwips(m_grid->columnWidth(c)));
    }
    DbError e;
    if (lists::SaveColumnWidths(Session::current().db(), m_programId, widths, &e))
        ui::information(this, caption(), QStringLiteral("表格设置保存成功!"));
    else
        ui::critical(this, caption(), e.text);
}

void TemplateList::runCommand(core::ToolbarKey key)
{
    // Print goes through PrintList, so the rate card case applies to the toolbar as well.
    if (key == core::ToolbarKey::Print)
        PrintList();
    else
        dialogs::ListWindow::runCommand(key);
}

void TemplateList::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Ctrl+Alt+W saves the widths, with or without Shift, and the key is passed no further.
    if (event->key() == Qt::Key_W && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        SaveColumnWidths();
        event->accept();
        return;
    }
    dialogs::ListWindow::keyPressEvent(event);
}

void TemplateList::closed()
{
    // The base window closes first, and then CloseTemplateWindow is given the program id.
    dialogs::ListWindow::closed();
    core::CloseTemplateWindow(m_programId);
}

} // namespace k7::lists
