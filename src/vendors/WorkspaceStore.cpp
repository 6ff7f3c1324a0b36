/*
 * Reads and deletes the data behind the vendor workspace. It builds the vendor list query, the
 * filter's drop-down lists, the information page as a lower-cased text hash and each grid page as
 * rows keyed by grid column. Dates, months, workflow steps and money are formatted here for
 * display. Amounts are summed for the pages with totals and hidden when the user may not see
 * vendor costs. Values reach SQL as bound parameters; the only text spliced in is a column from
 * searchColumns and the dialect's ilike keyword.
 */
#include "vendors/WorkspaceStore.h"

#include "core/PickCatalogue.h"

#include "core/DbHelpers.h"
#include "core/RowScopes.h"
#include "platform/money/Money.h"

#include <QDateTime>

namespace k7::vendors {

namespace {

// "202403" becomes "2024-03"; a value of any other length, including empty, passes through
// unchanged.
QString month(const QString& yyyymm)
{
    return yyyymm.size() == 6 ? yyyymm.left(4) + QLatin1Char('-') + yyyymm.mid(4) : yyyymm;
}

// A stored date and time as "yyyy-mm-dd hh:nn"; empty without one.
QString minutes(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime t = v.toDateTime();
    // A value that does not read as a date and time is shown as stored rather than dropped.
    return t.isValid() ? fmt::dateTimeMinutes(t) : v.toString();
}

// Works like minutes, but keeps the seconds through fmt::dateTime.
QString seconds(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime t = v.toDateTime();
    return t.isValid() ? fmt::dateTime(t) : v.toString();
}

double amount(const Money& m)
{
    // Money counts ten-thousandths here, so 12345678 units become 1234.5678.
    return static_cast<double>(m.units()) / 10000.0;
}

// Escapes a LIKE pattern's own characters for ESCAPE '!'.
QString likeText(QString s)
{
    // '!' is doubled first so the escapes added for % and _ are not escaped again; "50%_off!"
    // becomes "50!%!_off!!".
    s.replace(QLatin1Char('!'), QStringLiteral("!!"));
    s.replace(QLatin1Char('%'), QStringLiteral("!%"));
    s.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return s;
}

} // namespace

const QStringList& WorkspaceStore::searchCaptions()
{
    // Captions and columns are parallel lists of 13 entries, and the quick-search field index
    // picks from both. An entry added to one must go in the same position in the other.
    static const QStringList c = QStringLiteral("供应商名称,供应商集团,注册地址,经营地址,所属人员,供应商等级,供应商来源,"
                                                "供应商类型,自定义项目1,自定义项目2,自定义项目3,自定义项目4,备注")
                                     .split(QLatin1Char(','));
    return c;
}

const QStringList& WorkspaceStore::searchColumns()
{
    static const QStringList c = QStringLiteral("Vendor_Name,Vendor_Group,Add_Register,Add_Invoice,Create_User,Vendor_Level,"
                                                "Vendor_Source,Vendor_Type,Vendor_P1,Vendor_P2,Vendor_P3,Vendor_P4,Remark")
                                     .split(QLatin1Char(','));
    return c;
}

Result<VendorFilterLists> WorkspaceStore::filterLists() const
{
    VendorFilterLists lists;
    const std::pair<QString*, QString> reads[] = {
        {&lists.companies, QStringLiteral("Select Company_ID,Company_Name From m_Company")},
        {&lists.levels, QStringLiteral("Select Vendor_Level From t_Vendor_Level")},
        {&lists.types, QStringLiteral("Select Vendor_Type From t_Vendor_Type")},
    };
    // The lists are read in turn; the first failure returns its error and drops any lists already
    // read.
    for (const auto& [list, sql] : reads) {
        auto text = core::ReadComboList(db(), sql);
        if (!text)
            return text.error();
        *list = *text;
    }
    return lists;
}

QString WorkspaceStore::ownerPickQuery()
{
    // Built from a default UserContext, not from the store's user.
    return core::PickQuery(QStringLiteral("UserHelp"), UserContext()).text;
}

SqlFragment WorkspaceStore::listQuery(const SqlFragment& where, bool todayOnly, int field, const QString& value,
                                      bool ownOnly) const
{
    SqlFragment q(QStringLiteral("SELECT Vendor_ID, Vendor_Name FROM sms_Vendor "));
    // Without a filter, "Where 1=1 " gives the And clauses below something to follow.
    q += where.isEmpty() ? SqlFragment(QStringLiteral("Where 1=1 ")) : where;
    if (todayOnly)
        q.append(QStringLiteral(" And Date1 = ? "), {user().today});
    // Line breaks from a pasted value are removed and the value trimmed. An empty result, or a
    // field index outside searchColumns, adds no search clause.
    QString v = value;
    v.remove(QStringLiteral("\r\n"));
    v = v.trimmed();
    if (!v.isEmpty() && field >= 0 && field < searchColumns().size()) {
        // The column comes from the fixed list, the value is bound.
        q.append(QStringLiteral(" And %1 %2 ? ESCAPE '!' ").arg(searchColumns().at(field), db().dialect().ilike()),
                 {QStringLiteral("%") + likeText(v) + QStringLiteral("%")});
    }
    // Limits the list to the user's visible vendors on Vendor_ID, with ownOnly passed through; an
    // empty scope adds nothing.
    const SqlFragment scope = core::VendorScopeCondition(user(), QStringLiteral("Vendor_ID"), ownOnly);
    if (!scope.isEmpty())
        q += SqlFragment(QStringLiteral(" And ")) + scope;
    return q;
}

Result<QHash<QString, QString>> WorkspaceStore::info(qint64 vendor) const
{
    auto rs = readOne(QStringLiteral("SELECT * FROM v_VendorInfo WHERE Vendor_ID = ?"), {vendor});
    if (!rs)
        return rs.error();
    QHash<QString, QString> out;
    // Every v_VendorInfo column is stored under its lower-cased name. put then overrides some
    // keys, also lower-cased: create_user ends up holding User_Name, and the raw Create_User value
    // moves to owner_id.
    for (int f = 0; f < rs->fieldCount(); ++f)
        out.insert(rs->fieldName(f).toLower(), rs->text(0, f));
    auto put = [&](const char* key, const QString& v) { out.insert(QString::fromLatin1(key).toLower(), v); };
    put("Owner_ID", rs->text(0, QStringLiteral("Create_User")));
    put("Create_User", rs->text(0, QStringLiteral("User_Name")));
    put("Date1", fmt::date(rs->text(0, QStringLiteral("Date1"))));
    put("Create_Date", fmt::date(rs->text(0, QStringLiteral("Create_Date"))));
    put("Date2", minutes(rs->value(0, QStringLiteral("Date2"))));
    put("Date3", minutes(rs->value(0, QStringLiteral("Date3"))));
    // Any non-zero Is_Active or Fact becomes "1", so the workspace only ever compares against "0"
    // and "1".
    put("Is_Active", rs->integer(0, QStringLiteral("Is_Active")) == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    put("Fact", rs->integer(0, QStringLiteral("Fact")) == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    return out;
}

Result<PageRows> WorkspaceStore::page(VendorPage p, qint64 vendor, const QStringList& flowTitles) const
{
    QString sql;
    switch (p) {
    case VendorPage::Info:
        // The information page has no grid rows and runs no query.
        return PageRows{};
    case VendorPage::Contacts:
        sql = QStringLiteral("SELECT * FROM sms_Contact WHERE Vendor_ID = ? ORDER BY ID");
        break;
    case VendorPage::Visits:
        // A record whose contact person is gone is not listed.
        sql = QStringLiteral("SELECT V.ID, V.Remark, V.Visit_Date, V.Visit_Kind, V.Visit_Type, V.User_ID, C.Linkman "
                             "FROM sms_Visit V INNER JOIN sms_Contact C ON V.Linkman = C.ID WHERE V.Vendor_ID = ? "
                             "ORDER BY V.ID");
        break;
    case VendorPage::Files:
        sql = QStringLiteral("SELECT * FROM sms_File WHERE Vendor_ID = ? ORDER BY ID");
        break;
    case VendorPage::Purchases:
        sql = QStringLiteral("SELECT P.Purchase_ID, P.Order_Month, P.Start_Date, P.End_Date, O.Order_ID, C.Client_Name, "
                             "R.Product_Name, P.Cost_Net, O.Order_Status, P.Remark FROM ad_Purchase P "
                             "INNER JOIN ad_Order O ON P.Order_ID = O.Order_ID "
                             "INNER JOIN crm_Client C ON O.Client_ID = C.Client_ID "
                             "INNER JOIN m_Product R ON O.Product_ID = R.Product_ID WHERE P.Vendor_ID = ? "
                             "ORDER BY P.Purchase_ID");
        break;
    case VendorPage::Payments:
        sql = QStringLiteral("SELECT Balance_ID, Balance_Date, Cost, Pay_Kind, Account_Kind, Pay_User, Remark "
                             "FROM fa_Vendor_Balance WHERE Vendor_ID = ? ORDER BY Balance_ID");
        break;
    // Only payables with money left are listed: Cost + Cost_Alter - Cost_Balance must exceed zero,
    // so 1000 + 0 - 1000 is left out. The earliest deadline comes first.
    case VendorPage::Payables:
        sql = QStringLiteral("SELECT ID, Purchase_ID, Deadline, Payment1, Remark, Pay_Remark, Order_Month, "
                             "Cost + Cost_Alter - Cost_Balance AS Cost_Left, Date_Num, Order_ID FROM v_VendorPaymentDetail "
                             "WHERE Vendor_ID = ? AND (Cost + Cost_Alter - Cost_Balance) > 0 ORDER BY Deadline, ID");
        break;
    case VendorPage::OwnerChanges:
        sql = QStringLiteral("SELECT * FROM sms_Vendor_Change WHERE Vendor_ID = ? ORDER BY Change_Date");
        break;
    }
    auto rs = read(sql, {vendor});
    if (!rs)
        return rs.error();
    PageRows out;
    const bool costs = showsCosts();
    Money total;
    for (int i = 0; i < rs->size(); ++i) {
        QHash<QString, QVariant> row;
        auto t = [&](const char* column) { return rs->text(i, QString::fromLatin1(column)); };
        auto put = [&](const char* key, const QVariant& v) { row.insert(QString::fromLatin1(key), v); };
        // Every amount is added to total even when hidden. When costs is false, both the cell and
        // the total stay empty.
        auto money = [&](const char* key, const char* column) {
            const Money m = Money::fromVariant(rs->value(i, QString::fromLatin1(column)));
            total += m;
            put(key, costs ? QVariant(amount(m)) : QVariant());
        };
        switch (p) {
        case VendorPage::Info:
            break;
        case VendorPage::Contacts: {
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            const int sex = rs->integer(i, QStringLiteral("Sex"));
            // 0 shows empty, 1 shows 男 and any other value 女.
            put("Sex", sex == 0 ? QString() : sex == 1 ? QStringLiteral("男") : QStringLiteral("女"));
            put("Flag", rs->integer(i, QStringLiteral("Flag")) != 0);
            put("Tel_Home", t("Tel_House"));
            for (const char* c : {"LinkMan", "Name1", "Dept", "Title", "Tel_Office", "Mail_Office", "Mail_Private", "OICQ",
                                  "MSN", "Remark"})
                put(c, t(c));
            break;
        }
        case VendorPage::Visits:
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            put("Visit_Date", seconds(rs->value(i, QStringLiteral("Visit_Date"))));
            for (const char* c : {"Remark", "LinkMan", "User_ID", "Visit_Kind", "Visit_Type"})
                put(c, t(c));
            break;
        case VendorPage::Files:
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            for (const char* c : {"File_Path", "File_Name", "File_Type", "Create_User", "Create_Date", "Remark"})
                put(c, t(c));
            break;
        case VendorPage::Purchases: {
            for (const char* c : {"Purchase_ID", "Order_ID", "Client_Name", "Product_Name", "Remark"})
                put(c, t(c));
            put("Order_Month", month(t("Order_Month")));
            put("Start_Date", fmt::date(t("Start_Date")));
            put("End_Date", fmt::date(t("End_Date")));
            // A status outside the title list, such as 5 with three titles or any negative status,
            // also shows its number.
            const int status = rs->integer(i, QStringLiteral("Order_Status"));
            // A step without a title shows its number.
            put("Order_Status", status >= 0 && status < flowTitles.size() && !flowTitles.at(status).isEmpty()
                                    ? flowTitles.at(status)
                                    : QString::number(status));
            money("Cost_Net", "Cost_Net");
            break;
        }
        case VendorPage::Payments:
            for (const char* c : {"Balance_ID", "Pay_Kind", "Account_Kind", "Pay_User", "Remark"})
                put(c, t(c));
            put("Balance_Date", fmt::date(t("Balance_Date")));
            money("Cost", "Cost");
            break;
        case VendorPage::Payables:
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            for (const char* c : {"Purchase_ID", "Order_ID", "Payment1", "Remark", "Pay_Remark"})
                put(c, t(c));
            put("Deadline", fmt::date(t("Deadline")));
            put("Order_Month", month(t("Order_Month")));
            put("Date_Num", rs->integer(i, QStringLiteral("Date_Num")));
            money("Cost_Left", "Cost_Left");
            break;
        case VendorPage::OwnerChanges:
            for (const char* c : {"User_1", "User_2", "Remark"})
                put(c, t(c));
            put("Change_Date", fmt::date(t("Change_Date")));
            break;
        }
        out.rows.push_back(std::move(row));
    }
    // Maps each amount page to its label column and amount column; purchases and payables both
    // label Purchase_ID. The keys are set whether or not costs are shown, so a hidden total keeps
    // its keys while total stays null, and hasTotal also needs at least one row.
    const char* const totals[][2] = {{"Purchase_ID", "Cost_Net"}, {"Balance_ID", "Cost"}, {"Purchase_ID", "Cost_Left"}};
    const int t = p == VendorPage::Purchases ? 0 : p == VendorPage::Payments ? 1 : p == VendorPage::Payables ? 2 : -1;
    if (t >= 0) {
        out.labelKey = QString::fromLatin1(totals[t][0]);
        out.amountKey = QString::fromLatin1(totals[t][1]);
        if (costs)
            out.total = amount(total);
    }
    return out;
}

Result<int> WorkspaceStore::visitCount(qint64 contact) const
{
    auto rs = read(QStringLiteral("SELECT COUNT(*) FROM sms_Visit WHERE Linkman = ?"), {contact});
    if (!rs)
        return rs.error();
    // The count is read by whatever name the result gives its first field, as the COUNT(*) has no
    // alias.
    return rs->integer(0, rs->fieldName(0));
}

Status WorkspaceStore::deleteRows(const QString& sql, qint64 key) const
{
    // Runs one statement with the key as its only bound value; a database failure comes back as
    // StoreError::database.
    DbError e;
    if (!db().exec(sql, {key}, &e))
        return StoreError::database(e);
    return ok();
}

Status WorkspaceStore::deleteContact(qint64 contact) const
{
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // The records go before the contact, so no sms_Visit row is left pointing at a removed
    // contact. A failure in either step returns before the commit.
    if (Status s = deleteRows(QStringLiteral("DELETE FROM sms_Visit WHERE Linkman = ?"), contact); !s)
        return s;
    if (Status s = deleteRows(QStringLiteral("DELETE FROM sms_Contact WHERE ID = ?"), contact); !s)
        return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Status WorkspaceStore::deleteVisit(qint64 visit) const
{
    // Removes only the record; its contact person stays.
    return deleteRows(QStringLiteral("DELETE FROM sms_Visit WHERE ID = ?"), visit);
}

Status WorkspaceStore::deleteFile(qint64 file) const
{
    return deleteRows(QStringLiteral("DELETE FROM sms_File WHERE ID = ?"), file);
}

} // namespace k7::vendors
