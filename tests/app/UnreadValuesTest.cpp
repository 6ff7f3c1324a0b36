// A value the program cannot hold is never a number. Every place that reads
// one, over every form such a value takes on the engine (a number beyond 64
// bits of ten-thousandths, text in a number column, PostgreSQL's NaN): it
// shows as unread in rows and totals, a save of something else writes it
// back byte for byte, and a save that must make a figure of it is refused
// naming it, never the figure it would spoil; nothing of such a save is
// written.
#include "finance/data/WriteOff.h"
#include "orders/OrderEditor.h"
#include "orders/OrderFixture.h"
#include "platform/grid/Grid.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseStore.h"
#include "rates/PricedLineGrid.h"
#include "rates/data/PackageStore.h"
#include "reports/ConditionBuilderDialog.h"
#include "reports/ReportDriver.h"
#include "reports/ReportConditionDialog.h"
#include "reports/SalesDetailWindow.h"
#include "reports/SalesReportWindows.h"
#include "reports/SalesPerformanceWindow.h"
#include "clients/data/ChanceListStore.h"
#include "clients/data/ClientWorkspaceStore.h"
#include "schedule/OrderSpots.h"
#include "schedule/SpotGrid.h"
#include "schedule/SpotModel.h"
#include "schedule/data/OrderSchedule.h"
#include "platform/widgets/DateEdit.h"
#include "ReadBack.h"
#include "support/StoredValues.h"
#include "vendors/data/WorkspaceStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace k7;
using namespace k7::test;

namespace {

// A stored value the program cannot hold, as each engine takes it.
struct Mark {
    const char* name;
    QVariant stored;
    const char* engine;  // "sqlite", "postgres" or "any"
    // SQLite's own arithmetic reads text as 0: a figure a query makes of it
    // is a number the program never read, so only the number marks reach
    // the places that read such figures.
    bool text = false;
    // A whole number beyond an int member: unread there, an amount elsewhere.
    bool beyondInt = false;
};
const Mark kMarks[] = {
    {"1e20", QVariant(1e20), "sqlite"},
    {"'abc'", QVariant(QStringLiteral("abc")), "sqlite", true},
    {"'NaN'", QVariant(QStringLiteral("NaN")), "postgres"},
    {"3000000000", QVariant(qlonglong(3000000000LL)), "any", false, true},
};

class UnreadValues : public OrderDbTest {
protected:
    void SetUp() override
    {
        OrderDbTest::SetUp();
        signInOrderWindowUser();
        schedule::plugIntoOrderWindows();
        session().blnCostShowClient = session().blnCostShowVendor = true;
        session().strRights = QStringLiteral("1111");
        // The monthly report counts a client by its company.
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲公司')"));
        ASSERT_TRUE(db().exec("UPDATE crm_Client SET Company_ID = 'C1'"));
        // Workbooks go to a folder of the test's own, from the templates beside the programs.
        ASSERT_TRUE(m_printDir.isValid());
        session().strTempPath = m_printDir.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    }
    void TearDown() override
    {
        orders::OrderEditor::scheduleHook() = nullptr;
        orders::OrderEditor::totalsHook() = nullptr;
        OrderDbTest::TearDown();
    }
    bool postgres() const { return GetParam() == "postgres"; }

