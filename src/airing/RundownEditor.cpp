/*
 * Implements the single run-down editor: one medium's spots on one day, as slot rows with their
 * spot rows, reordered by dragging. The open editor is held in a file-level guarded pointer, so
 * open() reuses it and documentClosed() clears it. load() builds m_rows from the store's spots,
 * and fill() mirrors them into the grid; m_rows and the grid rows must match index for index. Each
 * drag moves the matching m_rows entry, checks it with rowMoveRefusal and renumbers that slot.
 * Saving checks the numbering, writes the spot positions and keeps the returned list key.
 */
#include "airing/RundownEditor.h"

#include "airing/RundownPrint.h"
#include "airing/data/Airing.h"
#include "core/Hooks.h"
#include "core/StoreCalls.h"
#include "core/WindowRegisters.h"
#include "dialogs/FindDialog.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

QPointer<RundownEditor>& theEditor()
{
    // QPointer turns null by itself once the editor is destroyed; documentClosed also clears it.
    static QPointer<RundownEditor> editor;
    return editor;
}

// Restores the cursor on every return path, early returns included.
struct EditorWaitCursor {
    EditorWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~EditorWaitCursor() { QApplication::restoreOverrideCursor(); }
};

const QColor kSlotBack(255, 255, 192);
const QColor kMarked(255, 0, 0);

} // namespace

RundownEditor* RundownEditor::openEditor() { return theEditor().data(); }

void RundownEditor::open(const QString& mediaId, const QString& showDate, bool isNew, bool readOnly)
{
    // One editor: while it is open it keeps its run-down and only comes forward.
    if (RundownEditor* e = theEditor().data()) {
        core::BringChildToFront(e);
        return;
    }
    // WA_DeleteOnClose, set in the constructor, makes the editor end its own life; theEditor only
    // observes it.
    auto* e = new RundownEditor(mediaId, showDate, isNew, readOnly);
    theEditor() = e;
    core::ShowChildWindow(e);
}

RundownEditor::RundownEditor(const QString& mediaId, const QString& showDate, bool isNew, bool readOnly,
                             QWidget* parent)
    : core::DocumentWindow(QStringLiteral("Rundown"), parent), m_mediaId(mediaId), m_showDate(showDate), m_isNew(isNew)
{
    EditorWaitCursor wait;
    setObjectName(QStringLiteral("frmAdListEdit"));
    setWindowTitle(kRundownCaption);
    setDocumentReadOnly(readOnly);
    setAttribute(Qt::WA_DeleteOnClose);

    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgMain"));
    m_grid->setAccessibleName(kRundownCaption);
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto general = Qt::AlignLeft | Qt::AlignVCenter;
    m_grid->setColumns({
        {.key = "", .headers = {""}, .width = twips(330), .alignment = general, .headerAlignment = general},
        {.key = "Flag", .headers = {"Flag"}, .width = twips(900), .alignment = general, .headerAlignment = general, .hidden = true},
        {.key = "Item", .headers = {"Item"}, .width = twips(900), .alignment = general, .headerAlignment = general, .hidden = true},
        {.key = "ID", .headers = {"ID"}, .width = twips(900), .alignment = general, .headerAlignment = general, .hidden = true},
        {.key = "Kind", .headers = {"Kind"}, .width = twips(900), .alignment = general, .headerAlignment = general, .hidden = true},
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(900), .alignment = general, .hidden = true},
        {.key = "TimePeriod", .headers = {"时段"}, .width = twips(1425), .alignment = left},
        {.key = "Program", .headers = {"节目名称"}, .width = twips(2220), .alignment = left},
        {.key = "Pos", .headers = {"序号"}, .width = twips(900), .alignment = centre},
        {.key = "Product_Name", .headers = {"广告产品"}, .width = twips(3000), .alignment = left},
        {.key = "Length", .headers = {"长度"}, .width = twips(1125), .alignment = left},
        {.key = "PIB", .headers = {"指定位置"}, .width = twips(1200), .alignment = left},
        {.key = "Type_Code", .headers = {"广告带号"}, .width = twips(1500), .alignment = left},
        {.key = "Order_ID", .headers = {"客户单号"}, .width = twips(1440), .alignment = left},
        {.key = "Order_Remark", .headers = {"订位说明"}, .width = twips(1800), .alignment = left},
    });
    m_grid->setEditable(false);
    QHeaderView* header = m_grid->view()->horizontalHeader();
    // A 25-pixel size hint gives a 30-pixel minimum header.
    header->setMinimumHeight(header->sizeHint().height() * 6 / 5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Keeps m_rows in step with each row the grid moves by dragging.
    connect(m_grid, &grid::Grid::rowMoved, this, &RundownEditor::rowMoved);

    // Starting mask only; load() replaces it from the row count.
    initToolbarForProgram(kRundownProgram, QStringLiteral("000010000000"));
    if (!m_isNew) {
        // Found by medium and day; a run-down deleted meanwhile has no key and its save fails.
        const auto id = core::Reported(this, [&] { return store().listId(m_mediaId, m_showDate); });
        if (id && id->has_value())
            m_listId = **id;
    }
    load();
    // Dragging is decided once: a later refresh does not switch it on.
    m_grid->setRowDragEnabled(m_grid->rowCount() > 0 && hasChangeRight());
    // Renumbers every slot. This may mark the document changed, which is why clearChanged follows.
    if (m_grid->rowCount() > 0)
        renumber(std::nullopt);
    // The numbering at opening is no change of the user's.
    clearChanged();
}

