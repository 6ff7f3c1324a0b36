// The available and the occupied resource queries on both databases, driven
// as a user does: overbooked dates in red, the lines of a slot read on its
// first unfolding only, the export that reads every slot and keeps its
// folding, and a slot code that must be a whole number.
#include "ReadBack.h"
#include "airing/ResourceConditions.h"
#include "airing/ResourceQueries.h"
#include "airing/data/ResourceQueryStore.h"
#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace k7::test {
namespace {

using namespace k7::airing;

// Slot 11 (nominal 60) has capacity 60 on 1 and 2 March and none on the 3rd;
// slot 12 has capacity but no line. Line 101 (甲客户, step 1) books 30 on the
// 1st, 60 on the 2nd and 30 on the 3rd; line 102 (乙客户, step 2) 45 on the
// 1st; the cancelled order's line counts nowhere.
class ResourceQueries : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strUserID = "ann";
        session().strToday = "20270215";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllMarkets = true;
        session().strFlowTitle = {QStringLiteral("新建"), QStringLiteral("审核"), QStringLiteral("排期")};
        for (const char* sql : {
                 "INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('试播', 'TV')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag, Is_Active) "
                 "VALUES ('TV1', '一套', '试播', 1, 1)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Length) "
                 "VALUES (11, 'TV1', '0930', '1000', '早间剧场', 60), (12, 'TV1', '1200', '1230', '午间', 30)",
                 "INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) "
                 "VALUES (11, '20270301', 60, 0), (11, '20270302', 60, 100), (12, '20270301', 30, 0)",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (1, '甲客户', 'C1'), "
                 "(2, '乙客户', 'C2')",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 1, '米酒'), (2, 2, '茶')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Order_Status) VALUES ('A', 1, 1, 1), "
                 "('B', 2, 2, 2)",
                 "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Cancel_Status) VALUES ('X', 1, 1, 1)",
                 "INSERT INTO ad_Order_Detail (Item, Order_ID, Daypart_ID, Length) VALUES (101, 'A', 11, 30), "
                 "(102, 'B', 11, 15), (103, 'X', 11, 30)",
                 "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (101, '20270301', 1, 1), "
                 "(101, '20270302', 2, 2), (101, '20270303', 3, 1), (102, '20270301', 4, 3), "
                 "(103, '20270301', 5, 5)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // Confirms the conditions: March 1st to 3rd on TV1, then `more`.
    static void confirm(ResourceQueryWindow& w, const std::function<void(ResourceConditionDialog*)>& more = {})
    {
        ResourceConditions* c = w.conditions();
        c->load();
        ResourceConditionDialog* d = c->dialog();
        QTimer::singleShot(0, d, [d, more] {
            d->dtpFrom->setDate(QDate(2027, 3, 1));
            d->dtpTo->setDate(QDate(2027, 3, 3));
            d->cboMedia->setCurrentIndex(0);
            if (more)
                more(d);
            d->cmdOk->click();
        });
        w.showConditions();
    }

    static int rowOfSlot(const grid::Grid* g, const QString& slot)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->rowLevel(r) == 0 && g->text(r, "Daypart_ID") == slot)
                return r;
        return -1;
    }

    static QColor back(const grid::Grid* g, int row, int c)
    {
        return g->model()->data(g->model()->index(row, c), Qt::BackgroundRole).value<QColor>();
    }

    // The line rows directly under the slot at `row`: step, client, product and the three dates.
    static QStringList lines(const grid::Grid* g, int row)
    {
        QStringList out;
        for (int r = row + 1; r < g->rowCount() && g->rowLevel(r) > 0; ++r)
            out << QStringList{g->text(r, "Daypart_ID"), g->text(r, "Program_Name"), g->text(r, "Project"),
                               g->text(r, "20270301"), g->text(r, "20270302"), g->text(r, "20270303")}
                       .join('|');
        return out;
    }

    QTemporaryDir tmp;
};
K7_DB_TEST_SUITE(ResourceQueries);

