/*
 * Reads and rewrites one-column lookup tables that the sys_T_Table catalogue lists. load checks
 * the name, confirms the catalogue entry, reads every row and takes the column's declared width
 * and the catalogue's name as title. save replaces all rows inside one transaction, and check is
 * the pure validation the editor runs before saving.
 */
#include "dialogs/data/SummaryStore.h"

#include "core/DbHelpers.h"
#include "platform/money/TypedNumber.h"

namespace k7::dialogs {

Result<SummaryTable> SummaryStore::load(const QString& table) const
{
    // The table name only ever comes from the catalogue.
    if (!core::IsPlainIdentifier(table))
        return StoreError::missing();
    auto cat = readOne(QStringLiteral("SELECT Table_ID, Table_Name FROM sys_T_Table WHERE Table_ID = ?"), {table});
    if (!cat)
        return cat.error();
    auto rs = read(QStringLiteral("SELECT * FROM %1").arg(table));
    if (!rs)
        return rs.error();
    if (rs->fieldCount() != 1 || !core::IsPlainIdentifier(rs->fieldName(0)))
        return StoreError::refused(QStringLiteral("%1 has more than one column").arg(table));
    // The catalogue row's second column, Table_Name, becomes the title that names values in
    // messages.
    SummaryTable out{table, rs->fieldName(0), {}, db().textWidth(table, rs->fieldName(0)), cat->text(0, 1)};
    for (int r = 0; r < rs->size(); ++r)
        out.values << rs->text(r, 0);
    return out;
}

Status SummaryStore::save(const SummaryTable& t, const QStringList& values) const
{
    if (t.table.isEmpty() || !core::IsPlainIdentifier(t.table) || !core::IsPlainIdentifier(t.column))
        return StoreError::refused(QStringLiteral("no table"));
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // A value the table holds now was not typed now: it goes back as it is.
    auto held = readColumn(QStringLiteral("SELECT %1 FROM %2").arg(t.column, t.table));
    if (!held)
        return held.error();
    // The width check is repeated inside the transaction against what the table holds at that
    // moment, so a long value already stored still passes.
    for (const QString& v : values)
        if (const QString why = textTooLong(v.trimmed(), t.width, t.title.isEmpty() ? t.column : t.title);
            !why.isEmpty() && !held->contains(v.trimmed()))
            return StoreError::refused(why, t.column);
    // The delete and insert share e, the insert is skipped once the delete fails, and commit is
    // reached only when both succeed.
    bool ok = db().exec(QStringLiteral("DELETE FROM %1").arg(t.table), {}, &e);
    std::vector<QVariantList> rows;
    for (const QString& v : values)
        rows.push_back({v.trimmed()});
    ok = ok && db().insertRows(t.table, {t.column}, rows, &e);
    if (ok)
        ok = tx.commit(&e);
    if (!ok)
        return StoreError::database(e);
    return k7::ok();
}

int SummaryStore::check(const QStringList& values, const QString& title, int width, QString* message,
                        const QStringList& stored)
{
    for (int i = 0; i < values.size(); ++i) {
        // Emptiness is tested first, so a blank value is reported as empty even if it also
        // repeats.
        if (values[i].trimmed().isEmpty()) {
            *message = title + QStringLiteral("不能为空!");
            return i;
        }
        if (const QString why = textTooLong(values[i].trimmed(), width, title);
            !why.isEmpty() && !stored.contains(values[i].trimmed())) {
            *message = why;
            return i;
        }
        // Duplicates compare by uppercase without trimming, and the later index is returned, e.g.
        // ["kg", "KG"] reports index 1.
        for (int j = i + 1; j < values.size(); ++j)
            if (values[j].toUpper() == values[i].toUpper()) {
                *message = title + QStringLiteral("重复!");
                return j;
            }
    }
    return -1;
}

} // namespace k7::dialogs
