/*
 * Builds the SQL pieces shared by the three ownership lists: the select, the sort map, and the
 * opening, tab and keyword conditions, together with a fixed spec per view. OwnershipStore runs
 * the list commands. Each command except the grade first checks the Change right, then goes
 * through change(), which passes the client table, the SET clause, its bound values, the view's
 * program id and the log text to core::ChangeMarkedRows. setOwner also hands over a lock hook,
 * which reads the current owners before the update, and a hook run after the update that writes
 * history for each changed owner. The collaborator commands instead read in chunks and delete then
 * insert rows in their own transaction, logging only after the commit.
 */
#include "ownership/data/OwnershipStore.h"

#include "clients/data/PartyStore.h"
#include "core/AccessStore.h"
#include "core/DbHelpers.h"
#include "core/MarkedRows.h"
#include "core/PickCatalogue.h"
#include "core/RowScopes.h"

#include <QSet>

namespace k7::ownership {

// Each spec is a function-local static built on first use. The conflict spec has no tab captions
// and no row marks.
const ViewSpec& viewSpec(OwnershipView view)
{
    static const ViewSpec audit{QStringLiteral("frm0309"), QStringLiteral("客保审核"), QStringLiteral("ClientProctect"),
                                QStringLiteral("Client_Level"), QStringLiteral("客保审核查询"),
                                {QStringLiteral("已审客户"), QStringLiteral("待审客户")}, true};
    static const ViewSpec assignment{QStringLiteral("frm0310"), QStringLiteral("所属人员分配"),
                                     QStringLiteral("ClientBelong"), QStringLiteral("Create_User"),
                                     QStringLiteral("所属人员分配查询"),
                                     {QStringLiteral("已分配客户"), QStringLiteral("待分配客户")}, true};
    static const ViewSpec conflict{QStringLiteral("frm0311"), QStringLiteral("客户冲突查询"),
                                   QStringLiteral("ClientConflict"), QStringLiteral("Client_Name"),
                                   QStringLiteral("客户冲突查询"), {}, false};
    // The switch has no default, so an enum value outside the three listed falls through to the
    // conflict spec.
    switch (view) {
    case OwnershipView::Audit: return audit;
    case OwnershipView::Assignment: return assignment;
    case OwnershipView::Conflict: break;
    }
    return conflict;
}

// The company join is inner, so a client without a matching company row is never listed. The user
// and department joins are left joins, so a free client (Create_User empty) still shows, with a
// null owner name.
SqlFragment ownershipSelect()
{
    return SqlFragment(QStringLiteral(
        "Select CO.Company_Name, C.Client_ID, C.Client_Name, C.Client_Group, C.Is_Active, C.Client_Level, C.Client_Kind, "
        "C.Create_User, C.Create_Date, C.Remark, D.Dept_Name, U.User_Name "
        "From crm_Client C INNER JOIN m_Company CO ON C.Company_ID = CO.Company_ID "
        "LEFT JOIN sys_User U ON U.User_ID=C.Create_User LEFT JOIN m_Dept D ON U.Dept_ID=D.Dept_ID"));
}

// Keys are the column keys the list sorts by, including each ViewSpec::sortKey. For example,
// "Create_User" orders by "C.Create_User" and "User_Name" by the joined "U.User_Name".
QHash<QString, QString> ownershipOrderBy()
{
    return {{QStringLiteral("Client_ID"), QStringLiteral("C.Client_ID")},
            {QStringLiteral("Create_User"), QStringLiteral("C.Create_User")},
            {QStringLiteral("Company_Name"), QStringLiteral("CO.Company_Name")},
            {QStringLiteral("Client_Name"), QStringLiteral("C.Client_Name")},
            {QStringLiteral("Client_Group"), QStringLiteral("C.Client_Group")},
            {QStringLiteral("Client_Level"), QStringLiteral("C.Client_Level")},
            {QStringLiteral("Client_Kind"), QStringLiteral("C.Client_Kind")},
            {QStringLiteral("Create_Date"), QStringLiteral("C.Create_Date")},
            {QStringLiteral("User_Name"), QStringLiteral("U.User_Name")},
            {QStringLiteral("Is_Active"), QStringLiteral("C.Is_Active")},
            {QStringLiteral("Remark"), QStringLiteral("C.Remark")}};
}

SqlFragment ownershipCondition(OwnershipView view, const UserContext& user)
{
    // The trailing blank lets every later " And …" piece, such as the tab or keyword condition, be
    // appended directly.
    SqlFragment where(QStringLiteral("Where C.Is_Active=1 "));
    // Only the assignment view narrows the clients, and only for a user without allClients. The
    // audit and conflict views see every active client.
    if (view == OwnershipView::Assignment && !user.allClients) {
        where += QStringLiteral(" And C.Client_ID IN ");
        where += core::ClientScopeSQL(user, false);
        where += QStringLiteral(" ");
    }
    return where;
}

// Tab 0 is the first caption's tab. Any other tab number takes the second condition, so tab 1 in
// the audit gives " And C.Checked_Flag=0 ".
SqlFragment tabCondition(OwnershipView view, int tab)
{
    switch (view) {
    case OwnershipView::Audit:
        return SqlFragment(tab == 0 ? QStringLiteral(" And C.Checked_Flag=1 ") : QStringLiteral(" And C.Checked_Flag=0 "));
    case OwnershipView::Assignment:
        return SqlFragment(tab == 0 ? QStringLiteral(" And C.Create_User<>'' ") : QStringLiteral(" And C.Create_User='' "));
    case OwnershipView::Conflict:
        break;
    }
    return {};
}

SqlFragment keywordCondition(const QString& text, const Dialect& dialect)
{
    return core::KeywordCondition(QStringLiteral("C.Client_Name"), text, dialect);
}

OwnershipStore::OwnershipStore(Database& db, UserContext user, OwnershipView view) : Store(db, std::move(user)), m_view(view)
{
}

// Only the first character of the rights string counts: "1000" may change, "0111" and an empty
// string may not.
bool OwnershipStore::mayChange() const
{
    return user().rights.startsWith(QLatin1Char('1'));
}

Status OwnershipStore::needChange() const
{
    if (!mayChange())
        return StoreError::refused(QStringLiteral("您没有修改的权限!"));
    return ok();
}

// Reads the group's rights on the separate "ClientLevel" program, which setGrade checks instead of
// the window's own rights.
Result<QString> OwnershipStore::levelRights() const
{
    return core::AccessStore(db(), user()).programRights(QStringLiteral("ClientLevel"));
}

Result<QStringList> OwnershipStore::grades() const
{
    return readColumn(QStringLiteral("Select Client_Level From t_Client_Level"));
}

// The level list is read first. If that read fails, its error is returned and no field is built.
Result<core::FilterFieldTable> OwnershipStore::filterFields() const
{
    auto levels = core::ReadComboList(db(), QStringLiteral("SELECT Client_Level FROM t_Client_Level"), {}, 0, false);
    if (!levels)
        return levels.error();
    // Ids and types are Latin-1 literals and captions are UTF-8. All of them are turned into
    // QString only when the rows are built below.
    struct F {
        const char* id;
        const char* caption;
        const char* type;
        QString combo, pick;
        const char* condition;
    };
    std::vector<F> defs;
    const F code{"C.Client_ID", "客户代号", "NUMBER", {}, {}, ""};
    const F level{"C.Client_Level", "客户级别", "STRING", *levels, {}, ""};
    // A view outside the three leaves defs empty, so an empty field table is returned. The owner
    // field's pick query is built with an empty UserContext.
    switch (m_view) {
    case OwnershipView::Audit: defs = {code, level}; break;
    case OwnershipView::Assignment:
        defs = {code, level,
                {"C.Create_User", "所属人员", "STRING", {}, core::PickQuery(QStringLiteral("UserHelp"), UserContext()).text, ""}};
        break;
    case OwnershipView::Conflict: defs = {{"C.Client_Name", "客户名称", "STRING", {}, {}, "包含"}, level}; break;
    }
    core::FilterFieldTable fields;
    for (const F& d : defs)
        fields << core::FilterFieldRow(QString::fromLatin1(d.id), QString::fromUtf8(d.caption),
                                       QString::fromLatin1(d.type), d.combo, d.pick, QString::fromUtf8(d.condition));
    return fields;
}

const core::MarkedTable& OwnershipStore::clientTable()
{
    // Table, key column and name column that the marked-row helpers use to update, lock and name
    // clients.
    static const core::MarkedTable t{QStringLiteral("crm_Client"), QStringLiteral("Client_ID"),
                                     QStringLiteral("Client_Name")};
    return t;
}

Status OwnershipStore::change(const QList<qint64>& clients, const QString& set, const QVariantList& values,
                              const std::function<QString(const QString& name)>& description,
                              const std::function<Status(const std::vector<core::NamedKey>&)>& within,
                              const std::function<Status()>& before) const
{
    // Each command's description lambda captures locals by reference. This is sound because
    // ChangeMarkedRows is called here, while the caller's frame is still alive.
    return core::ChangeMarkedRows(
        db(), user(), {clientTable(), set, values, viewSpec(m_view).programId, description, within, before}, clients);
}

Status OwnershipStore::setChecked(const QList<qint64>& clients, bool checked) const
{
    if (Status s = needChange(); !s)
        return s;
    const QString head = checked ? QStringLiteral("设定已审核[") : QStringLiteral("设定未审核[");
    // The flag is bound as 1 or 0, and the log text names each client between the chosen head and
    // "]".
    return change(clients, QStringLiteral("Checked_Flag = ?"), {checked ? 1 : 0},
                  [&](const QString& name) { return head + name + QStringLiteral("]"); });
}

// Unlike the other commands, the grade skips needChange. It requires '1' as the first character of
// the "ClientLevel" rights, and a failed rights read returns that error.
Status OwnershipStore::setGrade(const QList<qint64>& clients, const QString& grade) const
{
    const auto rights = levelRights();
    if (!rights)
        return rights.error();
    if (!rights->startsWith(QLatin1Char('1')))
        return StoreError::refused(QStringLiteral("您没有修改的权限!"));
    return change(clients, QStringLiteral("Client_Level = ?"), {grade}, [&](const QString& name) {
        return QStringLiteral("设定[") + name + QStringLiteral("]客保等级为[") + grade + QStringLiteral("]");
    });
}

Status OwnershipStore::setOwner(const QList<qint64>& clients, const QString& ownerId, const QString& ownerName) const
{
    if (Status s = needChange(); !s)
        return s;
    // The history names the owner each client has under its lock, read
    // before the update: the owner the list showed may have changed since.
    const clients::PartyStore party(db(), user(), clients::clientKind());
    // Filled by the lock hook (run as `before`) and then read by the history hook (run after the
    // update, inside the same transaction). The history therefore depends on this order.
    QHash<qint64, QString> had;
    const auto lock = [&]() -> Status {
        auto owners = party.lockedOwners(clients);
        if (!owners)
            return owners.error();
        had = std::move(*owners);
        return ok();
    };
    // The history and grant of the client dialog's save, per changed owner.
    const auto history = [&](const std::vector<core::NamedKey>& found) -> Status {
        // A client already owned by ownerId gets no history row. A client missing from the locked
        // owners reads an empty previous owner, so it counts as changed unless ownerId is empty
        // too.
        for (const auto& [client, name] : found) {
            const QString previous = had.value(client);
            if (previous == ownerId)
                continue;
            if (Status s = party.writeOwner(client, previous, ownerId, user().today); !s)
                return s;
        }
        return ok();
    };
    return change(
        clients, QStringLiteral("Create_User = ?"), {ownerId},
        [&](const QString& name) {
            return QStringLiteral("设定[") + name + QStringLiteral("]所属人员为[") + ownerName + QStringLiteral("]");
        },
        history, lock);
}

Status OwnershipStore::setFree(const QList<qint64>& clients) const
{
    if (Status s = needChange(); !s)
        return s;
    // The SET clause holds a literal empty string, so no values are bound, and no history or grant
    // is written as setOwner does.
    return change(clients, QStringLiteral("Create_User = ''"), {},
                  [](const QString& name) { return QStringLiteral("设定为自由客户[") + name + QStringLiteral("]"); });
}

Result<CollaboratorSet> OwnershipStore::collaborators(const QList<qint64>& clients) const
{
    CollaboratorSet out;
    // Keys go in chunks of core::kKeysPerInList per IN list, so each chunk costs two queries. An
    // empty client list skips the loop and returns an empty set.
    for (qsizetype at = 0; at < clients.size(); at += core::kKeysPerInList) {
        const QList<qint64> chunk = clients.mid(at, core::kKeysPerInList);
        QVariantList keys;
        for (qint64 k : chunk)
            keys << k;
        auto rs = read(QStringLiteral("SELECT C.Client_ID, Co.Company_Name, C.Client_Name FROM crm_Client C "
                                      "INNER JOIN m_Company Co ON Co.Company_ID=C.Company_ID WHERE C.Client_ID IN (%1) "
                                      "ORDER BY C.Client_ID")
                           .arg(core::KeyPlaceholders(chunk.size())),
                       keys);
        if (!rs)
            return rs.error();
        // Column 0 is the id, column 2 the name and column 1 the company. Clients without a
        // company row, or no longer present, are left out.
        for (int i = 0; i < rs->size(); ++i)
            out.clients.push_back({rs->value(i, 0).toLongLong(), rs->text(i, 2), rs->text(i, 1)});
        auto users = read(QStringLiteral("SELECT SC.User_ID, SC.Client_ID, U.User_Name, D.Dept_Name, Co.Company_Name "
                                         "FROM Security_Client SC INNER JOIN crm_Client C ON C.Client_ID=SC.Client_ID "
                                         "INNER JOIN m_Company Co ON Co.Company_ID=C.Company_ID "
                                         "INNER JOIN sys_User U ON U.User_ID=SC.User_ID "
                                         "INNER JOIN m_Dept D ON D.Dept_ID=U.Dept_ID "
                                         "WHERE SC.Client_ID IN (%1) ORDER BY SC.Client_ID, SC.User_ID")
                              .arg(core::KeyPlaceholders(chunk.size())),
                          keys);
        if (!users)
            return users.error();
        // The columns are rearranged into the Collaborator order: client, user id, user name,
        // company, department. Users without a user or department row are dropped by the inner
        // joins.
        for (int i = 0; i < users->size(); ++i)
            out.users.push_back({users->value(i, 1).toLongLong(), users->text(i, 0), users->text(i, 2), users->text(i, 4),
                                 users->text(i, 3)});
    }
    return out;
}

Status OwnershipStore::replaceCollaborators(const QList<qint64>& all, const QList<qint64>& changed,
                                            const std::vector<Collaborator>& users) const
{
    if (Status s = needChange(); !s)
        return s;
    // With nothing changed, nothing is written and nothing is logged, even if `all` lists clients.
    if (changed.isEmpty())
        return ok();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Each changed client's rows are deleted, then rebuilt from the `users` entries for that
    // client. Entries for clients not in `changed` are ignored.
    for (qint64 client : changed) {
        if (!db().exec(QStringLiteral("DELETE FROM Security_Client WHERE Client_ID = ?"), {client}, &e))
            return StoreError::database(e);
        // Reset for each client, so one user may be written once per client. For example, two
        // entries (client 5, "u1") give a single row.
        QSet<QString> written;
        for (const Collaborator& u : users) {
            if (u.client != client || written.contains(u.userId))
                continue;
            written.insert(u.userId);
            if (!db().exec(QStringLiteral("INSERT INTO Security_Client (User_ID, Client_ID) VALUES (?, ?)"),
                           {u.userId, client}, &e))
                return StoreError::database(e);
        }
    }
    // Names are read inside the transaction, before the commit, so only clients of `all` that
    // still exist are logged.
    auto present = core::ReadMarkedNames(db(), clientTable(), all);
    if (!present)
        return present.error();
    if (!tx.commit(&e))
        return StoreError::database(e);
    core::LogMarkedRows(db(), user(), viewSpec(m_view).programId, QStringLiteral("编辑"), *present,
                        [](const QString& name) { return QStringLiteral("设定合作人员[") + name + QStringLiteral("]"); });
    return ok();
}

} // namespace k7::ownership
