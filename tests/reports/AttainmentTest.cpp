/*
 * Tests the sales-target attainment window against a seeded database. The fixture seeds one
 * company, one department and three users, and its helpers insert 2026 targets and orders. Each
 * test builds an AttainmentWindow for a goal kind, clicks its query button and reads the grid by
 * column key. The checks cover monthly targets, order costs and ratios, the M_13 year columns and
 * a trailing total row. The first test also checks the toolbar state string and the Log row a
 * query writes.
 */
#include "platform/grid/Grid.h"
#include "reports/AttainmentWindow.h"
#include "reports/data/Attainment.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::reports;

class Attainment : public test::DbTest {
protected:
    // Session values are set before any window is built. u3 sits in department D9 and company C9,
    // which have no rows here, so its orders count toward neither D1 nor C1.
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strToday = "20261215";
        session().strRights = "1111";
        for (const char* sql : {
                 "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '总公司')",
                 "INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID) VALUES ('D1', '销售部', 'C1')",
                 "INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Company_ID) VALUES ('u1', '张三', 'D1', 'C1')",
                 "INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Company_ID) VALUES ('u2', '李四', 'D1', 'C1')",
                 "INSERT INTO sys_User (User_ID, User_Name, Dept_ID, Company_ID) VALUES ('u3', '王五', 'D9', 'C9')",
             })
            ASSERT_TRUE(db().exec(sql));
    }
    // Binds ID, kind and key, then twelve month targets. months.value pads missing months with 0,
    // so {500} sets only M_1; the year is always 2026.
    void goal(int id, int kind, const QString& key, const QVariantList& months)
    {
        QVariantList p{id, kind, key};
        for (int m = 0; m < 12; ++m)
            p << months.value(m, 0);
        ASSERT_TRUE(db().exec("INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_1, M_2, M_3, M_4, M_5, M_6, "
                              "M_7, M_8, M_9, M_10, M_11, M_12) VALUES (?, ?, ?, '2026', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              p));
    }
    // An order is active and not cancelled by default; tests override either flag to make an order
    // the report must skip.
    void order(const QString& id, const QString& ae, const QString& date, const QString& cost, int active = 1,
               int cancelled = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, AE, Contract_Date, Cost, Is_Active, Cancel_Status) "
                              "VALUES (?, ?, ?, ?, ?, ?)",
                              {id, ae, date, cost, active, cancelled}));
    }
    // The shown cells of a row by key.
    static QStringList cells(const grid::Grid* g, int row, const QStringList& keys)
    {
        QStringList out;
        for (const QString& k : keys)
            out << g->text(row, k);
        return out;
    }
};
K7_DB_TEST_SUITE(Attainment);

TEST_P(Attainment, MonthsCountActiveOrdersOfTheYearAgainstTheTargets)
{
    // u1's year target is 1000 in January plus 1000 in December, so M_13 shows 2,000.00.
    goal(1, 0, "u1", {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000});
    order("A", "u1", "20260115", "1250");
    order("B", "u1", "20261231", "856.70");
    order("C", "u1", "20270101", "999");      // next year
    order("D", "u1", "", "999");              // no contract date
    order("E", "u1", "20260120", "999", 1, 1);  // cancelled
    order("F", "u1", "20260120", "999", 0);     // inactive version
    order("G", "u3", "20260120", "999");      // no target: counted nowhere
    // A department target under a salesperson's key is not the salesperson's.
    goal(2, 1, "u2", {500});

    AttainmentWindow w(GoalKind::User);
    EXPECT_EQ(w.toolbarState(), "000000000100");
    w.queryButton()->click();
    const grid::Grid* g = w.grid();
    // Only u1 has a user target, since u2's goal is kind 1, so the grid holds u1 and the total
    // row.
    ASSERT_EQ(g->rowCount(), 2);
    // January is 1250 over 1000, giving 125.00%, and December is 856.70 over 1000, giving 85.67%.
    // The year is 2106.70 over 2000, which is 105.335% and shows as 105.34%. February has no
    // target, so its ratio stays blank.
    EXPECT_EQ(cells(g, 0, {"User_Name", "M_1", "M_1_Cost", "M_1_Ratio", "M_2_Ratio", "M_12_Cost", "M_12_Ratio",
                           "M_13", "M_13_Cost", "M_13_Ratio"}),
              QStringList({"张三", "1,000.00", "1,250.00", "125.00%", "", "856.70", "85.67%", "2,000.00", "2,106.70",
                           "105.34%"}));
    EXPECT_EQ(g->text(1, "User_Name"), "合计:");
    EXPECT_EQ(g->rowData(1).toInt(), 1);
    // Position 12 (read-only) stays off with the Change right.
    EXPECT_EQ(w.toolbarState(), "000001000110");
    EXPECT_EQ(rows("SELECT Program_ID, Action_Name, Description FROM Log"),
              QStringList{"ReachUser|浏览|查看销售人员销售目标达成分析报表"});

    // A salesperson without a target in the year: no lines, no totals.
    w.setUser("u3", "王五");
    // u3 has orders but no target, so the same query returns nothing and the toolbar falls back to
    // its state before any query.
    w.queryButton()->click();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000000000100");
}

