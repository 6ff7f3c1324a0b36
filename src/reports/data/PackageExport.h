#pragma once
// The monthly package sales report printed into its workbook template:
// "pk_summary" for the per-product form, "pk_summary1" with one row per
// order. Vendor, medium, month and print date in row 5, group rows from 9
// (rows 9 to 29 prepared, each further row copies the one it lands on), the
// daily receivable and payable in two bands of three columns per day.
#include "output/data/OutputRun.h"
#include "reports/data/PackageSales.h"

#include <QDate>

namespace k7::reports {

struct PackageExportHeader {
    QString vendorName, mediaName;
    QString month;  // "yyyymm"
    QDate printDate;
};

class PackageExportWriter : public output::SheetWriter {
public:
    PackageExportWriter(PackageSalesReport report, PackageExportHeader header);
    QString templateName() const override;
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    int rowCount() const { return int(m_report.lines.size()); }
    int written() const { return m_written; }

    // Where day `day` (from 1) of a daily total goes before any row is
    // inserted: the sheet row of the receivable (the payable is 6 below)
    // and the column.
    static std::pair<int, int> dailyCell(bool detail, int day);

private:
    PackageSalesReport m_report;
    PackageExportHeader m_header;
    int m_written = 0;
};

} // namespace k7::reports
