/*
 * Reads and writes the signed-in user's reminder settings and computes the reminder counts shown
 * on the home page. The six switches live in sys_User columns whose order matches reminder codes
 * 1..6. reminders() walks those codes, skips any switch not equal to 1, asks count() for each
 * remaining code and turns the result into a line through entryText(). count() assembles a SELECT
 * from a source table or view, a column expression and a parameterized condition, and adds the
 * client or vendor scope condition of the session's user context. Look-ahead days read from
 * sys_System widen the date window of codes 5 and 6.
 */
#include "shell/HomePageStore.h"

#include "platform/session/UserContext.h"

#include "core/Connection.h"
#include "core/DbHelpers.h"
#include "core/Rights.h"
#include "core/RowScopes.h"
#include "platform/database/Dialect.h"
#include "platform/session/Session.h"

#include <QDate>

namespace k7::shell {

// Index i is the switch of reminder code i+1; readSwitches, writeSwitches and reminders all rely
// on this order.
const QStringList& HomePageStore::switchColumns()
{
    static const QStringList c = {"Flag_Contact", "Flag_Receive", "Flag_Pay", "Flag_Order", "Flag_Start", "Flag_End"};
    return c;
}

// Parallel to switchColumns by index, so caption i belongs to code i+1.
const QStringList& HomePageStore::switchCaptions()
{
    static const QStringList c = {QStringLiteral("客户联系提醒"), QStringLiteral("逾期应收款提醒"),
                                  QStringLiteral("逾期应付款提醒"), QStringLiteral("订单办理提醒"),
                                  QStringLiteral("首播订单提醒"), QStringLiteral("截播订单提醒")};
    return c;
}

void HomePageStore::readLookAhead(int& startDays, int& endDays, QWidget* parent)
{
    // Zeroed first so that a failed query or an empty table leaves both at 0; only the first row
    // is read.
    startDays = endDays = 0;
    Recordset rs;
    if (core::OpenRecordset(rs, QStringLiteral("SELECT Start_Date, End_Date FROM sys_System"), {}, 0, parent)
        && !rs.empty()) {
        startDays = rs.integer(0, "Start_Date");
        endDays = rs.integer(0, "End_Date");
    }
}

ReminderSwitches HomePageStore::readSwitches(QWidget* parent)
{
    ReminderSwitches sw{};
    Recordset rs;
    // The column list is built from switchColumns, so the selected columns come back in
    // array-index order; the user id is bound as a parameter.
    if (core::OpenRecordset(rs, QStringLiteral("SELECT %1 FROM sys_User WHERE User_ID = ?").arg(switchColumns().join(',')),
                            {Session::current().strUserID}, 0, parent)
        && !rs.empty()) {
        // When the query fails or finds no row, every switch stays 0.
        for (int i = 0; i < 6; ++i)
            sw[size_t(i)] = rs.integer(0, switchColumns()[i]);
    }
    return sw;
}

bool HomePageStore::writeSwitches(const ReminderSwitches& sw, DbError* error)
{
    Database& db = Session::current().db();
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < 6; ++i) {
        sets << switchColumns()[i] + QStringLiteral(" = ?");
        // Any nonzero switch is stored as 1 and a zero as 0.
        params << (sw[size_t(i)] ? 1 : 0);
    }
    params << Session::current().strUserID;
    // The update runs inside a transaction; each early return gives false without reaching commit.
    Transaction t(db, error);
    if (!t.started())
        return false;
    if (!db.exec(QStringLiteral("UPDATE sys_User SET %1 WHERE User_ID = ?").arg(sets.join(QStringLiteral(", "))),
                 params, error))
        return false;
    return t.commit(error);
}

QString HomePageStore::toolRights(const QString& band, const QString& tool, QWidget* parent)
{
    const QString program = core::GetFieldValue(
        QStringLiteral("SELECT Program_ID FROM sys_Program_List WHERE Band_ID = ? AND Menu_ID = ?"), {band, tool});
    // No program row for the band and tool gives an empty program id, and then an empty rights
    // string without asking for program rights.
    return program.isEmpty() ? QString() : core::GetProgramRights(program, parent);
}

QString HomePageStore::addDays(const QString& yyyymmdd, int days)
{
    // For example "20240130" plus 3 gives "20240202"; an input QDate cannot parse becomes an
    // invalid date, whose text is empty.
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")).addDays(days).toString(QStringLiteral("yyyyMMdd"));
}

long HomePageStore::count(int code, const QString& today, int startDays, int endDays, QWidget* parent)
{
    const UserContext ctx = UserContext::fromSession(Session::current());
    const QString user = ctx.userId;
    SqlFragment where;
    QString what = QStringLiteral("COUNT(*)");
    QString from;
    // Active, uncancelled orders; shared by codes 4, 5 and 6.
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
        // Window from today to today plus the look-ahead, both ends included: today 20240101 with
        // startDays 7 counts start dates from 20240101 to 20240108.
        const QString col = code == 5 ? QStringLiteral("O.Start_Date") : QStringLiteral("O.End_Date");
        from = QStringLiteral("ad_Order O");
        where = liveOrders
                    .andWith(SqlFragment(QStringLiteral("%1 >= ? AND %1 <= ?").arg(col),
                                         {today, addDays(today, code == 5 ? startDays : endDays)}))
                    .andWith(core::ClientScopeCondition(ctx, QStringLiteral("O.Client_ID")));
        break;
    }
    default:
        // An unknown code gives -1, the same as a failed query, so reminders() leaves it out.
        return -1;
    }
    Recordset rs;
    // The condition fragment carries its own parameters, which follow the literal prefix.
    const SqlFragment sql = SqlFragment(QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ")) + where;
    if (!core::OpenRecordset(rs, sql, 0, parent))
        return -1;
    // A result with no row counts as 0.
    return rs.empty() ? 0 : long(rs.value(0, 0).toLongLong());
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
                                               int endDays, QWidget* parent)
{
    std::vector<Reminder> out;
    for (int code = 1; code <= 6; ++code) {
        // Only a switch value of exactly 1 turns a kind on.
        if (sw[size_t(code - 1)] != 1)
            continue;
        const long n = count(code, today, startDays, endDays, parent);
        // Zero counts are still listed; only failed counts are dropped, so the result may hold
        // fewer entries than the switched-on kinds.
        if (n >= 0)
            out.push_back({code, entryText(code, n)});
    }
    return out;
}

} // namespace k7::shell
