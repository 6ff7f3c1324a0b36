/*
 * Implements the dialog that edits an approval workflow: a step grid on the first tab and one
 * participant grid on each later tab (Dept_ID, Title, User_ID, Group_ID), where each participant
 * row is tied to a step by a hidden step number. The constructor loads the workflow through
 * FlowStore, and render writes it into the grids. Edits then live only in the grids; insertStep
 * and deleteRow collect the grids into a Workflow, change it and render it again. m_loading
 * silences the change handlers while render fills the grids, and save has FlowStore check the
 * collected workflow before writing it.
 */
#include "admin/FlowEditor.h"

#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

using grid::Column;
using grid::DataType;
using grid::Grid;
using grid::twips;

namespace {

// The two texts the Flag combo offers. render and collect map them to stored values 0 and 1, so
// they must match on both sides.
const QString kSerial = QStringLiteral("串行");
const QString kParallel = QStringLiteral("并行");

// One row of kDetails per participant kind. Its index is the ParticipantKind, the tab index minus
// one and the index into m_detail.
struct DetailDef {
    const char* key;
    const char* header;
    const char* tab;
    const char* pick;  // the catalogue's pick list
};
const DetailDef kDetails[4] = {
    {"Dept_ID", "部门代号(空白表示所有部门)", "部门限制", "FlowDept"},
    {"Title", "职务(空白表示所有职务)", "职务限制", "FlowTitle"},
    {"User_ID", "人员代号(空白表示所有人员)", "人员限制", "FlowUser"},
    {"Group_ID", "用户组代号(空白表示所有用户组)", "用户组限制", "FlowGroup"},
};

// The step grid's four check columns. render and collect pair them by index with lock, daypart,
// payment and booking.
const char* const kCheckKeys[4] = {"Lock_Flag", "Daypart_Flag", "Payment_Flag", "Booking_Flag"};

// Builds a grid column; the width is given in twips and converted by grid::twips.
Column col(const char* key, const char* header, int widthTwips, DataType type = DataType::Text)
{
    Column c;
    c.key = QLatin1String(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(widthTwips);
    c.type = type;
    return c;
}

// Unpacks a stored colour with red in the low byte, green in the next and blue in the third. For
// example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. kNoColor maps to an invalid
// QColor, which leaves the cell uncoloured.
QColor toQColor(qint32 v)
{
    return v == kNoColor ? QColor() : QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Packs a QColor the reverse way from toQColor and drops alpha.
qint32 fromQColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The colour a cell shows: none while its text does not read.
qint32 shownColor(const QString& text)
{
    const Result<qint32> c = ColorFromText(text);
    return c ? *c : kNoColor;
}

// A stored number a cell shows (heldValue) reads back as unread while the
// cell still shows the mark.
Held<int> heldOf(const QVariant& cell)
{
    // Text that does not parse as an integer, such as the unread mark, fails toInt, so ok stays
    // false.
    bool ok = false;
    const int n = cell.toInt(&ok);
    return ok ? Held<int>(n) : Held<int>::unread();
}

} // namespace

FlowEditor::FlowEditor(const QString& rights, QWidget* parent)
    : ui::RecordDialog(parent)
{
    ui::BusyCursor busy;
    setObjectName(QStringLiteral("frmFlow"));
    setWindowTitle(QStringLiteral("流程设置"));
    // Only the first character of rights decides editing; any other value opens the dialog for
    // viewing.
    m_editable = rights.left(1) == QLatin1String("1");
    // The default picker shows the kind's catalogue pick list and takes the first cell of the
    // first row picked. Cancelling, an empty answer or an empty first row gives nullopt, so the
    // cell is left as it was.
    m_picker = [this](ParticipantKind kind) -> std::optional<QString> {
        const DetailDef& d = kDetails[kind];
        const auto answer = dialogs::ShowCataloguePick(QLatin1String(d.pick), this);
        if (!answer || answer->isEmpty() || answer->first().isEmpty())
            return std::nullopt;
        return answer->first().first();
    };
    // The grids and buttons must exist before loading, because load failure and read-only mode
    // both change them.
    build();

    Session& s = Session::current();
    FlowStore store(s.db(), UserContext::fromSession(s));
    DbError error;
    if (!store.load(m_flow, &error)) {
        ui::critical(this, QStringLiteral("错误"), error.text);
        // Saving what could not be read would wipe the stored steps.
        m_editable = false;
        m_flow = Workflow();
    }
    // Selects the first step so the participant tabs filter to it.
    render(m_flow, 0);
    // A viewer keeps only the close button; the grids also refuse edits, so the cell handlers
    // never mark the dialog changed.
    if (!m_editable) {
        for (QPushButton* b : {m_insert, m_add, m_del, m_ok})
            b->hide();
        m_cancel->setText(QStringLiteral("关闭"));
        m_cancel->setAccessibleName(m_cancel->text());
        m_steps->setEditable(false);
        for (Grid* g : m_detail)
            g->setEditable(false);
    }
    m_tabs->setCurrentIndex(0);
    // Sets the buttons once for the first tab, since render ran with m_loading set and skipped the
    // currentCellChanged handler.
    updateButtons();
}

void FlowEditor::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));

    m_steps = new Grid(m_tabs);
    m_steps->setObjectName(QStringLiteral("vsgFlow"));
    m_steps->setAccessibleName(QStringLiteral("订单流程"));
    // Item shows the row number, and setFixedColumns(1) keeps it in view, so a step's number is
    // always its position.
    Column item = col("Item", "节点", 480, DataType::Integer);
    item.alignment = Qt::AlignCenter;
    Column flag = col("Flag", "节点类型", 840);
    flag.editor = grid::Editor::Combo;
    flag.comboList = kSerial + QLatin1Char('|') + kParallel;
    Column color = col("Color", "状态颜色", 1200);
    color.editor = grid::Editor::Button;
    Column title = col("Flow_Title", "状态名称", 1140);
    // The typing limit comes from the stored column's type, so the grid cannot take more than the
    // table holds.
    title.maxLength = flowStepTable().column(QStringLiteral("Flow_Title"))->type.typingWidth();
    Column remark = col("Remark", "备注", 900);
    remark.maxLength = flowStepTable().column(QStringLiteral("Remark"))->type.typingWidth();
    m_steps->setColumns({item, title, flag, color, col("Lock_Flag", "订单锁定", 855, DataType::Boolean),
                         col("Daypart_Flag", "审核时段", 810, DataType::Boolean),
                         col("Payment_Flag", "帐款锁定", 840, DataType::Boolean),
                         col("Booking_Flag", "媒介订单", 885, DataType::Boolean), remark});
    m_steps->setFixedColumns(1);
    m_steps->setStretchLastColumn(true);
    m_steps->setSortMode(Grid::SortMode::None);
    m_steps->setEditable(true);
    // Each step row's tooltip is its remark text.
    m_steps->setToolTipProvider([this](int row, int) { return m_steps->text(row, QStringLiteral("Remark")); });
    m_tabs->addTab(m_steps, QStringLiteral("订单流程"));

    // Builds one participant grid per kind, in kDetails order.
    for (int k = 0; k < 4; ++k) {
        const DetailDef& d = kDetails[k];
        auto* g = new Grid(m_tabs);
        g->setObjectName(QStringLiteral("vsgDetail_%1").arg(k));
        g->setAccessibleName(QString::fromUtf8(d.tab));
        Column fixed = col("Fixed", "", 345);
        // Column 1 holds the step number of the row, column 2 the participant value. render,
        // collect, filterDetails and appendParticipant all address these columns by index.
        Column it = col("Item", "", 0, DataType::Integer);
        it.hidden = true;
        Column value = col(d.key, d.header, 1530);
        value.editor = grid::Editor::Button;
        value.maxLength = participantTable(ParticipantKind(k)).column(QLatin1String(d.key))->type.typingWidth();
        g->setColumns({fixed, it, value});
        g->setFixedColumns(1);
        g->setStretchLastColumn(true);
        g->setSortMode(Grid::SortMode::None);
        g->setEditable(true);
        // The grid sits at detail index k and at tab k + 1, because tab 0 is the step grid.
        m_detail[size_t(k)] = g;
        m_tabs->addTab(g, QString::fromUtf8(d.tab));
        // k is captured by value, so each grid's button opens its own kind's pick list.
        connect(g, &Grid::cellButtonClicked, this, [this, k](int row, int) { pickParticipant(k, row); });
        // Participant edits only mark the dialog changed; they need no repainting.
        connect(g, &Grid::cellChanged, this, [this] {
            if (!m_loading)
                m_changed = true;
        });
    }

    m_insert = ui::namedButton(this, QStringLiteral("cmdInsert"), QStringLiteral("插入行"));
    m_add = ui::namedButton(this, QStringLiteral("cmdAdd"), QStringLiteral("追加行"));
    m_del = ui::namedButton(this, QStringLiteral("cmdDel"), QStringLiteral("删除行"));
    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    for (QPushButton* b : {m_insert, m_add, m_del, m_ok, m_cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_insert);
    buttons->addWidget(m_add);
    buttons->addWidget(m_del);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    // Switching tabs reruns updateButtons, which filters the participant grid to the current step.
    connect(m_tabs, &QTabWidget::currentChanged, this, &FlowEditor::updateButtons);
    connect(m_steps, &Grid::currentCellChanged, this, [this] {
        if (!m_loading)
            updateButtons();
    });
    // Of the step columns, only Color has a button editor; the check keeps other button clicks
    // from opening the colour dialog.
    connect(m_steps, &Grid::cellButtonClicked, this, [this](int row, int c) {
        if (m_steps->columnKey(c) == QLatin1String("Color"))
            pickColor(row);
    });
    // Edits made while render fills the grid are not user changes, so they leave m_changed and the
    // colours alone.
    connect(m_steps, &Grid::cellChanged, this, [this](int row, int c) {
        if (m_loading)
            return;
        m_changed = true;
        const QString key = m_steps->columnKey(c);
        if (key == QLatin1String("Color"))
            paintColor(row);
        // At most one step locks the order and one the payment.
        if ((key == QLatin1String("Lock_Flag") || key == QLatin1String("Payment_Flag")) && m_steps->isChecked(row, c))
            for (int r = 0; r < m_steps->rowCount(); ++r)
                if (r != row)
                    m_steps->setChecked(r, c, false);
    });
    connect(m_insert, &QPushButton::clicked, this, &FlowEditor::insertStep);
    connect(m_add, &QPushButton::clicked, this, &FlowEditor::appendParticipant);
    connect(m_del, &QPushButton::clicked, this, &FlowEditor::deleteRow);
    // The dialog closes only when save succeeds, so a refused save keeps the edits on screen.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (save())
            closeWithoutAsking(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, &FlowEditor::reject);
}

