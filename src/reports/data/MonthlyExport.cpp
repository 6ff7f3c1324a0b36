/*
 * Writes the monthly sales report into the first sheet of its template. The month and print date
 * go in row 5, then one sheet row per report row from row 8. The form picks both the template and
 * the column layout. Each column of the layout takes its text from the row by key.
 */
#include "reports/data/MonthlyExport.h"

#include "platform/money/Money.h"

#include <span>

namespace k7::reports {

namespace {

// A target column letter, the row key it reads, and whether its text is an amount.
struct SheetColumn {
    const char* col;
    const char* key;
    bool amount;
};

// Where each grid column goes; the order number appears twice in the detailed form.
const SheetColumn kDetailed[] = {
    {"A", "Company_Name", false}, {"C", "Client_Name", false}, {"E", "Product_Name", false},
    {"G", "Media_Type", false},   {"H", "Contract_No", false}, {"I", "Order_ID", false},
    {"J", "Vendor_Name", false},  {"L", "Order_ID", false},    {"M", "Media_Name", false},
    {"O", "Period", false},       {"P", "Pay_Remark", false},  {"R", "Cost", true},
    {"S", "Cost_Media", true},    {"T", "Cost_Balance", true},
};
const SheetColumn kPerClient[] = {
    {"A", "Company_Name", false}, {"C", "Client_Name", false}, {"E", "Cost", true},
    {"F", "Cost_Media", true},    {"G", "Cost_Balance", true},
};

} // namespace

MonthlyExportWriter::MonthlyExportWriter(bool detail, QString month, QDate printDate, std::vector<ExportRow> rows)
    : m_detail(detail), m_month(std::move(month)), m_date(printDate), m_rows(std::move(rows))
{
}

QString MonthlyExportWriter::templateName() const
{
    return m_detail ? QStringLiteral("sale_month") : QStringLiteral("saledetail_month");
}

bool MonthlyExportWriter::writeKey(xl::Workbook& wb, const QString&, int, output::RunContext& ctx)
{
    xl::Worksheet s = wb.sheet(0);
    // The month "yyyymm" is shown as "yyyy-mm". The print date goes in column 7 of the detailed
    // form and in column 6 of the per-client form.
    s.setText(5, 2, m_month.left(4) + QLatin1Char('-') + m_month.mid(4, 2));
    s.setText(5, m_detail ? 7 : 6, m_date.toString(QStringLiteral("yyyy-MM-dd")));
    const auto& layout = m_detail ? std::span<const SheetColumn>(kDetailed) : std::span<const SheetColumn>(kPerClient);
    // Before any row is added, rows 8 to 32 exist in the detailed form (7 + 25) and rows 8 to 39
    // in the per-client form (7 + 32).
    const int lastPrepared = 7 + preparedRows();
    const int n = int(m_rows.size());
    for (int i = 0; i < n; ++i) {
        if (ctx.cancelled())
            break;
        const int row = i + 8;
        output::ensureRow(s, row, lastPrepared);
        const ExportRow& r = m_rows[size_t(i)];
        for (const SheetColumn& c : layout) {
            const QString text = r.value(QLatin1String(c.key));
            // A text such as "1,234.50" loses its commas and is written as the number 1234.50.
            Money m;
            // A typed amount reads as a number, as it would in the sheet.
            // An amount that could not be read stays its mark's text.
            if (c.amount && Money::parse(QString(text).remove(QLatin1Char(',')), &m))
                output::num(s, row, c.col, m);
            else
                output::put(s, row, c.col, text);
        }
        ++m_written;
        ctx.setProgress(n > 0 ? (100 * (i + 1)) / n : 100);
    }
    return true;
}

} // namespace k7::reports