// Each call builds a store with this window's rights in place of the session's.
RundownStore RundownEditor::store() const
{
    UserContext u = UserContext::fromSession(Session::current());
    u.rights = rights();
    return RundownStore(Session::current().db(), u);
}

bool RundownEditor::isWritable() const { return DocumentWindow::isWritable() && hasChangeRight(); }

void RundownEditor::load()
{
    // A failed read leaves m_rows and the grid as they were. The mask below still follows the
    // current row count.
    auto spots = core::Reported(this, [&] { return store().spots(m_mediaId, m_showDate); });
    if (spots) {
        BuiltRundown built = buildRundown(*spots, !m_isNew);
        m_rows = std::move(built.rows);
        fill();
        if (built.faulty)
            ui::information(this, windowTitle(), kRundownFaultText);
    }
    // With rows, the mask is 000101000110: the fourth, sixth and eleventh flags follow the row
    // count.
    const QString a = m_grid->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    setToolbarMask(QStringLiteral("000") + a + QStringLiteral("0") + a + QStringLiteral("0001") + a +
                   QStringLiteral("0"));
}

void RundownEditor::fill()
{
    grid::Grid::UpdateBlock bulk(m_grid);
    // The grid gets exactly one row per m_rows entry, and the indices must stay aligned.
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const RundownRow& r = m_rows[size_t(i)];
        m_grid->setValue(i, QStringLiteral("Kind"), r.slot ? QStringLiteral("1") : QStringLiteral("0"));
        m_grid->setValue(i, QStringLiteral("Daypart_ID"), QString::number(r.daypartId));
        m_grid->setValue(i, QStringLiteral("Length"), r.length);
        m_grid->setValue(i, QStringLiteral("PIB"), r.pib);
        // Slot rows get only period and programme text, a tinted background and bold; spot columns
        // stay empty.
        if (r.slot) {
            m_grid->setValue(i, QStringLiteral("TimePeriod"), r.timePeriod);
            m_grid->setValue(i, QStringLiteral("Program"), r.program);
            m_grid->setRowColors(i, kSlotBack);
            m_grid->setRowBold(i, true);
            continue;
        }
        m_grid->setValue(i, QStringLiteral("Item"), QString::number(r.item));
        m_grid->setValue(i, QStringLiteral("ID"), QString::number(r.id));
        m_grid->setValue(i, QStringLiteral("Product_Name"), r.productName);
        m_grid->setValue(i, QStringLiteral("Type_Code"), r.typeCode);
        m_grid->setValue(i, QStringLiteral("Order_ID"), r.orderId);
        m_grid->setValue(i, QStringLiteral("Order_Remark"), r.orderRemark);
        if (r.marked)
            m_grid->setCellColors(i, 0, kMarked);
    }
    // Pos and Flag are written by showPositions alone, so renumbering can refresh them without a
    // full fill.
    showPositions();
}

void RundownEditor::showPositions()
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const RundownRow& r = m_rows[size_t(i)];
        if (r.slot)
            continue;
        m_grid->setValue(i, QStringLiteral("Pos"), r.pos);
        // Flag is "1" for a numbered spot and empty otherwise.
        m_grid->setValue(i, QStringLiteral("Flag"), r.numbered ? QStringLiteral("1") : QString());
    }
}

void RundownEditor::renumber(std::optional<int> daypartId)
{
    // Passes the slot id, or nullopt for every slot, and marks a change only when renumberRundown
    // reports one.
    if (renumberRundown(m_rows, daypartId))
        markChanged();
    showPositions();
}

