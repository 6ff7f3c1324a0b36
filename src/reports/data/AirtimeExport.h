#pragma once
// The package airtime report printed into "pk_summary_pib": title, month and
// client in the head, the product section from row 8 (row 9 copied for more
// than 15 rows), the totals section from row 26 (row 27 copied for more
// than 3 rows); a product header row is one merged cell over A:AR.
#include "output/data/OutputRun.h"
#include "reports/data/PackageAirtime.h"

#include <vector>

namespace k7::reports {

class AirtimeExportWriter : public output::SheetWriter {
public:
    // `month` "yyyymm"; `client` the client's name, empty when none was chosen.
    AirtimeExportWriter(QString month, QString client, std::vector<AirtimeRow> rows);
    QString templateName() const override { return QStringLiteral("pk_summary_pib"); }
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    int rowCount() const { return int(m_rows.size()); }
    // Grid rows written (header rows of products included, "合计" not).
    int written() const { return m_written; }

private:
    void writeRow(xl::Worksheet& s, int sheetRow, const AirtimeRow& row);

    QString m_month, m_client;
    std::vector<AirtimeRow> m_rows;
    int m_written = 0;
};

} // namespace k7::reports
