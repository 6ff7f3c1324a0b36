/*
 * Builds frm0504: a list of active orders of the user's clients, narrowed by monitorAuditedLines,
 * and a detail grid of the current order's spots mirrored in a MonitorDetail (m_spots). Grid edits
 * reach m_spots through the edit guard and cellEdited, the buttons tick rows and set the aired
 * state, and m_spots keeps the marks that saveMonitoring writes through MonitorStore before
 * clearing them. The first character of rights() decides whether changes are allowed, gating the
 * aired and missed buttons, reason and remark edits and the close prompt. Print on the list tab
 * fills the show_tv template with the order's proof rows.
 */
#include "airing/MonitorWindow.h"

#include "airing/data/MonitorProof.h"
#include "airing/data/OrderTabQuery.h"
#include "airing/OrderTab.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/workbook/Output.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

const QString kMonitorTick = QStringLiteral("Tick");
// The ChangeFlag column shows "1" on rows changed since the last save; a successful save blanks it
// again.
const QString kMonitorMark = QStringLiteral("ChangeFlag");
const QString kMonitorState = QStringLiteral("Show_Flag");
const QString kMonitorReason = QStringLiteral("Reason");
const QString kMonitorRemark = QStringLiteral("Show_Remark");
const QString kMonitorSaved = QStringLiteral("修改保存成功!");

// Active orders of the user's clients; no other scope narrows the list.
SqlFragment monitorBaseCondition()
{
    const SqlFragment scope = monitorOrderCondition(UserContext::fromSession(Session::current()));
    return QStringLiteral("Where ") + scope + QStringLiteral(" ");
}

// Columns: an editable tick box, three hidden keys, the spot's fields, the air date, the state,
// then an editable reason and remark capped at the store's widths.
std::vector<grid::Column> monitorDetailColumns()
{
    std::vector<grid::Column> cols;
    const auto add = [&](const QString& key, const QString& header, int twips) {
        cols.push_back(orderTabDetailColumn(key, header, twips));
    };
    add(kMonitorTick, QString(), 300);
    cols.back().type = grid::DataType::Boolean;
    cols.back().alignment = Qt::AlignCenter;
    // The column is editable, but the edit guard in the constructor still decides per cell.
    cols.back().editable = true;
    // The row's mark and the spot's key ride along hidden.
    for (const QString& key : {kMonitorMark, QStringLiteral("ID"), QStringLiteral("Item")}) {
        add(key, QString(), 900);
        cols.back().hidden = true;
    }
    add(QStringLiteral("ProductName"), QStringLiteral("产品名称"), 3000);
    add(QStringLiteral("Length"), QStringLiteral("长度"), 900);
    add(QStringLiteral("Daypart_ID"), QStringLiteral("时段代号"), 900);
    add(QStringLiteral("Start_Time"), QStringLiteral("开始时间"), 900);
    add(QStringLiteral("End_Time"), QStringLiteral("结束时间"), 900);
    add(QStringLiteral("Program_Name"), QStringLiteral("节目名称"), 1605);
    add(QStringLiteral("Position"), QStringLiteral("时段位置"), 900);
    add(QStringLiteral("PIB"), QStringLiteral("指定位置"), 900);
    add(QStringLiteral("DayOfWeek"), QStringLiteral("播出星期"), 1500);
    // For i from 1 to 10, the first five give c_Field1..5 and the rest n_Field(i-5); i=7 gives key
    // n_Field2 headed 说明7.
    for (int i = 1; i <= 10; ++i)
        add(QStringLiteral("%1_Field%2").arg(i <= 5 ? QLatin1Char('c') : QLatin1Char('n')).arg(i <= 5 ? i : i - 5),
            QStringLiteral("说明%1").arg(i), 900);
    add(QStringLiteral("Show_Date"), QStringLiteral("播出日期"), 1200);
    cols.back().format = QStringLiteral("####-##-##");
    add(kMonitorState, QStringLiteral("播出状态"), 1005);
    add(kMonitorReason, QStringLiteral("错漏播原因"), 1500);
    cols.back().editable = true;
    cols.back().maxLength = kMonitorReasonWidth;
    add(kMonitorRemark, QStringLiteral("备注"), 1500);
    cols.back().editable = true;
    cols.back().maxLength = kMonitorRemarkWidth;
    return cols;
}

// Buttons start disabled; tabShown enables them when the detail tab is shown.
QPushButton* monitorButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setEnabled(false);
    row->addWidget(b);
    return b;
}

} // namespace