void RundownEditor::reload()
{
    EditorWaitCursor wait;
    // Unlike the constructor, a reload does not clear the changed state, so renumbering here
    // counts as a change.
    load();
    if (m_grid->rowCount() > 0)
        renumber(std::nullopt);
}

void RundownEditor::rowMoved(int from, int to)
{
    // The grid has already moved its row; m_rows is moved to match before the check.
    moveRundownRow(m_rows, from, to);
    if (const auto refusal = rowMoveRefusal(m_rows, to)) {
        // On refusal, both m_rows and the grid are moved back, the cursor returns to the original
        // row, and the reason is shown.
        moveRundownRow(m_rows, to, from);
        m_grid->moveRow(to, from);
        m_grid->setCurrentCell(from, m_grid->columnByKey(QStringLiteral("Pos")));
        ui::critical(this, windowTitle(), *refusal);
        return;
    }
    // Renumbers only the slot of the spot now at `to`.
    renumber(m_rows[size_t(to)].daypartId);
}

bool RundownEditor::saveRundown()
{
    // A misnumbered row stops the save, and the cursor goes to its Pos cell.
    if (const auto wrong = firstMisnumberedRow(m_rows)) {
        ui::information(this, windowTitle(), kRundownOrderText);
        m_grid->setCurrentCell(*wrong, m_grid->columnByKey(QStringLiteral("Pos")));
        m_grid->setFocus();
        return false;
    }
    std::vector<RundownPosition> positions;
    for (const RundownRow& r : m_rows)
        if (!r.slot)
            positions.push_back({r.orderId, r.item, r.id, r.pos.toInt()});
    // The lambda scopes the wait cursor to the store call, so it is restored before any message
    // box.
    Result<SavedRundown> saved = [&] {
        EditorWaitCursor wait;
        return store().save(m_mediaId, m_showDate, m_isNew, positions);
    }();
    if (!saved) {
        const StoreError& e = saved.error();
        // A refusal is shown as information, and every other error as critical; either way nothing
        // in the editor changes.
        if (e.kind == StoreError::Kind::Refused)
            ui::information(this, windowTitle(), e.text);
        else
            ui::critical(this, windowTitle(), e.text);
        return false;
    }
    clearChanged();
    ui::information(this, windowTitle(), QStringLiteral("保存成功！"));
    core::ReportLogError(this, saved->logError);
    // Clears the marks in both m_rows and grid column 0.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        m_rows[size_t(i)].marked = false;
        m_grid->setCellColors(i, 0, QColor());
    }
    m_isNew = false;
    m_listId = saved->listId;
    return true;
}

void RundownEditor::runCommand(core::ToolbarKey key)
{
    // Save writes whether or not anything was dragged: a new run-down is
    // stored as it was numbered.
    if (key == core::ToolbarKey::Save) {
        // Save is taken before DocumentWindow sees it, so it always reaches saveRundown.
        saveRundown();
        return;
    }
    DocumentWindow::runCommand(key);
}

void RundownEditor::documentCommand(core::ToolbarKey key)
{
    switch (key) {
    case core::ToolbarKey::Refresh:
        reload();
        break;
    case core::ToolbarKey::Find:
        // Find opens only when there are rows.
        if (m_grid->rowCount() > 0) {
            dialogs::FindDialog dialog(this);
            dialog.IniForm(*m_grid, 1);
            dialog.exec();
        }
        break;
    case core::ToolbarKey::Print:
        PrintRundown(this, printJob());
        break;
    case core::ToolbarKey::Log:
        // The log is shown only when the hook is set; it is keyed by m_listId, which is 0 for a
        // run-down never saved.
        if (core::hooks().showLog)
            core::hooks().showLog(this, kRundownProgram, QString::number(m_listId));
        break;
    default:
        break;
    }
}

RundownPrintJob RundownEditor::printJob() const
{
    RundownPrintJob job;
    job.caption = windowTitle();
    job.mediaId = m_mediaId;
    job.showDate = m_showDate;
    // A run-down not yet saved prints with key 0.
    job.listId = m_isNew ? 0 : m_listId;
    job.fromEditor = true;
    job.rows = rundownPrintRows(*m_grid);
    return job;
}

void RundownEditor::documentClosed()
{
    // Clears the pointer only when it still refers to this editor.
    if (theEditor().data() == this)
        theEditor() = nullptr;
}

} // namespace k7::airing
