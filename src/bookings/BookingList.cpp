/*
 * Shows every booking in a ticked list, opens the booking editor for new and stored bookings,
 * deletes the current one, and applies one of four status changes to all ticked rows. Status
 * rules, the query, sort keys and filter fields come from the booking rules, and every write goes
 * through a BookingStore built from the current session. Ticks live in column 0 of the grid and
 * are lost on each refresh, so after a save or status change the list rereads and then finds its
 * booking again by Keep_ID. The enabled state of the status buttons is recomputed on every tick
 * change and every state update.
 */
#include "bookings/BookingList.h"

#include "bookings/BookingEditor.h"
#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::bookings {

BookingList::BookingList(QWidget* parent) : dialogs::ListWindow(parent)
{
    setObjectName(QStringLiteral("frm0501"));
    setWindowTitle(kCaption);
    setProgramId(kProgram);
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    setListColumns({
        {.key = "ValueFlag", .headers = {"ValueFlag"}, .width = twips(900), .type = grid::DataType::Integer,
         .hidden = true},
        {.key = "Keep_ID", .headers = {"预订单号"}, .width = twips(1245), .alignment = left},
        {.key = "Client_Name", .headers = {"客户名称"}, .width = twips(2205), .alignment = left},
        {.key = "Product_Name", .headers = {"产品名称"}, .width = twips(1995), .alignment = left},
        {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1185), .format = day, .alignment = left},
        {.key = "End_Date", .headers = {"结束日期"}, .width = twips(1185), .format = day, .alignment = left},
        {.key = "Keep_Dateline", .headers = {"保留期限"}, .width = twips(1185), .format = day, .alignment = left},
        {.key = "Status_Name", .headers = {"状态"}, .width = twips(930), .alignment = left},
        {.key = "User_Name", .headers = {"申请人员"}, .width = twips(1200), .alignment = left},
        {.key = "Create_Date", .headers = {"申请日期"}, .width = twips(1500), .format = day, .alignment = left},
        {.key = "Remark", .headers = {"备注"}, .width = twips(900), .alignment = left},
    });
    // Column 0 holds the ticks.
    grid()->setColumnType(0, grid::DataType::Boolean);
    // The header is made a fifth taller than its size hint, for example 25 pixels becomes 30.
    grid()->view()->horizontalHeader()->setMinimumHeight(grid()->view()->horizontalHeader()->sizeHint().height() * 6 / 5);
    // The base condition holds for every row.
    setQuery(bookingListSelect(), SqlFragment(QStringLiteral("Where 1=1 ")));
    setOrderBy(bookingOrderBy());
    setOrder(QStringLiteral("Keep_Dateline"), true);
    setKeyColumn(QStringLiteral("Keep_ID"));
    setFilterFields(bookingFilterFields(), kCaption);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("fraStatus"));
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    const char* names[4] = {"cmdSetChecked", "cmdSetUnChecked", "cmdSetBlankout", "cmdResetStatus"};
    for (int i = 0; i < 4; ++i) {
        // Button i takes its caption from entry i of statusChanges(), and the click passes that
        // same index to changeStatus, so the names array, the captions and the status changes must
        // stay in one order.
        m_status[i] = new QPushButton(statusChanges()[size_t(i)].logText, strip);
        m_status[i]->setObjectName(QString::fromLatin1(names[i]));
        h->addWidget(m_status[i]);
        connect(m_status[i], &QPushButton::clicked, this, [this, i] { changeStatus(i); });
    }
    h->addStretch();
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);
    // The tick column stands in the grid's fixed part, a view of its own.
    for (QTableView* v : grid()->findChildren<QTableView*>())
        v->viewport()->installEventFilter(this);
    // The key filter goes on the main view only, where Space ticks the current row.
    grid()->view()->installEventFilter(this);

    load();
    updateStatusButtons();
}

BookingStore BookingList::store() const
{
    // A new store is built on each call, so it always uses the session's current database and
    // user.
    return BookingStore(Session::current().db(), UserContext::fromSession(Session::current()));
}

bool BookingList::hasLock() const
{
    // Lock is the fourth character of the rights string; a shorter string means no lock.
    return rights().size() >= 4 && rights().at(3) == QLatin1Char('1');
}

QString BookingList::stateMask(bool hasRows) const
{
    // Ticks are gone after every read: the buttons follow Lock alone.
    const_cast<BookingList*>(this)->updateStatusButtons();
    // For example, with no rows and Print kept after a delete, the mask reads "100010000110"; with
    // rows and no delete it reads "111011000111".
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    const QString print = m_printAlways ? QStringLiteral("1") : x;
    return QStringLiteral("1") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + print + x;
}

bool BookingList::isTicked(int row) const
{
    // Any row outside the grid counts as unticked.
    return row >= 0 && row < grid()->rowCount() && grid()->value(row, 0).toInt() != 0;
}

void BookingList::setTicked(int row, bool on)
{
    if (row < 0 || row >= grid()->rowCount())
        return;
    grid()->setValue(row, 0, on ? 1 : 0);
    updateStatusButtons();
}

