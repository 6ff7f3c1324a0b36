#include "lists/TemplateList.h"

#include "core/DbHelpers.h"
#include "core/WindowRegisters.h"
#include "core/FilterFields.h"
#include "core/output/GridSource.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/FindDialog.h"
#include "lists/ListHooks.h"
#include "messages/LogViewer.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::lists {

namespace {

grid::DataType gridType(int code)
{
    switch (code) {
    case 2: case 3: return grid::DataType::Integer;
    case 4: case 5: case 6: return grid::DataType::Number;
    case 11: return grid::DataType::Boolean;
    default: return grid::DataType::Text;
    }
}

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

const QColor kSumBack(255, 255, 192);

} // namespace

TemplateList::TemplateList(const QString& programId, QWidget* parent)
    : core::ChildWindow(parent), m_programId(programId), m_grid(new grid::Grid(this))
{
    setObjectName(QStringLiteral("frmTemplate"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_grid->setObjectName(QStringLiteral("vsgMain"));
    m_grid->setEditable(false);
    m_grid->setSelectionMode(grid::Grid::Selection::SingleRow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);
    connect(m_grid, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            OpenRecord();
    });
    connect(m_grid, &grid::Grid::sorted, this, [this](int column, Qt::SortOrder order) {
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
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadListDefinition();
    QApplication::restoreOverrideCursor();
}

TemplateList::~TemplateList() = default;

QString TemplateList::caption() const { return windowTitle(); }

void TemplateList::LoadListDefinition()
{
    ListDefinition def;
    const LoadResult r = LoadDefinition(m_programId, def, false, this);
    if (r != LoadResult::Loaded) {
        m_grid->setColumns({});
        setToolbarMask(core::kNoToolbar);
        if (r == LoadResult::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("读取系统配置错误!"));
        return;
    }
    setWindowTitle(def.programName);
    m_hasDialog = static_cast<bool>(FindRecordDialog(m_programId));

    std::vector<grid::Column> cols;
    grid::Column head;
    head.width = grid::twips(345);
    head.editable = false;
    cols.push_back(head);
    for (const ListColumn& c : def.columns) {
        grid::Column g;
        g.key = c.key;
        g.headers = {c.text};
        g.width = grid::twips(c.width);
        g.type = gridType(c.dataType);
        g.format = c.format;
        g.alignment = gridAlignment(c.alignment, c.dataType);
        g.hidden = c.hidden;
        g.editable = false;
        cols.push_back(g);
    }
    m_grid->setColumns(std::move(cols));
    m_grid->setFixedColumns(1);
    m_grid->setStretchLastColumn(def.extendCol == 1);
    if (def.frozenCol < static_cast<int>(def.columns.size()) + 1)
        m_grid->setFrozenColumns(def.frozenCol);
    m_grid->setOutlineColumn(-1);

    const int dataStatus = def.dataStatus;
    m_store = std::make_unique<GenericListStore>(std::move(def));

    if (Session::current().intDisplayMode == 1) {
        initToolbarForProgram(m_programId, QStringLiteral("000010000100"));
    } else if (dataStatus == 0) {
        initToolbarForProgram(m_programId, core::kNoToolbar);
        RefreshList();
    } else {
        initToolbarForProgram(m_programId, QStringLiteral("000010000000"));
    }
}

void TemplateList::RefreshList()
{
    if (!m_store)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<ListRow> rows;
    const bool ok = m_store->fetch(rows, this);
    {
        grid::Grid::UpdateBlock block(m_grid);
        m_grid->setRowCount(0);
        if (ok) {
            m_grid->setRowCount(static_cast<int>(rows.size()));
            const int n = static_cast<int>(m_store->definition().columns.size());
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const ListRow& row = rows[static_cast<size_t>(r)];
                for (int c = 0; c < n; ++c)
                    m_grid->setValue(r, c + 1, row.cells.at(c));
                if (row.kind == ListRow::Data)
                    continue;
                m_grid->setRowKind(r, row.kind == ListRow::Total ? grid::RowKind::Total : grid::RowKind::Subtotal);
                m_grid->setRowOutline(r, 0, true);
                for (int c : row.summed)
                    m_grid->setValue(r, c + 1, row.sums.at(static_cast<size_t>(c)).toPlain(4));
                for (int c = 1; c <= n; ++c)
                    m_grid->setCellColors(r, c, kSumBack);
            }
        }
    }
    setStateFromRows(false);
    QApplication::restoreOverrideCursor();
}

void TemplateList::setStateFromRows(bool afterDelete)
{
    const QChar c = m_grid->rowCount() > 0 ? QLatin1Char('1') : QLatin1Char('0');
    QString mask = afterDelete ? QStringLiteral("1") + c + c + QStringLiteral("01") + c + QStringLiteral("00011") + c
                               : QStringLiteral("1") + c + c + QStringLiteral("01") + c + QStringLiteral("0001") + c + c;
    if (!m_hasDialog) {
        mask[0] = QLatin1Char('0');
        mask[1] = QLatin1Char('0');
    }
    setToolbarMask(mask);
}

bool TemplateList::dataRowCurrent() const
{
    const int r = m_grid->currentRow();
    return r >= 0 && r < m_grid->rowCount() && m_grid->rowKind(r) == grid::RowKind::Data;
}

void TemplateList::afterDialog(const RecordResult& result)
{
    // One refresh however many records the dialog saved ("连续新增").
    if (!result.changed)
        return;
    RefreshList();
    if (m_store) {
        const int keyCol = m_store->definition().keyCol;
        for (int r = 0; r < m_grid->rowCount(); ++r) {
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
    if (m_store && dataRowCurrent())
        hint = m_grid->value(m_grid->currentRow(), m_store->definition().keyCol).toString();
    afterDialog(dialog(this, RecordRequest::newRecord(hint)));
}

void TemplateList::OpenRecord()
{
    if (!allows(core::ToolbarCommand::Edit) || !m_store)
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const RecordDialog dialog = FindRecordDialog(m_programId);
    if (!dialog)
        return;
    const QString key = m_grid->value(m_grid->currentRow(), m_store->definition().keyCol).toString();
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
    const int row = m_grid->currentRow();
    QStringList headers, cells;
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        headers << m_grid->headerText(0, c);
        cells << m_grid->text(row, c);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_store->deleteRecord(m_grid->value(row, d.keyCol).toString(),
                                            LogDescription(d.logCol, headers, cells), this);
    if (done) {
        m_grid->removeRow(row);
        setStateFromRows(true);
    }
    QApplication::restoreOverrideCursor();
}

void TemplateList::FilterList()
{
    if (!m_store)
        return;
    if (!m_filter) {
        m_filter = std::make_unique<dialogs::Filter>(this);
        m_filter->FilterField = core::LoadFilterFields(m_programId);
        // Every filter starts again from the definition's base and scopes.
        m_filter->OldFilter = m_store->baseCondition();
        m_filter->FilterName = caption();
        m_filter->LoadFilter();
    }
    m_filter->ShowFilter();
    if (m_filter->CancelFilter())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_store->setCondition(m_filter->FilterSQL());
    RefreshList();
    QApplication::restoreOverrideCursor();
}

void TemplateList::FindInList()
{
    if (m_grid->rowCount() == 0)
        return;
    dialogs::FindDialog find(this);
    find.IniForm(*m_grid, 1);
    find.exec();
}

void TemplateList::PrintList()
{
    if (!m_store)
        return;
    if (m_programId.toUpper() == QLatin1String("RATECARD")) {
        const int r = m_grid->currentRow();
        // Without a current row there is no rate card to quote.
        if (r >= 0 && listHooks().ratecardPrint)
            listHooks().ratecardPrint(this, m_grid->value(r, QStringLiteral("Ratecard_ID")).toString());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::ExportGridToExcel(*m_grid, caption(), 1);
    QApplication::restoreOverrideCursor();
    core::WriteLog(m_programId, QString(), QStringLiteral("打印"), QString(), this);
}

void TemplateList::ShowRecordLog()
{
    QString key;
    const int r = m_grid->currentRow();
    if (m_store && r >= 0 && r < m_grid->rowCount())
        key = m_grid->value(r, m_store->definition().keyCol).toString();
    messages::LogViewer viewer(this, m_programId, key);
    viewer.exec();
}

void TemplateList::SaveColumnWidths()
{
    // The widths belong to every user of the list: only Change may keep them.
    if (!m_store || rights().left(1) != QLatin1String("1"))
        return;
    std::vector<std::pair<QString, int>> widths;
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        if (!m_grid->isColumnHidden(c))
            widths.emplace_back(m_grid->columnKey(c), m_grid->columnWidth(c) * 15);
    }
    DbError e;
    if (lists::SaveColumnWidths(Session::current().db(), m_programId, widths, &e))
        ui::information(this, caption(), QStringLiteral("表格设置保存成功!"));
    else
        ui::critical(this, caption(), e.text);
}

QMenu* TemplateList::UpdateGridMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(QStringLiteral("网格"), this);
        m_menu->setObjectName(QStringLiteral("menuGrid"));
        const auto add = [this](const char* name, const QString& text, const QString& shortcut, auto slot) {
            QAction* a = m_menu->addAction(text, this, slot);
            a->setObjectName(QLatin1String(name));
            if (!shortcut.isEmpty())
                a->setShortcut(QKeySequence(shortcut));
            a->setShortcutContext(Qt::WidgetShortcut);  // the keys are handled by the window
            return a;
        };
        add("mnuNew", QStringLiteral("新增..."), QStringLiteral("Ctrl+N"), &TemplateList::NewRecord);
        add("mnuEdit", QStringLiteral("打开..."), QStringLiteral("Ctrl+O"), &TemplateList::OpenRecord);
        add("mnuDelete", QStringLiteral("删除"), QStringLiteral("Del"), &TemplateList::DeleteRecord);
        m_menu->addSeparator();
        add("mnuFilter", QStringLiteral("过滤"), QStringLiteral("Ctrl+D"), &TemplateList::FilterList);
        add("mnuFind", QStringLiteral("查找(&F)"), QStringLiteral("Ctrl+F"), &TemplateList::FindInList);
        m_menu->addSeparator();
        add("mnuRefresh", QStringLiteral("刷新"), QStringLiteral("F5"), &TemplateList::RefreshList);
        add("mnuPrint", QStringLiteral("打印(&P)"), QStringLiteral("Ctrl+P"), &TemplateList::PrintList);
        m_menu->addSeparator();
        add("mnuAutoSize", QStringLiteral("自动调整列宽"), QString(), [this] {
            m_grid->fitColumnWidths(1, m_grid->columnCount() - 1);
        });
    }
    using C = core::ToolbarCommand;
    const std::pair<const char*, bool> states[] = {
        {"mnuNew", allows(C::New)}, {"mnuEdit", allows(C::Edit) || allows(C::ReadOnly)},
        {"mnuDelete", allows(C::Delete)}, {"mnuFilter", allows(C::Filter)}, {"mnuFind", allows(C::Find)},
        {"mnuRefresh", allows(C::Refresh)}, {"mnuPrint", allows(C::Print)}};
    for (const auto& [name, on] : states)
        if (auto* a = m_menu->findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(on);
    return m_menu;
}

void TemplateList::showGridMenu(const QPoint& globalPos)
{
    UpdateGridMenu()->popup(globalPos);
}

void TemplateList::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::New: NewRecord(); break;
    case K::Edit: OpenRecord(); break;
    case K::Delete: DeleteRecord(); break;
    case K::Filter: FilterList(); break;
    case K::Find: FindInList(); break;
    case K::Refresh: RefreshList(); break;
    case K::Print: PrintList(); break;
    case K::Log: ShowRecordLog(); break;
    default: break;
    }
}

void TemplateList::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_W && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        SaveColumnWidths();
        event->accept();
        return;
    }
    // Del, F5 and Esc act with any modifiers except Ctrl alone.
    const auto held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier && held != Qt::ControlModifier) {
        if (event->key() == Qt::Key_Escape) {
            closeChild();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_F5) {
            const bool del = event->key() == Qt::Key_Delete;
            if (allows(del ? core::ToolbarCommand::Delete : core::ToolbarCommand::Refresh))
                runCommand(del ? core::ToolbarKey::Delete : core::ToolbarKey::Refresh);
            event->accept();
            return;
        }
    }
    core::ChildWindow::keyPressEvent(event);
}

bool TemplateList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == m_grid->view()) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (m_grid->currentRow() >= 0)
                OpenRecord();
            return true;
        }
        const bool windowKey = core::FindToolbarKey(k->key(), k->modifiers()) != nullptr
            || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Delete || k->key() == Qt::Key_F5
            || (k->key() == Qt::Key_W && (k->modifiers() & Qt::ControlModifier) && (k->modifiers() & Qt::AltModifier));
        if (windowKey) {
            keyPressEvent(k);
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && watched == m_grid->view()->viewport()) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        const auto cell = m_grid->cellAt(m_grid->mapFromGlobal(e->globalPos()));
        if (cell.first >= 0) {
            m_grid->setCurrentCell(cell.first, std::max(1, cell.second));
            showGridMenu(e->globalPos());
        }
        return true;
    }
    return core::ChildWindow::eventFilter(watched, event);
}

void TemplateList::closed()
{
    m_filter.reset();
    core::CloseTemplateWindow(m_programId);
}

} // namespace k7::lists