// Both queries read nothing before their conditions: whatever the display
// mode they open with Filter alone, so F5 reads nothing; a confirmed query
// then offers Refresh.
TEST_P(ResourceQueries, OpenWithFilterAloneWhateverTheDisplayMode)
{
    using C = core::ToolbarCommand;
    for (int mode : {0, 1})
        for (ResourceQueryKind kind : {ResourceQueryKind::Available, ResourceQueryKind::Occupied}) {
            SCOPED_TRACE(QStringLiteral("mode %1 kind %2").arg(mode).arg(int(kind)).toStdString());
            session().intDisplayMode = mode;
            ResourceQueryWindow w(kind);
            EXPECT_TRUE(w.allows(C::Filter));
            for (C c : {C::Refresh, C::Find, C::Print, C::New, C::Edit, C::Delete})
                EXPECT_FALSE(w.allows(c)) << int(c);
            confirm(w);
            EXPECT_GT(w.grid()->rowCount(), 0);
            EXPECT_TRUE(w.allows(C::Refresh));
        }
}

// Free length against each day's capacity, or booked length against the
// slot's nominal length: a negative free length (or more booked than the
// slot holds) paints the date and the slot's marker red; exactly full does
// not; a day without capacity stays empty.
TEST_P(ResourceQueries, OverbookedDatesAreRed)
{
    const QColor red(255, 0, 0);
    const struct {
        ResourceQueryKind kind;
        QStringList listed;           // the slot rows, in order
        QStringList cells;            // slot 11 on the three days
    } cases[] = {
        {ResourceQueryKind::Available, {"11", "12"}, {"-15", "0", ""}},
        {ResourceQueryKind::Occupied, {"11"}, {"75", "60", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ResourceQueryWindow w(c.kind);
        const grid::Grid* g = w.grid();
        EXPECT_EQ(g->rowCount(), 0);
        confirm(w);
        QStringList shown;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->rowLevel(r) == 0)
                shown << g->text(r, "Daypart_ID");
        EXPECT_EQ(shown, c.listed);
        const int r = rowOfSlot(g, "11");
        ASSERT_GE(r, 0);
        EXPECT_EQ(g->text(r, "Start_Time"), "09:30-10:00");
        const QStringList days{"20270301", "20270302", "20270303"};
        QStringList cells;
        for (const QString& d : days)
            cells << g->text(r, d);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(g->column(g->columnByKey("20270303")).headers.value(0), "3");
        EXPECT_EQ(back(g, r, g->columnByKey("20270301")), red);
        EXPECT_NE(back(g, r, g->columnByKey("20270302")), red);
        EXPECT_EQ(back(g, r, 0), red);
        const int quiet = rowOfSlot(g, "12");
        if (quiet >= 0) {
            EXPECT_EQ(g->text(quiet, "20270301"), "30");
            EXPECT_NE(back(g, quiet, 0), red);
        }
    }
}

// Unfolding lists each line once with its step, client, product and length
// per date (also on a day without capacity); a second unfolding reads
// nothing, so a line saved meanwhile does not show until the next query.
TEST_P(ResourceQueries, UnfoldingReadsTheLinesOnce)
{
    for (const ResourceQueryKind kind : {ResourceQueryKind::Available, ResourceQueryKind::Occupied}) {
        SCOPED_TRACE(int(kind));
        ResourceQueryWindow w(kind);
        grid::Grid* g = w.grid();
        confirm(w);
        const int r = rowOfSlot(g, "11");
        ASSERT_GE(r, 0);
        EXPECT_TRUE(g->isCollapsed(r));
        EXPECT_FALSE(w.nodeRead(r));
        g->setCollapsed(r, false);
        const QStringList expected{"审核|甲客户|米酒|30|60|30", "排期|乙客户|茶|45||"};
        EXPECT_EQ(lines(g, r), expected);
        EXPECT_EQ(g->text(r, "Collapsed_Flag"), "1");

        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Daypart_ID, Length) VALUES (104, 'A', 11, 5)"));
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (104, '20270302', 6, 1)"));
        g->setCollapsed(r, true);
        g->setCollapsed(r, false);
        EXPECT_EQ(lines(g, r), expected);
        w.refresh();
        const int again = rowOfSlot(g, "11");
        g->setCollapsed(again, false);
        EXPECT_EQ(lines(g, again).size(), 3);
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item = 104"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail WHERE Item = 104"));
    }
}

