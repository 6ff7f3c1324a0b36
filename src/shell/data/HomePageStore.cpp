#include "shell/data/HomePageStore.h"

#include "core/AccessStore.h"
#include "core/RowScopes.h"

#include <QDate>

namespace k7::shell {

namespace {

// The program's own option: one that cannot be read is not set, as NULL.
int setting(const Recordset& rs, const QString& column)
{
    const Held<int> v = rs.integer(0, column);
    return v.isHeld() ? *v : 0;
}

} // namespace

const QStringList& HomePageStore::switchColumns()
{
    static const QStringList c = {"Flag_Contact", "Flag_Receive", "Flag_Pay", "Flag_Order", "Flag_Start", "Flag_End"};
    return c;
}

const QStringList& HomePageStore::switchCaptions()
{
    static const QStringList c = {QStringLiteral("客户联系提醒"), QStringLiteral("逾期应收款提醒"),
                                  QStringLiteral("逾期应付款提醒"), QStringLiteral("订单办理提醒"),
                                  QStringLiteral("首播订单提醒"), QStringLiteral("截播订单提醒")};
    return c;
}

Result<LookAhead> HomePageStore::lookAhead() const
{
    auto rs = read(QStringLiteral("SELECT Start_Date, End_Date FROM sys_System"));
    if (!rs)
        return rs.error();
    if (rs->empty())
        return LookAhead{};
    return LookAhead{setting(*rs, "Start_Date"), setting(*rs, "End_Date")};
}

Result<ReminderSwitches> HomePageStore::switches() const
{
    auto rs = readOne(QStringLiteral("SELECT %1 FROM sys_User WHERE User_ID = ?").arg(switchColumns().join(',')),
                      {user().userId});
    if (!rs)
        return rs.error();
    ReminderSwitches sw{};
    for (int i = 0; i < 6; ++i)
        sw[size_t(i)] = setting(*rs, switchColumns()[i]);
    return sw;
}

Status HomePageStore::writeSwitches(const ReminderSwitches& sw) const
{
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < 6; ++i) {
        sets << switchColumns()[i] + QStringLiteral(" = ?");
        params << (sw[size_t(i)] ? 1 : 0);
    }
    params << user().userId;
    DbError e;
    Transaction t(db(), &e);
    if (!t.started()
        || !db().exec(QStringLiteral("UPDATE sys_User SET %1 WHERE User_ID = ?").arg(sets.join(QStringLiteral(", "))),
                      params, &e)
        || !t.commit(&e))
        return StoreError::database(e);
    return ok();
}

Result<QString> HomePageStore::programOfTool(const QString& band, const QString& tool) const
{
    return core::AccessStore(db(), user()).programOfTool(band, tool);
}

QString HomePageStore::addDays(const QString& yyyymmdd, int days)
{
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")).addDays(days).toString(QStringLiteral("yyyyMMdd"));
}

Result<long> HomePageStore::count(int code, const QString& today, int startDays, int endDays) const
{
    const UserContext& ctx = user();
    const QString user = ctx.userId;
    SqlFragment where;
    QString what = QStringLiteral("COUNT(*)");
    QString from;
    const SqlFragment liveOrders(QStringLiteral("O.Is_Active = 1 AND O.Cancel_Status = 0"));
    switch (code) {
    case 1:
        from = QStringLiteral("crm_Client");
        where = SqlFragment(QStringLiteral("Create_User = ? AND Date1 = ?"), {user, today});
        break;
    case 2:
        from = QStringLiteral("v_OrderPaymentDetail");
        where = SqlFragment(QStringLiteral("Deadline < ? AND Audit_Flag = 1 AND Cost + Cost_Alter - Cost_Bad - Cost_Balance <> 0"),
                            {today})
                    .andWith(core::ClientScopeCondition(ctx, QStringLiteral("Client_ID")));
        break;
    case 3:
        from = QStringLiteral("v_VendorPaymentDetail");
        where = SqlFragment(QStringLiteral("Deadline < ? AND Audit_Flag = 1 AND Cost + Cost_Alter - Cost_Balance <> 0"),
                            {today})
                    .andWith(core::VendorScopeCondition(ctx, QStringLiteral("Vendor_ID")));
        break;
    case 4:
        // From the user's open steps, so that the orders of others are never read.
        what = QStringLiteral("COUNT(DISTINCT O.Order_ID)");
        from = QStringLiteral("ad_Order_User U INNER JOIN ad_Order O ON O.Order_ID = U.Order_ID AND O.Order_Status = U.Item");
        where = SqlFragment(QStringLiteral("U.User_ID = ? AND U.Audit_Flag = 0"), {user})
                    .andWith(liveOrders)
                    .andWith(core::ClientScopeCondition(ctx, QStringLiteral("O.Client_ID")));
        break;
    case 5:
    case 6: {
        const QString col = code == 5 ? QStringLiteral("O.Start_Date") : QStringLiteral("O.End_Date");
        from = QStringLiteral("ad_Order O");
        where = liveOrders
                    .andWith(SqlFragment(QStringLiteral("%1 >= ? AND %1 <= ?").arg(col),
                                         {today, addDays(today, code == 5 ? startDays : endDays)}))
                    .andWith(core::ClientScopeCondition(ctx, QStringLiteral("O.Client_ID")));
        break;
    }
    default:
        return StoreError::refused(QStringLiteral("unknown reminder %1").arg(code));
    }
    const SqlFragment sql =
        SqlFragment(QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE "))
        + where;
    auto rs = read(sql.text, sql.params);
    if (!rs)
        return rs.error();
    return rs->empty() ? 0L : long(rs->value(0, 0).toLongLong());
}

QString HomePageStore::entryText(int code, long n)
{
    const QString c = QString::number(n);
    switch (code) {
    case 1: return QStringLiteral("需要联系客户: ") + c + QStringLiteral(" 家");
    case 2: return QStringLiteral("逾期应收款数: ") + c + QStringLiteral(" 笔");
    case 3: return QStringLiteral("逾期应付款数: ") + c + QStringLiteral(" 笔");
    case 4: return QStringLiteral("需要办理订单: ") + c + QStringLiteral(" 张");
    case 5: return QStringLiteral("首播订单: ") + c + QStringLiteral(" 张");
    case 6: return QStringLiteral("截播订单: ") + c + QStringLiteral(" 张");
    default: return QString();
    }
}

std::vector<Reminder> HomePageStore::reminders(const ReminderSwitches& sw, const QString& today, int startDays,
                                               int endDays) const
{
    return remindersOf(sw, [&](int code) { return count(code, today, startDays, endDays); });
}

} // namespace k7::shell
