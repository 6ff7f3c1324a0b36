// The run-down query and the published details query as a user drives them.
#include "QueryFixture.h"
#include "ReadBack.h"
#include "airing/AiringQueries.h"
#include "core/Hooks.h"
#include "platform/grid/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;
using C = core::ToolbarCommand;

class AiringQueryWindows : public AiringQueryDb {
protected:
    // Each test gets its own temporary directory as the session's temp path, and the showLog hook
    // records every log opening as "program|key" in logOpened.
    void SetUp() override
    {
        AiringQueryDb::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        core::hooks().showLog = [this](QWidget*, const QString& program, const QString& key) {
            logOpened << program + '|' + key;
        };
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the fixture goes away; otherwise a later
        // call would reach a destroyed fixture.
        core::hooks().showLog = nullptr;
        AiringQueryDb::TearDown();
    }
    // Looks the action up by object name among the grid menu's children; it is nullptr when no
    // such action exists.
    static QAction* menuItem(AiringQueryWindow& w, const char* name)
    {
        return w.gridMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
    static QStringList column(const grid::Grid* g, const QString& key)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, key);
        return out;
    }
    // Reads the background colour the grid's model gives for a cell; a cell with no background
    // role yields an invalid QColor.
    static QColor back(const grid::Grid* g, int row, int c)
    {
        return g->model()->data(g->model()->index(row, c), Qt::BackgroundRole).value<QColor>();
    }
    // Only sets the boxes and does not query; the ASSERT here returns from this helper alone, so
    // the calling test keeps running.
    static void choose(AiringQueryWindow& w, const QString& mediaName, const QDate& day)
    {
        const int i = w.mediaBox()->findText(mediaName);
        ASSERT_GE(i, 0) << mediaName.toStdString();
        w.mediaBox()->setCurrentIndex(i);
        w.dateBox()->setDate(day);
    }
    QStringList logOpened;
    QTemporaryDir tmp;
};

TEST_P(AiringQueryWindows, RundownQueryShowsTodaysRundownOfTheFirstMediumUnderItsSlots)
{
    RundownQuery w;
    EXPECT_EQ(w.windowTitle(), "广告串联单查询");
    // The existing comment counts the media; the first one, 一套 (TV1), is queried for today as the
    // window opens.
    ASSERT_EQ(w.mediaBox()->count(), 2);  // TV1 and XFM; TV0 has no managed slots
    EXPECT_EQ(w.mediaBox()->currentText(), "一套");
    EXPECT_EQ(w.dateBox()->date(), QDate(2027, 1, 15));
    grid::Grid* g = w.grid();
    // Kind is 1 for a slot row and 0 for a spot row; the nine rows match the nine lines the store
    // test expects for TV1 on this day.
    EXPECT_EQ(column(g, "Kind"), (QStringList{"1", "0", "0", "0", "1", "0", "0", "1", "0"}));
    EXPECT_EQ(column(g, "Pos"), (QStringList{"", "1", "2", "4", "", "1", "1", "", "1"}));
    EXPECT_EQ(column(g, "TimePeriod"), (QStringList{"09:30-10:00", "", "", "", "09:30-10:00", "", "", "19:00-25:30", ""}));
    EXPECT_EQ(column(g, "Length"), (QStringList{"60", "15", "30", "15", "10", "5", "5", "20", "20"}));
    EXPECT_EQ(column(g, "PIB"), (QStringList{"120", "首位", "", "首位", "60", "", "", "90", ""}));
    EXPECT_EQ(g->text(0, "Program"), "早间剧场/A段");
    EXPECT_EQ(g->text(1, "Product_Name"), "米酒-样板间篇");
    EXPECT_EQ(g->text(2, "Product_Name"), "米酒");
    // Slot rows are coloured over the data columns; a position out of its
    // running number marks the row-header cell red.
    const QColor slotBack(255, 255, 192), red(255, 0, 0);
    // Rows 3 and 6 are the spot at position 4 after 1 and 2, and the second spot at position 1 in
    // slot 12.
    for (int r = 0; r < g->rowCount(); ++r) {
        const bool slot = g->text(r, "Kind") == "1";
        EXPECT_EQ(back(g, r, g->columnByKey("Program")) == slotBack, slot) << r;
        EXPECT_EQ(back(g, r, 0) == red, r == 3 || r == 6) << r;
    }
    for (const char* hidden : {"Flag", "Item", "ID", "Kind", "Daypart_ID", "Show_Date", "Media_ID"})
        EXPECT_TRUE(g->isColumnHidden(g->columnByKey(hidden))) << hidden;
    EXPECT_TRUE(w.allows(C::Find));
    EXPECT_TRUE(w.allows(C::Print));
    EXPECT_FALSE(w.allows(C::New));
    EXPECT_FALSE(w.allows(C::Filter));

    // Another medium or day shows only after 查询; Log keeps the last query's run-down.
    ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date) VALUES (7, 'TV1', ?)", {kDay}));
    // Changing the boxes alone leaves the grid and the queried date as they were.
    choose(w, "一套", QDate(2027, 1, 16));
    EXPECT_EQ(g->rowCount(), 9);
    EXPECT_EQ(w.queriedDate(), kDay);
    // List 7 belongs to the 15th only, so the query for the 16th has no run-down key.
    w.queryButton()->click();
    EXPECT_EQ(w.queriedDate(), "20270116");
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(w.rundownKey(), 0);
    w.dateBox()->setDate(QDate(2027, 1, 15));
    // F5 queries with the boxes' current values, bringing back the 15th and its saved run-down 7.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(g->rowCount(), 9);
    EXPECT_EQ(w.rundownKey(), 7);
    g->setCurrentCell(2, g->columnByKey("Program"));
    // Ctrl+L opens the log under key 7, the first entry recorded below.
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    choose(w, "交通台", QDate(2027, 1, 15));
    w.queryButton()->click();
    // XFM has nothing that day, and with no rows Find is no longer allowed.
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_FALSE(w.allows(C::Find));
    // The last query found no saved run-down, so this log opens with an empty key.
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(logOpened, (QStringList{"AdListQuery|7", "AdListQuery|"}));
}

