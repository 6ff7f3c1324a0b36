/*
 * Reads a program's filter field definitions into lists of text slots and writes saved field
 * schemes. Combo lists come from each definition's query or stored list. Defaults come from
 * literal text or a query. Table layouts describe the scheme header and its detail rows.
 * WriteFieldScheme does all its work inside a transaction the caller holds. SaveFieldScheme opens
 * that transaction on the session's database and commits it.
 */
#include "core/FilterFields.h"
#include "core/FieldSchemeWrite.h"

#include "core/Connection.h"
#include "platform/database/KeyAllocator.h"
#include "core/DbHelpers.h"
#include "platform/session/Session.h"

#include <cstdlib>

namespace k7::core {

namespace {

Result<QString> defaultValue(const Held<int>& flag, const QString& text)
{
    // A kind that cannot be read gives no default, as one not set.
    if (flag == Held<int>(1))
        return text;
    // The definition's text runs as a query; the first field of its first row is the default. A
    // failed query passes its error up and stops the whole load.
    if (flag == Held<int>(2))  // the administrator's own query from the definitions
        return GetFieldValue(text);
    return QString();  // system constants are not resolved here
}

} // namespace

const RecordTable<FieldScheme>& fieldSchemeTable()
{
    // Built once. ID is the key column; the other columns are stored as raw text with the widths
    // given.
    static const RecordTable<FieldScheme> t(QStringLiteral("re_Filter"), {
        col(&FieldScheme::id, "ID", Integer()).key(),
        col(&FieldScheme::program, "Program_Name", RawText(50)).named(u"程序名称"),
        col(&FieldScheme::name, "Filter_Name", RawText(100)).named(u"方案名称"),
        col(&FieldScheme::owner, "User_ID", RawText(20)).named(u"可用人员"),
    });
    return t;
}

const RecordTable<FieldSchemeRow>& fieldSchemeRowTable()
{
    using F = FieldSchemeRow;
    // No key column is marked. A row is tied to its scheme by the ID and Row values that
    // WriteFieldScheme supplies at insert.
    static const RecordTable<F> t(QStringLiteral("re_Filter_Detail"), {
        col(&F::fieldId, "Field_ID", RawText(500)).named(u"字段"),
        col(&F::name, "Field_Name", RawText(100)).named(u"字段名字"),
        col(&F::key, "Field_Key", RawText(50)).named(u"字段代号"),
        col(&F::orderId, "Field_Order_ID", RawText(10)).named(u"排序顺序"),
        col(&F::orderKind, "Field_Order_Kind", RawText(10)).named(u"排序类型"),
        col(&F::flag, "Field_Flag", Integer(NumberRange::smallInt())).named(u"是否显示"),
        col(&F::format, "Field_Format", RawText(50)).named(u"格式"),
    });
    return t;
}

Result<std::optional<FilterFieldTable>> LoadFilterFields(const QString& programId)
{
    // Row is quoted through Dialect, and the definitions come back in Row order.
    const QString sql = QStringLiteral(
        "SELECT Field_ID, Field_Name, Field_Type, Combo_SQL, Combo_List, SQL_Help, SQL_Exists, Condition_Type, "
        "Allow_Empty, Allow_Mulit, Field_Default_Flag, Field_Default, Field_Default_Flag1, Field_Default1 "
        "FROM sys_Filter WHERE Program_ID = ? ORDER BY %1").arg(Dialect::quote(QStringLiteral("Row")));
    const auto read = ReadShared(sql, {programId});
    if (!read)
        return read.error();
    const Recordset& rs = read.value();
    // No definitions gives an empty optional, which a caller can tell apart from an error or a
    // filled table.
    if (rs.empty())
        return std::optional<FilterFieldTable>();
    FilterFieldTable table;
    table.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        QStringList field;
        // Every slot exists as an empty string before the named slots are filled by index.
        for (int i = 0; i < FilterSlotCount; ++i)
            field << QString();
        field[SlotFieldId] = rs.text(r, QStringLiteral("Field_ID"));
        field[SlotFieldName] = rs.text(r, QStringLiteral("Field_Name"));
        field[SlotFieldType] = rs.text(r, QStringLiteral("Field_Type"));
        const QString comboSql = rs.text(r, QStringLiteral("Combo_SQL"));
        // A Combo_SQL query takes precedence over Combo_List. It runs with no parameters, display
        // column 0 and no blank choice, and its failure stops the load.
        if (comboSql.isEmpty()) {
            field[SlotComboList] = rs.text(r, QStringLiteral("Combo_List"));
        } else {
            const auto list = BuildComboList(comboSql);
            if (!list)
                return list.error();
            field[SlotComboList] = list.value();
        }
        field[SlotSqlHelp] = rs.text(r, QStringLiteral("SQL_Help"));
        field[SlotSqlExists] = rs.text(r, QStringLiteral("SQL_Exists"));
        field[SlotConditionType] = rs.text(r, QStringLiteral("Condition_Type"));
        field[SlotAllowEmpty] = rs.text(r, QStringLiteral("Allow_Empty"));
        field[SlotAllowMulit] = rs.text(r, QStringLiteral("Allow_Mulit"));
        const auto first = defaultValue(rs.integer(r, QStringLiteral("Field_Default_Flag")),
                                        rs.text(r, QStringLiteral("Field_Default")));
        const auto second = defaultValue(rs.integer(r, QStringLiteral("Field_Default_Flag1")),
                                         rs.text(r, QStringLiteral("Field_Default1")));
        // Both defaults are read before either error is checked, so the second query runs even
        // when the first failed. The first error is the one returned.
        if (!first)
            return first.error();
        if (!second)
            return second.error();
        field[SlotDefault1] = first.value();
        field[SlotDefault2] = second.value();
        table.push_back(field);
    }
    return std::optional<FilterFieldTable>(std::move(table));
}

