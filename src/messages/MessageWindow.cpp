/*
 * Shows the user's received and sent messages in two tabbed grids and acts on the rows ticked in
 * them. Each grid's first column holds "1" or "0" for its tick box, or "*" for an unread inbox
 * row, and clicks on that column flip it. LoadMessageBox refills one grid, recounts the session's
 * unread messages for the inbox and stores a toolbar state per box; applyState passes that state
 * on only for the box on the current tab. Key presses reach handleKey both from the window and,
 * through eventFilter, from the grids, and toolbar actions such as NewMessage, OpenMessage,
 * DeleteMessages and FindMessage are plain methods.
 */
#include "messages/MessageWindow.h"

#include "core/StoreCalls.h"
#include "dialogs/FindDialog.h"
#include "messages/MessageComposer.h"
#include "messages/MessageHooks.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::messages {

namespace {

const QString kTitle = QStringLiteral("消息管理");
const QString kUnread = QStringLiteral("未读");
const QColor kRed(255, 0, 0);

// Restores the cursor in its destructor, so every early return in a method that holds one puts the
// cursor back.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

MessageWindow::MessageWindow(QWidget* parent)
    : core::ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(kTitle);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto makePage = [this](Box box, const QList<QPushButton*>& buttons) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->addWidget(grid(box));
        auto* h = new QHBoxLayout;
        for (QPushButton* b : buttons)
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
        return page;
    };
    auto button = [](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    // The grids are built before the pages, because makePage places the grid of its box.
    m_in = makeGrid(Box::Inbox);
    m_out = makeGrid(Box::Outbox);
    // Buttons 0 and 1 belong to the inbox page, 2 and 3 to the outbox page; each page has one
    // clear and one select-all button.
    QPushButton* select[4] = {button(QStringLiteral("全部清除"), "cmdSelect_0"), button(QStringLiteral("全部选择"), "cmdSelect_1"),
                              button(QStringLiteral("全部清除"), "cmdSelect_2"), button(QStringLiteral("全部选择"), "cmdSelect_3")};
    m_reply = button(QStringLiteral("回复"), "cmdReply");
    m_setRead = button(QStringLiteral("签收"), "cmdSetRead");
    m_resend = button(QStringLiteral("重发"), "cmdReSend");
    m_tabs->addTab(makePage(Box::Inbox, {select[0], select[1], m_reply, m_setRead}), QStringLiteral("已接收消息"));
    m_tabs->addTab(makePage(Box::Outbox, {select[2], select[3], m_resend}), QStringLiteral("已发送消息"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    for (int i = 0; i < 4; ++i)
        connect(select[i], &QPushButton::clicked, this,
                [this, i] { selectAll(i < 2 ? Box::Inbox : Box::Outbox, i % 2 == 1); });
    connect(m_reply, &QPushButton::clicked, this, &MessageWindow::reply);
    connect(m_setRead, &QPushButton::clicked, this, &MessageWindow::setRead);
    connect(m_resend, &QPushButton::clicked, this, &MessageWindow::resend);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The cast relies on the inbox tab being added first and the outbox second, matching Inbox
        // = 0 and Outbox = 1.
        m_box = Box(index);
        LoadMessageBox(m_box);
    });
    resize(720, 420);
    m_state[0] = m_state[1] = MessageStore::boxState(false);
    // The tabs were added before currentChanged was connected, so the first tab is loaded here
    // explicitly.
    LoadMessageBox(Box::Inbox);
}

