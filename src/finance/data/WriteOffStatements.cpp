/*
 * Fills a spreadsheet template with one write-off document's header and lines. receiptStatement
 * supplies the receipt's template and its header and line queries, and
 * WriteOffStatementWriter::writeKey runs them for one document key and writes the cells of the
 * first sheet. Each key's progress takes its own band of 100, starting at 100 times its index.
 */
#include "finance/data/WriteOffStatements.h"

#include "platform/database/Database.h"

namespace k7::receivables {

// Built once on first call; the lines query joins the view with an inner join, so a line missing
// from the view is not printed.
const WriteOffStatement& receiptStatement()
{
    static const WriteOffStatement s{
        .templateName = QStringLiteral("pay4"),
        .templateWhat = QStringLiteral("入账单报表"),
        .header = QStringLiteral("SELECT B.Balance_Date, B.Cost, B.Pay_Kind, B.Remark, C.Client_Name AS Party_Name, "
                                 "B.Document_No FROM fa_Client_Balance B "
                                 "INNER JOIN crm_Client C ON C.Client_ID = B.Client_ID WHERE B.Balance_ID = ?"),
        .lines = QStringLiteral("SELECT P.Product_Name, V.Order_ID AS Order_No, V.Client_Code AS Party_No, V.Payment1, "
                                "V.Cost + V.Cost_Alter - V.Cost_Bad AS Cost, V.Cost_Balance - D.Cost AS Cost_Pay, "
                                "D.Cost AS Cost_Balance, D.Remark FROM fa_Client_Balance_Detail D "
                                "INNER JOIN v_OrderPaymentDetail V ON D.ID = V.ID "
                                "LEFT JOIN m_Product P ON P.Product_ID = V.Product_ID "
                                "WHERE D.Balance_ID = ? ORDER BY V.Order_ID, V.Deadline, D.ID"),
    };
    return s;
}

bool WriteOffStatementWriter::writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx)
{
    xl::Worksheet sheet = wb.sheet(0);
    // The key is read as the document number; text that is not a number gives 0.
    const qint64 document = key.toLongLong();
    SqlFragment head(m_statement.header, {document});
    // The scope is added as one more condition to the header query's WHERE; the lines query is
    // read without it.
    if (!m_scope.isEmpty())
        head += QStringLiteral(" AND ") + m_scope;
    Recordset h, lines;
    // A failed query returns false; a cancel further on returns true, keeping what was written so
    // far.
    if (!ctx.select(head.text, head.params, h) || !ctx.select(m_statement.lines, {document}, lines))
        return false;
    // Example: the third key (index 2) reports progress from 202 up to 300.
    const int base = 100 * index;
    if (ctx.progress)
        ctx.progress->setTitle(QStringLiteral("已经加载报表模板,准备导入数据......"));
    if (ctx.cancelled())
        return true;
    // A document outside the scope, or gone: the header keeps the template's cells.
    if (!h.empty()) {
        sheet.setText(2, 3, output::formatDate8(h.text(0, QStringLiteral("Balance_Date")), QLatin1Char('-')));
        output::setDecimal(sheet, 2, 6, output::decimal(h.value(0, QStringLiteral("Cost"))));
        sheet.setText(2, 10, h.text(0, QStringLiteral("Party_Name")));
        sheet.setText(3, 3, h.text(0, QStringLiteral("Document_No")));
        sheet.setText(3, 6, h.text(0, QStringLiteral("Pay_Kind")));
        sheet.setText(3, 10, h.text(0, QStringLiteral("Remark")));
    }
    ctx.setProgress(base + 2);
    if (ctx.cancelled())
        return true;
    const int n = lines.size();
    for (int i = 0; i < n; ++i) {
        const int r = FirstLineRow + i;
        // Rows 6 to 19 belong to the template; the fifteenth line (row 20) first copies row 19,
        // and each later line copies the one just written above it.
        if (r > LastTemplateRow)
            sheet.insertRowCopies(r - 1);  // the line above, just written, pushes the rest down
        sheet.setNumber(r, 1, i + 1);
        sheet.setText(r, 2, lines.text(i, QStringLiteral("Product_Name")));
        sheet.setText(r, 5, lines.text(i, QStringLiteral("Order_No")));
        sheet.setText(r, 6, lines.text(i, QStringLiteral("Party_No")));
        sheet.setText(r, 8, lines.text(i, QStringLiteral("Payment1")));
        output::setDecimal(sheet, r, 9, output::decimal(lines.value(i, QStringLiteral("Cost"))));
        output::setDecimal(sheet, r, 10, output::decimal(lines.value(i, QStringLiteral("Cost_Pay"))));
        output::setDecimal(sheet, r, 11, output::decimal(lines.value(i, QStringLiteral("Cost_Balance"))));
        sheet.setText(r, 12, lines.text(i, QStringLiteral("Remark")));
        // The remaining 98 is spread over the lines: with 4 lines the second sets base + 51 and
        // the last base + 100. With no lines the loop never runs, so n is never a divisor of zero.
        ctx.setProgress(base + 2 + (98 * (i + 1)) / n);
    }
    return true;
}

} // namespace k7::receivables
