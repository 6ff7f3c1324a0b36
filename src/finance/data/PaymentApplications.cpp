/*
 * Toggles a payment application's audit state and writes its payment application form. The toggle
 * works out the target from the status the user saw, dates the change by the server's clock, and
 * hands one StatusChange to FinanceDocumentStore::changeStatus, which updates the header, lines
 * and log. The form reads the head from fa_Vendor_App with the vendor and the auditing user's
 * department, copies the template's first sheet, and writes the head cells. It then writes one row
 * per detail line and puts the sum of the line costs below them.
 */
#include "finance/data/PaymentApplications.h"

#include "platform/database/Database.h"
#include "platform/database/Dialect.h"
#include "platform/money/Money.h"

namespace k7::receivables {

Status toggleApplicationAudit(Database& db, const UserContext& user, qint64 number, int shownStatus)
{
    // A shown status of 0 targets 1, and any nonzero shown status targets 0.
    const int to = shownStatus != 0 ? 0 : 1;
    // The audit is dated by the server's clock, not the day the user signed in.
    DbError e;
    // A database error from reading the server time returns before anything is written.
    const QVariant now = db.scalar(QStringLiteral("SELECT ") + db.dialect().now(), {}, &e);
    if (e.isSet())
        return StoreError::database(e);
    // The server time may arrive as a QDateTime or as text. Text of the form YYYY-MM-DD hh:mm is
    // cut to its first ten characters and stripped of dashes, giving YYYYMMDD.
    const QString day = now.typeId() == QMetaType::QDateTime
                            ? now.toDateTime().toString(QStringLiteral("yyyyMMdd"))
                            : now.toString().left(10).remove(QLatin1Char('-'));
    StatusChange c;
    c.columns = {QStringLiteral("Status"), QStringLiteral("Audit_User"), QStringLiteral("Audit_Date")};
    c.values = {to, user.userId, day};
    // onlyFrom is the shown status as 0 or 1, so the header changes only if it still holds that
    // status.
    c.onlyFrom = shownStatus != 0 ? 1 : 0;
    // The lines take the target status even when the header no longer had the shown status.
    c.lineStatus = to;
    c.noLock = QStringLiteral("无相关权限!");
    c.logAction = QStringLiteral("改变状态");
    c.logText = QStringLiteral("付款申请单号[%1] 状态转变为%2").arg(number).arg(to ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    return FinanceDocumentStore(db, user, paymentApplicationKind()).changeStatus(number, c);
}

bool PaymentApplicationSheet::writeKey(xl::Workbook& wb, const QString& key, int, output::RunContext& ctx)
{
    // The department is the auditing user's.
    Recordset head;
    if (!ctx.select(QStringLiteral("Select VA.Cost, VA.Pay_Kind, VA.Account_ID, VA.Account_Name, VA.Bank_Name, VA.Remark, "
                                   "D.Dept_Name, Ve.Vendor_Name From fa_Vendor_App VA "
                                   "Left Join sys_User U On VA.Audit_User = U.User_ID "
                                   "Left Join m_Dept D On D.Dept_ID = U.Dept_ID "
                                   "Left Join sms_Vendor Ve On VA.Vendor_ID = Ve.Vendor_ID Where VA.App_ID = ?"),
                    {key.toLongLong()}, head))
        return false;
    if (head.empty()) {
        ctx.error = QStringLiteral("数据已被删除,请重新查询!");
        return false;
    }
    xl::Worksheet s = wb.copySheet(0, QStringLiteral("付款申请表"), wb.sheetCount());
    s.setText(2, 3, head.text(0, QStringLiteral("Dept_Name")));
    s.setText(2, 6, head.text(0, QStringLiteral("Vendor_Name")));
    // The head amount uses the display format, while the line amounts are written as decimal
    // cells.
    s.setText(2, 9, Money::fromVariant(head.value(0, QStringLiteral("Cost"))).toDisplay());
    s.setText(2, 11, head.text(0, QStringLiteral("Pay_Kind")));
    s.setText(3, 3, head.text(0, QStringLiteral("Account_ID")));
    s.setText(3, 6, head.text(0, QStringLiteral("Account_Name")));
    s.setText(3, 9, head.text(0, QStringLiteral("Bank_Name")));
    s.setText(4, 3, head.text(0, QStringLiteral("Remark")));
    ctx.setProgress(20);

    // Lines whose order or media type is gone still print.
    Recordset lines;
    if (!ctx.select(QStringLiteral("Select V.Order_ID, V.Purchase_ID, MT.Remark As MediaType, D.Cost, D.Remark, "
                                   "V.Payment1, V.Deadline From fa_Vendor_App_Detail D "
                                   "Left Join v_VendorPaymentDetail V On D.ID = V.ID "
                                   "Left Join ad_Order O On O.Order_ID = V.Order_ID "
                                   "Left Join re_Media_Type MT On MT.Media_Type = O.Media_Type "
                                   "Where D.App_ID = ? Order By V.Contract_No, V.Deadline, D.ID"),
                    {key.toLongLong()}, lines))
        return false;
    const int n = lines.size();
    // With 17 lines, row 21 is copied twice, so the lines fill rows 7 to 23.
    if (n > kPrepared)
        s.insertRowCopies(kFirstRow + kPrepared - 1, 1, n - kPrepared);
    Money total;
    for (int i = 0; i < n; ++i) {
        const int row = kFirstRow + i;
        const Money cost = Money::fromVariant(lines.value(i, QStringLiteral("Cost")));
        s.setNumber(row, 1, i + 1);
        s.setText(row, 2, lines.text(i, QStringLiteral("Order_ID")));
        s.setText(row, 4, lines.text(i, QStringLiteral("Purchase_ID")));
        s.setText(row, 5, lines.text(i, QStringLiteral("MediaType")));
        s.setText(row, 7, lines.text(i, QStringLiteral("Payment1")));
        output::setDecimal(s, row, 8, cost);
        s.setText(row, 9, output::formatDate8(lines.text(i, QStringLiteral("Deadline")), QLatin1Char('-')));
        s.setText(row, 10, lines.text(i, QStringLiteral("Remark")));
        total += cost;
    }
    // The total stays at row 22 (7 + 15) for 15 lines or fewer. With 17 lines it moves to row 24,
    // just below the last line. Column 7 is G.
    output::setDecimal(s, n > kPrepared ? kFirstRow + n : kFirstRow + kPrepared, 7, total);
    ctx.setProgress(100);
    return true;
}

} // namespace k7::receivables
