/*
 * Reads and writes the three levels of the media classification, one table per level; rows at
 * levels 2 and 3 carry the key of the level above. levelOf takes every table and column name from
 * mediaTypeTable. save judges the changed entries first, then in one transaction updates the
 * stored ones, held to their parent, and inserts new ones with keys drawn under the table lock.
 * remove refuses an entry that the next level refers to.
 */
#include "admin/data/MediaTypeStore.h"

#include "admin/data/KeyDraw.h"

namespace k7::admin {

namespace {

// A level's table, its key and name columns as declared, and the column
// naming the level above (none for the first).
struct Level {
    QString table, key, name, parent;
};

// Names come from here only.
Level levelOf(int level)
{
    // Index 0 is level 1, which has no parent column. Level 2 rows are held by Media_Type1 and
    // level 3 rows by Media_Type2.
    static const QString parents[3] = {QString(), QStringLiteral("Media_Type1"), QStringLiteral("Media_Type2")};
    const RecordTable<MediaTypeEntry>& t = mediaTypeTable(level);
    // A level outside 1..3 is clamped, so 0 reads as level 1 and 5 as level 3. Column 0 is the key
    // and column 1 the name, in declared order.
    return {t.table(), t.columns()[0].name, t.columns()[1].name, parents[qBound(1, level, 3) - 1]};
}

} // namespace

const RecordTable<MediaTypeEntry>& mediaTypeTable(int level)
{
    using E = MediaTypeEntry;
    static const RecordTable<E> tables[3] = {
        {QStringLiteral("m_Media_Type1"), {col(&E::key, "Media_Type1", Text(20)).key(),
                                           col(&E::name, "Media_Type_Name1", RawText(50)).named(u"媒体类型")}},
        {QStringLiteral("m_Media_Type2"), {col(&E::key, "Media_Type2", Text(20)).key(),
                                           col(&E::name, "Media_Type_Name2", RawText(50)).named(u"媒体分类")}},
        {QStringLiteral("m_Media_Type3"), {col(&E::key, "Media_Type3", Text(20)).key(),
                                           col(&E::name, "Media_Type_Name3", RawText(50)).named(u"版面类别")}},
    };
    // The same clamp as levelOf: index is level minus one.
    return tables[qBound(1, level, 3) - 1];
}

Result<std::vector<MediaTypeEntry>> MediaTypeStore::load(int level, const QString& parent) const
{
    const Level l = levelOf(level);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(l.key, l.name, l.table);
    QVariantList params;
    // Level 1 lists every row; lower levels list only the rows under the given parent.
    if (!l.parent.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(l.parent);
        params << parent;
    }
    // Keys are drawn numbers stored as text, so the ordering casts them and "10" follows "9"
    // rather than "1".
    sql += QStringLiteral(" ORDER BY CAST(%1 AS BIGINT)").arg(l.key);
    auto rs = read(sql, params);
    if (!rs)
        return rs.error();
    std::vector<MediaTypeEntry> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1), false});
    return out;
}

Result<int> MediaTypeStore::save(int level, const QString& parent, const std::vector<MediaTypeEntry>& entries) const
{
    const Level l = levelOf(level);
    const RecordTable<MediaTypeEntry>& table = mediaTypeTable(level);
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Every changed entry is judged before anything is written. A stored
    // entry keeps what it holds unchanged; a new one (no key yet) holds
    // nothing.
    std::vector<std::optional<Judged<MediaTypeEntry>>> judged(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].changed) {
            auto j = entries[i].key.isEmpty() ? table.judge(entries[i]) : table.judge(entries[i], db());
            if (!j)
                return j.error();
            judged[i].emplace(*j);
        }
    int written = 0;
    bool locked = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MediaTypeEntry& entry = entries[i];
        // Unchanged entries write nothing and add nothing to the count.
        if (!entry.changed)
            continue;
        int rows = 0;
        if (!entry.key.isEmpty()) {
            // Held to the parent the window read it under: an entry deleted
            // meanwhile may have given its key to another parent's.
            SqlFragment w = judged[i]->update(user());
            if (!l.parent.isEmpty())
                w.append(QStringLiteral(" AND %1 = ?").arg(l.parent), {parent});
            // writeHeld refuses the save when the held update matches no row. Each stored entry
            // that is written counts as 1.
            if (Status s = writeHeld(w); !s)
                return s.error();
            rows = 1;
        } else if (!entry.name.isEmpty()) {
            // The table lock is taken once, before the first drawn key. A save with no new named
            // entries never takes it.
            if (!locked) {
                if (Status s = lockKeysOf(db(), l.table); !s)
                    return s.error();
                locked = true;
            }
            // Each draw runs inside this transaction after the earlier inserts, so two new entries
            // after a highest key of 6 get 7 and then 8.
            auto next = nextNumber(db(), l.table, l.key);
            if (!next)
                return next.error();
            MediaTypeEntry row = entry;
            row.key = QString::number(*next);
            std::vector<ColumnValue> parentKey;
            // The parent key is written only below level 1, where the new row belongs under
            // `parent`.
            if (!l.parent.isEmpty())
                parentKey.push_back({l.parent, parent});
            // New: nothing kept, judged again with its key.
            const auto j = table.judge(row);
            if (!j)
                return j.error();
            const SqlFragment w = j->insert(user(), std::move(parentKey));
            if (!db().exec(w.text, w.params, &e, &rows))
                return StoreError::database(e);
        }
        written += rows;
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    // The count is the rows written: two renames and one insert give 3.
    return written;
}

Status MediaTypeStore::remove(int level, const QString& parent, const QString& key) const
{
    const Level l = levelOf(level);
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Level 3 has no level below. Levels 1 and 2 look for referring rows in the child table's
    // parent column.
    if (level < 3) {
        const Level child = levelOf(level + 1);
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(child.table, child.parent), {key},
                         rs, &e))
            return StoreError::database(e);
        if (!rs.empty())
            return StoreError::refused(level == 1 ? QStringLiteral("该媒体类型在媒体分类资料中引用,不能删除!")
                                                  : QStringLiteral("该媒体分类在版面类别资料中引用,不能删除!"));
    }
    // Below level 1 the delete is held to the parent, so an entry now under another parent is not
    // removed. deleteHeld's status for no matching row is returned unchanged.
    SqlFragment gone(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(l.table, l.key), {key});
    if (!l.parent.isEmpty())
        gone.append(QStringLiteral(" AND %1 = ?").arg(l.parent), {parent});
    if (Status s = deleteHeld(gone); !s)
        return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::admin