// Rewrites every grid from flow and makes row current the current step when it is in range. It is
// the only way insertStep and deleteRow show their results.
void FlowEditor::render(const Workflow& flow, int current)
{
    // Setting m_loading stops every cellChanged and currentCellChanged handler from reacting to
    // these writes.
    m_loading = true;
    {
        Grid::UpdateBlock block(m_steps);
        m_steps->setRowCount(static_cast<int>(flow.steps.size()));
        for (int r = 0; r < m_steps->rowCount(); ++r) {
            const FlowStep& s = flow.steps[size_t(r)];
            // The row data carries the values the grid does not show (loaded number, dept flag,
            // company flag), in the order collect reads them back.
            m_steps->setRowData(r, QVariantList{QVariant::fromValue(s.loadedItem), QVariant::fromValue(s.deptFlag),
                                                QVariant::fromValue(s.companyFlag)});
            // The step number shown is the row index, so steps are renumbered from 0 after every
            // insert or delete.
            m_steps->setValue(r, QStringLiteral("Item"), r);
            m_steps->setValue(r, QStringLiteral("Flow_Title"), s.title);
            // An unread flag shows the unread mark. A stored value other than 0 or 1 shows an
            // empty cell, which collect later reads back as -1.
            m_steps->setValue(r, QStringLiteral("Flag"), s.flag.isUnread()        ? Money::unreadText()
                                                         : s.flag == Held<int>(0) ? kSerial
                                                         : s.flag == Held<int>(1) ? kParallel
                                                                                  : QString());
            // An unread colour shows the unread mark; readColors skips such cells and collect
            // keeps them unread.
            m_steps->setValue(r, QStringLiteral("Color"), s.color.isHeld() ? ColorToHexText(*s.color) : Money::unreadText());
            const bool checks[4] = {s.lock, s.daypart, s.payment, s.booking};
            for (int k = 0; k < 4; ++k)
                m_steps->setChecked(r, m_steps->columnByKey(QLatin1String(kCheckKeys[k])), checks[k]);
            m_steps->setValue(r, QStringLiteral("Remark"), s.remark);
            paintColor(r);
        }
    }
    for (int k = 0; k < 4; ++k) {
        Grid* g = m_detail[size_t(k)];
        const auto& list = flow.participants[size_t(k)];
        Grid::UpdateBlock block(g);
        g->setRowCount(static_cast<int>(list.size()));
        for (int r = 0; r < g->rowCount(); ++r) {
            // heldValue shows an unread step number as the mark, which heldOf reads back as
            // unread.
            g->setValue(r, 1, heldValue(list[size_t(r)].item));
            g->setValue(r, 2, list[size_t(r)].value);
        }
    }
    // Column 1 is Flow_Title, the first column to the right of the fixed Item column.
    if (current >= 0 && current < m_steps->rowCount())
        m_steps->setCurrentCell(current, 1);
    m_loading = false;
    // Filtering runs after m_loading is cleared and after the current row is set, so it uses the
    // new current step.
    filterDetails();
}