MonitorWindow::MonitorWindow(QWidget* parent)
    : OrderTabWindow(kMonitorProgram, QStringLiteral("广告监播管理查询"), monitorBaseCondition(),
                     OrderTabLook::Airing, parent),
      m_detail(detailGrid())
{
    setObjectName(QStringLiteral("frm0504"));
    setWindowTitle(kMonitorCaption);
    // Ctrl+S runs the toolbar Save command, which reaches save() and so saveMonitoring.
    addKey({Qt::Key_S, KeyTable::Ctrl, {int(core::ToolbarCommand::Save)}, KeyAction::Command, core::ToolbarKey::Save});

    m_detail->setColumns(monitorDetailColumns());
    m_detail->setEditable(true);
    m_detail->setSelectionMode(grid::Grid::Selection::Cells);
    m_detail->setSortMode(grid::Grid::SortMode::None);
    // Columns up to Program_Name stay frozen; loadDetail sets this again after applying the detail
    // settings.
    m_detail->setFrozenColumns(m_detail->columnByKey(QStringLiteral("Program_Name")));
    // The tick is always editable; reason and remark only when m_spots.canEdit allows that field
    // under the current rights; every other cell is read-only. Keys compare case-insensitively.
    m_detail->setEditGuard([this](int row, int c) {
        const QString key = m_detail->columnKey(c);
        if (key.compare(kMonitorTick, Qt::CaseInsensitive) == 0)
            return true;
        const bool reason = key.compare(kMonitorReason, Qt::CaseInsensitive) == 0;
        const bool remark = key.compare(kMonitorRemark, Qt::CaseInsensitive) == 0;
        using F = MonitorDetail::Field;
        return (reason || remark) && m_spots.canEdit(row, reason ? F::Reason : F::Remark, mayChange());
    });
    // Every cell change, typed or pasted, goes to cellEdited, which checks again against m_spots.
    connect(m_detail, &grid::Grid::cellChanged, this, &MonitorWindow::cellEdited);

    auto* commands = new QHBoxLayout;
    m_selectAll = monitorButton(this, commands, "cmdSelectAll", "全选");
    m_clearTicks = monitorButton(this, commands, "cmdCancelSelect", "取消选择");
    m_aired = monitorButton(this, commands, "cmdConfirmChange", "播出成功");
    m_missed = monitorButton(this, commands, "cmdChangeFialed", "播出失败");
    m_reset = monitorButton(this, commands, "cmdResetStatus", "重置状态");
    commands->addStretch();
    // The button row is appended below the window's vertical layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(commands);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { setTicks(true); });
    connect(m_clearTicks, &QPushButton::clicked, this, [this] { setTicks(false); });
    connect(m_aired, &QPushButton::clicked, this, [this] { markTicked(true); });
    connect(m_missed, &QPushButton::clicked, this, [this] { markTicked(false); });
    // Reset reloads the current order's spots from the store, replacing m_spots and so dropping
    // unsaved ticks, marks and edits.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        ui::BusyCursor busy;
        loadDetail(grid()->currentRow());
    });
    load();
}

MonitorStore MonitorWindow::store() const
{
    // The rights the window took at load, whatever window the session serves now.
    UserContext user = UserContext::fromSession(Session::current());
    user.rights = rights();
    return MonitorStore(Session::current().db(), user);
}

bool MonitorWindow::mayChange() const
{
    // A rights string beginning "1" allows changes; one beginning with anything else, or an empty
    // one, does not.
    return rights().startsWith(QLatin1Char('1'));
}

SqlFragment MonitorWindow::listCondition() const
{
    return monitorAuditedLines();
}

bool MonitorWindow::readList()
{
    const bool ok = OrderTabWindow::readList();
    // No order: the detail and what it held are gone.
    if (ok && grid()->rowCount() == 0)
        m_spots.load({});
    return ok;
}

void MonitorWindow::tabShown(int index)
{
    // Tab index 1 is the detail; its buttons work only there, and aired and missed also need the
    // change right.
    const bool detail = index == 1;
    for (QPushButton* b : {m_selectAll, m_clearTicks, m_reset})
        b->setEnabled(detail);
    m_aired->setEnabled(detail && mayChange());
    m_missed->setEnabled(detail && mayChange());
    // Save follows the tab: the mask asks which one is shown.
    applyState(grid()->rowCount() > 0);
}

