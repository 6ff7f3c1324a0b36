// The run-down sheet: header, rows past the prepared forty, slot colours,
// a stop part way, and the refusals and log row of the print command.
#include "Stopper.h"
#include "ReadBack.h"
#include "airing/RundownPrint.h"
#include "airing/data/RundownSheet.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace k7::test {
namespace {

using namespace k7::airing;

// Fixture with one medium and one run-down header, list 3, created by admin; write reads that
// header back by medium and show date.
class RundownPrint : public DbTest {
protected:
    // The application path is set relative to the test executable's directory.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        session().strUserID = "admin";
        for (const char* sql : {"INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一套', '电视')",
                                "INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                                "VALUES (3, 'TV1', '20270104', 'admin', '20261220')"})
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    // n rows: a slot row, then its spots, a slot every ten rows.
    static RundownPrintJob job(int n)
    {
        RundownPrintJob j;
        j.caption = "广告播出编排";
        j.mediaId = "TV1";
        j.showDate = "20270104";
        j.listId = 3;
        // Every row whose index is a multiple of ten is a slot row: with n = 41 the slots are rows
        // 0, 10, 20, 30 and 40, so the last row is a slot.
        for (int i = 0; i < n; ++i) {
            const bool slot = i % 10 == 0;
            // A slot row carries the time, programme and "60"; a spot row carries position i % 10,
            // product i, "A" and tape i, for example row 1 gives "1", 产品1 and T1.
            j.rows.push_back({slot, slot ? QStringLiteral("19:00-19:30") : QString(), slot ? QStringLiteral("剧场") : QString(),
                              slot ? QString() : QString::number(i % 10), slot ? QString() : QStringLiteral("产品%1").arg(i),
                              QStringLiteral("15"), slot ? QStringLiteral("60") : QStringLiteral("A"),
                              slot ? QString() : QStringLiteral("T%1").arg(i)});
        }
        return j;
    }
    QJsonObject write(const RundownPrintJob& j, Stopper* stop = nullptr)
    {
        // The header must exist for the job's medium and date; here it is the fixture's list 3.
        auto header = readRundownHeader(db(), j.mediaId, j.showDate);
        EXPECT_TRUE(header && header->has_value());
        RundownSheet sheet(j, **header);
        output::RunContext ctx{db(), output::OutputOptions{}};
        // With no stopper the run goes through to the end.
        ctx.progress = stop;
        const output::RunResult r = output::runOutput(sheet, {"k"}, ctx, j.caption, "test");
        // Cancelled is accepted as well, so that a stopped run can still be read back; any other
        // status prints its message.
        EXPECT_TRUE(r.status == output::RunResult::Status::Done || r.status == output::RunResult::Status::Cancelled)
            << r.message.toStdString();
        return readBack(r.path);
    }
    static QString at(const QJsonObject& b, const QString& cell)
    {
        const QString sheet = b["sheets"].toArray().first().toString();
        return cellOf(b, sheet, cell).value("v").toVariant().toString();
    }
    static QString fill(const QJsonObject& b, const QString& cell)
    {
        const QString sheet = b["sheets"].toArray().first().toString();
        return cellOf(b, sheet, cell).value("fill").toString();
    }
    QTemporaryDir tmp;
};

TEST_P(RundownPrint, FortyRowsFitAndMoreCopyTheModelRow)
{
    // Job row i lands on sheet row 6 + i, so 40 rows end on row 45 and 41 rows end on row 46.
    for (const int n : {40, 41}) {
        SCOPED_TRACE(n);
        const QJsonObject b = write(job(n));
        EXPECT_EQ(at(b, "B2"), "一套");
        // The creator is stored as the id admin, but B3 expects a name.
        EXPECT_EQ(at(b, "B3"), "系统管理员");
        EXPECT_EQ(at(b, "F2"), "2027-01-04");
        EXPECT_EQ(at(b, "F3"), "2026-12-20");
        EXPECT_EQ(at(b, "A6"), "19:00-19:30");
        EXPECT_EQ(at(b, "C6"), "");                 // a slot row has no position
        // Only the slot row (row 6) has a fill; the spot row below it (row 7) has none.
        EXPECT_TRUE(fill(b, "G6").endsWith("FFFFC0"));
        EXPECT_EQ(fill(b, "G7"), "");
        EXPECT_EQ(at(b, "D7"), "产品1");
        EXPECT_EQ(at(b, "G7"), "T1");
        const QString last = QString::number(5 + n);
        EXPECT_EQ(at(b, "E" + last), "15");
        // For n = 40 the last row is job row 39, a spot, which holds "A"; for n = 41 it is job row
        // 40, a slot, which holds "60".
        EXPECT_EQ(at(b, "F" + last), n == 41 ? "60" : "A");  // the 41st row is a slot
        EXPECT_EQ(at(b, "E" + QString::number(6 + n)), "");
        // The rows below the data keep the template's frame.
        EXPECT_FALSE(cellOf(b, b["sheets"].toArray().first().toString(), "A" + last).value("border").toArray().isEmpty());
    }
}

TEST_P(RundownPrint, AStopKeepsTheRowsWrittenSoFar)
{
    Stopper stop;
    stop.stopAt = 25;  // a quarter of the way through 40 rows
    const QJsonObject b = write(job(40), &stop);
    // Job row 9 sits on sheet row 6 + 9 = 15.
    EXPECT_EQ(at(b, "D15"), "产品9");
    EXPECT_EQ(at(b, "D16"), "");
}

TEST_P(RundownPrint, ThePrintCommandRefusesAndLogsBeforeTheWorkbook)
{
    // A job with no rows is refused with its own message.
    RundownPrintJob empty = job(0);
    PrintRundown(nullptr, empty);
    EXPECT_EQ(seams.messages.texts().last(), "没有资料可以打印!");
    // Without its header: only the editor's new run-down waits for a save;
    // one saved before, or shown by the query, has been deleted since.
    const struct {
        const char* what;
        bool fromEditor;
        qint64 listId;
        QString programId;
        const char* message;
    } missing[] = {
        {"a new run-down in the editor", true, 0, kRundownProgram, "此播出编排尚未保存,请先保存再打印!"},
        {"a saved run-down in the editor", true, 3, kRundownProgram, "此播出编排已不存在(已被删除),无法打印!"},
        {"the query's run-down", false, 3, kRundownQueryProgram, "此播出编排已不存在(已被删除),无法打印!"},
        {"the query without a run-down", false, 0, kRundownQueryProgram, "此播出编排已不存在(已被删除),无法打印!"},
    };
    for (const auto& m : missing) {
        RundownPrintJob gone = job(3);
        gone.showDate = "20270105";
        gone.fromEditor = m.fromEditor;
        gone.listId = m.listId;
        gone.programId = m.programId;
        PrintRundown(nullptr, gone);
        EXPECT_EQ(seams.messages.texts().last(), m.message) << m.what;
    }
    // None of the refusals opened a workbook or wrote a log row under either program.
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Count(*) FROM Log WHERE Program_ID IN ('AdList','AdListQuery')", {}, rs));
    EXPECT_EQ(rs.value(0, 0).toInt(), 0);

    // The query's print on the fixture's day succeeds and logs one row keyed by list 3, with the
    // date written with dashes.
    RundownPrintJob query = job(3);
    query.programId = kRundownQueryProgram;
    PrintRundown(nullptr, query);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    ASSERT_TRUE(db().select("SELECT \"key\", Description FROM Log WHERE Program_ID='AdListQuery' AND Action_Name='打印'",
                            {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "3");
    EXPECT_EQ(rs.text(0, 1), "打印广告播出串联单,媒体编号 [TV1] 播出日期 [2027-01-04]");

    // The row is written as the print starts: a workbook that nothing can
    // open (its path told) leaves it standing.
    seams.desktop.result = false;
    // Clearing first makes the message checked below the only one shown by this print.
    seams.messages.clear();
    PrintRundown(nullptr, job(3));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown.front().title, "文件已保存");
    // Exactly one AdList print row: the refusals above wrote none, so it comes from this print,
    // even though the workbook could not be opened.
    ASSERT_TRUE(db().select("SELECT Count(*) FROM Log WHERE Program_ID='AdList' AND Action_Name='打印'", {}, rs));
    EXPECT_EQ(rs.value(0, 0).toInt(), 1);
}

K7_DB_TEST_SUITE(RundownPrint);

} // namespace
} // namespace k7::test