// Rebuilds a Workflow from the grids alone, carrying only asRead over from the loaded m_flow.
Workflow FlowEditor::collect() const
{
    Workflow w;
    w.asRead = m_flow.asRead;
    for (int r = 0; r < m_steps->rowCount(); ++r) {
        FlowStep s;
        const QVariantList carried = m_steps->rowData(r).toList();
        // Rows without the three carried values keep FlowStep defaults for them.
        if (carried.size() == 3) {
            s.loadedItem = carried[0].value<Held<int>>();
            s.deptFlag = carried[1].value<Held<int>>();
            s.companyFlag = carried[2].value<Held<int>>();
        }
        s.title = m_steps->value(r, QStringLiteral("Flow_Title")).toString();
        s.remark = m_steps->value(r, QStringLiteral("Remark")).toString();
        const QString flag = m_steps->value(r, QStringLiteral("Flag")).toString();
        // For example, the serial text gives 0, the parallel text gives 1, the unread mark stays
        // unread, and empty text gives -1.
        s.flag = flag == Money::unreadText() ? Held<int>::unread() : flag == kSerial ? 0 : flag == kParallel ? 1 : -1;
        const QString color = m_steps->value(r, QStringLiteral("Color")).toString();
        // Unreadable colour text becomes kNoColor through shownColor, so callers run readColors
        // first to refuse it instead.
        s.color = color == Money::unreadText() ? Held<qint32>::unread() : Held<qint32>(shownColor(color));
        bool* checks[4] = {&s.lock, &s.daypart, &s.payment, &s.booking};
        for (int k = 0; k < 4; ++k)
            *checks[k] = m_steps->isChecked(r, m_steps->columnByKey(QLatin1String(kCheckKeys[k])));
        w.steps.push_back(s);
    }
    // Participant rows are collected whether shown or hidden; each keeps the step number from its
    // hidden column.
    for (int k = 0; k < 4; ++k) {
        const Grid* g = m_detail[size_t(k)];
        for (int r = 0; r < g->rowCount(); ++r)
            w.participants[size_t(k)].push_back({heldOf(g->value(r, 1)), g->value(r, 2).toString()});
    }
    return w;
}

