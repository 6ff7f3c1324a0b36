// The page layout print, read back by an independent reader and opened in a
// spreadsheet program.
#include "PageFixture.h"
#include "ReadBack.h"
#include "airing/data/PagePrint.h"
#include "output/data/OutputRun.h"
#include "support/Office.h"

#include <QTemporaryDir>

namespace k7::test {
namespace {

using namespace k7::airing;

// Records every call the print makes on its progress so the tests can check the caption, prompt,
// maximum and each value sent; stopAt 0 never cancels, while stopAt > 0 makes cancelled() true
// once setValue reaches it.
class CountingProgress : public output::RunProgress {
public:
    // The comma operator assigns all three fields in turn, so one call to show fills caption, max
    // and prompt together.
    void show(const QString& c, int m, const QString& p) override { caption = c, max = m, prompt = p; }
    void setTitle(const QString& t) override { title = t; }
    void setValue(int v) override
    {
        // The value is appended before the stop check, so the value that triggers the cancel is
        // itself kept; with stopAt = 1 the list ends as {1}.
        values << v;
        if (stopAt > 0 && v >= stopAt)
            stop = true;
    }
    bool cancelled() const override { return stop; }
    QString caption, prompt, title;
    int max = 0, stopAt = 0;
    QList<int> values;
    bool stop = false;
};

// Points the session's temp path at a fresh QTemporaryDir, so each test writes its workbook into
// its own directory, which is removed with the fixture.
class PagePrintTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // An invalid temp dir aborts the test here, before any print could write into a missing
        // path.
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
    }
    // A 4-row by 5-column page with three ads; the expected results show the four numbers are
    // start row, start column, end row, end column, so {1,1,2,3} covers A1:C2 and {4,5,4,5} is the
    // single cell E4.
    static PagePrintJob job()
    {
        PagePrintJob j;
        j.caption = QStringLiteral("广告划版管理");
        j.rows = 4;
        j.cols = 5;
        j.mediaText = QStringLiteral("日报");
        j.pageText = QStringLiteral("A1要闻");
        // The all-zero second ad has no place on the page, yet it is still one of the three ads
        // the progress counts.
        j.ads = {{1, 1, 2, 3, "江景苑", "开盘篇", "半版", "彩色"},
                 {0, 0, 0, 0, "远航SUV", "上市篇", "通栏", "黑白"},
                 {4, 5, 4, 5, "远航SUV", "试驾篇", "小块", "套红"}};
        return j;
    }
    // Reads a cell's border array from the read-back JSON, ordered as sides() builds it.
    static QJsonArray border(const QJsonObject& book, const QString& sheet, const char* cell)
    {
        return cellOf(book, sheet, QString::fromLatin1(cell))[QLatin1String("border")].toArray();
    }
    // Builds an expected border in the order left, right, top, bottom; a null pointer becomes a
    // JSON null, meaning no line on that side.
    static QJsonArray sides(const char* left, const char* right, const char* top, const char* bottom)
    {
        auto s = [](const char* v) { return v ? QJsonValue(QString::fromLatin1(v)) : QJsonValue(); };
        return {s(left), s(right), s(top), s(bottom)};
    }
    QTemporaryDir tmp;
};

TEST_P(PagePrintTest, EachPlacedAdIsAMergedFramedRangeInsideThePagesFrame)
{
    CountingProgress progress;
    const PagePrintResult r = printPageLayout(job(), &progress);
    ASSERT_EQ(r.status, PagePrintResult::Status::Done) << r.message.toStdString();
    // Exactly one file is opened, and it is the path the result reports.
    EXPECT_EQ(seams.desktop.opened, QStringList{r.path});
    EXPECT_EQ(progress.caption, "打印报表-\"划版单\"");
    EXPECT_EQ(progress.prompt, "你确定要停止导出报表吗?");
    EXPECT_EQ(progress.max, 3);
    EXPECT_EQ(progress.values, QList<int>({1, 2, 3}));  // the unplaced ad counts too

    const QJsonObject b = readBack(r.path);
    const QString s = QStringLiteral("日报-A1要闻");
    // The sheet is named media text, a dash, then page text.
    ASSERT_EQ(b["sheets"].toArray(), QJsonArray({s}));
    // Only the multi-cell ad produces a merge; the one-module ad at E4 stays an unmerged cell.
    EXPECT_EQ(b["data"][s]["merges"].toArray(), QJsonArray({"A1:C2"}));
    EXPECT_EQ(cellOf(b, s, "A1")["v"].toString(), "江景苑\n开盘篇\n半版\n彩色");
    EXPECT_EQ(cellOf(b, s, "E4")["v"].toString(), "远航SUV\n试驾篇\n小块\n套红");
    EXPECT_EQ(border(b, s, "A1"), sides("medium", "medium", "medium", "medium"));  // the merged range's frame
    EXPECT_EQ(border(b, s, "E4"), sides("medium", "medium", "medium", "medium"));  // one module, framed
    // A4 is the bottom-left corner of the 4x5 page, so only its left and bottom sides carry the
    // page frame; E1, the top-right corner, gets right and top.
    EXPECT_EQ(border(b, s, "A4"), sides("medium", nullptr, nullptr, "medium"));    // the page's corners
    EXPECT_EQ(border(b, s, "E1"), sides(nullptr, "medium", "medium", nullptr));
    // D3 is neither on the page's edge nor inside an ad, so it keeps no border at all.
    EXPECT_EQ(border(b, s, "D3"), sides(nullptr, nullptr, nullptr, nullptr));      // inside, untouched
    // B3 lies just below the merged A1:C2 range and is written nothing.
    EXPECT_TRUE(cellOf(b, s, "B3")["v"].isNull());
    EXPECT_TRUE(calcShows(r.path, {"江景苑\n开盘篇\n半版\n彩色", "试驾篇"}));
}

