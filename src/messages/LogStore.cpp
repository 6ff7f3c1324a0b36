/*
 * Builds and runs the activity-log queries for the log viewer. It gives the fixed action names and
 * reads the program list. It composes the filtered log select with its bound values and reads the
 * rows of that select into plain structs. Each read goes through the core recordset helper with
 * the caller's widget as parent.
 */
#include "messages/LogStore.h"

#include "core/Connection.h"
#include "platform/database/Dialect.h"

#include <QStringList>

namespace k7::messages {

QStringList LogStore::actions()
{
    // "所有" comes first; the viewer treats index 0 as no action filter.
    return {QStringLiteral("所有"), QStringLiteral("新增"), QStringLiteral("浏览"), QStringLiteral("编辑"),
            QStringLiteral("删除"), QStringLiteral("打印"), QStringLiteral("资料锁定"), QStringLiteral("解除锁定"),
            QStringLiteral("改变状态")};
}

bool LogStore::programs(std::vector<LogProgram>& out, QWidget* parent)
{
    Recordset rs;
    if (!core::OpenRecordset(rs, QStringLiteral("SELECT Program_ID, Program_Name FROM sys_Program_List ORDER BY Order_ID"),
                             {}, 0, parent))
        return false;
    // The output is cleared only after a successful read, so a failure leaves what the caller
    // held.
    out.clear();
    for (int i = 0; i < rs.size(); ++i)
        out.push_back({rs.text(i, "Program_ID"), rs.text(i, "Program_Name")});
    return true;
}

SqlFragment LogStore::query(const LogFilter& f)
{
    // The column named Key goes through the dialect's quoting, both in the select and in its
    // alias.
    const QString key = Dialect::quote(QStringLiteral("Key"));
    // "WHERE 1 = 1" lets each filter below append with a plain AND.
    QString sql = QStringLiteral("SELECT S.Program_Name, L.%1 AS %1, L.User_ID, L.Action_Name, L.Action_Time, "
                                 "L.Description FROM sys_Program_List S INNER JOIN Log L "
                                 "ON S.Program_ID = L.Program_ID WHERE 1 = 1 ")
                      .arg(key);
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
        params << f.from.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (f.to.isValid()) {
        sql += QStringLiteral("AND L.Action_Time <= ? ");
        // The bound is the day after the chosen end date, so entries timed during that whole end
        // date are not cut off.
        params << f.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    sql += QStringLiteral("ORDER BY L.Action_Time DESC");
    return SqlFragment(sql, params);
}

bool LogStore::list(const LogFilter& f, std::vector<LogRow>& out, QWidget* parent)
{
    const SqlFragment q = query(f);
    Recordset rs;
    if (!core::OpenRecordset(rs, q.text, q.params, 0, parent))
        return false;
    out.clear();
    out.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i)
        out.push_back({rs.text(i, "Program_Name"), rs.text(i, "Key"), rs.text(i, "User_ID"),
                       rs.text(i, "Action_Name"), rs.value(i, "Action_Time").toDateTime(), rs.text(i, "Description")});
    return true;
}

} // namespace k7::messages
