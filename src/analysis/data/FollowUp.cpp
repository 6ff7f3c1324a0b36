/*
 * Builds the follow-up statements for clients and vendors from one FollowUpSide table of names,
 * and runs them through FollowUpStore. followUpSelect gives the select with a correlated count of
 * visits, followUpCondition the WHERE on the active parties in the user's scope, and followUpQuery
 * joins the two and adds the ORDER BY; followUpDetailQuery lists the visits of one party. The
 * count and the drill-down both take their period and follower from visitConditions, so the
 * drill-down lists exactly the records Num counted. Both sides are function-local statics, so the
 * reference a FollowUpStore keeps to one stays valid for the program's life.
 */
#include "analysis/data/FollowUp.h"

namespace k7::analysis {

bool FollowUpSide::allFlag(const UserContext& user) const
{
    // Only the crm_Client side reads the all-clients flag; any other party reads the all-vendors
    // flag.
    return party == QLatin1String("crm_Client") ? user.allClients : user.allVendors;
}

const FollowUpSide& clientFollowUp()
{
    // Aggregate-initialised in FollowUpSide's member order: program, caption, log text, party,
    // key, name, visits, contacts, grants, the shown columns, then hasAreaAndDept true so the area
    // and department conditions apply.
    static const FollowUpSide s{
        QStringLiteral("ClientContactAnalysis"), QStringLiteral("客户跟进分析"), QStringLiteral("查看客户跟进分析"),
        QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), QStringLiteral("Client_Name"),
        QStringLiteral("crm_Visit"), QStringLiteral("crm_Contact"), QStringLiteral("security_Client"),
        {QStringLiteral("Client_Source"), QStringLiteral("Client_Type"), QStringLiteral("Client_Level"),
         QStringLiteral("Client_Kind"), QStringLiteral("Client_Trade"), QStringLiteral("Client_Area")},
        true};
    return s;
}

const FollowUpSide& vendorFollowUp()
{
    // Same order as the client side, with three own columns and hasAreaAndDept false, so the
    // dialog's area and department are ignored for vendors.
    static const FollowUpSide s{
        QStringLiteral("VendorContactAnalysis"), QStringLiteral("供应商跟进分析"), QStringLiteral("查看供应商跟进分析报表"),
        QStringLiteral("sms_Vendor"), QStringLiteral("Vendor_ID"), QStringLiteral("Vendor_Name"),
        QStringLiteral("sms_Visit"), QStringLiteral("sms_Contact"), QStringLiteral("security_Vendor"),
        {QStringLiteral("Vendor_Source"), QStringLiteral("Vendor_Type"), QStringLiteral("Vendor_Level")},
        false};
    return s;
}

namespace {

// The visit conditions shared by the count and the drill-down, so both take
// the same records. The period ends before the start of the day after its
// last day: a record made at any time of that day counts.
SqlFragment visitConditions(const QString& alias, const FollowUpConditions& c)
{
    SqlFragment f;
    // Each condition is added only when the dialog set it, and its value is bound as a parameter,
    // never pasted into the text; dates are bound as "yyyy-MM-dd" text.
    if (c.from)
        f.append(QStringLiteral(" AND %1.Visit_Date >= ?").arg(alias), {c.from->toString(QStringLiteral("yyyy-MM-dd"))});
    if (c.to)
        f.append(QStringLiteral(" AND %1.Visit_Date < ?").arg(alias),
                 {c.to->addDays(1).toString(QStringLiteral("yyyy-MM-dd"))});
    // An empty follower ID means visits by any user count.
    if (!c.followerId.isEmpty())
        f.append(QStringLiteral(" AND %1.User_ID = ?").arg(alias), {c.followerId});
    return f;
}

} // namespace

