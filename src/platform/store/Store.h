#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Held.h"
#include "platform/session/UserContext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace k7 {

// Why a store refused or failed. The store never shows anything: its window
// shows `text` (under its own caption) and acts on the kind.
struct StoreError {
    enum class Kind {
        Refused,   // a rule refused the input; `field` names the entry to focus
        Missing,   // the record is gone: "数据已被删除,请重新查询!"
        Changed,   // someone changed it since it was read: "数据已被更新,请重新查询!"
        Database,  // the database failed; `text` is its own text
    };
    Kind kind = Kind::Database;
    QString text;
    QString field;
    bool connectionLost = false;

    static StoreError refused(const QString& text, const QString& field = {});
    static StoreError missing();
    static StoreError changed();
    static StoreError database(const DbError& e);
};

// A value or the reason there is none.
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(StoreError error) : m_error(std::move(error)) {}
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    const StoreError& error() const { return m_error; }

private:
    std::optional<T> m_value;
    StoreError m_error;
};

struct Done {};
using Status = Result<Done>;
inline Status ok() { return Done{}; }

// Writes or deletes rows a window read, named by their numbers and held by
// the statement's own condition to the record the window belongs to as it
// read it (the order, client, medium ...). A row gone meanwhile, or whose
// number now belongs to another record, is not touched; unless exactly
// `rows` were, the save is refused as changed ("数据已被更新,请重新查询!")
// and its transaction rolls back, so nothing of it is written.
Status writeHeld(Database& db, const SqlFragment& statement, qint64 rows = 1);
// The same for a deletion: a row already gone touched nothing else and is
// told as gone ("数据已被删除,请重新查询!").
Status deleteHeld(Database& db, const SqlFragment& statement, qint64 rows = 1);
// A result's outcome alone.
template <class T>
Status statusOf(const Result<T>& r)
{
    if (!r)
        return r.error();
    return ok();
}

// A record's key (or the key of the record it belongs to) as read: one that
// cannot be read names no row, so whatever goes by it is refused as
// missing ("数据已被删除,请重新查询!"), never sent as a number.
template <class T>
Result<T> heldKey(const Held<T>& key)
{
    if (key.isUnread())
        return StoreError::missing();
    return *key;
}

// Base of the stores: the data work of one window, made with the database
// and the user's context. Links no widgets and shows no dialog.
class Store {
public:
    Store(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}
    virtual ~Store() = default;
    Database& db() const { return m_db; }
    const UserContext& user() const { return m_user; }

    // The name of a user ID; empty when there is none (or the read failed).
    QString userName(const QString& userId) const;

    // One row of the activity log, stamped with the database's clock.
    Status writeLog(const QString& programId, const QString& key, const QString& action,
                    const QString& description) const;

protected:
    // Reads rows; a failure comes back as the database's error.
    Result<Recordset> read(const QString& sql, const QVariantList& params = {}) const;
    // As read, for the row of one key: no row is StoreError::missing().
    Result<Recordset> readOne(const QString& sql, const QVariantList& params) const;
    // The first column of every row, as text.
    Result<QStringList> readColumn(const QString& sql, const QVariantList& params = {}) const;
    // writeHeld and deleteHeld on the store's connection.
    Status writeHeld(const SqlFragment& statement, qint64 rows = 1) const { return k7::writeHeld(m_db, statement, rows); }
    Status deleteHeld(const SqlFragment& statement, qint64 rows = 1) const { return k7::deleteHeld(m_db, statement, rows); }

private:
    Database& m_db;
    UserContext m_user;
};

} // namespace k7
