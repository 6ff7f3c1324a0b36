/*
 * Reads the activity log for the viewer: the fixed action names, the program catalogue, and log
 * rows joined to that catalogue under a filter. query is static and returns the SQL text with its
 * parameters; list runs it and maps each row to a LogRow.
 */
#include "messages/data/LogStore.h"

#include "platform/database/Dialect.h"

#include <QStringList>

namespace k7::messages {

QStringList LogStore::actions()
{
    return {QStringLiteral("所有"), QStringLiteral("新增"), QStringLiteral("浏览"), QStringLiteral("编辑"),
            QStringLiteral("删除"), QStringLiteral("打印"), QStringLiteral("资料锁定"), QStringLiteral("解除锁定"),
            QStringLiteral("改变状态")};
}

Result<std::vector<LogProgram>> LogStore::programs() const
{
    auto rs = read(QStringLiteral("SELECT Program_ID, Program_Name FROM sys_Program_List ORDER BY Order_ID"));
    if (!rs)
        return rs.error();
    std::vector<LogProgram> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, "Program_ID"), rs->text(i, "Program_Name")});
    return out;
}

SqlFragment LogStore::query(const LogFilter& f)
{
    // The Key column is quoted by the database dialect, and the alias keeps the field named Key,
    // which list reads back by that name.
    const QString key = Dialect::quote(QStringLiteral("Key"));
    QString sql = QStringLiteral("SELECT S.Program_Name, L.%1 AS %1, L.User_ID, L.Action_Name, L.Action_Time, "
                                 "L.Description FROM sys_Program_List S INNER JOIN Log L "
                                 "ON S.Program_ID = L.Program_ID WHERE 1 = 1 ")
                      .arg(key);
    // The WHERE 1 = 1 above lets each filter append its own AND clause whether or not another came
    // before; parameters are appended in the same order as their placeholders.
    QVariantList params;
    if (!f.key.isEmpty()) {
        // The typed text is a part of the key; its wildcards keep their meaning.
        sql += QStringLiteral("AND L.%1 LIKE ? ").arg(key);
        params << QStringLiteral("%") + f.key + QStringLiteral("%");
    }
    if (!f.programId.isEmpty()) {
        sql += QStringLiteral("AND L.Program_ID = ? ");
        params << f.programId;
    }
    if (!f.actionName.isEmpty()) {
        sql += QStringLiteral("AND L.Action_Name = ? ");
        params << f.actionName;
    }
    if (!f.userId.isEmpty()) {
        sql += QStringLiteral("AND L.User_ID = ? ");
        params << f.userId;
    }
    if (f.from.isValid()) {
        sql += QStringLiteral("AND L.Action_Time >= ? ");
        // Bounds are passed as yyyy-MM-dd text and compared with Action_Time.
        params << f.from.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (f.to.isValid()) {
        sql += QStringLiteral("AND L.Action_Time <= ? ");
        // The upper bound is the day after `to`, so times during the `to` day itself fall under
        // it.
        params << f.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    sql += QStringLiteral("ORDER BY L.Action_Time DESC");
    return SqlFragment(sql, params);
}

Result<std::vector<LogRow>> LogStore::list(const LogFilter& f) const
{
    const SqlFragment q = query(f);
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<LogRow> out;
    out.reserve(size_t(rs->size()));
    // Fields are read by the aliases of query's select list.
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, "Program_Name"), rs->text(i, "Key"), rs->text(i, "User_ID"),
                       rs->text(i, "Action_Name"), rs->value(i, "Action_Time").toDateTime(),
                       rs->text(i, "Description")});
    return out;
}

} // namespace k7::messages
