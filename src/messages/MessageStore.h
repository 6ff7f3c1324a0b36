#pragma once
#include "platform/database/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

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

// The internal messages of the signed-in user (Session::current()).
class MessageStore {
public:
    // Sender name of a message no user sent.
    static QString systemSender() { return QStringLiteral("系统消息"); }
    // Toolbar state of a box: New and Refresh always, Open, Delete and Find with rows.
    static QString boxState(bool hasRows);

    // Inbox: to me and already shown, newest first; also recounts the
    // session's unread count. Outbox: from me to existing users.
    static bool load(Box box, std::vector<MessageRow>& rows, QWidget* parent = nullptr);
    // Unread messages to me whose show time has passed; -1 when unreadable.
    static long countUnread(QWidget* parent = nullptr);
    // Read_Flag of the given messages, in one transaction.
    static bool setReadFlag(const QList<qint64>& ids, int flag, DbError* error);
    // Removes the messages by ID, in one transaction.
    static bool remove(const QList<qint64>& ids, DbError* error);
    // One row per recipient (a user listed twice gets two), one transaction,
    // stamped with the server's clock.
    static bool send(const QStringList& recipients, const QString& content, DbError* error);
    // One message; false when it cannot be read or is gone.
    static bool loadOne(qint64 id, Box box, MessageDetail& detail, QWidget* parent = nullptr);
    static bool markRead(qint64 id, DbError* error);
};

} // namespace k7::messages
