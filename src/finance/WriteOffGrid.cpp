/*
 * Shows and edits the write-off lines of one current document. setDocument picks the document,
 * load reads its stored lines through the kind's store, and fill and showLine copy those lines
 * into the grid. showSums writes the document amount, what is written off and the rest into the
 * value boxes. Edits reach m_lines through cellEdited, the Delete key, addLines, removeSelected
 * and spread, and most of these mark the grid dirty and redraw the sums; save checks the lines,
 * stores them and clears the flag. m_lines is what counts, the grid only mirrors it, and m_filling
 * keeps the mirror's own writes from being read back as edits.
 */
#include "finance/WriteOffGrid.h"

#include "core/StoreCalls.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "finance/FinanceLineRows.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

const QString kAmount = QStringLiteral("Cost_Balance");
const QString kRemark = QStringLiteral("Remark_Balance");

// A read-only numeric column for the due, written-off and invoiced amounts; the typed amount is
// built by typedAmountColumn instead.
grid::Column amountColumn(const char* key, const char* header, int twips)
{
    grid::Column c = textColumn(key, header, twips);
    c.type = grid::DataType::Number;
    c.format = QStringLiteral("#,###.##");
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace

WriteOffGrid::Layout receiptWriteOffLayout()
{
    // Only the remark and the typed amount columns are editable, matching the two keys cellEdited
    // reads back.
    grid::Column remark = textColumn("Remark_Balance", "核销备注", 1305);
    remark.editable = true;
    remark.maxLength = receiptWriteOff().remark.width;
    // The hidden ID column carries each line's id as written by showLine.
    grid::Column id = textColumn("ID", "", 1050);
    id.hidden = true;
    return {.columns = {textColumn("", "", 330), textColumn("Order_ID", "订单号", 1200),
                        textColumn("Payment1", "付款项目", 1440), textColumn("Deadline", "截止日期", 1170),
                        textColumn("Client_Code", "客户单号", 1200), amountColumn("Cost", "应付金额", 1185),
                        amountColumn("Cost_Pay", "累计核销", 1155), amountColumn("Cost_Invoice", "已开票金额", 1125),
                        typedAmountColumn(kAmount, QStringLiteral("本期核销"), 1140), remark,
                        textColumn("User_ID", "核销人员", 1230), textColumn("Balance_Date", "核销日期", 1305),
                        textColumn("Remark_Payment", "收款备注", 1605), id},
            .boxCaptions = {QStringLiteral("入帐金额"), QStringLiteral("已销金额"), QStringLiteral("未销金额")}};
}

// The grid starts read-only until setWritable turns editing on. Its view's key presses pass
// through eventFilter, and cell edits arrive in cellEdited.
WriteOffGrid::WriteOffGrid(const WriteOffKind& kind, Layout layout, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_layout(std::move(layout))
{
    m_grid = new grid::Grid(this);
    m_grid->setObjectName(QStringLiteral("vsgList"));
    m_grid->setAccessibleName(QStringLiteral("核销明细"));
    m_grid->setColumns(m_layout.columns);
    m_grid->setFixedColumns(1);
    m_grid->setSelectionMode(grid::Grid::Selection::Cells);
    m_grid->setSortMode(grid::Grid::SortMode::None);
    m_grid->setEditable(false);
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &grid::Grid::cellChanged, this, &WriteOffGrid::cellEdited);

    // The summary row is a child of this widget but is not put in its layout; the window places it
    // through summary().
    m_summary = new QWidget(this);
    auto* row = new QHBoxLayout(m_summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addStretch();
    // The six boxes alternate caption and value: indexes 0, 2 and 4 show captions 0, 1 and 2,
    // while 1, 3 and 5 hold the values showSums writes. For example, box 3 is named after caption
    // 1 plus 数值. A missing caption gives an empty string.
    for (int i = 0; i < 6; ++i) {
        auto* box = new QLineEdit(m_summary);
        box->setObjectName(QStringLiteral("txtInfo%1").arg(i));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        if (i % 2 == 0) {
            box->setText(m_layout.boxCaptions.value(i / 2));
            box->setAccessibleName(box->text());
            box->setFixedWidth(grid::twips(870));
        } else {
            box->setAlignment(Qt::AlignRight);
            box->setAccessibleName(m_layout.boxCaptions.value(i / 2) + QStringLiteral("数值"));
            box->setFixedWidth(grid::twips(1275));
        }
        row->addWidget(box);
        m_boxes.push_back(box);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_grid);
}

// Message boxes take the enclosing window's title.
QString WriteOffGrid::caption() const { return window() ? window()->windowTitle() : QString(); }

void WriteOffGrid::setDocument(std::optional<Document> document)
{
    // The same id arriving again keeps the lines, whether or not they were read, and only redraws
    // the sums, since the amount may have changed; e.g. 7 then 7 keeps the lines, while 7 then 8
    // empties them.
    const bool same = document && m_document && document->id == m_document->id;
    m_document = document;
    if (m_document && same)
        return showSums();
    // Lines of another document are never shown as this one's.
    m_loadedFor = -1;
    m_lines.clear();
    fill();
    setDirty(false);
}

// Errors are shown by Reported, which then yields nothing. m_loadedFor is set either way, so a
// failed read still counts as loaded, with no lines.
void WriteOffGrid::load()
{
    if (!m_document)
        return;
    WriteOffStore store = core::SessionStore<WriteOffStore>(m_kind);
    auto lines = core::Reported(this, [&] { return store.load(m_document->id); });
    m_loadedFor = m_document->id;
    if (lines) {
        m_lines = std::move(lines.value());
        // Lines flagged gone are counted and reported in a single message; two such lines fill the
        // kind's goneMessage with 2.
        int gone = 0;
        for (const WriteOffLine& l : m_lines)
            gone += l.gone ? 1 : 0;
        if (gone > 0)
            ui::information(this, caption(),
                            m_kind.goneMessage.arg(gone));
    } else {
        m_lines.clear();
    }
    fill();
    setDirty(false);
    if (!m_lines.empty())
        m_grid->setCurrentCell(0, m_grid->columnByKey(m_kind.shown.front().key));
}

void WriteOffGrid::fill()
{
    m_filling = true;
    {
        // The update block holds repaints while every row is rewritten; m_filling stays on so the
        // cellChanged signals from setText are ignored.
        grid::Grid::UpdateBlock block(m_grid);
        m_grid->setRowCount(int(m_lines.size()));
        for (int r = 0; r < int(m_lines.size()); ++r)
            showLine(r);
    }
    m_filling = false;
    showSums();
}

void WriteOffGrid::showLine(int r)
{
    // The flag is saved and restored rather than cleared, so a call made inside fill does not end
    // fill's guard early.
    const bool filling = m_filling;
    m_filling = true;
    const WriteOffLine& l = m_lines[size_t(r)];
    for (const auto& s : m_kind.shown) {
        const QString v = l.shown.value(s.key);
        m_grid->setText(r, s.key, s.date ? fmt::date(v) : v);
    }
    m_grid->setText(r, QStringLiteral("Cost"), l.due.toPlain(2));
    m_grid->setText(r, QStringLiteral("Cost_Pay"), l.others.toPlain(2));
    // A line without a typed amount shows an empty cell, not zero.
    m_grid->setText(r, kAmount, l.hasAmount ? l.amount.toPlain(2) : QString());
    m_grid->setText(r, kRemark, l.remark);
    m_grid->setText(r, QStringLiteral("User_ID"), l.userId);
    m_grid->setText(r, QStringLiteral("Balance_Date"), fmt::date(l.date));
    m_grid->setText(r, QStringLiteral("ID"), QString::number(l.id));
    m_filling = filling;
}

void WriteOffGrid::showSums()
{
    // Without a document only the value boxes are emptied; the captions stay.
    if (!m_document) {
        for (int i : {1, 3, 5})
            m_boxes[size_t(i)]->clear();
        return;
    }
    m_boxes[1]->setText(fmt::money(m_document->amount));
    m_boxes[3]->setText(fmt::money(writtenOff(m_lines)));
    m_boxes[5]->setText(fmt::money(rest(m_document->amount, m_lines)));
}

void WriteOffGrid::setDirty(bool on)
{
    // Emits only on a real change, so listeners redraw once per transition.
    if (m_dirty == on)
        return;
    m_dirty = on;
    emit dirtyChanged(on);
}

void WriteOffGrid::setWritable(bool on)
{
    m_writable = on;
    // eventFilter reads m_writable too, so the Delete key follows the same switch as cell editing.
    m_grid->setEditable(on);
}

std::vector<qint64> WriteOffGrid::ids() const
{
    std::vector<qint64> out;
    for (const WriteOffLine& l : m_lines)
        out.push_back(l.id);
    return out;
}

void WriteOffGrid::addLines(const std::vector<WriteOffLine>& picked)
{
    if (!loaded())
        return;
    QSet<qint64> held;
    for (const WriteOffLine& l : m_lines)
        held.insert(l.id);
    for (const WriteOffLine& l : picked) {
        if (held.contains(l.id))
            continue;
        held.insert(l.id);
        m_lines.push_back(l);
        m_grid->addRow();
        showLine(int(m_lines.size()) - 1);
    }
}

void WriteOffGrid::removeSelected()
{
    if (!loaded() || m_lines.empty())
        return;
    const grid::CellRange range = m_grid->selectedRange();
    // Without a selection range, only the current row is taken.
    int first = range.isValid() ? range.top : m_grid->currentRow();
    int last = range.isValid() ? range.bottom : m_grid->currentRow();
    if (first < 0)
        return;
    // Rows are erased from the bottom up so the lower indexes stay valid. For example, range 2..4
    // over 4 lines is clipped to 3, then erases 3 and 2.
    last = std::min(last, int(m_lines.size()) - 1);
    for (int r = last; r >= first; --r) {
        m_lines.erase(m_lines.begin() + r);
        m_grid->removeRow(r);
    }
    setDirty(true);
    showSums();
}

void WriteOffGrid::spread(bool automatic)
{
    if (!loaded())
        return;
    std::optional<int> only;
    // The manual spread passes only the current row. A false result from spreadRest leaves the
    // grid, sums and dirty flag untouched.
    if (!automatic)
        only = m_grid->currentRow();
    if (!spreadRest(m_kind, m_lines, m_document->amount, only, Session::current().strUserID,
                    Session::current().strToday))
        return;
    for (int r = 0; r < int(m_lines.size()); ++r)
        showLine(r);
    setDirty(true);
    showSums();
}

void WriteOffGrid::cellEdited(int row, int column)
{
    // Signals raised while the grid is being filled are not edits.
    if (m_filling || row < 0 || row >= int(m_lines.size()))
        return;
    WriteOffLine& l = m_lines[size_t(row)];
    const QString key = m_grid->columnKey(column);
    const QString typed = m_grid->value(row, column).toString().trimmed();
    if (key == kRemark) {
        if (typed == l.remark)
            return;
        l.remark = typed;
    } else if (key == kAmount) {
        // Read whole or refused by the column's name; empty is no amount.
        const NumberReading reading = readNumber(typed, NumberRange::amount());
        if (!reading.ok() && !reading.empty()) {
            showLine(row);
            // Told once the cell's editor has closed: a message over an open
            // editor would take its focus and have it commit again.
            const QString why = reading.message(m_grid->headerText(0, column), NumberRange::amount());
            QMetaObject::invokeMethod(this, [this, why] { ui::information(this, caption(), why); }, Qt::QueuedConnection);
            return;
        }
        const Money amount = reading.value;
        // Empty text matches a line with no amount, and other text matches an equal amount; either
        // case, or an amount above l.open(), redraws the line's old text and changes nothing. With
        // open() at 100, typing 150 is refused.
        const bool same = typed.isEmpty() ? !l.hasAmount : (l.hasAmount && amount == l.amount);
        // Above what is open: the old text comes back.
        if (same || amount > l.open()) {
            showLine(row);
            return;
        }
        l.amount = amount;
        l.hasAmount = !typed.isEmpty();
        // The first typed amount stamps the session's user and today on a line lacking them;
        // existing stamps stay.
        if (l.userId.isEmpty())
            l.userId = Session::current().strUserID;
        if (l.date.isEmpty())
            l.date = Session::current().strToday;
        showLine(row);
    } else {
        // Other columns are not read back and never mark the grid dirty.
        return;
    }
    setDirty(true);
    showSums();
}

void WriteOffGrid::emptySelected()
{
    // Acts only when the current column is the amount or the remark, and empties that field over
    // the selected rows, clipped to 0 and the last line. It marks the grid dirty even when nothing
    // changed.
    const QString key = m_grid->columnKey(m_grid->currentColumn());
    if (key != kAmount && key != kRemark)
        return;
    const grid::CellRange range = m_grid->selectedRange();
    const int first = range.isValid() ? range.top : m_grid->currentRow();
    const int last = std::min(range.isValid() ? range.bottom : m_grid->currentRow(), int(m_lines.size()) - 1);
    for (int r = std::max(0, first); r <= last; ++r) {
        WriteOffLine& l = m_lines[size_t(r)];
        if (key == kAmount) {
            l.amount = Money();
            l.hasAmount = false;
        } else {
            l.remark.clear();
        }
        showLine(r);
    }
    setDirty(true);
    showSums();
}

bool WriteOffGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Delete without modifiers on the view, while writable and loaded, is consumed so the view
    // does not also act on it.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress && m_writable && loaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An open cell editor takes its own keys; this is the grid outside editing.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            emptySelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool WriteOffGrid::save()
{
    if (!loaded())
        return false;
    const QString title = caption();
    // When the check names a row, the cursor goes to that line's amount before saveRefused.
    if (const auto issue = checkWriteOff(m_lines, m_document->amount)) {
        ui::information(this, title, issue->message);
        if (issue->row >= 0)
            m_grid->setCurrentCell(issue->row, m_grid->columnByKey(kAmount));
        m_grid->setFocus();
        emit saveRefused();
        return false;
    }
    WriteOffStore store = core::SessionStore<WriteOffStore>(m_kind);
    const Status saved = store.save(m_document->id, m_lines);
    if (!saved) {
        const StoreError& e = saved.error();
        if (e.kind == StoreError::Kind::Refused) {
            ui::information(this, title, e.text);
            // "<row>" names the line's amount, "<row>:Remark" its remark.
            bool rowOk = false;
            // A field such as "3:Remark" gives row 3 and the remark column, while "3" gives the
            // amount. An out-of-range or unreadable row only shows the message.
            const int row = e.field.section(QLatin1Char(':'), 0, 0).toInt(&rowOk);
            const bool remark = e.field.section(QLatin1Char(':'), 1, 1) == QLatin1String("Remark");
            if (rowOk && row >= 0 && row < int(m_lines.size()))
                m_grid->setCurrentCell(row, m_grid->columnByKey(remark ? kRemark : kAmount));
            m_grid->setFocus();
            emit saveRefused();
        } else if (e.kind == StoreError::Kind::Missing) {
            ui::critical(this, title, QStringLiteral("数据已被删除,请重新查询!"));
        } else {
            ui::critical(this, title, e.text);
        }
        return false;
    }
    ui::information(this, title, QStringLiteral("修改保存成功!"));
    // On success only, the dirty flag clears and saveDone lets the list decide whether to reread.
    setDirty(false);
    emit saveDone();
    return true;
}

} // namespace k7::receivables