// Each case alters one thing in an otherwise printable job and expects a single information
// message titled with the job's caption, no progress shown and no file opened.
TEST_P(PagePrintTest, RefusalsComeBeforeAnythingStarts)
{
    struct Case {
        const char* name;
        std::function<void(PagePrintJob&)> change;
        PagePrintResult::Status status;
        QString says;
    };
    // A path under the temp dir that is never created, so the template lookup under it must fail.
    const QString missing = tmp.filePath("nowhere");
    const Case cases[] = {
        {"unsaved", [](PagePrintJob& j) { j.unsaved = true; }, PagePrintResult::Status::Unsaved, "请先保存修改!"},
        {"no ads", [](PagePrintJob& j) { j.ads.clear(); }, PagePrintResult::Status::NoAds, "没有数据可供导出!"},
        {"no template", [&](PagePrintJob&) { session().strAppPath = missing; },
         PagePrintResult::Status::MissingTemplate,
         QStringLiteral("报表模板文件\"") + QDir::toNativeSeparators(missing + "/Template/ad_pos.xltx") +
             QStringLiteral("\"丢失!\n\n请咨询系统管理员!")},
    };
    // The template case overwrites the app path, so it is restored before every case to keep the
    // others from failing on the missing template.
    const QString app = session().strAppPath;
    for (const Case& c : cases) {
        // Cleared per case so the single-message check sees only this case's message.
        seams.messages.clear();
        session().strAppPath = app;
        PagePrintJob j = job();
        c.change(j);
        CountingProgress progress;
        const PagePrintResult r = printPageLayout(j, &progress);
        EXPECT_EQ(r.status, c.status) << c.name;
        ASSERT_EQ(seams.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(seams.messages.shown[0].text, c.says) << c.name;
        EXPECT_EQ(seams.messages.shown[0].title, "广告划版管理") << c.name;
        EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Information) << c.name;
        // max stays 0 only if show was never called, proving the refusal came before the run
        // began.
        EXPECT_EQ(progress.max, 0) << c.name;
        EXPECT_TRUE(seams.desktop.opened.isEmpty()) << c.name;
    }
}

TEST_P(PagePrintTest, ACancelStopsTheRunAndOpensNothing)
{
    CountingProgress progress;
    // Cancels once the first ad is reported, so the run stops after one step without a message or
    // an opened file.
    progress.stopAt = 1;
    const PagePrintResult r = printPageLayout(job(), &progress);
    EXPECT_EQ(r.status, PagePrintResult::Status::Cancelled);
    EXPECT_EQ(progress.values, QList<int>({1}));
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    EXPECT_TRUE(seams.messages.shown.empty());
}

TEST_P(PagePrintTest, ASheetNameTheSpreadsheetRefusesLeavesTheTemplates)
{
    PagePrintJob j = job();
    // A colon is a character spreadsheet sheet names refuse, so the sheet keeps the template's own
    // name while the ads are still written.
    j.pageText = QStringLiteral("A1:要闻");
    // A null progress is passed, so the print must run to completion without one.
    const PagePrintResult r = printPageLayout(j, nullptr);
    ASSERT_EQ(r.status, PagePrintResult::Status::Done);
    const QJsonObject b = readBack(r.path);
    EXPECT_EQ(b["sheets"].toArray(), QJsonArray({"划版单"}));
    EXPECT_EQ(cellOf(b, "划版单", "A1")["v"].toString(), "江景苑\n开盘篇\n半版\n彩色");  // the rest is written
}

K7_DB_TEST_SUITE(PagePrintTest);

} // namespace
} // namespace k7::test