TEST_P(AiringQueryWindows, PublishedQueryListsEverySpotOfThePrintMediumAndDate)
{
    PublishedQuery w;
    EXPECT_EQ(w.windowTitle(), "见报明细查询");
    ASSERT_EQ(w.mediaBox()->count(), 2);
    // Opening queries the first print medium, which is empty, so Find is off while Refresh stays
    // on.
    EXPECT_EQ(w.mediaBox()->currentText(), "周刊");  // MG1 comes first and has nothing that day
    grid::Grid* g = w.grid();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_FALSE(w.allows(C::Find));
    EXPECT_TRUE(w.allows(C::Refresh));

    // 查询 lays the grid out by the newspaper's settings first: a caption
    // of its own, a hidden column shown and a shown one hidden.
    ASSERT_TRUE(db().exec("INSERT INTO sys_MediaType_Control_Detail (Media_Type_SYS, Item, Col, Field_ID, Field_Name, "
                          "Hide_Flag) VALUES ('NP', 7, 30, 'Media_ID', '所属媒体', 0), ('NP', 7, 31, 'PIB', '颜色', 1)"));
    const int position = g->columnByKey("Position");
    // Before any query the Position column keeps its default caption; after 查询 it reads 版面位置,
    // which none of the rows inserted here sets.
    EXPECT_EQ(g->headerText(0, position), "位置");
    EXPECT_TRUE(g->isColumnHidden(g->columnByKey("Media_ID")));
    choose(w, "日报", QDate(2027, 1, 15));
    w.queryButton()->click();
    EXPECT_EQ(g->headerText(0, position), "版面位置");
    EXPECT_FALSE(g->isColumnHidden(g->columnByKey("Media_ID")));
    EXPECT_EQ(g->headerText(0, g->columnByKey("Media_ID")), "所属媒体");
    EXPECT_TRUE(g->isColumnHidden(g->columnByKey("PIB")));

    // The placed ad (page 21) and the unplaced one (22); not the cancelled
    // order's, the group copy or another day's.
    EXPECT_EQ(column(g, "Daypart_ID"), (QStringList{"21", "22"}));
    EXPECT_EQ(column(g, "Program_Name"), (QStringList{"A叠要闻", "B叠生活"}));
    EXPECT_EQ(column(g, "Material_Name"), (QStringList{"样板间篇", "样板间篇"}));
    EXPECT_EQ(column(g, "Length_Name"), (QStringList{"半版", "半版"}));
    EXPECT_EQ(column(g, "PIB"), (QStringList{"彩色", "黑白"}));
    EXPECT_EQ(column(g, "Order_Remark"), (QStringList{"首播", "首播"}));
    EXPECT_TRUE(w.allows(C::Find));

    // Print exports the grid and logs nothing; Log opens without a key.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P hands exactly one exported file to the desktop seam.
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log WHERE Program_ID = 'AdPosQuery'"), "0");
    g->setCurrentCell(0, 2);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    // The published query logs with an empty key whichever cell is current.
    EXPECT_EQ(logOpened, QStringList{"AdPosQuery|"});
}

