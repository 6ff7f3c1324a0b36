/*
 * Fills the first sheet of the package airtime template: a head with title, month and client, then
 * the rows. The first row of kind Totals splits the rows into a product block and a totals block.
 * writeKey widens each block by copying its model row when the block holds more rows than the
 * template has. It then hands every row to writeRow, which places the row's texts by column. Each
 * written row advances m_written and the run's progress; a cancel stops the writing but the call
 * still returns true.
 */
#include "reports/data/AirtimeExport.h"

namespace k7::reports {

namespace {

constexpr int kProductFirst = 8, kProductModel = 9, kProductRows = 15;
constexpr int kTotalsFirst = 26, kTotalsModel = 27, kTotalsRows = 3;
constexpr int kLastColumn = 44;  // AR

} // namespace

AirtimeExportWriter::AirtimeExportWriter(QString month, QString client, std::vector<AirtimeRow> rows)
    : m_month(std::move(month)), m_client(std::move(client)), m_rows(std::move(rows))
{
}

// Text i lands in column i + 2, so column 2 keeps what the template holds. A text that reads as a
// double becomes a number only from column 6 on, and an empty text leaves its cell untouched.
void AirtimeExportWriter::writeRow(xl::Worksheet& s, int sheetRow, const AirtimeRow& row)
{
    const QStringList t = AirtimeTexts(row);
    if (!t[0].isEmpty())
        s.setText(sheetRow, 1, t[0]);
    // Name, programme, start time and end time are texts; lengths and figures numbers.
    for (int i = 1; i < t.size(); ++i) {
        if (t[i].isEmpty())
            continue;
        const int col = i + 2;
        bool ok = false;
        const double v = t[i].toDouble(&ok);
        if (col >= 6 && ok)
            s.setNumber(sheetRow, col, v);
        else
            s.setText(sheetRow, col, t[i]);
    }
}

bool AirtimeExportWriter::writeKey(xl::Workbook& wb, const QString&, int, output::RunContext& ctx)
{
    xl::Worksheet s = wb.sheet(0);
    s.setText(3, 1, QStringLiteral("电视套播时间统计月报表"));
    // m_month "yyyymm" is shown as "yyyy-mm".
    s.setText(5, 1, QStringLiteral("统计月份:") + m_month.left(4) + QLatin1Char('-') + m_month.mid(4, 2));
    if (!m_client.isEmpty())
        s.setText(5, 4, QStringLiteral("客户名称:") + m_client);
    const int n = int(m_rows.size());
    int split = n;
    for (int i = 0; i < n; ++i)
        if (m_rows[size_t(i)].kind == AirtimeKind::Totals) {
            split = i;
            break;
        }
    ctx.setTitle(exportingText());
    const int products = split;
    // The split row itself is written nowhere. With 20 rows and the first Totals row at index 16,
    // products is 16 and totals is 3 (indexes 17 to 19).
    const int totals = split < n ? n - split - 1 : 0;
    const auto step = [&] {
        ++m_written;
        ctx.setProgress(n > 0 ? (100 * m_written) / n : 100);
    };
    if (totals > kTotalsRows)
        s.insertRowCopies(kTotalsModel, 1, totals - kTotalsRows);
    if (ctx.cancelled())
        return true;
    // The totals block first, then room for the product block above it.
    for (int i = 0; i < totals; ++i) {
        if (ctx.cancelled())
            break;
        writeRow(s, kTotalsFirst + i, m_rows[size_t(split + 1 + i)]);
        step();
    }
    if (products > kProductRows)
        s.insertRowCopies(kProductModel, 1, products - kProductRows);
    for (int i = 0; i < products; ++i) {
        if (ctx.cancelled())
            break;
        const AirtimeRow& row = m_rows[size_t(i)];
        const int r = kProductFirst + i;
        if (row.kind == AirtimeKind::Product) {
            const xl::Range all{r, 1, r, kLastColumn};
            s.merge(all);
            s.setHorizontalAlignment(all, xl::HAlign::Left);
        }
        writeRow(s, r, row);
        step();
    }
    return true;
}

} // namespace k7::reports
