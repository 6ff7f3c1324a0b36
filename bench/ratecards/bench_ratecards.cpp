// A rate card of 2 000 lines: the editor's opening (load and line grid)
// against the raw query filling a bare grid with the same cells, and the
// editor's save (checks, lines read from the grid, one transaction) against
// one prepared insert per line read from that bare grid. SQLite always;
// PostgreSQL too when K7_BENCH_PG holds "host=... port=... user=..." of a
// server where databases may be created. Both sides' results are checked;
// the figure is the median of paired ratios, the order alternating.
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "rates/RatecardDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace k7;
using k7::bench::die;
using k7::bench::median;
using k7::bench::must;

namespace {

QTextStream out(stdout);
// Line count. The baseline grid holds one more row than this.
constexpr int kLines = 2000;
const QString kId = QStringLiteral("RA261213001");
// Grid columns in order. The baseline puts column c at grid column c + 1, after a keyless first
// column. Length, Length_Name and Length_Remark come from the m_Media_Length join and are not
// stored by bareSave, which leaves 28 stored columns.
const QStringList kColumns = {"Daypart_ID", "Start_Time", "End_Time", "Program_Name", "Position", "PIB",
                              "Program_Type", "Project", "Project_Detail", "Dayofweek", "c_Field1", "c_Field2",
                              "c_Field3", "c_Field4", "c_Field5", "n_Field1", "n_Field2", "n_Field3", "n_Field4",
                              "n_Field5", "Vendor_Code", "Length", "Length_Name", "Length_Remark", "Price", "Discount",
                              "Price_Media", "Discount_Media", "Remark", "Length_ID", "Item"};

// Milliseconds with sub-millisecond resolution.
double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Master rows are inserted one by one; the lines go into one transaction. Daypart_ID is set only
// on every third line. Start_Time is 600 + i % 1700 zero-padded to four digits, so i = 1 gives
// "0601". Length_ID 12 matches the inserted length row.
void fill(Database& db)
{
    DbError e;
    for (const char* sql : {"INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('电视台', 'TV')",
                            "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一台', '电视台')",
                            "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '一台广告部', 1)",
                            "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (12, 'TV1', 15, '15秒')",
                            "INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Material_Remark) "
                            "VALUES ('RA261213001', 'TV1', 7, '20261213', '20261231', '标版')"})
        must(db.exec(QString::fromUtf8(sql), {}, &e), "fill", e);
    Transaction tx(db, &e);
    for (int i = 1; i <= kLines; ++i)
        must(db.exec(QStringLiteral("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, \"row\", Daypart_ID, Start_Time, "
                                    "End_Time, Program_Name, Position, c_Field1, n_Field1, Length_ID, Price, Discount, "
                                    "Price_Media, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, 'A1', '说明', 2.5, 12, ?, 0.85, ?, '备注')"),
                     {kId, i, i + 1, i % 3 == 0 ? i : 0, QStringLiteral("%1").arg(600 + i % 1700, 4, 10, QChar('0')),
                      QStringLiteral("2330"), QStringLiteral("节目%1").arg(i), 1000 + i, 800 + i},
                     &e),
             "line", e);
    must(tx.commit(&e), "commit", e);
}

// The baseline grid: the same columns, filled straight from the cursor.
void bareFill(Database& db, grid::Grid& g)
{
    // Column 0 has an empty key, which shifts the data columns one to the right.
    std::vector<grid::Column> cols{{.key = QString()}};
    for (const QString& k : kColumns)
        cols.push_back({.key = k, .headers = {k}});
    g.setColumns(std::move(cols));
    g.setHeaderRowCount(2);
    Recordset rs;
    DbError e;
    must(db.select(QStringLiteral("Select D.*, L.Length, L.Length_Name, L.Remark As Length_Remark From s_Ratecard_Detail D "
                                  "Left Join m_Media_Length L On L.Length_ID=D.Length_ID Where D.Ratecard_ID=? "
                                  "Order By D.\"row\", D.Item"),
                   {kId}, rs, &e),
         "raw select", e);
    Recordset head;
    must(db.select(QStringLiteral("Select R.*, M.Media_Name, V.Vendor_Name From s_Ratecard R Inner Join m_Media M "
                                  "On M.Media_ID=R.Media_ID Inner Join sms_Vendor V On V.Vendor_ID=R.Vendor_ID "
                                  "Where R.Ratecard_ID=?"),
                   {kId}, head, &e),
         "raw head", e);
    // bulk stays alive until the function returns, covering every setValue.
    grid::Grid::UpdateBlock bulk(&g);
    // One extra empty row after the lines, which the check in runOn expects as kLines + 1.
    g.setRowCount(rs.size() + 1);
    std::vector<int> fields;
    // Each field index is looked up once. A column missing from the result gets -1, and its cells
    // stay empty.
    for (const QString& k : kColumns)
        fields.push_back(rs.indexOf(k));
    for (int r = 0; r < rs.size(); ++r)
        for (int c = 0; c < kColumns.size(); ++c)
            if (fields[size_t(c)] >= 0)
                g.setValue(r, c + 1, rs.value(r, fields[size_t(c)]));
}

// Deletes all the card's lines, then reinserts one per grid row except the trailing empty one. The
// numbering is "row" = r + 2 and Item = r + 1, the same as fill's i + 1 and i. Invalid cells are
// stored as empty strings. The statement has 2 + 28 placeholders.
void bareSave(Database& db, const grid::Grid& g)
{
    DbError e;
    Transaction tx(db, &e);
    must(db.exec(QStringLiteral("Delete From s_Ratecard_Detail Where Ratecard_ID=?"), {kId}, &e), "raw delete", e);
    QStringList stored;
    for (const QString& k : kColumns)
        if (k != "Length" && k != "Length_Name" && k != "Length_Remark")
            stored << k;
    const QString sql = QStringLiteral("Insert Into s_Ratecard_Detail (Ratecard_ID, \"row\", %1) Values (?, ?%2)")
                            .arg(stored.join(','), QStringLiteral(",?").repeated(int(stored.size())));
    for (int r = 0; r + 1 < g.rowCount(); ++r) {
        QVariantList p{kId, r + 2};
        for (const QString& k : stored)
            p << (k == "Item" ? QVariant(r + 1) : g.value(r, k).isValid() ? g.value(r, k) : QVariant(QString()));
        must(db.exec(sql, p, &e), "raw insert", e);
    }
    must(tx.commit(&e), "raw commit", e);
}

QString names(Database& db)
{
    Recordset rs;
    db.select(QStringLiteral("Select Program_Name, Price From s_Ratecard_Detail Where Ratecard_ID=? Order By Item"), {kId}, rs);
    QString all;
    for (int i = 0; i < rs.size(); ++i)
        all += rs.text(i, 0) + u'/' + QString::number(rs.value(i, 1).toDouble()) + u';';
    return all;
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), "open", e);
    must(Migrations().apply(session.db(), &e), "schema", e);
    session.strUserID = QStringLiteral("bench");
    session.strToday = QStringLiteral("20261213");
    session.strDayStart = QStringLiteral("0200");
    session.blnCostShowClient = session.blnCostShowVendor = true;
    session.blnCostChangeClient = session.blnCostChangeVendor = true;
    Session::install(&session);
    Database& db = session.db();
    fill(db);
    // Taken once. Every save in every round must leave this same fingerprint.
    const QString before = names(db);

    std::vector<double> openOurs, openBase, openRatio, saveOurs, saveBase, saveRatio;
    for (int round = 0; round < rounds; ++round) {
        // Created per round. Its captured messages are reported if the saves differ.
        ui::ScopedSeams seams;
        double a = 0, b = 0, c = 0, d = 0;
        // Kept so the save phase below can reach the opened editor.
        std::unique_ptr<rates::RatecardDialog> dlg;
        grid::Grid bare;
        auto ours = [&] { a = timed([&] { dlg = std::make_unique<rates::RatecardDialog>(RecordRequest::edit(kId)); }); };
        auto base = [&] { b = timed([&] { bareFill(db, bare); }); };
        bench::alternate(round, ours, base);
        // Both sides must show kLines lines, with one extra row on the bare grid, and the same
        // Program_Name on the last line.
        if (dlg->lines()->lineCount() != kLines || bare.rowCount() != kLines + 1
            || dlg->lines()->text(kLines - 1, "Program_Name") != bare.value(kLines - 1, "Program_Name").toString())
            die(QStringLiteral("the grids differ"));
        openOurs.push_back(a);
        openBase.push_back(b);
        openRatio.push_back(a / b);

        // The edit gives OK something to save. Remark is not part of the names() fingerprint, so
        // that fingerprint must stay equal whichever save runs last.
        dlg->lines()->setCell(0, QStringLiteral("Remark"), QStringLiteral("改"));
        auto oursSave = [&] { c = timed([&] { dlg->okButton()->click(); }); };
        auto baseSave = [&] { d = timed([&] { bareSave(db, bare); }); };
        bench::alternate(round, oursSave, baseSave);
        // The editor must report a change, and the table must still match the fingerprint taken
        // before the first round.
        if (!dlg->recordResult().changed || names(db) != before)
            die(QStringLiteral("the saves differ: ") + seams.messages.texts().join('|'));
        saveOurs.push_back(c);
        saveBase.push_back(d);
        saveRatio.push_back(c / d);
    }
    out << label << " open " << kLines << " lines: editor " << median(openOurs) << " ms, raw query + grid "
        << median(openBase) << " ms, median ratio " << median(openRatio) << Qt::endl;
    out << label << " save " << kLines << " lines: editor " << median(saveOurs) << " ms, raw inserts "
        << median(saveBase) << " ms, median ratio " << median(saveRatio) << Qt::endl;
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Seven rounds unless the arguments say otherwise.
    const int rounds = bench::roundsArg(argc, argv, 7);
    bench::onBothEngines(QStringLiteral("k7_bench_ratecards"), rounds, runOn);
    return 0;
}
