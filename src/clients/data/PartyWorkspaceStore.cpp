#include "clients/data/PartyWorkspaceStore.h"

#include "core/DbHelpers.h"
#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "lists/data/ListDefinition.h"
#include "platform/money/Money.h"

#include <QDateTime>

namespace k7::clients {

namespace pagefmt {

QString month(const QString& yyyymm)
{
    return yyyymm.size() == 6 ? yyyymm.left(4) + QLatin1Char('-') + yyyymm.mid(4) : yyyymm;
}

QString minutes(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime t = v.toDateTime();
    return t.isValid() ? fmt::dateTimeMinutes(t) : v.toString();
}

QString seconds(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime t = v.toDateTime();
    return t.isValid() ? fmt::dateTime(t) : v.toString();
}

QString likeText(QString s)
{
    s.replace(QLatin1Char('!'), QStringLiteral("!!"));
    s.replace(QLatin1Char('%'), QStringLiteral("!%"));
    s.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return s;
}

} // namespace pagefmt

const WorkspaceTables& clientWorkspaceTables()
{
    static const WorkspaceTables t = [] {
        WorkspaceTables w;
        w.party = QStringLiteral("crm_Client");
        w.key = QStringLiteral("Client_ID");
        w.name = QStringLiteral("Client_Name");
        w.infoView = QStringLiteral("v_ClientInfo");
        w.contact = QStringLiteral("crm_Contact");
        w.visit = QStringLiteral("crm_Visit");
        w.file = QStringLiteral("crm_File");
        w.deleteCheck = QStringLiteral("dt_deleteClient_withcheck");
        w.iconKind = QStringLiteral("Client");
        w.reportForm = QStringLiteral("frm0301_Print");
        w.reportTemplate = QStringLiteral("sales_report_w");
        w.reportWeeks = WeekNumbering::SundayWeeks;
        w.searchCaptions = QStringLiteral("客户名称,客户集团,注册地址,经营地址,所属人员,客户等级,客户来源,客户类型,所属行业,"
                                          "自定义项目1,自定义项目2,自定义项目3,自定义项目4,备注")
                               .split(QLatin1Char(','));
        w.searchColumns = QStringLiteral("Client_Name,Client_Group,Add_Register,Add_Invoice,Create_User,Client_Level,"
                                         "Client_Source,Client_Type,Client_Trade,Client_P1,Client_P2,Client_P3,Client_P4,Remark")
                              .split(QLatin1Char(','));
        w.searchWildcards = true;
        w.scope = &core::ClientScopeCondition;
        return w;
    }();
    return t;
}

SqlFragment PartyWorkspaceStore::listQuery(const SqlFragment& where, bool todayOnly, int field, const QString& value,
                                           bool ownOnly) const
{
    const WorkspaceTables& t = m_tables;
    SqlFragment q(t.listSelect.isEmpty() ? QStringLiteral("SELECT %1, %2 FROM %3 ").arg(t.key, t.name, t.party) : t.listSelect);
    q += where.isEmpty() ? SqlFragment(QStringLiteral("Where 1=1 ")) : where;
    q += switchCondition(todayOnly);
    QString v = value;
    v.remove(QStringLiteral("\r\n"));
    v = v.trimmed();
    if (!v.isEmpty() && field >= 0 && field < t.searchColumns.size()) {
        // The column comes from the fixed list, the value is bound.
        const QString column = t.searchColumns.at(field);
        if (t.searchWildcards)
            q.append(QStringLiteral(" And %1 %2 ? ").arg(column, db().dialect().ilike()),
                     {QStringLiteral("%") + v + QStringLiteral("%")});
        else
            q.append(QStringLiteral(" And %1 %2 ? ESCAPE '!' ").arg(column, db().dialect().ilike()),
                     {QStringLiteral("%") + pagefmt::likeText(v) + QStringLiteral("%")});
    }
    // The user's own parties are those he owns: said on the row itself, so
    // the owner's index finds them (the scope's subquery over the same table
    // leads the planners through the whole name index).
    if (ownOnly) {
        q.append(QStringLiteral(" And %1 = ? ").arg(t.ownerColumn), {user().userId});
        return q;
    }
    const SqlFragment scope = t.scope ? t.scope(user(), t.scopeColumn.isEmpty() ? t.key : t.scopeColumn, false) : SqlFragment();
    if (!scope.isEmpty())
        q += SqlFragment(QStringLiteral(" And ")) + scope;
    return q;
}

SqlFragment PartyWorkspaceStore::switchCondition(bool ticked) const
{
    return ticked ? SqlFragment(QStringLiteral(" And Date1 = ? "), {user().today}) : SqlFragment();
}

Result<bool> PartyWorkspaceStore::lists(const SqlFragment& listQuery, qint64 party) const
{
    SqlFragment q(QStringLiteral("SELECT COUNT(*) FROM ("));
    q += listQuery;
    q.append(QStringLiteral(") L WHERE L.%1 = ?").arg(m_tables.key), {party});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    return rs->value(0, 0).toInt() > 0;
}

QString PartyWorkspaceStore::ownerPickQuery()
{
    return core::PickQuery(QStringLiteral("UserHelp"), UserContext()).text;
}

Result<QString> PartyWorkspaceStore::comboList(const QString& sql) const
{
    auto text = core::ReadComboList(db(), sql);
    if (!text)
        return text.error();
    return *text;
}

Result<QHash<QString, QString>> PartyWorkspaceStore::info(qint64 party) const
{
    auto rs = readOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_tables.infoView, m_tables.key), {party});
    if (!rs)
        return rs.error();
    QHash<QString, QString> out;
    for (int f = 0; f < rs->fieldCount(); ++f)
        out.insert(rs->fieldName(f).toLower(), rs->text(0, f));
    auto put = [&](const char* key, const QString& v) { out.insert(QString::fromLatin1(key).toLower(), v); };
    put("Owner_ID", rs->text(0, QStringLiteral("Create_User")));
    put("Create_User", rs->text(0, QStringLiteral("User_Name")));
    put("Date1", fmt::date(rs->text(0, QStringLiteral("Date1"))));
    put("Create_Date", fmt::date(rs->text(0, QStringLiteral("Create_Date"))));
    put("Date2", pagefmt::minutes(rs->value(0, QStringLiteral("Date2"))));
    put("Date3", pagefmt::minutes(rs->value(0, QStringLiteral("Date3"))));
    put("Is_Active", rs->flag(0, QStringLiteral("Is_Active")) ? QStringLiteral("1") : QStringLiteral("0"));
    put("Fact", rs->flag(0, QStringLiteral("Fact")) ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

Result<PageRows> PartyWorkspaceStore::recordPage(RecordPage page, qint64 party, const QString& column,
                                                 bool maskedDates) const
{
    const WorkspaceTables& t = m_tables;
    const QString by = column.isEmpty() ? t.key : column;
    QString sql;
    switch (page) {
    case RecordPage::Contacts:
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID").arg(t.contact, by);
        break;
    case RecordPage::Visits:
        // A record whose contact person is gone is not listed.
        sql = QStringLiteral("SELECT V.ID, V.Remark, V.Visit_Date, V.Visit_Kind, V.Visit_Type, V.User_ID, C.Linkman "
                             "FROM %1 V INNER JOIN %2 C ON V.Linkman = C.ID WHERE V.%3 = ? ORDER BY V.ID")
                  .arg(t.visit, t.contact, by);
        break;
    case RecordPage::Files:
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID").arg(t.file, by);
        break;
    }
    auto rs = read(sql, {party});
    if (!rs)
        return rs.error();
    PageRows out;
    for (int i = 0; i < rs->size(); ++i) {
        QHash<QString, QVariant> row;
        auto t = [&](const char* column) { return rs->text(i, QString::fromLatin1(column)); };
        auto put = [&](const char* key, const QVariant& v) { row.insert(QString::fromLatin1(key), v); };
        put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
        switch (page) {
        case RecordPage::Contacts: {
            const Held<int> sex = rs->integer(i, QStringLiteral("Sex"));
            // Any other number shows empty; one that cannot be read says so.
            put("Sex", sex.isUnread()           ? Money::unreadText()
                       : sex == Held<int>(1) ? QStringLiteral("男")
                       : sex == Held<int>(2) ? QStringLiteral("女")
                                             : QString());
            put("Flag", rs->flag(i, QStringLiteral("Flag")));
            put("Tel_Home", t("Tel_House"));
            for (const char* c : {"LinkMan", "Name1", "Dept", "Title", "Tel_Office", "Mail_Office", "Mail_Private", "OICQ",
                                  "MSN", "Remark"})
                put(c, t(c));
            break;
        }
        case RecordPage::Visits:
            put("Visit_Date", pagefmt::seconds(rs->value(i, QStringLiteral("Visit_Date"))));
            for (const char* c : {"Remark", "LinkMan", "User_ID", "Visit_Kind", "Visit_Type"})
                put(c, t(c));
            break;
        case RecordPage::Files:
            for (const char* c : {"File_Path", "File_Name", "File_Type", "Create_User", "Remark"})
                put(c, t(c));
            put("Create_Date", maskedDates ? fmt::date(t("Create_Date")) : t("Create_Date"));
            break;
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

Result<qint64> PartyWorkspaceStore::visitCount(qint64 contact) const
{
    auto rs = read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Linkman = ?").arg(m_tables.visit), {contact});
    if (!rs)
        return rs.error();
    // The engine's own count, always a whole number.
    return rs->value(0, 0).toLongLong();
}

SqlFragment PartyWorkspaceStore::underParty(qint64 party, qint64 chance) const
{
    SqlFragment held(QStringLiteral(" AND %1 = ?").arg(m_tables.key), {party});
    if (chance != 0)
        held.append(QStringLiteral(" AND Chance_ID = ?"), {chance});
    return held;
}

Status PartyWorkspaceStore::deleteParty(qint64 party) const
{
    auto there = readOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(m_tables.key, m_tables.party), {party});
    if (!there)
        return there.error();
    DbError e;
    if (!lists::DeleteRecord(db(), m_tables.deleteCheck, party, &e))
        return StoreError::refused(e.text);
    return ok();
}

Status PartyWorkspaceStore::deleteContact(qint64 contact, qint64 party) const
{
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // The contact first: a record saved meanwhile naming it holds its row,
    // so this waits for it and then takes it along.
    if (Status s = deleteHeld(SqlFragment(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(m_tables.contact), {contact}) +
                              underParty(party));
        !s)
        return s;
    if (!db().exec(QStringLiteral("DELETE FROM %1 WHERE Linkman = ? AND %2 = ?").arg(m_tables.visit, m_tables.key),
                   {contact, party}, &e))
        return StoreError::database(e);
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Status PartyWorkspaceStore::deleteVisit(qint64 visit, qint64 party, qint64 chance) const
{
    return deleteHeld(SqlFragment(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(m_tables.visit), {visit}) +
                      underParty(party, chance));
}

Status PartyWorkspaceStore::deleteFile(qint64 file, qint64 party, qint64 chance) const
{
    return deleteHeld(SqlFragment(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(m_tables.file), {file}) +
                      underParty(party, chance));
}

} // namespace k7::clients