void BookingList::updateStatusButtons()
{
    // Each ticked row gives its status text and its ValueFlag, the count of its spots whose Value
    // is 0.
    std::vector<TickedBooking> ticked;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (isTicked(r))
            ticked.push_back({grid()->text(r, QStringLiteral("Status_Name")),
                              grid()->value(r, QStringLiteral("ValueFlag")).toInt()});
    const StatusButtons b = statusButtons(hasLock(), ticked);
    const bool on[4] = {b.checked, b.unchecked, b.blankout, b.reset};
    for (int i = 0; i < 4; ++i)
        if (m_status[i])
            m_status[i]->setEnabled(on[i]);
}

bool BookingList::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* view = grid()->view();
    // The press is handled for any table view whose viewport is watched, which covers both the
    // fixed and the scrolling part of the grid.
    auto* clicked = watched->parent() ? qobject_cast<QTableView*>(watched->parent()) : nullptr;
    if (clicked && watched == clicked->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QModelIndex at = clicked->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && at.isValid() && at.column() == 0) {
            setTicked(at.row(), !isTicked(at.row()));
            grid()->setCurrentCell(at.row(), grid()->columnByKey(QStringLiteral("Keep_ID")));
            // Returning true keeps the press from reaching the view, and the current cell moves to
            // the Keep_ID column instead of the tick column.
            return true;
        }
    }
    if (watched == view && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Space ticks the current row, as a click on its box does.
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier && dataRowCurrent()) {
            setTicked(grid()->currentRow(), !isTicked(grid()->currentRow()));
            return true;
        }
    }
    return dialogs::ListWindow::eventFilter(watched, event);
}

bool BookingList::selectBooking(const QString& keepId)
{
    if (keepId.isEmpty())
        return false;
    grid::Grid* g = grid();
    const int col = g->columnByKey(QStringLiteral("Keep_ID"));
    // Each pass compares row r; once r is past the rows read so far, one more batch is fetched,
    // and the search fails when there is no feed, the feed is complete, or fetching returns false.
    for (int r = 0;; ++r) {
        if (r >= g->rowCount() && !(feed() && !feed()->isComplete() && feed()->fetchBatch()))
            return false;
        if (r < g->rowCount() && g->text(r, col) == keepId) {
            g->setCurrentCell(r, col);
            return true;
        }
    }
}

void BookingList::afterEditor(const RecordResult& result)
{
    if (result.changed) {
        // A save rereads the list, which ends the Print exception a delete set.
        m_printAlways = false;
        refresh();
    }
    selectBooking(result.savedKey);
    grid()->setFocus();
}

void BookingList::newRecord()
{
    BookingEditor editor(RecordRequest::newRecord(), this);
    afterEditor(editor.run());
}

void BookingList::openRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, kCaption, QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const int row = grid()->currentRow();
    // A booking can be changed only while its status is 未审核 and the first rights character is '1';
    // in every other case the editor is opened with the request's flag set.
    const bool editable = grid()->text(row, QStringLiteral("Status_Name")) == statusName(0) && rights().startsWith(QLatin1Char('1'));
    const QString key = currentKey();
    BookingEditor editor(RecordRequest::edit(key, !editable), this);
    RecordResult r = editor.run();
    if (r.savedKey.isEmpty())
        r.savedKey = key;
    afterEditor(r);
}

void BookingList::deleteRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, kCaption, QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, kCaption, QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    const int row = grid()->currentRow();
    auto done = store().remove(currentKey(), grid()->text(row, QStringLiteral("Client_Name")),
                               grid()->text(row, QStringLiteral("Product_Name")));
    if (!done) {
        core::ReportWriteError(this, kCaption, done.error());
        return;
    }
    core::ReportLogError(this, done->logError);
    grid()->removeRow(row);
    // Print stays offered even when the last row is gone, until a later save or status change
    // rereads the list.
    m_printAlways = true;
    applyState(grid()->rowCount() > 0);
}

void BookingList::changeStatus(int button)
{
    // A disabled button does nothing, even when it is called directly.
    if (button < 0 || button >= 4 || !m_status[button]->isEnabled())
        return;
    const StatusChange& change = statusChanges()[size_t(button)];
    QStringList keys;
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (isTicked(r))
            keys << grid()->text(r, QStringLiteral("Keep_ID"));
    if (keys.isEmpty()) {
        ui::information(this, kCaption, QStringLiteral("请选择要设定的预订单!"));
        return;
    }
    if (ui::question(this, kCaption, change.question) != ui::Answer::Yes)
        return;
    auto done = store().setStatus(keys, change);
    if (!done) {
        core::ReportWriteError(this, kCaption, done.error());
        return;
    }
    core::ReportLogError(this, done->logError);
    // The current key is taken before the reread, because the refresh replaces the rows and clears
    // every tick.
    const QString current = dataRowCurrent() ? currentKey() : QString();
    m_printAlways = false;
    refresh();
    selectBooking(current);
    ui::information(this, kCaption, QStringLiteral("修改保存成功!"));
}

} // namespace k7::bookings
