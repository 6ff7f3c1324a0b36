/*
 * Keeps user groups and their per-program rights. groupTable maps GroupValues onto sys_Group.
 * RightsTable holds one ProgramRights row per program with one 0/1 value per Right, and keeps
 * Change and Read from both being ticked. GroupStore loads a group and its rights and checks a
 * group before saving. save() writes the group row, upserts the Security_Group rows in batches and
 * logs, all in one transaction. remove() deletes a group with its dependent rows, but only when no
 * user belongs to it.
 */
#include "admin/data/GroupStore.h"
#include "platform/store/LogRow.h"

namespace k7::admin {

namespace {

const QString kProgram = QStringLiteral("Group");
const QString kGoneText = QStringLiteral("数据已被删除,请重新查询!");

// Read and Lock pass through Dialect::quote while Change and Print stay bare. Both the rights
// SELECT and the upsert column list are built from this; a value outside these cases gives an
// empty name.
QString rightColumn(Right r)
{
    switch (r) {
    case Right::Change: return QStringLiteral("Change");
    case Right::Read: return Dialect::quote(QStringLiteral("Read"));
    case Right::Print: return QStringLiteral("Print");
    case Right::Lock: return Dialect::quote(QStringLiteral("Lock"));
    }
    return QString();
}

} // namespace

const RecordTable<GroupValues>& groupTable()
{
    using G = GroupValues;
    static const RecordTable<G> t(QStringLiteral("sys_Group"), {
        col(&G::groupId, "Group_ID", RawText(20)).key().named(u"组代号"),
        col(&G::groupName, "Group_Name", RawText(50)).named(u"组名称"),
        col(&G::active, "Is_Active", Flag()),
        col(&G::remark, "Remark", RawText(200)).named(u"描述"),
    });
    return t;
}

bool RightsTable::Included(const QString& include, Right right)
{
    const int i = int(right);
    // include has one character per right at the right's int value, and '1' means the program
    // offers it. Positions past the string's end count as not offered.
    return i < include.size() && include[i] == QLatin1Char('1');
}

bool RightsTable::edit(int row, Right right, bool tick)
{
    // A row out of range, or a right that editable() rejects for that row, leaves the table
    // unchanged and returns false.
    if (row < 0 || row >= int(rows.size()) || !editable(row, right))
        return false;
    auto& v = rows[size_t(row)].value;
    v[size_t(right)] = tick ? 1 : 0;
    // Ticking Change clears Read and ticking Read clears Change; unticking touches nothing else.
    if (tick && right == Right::Change)
        v[size_t(Right::Read)] = 0;
    else if (tick && right == Right::Read)
        v[size_t(Right::Change)] = 0;
    return true;
}

void RightsTable::selectColumn(Right right)
{
    // The opposing column is cleared on every row, even for programs that do not offer the
    // selected right; only programs that offer it are then ticked.
    if (right == Right::Change)
        clearColumn(Right::Read);
    else if (right == Right::Read)
        clearColumn(Right::Change);
    for (ProgramRights& p : rows)
        if (Included(p.include, right))
            p.value[size_t(right)] = 1;
}

void RightsTable::clearColumn(Right right)
{
    for (ProgramRights& p : rows)
        p.value[size_t(right)] = 0;
}

QString RightsTable::rightsString(int row) const
{
    QString s;
    // Any non-zero value counts as ticked, so values 1, 0 and 2 give "101". row must be in range.
    for (int v : rows[size_t(row)].value)
        s += v != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

SqlFragment GroupStore::listSelect()
{
    return SqlFragment(QStringLiteral("Select Group_ID, Group_Name, Remark, Is_Active From sys_Group"));
}

QString GroupStore::keyHelp()
{
    return QStringLiteral("Select Group_ID As 用户组, Group_Name As 组名称 From sys_Group");
}

GroupStore::Loaded GroupStore::load(const QString& groupId, GroupValues& out, DbError* error)
{
    // out is reset first, so Missing and Failed leave default values.
    out = GroupValues();
    Recordset rs;
    const SqlFragment q = groupTable().select({QStringLiteral("Group_ID=?"), {groupId}});
    if (!db().select(q.text, q.params, rs, error))
        return Loaded::Failed;
    if (rs.empty())
        return Loaded::Missing;
    groupTable().read(rs, 0, out);
    return Loaded::Row;
}

bool GroupStore::loadRights(const QString& groupId, RightsTable& rights, DbError* error)
{
    rights.rows.clear();
    Recordset rs;
    // The LEFT JOIN lists every program, even one with no stored row for this group. Its rights
    // then come back NULL and toInt() makes them 0. The selected rights run Change, Read, Print,
    // Lock, and value[i] takes them from column 3 + i.
    const QString sql =
        QStringLiteral("SELECT P.Program_ID, P.Program_Name, P.Include, S.Change, S.%1, S.Print, S.%2 "
                       "FROM sys_Program_List P LEFT JOIN Security_Group S ON S.Program_ID=P.Program_ID AND S.Group_ID=? "
                       "ORDER BY P.Order_ID, P.Program_ID")
            .arg(rightColumn(Right::Read), rightColumn(Right::Lock));
    if (!db().select(sql, {groupId}, rs, error))
        return false;
    rights.rows.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r) {
        ProgramRights p;
        p.programId = rs.text(r, 0);
        p.programName = rs.text(r, 1);
        p.include = rs.text(r, 2);
        for (int i = 0; i < kRights; ++i)
            p.value[size_t(i)] = rs.value(r, 3 + i).toInt();
        rights.rows.push_back(std::move(p));
    }
    return true;
}

bool GroupStore::logView(const QString& groupId, const QString& groupName, DbError* error)
{
    return InsertLogRow(db(), user().userId, kProgram, groupId, QStringLiteral("浏览"),
                        QStringLiteral("用户组[") + groupName + QLatin1Char(']'), error);
}

GroupStore::Problem GroupStore::check(const GroupValues& v, bool isNew, bool rightsRead, DbError* error)
{
    // The checks run in order: empty key, empty name, an existing key for a new group (looked up
    // as typed), then whether the rights were read.
    if (v.groupId.trimmed().isEmpty())
        return Problem::EmptyId;
    if (v.groupName.trimmed().isEmpty())
        return Problem::EmptyName;
    if (isNew) {
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT 1 FROM sys_Group WHERE Group_ID=?"), {v.groupId}, rs, error))
            return Problem::ReadFailed;
        if (!rs.empty())
            return Problem::IdExists;
    }
    if (!rightsRead)
        return Problem::RightsUnread;
    return Problem::None;
}

QString GroupStore::problemText(Problem p)
{
    switch (p) {
    case Problem::EmptyId: return QStringLiteral("组代号不能不空!");
    case Problem::EmptyName: return QStringLiteral("组名称不能为空!");
    case Problem::IdExists: return QStringLiteral("组代号已经存在!");
    case Problem::RightsUnread: return QStringLiteral("组权限读取失败,不能保存!");
    case Problem::ReadFailed:
    case Problem::TooLong:
    case Problem::None: break;
    }
    return QString();
}

Status GroupStore::checkColumns(const GroupValues& v, bool isNew) const
{
    // A new group is checked alone; an existing one is checked against its stored row.
    return isNew ? groupTable().check(v) : groupTable().check(v, db());
}

bool GroupStore::save(const GroupValues& v, const RightsTable& rights, bool isNew, bool rightsRead, Problem* problem,
                      DbError* error)
{
    DbError local;
    // The local error lets callers pass null and still have the later steps report into something.
    DbError* e = error ? error : &local;
    const Problem p = check(v, isNew, rightsRead, e);
    if (problem)
        *problem = p;
    if (p != Problem::None)
        return false;

    Transaction tx(db(), e);
    if (!tx.started())
        return false;
    // Against the stored group as this transaction reads it; a row that
    // could not be read is a failed read, its lost connection kept.
    // (checkColumns' judgement, which the statements bind).
    const auto judged = isNew ? groupTable().judge(v) : groupTable().judge(v, db());
    // A refusal becomes TooLong and any other failure ReadFailed; either way the message goes into
    // the error.
    if (!judged) {
        const StoreError& why = judged.error();
        if (problem)
            *problem = why.kind == StoreError::Kind::Refused ? Problem::TooLong : Problem::ReadFailed;
        *e = DbError{why.text, {}, why.connectionLost};
        return false;
    }
    if (isNew) {
        const SqlFragment w = judged->insert(user());
        if (!db().exec(w.text, w.params, e))
            return false;
    } else {
        int affected = 0;
        const SqlFragment w = judged->update(user());
        if (!db().exec(w.text, w.params, e, &affected))
            return false;
        // Zero affected rows means the group was deleted since loading. kGoneText is reported
        // while problem stays None.
        if (affected == 0) {
            e->text = kGoneText;
            return false;
        }
    }
    // One row per program, updated in place where it exists.
    QStringList cols;
    for (int i = 0; i < kRights; ++i)
        cols << rightColumn(Right(i));
    // Builds "col=excluded.col, …" so a program row that already exists takes every new rights
    // value.
    QString update;
    for (const QString& c : cols)
        update += (update.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral("=excluded.") + c;
    const auto& rows = rights.rows;
    // Each batch holds min(kBatchRows, rows left) programs, so only the last may be shorter. Each
    // row's six placeholders take the group, the program and the values in cols' order.
    for (size_t at = 0; at < rows.size(); at += kBatchRows) {
        const size_t n = std::min<size_t>(kBatchRows, rows.size() - at);
        QString values;
        QVariantList params;
        for (size_t i = 0; i < n; ++i) {
            const ProgramRights& pr = rows[at + i];
            values += i ? QStringLiteral(",(?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?)");
            params << v.groupId << pr.programId;
            for (int x : pr.value)
                params << (x != 0 ? 1 : 0);
        }
        if (!db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, %1) VALUES %2 "
                                      "ON CONFLICT (Group_ID, Program_ID) DO UPDATE SET %3")
                           .arg(cols.join(QStringLiteral(", ")), values, update),
                       params, e))
            return false;
    }
    // The log action says new or edit, depending on isNew.
    if (!InsertLogRow(db(), user().userId, kProgram, v.groupId, isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
                      QStringLiteral("用户组[") + v.groupName + QLatin1Char(']'), e))
        return false;
    return tx.commit(e);
}

