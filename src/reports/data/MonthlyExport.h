#pragma once
// The monthly sales report printed into its workbook template: the detailed
// form (one line per order) into "sale_month", the per-client form into
// "saledetail_month"; month and print date in row 5, data from row 8.
#include "output/data/OutputRun.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <vector>

namespace k7::reports {

// The texts of one report row, by the grid's column keys.
using ExportRow = QHash<QString, QString>;

class MonthlyExportWriter : public output::SheetWriter {
public:
    MonthlyExportWriter(bool detail, QString month, QDate printDate, std::vector<ExportRow> rows);
    QString templateName() const override;
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    // Data rows the template holds before rows are copied in.
    int preparedRows() const { return m_detail ? 25 : 32; }
    int written() const { return m_written; }
    int rowCount() const { return int(m_rows.size()); }

private:
    bool m_detail;
    QString m_month;
    QDate m_date;
    std::vector<ExportRow> m_rows;
    int m_written = 0;
};

} // namespace k7::reports
