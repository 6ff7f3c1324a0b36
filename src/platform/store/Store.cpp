/*
 * Builds the store's error values and runs its statements against the database. Every read and
 * write turns a database failure into a Database error that carries the database's own text.
 * readOne and readColumn narrow what read returns. writeHeld and deleteHeld differ only in the
 * error they report when the affected-row count is not the one expected. writeLog puts one Log row
 * through InsertLogRow, stamped with the store's user.
 */
#include "platform/store/Store.h"
#include "platform/store/LogRow.h"
#include "platform/money/TypedNumber.h"

namespace k7 {

StoreError StoreError::refused(const QString& text, const QString& field)
{
    return {Kind::Refused, text, field, false};
}

StoreError StoreError::missing()
{
    return {Kind::Missing, QStringLiteral("数据已被删除,请重新查询!"), {}, false};
}

StoreError StoreError::changed()
{
    return {Kind::Changed, QStringLiteral("数据已被更新,请重新查询!"), {}, false};
}

StoreError StoreError::database(const DbError& e)
{
    // connectionLost is passed on from the DbError so the window can tell a lost link from a
    // refused statement.
    return {Kind::Database, e.text, {}, e.connectionLost};
}

namespace {

// The database failure is checked first, so a failing statement is reported as Database even if
// its count would also differ. Any count other than `rows` calls `otherwise`: with rows 1, both 0
// and 2 affected rows refuse.
Status execHeld(Database& db, const SqlFragment& statement, qint64 rows, StoreError (*otherwise)())
{
    DbError e;
    int affected = 0;
    if (!db.exec(statement.text, statement.params, &e, &affected))
        return StoreError::database(e);
    if (affected != rows)
        return otherwise();
    return ok();
}

} // namespace

Status writeHeld(Database& db, const SqlFragment& statement, qint64 rows)
{
    return execHeld(db, statement, rows, &StoreError::changed);
}

Status deleteHeld(Database& db, const SqlFragment& statement, qint64 rows)
{
    return execHeld(db, statement, rows, &StoreError::missing);
}

bool InsertLogRow(Database& db, const QString& userId, const QString& programId, const QString& key,
                  const QString& action, const QString& description, DbError* error)
{
    // %1 and %2 go into the SQL text, not the bound values, so Action_Time is the database's clock
    // expression. The five remaining values are bound in the order of the placeholders.
    const QString sql =
        QStringLiteral("INSERT INTO Log (Program_ID, %1, Action_Time, User_ID, Action_Name, Description) "
                       "VALUES (?, ?, %2, ?, ?, ?)")
            .arg(Dialect::quote(QStringLiteral("Key")), db.dialect().now());
    // The key and description are the program's own account of the action,
    // made of what was acted on: a long name or title is cut to the log's
    // columns, so the log never fails what it records (nor differs between
    // the engines).
    return db.exec(sql, {programId, leftCharacters(key, kLogKeyWidth), userId, action,
                         leftCharacters(description, kLogDescriptionWidth)},
                   error);
}

Status Store::writeLog(const QString& programId, const QString& key, const QString& action,
                       const QString& description) const
{
    DbError e;
    if (!InsertLogRow(m_db, m_user.userId, programId, key, action, description, &e))
        return StoreError::database(e);
    return ok();
}

Result<Recordset> Store::read(const QString& sql, const QVariantList& params) const
{
    Recordset rs;
    DbError e;
    if (!m_db.select(sql, params, rs, &e))
        return StoreError::database(e);
    return rs;
}

QString Store::userName(const QString& userId) const
{
    auto rs = read(QStringLiteral("SELECT User_Name FROM sys_User WHERE User_ID = ?"), {userId});
    // A failed read and a read with no rows both give an empty string. Otherwise the result is the
    // first column of the first row.
    return rs && !rs->empty() ? rs->text(0, 0) : QString();
}

Result<QStringList> Store::readColumn(const QString& sql, const QVariantList& params) const
{
    auto rs = read(sql, params);
    if (!rs)
        return rs.error();
    QStringList out;
    for (int i = 0; i < rs->size(); ++i)
        out << rs->text(i, 0);
    return out;
}

Result<Recordset> Store::readOne(const QString& sql, const QVariantList& params) const
{
    auto rs = read(sql, params);
    // A failed read passes through with its database error. Only a successful read with zero rows
    // becomes missing, and more than one row is returned as it is.
    if (rs && rs->empty())
        return StoreError::missing();
    return rs;
}

} // namespace k7
