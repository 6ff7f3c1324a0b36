/*
 * Reads and changes the signed-in user's internal messages in ass_Message. Every statement is
 * limited to the user's side of a box, User_To for the inbox and User_From for the outbox, so an
 * id from the other box or another user's message matches no row. Multi-row changes go through
 * forEachId or send, each in one transaction that reaches commit only after every row succeeded.
 * Send and show times come from the dialect's precise server clock.
 */
#include "messages/data/MessageStore.h"

#include "platform/database/KeyAllocator.h"

namespace k7::messages {

QString MessageStore::boxState(bool hasRows)
{
    // With rows the state is "111001000100", without them "100000000100"; only three positions
    // follow hasRows.
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("1") + x + x + QStringLiteral("00") + x + QStringLiteral("000100");
}

long MessageStore::unreadIn(const std::vector<MessageRow>& rows)
{
    long n = 0;
    for (const MessageRow& r : rows)
        n += r.read ? 0 : 1;
    return n;
}

namespace {

// The messages of a box are those to the user (inbox) or from the user (outbox).
QString boxOwner(Box box)
{
    return box == Box::Inbox ? QStringLiteral("User_To") : QStringLiteral("User_From");
}

} // namespace

Status MessageStore::forEachId(const QList<qint64>& ids, const QString& sql, const QVariantList& before,
                               bool deleting) const
{
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    for (qint64 id : ids) {
        // Each run's values are `before`, then the id, then the user, matching placeholders
        // written in that order, as Read_Flag, ID and owner in setReadFlag.
        QVariantList params = before;
        params << id << user().userId;
        const SqlFragment one(sql, params);
        // A refused row returns at once, before the commit is reached.
        if (Status s = deleting ? deleteHeld(one) : writeHeld(one); !s)
            return s;
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

// Show times are compared with the server's clock to the millisecond: a
// message is shown once the clock has passed its show time, so whole seconds
// would hide it for up to one.
Result<std::vector<MessageRow>> MessageStore::load(Box box) const
{
    // Inbox: a sender with no user row shows as systemSender(), the first parameter, and only
    // messages whose show time has passed are listed. Outbox: the inner join leaves out messages
    // to a user no longer in sys_User.
    auto rs = box == Box::Inbox
                  ? read(QStringLiteral("SELECT M.ID, M.User_From AS Other_ID, COALESCE(U.User_Name, ?) AS Other_Name, "
                                        "M.Send_Time, M.Read_Flag, M.Content FROM ass_Message M "
                                        "LEFT JOIN sys_User U ON M.User_From = U.User_ID "
                                        "WHERE M.User_To = ? AND %1 > M.Show_Time ORDER BY M.Show_Time DESC, M.ID DESC")
                             .arg(db().dialect().preciseNow()),
                         {systemSender(), user().userId})
                  : read(QStringLiteral("SELECT M.ID, M.User_To AS Other_ID, U.User_Name AS Other_Name, "
                                        "M.Send_Time, M.Read_Flag, M.Content FROM ass_Message M "
                                        "INNER JOIN sys_User U ON M.User_To = U.User_ID "
                                        "WHERE M.User_From = ? ORDER BY M.Show_Time DESC, M.ID DESC"),
                         {user().userId});
    if (!rs)
        return rs.error();
    std::vector<MessageRow> rows;
    rows.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        MessageRow r;
        r.id = rs->value(i, "ID").toLongLong();
        r.userId = rs->text(i, "Other_ID");
        r.userName = rs->text(i, "Other_Name");
        r.sendTime = rs->value(i, "Send_Time").toDateTime();
        r.read = rs->flag(i, "Read_Flag");
        r.content = rs->text(i, "Content");
        rows.push_back(r);
    }
    return rows;
}

Result<long> MessageStore::countUnread() const
{
    auto rs = read(QStringLiteral("SELECT COUNT(*) FROM ass_Message WHERE User_To = ? "
                                  "AND Read_Flag = 0 AND %1 > Show_Time")
                       .arg(db().dialect().preciseNow()),
                   {user().userId});
    if (!rs)
        return rs.error();
    // An empty result counts as zero.
    return rs->empty() ? 0L : long(rs->value(0, 0).toLongLong());
}

Status MessageStore::setReadFlag(Box box, const QList<qint64>& ids, int flag) const
{
    // flag is the first value; the id and the box owner follow.
    return forEachId(ids, QStringLiteral("UPDATE ass_Message SET Read_Flag = ? WHERE ID = ? AND %1 = ?").arg(boxOwner(box)),
                     {flag}, false);
}

Status MessageStore::remove(Box box, const QList<qint64>& ids) const
{
    // Deleting runs each row through deleteHeld instead of writeHeld.
    return forEachId(ids, QStringLiteral("DELETE FROM ass_Message WHERE ID = ? AND %1 = ?").arg(boxOwner(box)), {}, true);
}

Status MessageStore::send(const QStringList& recipients, const QString& content) const
{
    // Send and show times are the same server time, so a sent message is listed once the clock
    // passes it.
    const QString sql =
        QStringLiteral("INSERT INTO ass_Message (ID, Content, User_From, User_To, Send_Time, Show_Time) "
                       "VALUES (?, ?, ?, ?, %1, %1)")
            .arg(db().dialect().preciseNow());
    DbError e;
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    // Each recipient gets a fresh key; a failed key or insert returns the database error before
    // commit. An empty recipient list commits an empty transaction and returns ok.
    KeyAllocator keys(db());
    for (const QString& to : recipients) {
        const std::optional<qint64> id = keys.nextKey(QStringLiteral("ass_Message"), QStringLiteral("ID"), &e);
        if (!id || !db().exec(sql, {*id, content, user().userId, to}, &e))
            return StoreError::database(e);
    }
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

Result<MessageDetail> MessageStore::loadOne(qint64 id, Box box) const
{
    // The join goes to the other party, while boxOwner limits the row to the user's own side.
    const QString join = box == Box::Inbox ? QStringLiteral("M.User_From") : QStringLiteral("M.User_To");
    auto rs = readOne(QStringLiteral("SELECT M.Content, M.Read_Flag, U.User_Name FROM ass_Message M "
                                     "LEFT JOIN sys_User U ON %1 = U.User_ID WHERE M.ID = ? AND M.%2 = ?")
                          .arg(join, boxOwner(box)),
                      {id, user().userId});
    if (!rs)
        return rs.error();
    MessageDetail detail;
    detail.name = rs->text(0, "User_Name");
    // A blank inbox sender becomes systemSender(), as in load; a blank outbox recipient stays
    // blank.
    if (box == Box::Inbox && detail.name.isEmpty())
        detail.name = systemSender();
    detail.content = rs->text(0, "Content");
    detail.read = rs->flag(0, "Read_Flag");
    return detail;
}

Status MessageStore::markRead(qint64 id) const
{
    // Only the recipient's side is matched, so this marks inbox messages only.
    return writeHeld({QStringLiteral("UPDATE ass_Message SET Read_Flag = 1 WHERE ID = ? AND User_To = ?"),
                      {id, user().userId}});
}

} // namespace k7::messages
