/*
 * Shared steps of the stores for records kept per slot: read one record by ID, log a browse, save
 * or delete in a transaction, and explain a refused held write. Save and delete run the caller's
 * check and write callbacks inside the transaction. They write the log row only after the
 * transaction's scope has closed, so a log failure goes to its own error and leaves the change
 * standing.
 */
#include "media/data/SlotRecords.h"

#include "media/data/Resources.h"
#include "platform/database/KeyAllocator.h"
#include "platform/store/LogRow.h"
#include "platform/store/Store.h"

namespace k7::media {

// A database failure keeps the error the select put in; only an empty result is turned into the
// deleted text.
bool readSlotRecord(Database& db, const QString& select, qint64 id, Recordset& rs, DbError* error)
{
    if (!db.select(select, {id}, rs, error))
        return false;
    if (rs.empty()) {
        if (error)
            error->text = kDeletedText;
        return false;
    }
    return true;
}

bool logSlotRecordBrowse(Database& db, const UserContext& user, const QString& program, qint64 id,
                         qint64 daypartId, const QString& programName, DbError* error)
{
    // The log row's key is the record ID, and its description names the slot and the programme.
    return InsertLogRow(db, user.userId, program, QString::number(id), QStringLiteral("浏览"),
                        QStringLiteral("时段[%1] 节目名称[%2]").arg(daypartId).arg(programName), error);
}

qint64 saveSlotRecord(Database& db, const UserContext& user, const QString& program, const QString& table,
                      qint64 id, const std::function<bool(DbError* error)>& check, const SlotRecordWrite& write,
                      const QString& description, DbError* error, DbError* logError)
{
    // Taken before id is replaced by a new key, so the log action still tells new from edited.
    const bool isNew = id == 0;
    {
        Transaction tx(db, error);
        if (!tx.started())
            return 0;
        if (check && !check(error))
            return 0;
        if (isNew) {
            // The key is drawn inside the transaction and after the check, so a refused save draws
            // none.
            const std::optional<qint64> k = KeyAllocator(db).nextKey(table, QStringLiteral("ID"), error);
            if (!k)
                return 0;
            id = *k;
        }
        if (!write(id, isNew, error) || !tx.commit(error))
            return 0;
    }
    // The transaction's scope has closed here; a failed log row only fills logError and the ID is
    // still returned.
    InsertLogRow(db, user.userId, program, QString::number(id), isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
                 description, logError);
    return id;
}

void refuseHeldRecord(Database& db, const QString& table, qint64 id, DbError* error)
{
    DbError e;
    // The table name is the program's own text, never typed.
    const QVariant left = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID=?").arg(table), {id}, &e);
    // With no error to fill, the count is still run but nothing is reported.
    if (!error)
        return;
    if (e.isSet())
        *error = e;
    else
        error->text = left.toInt() == 0 ? kDeletedText : StoreError::changed().text;
}

bool deleteSlotRecord(Database& db, const UserContext& user, const QString& program, const QString& table,
                      qint64 id, qint64 slot, const std::function<bool(DbError* error)>& before,
                      const std::function<QString()>& description, DbError* error, DbError* logError)
{
    {
        Transaction tx(db, error);
        if (!tx.started())
            return false;
        if (before && !before(error))
            return false;
        // The table name is the program's own text, never typed.
        if (Status s = deleteHeld(db, {QStringLiteral("DELETE FROM %1 WHERE ID=? AND Daypart_ID=?").arg(table), {id, slot}});
            !s) {
            if (error)
                *error = DbError{s.error().text, {}, s.error().connectionLost};
            return false;
        }
        if (!tx.commit(error))
            return false;
    }
    // description() is called only after the commit, so it can use what `before` read during the
    // delete.
    InsertLogRow(db, user.userId, program, QString::number(id), QStringLiteral("删除"), description(), logError);
    return true;
}

} // namespace k7::media