SqlFragment followUpSelect(const FollowUpSide& side, const FollowUpConditions& c)
{
    // The count subquery is left open at the end of this select, so the visit conditions appended
    // next land inside it before ") AS Num" closes it.
    QString select = QStringLiteral("SELECT P.%1, P.%2, P.Create_User, U.User_Name, P.Date2, P.Date3, P.Create_Date")
                         .arg(side.key, side.name);
    for (const QString& col : side.columns)
        select += QStringLiteral(", P.") + col;
    // NULLIF turns a zero count into NULL, so a party with no visits in the period shows an empty
    // Num rather than 0.
    select += QStringLiteral(", M.City_Name, R.Province_Name, (SELECT NULLIF(COUNT(*), 0) FROM %1 V WHERE V.%2 = P.%2")
                  .arg(side.visits, side.key);
    SqlFragment q(select);
    // Must come between the open subquery and the closing text below; its parameters therefore
    // precede those of followUpCondition in the final statement.
    q += visitConditions(QStringLiteral("V"), c);
    q += QStringLiteral(") AS Num FROM %1 P INNER JOIN sys_User U ON P.Create_User = U.User_ID "
                        "LEFT JOIN m_City M ON P.City = M.City LEFT JOIN m_Province R ON P.Province = R.Province")
             .arg(side.party);
    return q;
}

SqlFragment followUpCondition(const FollowUpSide& side, const UserContext& user, const FollowUpConditions& c)
{
    SqlFragment q(QStringLiteral("WHERE P.Is_Active = 1"));
    // Only direct grants count for a user without the all-rows flag.
    if (!side.allFlag(user))
        q.append(QStringLiteral(" AND EXISTS (SELECT * FROM %1 G WHERE G.%2 = P.%2 AND G.User_ID = ?)")
                     .arg(side.grants, side.key),
                 {user.userId});
    if (side.hasAreaAndDept && !c.area.isEmpty())
        q.append(QStringLiteral(" AND P.Client_Area = ?"), {c.area});
    if (c.province)
        q.append(QStringLiteral(" AND P.Province = ?"), {*c.province});
    if (c.city)
        q.append(QStringLiteral(" AND P.City = ?"), {*c.city});
    if (!c.ownerId.isEmpty())
        q.append(QStringLiteral(" AND P.Create_User = ?"), {c.ownerId});
    // The department is that of the owner, through the sys_User join on Create_User.
    if (side.hasAreaAndDept && !c.deptId.isEmpty())
        q.append(QStringLiteral(" AND U.Dept_ID = ?"), {c.deptId});
    // The trailing space lets followUpQuery append "ORDER BY" directly.
    q += QStringLiteral(" ");
    return q;
}

SqlFragment followUpQuery(const FollowUpSide& side, const UserContext& user, const FollowUpConditions& c)
{
    // followUpSelect ends after its joins, so the space separates them from "WHERE".
    SqlFragment q = followUpSelect(side, c) + QStringLiteral(" ") + followUpCondition(side, user, c);
    q += QStringLiteral("ORDER BY P.%1, P.%2").arg(side.name, side.key);
    return q;
}

SqlFragment followUpDetailQuery(const FollowUpSide& side, const FollowUpConditions& c, qint64 party)
{
    // The contact is left-joined so that the drill-down shows every record
    // the count took, with an empty contact when its row is gone.
    SqlFragment q(QStringLiteral("SELECT V.ID, V.Remark, V.Visit_Date, V.Visit_Kind, V.Visit_Type, V.User_ID, "
                                 "COALESCE(C.Linkman, '') AS LinkMan FROM %1 V LEFT JOIN %2 C ON V.Linkman = C.ID "
                                 "WHERE V.%3 = ?")
                      .arg(side.visits, side.contacts, side.key),
                  {party});
    // The party ID is bound first, then the period and follower parameters, in the order their
    // placeholders appear.
    q += visitConditions(QStringLiteral("V"), c);
    // V.ID orders records with equal Visit_Date, so the drill-down order is stable between runs.
    q += QStringLiteral(" ORDER BY V.Visit_Date, V.ID");
    return q;
}

Result<Recordset> FollowUpStore::report(const FollowUpConditions& c) const
{
    const SqlFragment q = followUpQuery(m_side, user(), c);
    return read(q.text, q.params);
}

Result<Recordset> FollowUpStore::detail(const FollowUpConditions& c, qint64 party) const
{
    const SqlFragment q = followUpDetailQuery(m_side, c, party);
    return read(q.text, q.params);
}

Status FollowUpStore::logRun() const
{
    return writeLog(m_side.program, QString(), QStringLiteral("浏览"), m_side.logText);
}

} // namespace k7::analysis
