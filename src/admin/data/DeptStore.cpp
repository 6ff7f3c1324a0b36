/*
 * Backs the department dialog. choices() fills the company and parent lists, and deptTable() maps
 * a Dept onto m_Dept's columns. load, check and save read and write one row through that mapping.
 * save() runs check() first, then opens one transaction. For an existing department it may replace
 * the parent with the stored one, then lets the table judge the row and build the insert or
 * update. All access goes through the inherited Store helpers read, readOne and db(), and the
 * writes carry user().
 */
#include "admin/data/DeptStore.h"

#include "admin/data/KeyDraw.h"

namespace k7::admin {

namespace {

// Takes column 0 of each row as text, in the recordset's order; an empty recordset gives an empty
// list.
QStringList firstColumn(const Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return out;
}

} // namespace

Result<DeptChoices> DeptStore::choices(const QString& key) const
{
    DeptChoices c;
    auto companies = read(QStringLiteral("SELECT Company_ID FROM m_Company ORDER BY Company_ID"));
    if (!companies)
        return companies.error();
    c.companies = firstColumn(*companies);
    // An empty key means a new department: every department may become its parent, sorted by
    // Level, then Code, then key.
    if (key.isEmpty()) {
        auto all = read(QStringLiteral("SELECT Dept_ID FROM m_Dept ORDER BY %1, Code, Dept_ID")
                            .arg(Dialect::quote(QStringLiteral("Level"))));
        if (!all)
            return all.error();
        c.parents = firstColumn(*all);
        return c;
    }
    // LIMIT 1 because only whether a child exists matters; when one does, parents stays empty and
    // the parent is locked.
    auto children = read(QStringLiteral("SELECT Dept_ID FROM m_Dept WHERE Parent_Dept <> '' AND Parent_Dept = ? LIMIT 1"),
                         {key});
    if (!children)
        return children.error();
    if (!children->empty()) {
        c.parentLocked = true;
        return c;
    }
    // With no sub-departments, no other department can be its descendant, so offering every
    // department but itself cannot form a cycle.
    auto others = read(QStringLiteral("SELECT Dept_ID FROM m_Dept WHERE Dept_ID <> ? ORDER BY Dept_ID"), {key});
    if (!others)
        return others.error();
    c.parents = firstColumn(*others);
    return c;
}

const RecordTable<Dept>& deptTable()
{
    static const RecordTable<Dept> t(QStringLiteral("m_Dept"), {
        col(&Dept::id, "Dept_ID", Text(20)).key().named(u"部门代号"),
        col(&Dept::name, "Dept_Name", Text(100)).named(u"部门名称"),
        col(&Dept::companyId, "Company_ID", Text(20)).named(u"所属公司"),
        col(&Dept::parentId, "Parent_Dept", Text(20)).named(u"上级部门"),
        col(&Dept::remark, "Remark", Text(200)).named(u"工作描述"),
    });
    return t;
}

Result<Dept> DeptStore::load(const QString& id) const
{
    const SqlFragment q = deptTable().select({QStringLiteral("Dept_ID = ?"), {id}});
    auto rs = readOne(q.text, q.params);
    if (!rs)
        return rs.error();
    return deptTable().read(*rs, 0);
}

Status DeptStore::check(const Dept& d, bool isNew) const
{
    // Key and name are tested trimmed, so text of only spaces is refused; the second argument
    // names the column the message belongs to.
    if (d.id.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("部门代号不能不空!"), QStringLiteral("Dept_ID"));
    if (d.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("部门名称不能为空!"), QStringLiteral("Dept_Name"));
    if (!isNew)
        return ok();
    return refuseTakenKey(db(), QStringLiteral("m_Dept"), QStringLiteral("Dept_ID"), d.id.trimmed(),
                          QStringLiteral("部门代号已经存在!"));
}

Result<QString> DeptStore::save(const Dept& d, bool isNew) const
{
    if (Status s = check(d, isNew); !s)
        return s.error();
    // The trimmed key is both the one looked up for an update and the one returned to the caller.
    const QString key = d.id.trimmed();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    Dept row = d;
    if (!isNew) {
        Recordset rs;
        if (!db().select(QStringLiteral("SELECT Parent_Dept FROM m_Dept WHERE Dept_ID = ?"), {key}, rs, &e))
            return StoreError::database(e);
        // The stored row is read inside the transaction; no row means it was deleted since
        // loading, and Missing is returned before anything is written.
        if (rs.empty())
            return StoreError::missing();
        // A department with sub-departments keeps its parent (no cycle can arise).
        Recordset children;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Dept WHERE Parent_Dept = ? LIMIT 1"), {key}, children, &e))
            return StoreError::database(e);
        // Whatever parent the dialog sent is replaced by the stored one, matching choices()
        // setting parentLocked.
        if (!children.empty())
            row.parentId = rs.text(0, 0);
    }
    // What the stored department holds unchanged was not typed now.
    const auto judged = isNew ? deptTable().judge(row) : deptTable().judge(row, db());
    if (!judged)
        return judged.error();
    const SqlFragment write = isNew ? judged->insert(user()) : judged->update(user());
    const bool ok = db().exec(write.text, write.params, &e);
    // The commit runs only when the write succeeded; either failure comes back as a database error
    // carrying e.
    if (!ok || !tx.commit(&e))
        return StoreError::database(e);
    return key;
}

} // namespace k7::admin