TEST_P(Attainment, TotalsAreSumsOverSumsAndStayLastAfterASort)
{
    goal(1, 0, "u1", {100});
    goal(2, 0, "u2", {300});
    order("A", "u1", "20260110", "100");
    AttainmentWindow w(GoalKind::User);
    w.queryButton()->click();
    grid::Grid* g = w.grid();
    ASSERT_EQ(g->rowCount(), 3);
    // Totals divide summed cost by summed target: 100 / 400 = 25.00%, not the 50% that averaging
    // 100% and 0% would give.
    EXPECT_EQ(cells(g, 2, {"M_1", "M_1_Cost", "M_1_Ratio"}), QStringList({"400.00", "100.00", "25.00%"}));
    // 李四 has a target but no orders, so cost and ratio show zeros rather than the blank of a month
    // without a target.
    EXPECT_EQ(cells(g, 1, {"User_Name", "M_1_Cost", "M_1_Ratio"}), QStringList({"李四", "0.00", "0.00%"}));
    // Sorting descending on M_1 puts 李四's 300 above 张三's 100, yet the total row stays at the
    // bottom.
    g->sortByColumn(g->columnByKey("M_1"), Qt::DescendingOrder);
    EXPECT_EQ(g->text(0, "User_Name"), "李四");
    EXPECT_EQ(g->text(2, "User_Name"), "合计:");
}

TEST_P(Attainment, DepartmentsAndCompaniesCountTheirUsersOrders)
{
    goal(1, 1, "D1", {1000});
    goal(2, 2, "C1", {4000});
    order("A", "u1", "20260110", "300");
    order("B", "u2", "20260111", "200");
    order("C", "u3", "20260112", "700");
    // Both kinds read the same orders. D1 and C1 each sum u1's 300 and u2's 200, and u3's 700 goes
    // to neither.
    for (GoalKind kind : {GoalKind::Dept, GoalKind::Company}) {
        AttainmentWindow w(kind);
        // The list holds 所有 first, then the one holder with a target, so index 1 picks D1 or C1.
        ASSERT_EQ(w.holderList()->count(), 2);
        EXPECT_EQ(w.holderList()->itemText(0), "所有");
        w.holderList()->setCurrentIndex(1);
        w.queryButton()->click();
        const grid::Grid* g = w.grid();
        ASSERT_EQ(g->rowCount(), 2) << int(kind);
        const QString name = kind == GoalKind::Dept ? "Dept_Name" : "Company_Name";
        // 500 against 1000 is 50.00%; 500 against 4000 is 12.50%.
        EXPECT_EQ(cells(g, 0, {name, "M_1_Cost", "M_1_Ratio"}),
                  kind == GoalKind::Dept ? QStringList({"销售部", "500.00", "50.00%"})
                                         : QStringList({"总公司", "500.00", "12.50%"}));
    }
}
