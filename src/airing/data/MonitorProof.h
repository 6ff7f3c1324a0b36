#pragma once
// The airing proof of one order: per medium a sheet of the template show_tv,
// one row per order line and month, one column per day of the month.
#include "output/data/OutputRun.h"
#include "platform/store/Store.h"

#include <vector>

namespace k7::airing {

// Aired spots of one line on one date, with what the sheet shows of them.
struct ProofRow {
    QString mediaId, mediaName, productName, contractNo, materialName, lengthName;
    QString startTime, endTime, programName, position;
    QString showDate;  // yyyymmdd
    QString month;     // yyyymm
    int item = 0;
    int spots = 0;
};

// The aired spots of the order's managed lines whose medium, product and
// material exist, summed per line and date; by medium, month, line, date.
Result<std::vector<ProofRow>> readProofRows(Database& db, const QString& orderId);

// "9:30-10:00 剧场-A1": times without a leading zero of the hour.
QString proofSlotText(const ProofRow& row);

// Fills one copy of the template's sheet per medium; `printedAt` is the
// "yyyy-mm-dd hh:mm" of AG5. The template's 19 data rows (7 to 25) grow by
// copies of an empty one when a medium has more lines and months.
class ProofSheet : public output::SheetWriter {
public:
    ProofSheet(std::vector<ProofRow> rows, QString printedAt) : m_rows(std::move(rows)), m_printedAt(std::move(printedAt)) {}
    QString templateName() const override { return QStringLiteral("show_tv"); }
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

    static constexpr int kFirstDataRow = 7;
    static constexpr int kPreparedRows = 19;

private:
    std::vector<ProofRow> m_rows;
    QString m_printedAt;
};

} // namespace k7::airing