// Returns -1 when no step row is current, which every caller treats as "no step".
int FlowEditor::currentStep() const
{
    const int r = m_steps->currentRow();
    return r >= 0 && r < m_steps->rowCount() ? r : -1;
}

// Shows only the participant rows whose stored step number equals the current step; with no
// current step, step is -1.
void FlowEditor::filterDetails()
{
    const int step = currentStep();
    for (Grid* g : m_detail) {
        Grid::UpdateBlock block(g);
        for (int r = 0; r < g->rowCount(); ++r)
            g->setRowHidden(r, heldOf(g->value(r, 1)) != Held<int>(step));
    }
}

// Delete stays disabled on the last step row. Insert works only on the step tab and append only on
// a participant tab.
void FlowEditor::updateButtons()
{
    const bool stepsTab = m_tabs->currentIndex() == 0;
    const int step = currentStep();
    m_del->setEnabled(step != m_steps->rowCount() - 1);
    m_insert->setEnabled(stepsTab);
    m_add->setEnabled(!stepsTab);
    // Filtering is needed only when a participant grid is visible.
    if (!stepsTab)
        filterDetails();
}

// Colours the Color cell from its text; unreadable text clears the colour.
void FlowEditor::paintColor(int row)
{
    const int c = m_steps->columnByKey(QStringLiteral("Color"));
    m_steps->setCellColors(row, c, toQColor(shownColor(m_steps->value(row, c).toString())));
}