    // Only what the places make: each starts from none of it.
    void clear()
    {
        for (const char* table :
             {"ad_Order", "ad_Order_Detail", "ad_Order_Spot", "ad_Order_Payment", "ad_Order_Material", "ad_Order_User",
              "ad_Order_Audit",
              "ad_Purchase", "ad_Purchase_Payment", "fa_Client_Balance", "fa_Client_Balance_Detail", "s_Package",
              "s_Package_Detail", "s_Package_Price", "crm_Client_Chance", "crm_Client_Quote", "Log"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    }
    void set(const QString& table, const QString& column, const QVariant& value, const QString& where)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, where), {value}))
            << table.toStdString() << "." << column.toStdString();
    }

    // An order of one free line, 1.00 a spot, one spot on 6 January, its
    // plan the amount, its totals as the window makes them: its number.
    QString newOrder(const std::function<void(orders::OrderDocument&)>& change = {})
    {
        orders::OrderDocument doc = sampleOrder();
        doc.lines.resize(1);
        orders::OrderLine& l = doc.lines[0];
        l.price = l.priceNet = Money::fromInt(1);
        l.discount = Money();
        l.startTime = "0800";
        l.endTime = "0830";
        l.grps = Money::fromInt(1);
        l.spots = {{"20270106", 1}};
        orders::OrderHeader& h = doc.header;
        h.adCommPercent = h.agencyCommPercent = h.taxPercent = h.discount = Money();
        h.taxAd = false;
        if (change)
            change(doc);
        schedule::applyTotals(doc);
        doc.payments[0].cost = doc.header.costNet;
        const auto saved = store().save(doc, orders::FlowSteps{});
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        return saved.ok() ? saved->orderId : QString();
    }
    // The order window on its lines, a value typed into the first line's cell.
    void typeInto(grid::Grid* g, const char* key, const QString& text)
    {
        g->setCurrentCell(0, g->columnByKey(QLatin1String(key)));
        QTest::keyClick(g->view(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(g->view()->findChild<QWidget*>(QStringLiteral("cellEditor")));
        ASSERT_NE(editor, nullptr) << key;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void typeSpots(orders::OrderEditor& w, int day, const char* count)
    {
        schedule::SpotModel* m = schedule::OrderSpots::of(w)->grid()->model();
        const int col = schedule::SpotModel::dayColumn(m->sheet().dayOf(QDate(2027, 1, day)));
        ASSERT_TRUE(m->setData(m->index(0, col), QString::fromLatin1(count)));
    }
    QStringList shown() const { return seams.messages.texts(); }

private:
    QTemporaryDir m_printDir;
};
K7_DB_TEST_SUITE(UnreadValues);

// One place that reads a stored value: what it marks, and what it does.
struct Place {
    const char* what;
    bool takesText;  // reads the value itself (not a figure a query made of it)
    std::function<void(const Mark&)> check;
    bool intMember = false;  // reads it into an int member
};

} // namespace

TEST_P(UnreadValues, EveryPlaceThatReadsAValueItCannotHoldSaysSoAndWritesNoNumber)
{
    const QString unread = Money::unreadText();
    // The commission of the measured orders: creative on SQLite, media on
    // PostgreSQL (a NaN stored there by another tool).
    const QString comm = postgres() ? "Agency_Comm" : "Ad_Comm";
    const QString commField = postgres() ? "媒介佣金" : "创意佣金";
    const QString commBox = postgres() ? "txtField_10" : "txtField_9";
    const QStringList totals{"Cost", "Cost_Net", "GRPs", "Spots", "Ad_Comm", "Agency_Comm", "Tax"};

    // An order whose `column` cannot be read, opened, changed by `act`, saved.
    const auto orderSave = [&](const Mark& mark, const QString& column, const QString& field,
                               const std::function<void(orders::OrderDocument&)>& change,
                               const std::function<void(orders::OrderEditor&)>& act, bool saves) {
        const QString id = newOrder(change);
        set("ad_Order", column, mark.stored, "1 = 1");
        const QStringList before = storedAsIs(db(), "ad_Order", totals, "1 = 1");
        const QStringList spots = rows("SELECT Show_Date, Spot FROM ad_Order_Spot ORDER BY Show_Date");
        orders::OrderEditor w(orders::OrderOpen{id});
        ASSERT_TRUE(w.loaded());
        act(w);
        seams.messages.clear();
        EXPECT_EQ(w.save(), saves);
        EXPECT_EQ(shown(), QStringList{saves ? "数据保存成功!" : field + unread + ",请重新输入!"});
        if (saves) {
            // What the totals are made of that was not typed stays as stored.
            QStringList kept = storedAsIs(db(), "ad_Order", totals, "1 = 1");
            QStringList was = before;
            kept.removeAt(2);  // GRPs, made anew of the typed points
            was.removeAt(2);
            EXPECT_EQ(kept, was);
            EXPECT_EQ(Money::fromVariant(db().scalar("SELECT GRPs FROM ad_Order")), Money::fromInt(2));
        } else {
            EXPECT_EQ(storedAsIs(db(), "ad_Order", totals, "1 = 1"), before);
            EXPECT_EQ(rows("SELECT Show_Date, Spot FROM ad_Order_Spot ORDER BY Show_Date"), spots);
        }
    };
    const auto taxed = [](orders::OrderDocument& d) {
        d.header.adCommPercent = Money::fromInt(15);
        d.header.taxAd = true;
    };
    const auto grps = [this](orders::OrderEditor& w) { typeInto(w.lineGrid()->grid(), "GRPs", "2"); };
    const auto spot = [this](orders::OrderEditor& w) { typeSpots(w, 6, "2"); };

    const Place places[] = {
        {"order: the tax box ticked", true,
         [&](const Mark& m) {
             orderSave(m, comm, commField, {},
                       [&](orders::OrderEditor& w) {
                           EXPECT_EQ(w.findChild<QLineEdit*>(commBox)->text(), unread);
                           EXPECT_EQ(w.findChild<QLineEdit*>("txtField_19")->text(), "1.00");
                           w.findChild<QCheckBox*>("chkTax_0")->click();
                           EXPECT_EQ(w.findChild<QLineEdit*>("txtField_19")->text(), unread);
                       },
                       false);
         }},
        {"order: a line's GRPs typed", true, [&](const Mark& m) { orderSave(m, comm, commField, {}, grps, true); }},
        {"order: a spot typed 1 -> 2", true, [&](const Mark& m) { orderSave(m, comm, commField, {}, spot, false); }},
        {"order: its tax, with a 15% commission taxed, a line's GRPs typed", true,
         [&](const Mark& m) { orderSave(m, "Tax", "广告税金", taxed, grps, true); }},
        {"order: its tax, with a 15% commission taxed, a spot typed", true,
         [&](const Mark& m) { orderSave(m, "Tax", "广告税金", taxed, spot, false); }},
        {"vendor workspace: a purchase order's contract amount, and the page total", true,
         [&](const Mark& m) {
             newOrder();
             ASSERT_TRUE(purchase::GeneratePurchaseOrders(db(), user(), rows("SELECT Order_ID FROM ad_Order")[0]).ok());
             set("ad_Purchase", "Cost_Net", m.stored, "1 = 1");
             const auto page = vendors::WorkspaceStore(db(), user()).page(vendors::VendorPage::Purchases, 7, {});
             ASSERT_TRUE(page.ok()) << page.error().text.toStdString();
             ASSERT_EQ(page->rows.size(), 1u);
             EXPECT_EQ(page->rows[0].value("Cost_Net"), QVariant(unread));
             EXPECT_EQ(page->total, QVariant(unread));
         }},
        {"client workspace: an order's contract amount, and the page total", true,
         [&](const Mark& m) {
             newOrder();
             newOrder();
             set("ad_Order", "Cost_Net", m.stored, "Order_ID = (SELECT MIN(Order_ID) FROM ad_Order)");
             const auto page = clients::ClientWorkspaceStore(db(), user()).page(clients::ClientPage::Orders, 1);
             ASSERT_TRUE(page.ok()) << page.error().text.toStdString();
             ASSERT_EQ(page->rows.size(), 2u);
             QVariantList amounts;
             for (const auto& row : page->rows)
                 amounts << row.value("Cost_Net");
             EXPECT_TRUE(amounts.contains(QVariant(unread)));
             EXPECT_TRUE(amounts.contains(QVariant(1.0)));
             EXPECT_EQ(page->total, QVariant(unread));
         }},
        {"opportunity workspace: a quote's amount", true,
         [&](const Mark& m) {
             ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, '春季')"));
             ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Create_User) "
                                   "VALUES (1, 1, '报价', 0, 'ann')"));
             set("crm_Client_Quote", "Cost", m.stored, "1 = 1");
             const auto page = clients::ChanceListStore(db(), user()).chancePage(clients::ChancePage::Quotes, 1);
             ASSERT_TRUE(page.ok()) << page.error().text.toStdString();
             ASSERT_EQ(page->rows.size(), 1u);
             EXPECT_EQ(page->rows[0].value("Cost"), QVariant(unread));
         }},
        {"sales detail: a line's amount, its order's and the grand total", false,
         [&](const Mark& m) {
             newOrder();
             set("ad_Order_Detail", "Price_Net", m.stored, "1 = 1");
             reports::SalesDetailWindow w;
             QTimer::singleShot(0, &w, [&w] { w.builder()->okButton()->click(); });
             press(&w, Qt::Key_D, Qt::ControlModifier);
             const grid::Grid* g = w.grid();
             ASSERT_EQ(g->rowCount(), 3);
             for (int r = 0; r < 3; ++r)
                 EXPECT_EQ(g->text(r, "Cost_Total"), unread) << r;
         }},
        {"sales performance: an order's income and profit, the month's and the total, and the workbook", false,
         [&](const Mark& m) {
             newOrder();
             set("ad_Order_Detail", "Price_Net", m.stored, "1 = 1");
             reports::SalesPerformanceWindow w;
             QTimer::singleShot(0, &w, [&w] {
                 reports::ReportConditionDialog* d = w.conditionDialog();
                 d->dtpFrom->setDate(QDate(2027, 1, 1));
                 d->dtpTo->setDate(QDate(2027, 1, 31));
                 d->cmdOk->click();
             });
             press(&w, Qt::Key_D, Qt::ControlModifier);
             const grid::Grid* g = w.grid();
             ASSERT_EQ(g->rowCount(), 3);
             for (int r = 0; r < 3; ++r) {
                 EXPECT_EQ(g->text(r, "Budget"), unread) << r;
                 EXPECT_EQ(g->text(r, "Cost"), unread) << r;
             }
             // The workbook takes the grid's text: the mark, never a number.
             const int opened = int(seams.desktop.opened.size());
             press(&w, Qt::Key_P, Qt::ControlModifier);
             ASSERT_EQ(int(seams.desktop.opened.size()), opened + 1);
             const QJsonObject book = readBack(seams.desktop.opened.last());
             for (const char* cell : {"G6", "I6", "G7", "G8"})
                 EXPECT_EQ(cellOf(book, "业绩表", QLatin1String(cell)).value("v").toVariant(), QVariant(unread)) << cell;
         }},
        {"monthly sales: a company's income and balance, and the total", false,
         [&](const Mark& m) {
             newOrder();
             set("ad_Order_Detail", "Price_Net", m.stored, "1 = 1");
             reports::MonthlySalesWindow w;
             QTimer::singleShot(0, &w, [&w] {
                 reports::ReportConditionDialog* d = w.conditionDialog();
                 d->mskMonth->setText(QStringLiteral("202701"));
                 d->cmdOk->click();
             });
             press(&w, Qt::Key_D, Qt::ControlModifier);
             const grid::Grid* g = w.grid();
             ASSERT_EQ(g->rowCount(), 2);
             for (int r = 0; r < 2; ++r) {
                 EXPECT_EQ(g->text(r, "Cost"), unread) << r;
                 EXPECT_EQ(g->text(r, "Cost_Balance"), unread) << r;
             }
         }},
        {"receipt write-off: a line's amount kept through a remark, refused when the sum must be made", true,
         [&](const Mark& m) {
             newOrder();
             const QString order = rows("SELECT Order_ID FROM ad_Order")[0];
             ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, \"row\") "
                                   "VALUES (91, ?, '尾款', '20270110', 500, 2)",
                                   {order}));
             const qint64 first = db().scalar("SELECT MIN(ID) FROM ad_Order_Payment").toLongLong();
             ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, "
                                   "Cost_Balance, Pay_User) VALUES ('2026120001', 1, '20261201', 1000, 0, 'ann')"));
             ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, "
                                   "User_ID) VALUES ('2026120001', ?, 0, '', '20261201', 'ann')",
                                   {first}));
             ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, "
                                   "User_ID) VALUES ('2026120001', 91, 100, '', '20261201', 'ann')"));
             set("fa_Client_Balance_Detail", "Cost", m.stored, QStringLiteral("ID = %1").arg(first));
             const QStringList before = storedAsIs(db(), "fa_Client_Balance_Detail", {"ID", "Cost"}, "1 = 1 ORDER BY ID");
             const QStringList header = storedAsIs(db(), "fa_Client_Balance", {"Cost", "Cost_Balance"}, "1 = 1");
             receivables::WriteOffStore store(db(), user(), receivables::receiptWriteOff());
             auto lines = store.load(2026120001);
             ASSERT_TRUE(lines.ok()) << lines.error().text.toStdString();
             ASSERT_EQ(lines->size(), 2u);
             std::vector<receivables::WriteOffLine> l = *lines;
             const int at = l[0].id == first ? 0 : 1;
             EXPECT_TRUE(l[size_t(at)].amount.isUnread());
             l[size_t(at)].remark = "改";
             const Status saved = store.save(2026120001, l);
             ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
             EXPECT_EQ(storedAsIs(db(), "fa_Client_Balance_Detail", {"ID", "Cost"}, "1 = 1 ORDER BY ID"), before);
             EXPECT_EQ(storedAsIs(db(), "fa_Client_Balance", {"Cost", "Cost_Balance"}, "1 = 1"), header);
             EXPECT_EQ(rows("SELECT Remark FROM fa_Client_Balance_Detail WHERE ID = ?", {first}), QStringList{"改"});
             // The other line's amount typed: the sum must be made of both.
             l[size_t(1 - at)].amount = Money::fromInt(200);
             const Status refused = store.save(2026120001, l);
             ASSERT_FALSE(refused.ok());
             EXPECT_EQ(refused.error().text, "核销金额" + unread + ",请重新输入!");
             EXPECT_EQ(storedAsIs(db(), "fa_Client_Balance_Detail", {"ID", "Cost"}, "1 = 1 ORDER BY ID"), before);
             EXPECT_EQ(storedAsIs(db(), "fa_Client_Balance", {"Cost", "Cost_Balance"}, "1 = 1"), header);
         }},
        {"purchase order: its discount kept through a remark, refused when a price makes its amount anew", true,
         [&](const Mark& m) {
             newOrder();
             ASSERT_TRUE(purchase::GeneratePurchaseOrders(db(), user(), rows("SELECT Order_ID FROM ad_Order")[0]).ok());
             const QString id = rows("SELECT Purchase_ID FROM ad_Purchase")[0];
             set("ad_Purchase", "Discount", m.stored, "1 = 1");
             const QStringList figures{"Cost", "Discount", "Cost_Net"};
             const QStringList before = storedAsIs(db(), "ad_Purchase", figures, "1 = 1");
             const QStringList media = storedAsIs(db(), "ad_Order", {"Cost_Media"}, "1 = 1");
             purchase::PurchaseStore store(db(), user(), purchase::FlowRules{6, 5});
             auto r = store.load(id);
             ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
             EXPECT_TRUE(r->header.discount.isUnread());
             purchase::PurchaseEdit e;
             e.vendorNo = r->header.vendorNo;
             e.discount = r->header.discount;
             e.payments = r->payments;
             e.remark = "改";
             const auto saved = store.save(*r, e);
             ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
             EXPECT_EQ(storedAsIs(db(), "ad_Purchase", figures, "1 = 1"), before);
             EXPECT_EQ(storedAsIs(db(), "ad_Order", {"Cost_Media"}, "1 = 1"), media);
             EXPECT_EQ(rows("SELECT Remark FROM ad_Purchase"), QStringList{"改"});
             // A media price typed: the cost changes, and the amount must be made of the discount.
             ASSERT_FALSE(r->lines.empty());
             e.linesChanged = true;
             e.prices = {{r->lines[0].item, {Money::fromInt(2), Money(), Money::fromInt(2)}}};
             const auto refused = store.save(*r, e);
             ASSERT_FALSE(refused.ok());
             EXPECT_EQ(refused.error().text, "折让金额" + unread + ",请重新输入!");
             EXPECT_EQ(storedAsIs(db(), "ad_Purchase", figures, "1 = 1"), before);
         }},
        // Last: PostgreSQL's INTEGER columns are widened to hold a NaN, which
        // drops the views over them.
        {"order window: a line's length", true,
         [&](const Mark& m) {
             const QString id = newOrder();
             widenColumnTo(db(), "ad_Order_Detail", "Length", "NUMERIC(30,4)");
             set("ad_Order_Detail", "Length", m.stored, "1 = 1");
             const QStringList before = storedAsIs(db(), "ad_Order_Detail", {"Length", "Material_ID"}, "1 = 1");
             orders::OrderEditor w(orders::OrderOpen{id});
             ASSERT_TRUE(w.loaded());
             grid::Grid* g = w.lineGrid()->grid();
             EXPECT_EQ(g->text(0, "Length"), unread);
             QTest::keyClicks(w.findChild<QLineEdit*>("txtField_12"), "P9");
             seams.messages.clear();
             EXPECT_TRUE(w.save()) << shown().join(" / ").toStdString();
             EXPECT_EQ(storedAsIs(db(), "ad_Order_Detail", {"Length", "Material_ID"}, "1 = 1"), before);
             EXPECT_EQ(rows("SELECT Project_Code FROM ad_Order"), QStringList{"P9"});
         },
         true},
        {"package: a line's count kept through a remark, refused on a new package", true,
         [&](const Mark& m) {
             rates::Package p;
             p.header.name = "套播";
             p.header.mediaId = "TV1";
             p.header.vendorId = 7;
             p.header.startDate = "20261213";
             p.header.endDate = "20261231";
             rates::PricedLine line;
             line.cells.insert("Program_Name", "晚间");
             line.cells.insert("Media_ID", "TV1");
             line.cells.insert("Spots", 3);
             p.lines = {line};
             rates::PackageStore store(db(), user());
             const auto id = store.save(p, true);
             ASSERT_TRUE(id.ok()) << id.error().text.toStdString();
             widenColumnTo(db(), "s_Package_Detail", "Spots", "NUMERIC(30,4)");
             set("s_Package_Detail", "Spots", m.stored, "1 = 1");
             const QStringList before = storedAsIs(db(), "s_Package_Detail", {"Spots"}, "1 = 1");
             auto loaded = store.load(*id);
             ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
             ASSERT_EQ(loaded->lines.size(), 1u);
             EXPECT_EQ(loaded->lines[0].text("Spots"), unread);
             rates::Package edited = *loaded;
             edited.header.remark = "改";
             const auto saved = store.save(edited, false);
             ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
             EXPECT_EQ(storedAsIs(db(), "s_Package_Detail", {"Spots"}, "1 = 1"), before);
             EXPECT_EQ(rows("SELECT Remark FROM s_Package"), QStringList{"改"});
             // The same line in a new package holds no stored count.
             edited.header.id.clear();
             const auto fresh = store.save(edited, true);
             ASSERT_FALSE(fresh.ok());
             EXPECT_EQ(fresh.error().text, "次数" + unread + ",请重新输入!");
             EXPECT_EQ(rows("SELECT COUNT(*) FROM s_Package"), QStringList{"1"});
         }},
    };
    for (const Place& place : places) {
        for (const Mark& mark : kMarks) {
            const bool engine = QLatin1String(mark.engine) == QLatin1String("any") || GetParam() == QLatin1String(mark.engine);
            if (!engine || (mark.text && !place.takesText) || (mark.beyondInt && !place.intMember))
                continue;
            SCOPED_TRACE(std::string(place.what) + " / " + mark.name);
            clear();
            if (HasFatalFailure())
                return;
            place.check(mark);
        }
    }
}
