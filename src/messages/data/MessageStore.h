#pragma once
#include "platform/store/Store.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace k7::messages {

enum class Box { Inbox = 0, Outbox = 1 };

// One listed message: the other party is the sender in the inbox and the
// recipient in the outbox.
struct MessageRow {
    qint64 id = 0;
    QString userId;
    QString userName;
    QDateTime sendTime;
    bool read = false;
    QString content;
};

struct MessageDetail {
    QString name;     // sender (received) or recipient (sent)
    QString content;
    bool read = false;
};

// The internal messages of the store's user.
class MessageStore : public Store {
public:
    using Store::Store;

    // Sender name of a message no user sent.
    static QString systemSender() { return QStringLiteral("系统消息"); }
    // Toolbar state of a box: New and Refresh always, Open, Delete and Find with rows.
    static QString boxState(bool hasRows);
    // Unread rows of a listed inbox.
    static long unreadIn(const std::vector<MessageRow>& rows);

    // Inbox: to me and already shown, newest first. Outbox: from me to
    // existing users.
    Result<std::vector<MessageRow>> load(Box box) const;
    // Unread messages to me whose show time has passed.
    Result<long> countUnread() const;
    // Read_Flag of the given messages of the box, in one transaction. A
    // message the box no longer holds (deleted meanwhile, its number perhaps
    // another user's message now) refuses it all as changed.
    Status setReadFlag(Box box, const QList<qint64>& ids, int flag) const;
    // Removes the given messages of the box, in one transaction; one the box
    // no longer holds refuses it all as gone.
    Status remove(Box box, const QList<qint64>& ids) const;
    // One row per recipient (a user listed twice gets two), one transaction,
    // stamped with the server's clock.
    Status send(const QStringList& recipients, const QString& content) const;
    // One message of the box; missing when the box no longer holds it.
    Result<MessageDetail> loadOne(qint64 id, Box box) const;
    // Marks a message of the inbox read; changed when it no longer holds it.
    Status markRead(qint64 id) const;

private:
    // Runs `sql` (its values `before`, then the ID and the box's user) for
    // each message, each touching its one row, in one transaction.
    Status forEachId(const QList<qint64>& ids, const QString& sql, const QVariantList& before, bool deleting) const;
};

} // namespace k7::messages
