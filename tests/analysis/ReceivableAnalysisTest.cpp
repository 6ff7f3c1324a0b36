// The receivables analysis on both databases: the default scheme sums what
// is outstanding on audited lines, each condition of the dialog narrows,
// the direct client grants scope a user, and a scheme by quarter groups and
// sorts on both engines.
#include "FinanceAnalysisFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::analysis;

// SetUp seeds four orders with seven payment lines whose outstanding amounts are moved by alters,
// write-offs and receipts.
class ReceivableAnalysis : public test::FinanceAnalysisTest {
protected:
    void SetUp() override
    {
        test::FinanceAnalysisTest::SetUp();
        session().blnAllClients = true;
        for (const char* t : {"m_Product", "ad_Order", "ad_Order_Payment", "fa_Client_Alter_Detail",
                              "fa_Client_Bad_Detail", "fa_Client_Balance_Detail", "Security_Client", "t_Client_Level"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        // Client 2 is set to level B, the level the "level" case selects.
        ASSERT_TRUE(db().exec("INSERT INTO t_Client_Level (Client_Level) VALUES ('A'), ('B')"));
        ASSERT_TRUE(db().exec("UPDATE crm_Client SET Client_Level='B' WHERE Client_ID=2"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (10, 1, '甲'), "
                              "(20, 2, '乙'), (30, 3, '丙')"));
        // O4's product is gone: its lines never count.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Contract_No, Contract_Date) VALUES "
                              "('O1', 1, 10, 'C1', '20121201'), ('O2', 2, 20, 'C2', '20121202'), "
                              "('O3', 3, 30, 'C3', '20121203'), ('O4', 1, 99, 'C4', '20121204')"));
        // Line, order, due date, amount, audited.
        const struct {
            int id;
            const char* order;
            const char* deadline;
            double cost;
            int audited;
        } lines[] = {{1, "O1", "20130110", 1000, 1}, {2, "O1", "20130120", 500, 1}, {3, "O1", "20130125", 400, 0},
                     {4, "O2", "20130105", 700, 1},  {5, "O2", "20130401", 600, 1}, {6, "O3", "20130115", 250.5, 1},
                     {7, "O4", "20130115", 999, 1}};
        // Every line has the item 全款, which is why that value appears in each default-scheme row.
        for (const auto& l : lines)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                                  "VALUES (?, ?, '全款', ?, ?, ?)",
                                  {l.id, l.order, l.deadline, l.cost, l.audited}));
        // Line 1: 1000 + 100 - 300 = 800; line 2 written off; line 4 overpaid.
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (1, 1, 100)"));
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) VALUES (1, 2, 500)"));
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (1, 1, 300), "
                              "(2, 4, 750)"));
    }
};
K7_DB_TEST_SUITE(ReceivableAnalysis);

TEST_P(ReceivableAnalysis, DefaultSchemeSumsWhatIsOutstandingOnAuditedLinesOfThisMonth)
{
    GroupedAnalysisWindow w(ReceivableAnalysisSpec());
    EXPECT_EQ(w.windowTitle(), "客户应收款分析统计");
    // F5 before the first Filter reads and logs nothing.
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(logRows("ReceiveAnalysis", "浏览"), 0);

    confirm(w);
    grid::Grid* g = w.grid();
    EXPECT_EQ(g->headerText(0, 1), "欠款月份");
    EXPECT_EQ(g->headerText(0, g->columnCount() - 1), "应收金额");
    EXPECT_EQ(rows(g), (QStringList{"2013-01|客户1|甲|O1|C1|2012-12-01|全款|2013-01-10|800.00",
                                    "2013-01|客户3|丙|O3|C3|2012-12-03|全款|2013-01-15|250.50"}));
    EXPECT_EQ(logRows("ReceiveAnalysis", "浏览"), 1);
    // With rows present, the toolbar shows the same state as the follow-up window's.
    EXPECT_EQ(w.toolbarState(), "000011000110");
}