grid::Grid* MessageWindow::makeGrid(Box box)
{
    using grid::Column;
    using grid::twips;
    auto* g = new grid::Grid;
    g->setObjectName(box == Box::Inbox ? QStringLiteral("vsgIn") : QStringLiteral("vsgOut"));
    g->setAccessibleName(box == Box::Inbox ? QStringLiteral("已接收消息") : QStringLiteral("已发送消息"));
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    std::vector<Column> cols;
    // A tick box holding "1" or "0"; the inbox's unread mark "*" shows in its place.
    cols.push_back({.key = "Tick", .headers = {""}, .width = twips(330), .type = grid::DataType::Boolean, .alignment = Qt::AlignCenter});
    cols.push_back({.key = "ID", .headers = {"ID"}, .width = twips(720), .hidden = true});
    if (box == Box::Inbox) {
        cols.push_back({.key = "User_ID", .headers = {"User_ID"}, .width = twips(900), .hidden = true});
        cols.push_back({.key = "UserFrom", .headers = {QStringLiteral("发送人")}, .width = twips(1800), .alignment = left});
    } else {
        cols.push_back({.key = "UserTo", .headers = {QStringLiteral("收件人")}, .width = twips(1800), .alignment = left});
    }
    cols.push_back({.key = "SendTime", .headers = {QStringLiteral("发送时间")}, .width = twips(2505), .alignment = left});
    cols.push_back({.key = "ReadFlag", .headers = {QStringLiteral("状态")}, .width = twips(1005), .alignment = left});
    cols.push_back({.key = "Content", .headers = {QStringLiteral("内容")}, .width = twips(3000), .alignment = left});
    g->setColumns(std::move(cols));
    g->setEditable(false);
    g->setSortMode(grid::Grid::SortMode::None);
    g->setSelectionMode(grid::Grid::Selection::SingleRow);
    // The viewport filter sees mouse clicks on cells and the view filter sees key presses, both
    // handled in eventFilter.
    g->view()->viewport()->installEventFilter(this);
    g->view()->installEventFilter(this);
    // A double click opens the current row of the current tab, whichever grid sent it.
    connect(g, &grid::Grid::rowDoubleClicked, this, [this](int) { OpenMessage(); });
    return g;
}