// Inserts at the current row. Row 0, the start step, and "no current row" are refused, so nothing
// can go before the start.
void FlowEditor::insertStep()
{
    const int k = currentStep();
    // Colours are checked first because collect would turn an unreadable colour into no colour.
    if (!m_editable || k < 1 || !readColors())
        return;
    Workflow w = collect();
    if (!InsertStep(w, k))
        return;
    // render makes row k current, so the caret lands on the row at the insert position.
    render(w, k);
    m_changed = true;
    updateButtons();
}

// Adds a participant row to the current tab's grid for the current step. Step 0 and the step tab
// itself are refused.
void FlowEditor::appendParticipant()
{
    const int step = currentStep();
    const int tab = m_tabs->currentIndex();
    if (!m_editable || tab < 1 || step < 1)
        return;
    Grid* g = m_detail[size_t(tab - 1)];
    const int r = g->addRow();
    // Tagging the row with the step keeps it visible under filterDetails and ties it to the step
    // when saved.
    g->setValue(r, 1, step);
    g->setCurrentCell(r, 2);
    m_changed = true;
}

void FlowEditor::deleteRow()
{
    if (!m_editable)
        return;
    const int tab = m_tabs->currentIndex();
    // On a participant tab only the current row is removed. A hidden current row belongs to
    // another step and is left alone.
    if (tab >= 1) {
        Grid* g = m_detail[size_t(tab - 1)];
        const int r = g->currentRow();
        if (r < 0 || r >= g->rowCount() || g->isRowHidden(r))
            return;
        g->removeRow(r);
        m_changed = true;
        return;
    }
    const int k = currentStep();
    if (k < 0)
        return;
    // Row 0 is the start step and the last row the finish step; neither may be removed.
    if (k == 0 || k == m_steps->rowCount() - 1) {
        ui::critical(this, windowTitle(), QStringLiteral("流程开始与完成节点不能删除!"));
        return;
    }
    // The colour check comes before collect, for the same reason as in insertStep.
    if (!readColors())
        return;
    Workflow w = collect();
    // A step whose number cannot be read has no orders standing at it.
    const Held<int>& loaded = w.steps[size_t(k)].loadedItem;
    if (loaded.isHeld() && *loaded >= 0) {
        const int stored = *loaded;
        Session& s = Session::current();
        FlowStore store(s.db(), UserContext::fromSession(s));
        DbError error;
        // Asks the database whether orders stand at the step's loaded number. A failed query stops
        // the delete, so a step is never removed unchecked.
        const std::optional<bool> busy = store.ordersAt(stored, &error);
        if (!busy) {
            core::ReportWriteError(this, QStringLiteral("错误"), error);
            return;
        }
        if (*busy) {
            ui::critical(this, windowTitle(), FlowStore::problemText(FlowStore::Problem::OrdersAtStep));
            return;
        }
    }
    if (!RemoveStep(w, k))
        return;
    // Keeps the same row index current, clamped to the new last row. For example, deleting row 3
    // of 5 leaves 4 rows and keeps row 3 current.
    render(w, std::min(k, static_cast<int>(w.steps.size()) - 1));
    m_changed = true;
    updateButtons();
}

