/*
 * Fills the invoice application form for one application in a copy of the template's first sheet.
 * The head is read from fa_Client_Invoice joined to the client, its company and the creating
 * user's department, and written into fixed cells. The detail lines follow, one row each from
 * kFirstRow, with template rows copied when there are more than kPrepared. Progress reaches 20
 * after the head, climbs to 40 across the lines, then jumps to 100. A failed select, or an
 * application no longer present, returns false before the lines are written.
 */
#include "finance/data/InvoicePrint.h"

#include "platform/database/Database.h"
#include "platform/money/Money.h"

namespace k7::receivables {

bool InvoiceApplicationSheet::writeKey(xl::Workbook& wb, const QString& key, int, output::RunContext& ctx)
{
    Recordset head;
    if (!ctx.select(QStringLiteral("Select I.Client_ID, I.Invoice_Type, I.Summary, I.Remark, C.Client_Name, "
                                   "CO.Company_Name, D.Dept_Name From fa_Client_Invoice I "
                                   "Left Join crm_Client C On C.Client_ID = I.Client_ID "
                                   "Left Join m_Company CO On CO.Company_ID = C.Company_ID "
                                   "Left Join sys_User U On U.User_ID = I.Create_User "
                                   "Left Join m_Dept D On D.Dept_ID = U.Dept_ID Where I.Invoice_ID = ?"),
                    {key.toLongLong()}, head))
        return false;
    // An empty head means the application was deleted after the list was read, so no sheet is
    // copied.
    if (head.empty()) {
        ctx.error = QStringLiteral("数据已被删除,请重新查询!");
        return false;
    }
    // Each key gets its own copy of sheet 0, appended after the last sheet, so the template sheet
    // itself is never written.
    xl::Worksheet s = wb.copySheet(0, QStringLiteral("申请单"), wb.sheetCount());
    s.setText(2, 2, head.text(0, QStringLiteral("Dept_Name")));
    s.setText(2, 5, head.text(0, QStringLiteral("Company_Name")));
    s.setText(2, 8, head.text(0, QStringLiteral("Client_Name")));
    s.setText(3, 2, head.text(0, QStringLiteral("Invoice_Type")));
    s.setText(3, 5, head.text(0, QStringLiteral("Summary")));
    s.setText(3, 8, head.text(0, QStringLiteral("Remark")));
    ctx.setProgress(20);

    // Lines whose order or product row is gone still print.
    Recordset lines;
    if (!ctx.select(QStringLiteral("Select P.Product_Name, V.Order_ID, V.Payment1, D.Cost, V.Deadline, D.Remark "
                                   "From fa_Client_Invoice_Detail D Left Join v_OrderPaymentDetail V On D.ID = V.ID "
                                   "Left Join m_Product P On V.Product_ID = P.Product_ID Where D.Invoice_ID = ? "
                                   "Order By V.Order_ID, V.Deadline, D.ID"),
                    {key.toLongLong()}, lines))
        return false;
    const int n = lines.size();
    // With 18 lines, row 20 (6 + 15 - 1) is copied 3 times, so the lines fill rows 6 to 23.
    if (n > kPrepared)
        s.insertRowCopies(kFirstRow + kPrepared - 1, 1, n - kPrepared);
    for (int i = 0; i < n; ++i) {
        const int row = kFirstRow + i;
        s.setNumber(row, 1, i + 1);
        s.setText(row, 2, lines.text(i, QStringLiteral("Product_Name")));
        s.setText(row, 4, lines.text(i, QStringLiteral("Order_ID")));
        s.setText(row, 6, lines.text(i, QStringLiteral("Payment1")));
        // The cost is written as text with two decimals, not as a number cell.
        s.setText(row, 7, Money::fromVariant(lines.value(i, QStringLiteral("Cost"))).toPlain(2));
        s.setText(row, 8, output::formatDate8(lines.text(i, QStringLiteral("Deadline")), QLatin1Char('-')));
        s.setText(row, 9, lines.text(i, QStringLiteral("Remark")));
        // Progress runs from 20 to 40 over the lines: with n = 4 it reads 25, 30, 35 and 40. The
        // loop only runs when n is above zero, so the division is never by zero.
        ctx.setProgress(20 + 20 * (i + 1) / n);
    }
    ctx.setProgress(100);
    return true;
}

} // namespace k7::receivables
