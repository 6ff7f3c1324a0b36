/*
 * Reads and writes m_Dept rows and gathers the keys the department form offers in its lists.
 * choices decides which parents may be offered, and save keeps the same rule: a department with
 * sub-departments keeps its stored parent. The key is trimmed before the uniqueness check and
 * before it is stored.
 */
#include "admin/DeptStore.h"

#include "admin/KeyDraw.h"

namespace k7::admin {

namespace {

// Column 0 of each row as text, in the query's row order.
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
    // A new department may take any department as parent, ordered by Level, Code and Dept_ID, with
    // Level quoted through the dialect.
    if (key.isEmpty()) {
        auto all = read(QStringLiteral("SELECT Dept_ID FROM m_Dept ORDER BY %1, Code, Dept_ID")
                            .arg(Dialect::quote(QStringLiteral("Level"))));
        if (!all)
            return all.error();
        c.parents = firstColumn(*all);
        return c;
    }
    // One row is enough to tell that sub-departments exist.
    auto children = read(QStringLiteral("SELECT Dept_ID FROM m_Dept WHERE Parent_Dept <> '' AND Parent_Dept = ? LIMIT 1"),
                         {key});
    if (!children)
        return children.error();
    // A locked department gets no parent keys; the dialog shows only the blank entry and the
    // stored parent it adds.
    if (!children->empty()) {
        c.parentLocked = true;
        return c;
    }
    // Reached only when the department has no sub-departments, so leaving out the department
    // itself is enough.
    auto others = read(QStringLiteral("SELECT Dept_ID FROM m_Dept WHERE Dept_ID <> ? ORDER BY Dept_ID"), {key});
    if (!others)
        return others.error();
    c.parents = firstColumn(*others);
    return c;
}

Result<Dept> DeptStore::load(const QString& id) const
{
    auto rs = readOne(QStringLiteral("SELECT Dept_ID, Dept_Name, Company_ID, Parent_Dept, Remark FROM m_Dept WHERE Dept_ID = ?"),
                      {id});
    if (!rs)
        return rs.error();
    // Fields are taken by position, in the SELECT's column order.
    return Dept{rs->text(0, 0), rs->text(0, 1), rs->text(0, 2), rs->text(0, 3), rs->text(0, 4)};
}

Status DeptStore::check(const Dept& d, bool isNew) const
{
    if (d.id.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("部门代号不能不空!"), QStringLiteral("Dept_ID"));
    if (d.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("部门名称不能为空!"), QStringLiteral("Dept_Name"));
    if (!isNew)
        return ok();
    // Unlike the company key, the department key is tested and stored trimmed.
    return refuseTakenKey(db(), QStringLiteral("m_Dept"), QStringLiteral("Dept_ID"), d.id.trimmed(),
                          QStringLiteral("部门代号已经存在!"));
}

Result<QString> DeptStore::save(const Dept& d, bool isNew) const
{
    if (Status s = check(d, isNew); !s)
        return s.error();
    const QString key = d.id.trimmed();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    bool ok = false;
    if (isNew) {
        ok = db().exec(QStringLiteral("INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID, Parent_Dept, Remark) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {key, trimmed(d.name), trimmed(d.companyId), trimmed(d.parentId), trimmed(d.remark)}, &e);
    } else {
        Recordset rs;
        // The row is read again inside the transaction; if it is gone the save fails with missing.
        if (!db().select(QStringLiteral("SELECT Parent_Dept FROM m_Dept WHERE Dept_ID = ?"), {key}, rs, &e))
            return StoreError::database(e);
        if (rs.empty())
            return StoreError::missing();
        // A department with sub-departments keeps its parent (no cycle can arise).
        Recordset children;
        if (!db().select(QStringLiteral("SELECT 1 FROM m_Dept WHERE Parent_Dept = ? LIMIT 1"), {key}, children, &e))
            return StoreError::database(e);
        // If department A has a child B, the parent typed for A is ignored and A's stored
        // Parent_Dept is written back.
        const QString parent = children.empty() ? trimmed(d.parentId) : rs.text(0, 0);
        ok = db().exec(QStringLiteral("UPDATE m_Dept SET Dept_Name = ?, Company_ID = ?, Parent_Dept = ?, Remark = ? "
                                      "WHERE Dept_ID = ?"),
                       {trimmed(d.name), trimmed(d.companyId), parent, trimmed(d.remark), key}, &e);
    }
    if (!ok || !tx.commit(&e))
        return StoreError::database(e);
    return key;
}

} // namespace k7::admin
