#pragma once
#include "platform/database/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace k7 {

// New keys and document numbers for a save, taken inside the saving
// transaction. Allocation is serialised per table until that transaction
// ends (an advisory lock on PostgreSQL; the write lock of BEGIN IMMEDIATE on
// SQLite), so two users saving at once never get the same value. Outside a
// transaction every call fails with an error and gives no value.
//
// A key or document number is never handed out twice, not even after its
// row is deleted: what still names a deleted row (another user's window,
// rows of other tables) never finds a new row under it. The last value given
// per table and column (per prefix and day, per month) is kept in
// sys_Key_Counter, written in the same transaction; a value is one above
// both that and the largest stored one.
//
// Numbers handed out in one transaction are remembered, so several can be
// taken before the rows that use them are inserted. The lock is held until
// commit or rollback: a save that numbers rows of several tables takes them
// in one fixed order (header before lines), so two saves cannot deadlock.
class KeyAllocator {
public:
    // Equality conditions that narrow max + 1 to the rows of one parent
    // (the lines of one document).
    using Scope = std::vector<std::pair<QString, QVariant>>;

    explicit KeyAllocator(Database& db) : m_db(db) {}

    // A new key: above the largest whole number in `column` and every key
    // given before; 1 when there is none. With a scope, the next position
    // among one parent's rows (largest plus one there), which is no key of
    // its own and may come back.
    std::optional<qint64> nextKey(const QString& table, const QString& column, DbError* error,
                                  const Scope& scope = {});

    // Rows of another table that carry keys of `table`.`column` (a line's
    // spots carry its number).
    struct CarriedBy {
        QString table;
        QString column;
    };
    // As nextKey, and also above every number those rows still carry, so a
    // new row never meets rows left under its number (by a version that
    // reused numbers). `count` consecutive keys, the first returned.
    std::optional<qint64> nextKeyAbove(const QString& table, const QString& column,
                                       const std::vector<CarriedBy>& carriedBy, DbError* error, qint64 count = 1);

    // prefix + yymmdd of `day` ("yyyymmdd") + a sequence of at least three
    // digits: one above the highest stored and given sequence of that prefix
    // and day, so gaps stay gaps and past 999 the sequence grows to four digits.
    std::optional<QString> dailyNumber(const QString& table, const QString& column, const QString& prefix,
                                       const QString& day, DbError* error);

    // yyyymm of `day` ("yyyymmdd" or "yyyymm") followed by a four-digit
    // serial of that month, as a whole number (2024120001), above every one
    // stored or given.
    std::optional<qint64> monthlyNumber(const QString& table, const QString& column, const QString& day,
                                        DbError* error);

    // Serialises codes of `table` that are not max + 1 (market codes and the
    // like) with every other allocation on that table, until the transaction ends.
    bool lockTable(const QString& table, DbError* error) { return prepare(table, {}, error); }

    // Brings the counter of every table keyed by one whole number up to its
    // largest stored key, for rows that came without a draw (an older
    // version's, the seed's, demo rows): one deleted before the next draw
    // is not given again either. Inside a transaction.
    static bool countStoredKeys(Database& db, DbError* error);

    // The advisory-lock key of a table on PostgreSQL (stable across
    // processes, unlike qHash).
    static qint64 lockKey(const QString& table);

private:
    bool prepare(const QString& table, const QStringList& columns, DbError* error);
    // The largest whole number stored in `column` of the rows `where` names.
    std::optional<qint64> largestStored(const QString& table, const QString& column, const QString& where,
                                        const QVariantList& params, DbError* error);
    // Hands out `count` values from one above `top`, above what this
    // transaction and every earlier one gave under `counter` (a column, or a
    // column with its prefix and day or month; `given`, the counter's value
    // when already read); the first is returned.
    std::optional<qint64> give(const QString& table, const QString& counter, qint64 top, std::optional<qint64> given,
                               qint64 count, DbError* error);
    // Keeps what this transaction already handed out under `slot`.
    qint64 remember(const QString& slot, qint64 fromDatabase, qint64 count = 1);

    Database& m_db;
    quint64 m_serial = 0;
    QHash<QString, bool> m_locked;
    QHash<QString, qint64> m_given;
};

} // namespace k7
