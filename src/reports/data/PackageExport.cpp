#include "reports/data/PackageExport.h"

namespace k7::reports {

namespace {

// The per-product and per-order layouts differ by the order column, which
// moves the days and amounts three columns to the right.
struct PackageLayout {
    const char* media;
    const char* month;
    const char* date;
    const char* order;
    int firstDay;  // column of day 1
    const char* cost;
    const char* costMedia;
    int firstBand;  // days of the first band of daily totals
};
constexpr PackageLayout kPerProduct{"X", "AQ", "BB", "", 19, "AZ", "BC", 19};
constexpr PackageLayout kPerOrder{"AA", "AT", "BE", "T", 22, "BC", "BF", 20};

const PackageLayout& layoutOf(bool detail)
{
    return detail ? kPerOrder : kPerProduct;
}

constexpr int kFirstRow = 9;
constexpr int kLastPrepared = 29;
constexpr int kPayableBelow = 6;

} // namespace

PackageExportWriter::PackageExportWriter(PackageSalesReport report, PackageExportHeader header)
    : m_report(std::move(report)), m_header(std::move(header))
{
}

QString PackageExportWriter::templateName() const
{
    return m_report.detail ? QStringLiteral("pk_summary1") : QStringLiteral("pk_summary");
}

std::pair<int, int> PackageExportWriter::dailyCell(bool detail, int day)
{
    const int band = layoutOf(detail).firstBand;
    if (day <= band)
        return {40, 3 * day - 2};
    return {42, 3 * (day - band) - 2};
}

bool PackageExportWriter::writeKey(xl::Workbook& wb, const QString&, int, output::RunContext& ctx)
{
    const PackageLayout& lay = layoutOf(m_report.detail);
    xl::Worksheet s = wb.sheet(0);
    output::put(s, 5, "D", m_header.vendorName);
    output::put(s, 5, lay.media, m_header.mediaName);
    output::put(s, 5, lay.month, m_header.month.left(4) + QLatin1Char('-') + m_header.month.mid(4, 2));
    output::put(s, 5, lay.date, m_header.printDate.toString(QStringLiteral("yyyy-MM-dd")));
    ctx.setTitle(exportingText());
    // The totals first: the rows inserted for groups past the prepared block move them down.
    for (int day = 1; day <= m_report.days; ++day) {
        const auto [row, col] = dailyCell(m_report.detail, day);
        const Money& in = m_report.receivable[size_t(day - 1)];
        const Money& out = m_report.payable[size_t(day - 1)];
        // A total of an amount that could not be read shows so, never as a number.
        if (!in.isZero())
            output::setDecimal(s, row, col, in);
        if (!out.isZero())
            output::setDecimal(s, row + kPayableBelow, col, out);
    }
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        if (ctx.cancelled())
            break;
        const int row = kFirstRow + i;
        output::ensureRow(s, row, kLastPrepared);
        const PackageSalesLine& l = m_report.lines[size_t(i)];
        output::put(s, row, "A", l.companyName);
        output::put(s, row, "F", l.clientName);
        output::put(s, row, "M", l.productName);
        output::put(s, row, lay.order, l.orderId);
        for (int d = 0; d < m_report.days; ++d)
            if (l.seconds[size_t(d)].value_or(0) != 0)
                s.setNumber(row, lay.firstDay + d, double(*l.seconds[size_t(d)]));
        if (l.cost)
            output::num(s, row, lay.cost, *l.cost);
        if (l.costMedia)
            output::num(s, row, lay.costMedia, *l.costMedia);
        ++m_written;
        ctx.setProgress((100 * (i + 1)) / n);
    }
    return true;
}

} // namespace k7::reports