void FlowEditor::pickColor(int row)
{
    if (!m_editable || row < 0 || row >= m_steps->rowCount())
        return;
    const int c = m_steps->columnByKey(QStringLiteral("Color"));
    // The dialog opens on the cell's current colour, or on no colour when the text does not read.
    const QColor chosen = ui::fileDialogs().pickColor(this, toQColor(shownColor(m_steps->text(row, c))));
    // An invalid colour means the dialog was cancelled, so the cell is left unchanged.
    if (!chosen.isValid())
        return;
    // Black is 0, which is stored and shown as no colour.
    m_steps->setValue(row, c, ColorToHexText(fromQColor(chosen)));
    paintColor(row);
    m_changed = true;
}

// Fills a participant cell from m_picker. setPicker can replace the picker, and a null picker does
// nothing.
void FlowEditor::pickParticipant(int kind, int row)
{
    Grid* g = m_detail[size_t(kind)];
    if (!m_editable || row < 0 || row >= g->rowCount() || !m_picker)
        return;
    if (const std::optional<QString> v = m_picker(static_cast<ParticipantKind>(kind))) {
        g->setValue(row, 2, *v);
        m_changed = true;
    }
}

// Stops at the first step row whose colour text does not read, leaving later rows unchecked.
bool FlowEditor::readColors()
{
    const int c = m_steps->columnByKey(QStringLiteral("Color"));
    for (int r = 0; r < m_steps->rowCount(); ++r) {
        // A stored colour that cannot be read is its column's to keep.
        if (m_steps->text(r, c) == Money::unreadText())
            continue;
        const Result<qint32> color = ColorFromText(m_steps->text(r, c));
        // The step tab is made current before the message, so the cell focused afterwards is
        // visible.
        if (!color) {
            m_tabs->setCurrentIndex(0);
            ui::critical(this, windowTitle(), color.error().text);
            m_steps->setCurrentCell(r, c);
            return false;
        }
    }
    return true;
}

// Returns true only after FlowStore has written the workflow. Each refusal shows its message and
// focuses the offending cell where it can.
bool FlowEditor::save()
{
    if (!m_editable || !readColors())
        return false;
    const Workflow w = collect();
    Session& s = Session::current();
    FlowStore store(s.db(), UserContext::fromSession(s));
    // check runs before any write, so a refused workflow leaves the stored tables untouched.
    FlowStore::Result r = store.check(w);
    if (r.problem == FlowStore::Problem::Database) {
        core::ReportWriteError(this, windowTitle(), r.error);
        return false;
    }
    if (r.problem == FlowStore::Problem::TooLong) {
        // A participant's row is found among the rows of its step.
        ui::critical(this, windowTitle(), r.error.text);
        // A negative kind means the long value is a step column; otherwise it is in participant
        // grid kind.
        if (r.kind < 0) {
            m_tabs->setCurrentIndex(0);
            m_steps->setCurrentCell(r.row, m_steps->columnByKey(r.column));
        } else {
            // The step row is made current before the tab switch, so the switch filters the
            // participant grid to that step and row r.row is shown.
            m_steps->setCurrentCell(r.step, 1);
            m_tabs->setCurrentIndex(r.kind + 1);
            grid::Grid* g = m_detail[size_t(r.kind)];
            g->setCurrentCell(r.row, 2);
        }
        return false;
    }
    if (!r.ok()) {
        m_tabs->setCurrentIndex(0);
        ui::critical(this, windowTitle(), FlowStore::problemText(r.problem));
        // An empty title focuses Flow_Title; every other problem is put on the Flag column.
        m_steps->setCurrentCell(r.step, m_steps->columnByKey(r.problem == FlowStore::Problem::TitleEmpty
                                                                 ? QStringLiteral("Flow_Title")
                                                                 : QStringLiteral("Flag")));
        return false;
    }
    ui::BusyCursor busy;
    // The store may still refuse while writing, and these refusals are reported without focusing a
    // cell.
    r = store.save(w);
    if (r.problem == FlowStore::Problem::Database) {
        core::ReportWriteError(this, windowTitle(), r.error);
        return false;
    }
    if (!r.ok()) {
        ui::critical(this, windowTitle(),
                     r.problem == FlowStore::Problem::TooLong ? r.error.text : FlowStore::problemText(r.problem));
        return false;
    }
    // Clearing m_changed makes hasUnsavedChanges false, so closing no longer asks to save.
    m_changed = false;
    ui::information(this, windowTitle(), QStringLiteral("修改保存成功!"));
    return true;
}

} // namespace k7::admin
