/*
 * Runs ExportGridToExcel against an in-memory grid and a progress recorder, then reads the opened
 * workbook back as JSON to check its cells, merges, borders and widths. FakeGrid serves header
 * rows and data rows from one table of texts. FakeProgress logs each caption, title and step, and
 * can raise cancellation at a chosen step. Each test installs a Session whose temp path is a fresh
 * directory, and the seams' desktop collects every file the export opens; exported() expects
 * exactly one. The third argument picks the first grid column to export, so 1 skips the selector
 * column and 6 leaves none.
 */
#include "ReadBack.h"
#include "core/output/GridExport.h"
#include "support/TestDb.h"

#include <QDate>
#include <QLabel>
#include <QTemporaryDir>

using namespace k7::core;
using k7::test::cellOf;

namespace {

// One column's settings as FakeGrid reports them; the defaults give a visible 1000-twip text
// column that is neither a check box nor merged.
struct Col {
    int twips = 1000;
    bool hidden = false, check = false, merge = false;
};

// A grid as a table: header rows first, texts row by row.
class FakeGrid : public GridExportSource {
public:
    // Every row of cells needs an entry for each column in cols, header rows included, because
    // text() and value() index without bounds checks.
    std::vector<Col> cols;
    std::vector<QStringList> cells;
    int fixed = 0;
    std::vector<bool> mergeRows;
    int rowCount() const override { return static_cast<int>(cells.size()); }
    int colCount() const override { return static_cast<int>(cols.size()); }
    int fixedRows() const override { return fixed; }
    bool colHidden(int c) const override { return cols[c].hidden; }
    int colWidthTwips(int c) const override { return cols[c].twips; }
    bool colIsCheckBox(int c) const override { return cols[c].check; }
    bool colMerge(int c) const override { return cols[c].merge; }
    // Rows past the end of mergeRows read as not merged, so mergeRows may be shorter than cells.
    bool rowMerge(int r) const override { return r < static_cast<int>(mergeRows.size()) && mergeRows[r]; }
    QString text(int r, int c) const override { return cells[r][c]; }
    double value(int r, int c) const override { return cells[r][c].toDouble(); }
};

// Stands in for the progress window: show() fixes the maximum, setValue logs each step, and
// cancelled() turns true once a positive cancelAt is reached.
class FakeProgress : public ExportProgress {
public:
    void show(const QString& c, long m, const QString& p) override { caption = c, max = m, prompt = p; }
    void setTitle(const QString& t) override { titles << t; }
    void setValue(long v) override
    {
        // Clamping keeps a logged value within the maximum from show(); before show() the maximum
        // is 0, so every value would clamp to 0.
        cur = std::min(v, max);
        values.push_back(cur);
        if (cancelAt > 0 && cur >= cancelAt)
            stop = true;
    }
    long value() const override { return cur; }
    bool cancelled() const override { return stop; }
    QString caption, prompt;
    QStringList titles;
    long max = 0, cur = 0, cancelAt = 0;
    bool stop = false;
    std::vector<long> values;
};

// A non-array gives an empty list, and a non-string entry gives an empty string.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

class GridExportTest : public ::testing::Test {
protected:
    // The session's temp path points at this test's own directory; TearDown uninstalls the session
    // so no later code sees one that has been destroyed.
    void SetUp() override
    {
        session.strTempPath = dir.path();
        k7::Session::install(&session);
    }
    void TearDown() override { k7::Session::install(nullptr); }
    // The grid of a report: a selector column, two merged header rows, a hidden column.
    static FakeGrid reportGrid()
    {
        FakeGrid g;
        // With export starting at column 1, the workbook columns are: client as A, the hidden ID
        // skipped, the two amount columns as B and C, and the 600-twip check box as D.
        g.cols = {Col{}, Col{1500, false, false, true}, Col{900, true}, Col{1200}, Col{1200},
                  Col{600, false, true, false}};
        g.fixed = 2;
        // Only the first header row merges equal neighbours across, which joins its two 金额 cells.
        g.mergeRows = {true, false};
        // Two header rows, then two data rows; the selector column is blank throughout.
        g.cells = {{"", "客户", "ID", "金额", "金额", "审核"},
                   {"", "客户", "ID", "收入", "支出", "审核"},
                   {"", "甲公司", "1", "1,234.50", "-20.00", "1"},
                   {"", "乙公司", "2", "", "0.00", "0"}};
        return g;
    }
    QJsonObject exported()
    {
        EXPECT_EQ(seams.desktop.opened.size(), 1);
        // When nothing was opened, the expectation above has already failed and an empty object is
        // returned.
        return seams.desktop.opened.isEmpty() ? QJsonObject() : k7::test::readBack(seams.desktop.opened.last());
    }
    k7::ui::ScopedSeams seams;
    k7::Session session;
    QTemporaryDir dir;
};

// The sheet name every exported workbook is expected to carry.
const QString T = QStringLiteral("Template");

} // namespace