TEST_P(ReceivableAnalysis, EachConditionNarrows)
{
    GroupedAnalysisWindow w(ReceivableAnalysisSpec());
    using D = SchemeConditionDialog;
    // The pick hook stands in for the picker and returns the given key and name.
    const auto pickAs = [](D* d, const char* key, const char* name) {
        d->pick = [key, name](PickKind) { return std::make_optional(std::make_pair(QString(key), QString(name))); };
    };
    // Each case sets one condition, checks the rows, then runs reset through a second confirm so
    // the next case starts from every client.
    const struct {
        const char* name;
        std::function<void(D*)> set, reset;
        QStringList expected;
    } cases[] = {
        {"every due date", [](D*) {}, [](D*) {}, {"客户1|800.00", "客户2|600.00", "客户3|250.50"}},
        {"this month", [](D* d) { d->cboPeriod->setCurrentIndex(3); }, [](D* d) { d->cboPeriod->setCurrentIndex(0); },
         {"客户1|800.00", "客户3|250.50"}},
        {"area", [](D* d) { d->cboArea->setCurrentIndex(d->cboArea->findText("华南")); },
         [](D* d) { d->cboArea->setCurrentIndex(0); }, {"客户3|250.50"}},
        {"province", [](D* d) { d->cboProvince->setCurrentIndex(d->cboProvince->findText("江苏")); },
         [](D* d) { d->cboProvince->setCurrentIndex(0); }, {"客户1|800.00", "客户2|600.00"}},
        {"city",
         [](D* d) {
             d->cboProvince->setCurrentIndex(d->cboProvince->findText("江苏"));
             // The province is set before the city.
             d->cboCity->setCurrentIndex(d->cboCity->findText("苏州"));
         },
         [](D* d) { d->cboProvince->setCurrentIndex(0); }, {"客户2|600.00"}},
        {"owner",
         [&](D* d) {
             pickAs(d, "bob", "鲍");
             d->cmdOwner->click();
         },
         [](D* d) {
             d->pick = [](PickKind) { return std::nullopt; };
             d->cmdOwner->click();  // a cancelled pick drops the owner
         },
         {"客户2|600.00"}},
        {"level", [](D* d) { d->listBox(ConditionList::ClientLevel)->setCurrentIndex(2); },
         [](D* d) { d->listBox(ConditionList::ClientLevel)->setCurrentIndex(0); }, {"客户2|600.00"}},
        {"client",
         [&](D* d) {
             pickAs(d, "3", "客户3");
             d->cmdClient->click();
         },
         [](D* d) {
             d->pick = [](PickKind) { return std::nullopt; };
             d->cmdClient->click();
         },
         {"客户3|250.50"}},
    };
    // Only the first dialog sets the chooser and period. Later dialogs keep those settings, so
    // every case still yields "client|sum" rows.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        confirm(w, [&](D* d) {
            if (first) {
                showOnly(d->chooser(), {"Client_Name"});
                d->cboPeriod->setCurrentIndex(0);  // 全部
            }
            c.set(d);
        });
        first = false;
        EXPECT_EQ(rows(w.grid()), c.expected);
        confirm(w, c.reset);
    }
    // The dialog's lists hold "所有" and the values of their tables.
    D* d = w.dialog();
    QStringList levels;
    for (int i = 0; i < d->listBox(ConditionList::ClientLevel)->count(); ++i)
        levels << d->listBox(ConditionList::ClientLevel)->itemText(i);
    EXPECT_EQ(levels, (QStringList{"所有", "A", "B"}));
}

// A user without every client sees the clients granted to them one by one,
// not those they own.
TEST_P(ReceivableAnalysis, TheDirectGrantsScopeAUser)
{
    session().blnAllClients = false;
    // Only ann's grant of client 2 counts; bob's grant of client 3 does not.
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('ann', 2), ('bob', 3)"));
    GroupedAnalysisWindow w(ReceivableAnalysisSpec());
    confirm(w, [](SchemeConditionDialog* d) {
        showOnly(d->chooser(), {"Client_Name"});
        d->cboPeriod->setCurrentIndex(0);
    });
    EXPECT_EQ(rows(w.grid()), QStringList{"客户2|600.00"});
}

TEST_P(ReceivableAnalysis, HidingUntickedFieldsHoldsUntilTheBoxIsClickedAgain)
{
    GroupedAnalysisWindow w(ReceivableAnalysisSpec());
    confirm(w, [](SchemeConditionDialog* d) {
        FieldChooser* f = d->chooser();
        // This lists the keys of the chooser rows that are currently hidden.
        const auto hidden = [f] {
            QStringList keys;
            for (int r = 0; r < f->fields().size(); ++r)
                if (f->vsgField->isRowHidden(r))
                    keys << f->fields().at(r).key;
            return keys;
        };
        // This returns -1 when no field has the key.
        const auto rowOf = [f](const QString& key) {
            for (int r = 0; r < f->fields().size(); ++r)
                if (f->fields().at(r).key == key)
                    return r;
            return -1;
        };
        showOnly(f, {"Client_Name", "Deadline_Year", "Deadline_qq"});
        EXPECT_TRUE(hidden().isEmpty());
        // Ticking the hide box hides every field that is not ticked, which is all but three.
        f->chkHide->click();
        const QStringList unticked = hidden();
        EXPECT_EQ(unticked.size(), f->fields().size() - 3);
        EXPECT_FALSE(unticked.contains("Client_Name"));
        // Ticks and places edited afterwards move no row in or out of sight.
        const int quarter = rowOf("Deadline_qq");
        ASSERT_GE(quarter, 0);
        // These edits untick the quarter, tick the first hidden field and change a place; none of
        // them changes what is hidden.
        f->editShown(quarter, false);
        f->editShown(rowOf(unticked.first()), true);
        f->editPlace(rowOf("Client_Name"), "1");
        EXPECT_EQ(hidden(), unticked);
        // Each click evaluates the ticks as they stand then.
        f->chkHide->click();
        EXPECT_TRUE(hidden().isEmpty());
        // Hiding again is recomputed from the current ticks: the re-ticked field shows and the
        // quarter hides. Both lists are sorted, so only membership is compared.
        f->chkHide->click();
        QStringList now = unticked.mid(1);
        now << "Deadline_qq";
        now.sort();
        QStringList seen = hidden();
        seen.sort();
        EXPECT_EQ(seen, now);
    });
}

TEST_P(ReceivableAnalysis, QuarterSchemeGroupsAndSortsOnBothEngines)
{
    GroupedAnalysisWindow w(ReceivableAnalysisSpec());
    confirm(w, [](SchemeConditionDialog* d) {
        FieldChooser* f = d->chooser();
        showOnly(f, {"Deadline_Year", "Deadline_qq"});
        f->editPlace(1, "1");  // the quarter
        f->editKind(1, "降序");
        d->cboPeriod->setCurrentIndex(0);
    });
    EXPECT_EQ(rows(w.grid(), true), (QStringList{"2013|2|600.00", "2013|1|1,050.50"}));
}