QString MonitorWindow::stateMask(bool hasRows) const
{
    QString mask = OrderTabWindow::stateMask(hasRows);
    // The mask is indexed from zero while commands count from one; Save is on only while the
    // detail is shown.
    mask[int(core::ToolbarCommand::Save) - 1] = detailShown() ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

void MonitorWindow::loadDetail(int row)
{
    // A row out of range and an order without an Order_ID both empty the detail.
    const QString orderId = row >= 0 && row < grid()->rowCount() ? grid()->text(row, QStringLiteral("Order_ID")) : QString();
    if (orderId.isEmpty()) {
        // m_spots is cleared with the grid so grid rows and spots keep the same indexes.
        m_spots.load({});
        m_detail->setRowCount(0);
        return;
    }
    applyDetailSettings(row, [this](const QString& mediaType) {
        return store().detailSettings(mediaType);
    });
    m_detail->setFrozenColumns(m_detail->columnByKey(QStringLiteral("Program_Name")));
    // One store serves both reads, so the spots and the reason list come from the same session and
    // rights.
    const MonitorStore spotStore = store();
    auto spots = core::Reported(this, [&] { return spotStore.spots(orderId); });
    auto reasons = core::Reported(this, [&] { return spotStore.reasons(); });
    if (!spots || !reasons) {
        // The next look at the tab reads again.
        markDetailStale();
        return;
    }
    // An empty lookup table leaves the reason to be typed.
    m_detail->changeColumn(m_detail->columnByKey(kMonitorReason), [&](grid::Column& c) {
        c.editor = reasons->isEmpty() ? grid::Editor::Text : grid::Editor::Combo;
        // The reasons become the combo's choices joined with '|'.
        c.comboList = reasons->join(QLatin1Char('|'));
    });
    // m_spots takes the spots before the rows are sized, since showSpot reads m_spots by grid row
    // index.
    m_spots.load(std::move(*spots));
    grid::Grid::UpdateBlock block(m_detail);
    m_detail->setRowCount(m_spots.size());
    for (int r = 0; r < m_spots.size(); ++r)
        showSpot(r);
}

void MonitorWindow::showSpot(int r)
{
    const MonitorSpot& s = m_spots.spot(r);
    // The mark cell holds "1" for a marked spot and is empty otherwise; the state shows the aired
    // or the missed text.
    const std::pair<QString, QString> cells[] = {
        {kMonitorMark, m_spots.marked(r) ? QStringLiteral("1") : QString()},
        {QStringLiteral("ID"), QString::number(s.id)},
        {QStringLiteral("Item"), QString::number(s.item)},
        {QStringLiteral("ProductName"), s.productName},
        {QStringLiteral("Length"), s.length},
        {QStringLiteral("Daypart_ID"), s.daypartId},
        {QStringLiteral("Start_Time"), orderTabClock(s.startTime)},
        {QStringLiteral("End_Time"), orderTabClock(s.endTime)},
        {QStringLiteral("Program_Name"), s.programName},
        {QStringLiteral("Position"), s.position},
        {QStringLiteral("PIB"), s.pib},
        {QStringLiteral("DayOfWeek"), s.dayOfWeek},
        {QStringLiteral("Show_Date"), s.showDate},
        {kMonitorState, s.aired ? kMonitorAiredText : kMonitorMissedText},
        {kMonitorReason, s.reason},
        {kMonitorRemark, s.remark},
    };
    for (const auto& [key, text] : cells)
        m_detail->setText(r, key, text);
    // c_Field1..5 and n_Field1..5, as the store read them.
    for (int i = 0; i < 10; ++i)
        m_detail->setText(r, QStringLiteral("%1_Field%2").arg(i < 5 ? QLatin1Char('c') : QLatin1Char('n')).arg(i % 5 + 1),
                          i < 5 ? s.textFields.value(i) : s.numberFields.value(i - 5));
    // The tick is set as a check state, not as text.
    m_detail->setChecked(r, m_detail->columnByKey(kMonitorTick), m_spots.ticked(r));
}

void MonitorWindow::setTicks(bool on)
{
    // m_spots changes first, so if setChecked raises cellChanged, cellEdited finds both sides
    // agree and leaves the tick alone.
    m_spots.tickAll(on);
    const int c = m_detail->columnByKey(kMonitorTick);
    for (int r = 0; r < m_detail->rowCount(); ++r)
        m_detail->setChecked(r, c, on);
}

void MonitorWindow::markTicked(bool aired)
{
    // Without the change right, or when setTickedAired returns false, the grid stays as it was.
    if (!mayChange() || !m_spots.setTickedAired(aired))
        return;
    // Only ticked rows get the new state text and the change mark.
    for (int r = 0; r < m_spots.size(); ++r)
        if (m_spots.ticked(r)) {
            m_detail->setText(r, kMonitorState, aired ? kMonitorAiredText : kMonitorMissedText);
            m_detail->setText(r, kMonitorMark, QStringLiteral("1"));
        }
}

void MonitorWindow::cellEdited(int row, int column)
{
    // Rows beyond the loaded spots are ignored.
    if (row < 0 || row >= m_spots.size())
        return;
    const QString key = m_detail->columnKey(column);
    if (key.compare(kMonitorTick, Qt::CaseInsensitive) == 0) {
        // The tick flips only when grid and m_spots disagree, so a repeated signal cannot flip it
        // back.
        if (m_detail->isChecked(row, column) != m_spots.ticked(row))
            m_spots.toggleTick(row);
        return;
    }
    const bool reason = key.compare(kMonitorReason, Qt::CaseInsensitive) == 0;
    if (!reason && key.compare(kMonitorRemark, Qt::CaseInsensitive) != 0)
        return;
    using F = MonitorDetail::Field;
    // Accepted edits are marked so the save picks them up.
    if (m_spots.edit(row, reason ? F::Reason : F::Remark, m_detail->text(row, column), mayChange()))
        m_detail->setText(row, kMonitorMark, QStringLiteral("1"));
    else  // a paste where no edit may go: the spot's own value comes back
        m_detail->setText(row, key, reason ? m_spots.spot(row).reason : m_spots.spot(row).remark);
}

bool MonitorWindow::saveMonitoring()
{
    ui::BusyCursor busy;
    // With nothing changed no write is made, but the saved message still shows.
    if (m_spots.changed()) {
        auto saved = store().save(m_spots.marks());
        if (!saved) {
            // Marks and edits stay, so the user can save again.
            ui::information(this, caption(), saved.error().text);
            if (saved.error().connectionLost)
                core::OfferReconnect(this, saved.error());
            return false;
        }
        // m_spots forgets its changes first, then every row's mark cell is blanked.
        m_spots.saved();
        for (int r = 0; r < m_detail->rowCount(); ++r)
            m_detail->setText(r, kMonitorMark, QString());
        // The spots are already written here; a log error is only reported and does not fail the
        // save.
        core::ReportLogError(this, saved->logError);
    }
    ui::information(this, caption(), kMonitorSaved);
    return true;
}

bool MonitorWindow::canClose()
{
    // With nothing changed, or no right to save, the window closes without asking.
    if (!m_spots.changed() || !mayChange())
        return true;
    // Yes closes only if the save succeeds; No closes without saving; Cancel or any other answer
    // keeps the window open.
    switch (ui::messages().show(this, ui::Icon::None, caption(), QStringLiteral("数据已被修改,是否保存其修改的内容?"),
                                ui::Buttons::YesNoCancel, ui::Answer::Yes)) {
    case ui::Answer::Yes: return saveMonitoring();
    case ui::Answer::No: return true;
    default: return false;
    }
}

void MonitorWindow::runCommand(core::ToolbarKey key)
{
    // Every command but Print goes to the base window.
    if (key != core::ToolbarKey::Print) {
        OrderTabWindow::runCommand(key);
        return;
    }
    // The proof is the list's: on the detail tab Print does nothing.
    if (!detailShown())
        printProof();
}

void MonitorWindow::printProof()
{
    // With no current order Print does nothing.
    const QString orderId = currentKey();
    if (orderId.isEmpty())
        return;
    const QString path = xl::templatePath(QStringLiteral("show_tv"));
    // The template is checked before any data is read.
    if (!QFile::exists(path)) {
        ui::messages().show(this, ui::Icon::Information, QString(), xl::missingTemplateText(QStringLiteral("报表"), path),
                            ui::Buttons::Ok, ui::Answer::Ok);
        return;
    }
    auto rows = core::Reported(this, [&] { return readProofRows(Session::current().db(), orderId); });
    if (!rows)
        return;
    // No proof rows: the user is told, and focus goes back to the list.
    if (rows->empty()) {
        ui::information(this, caption(), QStringLiteral("没有资料可以打印!"));
        grid()->setFocus();
        return;
    }
    // The print is logged before the output runs.
    core::WriteLog(kMonitorProgram, QString(), QStringLiteral("打印"), QString(), this);
    // The sheet is stamped with the current time as yyyy-MM-dd hh:mm, and the output is named
    // show_tv_ followed by the order ID.
    ProofSheet sheet(std::move(*rows), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    output::RunWithProgress(sheet, {orderId}, output::OutputOptions{}, caption(), QStringLiteral("show_tv_") + orderId);
}

void registerMonitorWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0504"), [](QWidget* p) { return new MonitorWindow(p); });
}

} // namespace k7::airing