void MessageWindow::LoadMessageBox(Box box)
{
    WaitCursor wait;
    grid::Grid* g = grid(box);
    // Only the outbox is emptied before loading; the inbox grid is resized to the new row count
    // below.
    if (box == Box::Outbox)
        g->clearRows();
    if (box == Box::Inbox)
        Session::current().lngMessageCount = 0;
    const auto read = core::Reported(this, [&] { return store().load(box); });
    const bool ok = read.ok();
    if (ok) {
        const std::vector<MessageRow>& rows = read.value();
        // On a failed read the unread count stays at zero from the reset above.
        if (box == Box::Inbox)
            Session::current().lngMessageCount = MessageStore::unreadIn(rows);
        // Batches the cell writes so the grid is not redrawn for every one of them.
        grid::Grid::UpdateBlock block(g);
        g->setRowCount(int(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            const MessageRow& r = rows[size_t(i)];
            g->setValue(i, "ID", r.id);
            g->setText(i, box == Box::Inbox ? "UserFrom" : "UserTo", r.userName);
            if (box == Box::Inbox)
                g->setText(i, "User_ID", r.userId);
            g->setText(i, "SendTime", fmt::dateTime(r.sendTime));
            g->setText(i, "ReadFlag", r.read ? QStringLiteral("已读") : kUnread);
            g->setText(i, "Content", r.content);
            g->setText(i, "Tick", QStringLiteral("0"));
            if (box == Box::Inbox && !r.read) {
                // An unread inbox row replaces its "0" with "*" and is coloured red; "*" reads as
                // 0, so the row still counts as unticked.
                g->setText(i, "Tick", QStringLiteral("*"));
                g->setRowColors(i, QColor(), kRed);
            }
        }
    }
    if (g->isVisible())
        g->setFocus();
    // The box counts as having rows only when the read succeeded and left rows in the grid;
    // m_loaded is set even after a failed read.
    m_state[int(box)] = MessageStore::boxState(ok && g->rowCount() > 0);
    m_loaded[int(box)] = true;
    applyState(box);
}

void MessageWindow::applyState(Box box)
{
    // The window takes no rights: its state is its own.
    if (box == m_box)
        setToolbarState(m_state[int(box)]);
}

bool MessageWindow::isTicked(Box box, int row) const
{
    // Only "1" counts as ticked; "0", "*" and an empty cell all read as 0.
    return grid(box)->value(row, "Tick").toInt() == 1;
}

void MessageWindow::toggleTick(Box box, int row)
{
    // Example: "0" becomes "1", "1" becomes "0", and an unread "*" reads as 0 and so becomes "1",
    // dropping the unread mark.
    grid(box)->setText(row, "Tick", QString::number(1 - grid(box)->value(row, "Tick").toInt()));
}

void MessageWindow::selectAll(Box box, bool on)
{
    WaitCursor wait;
    grid::Grid* g = grid(box);
    for (int i = 0; i < g->rowCount(); ++i)
        g->setText(i, "Tick", on ? QStringLiteral("1") : QStringLiteral("0"));
}

QList<qint64> MessageWindow::tickedIds(Box box) const
{
    QList<qint64> ids;
    for (int i = 0; i < grid(box)->rowCount(); ++i)
        if (isTicked(box, i))
            ids << grid(box)->value(i, "ID").toLongLong();
    return ids;
}

void MessageWindow::replyTargets(QStringList& names, QStringList& ids) const
{
    // Rows are read from the bottom up, so the reply's recipients come in reverse grid order, one
    // entry per ticked message even for repeated senders.
    for (int i = m_in->rowCount() - 1; i >= 0; --i) {
        if (isTicked(Box::Inbox, i)) {
            ids << m_in->text(i, "User_ID");
            names << m_in->text(i, "UserFrom");
        }
    }
}

void MessageWindow::reply()
{
    QStringList names, ids;
    replyTargets(names, ids);
    if (ids.isEmpty()) {
        ui::critical(this, kTitle, QStringLiteral("请选择要回复的消息！"));
        return;
    }
    MessageComposer dlg(this, names, ids);
    // The inbox is reloaded only when the dialog reports a change.
    if (dlg.run().changed)
        LoadMessageBox(Box::Inbox);
}

MessageStore MessageWindow::store() const
{
    return core::SessionStore<MessageStore>();
}

void MessageWindow::reportError(const StoreError& e)
{
    core::ReportWriteError(this, kTitle, e);
}

void MessageWindow::setRead()
{
    // No tick check is made here; the ticked IDs, possibly none, are passed straight to the store.
    const Status done = store().setReadFlag(Box::Inbox, tickedIds(Box::Inbox), 1);
    if (!done) {
        reportError(done.error());
        return;
    }
    LoadMessageBox(Box::Inbox);
}

void MessageWindow::resend()
{
    const QList<qint64> ids = tickedIds(Box::Outbox);
    if (ids.isEmpty()) {
        ui::information(this, kTitle, QStringLiteral("没有选择要重发的消息!"));
        return;
    }
    // Resending writes no new rows: it sets Read_Flag back to 0 on the ticked sent messages.
    const Status done = store().setReadFlag(Box::Outbox, ids, 0);
    if (!done) {
        reportError(done.error());
        return;
    }
    LoadMessageBox(Box::Outbox);
    ui::information(this, kTitle, QStringLiteral("消息发送成功！"));
}

void MessageWindow::NewMessage()
{
    MessageComposer dlg(this);
    if (dlg.run().changed)
        LoadMessageBox(Box::Inbox);
}

void MessageWindow::OpenMessage()
{
    grid::Grid* g = grid(m_box);
    const int row = g->currentRow();
    // currentRow() may be -1 with no selection, and an empty grid fails the check as well.
    if (row < 0 || row >= g->rowCount()) {
        ui::information(this, kTitle, QStringLiteral("请选择要查看的记录!"));
        return;
    }
    // The red unread mark is removed at once; the composer's view constructor marks the message
    // read in the database.
    if (m_box == Box::Inbox && g->value(row, "Tick").toString() == QLatin1String("*")) {
        g->setText(row, "Tick", QString());
        g->setRowColors(row, QColor(), QColor());
    }
    MessageComposer dlg(this, g->value(row, "ID").toLongLong(), m_box);
    dlg.exec();
    g->setFocus();
}

void MessageWindow::DeleteMessages()
{
    WaitCursor wait;
    grid::Grid* g = grid(m_box);
    if (g->rowCount() == 0)
        return;
    Session& s = Session::current();
    QList<int> rows;
    // Ticked rows are collected from the bottom up, so removing them in this order leaves the
    // indices of rows not yet removed unchanged.
    for (int i = g->rowCount() - 1; i >= 0; --i)
        if (isTicked(m_box, i))
            rows << i;
    if (rows.isEmpty()) {
        const int cur = g->currentRow();
        if (cur < 0 || cur >= g->rowCount()) {
            ui::information(this, kTitle, QStringLiteral("请选择要删除的记录!"));
            return;
        }
        // With nothing ticked, the current row is deleted after its own confirmation; a No answer
        // leaves rows empty.
        if (ui::question(this, kTitle, QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
            rows.clear();
        else
            rows << cur;
    } else if (ui::question(this, kTitle, QStringLiteral("您确定要删除选定的消息?")) != ui::Answer::Yes) {
        rows.clear();
    }
    if (!rows.isEmpty()) {
        QList<qint64> ids;
        for (int r : rows)
            ids << g->value(r, "ID").toLongLong();
        // Rows leave the grid only after the store removes their messages, and each removed unread
        // inbox row takes one off the session's count.
        const Status done = store().remove(m_box, ids);
        if (!done) {
            reportError(done.error());
        } else {
            for (int r : rows) {
                if (m_box == Box::Inbox && g->text(r, "ReadFlag") == kUnread)
                    --s.lngMessageCount;
                g->removeRow(r);
            }
        }
    }
    // The toolbar state is recomputed even when nothing was deleted.
    m_state[int(m_box)] = MessageStore::boxState(g->rowCount() > 0);
    applyState(m_box);
}

void MessageWindow::FindMessage()
{
    dialogs::FindDialog dlg(this);
    dlg.IniForm(*grid(m_box), 1);
    dlg.exec();
}

void MessageWindow::updateInboxButtons()
{
    // An empty inbox leaves both buttons as they were.
    if (m_in->rowCount() == 0)
        return;
    bool system = false, read = false;
    for (int i = 0; i < m_in->rowCount(); ++i) {
        if (!isTicked(Box::Inbox, i))
            continue;
        // Reply is disabled if any ticked message came from the system sender, and sign-for is
        // disabled if any ticked message is already read; with nothing ticked both are enabled.
        system = system || m_in->text(i, "UserFrom") == MessageStore::systemSender();
        read = read || m_in->text(i, "ReadFlag") == QStringLiteral("已读");
    }
    m_reply->setEnabled(!system);
    m_setRead->setEnabled(!read);
}

bool MessageWindow::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Control must be the only one of Control, Shift and Alt held: Ctrl+Shift+N yields false here
    // and falls through to the plain keys, where N does nothing.
    const bool ctrl = (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (ctrl) {
        switch (key) {
        case Qt::Key_N: NewMessage(); return true;
        case Qt::Key_O: OpenMessage(); return true;
        case Qt::Key_F: FindMessage(); return true;
        // Ctrl+P is consumed without any action.
        case Qt::Key_P: return true;
        default: return false;
        }
    }
    switch (key) {
    case Qt::Key_Delete: DeleteMessages(); return true;
    case Qt::Key_Escape: closeChild(); return true;
    case Qt::Key_F5: LoadMessageBox(m_box); return true;  // the toolbar's Refresh
    default: return false;
    }
}

void MessageWindow::keyPressEvent(QKeyEvent* e)
{
    // No key consults the toolbar state here.
    if (!handleKey(e->key(), e->modifiers()))
        QWidget::keyPressEvent(e);
}

bool MessageWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys from either grid go through the same handler as the window, and handled keys stop
        // there.
        if (handleKey(k->key(), k->modifiers()))
            return true;
    }
    for (Box box : {Box::Inbox, Box::Outbox}) {
        grid::Grid* g = grid(box);
        if (o != g->view()->viewport())
            continue;
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            const auto cell = g->cellAt(g->view()->viewport()->mapTo(g, m->position().toPoint()));
            // Only a left click on a real row in the tick column flips the tick; the press is not
            // consumed, so the grid still moves its selection.
            if (m->button() == Qt::LeftButton && cell.first >= 0 && cell.second == g->columnByKey("Tick"))
                toggleTick(box, cell.first);
        } else if (e->type() == QEvent::MouseButtonRelease && box == Box::Inbox) {
            updateInboxButtons();
        }
    }
    return QWidget::eventFilter(o, e);
}

void MessageWindow::becameActive()
{
    WaitCursor wait;
    // Reactivation refreshes the current box only if it was loaded before.
    if (m_loaded[int(m_box)])
        LoadMessageBox(m_box);
}

} // namespace k7::messages