TEST_P(AiringQueryWindows, RundownPrintLogsUnderTheQueryAndFollowsTheGridsOrder)
{
    ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                          "VALUES (7, 'TV1', ?, 'ann', '20270110')",
                          {kDay}));
    RundownQuery w;
    ASSERT_EQ(w.grid()->rowCount(), 9);
    // The boxes changed since the query: the print keeps the queried day.
    w.dateBox()->setDate(QDate(2027, 1, 16));
    w.gridMenu()->findChild<QAction*>("mnuPrint")->trigger();
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT \"key\", Description FROM Log WHERE Program_ID = 'AdListQuery' AND "
                            "Action_Name = '打印'",
                            {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), "7");
    EXPECT_EQ(rs.text(0, 1), "打印广告播出串联单,媒体代号 [TV1] 播出日期 [2027-01-15]");
    // Reads a cell's value from the first sheet listed in the exported workbook read back as JSON.
    const auto sheetCell = [](const QJsonObject& b, const QString& ref) {
        return cellOf(b, b["sheets"].toArray().first().toString(), ref).value("v").toVariant().toString();
    };
    QJsonObject b = readBack(seams.desktop.opened.last());
    // B2 holds the medium's name, F2 the date, A6 and E6 the first slot's time and length, D7 the
    // first spot's product.
    EXPECT_EQ(sheetCell(b, "B2"), "一套");
    EXPECT_EQ(sheetCell(b, "F2"), "2027-01-15");
    EXPECT_EQ(sheetCell(b, "A6"), "09:30-10:00");
    EXPECT_EQ(sheetCell(b, "D7"), "米酒-样板间篇");
    EXPECT_EQ(sheetCell(b, "E6"), "60");

    // Sorted by a header click, the print takes the rows as shown.
    w.grid()->sortByColumn(w.grid()->columnByKey("Length"), Qt::DescendingOrder);
    // Sorted by Length descending, the first rows are the 60 slot and then the 30 spot of 米酒, so
    // the print follows the grid as shown.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seams.desktop.opened.size(), 2);
    b = readBack(seams.desktop.opened.last());
    EXPECT_EQ(sheetCell(b, "E6"), "60");
    EXPECT_EQ(sheetCell(b, "E7"), "30");
    EXPECT_EQ(sheetCell(b, "D7"), "米酒");
    // Each of the two prints writes its own log row.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log WHERE Program_ID = 'AdListQuery'"), "2");
}

// A run-down deleted after the query still lists its positioned spots, but
// the print names what is gone and writes no log row.
TEST_P(AiringQueryWindows, RundownPrintOfADeletedRundownSaysItIsGone)
{
    ASSERT_TRUE(db().exec("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                          "VALUES (7, 'TV1', ?, 'ann', '20270110')",
                          {kDay}));
    RundownQuery w;
    // The window opens on TV1 for today and finds list 7.
    ASSERT_EQ(w.rundownKey(), 7);
    ASSERT_TRUE(db().exec("DELETE FROM s_AdList WHERE List_ID = 7"));
    // The second round prints again after F5 has reset the key to 0, and it gets the same refusal.
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(seams.messages.texts().last(), "此播出编排已不存在(已被删除),无法打印!") << round;
        // Queried again, the spots still show under no run-down.
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(w.rundownKey(), 0);
        EXPECT_EQ(w.grid()->rowCount(), 9);
    }
    // Neither refused print exports a file or writes a log row.
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log WHERE Program_ID = 'AdListQuery'"), "0");
}

