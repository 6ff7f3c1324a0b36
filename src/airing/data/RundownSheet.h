#pragma once
// The run-down sheet: a run-down's rows into the template ad_List.
#include "airing/data/Airing.h"
#include "output/data/OutputRun.h"
#include "platform/store/Store.h"

#include <optional>

namespace k7::airing {

// The saved header of a run-down as the sheet shows it.
struct RundownHeader {
    QString mediaName;
    QString creatorName;
    QString createDate;  // yyyymmdd
};

// The header row of the medium and day, joined with its medium and its
// creator; nullopt when the run-down was never saved.
Result<std::optional<RundownHeader>> readRundownHeader(Database& db, const QString& mediaId, const QString& showDate);

// "打印广告播出串联单,媒体编号 [..] 播出日期 [yyyy-mm-dd]"
QString rundownPrintLogText(const QString& mediaId, const QString& showDate);

// Fills the template's first sheet: B2, B3, F2, F3 from the header, the rows
// from sheet row 6 on (40 prepared; row 7 copied for more, all before the
// values), slot rows light yellow; stops between rows when cancelled.
class RundownSheet : public output::SheetWriter {
public:
    RundownSheet(const RundownPrintJob& job, const RundownHeader& header) : m_job(job), m_header(header) {}
    QString templateName() const override { return QStringLiteral("ad_List"); }
    QString templateWhat() const override { return QStringLiteral("报表"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;
    // Rows written before a stop.
    int written() const { return m_written; }

    static constexpr int kFirstRow = 6;
    static constexpr int kPrepared = 40;
    static constexpr int kModelRow = 7;

private:
    const RundownPrintJob& m_job;
    RundownHeader m_header;
    int m_written = 0;
};

} // namespace k7::airing
