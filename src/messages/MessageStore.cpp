/*
 * Reads and writes the signed-in user's messages in ass_Message through the session's database
 * connection. Reads go through core::OpenRecordset and fill plain row structs; multi-row writes
 * run inside one transaction and stop at the first failing statement without committing. Times
 * come from the server clock inserted into SQL text, so sending and the show-time filters share
 * one clock. Loading the inbox also recounts Session::lngMessageCount.
 */
#include "messages/MessageStore.h"

#include "core/Connection.h"
#include "platform/database/KeyAllocator.h"
#include "platform/session/Session.h"

namespace k7::messages {

namespace {

// The server's clock to the millisecond: a message is shown once the clock
// has passed its show time, so whole seconds would hide it for up to one.
QString preciseNow(const Database& db)
{
    // The result is spliced into SQL text with arg(), so the server evaluates it rather than a
    // bound parameter carrying the client's time.
    return db.dialect().preciseNow();
}

// Runs sql once per ID with the parameters in before followed by that ID; an empty list commits an
// empty transaction and returns true.
bool forEachId(const QList<qint64>& ids, const QString& sql, const QVariantList& before, DbError* error)
{
    Database& db = Session::current().db();
    Transaction t(db, error);
    if (!t.started())
        return false;
    for (qint64 id : ids) {
        QVariantList params = before;
        params << id;
        // The first failing statement returns before commit, leaving the transaction uncommitted.
        if (!db.exec(sql, params, error))
            return false;
    }
    return t.commit(error);
}

} // namespace

QString MessageStore::boxState(bool hasRows)
{
    // Example: true gives "111001000100", false gives "100000000100"; the three flags that follow
    // the row state all change together.
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("1") + x + x + QStringLiteral("00") + x + QStringLiteral("000100");
}

bool MessageStore::load(Box box, std::vector<MessageRow>& rows, QWidget* parent)
{
    Session& s = Session::current();
    Recordset rs;
    bool ok;
    if (box == Box::Inbox) {
        // The count is reset before the query, so a failed read leaves it at zero.
        s.lngMessageCount = 0;
        ok = core::OpenRecordset(
            rs,
            QStringLiteral("SELECT M.ID, M.User_From AS Other_ID, COALESCE(U.User_Name, ?) AS Other_Name, "
                           "M.Send_Time, M.Read_Flag, M.Content FROM ass_Message M "
                           "LEFT JOIN sys_User U ON M.User_From = U.User_ID "
                           "WHERE M.User_To = ? AND %1 > M.Show_Time ORDER BY M.Show_Time DESC, M.ID DESC")
                .arg(preciseNow(s.db())),
            {systemSender(), s.strUserID}, 0, parent);
    } else {
        // The INNER JOIN drops sent messages whose recipient is no longer in sys_User.
        ok = core::OpenRecordset(
            rs,
            QStringLiteral("SELECT M.ID, M.User_To AS Other_ID, U.User_Name AS Other_Name, "
                           "M.Send_Time, M.Read_Flag, M.Content FROM ass_Message M "
                           "INNER JOIN sys_User U ON M.User_To = U.User_ID "
                           "WHERE M.User_From = ? ORDER BY M.Show_Time DESC, M.ID DESC"),
            {s.strUserID}, 0, parent);
    }
    if (!ok)
        return false;
    // rows is cleared only after a successful query, so on failure the caller's rows stay as they
    // were.
    rows.clear();
    rows.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        MessageRow r;
        r.id = rs.value(i, "ID").toLongLong();
        r.userId = rs.text(i, "Other_ID");
        r.userName = rs.text(i, "Other_Name");
        r.sendTime = rs.value(i, "Send_Time").toDateTime();
        r.read = rs.integer(i, "Read_Flag") != 0;
        r.content = rs.text(i, "Content");
        if (box == Box::Inbox && !r.read)
            ++s.lngMessageCount;
        rows.push_back(r);
    }
    return true;
}

long MessageStore::countUnread(QWidget* parent)
{
    Session& s = Session::current();
    Recordset rs;
    if (!core::OpenRecordset(rs,
                             QStringLiteral("SELECT COUNT(*) FROM ass_Message WHERE User_To = ? "
                                            "AND Read_Flag = 0 AND %1 > Show_Time")
                                 .arg(preciseNow(s.db())),
                             {s.strUserID}, 0, parent))
        return -1;
    // An empty result counts as zero unread rather than as an error.
    return rs.empty() ? 0 : long(rs.value(0, 0).toLongLong());
}

bool MessageStore::setReadFlag(const QList<qint64>& ids, int flag, DbError* error)
{
    // The flag is bound before the ID, matching the two placeholders in order.
    return forEachId(ids, QStringLiteral("UPDATE ass_Message SET Read_Flag = ? WHERE ID = ?"), {flag}, error);
}

bool MessageStore::remove(const QList<qint64>& ids, DbError* error)
{
    return forEachId(ids, QStringLiteral("DELETE FROM ass_Message WHERE ID = ?"), {}, error);
}

bool MessageStore::send(const QStringList& recipients, const QString& content, DbError* error)
{
    Session& s = Session::current();
    Database& db = s.db();
    const QString sql =
        QStringLiteral("INSERT INTO ass_Message (ID, Content, User_From, User_To, Send_Time, Show_Time) "
                       "VALUES (?, ?, ?, ?, %1, %1)")
            .arg(preciseNow(db));
    Transaction t(db, error);
    if (!t.started())
        return false;
    KeyAllocator keys(db);
    for (const QString& to : recipients) {
        // Each recipient gets its own key inside the transaction; a key or insert failure returns
        // before commit, and an empty recipient list commits nothing and returns true.
        const std::optional<qint64> id = keys.nextKey(QStringLiteral("ass_Message"), QStringLiteral("ID"), error);
        if (!id || !db.exec(sql, {*id, content, s.strUserID, to}, error))
            return false;
    }
    return t.commit(error);
}

bool MessageStore::loadOne(qint64 id, Box box, MessageDetail& detail, QWidget* parent)
{
    // The join picks the other party: the sender for the inbox, the recipient for the outbox.
    const QString join = box == Box::Inbox ? QStringLiteral("M.User_From") : QStringLiteral("M.User_To");
    Recordset rs;
    if (!core::OpenRecordset(rs,
                             QStringLiteral("SELECT M.Content, M.Read_Flag, U.User_Name FROM ass_Message M "
                                            "LEFT JOIN sys_User U ON %1 = U.User_ID WHERE M.ID = ?")
                                 .arg(join),
                             {id}, 0, parent)
        || rs.empty())
        return false;
    detail.name = rs.text(0, "User_Name");
    // Only an inbox message gets the system sender name; an outbox message to a missing user keeps
    // an empty name.
    if (box == Box::Inbox && detail.name.isEmpty())
        detail.name = systemSender();
    detail.content = rs.text(0, "Content");
    detail.read = rs.integer(0, "Read_Flag") != 0;
    return true;
}

bool MessageStore::markRead(qint64 id, DbError* error)
{
    // A single statement, so no transaction is opened.
    return Session::current().db().exec(QStringLiteral("UPDATE ass_Message SET Read_Flag = 1 WHERE ID = ?"), {id},
                                        error);
}

} // namespace k7::messages