TEST_P(AiringQueryWindows, AFailedReadIsToldAndKeepsTheRowsShown)
{
    RundownQuery w;
    ASSERT_EQ(w.grid()->rowCount(), 9);
    ASSERT_TRUE(db().exec("ALTER TABLE ad_Order_Spot RENAME TO ad_Order_Spot_Gone"));
    // Only the growth in the message count is checked, not the text.
    const auto told = seams.messages.texts().size();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_GT(seams.messages.texts().size(), told);
    // The grid keeps the previous nine rows, so Find and Print stay allowed.
    EXPECT_EQ(w.grid()->rowCount(), 9);
    EXPECT_TRUE(w.allows(C::Find));
    EXPECT_TRUE(w.allows(C::Print));
}

TEST_P(AiringQueryWindows, DisplayModeOneOpensEmptyUntilRefresh)
{
    // In display mode 1 the window opens without querying, leaving the grid empty and setting the
    // toolbar state tested below.
    session().intDisplayMode = 1;
    RundownQuery w;
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.grid()->rowCount(), 9);
    // The first refresh queries the first medium in the box.
    EXPECT_EQ(w.queriedMedia(), "TV1");
}

// The grid menu's 查找, 刷新 and 打印 are offered exactly when the toolbar
// state allows them, as their keys are.
TEST_P(AiringQueryWindows, GridMenuFollowsTheToolbarStateLikeTheKeys)
{
    struct Case {
        const char* name;
        bool published;
        const char* rights;
        int displayMode;
        const char* media;  // chosen and queried after the load; empty: as loaded
        bool find, refresh, print;
    };
    // Each case pairs a rights string and a display mode with the menu state expected, either as
    // loaded or after querying one medium for the 15th.
    const Case cases[] = {
        {"run-down with rows", false, "1111", 0, "", true, true, true},
        {"run-down without the Print right", false, "1101", 0, "", true, true, false},
        {"run-down without rows", false, "1111", 0, "交通台", false, true, false},
        {"run-down in display mode 1", false, "1111", 1, "", false, true, false},
        {"published without rows", true, "1111", 0, "", false, true, false},
        {"published with rows, read and print", true, "0110", 0, "日报", true, true, true},
        {"published, read only without Print", true, "0100", 0, "", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().strRights = c.rights;
        session().intDisplayMode = c.displayMode;
        // A fresh window is built for each case after the session is set, held through the base
        // class so both queries go through the same checks.
        std::unique_ptr<AiringQueryWindow> w;
        if (c.published)
            w = std::make_unique<PublishedQuery>();
        else
            w = std::make_unique<RundownQuery>();
        // An empty media string means the window is checked as it loaded.
        if (*c.media) {
            choose(*w, QString::fromUtf8(c.media), QDate(2027, 1, 15));
            w->queryButton()->click();
        }
        const std::tuple<const char*, C, bool> items[] = {
            {"mnuFind", C::Find, c.find}, {"mnuRefresh", C::Refresh, c.refresh}, {"mnuPrint", C::Print, c.print}};
        for (const auto& [item, command, on] : items) {
            QAction* a = menuItem(*w, item);
            // A fatal check inside this loop ends the whole test, not just the current case.
            ASSERT_NE(a, nullptr) << item;
            EXPECT_EQ(a->isEnabled(), on) << item;
            EXPECT_EQ(w->allows(command), on) << item;
        }
        // The Print key does what the menu offers: an export only when enabled.
        if (c.published) {
            const auto before = seams.desktop.opened.size();
            QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
            // The export count grows by one only when the case expects Print to be enabled.
            EXPECT_EQ(seams.desktop.opened.size(), before + (c.print ? 1 : 0));
        }
    }
}

K7_DB_TEST_SUITE(AiringQueryWindows);

} // namespace
} // namespace k7::test
