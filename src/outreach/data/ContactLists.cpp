/*
 * Builds the SQL pieces, sort maps, filter table and sender defaults of the mass mail and label
 * lists from one ContactSide per party kind. The two sides are function-local statics made once by
 * makeSide, so the references that windows and OutreachStore keep stay valid for the program's
 * life. The select fragments join the party table to its contact table through fromPart and bind
 * their values by position; the condition fragments add the active test. OutreachStore reads the
 * filter rows' drop-down lists and the signed-in user's sender texts through its database.
 */
#include "outreach/data/ContactLists.h"

#include "core/DbHelpers.h"
#include "platform/database/Database.h"

namespace k7::outreach {

namespace {

// Every per-side table, column, caption and form key comes from this one flag, so client and
// vendor queries differ only in these texts.
ContactSide makeSide(bool vendor)
{
    ContactSide s;
    s.vendor = vendor;
    s.master = vendor ? QStringLiteral("sms_Vendor") : QStringLiteral("crm_Client");
    s.alias = vendor ? QStringLiteral("V") : QStringLiteral("C");
    s.contacts = vendor ? QStringLiteral("sms_Contact") : QStringLiteral("crm_Contact");
    s.key = vendor ? QStringLiteral("Vendor_ID") : QStringLiteral("Client_ID");
    s.name = vendor ? QStringLiteral("Vendor_Name") : QStringLiteral("Client_Name");
    s.nameCaption = vendor ? QStringLiteral("供应商名称") : QStringLiteral("客户名称");
    s.labelFilterTitle = vendor ? QStringLiteral("供应商标签查询") : QStringLiteral("客户标签查询");
    s.mailForm = vendor ? QStringLiteral("frm0406") : QStringLiteral("frm0306");
    s.labelForm = vendor ? QStringLiteral("frm0407") : QStringLiteral("frm0307");
    return s;
}

// "C.Client_ID" and the like.
QString col(const ContactSide& s, const QString& column) { return s.alias + QLatin1Char('.') + column; }

// For the client side with "INNER" this gives " FROM crm_Client C INNER JOIN crm_Contact Con ON
// Con.Client_ID = C.Client_ID ". %2 appears twice, and arg fills both places.
QString fromPart(const ContactSide& s, const char* join)
{
    return QStringLiteral(" FROM %1 %2 %3 JOIN %4 Con ON Con.%5 = %2.%5 ")
        .arg(s.master, s.alias, QLatin1String(join), s.contacts, s.key);
}

// Bound as the Linkman of any row whose contact name is NULL.
const QString kNoName = QStringLiteral("负责人");

} // namespace

const ContactSide& clientSide()
{
    // Built on the first call and kept until exit. The registration factories and OutreachStore
    // hold pointers or references to it.
    static const ContactSide s = makeSide(false);
    return s;
}

const ContactSide& vendorSide()
{
    static const ContactSide s = makeSide(true);
    return s;
}

// The four values bind in order to the COALESCE, the Sex test, THEN and ELSE. A contact stored
// with sex 2 reads 女, and one with 0, 1 or NULL reads 男, because NULL = 2 is not true.
SqlFragment mailSelect(const ContactSide& s)
{
    // Only contacts with an office address take part, so the join is inner.
    return SqlFragment(QStringLiteral("SELECT %1, COALESCE(Con.Linkman, ?) AS Linkman, "
                                      "CASE WHEN Con.Sex = ? THEN ? ELSE ? END AS Sex, Con.Title, Con.Flag, Con.Dept, "
                                      "Con.Mail_Office, Con.Remark, %2")
                               .arg(col(s, s.key), col(s, s.name)) +
                           fromPart(s, "INNER"),
                       {kNoName, 2, QStringLiteral("女"), QStringLiteral("男")});
}

SqlFragment mailCondition(const ContactSide& s)
{
    // A NULL Mail_Office also fails the <> test. Together with the inner join, a party with no
    // contact that has an office address yields no row.
    return SqlFragment(QStringLiteral("WHERE %1 = ? AND Con.Mail_Office <> ? ").arg(col(s, QStringLiteral("Is_Active"))),
                       {1, QString()});
}

// The eleven values bind in order: the first to the Linkman COALESCE, sex 2 with 女士 in the first
// named branch, sex 1 with 先生 in the second, and the last to the Title COALESCE. The left join
// keeps a party without contacts as one row, whose Linkman then reads 负责人.
SqlFragment labelSelect(const ContactSide& s)
{
    // The salutation: the title, or for a named contact without one 女士 or
    // 先生 by sex; nothing for a party without contacts.
    return SqlFragment(
        QStringLiteral("SELECT %1, %2, %3, %4, COALESCE(Con.Linkman, ?) AS Linkman, "
                       "CASE WHEN Con.Linkman IS NULL AND Con.Title IS NULL THEN ? "
                       "WHEN Con.Linkman <> ? AND Con.Title = ? AND Con.Sex = ? THEN ? "
                       "WHEN Con.Linkman <> ? AND Con.Title = ? AND Con.Sex = ? THEN ? "
                       "ELSE COALESCE(Con.Title, ?) END AS Title")
                .arg(col(s, s.key), col(s, QStringLiteral("Postcode")), col(s, QStringLiteral("Add_Invoice")),
                     col(s, s.name)) +
            fromPart(s, "LEFT"),
        {kNoName, QString(), QString(), QString(), 2, QStringLiteral("女士"), QString(), QString(), 1,
         QStringLiteral("先生"), QString()});
}

SqlFragment labelCondition(const ContactSide& s)
{
    // Unlike the mail list, there is no address test. Every contact of an active party gets a row,
    // and so does each active party without contacts.
    return SqlFragment(QStringLiteral("WHERE %1 = ? ").arg(col(s, QStringLiteral("Is_Active"))), {1});
}

QHash<QString, QString> mailOrder(const ContactSide& s)
{
    // The party key and name take the side's alias and the contact columns take Con. The key in
    // particular must name its table, because both joined tables carry it.
    QHash<QString, QString> o{{s.key, col(s, s.key)}, {s.name, col(s, s.name)}};
    for (const char* c : {"Linkman", "Sex", "Dept", "Title", "Flag", "Mail_Office", "Remark"})
        o.insert(QLatin1String(c), QStringLiteral("Con.") + QLatin1String(c));
    return o;
}

QHash<QString, QString> labelOrder(const ContactSide& s)
{
    // Only these six keys map; no other label column has an ORDER BY expression here.
    return {{s.key, col(s, s.key)},
            {QStringLiteral("Postcode"), col(s, QStringLiteral("Postcode"))},
            {QStringLiteral("Add_Invoice"), col(s, QStringLiteral("Add_Invoice"))},
            {s.name, col(s, s.name)},
            {QStringLiteral("Linkman"), QStringLiteral("Con.Linkman")},
            {QStringLiteral("Title"), QStringLiteral("Con.Title")}};
}

Result<core::FilterFieldTable> OutreachStore::filterFields() const
{
    struct Row {
        QString id;
        QString caption;
        QString listSql;    // read into a drop-down list
        QString plainList;  // a fixed list
        bool contains = false;
    };
    const ContactSide& s = m_side;
    const QString a = s.alias + QLatin1Char('.');
    // The prefix of the side's custom columns: Client_P1 on the client side, Vendor_P1 on the
    // vendor side.
    const QString p = s.vendor ? QStringLiteral("Vendor") : QStringLiteral("Client");
    // The name row compares names, not the numeric key.
    std::vector<Row> rows{
        {a + s.name, s.nameCaption, {}, {}, true},
        {a + QStringLiteral("Company_ID"), QStringLiteral("所属公司"),
         QStringLiteral("SELECT Company_ID, Company_Name FROM m_Company"), {}, false},
        {a + QStringLiteral("Add_Register"), QStringLiteral("注册地址"), {}, {}, true},
        {a + QStringLiteral("Add_Invoice"), QStringLiteral("经营地址"), {}, {}, true},
        {a + QStringLiteral("Postcode"), QStringLiteral("邮政编码"), {}, {}, false},
        {a + QStringLiteral("Create_User"), QStringLiteral("所属人员"), {}, {}, false}};
    // Adds a row whose drop-down is read from a t_ table named like the field. For example,
    // Client_Level gives "SELECT Client_Level FROM t_Client_Level".
    const auto lookup = [&](const QString& field, const QString& caption) {
        rows.push_back({a + field, caption, QStringLiteral("SELECT %1 FROM t_%1").arg(field), {}, false});
    };
    const auto geography = [&] {
        rows.push_back({a + QStringLiteral("Province"), QStringLiteral("所属省份"),
                        QStringLiteral("SELECT Province, Province_Name FROM m_Province"), {}, false});
        rows.push_back(
            {a + QStringLiteral("City"), QStringLiteral("城市"), QStringLiteral("SELECT City, City_Name FROM m_City"), {}, false});
    };
    const QString own = s.vendor ? QStringLiteral("自定义项目") : QStringLiteral("客户自定义项目");
    // Vendors add three lookups and the two geography rows. Clients add six lookups with geography
    // between them, in the order the filter lists them.
    if (s.vendor) {
        lookup(QStringLiteral("Vendor_Level"), QStringLiteral("供应商级别"));
        lookup(QStringLiteral("Vendor_Type"), QStringLiteral("供应商类型"));
        lookup(QStringLiteral("Vendor_Source"), QStringLiteral("供应商来源"));
        geography();
    } else {
        lookup(QStringLiteral("Client_Level"), QStringLiteral("客户级别"));
        lookup(QStringLiteral("Client_Type"), QStringLiteral("客户类型"));
        lookup(QStringLiteral("Client_Source"), QStringLiteral("客户来源"));
        lookup(QStringLiteral("Client_Trade"), QStringLiteral("所属行业"));
        geography();
        lookup(QStringLiteral("Client_Area"), QStringLiteral("所属区域"));
        lookup(QStringLiteral("Client_Kind"), QStringLiteral("客户性质"));
    }
    // The first two custom fields get drop-downs from their t_ tables; the last two are free-text
    // rows with the contains flag set.
    lookup(p + QStringLiteral("_P1"), own + QLatin1Char('1'));
    lookup(p + QStringLiteral("_P2"), own + QLatin1Char('2'));
    rows.push_back({a + p + QStringLiteral("_P3"), own + QLatin1Char('3'), {}, {}, true});
    rows.push_back({a + p + QStringLiteral("_P4"), own + QLatin1Char('4'), {}, {}, true});
    if (!s.vendor) {
        // Sex is stored 0 (not given), 1 (male) or 2 (female): all three can be chosen.
        rows.push_back({QStringLiteral("Con.Linkman"), QStringLiteral("联系人员"), {}, {}, true});
        // A fixed list needs no query and is passed on exactly as written.
        rows.push_back({QStringLiteral("Con.Sex"), QStringLiteral("性别"), {}, QStringLiteral("0|1|2"), false});
        rows.push_back({QStringLiteral("Con.Dept"), QStringLiteral("工作部门"),
                        QStringLiteral("SELECT Contact_Dept FROM t_Contact_Dept"), {}, false});
        rows.push_back({QStringLiteral("Con.Title"), QStringLiteral("职务"),
                        QStringLiteral("SELECT Contact_Title FROM t_Contact_Title"), {}, false});
        rows.push_back({QStringLiteral("Con.Flag"), QStringLiteral("主联系人"), {}, QStringLiteral("0|1"), false});
        rows.push_back({QStringLiteral("Con.Contact_P1"), QStringLiteral("联系人自定义项目1"),
                        QStringLiteral("SELECT Contact_P1 FROM t_Contact_P1"), {}, false});
        rows.push_back({QStringLiteral("Con.Contact_P2"), QStringLiteral("联系人自定义项目2"),
                        QStringLiteral("SELECT Contact_P2 FROM t_Contact_P2"), {}, false});
    }
    core::FilterFieldTable fields;
    for (const Row& r : rows) {
        QString combo = r.plainList;
        // A row with a query reads its list now. The first failing read returns its error, and no
        // table is built.
        if (!r.listSql.isEmpty()) {
            auto list = core::ReadComboList(db(), r.listSql, {}, 0, false);
            if (!list)
                return list.error();
            combo = *list;
        }
        // Every row is typed STRING. Only rows with the contains flag get a default operator text;
        // the others get none.
        fields << core::FilterFieldRow(r.id, r.caption, QStringLiteral("STRING"), combo, {},
                                       r.contains ? QStringLiteral("包含") : QString());
    }
    return fields;
}

Result<Sender> OutreachStore::sender() const
{
    auto rs = read(QStringLiteral("SELECT U.User_Name, Co.Company_Name, Co.Add_Invoice FROM sys_User U "
                                  "INNER JOIN m_Company Co ON Co.Company_ID = U.Company_ID WHERE U.User_ID = ?"),
                   {user().userId});
    // A failed read passes its error on.
    if (!rs)
        return rs.error();
    Sender out;
    // No matching row leaves all three texts empty. That happens for an unknown user, or for a
    // user whose company id has no m_Company row under the inner join.
    if (!rs->empty()) {
        // left keeps the first kSenderLength characters, and a shorter text is returned whole.
        out.name = rs->text(0, 0).left(kSenderLength);
        out.company = rs->text(0, 1).left(kSenderLength);
        out.address = rs->text(0, 2).left(kSenderLength);
    }
    return out;
}

} // namespace k7::outreach
