/*
 * Builds the airing proof of one order. readProofRows sums the aired spots per line and date,
 * sorted by medium, month, line and date. ProofSheet::writeKey walks those rows, copies the
 * template's first sheet once per medium, and writes one row per line and month with each date's
 * spot count in that day's column. writeKey relies on the sort: a medium's records must be
 * contiguous, and one line's records of one month adjacent, or a line and month would get several
 * rows.
 */
#include "airing/data/MonitorProof.h"

#include <algorithm>

namespace k7::airing {

namespace {

// "0930" through the numeric mask "##:##": 9:30.
QString proofTime(const QString& hhmm)
{
    // A text that is not a number comes back as it stands. "0930" gives 930, so 930/100 is 9 and
    // 930%100 is 30, padded to two digits, giving "9:30".
    bool ok = false;
    const int v = hhmm.trimmed().toInt(&ok);
    if (!ok)
        return hhmm;
    return QString::number(v / 100) + QLatin1Char(':') + QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString proofSlotText(const ProofRow& row)
{
    return proofTime(row.startTime) + QLatin1Char('-') + proofTime(row.endTime) + QLatin1Char(' ') + row.programName +
           QLatin1Char('-') + row.position;
}

// Columns are read by position, so the Select list must keep its order. The inner joins drop a
// line whose medium, product or material row is missing, and only spots with Show_Flag=1 are
// summed.
Result<std::vector<ProofRow>> readProofRows(Database& db, const QString& orderId)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral(
                       "SELECT OD.Media_ID, M.Media_Name, P.Product_Name, O.Contract_No, Ma.Material_Name, Ma.Length_Name, "
                       "OD.Start_Time, OD.End_Time, OD.Program_Name, OD.Position, OS.Show_Date, OD.Item, "
                       "SUM(OS.Spot), SUBSTR(OS.Show_Date, 1, 6) "
                       "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID=O.Order_ID "
                       "INNER JOIN ad_Order_Spot OS ON OS.Item=OD.Item "
                       "INNER JOIN m_Media M ON M.Media_ID=OD.Media_ID "
                       "INNER JOIN m_Product P ON P.Product_ID=O.Product_ID "
                       "INNER JOIN m_Material Ma ON Ma.Material_ID=OD.Material_ID "
                       "WHERE OD.Daypart_ID>0 AND OS.Show_Flag=1 AND OD.Order_ID=? "
                       "GROUP BY SUBSTR(OS.Show_Date, 1, 6), OD.Media_ID, OD.Item, M.Media_Name, P.Product_Name, "
                       "O.Contract_No, Ma.Material_Name, Ma.Length_Name, OD.Start_Time, OD.End_Time, OD.Program_Name, "
                       "OD.Position, OS.Show_Date "
                       "ORDER BY OD.Media_ID, SUBSTR(OS.Show_Date, 1, 6), OD.Item, OS.Show_Date"),
                   {orderId}, rs, &e))
        return StoreError::database(e);
    std::vector<ProofRow> out;
    out.reserve(size_t(rs.size()));
    for (int i = 0; i < rs.size(); ++i) {
        ProofRow r;
        r.mediaId = rs.text(i, 0);
        r.mediaName = rs.text(i, 1);
        r.productName = rs.text(i, 2);
        r.contractNo = rs.text(i, 3);
        r.materialName = rs.text(i, 4);
        r.lengthName = rs.text(i, 5);
        r.startTime = rs.text(i, 6);
        r.endTime = rs.text(i, 7);
        r.programName = rs.text(i, 8);
        r.position = rs.text(i, 9);
        r.showDate = rs.text(i, 10);
        r.item = rs.value(i, 11).toInt();
        r.spots = rs.value(i, 12).toInt();
        r.month = rs.text(i, 13);
        out.push_back(std::move(r));
    }
    return out;
}

bool ProofSheet::writeKey(xl::Workbook& wb, const QString&, int index, output::RunContext& ctx)
{
    // total counts every record of the order across all media, and done keeps counting from one
    // medium to the next, so the progress of this key runs from index*100 up to index*100+100.
    const int total = static_cast<int>(m_rows.size());
    size_t at = 0;
    int done = 0;
    while (at < m_rows.size()) {
        // One medium: its records run from `at` to `end`.
        size_t end = at;
        int groups = 0;
        // The count must equal the rows the write loop opens below. A new group starts at the
        // medium's first record and at each change of line or month from the record before.
        for (; end < m_rows.size() && m_rows[end].mediaId == m_rows[at].mediaId; ++end)
            if (end == at || m_rows[end].item != m_rows[end - 1].item || m_rows[end].month != m_rows[end - 1].month)
                ++groups;
        const ProofRow& first = m_rows[at];
        // Sheet 0 is the template sheet; each copy goes after the last sheet and is named by the
        // medium.
        xl::Worksheet s = wb.copySheet(0, first.mediaName, wb.sheetCount());
        // Rows past the prepared ones before any value, copied from an empty
        // data row, so the rows below move down once and no values travel.
        if (groups > kPreparedRows)
            s.insertRowCopies(kFirstDataRow, 1, groups - kPreparedRows);
        // The footer moves down by the rows inserted. With 25 groups, 6 rows are added and the
        // medium name lands in row 32+6 = 38; with 19 or fewer groups it stays in row 32.
        const int footShift = std::max(0, groups - kPreparedRows);
        s.setText(3, 1, first.mediaName + QStringLiteral("广告播出证明"));
        s.setText(5, output::colOf("C"), first.productName);
        s.setText(5, output::colOf("N"), first.contractNo);
        s.setText(5, output::colOf("AG"), m_printedAt);
        s.setText(32 + footShift, 2, first.mediaName);
        int k = 0;
        for (size_t i = at; i < end; ++i) {
            // On cancel, writeKey still returns true, with the rows written so far.
            if (ctx.cancelled())
                return true;
            const ProofRow& r = m_rows[i];
            if (i == at || r.item != m_rows[i - 1].item || r.month != m_rows[i - 1].month) {
                ++k;
                // k counts groups from 1, so the first group lands on kFirstDataRow, row 7.
                const int row = kFirstDataRow - 1 + k;
                s.setText(row, 1, r.materialName);
                s.setText(row, output::colOf("D"), r.lengthName);
                s.setText(row, output::colOf("F"), proofSlotText(r));
                s.setText(row, output::colOf("G"), r.month);
            }
            // The day picks the column: 20270115 gives day 15 and column 7+15 = 22. A date whose
            // last two characters are not 01 to 31 is skipped but still counted as done.
            const int day = r.showDate.right(2).toInt();
            if (day >= 1 && day <= 31)
                s.setText(kFirstDataRow - 1 + k, 7 + day, QString::number(r.spots));
            ++done;
            // Example: index 1 with 50 of 200 records done gives 100+25 = 125. std::max keeps the
            // divisor at least 1.
            ctx.setProgress(index * 100 + std::min(100, done * 100 / std::max(total, 1)));
        }
        at = end;
    }
    return true;
}

} // namespace k7::airing