Result<int> WriteFieldScheme(Database& db, int schemeId, const QString& programName, const QString& schemeName,
                             const QString& userId, const std::vector<FieldSchemeRow>& fields)
{
    int id = schemeId;
    FieldScheme scheme{id, programName, schemeName, userId};
    // The header is judged every time, but its error only stops a new scheme (ID 0). For a stored
    // scheme only the detail rows are rewritten.
    const auto judgedScheme = fieldSchemeTable().judge(scheme);
    if (schemeId == 0 && !judgedScheme)
        return judgedScheme.error();
    // A stored scheme's field keeps what its row holds unchanged: it was not
    // typed now, and is written back as the row holds it.
    std::vector<FieldSchemeRow> written(fields);
    std::vector<Judged<FieldSchemeRow>> judged;
    for (FieldSchemeRow& f : written) {
        // A flag that cannot be read is written back as stored.
        if (f.flag.isHeld())
            f.flag = std::abs(*f.flag);
        const SqlFragment stored =
            schemeId != 0 ? SqlFragment(QStringLiteral("ID = ? AND Field_ID = ?"), {schemeId, f.fieldId}) : SqlFragment();
        // Every row is judged before anything is written. A bad row fails before the stored
        // details are deleted.
        const auto j = fieldSchemeRowTable().judge(f, db, stored);
        if (!j)
            return j.error();
        judged.push_back(*j);
    }
    DbError e;
    if (schemeId != 0) {
        // A stored scheme loses all its detail rows here; the judged rows are then inserted in
        // their place.
        if (!db.exec(QStringLiteral("DELETE FROM re_Filter_Detail WHERE ID = ?"), {schemeId}, &e))
            return StoreError::database(e);
    } else {
        // A new scheme takes its ID from the allocator inside the same transaction. Only then is
        // its header row inserted.
        const std::optional<qint64> next = KeyAllocator(db).nextKey(QStringLiteral("re_Filter"), QStringLiteral("ID"), &e);
        if (!next)
            return StoreError::database(e);
        id = int(*next);
        scheme.id = id;
        const SqlFragment w = judgedScheme->insert({});
        if (!db.exec(w.text, w.params, &e))
            return StoreError::database(e);
    }
    int row = 0;
    for (const Judged<FieldSchemeRow>& f : judged) {
        // ID and Row are added to each insert. Row counts from 1 in the order of `fields`, so
        // three fields get 1, 2 and 3.
        const SqlFragment w = f.insert({}, {{QStringLiteral("ID"), id}, {QStringLiteral("Row"), ++row}});
        if (!db.exec(w.text, w.params, &e))
            return StoreError::database(e);
    }
    // Returns the new ID for a new scheme, or the given one for a stored scheme.
    return id;
}

Result<int> SaveFieldScheme(int schemeId, const QString& programName, const QString& schemeName, const QString& userId,
                            const std::vector<FieldSchemeRow>& fields)
{
    Database& db = Session::current().db();
    DbError e;
    Transaction tx(db, &e);
    // When the transaction cannot start, nothing is written and the database error is returned.
    if (!tx.started())
        return StoreError::database(e);
    // A failure rolls back by the transaction's end before the caller sees it.
    Result<int> id = WriteFieldScheme(db, schemeId, programName, schemeName, userId, fields);
    if (!id)
        return id;
    // A failed commit is reported as a database error even though every write succeeded.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return id;
}

QStringList FilterFieldRow(const QString& id, const QString& caption, const QString& type, const QString& comboList,
                           const QString& sqlHelp, const QString& condition)
{
    // Starts with FilterSlotCount empty strings. The slots not set below, such as SqlExists,
    // AllowEmpty, AllowMulit and both defaults, stay empty.
    QStringList f(FilterSlotCount);
    f[SlotFieldId] = id;
    f[SlotFieldName] = caption;
    f[SlotFieldType] = type;
    f[SlotComboList] = comboList;
    f[SlotSqlHelp] = sqlHelp;
    f[SlotConditionType] = condition;
    return f;
}

} // namespace k7::core