TEST_F(GridExportTest, TwoMergedHeaderRowsGiveTheReportWorkbook)
{
    FakeGrid grid = reportGrid();
    FakeProgress progress;
    ExportGridToExcel(grid, QStringLiteral("应收账款汇总"), 1, &progress);
    EXPECT_EQ(progress.caption, QStringLiteral("打印报表-\"应收账款汇总\""));
    // The maximum passed to show() is 22.
    EXPECT_EQ(progress.max, 4 * 3 + 10);
    EXPECT_EQ(progress.prompt, QStringLiteral("你确定要停止导出报表吗?"));
    EXPECT_EQ(progress.titles, QStringList{QStringLiteral("正在加载Excel,请稍候......")});
    // Steps start at 5, go up by one for each of the 8 data cells (4 exported columns × 2 data
    // rows), column by column, to 13, and end with a jump of 5 to 18.
    EXPECT_EQ(progress.values, (std::vector<long>{5, 6, 7, 8, 9, 10, 11, 12, 13, 18}));

    const QJsonObject book = exported();
    EXPECT_EQ(strings(book["sheets"]), QStringList{T});
    const QJsonObject a1 = cellOf(book, T, "A1");
    // The title is merged across all four exported columns (A1:D1), at size 20 and centred.
    EXPECT_EQ(a1["v"].toString(), QStringLiteral("应收账款汇总"));
    EXPECT_EQ(a1["font"].toArray()[1].toDouble(), 20);
    EXPECT_EQ(a1["h"].toString(), QStringLiteral("center"));
    const QJsonObject d2 = cellOf(book, T, "D2");
    // The print date sits in the last exported column of row 2, right-aligned and smaller than the
    // title.
    EXPECT_EQ(d2["v"].toString(), QStringLiteral("打印日期:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(d2["font"].toArray()[1].toDouble(), 10);
    EXPECT_EQ(d2["h"].toString(), QStringLiteral("right"));
    // A4:A5 comes from the client column's merge flag and its equal texts in both header rows;
    // B4:C4 comes from the merging first header row. The check-box column repeats its header text
    // but has no merge flag, so D4 and D5 stay apart.
    EXPECT_EQ(strings(book["data"].toObject()[T].toObject()["merges"]),
              (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A4:A5"), QStringLiteral("B4:C4")}));
    // Hidden column left out; texts as shown; check boxes as Y/N.
    const struct { const char* cell; const char* text; } values[] = {
        {"A4", "客户"}, {"B4", "金额"}, {"B5", "收入"}, {"C5", "支出"}, {"D4", "审核"}, {"D5", "审核"},
        {"A6", "甲公司"}, {"B6", "1,234.50"}, {"C6", "-20.00"}, {"D6", "Y"},
        {"A7", "乙公司"}, {"C7", "0.00"}, {"D7", "N"}};
    for (const auto& v : values)
        EXPECT_EQ(cellOf(book, T, v.cell)["v"].toString(), QString::fromUtf8(v.text)) << v.cell;
    EXPECT_EQ(cellOf(book, T, "B5")["h"].toString(), QStringLiteral("center"));
    // [left, right, top, bottom]: medium outline, thin inside, medium under the header.
    const struct { const char* cell; QJsonArray edges; } borders[] = {
        {"A4", {"medium", "thin", "medium", "thin"}},
        {"B5", {"thin", "thin", "thin", "medium"}},
        {"C6", {"thin", "thin", "thin", "thin"}},
        {"D7", {"thin", "medium", "thin", "medium"}},
        {"A7", {"medium", "thin", "thin", "medium"}}};
    for (const auto& b : borders)
        EXPECT_EQ(cellOf(book, T, b.cell)["border"].toArray(), b.edges) << b.cell;
    // Widths are twips divided by 100: 1500 gives 15, 1200 gives 12, and 600 gives 6.
    const QJsonObject widths = book["data"].toObject()[T].toObject()["widths"].toObject();
    EXPECT_DOUBLE_EQ(widths["A"].toDouble(), 15);
    EXPECT_DOUBLE_EQ(widths["B"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(widths["D"].toDouble(), 6);
}

TEST_F(GridExportTest, HeaderOnlyGridAndHeaderRuns)
{
    FakeGrid grid;
    // Export starts at column 0 here, so the merge-flag column becomes A.
    grid.cols = {Col{1000, false, false, true}, Col{}, Col{}};
    grid.fixed = 3;
    grid.mergeRows = {false, false, true};
    // All three rows are header rows, so the table fills rows 4 to 6 and has no data rows.
    grid.cells = {{"X", "a", "b"}, {"X", "c", "d"}, {"Y", "金额", "金额"}};
    FakeProgress progress;
    ExportGridToExcel(grid, QStringLiteral("表"), 0, &progress);
    // With no data cells, the steps go straight from the starting 5 to the final jump, which
    // reaches 10.
    EXPECT_EQ(progress.values, (std::vector<long>{5, 10}));
    const QJsonObject book = exported();
    EXPECT_EQ(strings(book["data"].toObject()[T].toObject()["merges"]),
              (QStringList{QStringLiteral("A1:C1"), QStringLiteral("A4:A5"), QStringLiteral("B6:C6")}));
    EXPECT_EQ(cellOf(book, T, "A6")["v"].toString(), QStringLiteral("Y"));
    // A6 is the last row of the table, so its bottom edge is part of the medium outline.
    EXPECT_EQ(cellOf(book, T, "A6")["border"].toArray(), (QJsonArray{"medium", "thin", "thin", "medium"}));
}

TEST_F(GridExportTest, CancellingKeepsTheColumnsWrittenSoFar)
{
    FakeGrid grid = reportGrid();
    FakeProgress progress;
    progress.cancelAt = 6;  // during the first data column
    ExportGridToExcel(grid, QStringLiteral("r"), 1, &progress);
    const QJsonObject book = exported();
    // Cancelling still produces and opens the workbook.
    EXPECT_EQ(strings(book["sheets"]), QStringList{T});
    EXPECT_EQ(cellOf(book, T, "A7")["v"].toString(), QStringLiteral("乙公司")) << "the column under way is finished";
    // Cancellation was seen during the first column, so the second column's data was never
    // written.
    EXPECT_TRUE(cellOf(book, T, "B6")["v"].isNull());
    // Header rows are written before any data, so they survive cancellation.
    EXPECT_EQ(cellOf(book, T, "B4")["v"].toString(), QStringLiteral("金额"));
}

TEST_F(GridExportTest, NothingVisibleMakesNoWorkbook)
{
    FakeGrid grid = reportGrid();
    FakeProgress progress;
    // Starting at index 6 of a six-column grid leaves nothing to export: no file is opened and the
    // progress is never stepped.
    ExportGridToExcel(grid, QStringLiteral("r"), 6, &progress);
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    EXPECT_TRUE(progress.values.empty());
}

