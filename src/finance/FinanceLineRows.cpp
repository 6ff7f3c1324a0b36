/*
 * Builds the column shapes shared by the finance line grids and reads lines back out of a filled
 * grid. The column helpers build on textColumn, so date, money and check columns are read-only
 * like it, while typedAmountColumn starts from a bare column. financeLineAt turns one row into a
 * FinanceLine by column key. tickedDataRows picks the data rows whose column 0 is set, and
 * tickedLines turns those rows into a selection.
 */
#include "finance/FinanceLineRows.h"

#include "platform/grid/Grid.h"

namespace k7::receivables {

// Keys are read as Latin-1 and headers as UTF-8, so Chinese header text survives. Every column
// built here or from here is not editable.
grid::Column textColumn(const char* key, const char* header, int twips, bool hidden)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(twips);
    c.hidden = hidden;
    c.editable = false;
    return c;
}

grid::Column dateColumn(const char* key, const char* header, int twips)
{
    // Reuses textColumn, so a date column stays read-only and only gains the picture.
    grid::Column c = textColumn(key, header, twips);
    c.format = QStringLiteral("####-##-##");
    return c;
}

grid::Column moneyColumn(const char* key, const char* header, int twips)
{
    // Numbers are right-aligned with thousands grouping and two decimals, for example 12345.6
    // under the picture "#,###.##".
    grid::Column c = textColumn(key, header, twips);
    c.type = grid::DataType::Number;
    c.format = QStringLiteral("#,###.##");
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

grid::Column checkColumn(const char* key, const char* header, int twips)
{
    grid::Column c = textColumn(key, header, twips);
    c.type = grid::DataType::Boolean;
    c.alignment = Qt::AlignCenter;
    return c;
}

// Built from a bare column, not from textColumn, so its type and editable flag stay at
// grid::Column's defaults.
grid::Column typedAmountColumn(const QString& key, const QString& header, int twips, const QString& picture)
{
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.format = picture;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

void makeTickColumn(grid::Grid& grid)
{
    // Changes column 0 in place, whatever key it already has, into a narrow box of 330 twips with
    // an empty header.
    grid.changeColumn(0, [](grid::Column& c) {
        c.type = grid::DataType::Boolean;
        c.width = grid::twips(330);
        c.alignment = Qt::AlignCenter;
        c.headers = {QString()};
    });
}

FinanceLine financeLineAt(const grid::Grid& grid, int row)
{
    // A column missing from this grid reads as an empty string. An ID read through it then becomes
    // 0 by toLongLong.
    const auto text = [&](const char* key) {
        const int c = grid.columnByKey(QLatin1String(key));
        return c < 0 ? QString() : grid.value(row, c).toString();
    };
    // A missing money column gives a default Money, not an error.
    const auto money = [&](const char* key) {
        const int c = grid.columnByKey(QLatin1String(key));
        return c < 0 ? Money() : Money::fromVariant(grid.value(row, c));
    };
    FinanceLine line;
    line.id = text("ID").toLongLong();
    // Whether the grid has a Vendor_ID column decides which party columns are read for every line.
    const bool vendor = grid.columnByKey(QStringLiteral("Vendor_ID")) >= 0;
    line.partyId = text(vendor ? "Vendor_ID" : "Client_ID").toLongLong();
    line.partyName = text(vendor ? "Vendor_Name" : "Client_Name");
    line.orderId = text("Order_ID");
    line.productName = text("Product_Name");
    line.startDate = text("Start_Date");
    line.endDate = text("End_Date");
    line.payment1 = text("Payment1");
    line.deadline = text("Deadline");
    line.projectCode = text("Project_Code");
    line.clientCode = text("Client_Code");
    line.paymentRemark = text("Payment_Remark");
    // "1" or any other nonzero number means audited. Empty or non-numeric text gives 0, which
    // means not audited.
    line.audited = text("Audit_Flag").toInt() != 0;
    // Cost_Total takes precedence when the grid has it, and Cost is read only otherwise.
    line.cost = grid.columnByKey(QStringLiteral("Cost_Total")) >= 0 ? money("Cost_Total") : money("Cost");
    line.costBalance = money("Cost_Balance");
    line.costLeft = money("Cost_Left");
    line.costInvoice = money("Cost_Invoice");
    line.purchaseId = text("Purchase_ID");
    line.orderMonth = text("Order_Month");
    line.vendorNo = text("Vendor_No");
    line.remark = text("Remark");
    line.costApplied = money("Cost_App");
    return line;
}

std::vector<int> tickedDataRows(const grid::Grid& grid)
{
    std::vector<int> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.rowKind(r) == grid::RowKind::Data && grid.value(r, 0).toDouble() != 0)
            rows.push_back(r);
    return rows;
}

FinanceLineSelection tickedLines(const grid::Grid& grid)
{
    FinanceLineSelection selection;
    QList<FinanceLine> lines;
    for (int r : tickedDataRows(grid))
        lines.append(financeLineAt(grid, r));
    // All ticked lines go to addMissing in one call, in grid order.
    selection.addMissing(lines);
    return selection;
}

} // namespace k7::receivables
