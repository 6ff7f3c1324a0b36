/*
 * Reads the saved header of a medium's run-down for a day and builds the print log text. The sheet
 * writer puts that header and the print job's rows, one sheet row each, into the template's first
 * sheet.
 */
#include "airing/data/RundownSheet.h"

#include <QColor>

namespace k7::airing {

// The joins are inner joins, so a header whose medium or creator row is absent reads as no header.
// Only the first row is used.
Result<std::optional<RundownHeader>> readRundownHeader(Database& db, const QString& mediaId, const QString& showDate)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("SELECT M.Media_Name, U.User_Name, A.Create_Date FROM s_AdList A "
                                  "INNER JOIN m_Media M ON M.Media_ID=A.Media_ID "
                                  "INNER JOIN sys_User U ON U.User_ID=A.Create_User "
                                  "WHERE A.Media_ID=? AND A.Show_Date=?"),
                   {mediaId, showDate}, rs, &e))
        return StoreError::database(e);
    if (rs.size() == 0)
        return std::optional<RundownHeader>();
    return std::optional<RundownHeader>(RundownHeader{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)});
}

QString rundownPrintLogText(const QString& mediaId, const QString& showDate)
{
    return QStringLiteral("打印广告播出串联单,媒体编号 [%1] 播出日期 [%2]").arg(mediaId, dayText(showDate));
}

bool RundownSheet::writeKey(xl::Workbook& wb, const QString&, int index, output::RunContext& ctx)
{
    xl::Worksheet s = wb.sheet(0);
    s.setText(2, 2, m_header.mediaName);
    s.setText(3, 2, m_header.creatorName);
    s.setText(2, 6, dayText(m_job.showDate));
    s.setText(3, 6, dayText(m_header.createDate));
    const int n = static_cast<int>(m_job.rows.size());
    // All the rows the run-down needs first, so the values go where they stay.
    if (n > kPrepared)
        s.insertRowCopies(kModelRow, 1, n - kPrepared);
    static const QColor slotColour(255, 255, 192);
    for (int r = 0; r < n; ++r) {
        // A stop still returns true; written() tells how many rows were filled.
        if (ctx.cancelled())
            return true;
        const RundownPrintRow& row = m_job.rows[size_t(r)];
        const int at = kFirstRow + r;
        if (row.slot)
            s.setFill(xl::Range{at, 1, at, 7}, slotColour);
        const QString cells[7] = {row.timePeriod, row.program, row.pos, row.productName,
                                  row.length, row.pib, row.typeCode};
        for (int c = 0; c < 7; ++c)
            if (!cells[c].isEmpty())
                s.setText(at, c + 1, cells[c]);
        m_written = r + 1;
        // Progress counts in hundreds per key: key 1 with 10 of 40 rows written gives 125.
        ctx.setProgress(index * 100 + (r + 1) * 100 / std::max(n, 1));
    }
    return true;
}

} // namespace k7::airing