// The slot columns that stay in view beside the dates: through the
// programme after every query, through the programme type once the occupied
// query's column settings follow a confirmed dialog.
TEST_P(ResourceQueries, FrozenColumnsEndWhereEachQueryLeavesThem)
{
    const auto lastFrozen = [](const grid::Grid* g) { return g->columnKey(g->fixedColumns() + g->frozenColumns() - 1); };
    const struct {
        ResourceQueryKind kind;
        const char* confirmed;
        const char* refreshed;
    } cases[] = {
        {ResourceQueryKind::Available, "Program_Name", "Program_Name"},
        {ResourceQueryKind::Occupied, "Program_Type", "Program_Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ResourceQueryWindow w(c.kind);
        confirm(w);
        EXPECT_EQ(lastFrozen(w.grid()), QLatin1String(c.confirmed));
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(lastFrozen(w.grid()), QLatin1String(c.refreshed));
    }
}

// The export asks first; No reads and exports nothing. Yes reads the lines
// of every slot not read yet, keeps each slot folded or unfolded as it was,
// and the workbook holds the lines of the folded slots too.
TEST_P(ResourceQueries, ExportReadsEverySlotAndKeepsItsFolding)
{
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    ui::ScopedSeams seams;
    ResourceQueryWindow w(ResourceQueryKind::Available);
    grid::Grid* g = w.grid();
    confirm(w);
    ASSERT_EQ(rowOfSlot(g, "12"), 2);
    g->setCollapsed(rowOfSlot(g, "12"), false);  // read, nothing under it
    const int rows = g->rowCount();

    seams.messages.answers.push_back(ui::Answer::No);
    w.exportAll();
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text,
              QStringLiteral("您确定要导出数据吗?\n系统需要读取详细资料然后导出 , 需要较长时间!"));
    EXPECT_EQ(seams.messages.shown[0].title, "可用资源查询");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Question);
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    EXPECT_EQ(g->rowCount(), rows);

    seams.messages.answers.push_back(ui::Answer::Yes);
    w.exportAll();
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const int slot11 = rowOfSlot(g, "11");
    const int slot12 = rowOfSlot(g, "12");
    EXPECT_TRUE(w.nodeRead(slot11));
    EXPECT_TRUE(g->isCollapsed(slot11));
    EXPECT_FALSE(g->isCollapsed(slot12));
    EXPECT_EQ(lines(g, slot11).size(), 2);
    EXPECT_EQ(g->text(slot11, "Collapsed_Flag"), "1");

    const QJsonObject book = readBack(seams.desktop.opened[0]);
    const QString sheet = book["sheets"].toArray().first().toString();
    QStringList texts;
    for (int row = 1; row <= 20; ++row)
        for (char col = 'A'; col <= 'P'; ++col)
            texts << cellOf(book, sheet, QString(QChar(col)) + QString::number(row)).value("v").toVariant().toString();
    EXPECT_TRUE(texts.contains("甲客户"));
    EXPECT_TRUE(texts.contains("乙客户"));
    EXPECT_TRUE(texts.contains("早间剧场"));
}

// The slot code is a whole number: other text is refused before any read,
// the window tells it and keeps its rows; a number narrows slots and lines.
TEST_P(ResourceQueries, SlotCodeIsAWholeNumber)
{
    ResourceQueryStore store(db(), UserContext::fromSession(session()));
    ResourceFilter f;
    f.from = "20270301";
    f.to = "20270303";
    f.mediaId = "TV1";
    const struct {
        const char* code;
        bool refused;
        int slotDays;
    } cases[] = {{"11", false, 2}, {"12", false, 0}, {"11 or 1=1", true, 0}, {"1.5", true, 0}, {"abc", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        f.slotKey = c.code;
        auto days = store.slotDays(ResourceQueryKind::Occupied, f);
        auto lineDays = store.lineDays(ResourceQueryKind::Occupied, f, 11);
        ASSERT_EQ(!days.ok(), c.refused);
        ASSERT_EQ(!lineDays.ok(), c.refused);
        if (c.refused) {
            EXPECT_EQ(days.error().kind, StoreError::Kind::Refused);
            continue;
        }
        EXPECT_EQ(int(days->size()), c.slotDays);
        EXPECT_EQ(lineDays->empty(), c.slotDays == 0);
    }

    ui::ScopedSeams seams;
    ResourceQueryWindow w(ResourceQueryKind::Occupied);
    confirm(w);
    ASSERT_EQ(w.grid()->text(0, "Daypart_ID"), "11");
    const int rows = w.grid()->rowCount();
    confirm(w, [](ResourceConditionDialog* d) { d->txtSlot->setText("十一"); });
    EXPECT_FALSE(seams.messages.texts().isEmpty());
    EXPECT_EQ(w.grid()->rowCount(), rows);
    EXPECT_EQ(w.grid()->text(0, "Daypart_ID"), "11");
}

} // namespace
} // namespace k7::test