bool GroupStore::DeleteGroupRows(Database& db, const QString& groupId, DbError* error)
{
    // An invalid count means the read failed. Any user still in the group refuses the delete, and
    // kGroupInUseText is set only when an error object was given.
    const QVariant users = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sys_User WHERE Group_ID=?"), {groupId}, error);
    if (!users.isValid())
        return false;
    if (users.toInt() > 0) {
        if (error)
            error->text = kGroupInUseText;
        return false;
    }
    // Tables that only some databases carry are skipped when absent.
    for (const char* table : {"Security_Group", "Security_Plan_Status", "sys_Flow_Group"}) {
        const QString t = QString::fromLatin1(table);
        // Security_Group is always cleared, while the other two only when the table exists. Child
        // rows go before the sys_Group row itself.
        if (t != QLatin1String("Security_Group") && !db.tableExists(t))
            continue;
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE Group_ID=?").arg(t), {groupId}, error))
            return false;
    }
    return db.exec(QStringLiteral("DELETE FROM sys_Group WHERE Group_ID=?"), {groupId}, error);
}

bool GroupStore::remove(const QString& groupId, const QString& groupName, DbError* error)
{
    DbError local;
    DbError* e = error ? error : &local;
    Transaction tx(db(), e);
    if (!tx.started())
        return false;
    // The delete and its log row share the transaction, so the group is gone only if both succeed
    // and the commit does.
    if (!DeleteGroupRows(db(), groupId, e))
        return false;
    if (!InsertLogRow(db(), user().userId, kProgram, groupId, QStringLiteral("删除"),
                      QStringLiteral("用户组[") + groupName + QLatin1Char(']'), e))
        return false;
    return tx.commit(e);
}

} // namespace k7::admin
