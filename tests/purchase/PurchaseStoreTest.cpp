/*
 * Tests for purchase order editing. Pure checks cover the payment plan and media price edits. A
 * database suite generates purchase orders for one order, then loads, flags read-only and saves
 * them through the store. Each database test loads a record, builds an edit from it with editOf,
 * changes fields and saves against the record as loaded, so the store can compare what was read
 * with what is stored now. Refused saves are checked to leave the stored rows unchanged.
 */
#include "PurchaseFixture.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseStore.h"
#include "support/StoredValues.h"

#include <functional>

namespace k7::test {
namespace {

using namespace k7::purchase;

// Shorthand used for every amount below.
Money m(const char* text) { return Money::fromString(QString::fromUtf8(text)); }

// Row checks run in row order and report the row index and column. The sum check only reports row
// -1 with no column, and the contract amount is always 300.
TEST(PurchasePlanCheck, RowsInOrderThenTheSumFromThePaymentStep)
{
    const PaymentRow good{0, "首付", "", "20261220", m("100.10"), "", 0};
    const PaymentRow rest{0, "尾款", "", "20261230", m("199.90"), "", 0};
    struct Case {
        std::vector<PaymentRow> rows;
        int status, flowPayment;
        QString text;
        int row;
        QString column;
    } cases[] = {
        {{good, {0, "x", "", " ", m("1"), "", 0}}, 0, 5, "付款日期不能为空!", 1, "Deadline"},
        {{{0, " ", "", "20261201", m("0"), "", 0}}, 0, 5, "付款项目不能为空!", 0, "Payment1"},
        {{good, {0, "x", "", "20261201", m("0"), "", 0}}, 0, 5, "付款金额不能为0!", 1, "Cost"},
        {{good, rest}, 5, 5, "", -1, ""},                                 // 300.00 exactly
        {{good, {0, "尾款", "", "20261230", m("199.89"), "", 0}}, 5, 5, "付款金额合计数与合同金额不一致!", -1, ""},
        {{good}, 4, 5, "", -1, ""},                                       // before the payment step
        {{}, 6, 5, "付款金额合计数与合同金额不一致!", -1, ""},
        {{good}, 0, 0, "付款金额合计数与合同金额不一致!", -1, ""},        // no payment step: always
    };
    for (const Case& c : cases) {
        // Arguments are the rows, the contract amount, the order status and the flow's payment
        // step. At status 5 with step 5, 100.10 + 199.90 = 300.00 passes and 100.10 + 199.89 =
        // 299.99 is refused. Status 4 skips the sum, while status 6 with no rows is refused.
        const auto p = CheckPurchasePayments(c.rows, m("300"), c.status, c.flowPayment);
        SCOPED_TRACE(c.text.toStdString());
        // A problem comes back exactly when a message is expected, so a passing case must return
        // an empty optional.
        ASSERT_EQ(p.has_value(), !c.text.isEmpty());
        if (p) {
            EXPECT_EQ(p->text, c.text);
            EXPECT_EQ(p->row, c.row);
            EXPECT_EQ(p->column, c.column);
        }
    }
    // OpenPlanAmount is the contract less the planned sum: 1500 − 1000 = 500. When the plan
    // exceeds the contract (1600 against 1500), the result is an empty Money rather than −100.
    EXPECT_EQ(OpenPlanAmount({{0, "a", "", "20261201", m("1000"), "", 0}}, m("1500")), m("500"));
    EXPECT_EQ(OpenPlanAmount({{0, "a", "", "20261201", m("1600"), "", 0}}, m("1500")), Money());
}

TEST(PurchaseMediaPrice, NetPriceFollowsPriceAndDiscount)
{
    // A typed discount above 1 is read as a percent (85 and 1.5 become 0.85 and 0.015), while 0.85
    // and 1 are taken as fractions. Net is price times discount: 1200 × 0.85 = 1020 and 1200 ×
    // 0.015 = 18. A discount of 0 leaves net equal to the price. Price edits keep the discount:
    // −10 × 0.5 = −5, and the full-width "１２,３４５.６" is read as 12345.60, giving 6172.80.
    struct Case {
        MediaPrice before;
        PriceColumn column;
        QString typed;
        QString price, discount, net;  // price "": refused, net then the message
    } cases[] = {
        {{m("1200"), m("0"), m("1200")}, PriceColumn::Discount, "85", "1200.00", "0.8500", "1020.00"},
        {{m("1200"), m("0"), m("1200")}, PriceColumn::Discount, "0.85", "1200.00", "0.8500", "1020.00"},
        {{m("1200"), m("0"), m("1200")}, PriceColumn::Discount, "1", "1200.00", "1.0000", "1200.00"},
        {{m("1200"), m("0"), m("1200")}, PriceColumn::Discount, "1.5", "1200.00", "0.0150", "18.00"},
        {{m("1200"), m("0"), m("1200")}, PriceColumn::Discount, "100", "1200.00", "1.0000", "1200.00"},
        {{m("1200"), m("0.85"), m("1020")}, PriceColumn::Discount, "0", "1200.00", "0.0000", "1200.00"},
        {{m("1200"), m("0.85"), m("1020")}, PriceColumn::Price, "0", "0.00", "0.8500", "0.00"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Price, "-10", "-10.00", "0.5000", "-5.00"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Price, "１２,３４５.６", "12345.60", "0.5000", "6172.80"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Discount, "100.5", "", "", "折扣不能大于100%!"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Discount, "-5", "", "", "折扣不能小于0!"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Discount, "85.255", "", "", "媒体折扣最多只能有2位小数!"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Price, " 800abc", "", "", "媒体报价必须是数字!"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Price, "0.005", "", "", "媒体报价最多只能有2位小数!"},
        {{m("1200"), m("0.5"), m("600")}, PriceColumn::Price, "1e3", "", "", "媒体报价必须是数字!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto r = editMediaPrice(c.before, c.column, c.typed);
        // Refusals cover a discount above 100 or below 0, more than two decimals of percent,
        // trailing letters, a price with three decimals and exponent notation. For these the
        // expected message sits in the net column.
        if (c.price.isEmpty()) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().text, c.net);
            continue;
        }
        ASSERT_TRUE(r.ok());
        // Results are compared as plain text at two places for money and four for the discount.
        EXPECT_EQ(r->price.toPlain(2), c.price);
        EXPECT_EQ(r->discount.toPlain(4), c.discount);
        EXPECT_EQ(r->net.toPlain(2), c.net);
    }
}

class PurchaseEditing : public PurchaseDbTest {
protected:
    // Item 1 (vendor 7) airs once on two December days and once in January, item 2 (vendor 8) once
    // in December, and item 4 (vendor 7) twice on 20261220. Generation splits these into purchase
    // orders by vendor and month.
    void SetUp() override
    {
        PurchaseDbTest::SetUp();
        addOrder("BK1");
        addLine({.item = 1, .order = "BK1", .vendor = 7, .net = "100", .production = "10", .grps = "1.5",
                 .price = "100"});
        addSpots(1, {"20261201", "20261215", "20270105"}, 1);
        addLine({.item = 2, .order = "BK1", .vendor = 8, .net = "200"});
        addSpots(2, {"20261210"}, 1);
        addLine({.item = 4, .order = "BK1", .vendor = 7, .net = "50", .price = "50"});
        addSpots(4, {"20261220"}, 2);
        auto g = GeneratePurchaseOrders(db(), user(), "BK1");
        ASSERT_TRUE(g.ok());
        // ME261214001: vendor 7 December; 002: vendor 7 January; 003: vendor 8 December.
        ASSERT_EQ(g->created.size(), 3);
    }
    // Each call builds a fresh store with the given rights string and FlowRules{6, 5}. The
    // read-only test shows that order status 6 and the rights "0100" each make a loaded record
    // read-only.
    PurchaseStore store(const QString& rights = "1111")
    {
        UserContext u = user();
        u.rights = rights;
        return PurchaseStore(db(), u, FlowRules{6, 5});
    }
    // Only the vendor number, discount and payments are copied. The change flags stay as
    // PurchaseEdit default-constructs them, so tests set paymentsChanged or linesChanged when they
    // mean to write instalments or prices.
    PurchaseEdit editOf(const PurchaseRecord& r)
    {
        PurchaseEdit e;
        e.vendorNo = r.header.vendorNo;
        e.discount = r.header.discount;
        e.payments = r.payments;
        return e;
    }
};

TEST_P(PurchaseEditing, LoadShowsTheOrderTheVendorsLinesAndTheStoredFormula)
{
    // ME261214001 is vendor 7's December purchase order, and its header carries names joined from
    // the order and vendor.
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    const PurchaseHeader& h = r->header;
    EXPECT_EQ(h.orderId, "BK1");
    EXPECT_EQ(h.clientName, "江南食品");
    EXPECT_EQ(h.productName, "米酒");
    EXPECT_EQ(h.marketName, "上海");
    EXPECT_EQ(h.vendorName, "东方广告");
    EXPECT_EQ(h.orderRemark, "注意");
    EXPECT_EQ(h.bookingRemark, "订位");
    EXPECT_EQ(CategoryText(h.category), "定单");
    EXPECT_EQ(r->dateSource, 1);
    EXPECT_FALSE(r->readOnly);
    // Item 1's line lists all three of its spot days, but the December purchase order's cost
    // counts only its two December spots.
    ASSERT_EQ(r->lines.size(), 2u);  // vendor 7's lines only, January spots included
    EXPECT_EQ(r->lines[0].item, 1);
    EXPECT_EQ(r->lines[0].spots.size(), 3u);
    // Figures recomputed from the loaded lines must equal the totals stored on the header.
    const PurchaseFigures f = r->figures();
    EXPECT_EQ(f.spots, h.spots);
    EXPECT_EQ(f.cost, h.cost);  // 100 × 2 + 10 × 2 + 50 × 2
    EXPECT_EQ(h.cost, m("320"));
    EXPECT_EQ(f.grps, h.grps);

    // An id that was never generated loads as Missing, not as an empty record.
    auto gone = store().load("ME000000999");
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().kind, StoreError::Kind::Missing);
}

TEST_P(PurchaseEditing, ReadOnlyWhenLockedInactiveAtLastStepOrWithoutChange)
{
    // Rights "0100" alone make an unlocked purchase order read-only.
    EXPECT_TRUE(store("0100").load("ME261214001")->readOnly);
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 1 WHERE Purchase_ID = 'ME261214003'"));
    // Locking 003 leaves 001, a different row, editable.
    EXPECT_TRUE(store().load("ME261214003")->readOnly);
    EXPECT_FALSE(store().load("ME261214001")->readOnly);
    // Every ad_Order row goes to status 6, the first FlowRules value, and 001 turns read-only.
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Status = 6"));
    EXPECT_TRUE(store().load("ME261214001")->readOnly);
    // A status below 6 does not help once the order is inactive.
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Status = 2, Is_Active = 0"));
    EXPECT_TRUE(store().load("ME261214001")->readOnly);
}

TEST_P(PurchaseEditing, SaveWritesOwnFieldsAndPlanRowsKeepTheirIds)
{
    // A purchase order under another order already holds payment 51. The new instalments get 52
    // and 53, so payment ids follow the table's highest id, not a count per purchase order.
    addPurchase("OTHER", "BK9", 7, "202612");
    addPayment(51, "OTHER", "5", 1);
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    PurchaseEdit e = editOf(*r);
    e.vendorNo = "O'Neil-01";
    e.bookingFlag = 1;
    e.date1 = "20261216";
    e.materialStatus = 0;
    // materialStatus is 0, so Date2 is stored empty while Date1 is kept because bookingFlag is 1.
    e.date2 = "20261217";  // unticked: its date goes
    e.bookingDeadline = "20261126";
    e.discount = m("20");
    e.payRemark = "月结";
    // The apostrophes in the vendor number and remark are stored verbatim, as the column check
    // below shows.
    e.remark = "备注'";
    e.paymentsChanged = true;
    e.payments = {{0, "首付", "", "20261220", m("100"), "一", 0}, {0, "尾款", "", "20261231", m("200"), "", 0}};
    auto saved = store().save(*r, e);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(*saved, std::vector<qint64>({52, 53}));
    EXPECT_EQ(column("SELECT Vendor_NO, Booking_Flag, Booking_Status, Date1, Date2, Booking_Deadline, Pay_Remark, "
                     "Remark FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"),
              QStringList({"O'Neil-01|1|0|20261216||20261126|月结|备注'"}));
    // Cost_Net is the cost less the discount: 320 − 20 = 300.
    EXPECT_EQ(money("SELECT Cost_Net FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), m("300"));

    // The second save of the same rows keeps them.
    e.payments[0].id = (*saved)[0];
    e.payments[1].id = (*saved)[1];
    // With their ids set, the rows are rewritten in place. "row" is renumbered 1 and 2 by
    // position, and only the cost of 53 changes.
    e.payments[1].cost = m("180");
    auto again = store().save(*r, e);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, std::vector<qint64>({52, 53}));
    EXPECT_EQ(column("SELECT ID, Payment1, Deadline, \"row\", Audit_Flag FROM ad_Purchase_Payment "
                     "WHERE Purchase_ID = 'ME261214001' ORDER BY ID"),
              QStringList({"52|首付|20261220|1|0", "53|尾款|20261231|2|0"}));
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase_Payment WHERE ID = 53"), m("180"));
    // Each of the two saves logs one change row.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Log WHERE Program_ID = 'MediaOrder' AND Action_Name = '修改'"), "2");
}

// Finance audits on another connection while the window holds the plan.
TEST_P(PurchaseEditing, PlanAuditedMeanwhileIsKeptOnAnotherConnection)
{
    // Two unaudited instalments, row 1 and row 2, are what the window loads.
    addPayment(60, "ME261214001", "100", 0, 1);
    addPayment(61, "ME261214001", "200", 0, 2);
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());

    // A second connection with the same settings, so the audit is committed outside the store's
    // connection before the save.
    Database finance;
    ASSERT_TRUE(finance.open(testDb().settings()));
    ASSERT_TRUE(finance.exec("UPDATE ad_Purchase_Payment SET Audit_Flag = 1 WHERE ID IN (60, 61)"));
    finance.close();

    PurchaseEdit e = editOf(*r);
    e.paymentsChanged = true;
    // The window sends 60 with a new cost and a fresh row, and leaves out 61.
    e.payments = {r->payments[0], {0, "尾款", "", "20261231", m("50"), "", 0}};
    e.payments[0].cost = m("700");  // 61 was removed from the window
    auto saved = store().save(*r, e);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // Ids 60 and 62 come back, yet 60 keeps its audited cost of 100 rather than 700. 61 survives
    // though the window dropped it, and 62 is the new row. The store goes by the audit flags as
    // stored at save time, not as loaded.
    EXPECT_EQ(*saved, std::vector<qint64>({60, 62}));
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT ID, Cost, Audit_Flag FROM ad_Purchase_Payment WHERE Purchase_ID = 'ME261214001' "
                            "ORDER BY ID",
                            {}, rs));
    ASSERT_EQ(rs.size(), 3);
    EXPECT_EQ(Money::fromVariant(rs.value(0, 1)), m("100"));  // finance's row kept as audited
    EXPECT_EQ(rs.integer(0, "Audit_Flag"), Held<int>(1));
    EXPECT_EQ(rs.value(1, 0).toLongLong(), 61);
    EXPECT_EQ(rs.value(2, 0).toLongLong(), 62);
}

TEST_P(PurchaseEditing, SaveRefusedWhenDeletedOrLockedMeanwhile)
{
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    PurchaseEdit e = editOf(*r);
    e.paymentsChanged = true;
    e.payments = {{0, "首付", "", "20261220", m("100"), "", 0}};
    // The lock is taken after loading, so the record the window holds still shows the purchase
    // order unlocked.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 1 WHERE Purchase_ID = 'ME261214001'"));
    auto locked = store().save(*r, e);
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().kind, StoreError::Kind::Changed);
    ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"));
    auto gone = store().save(*r, e);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().text, "数据已被删除,请重新查询!");
    // Neither refused save added the instalment.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase_Payment"), "0");
}

TEST_P(PurchaseEditing, PriceEditsRecomputeWithTheEditorsFormulaAndSpareLockedMonths)
{
    // 002, vendor 7's January purchase order, is locked, and 001 gets a discount of 30.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 1 WHERE Purchase_ID = 'ME261214002'"));
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Discount = 30 WHERE Purchase_ID = 'ME261214001'"));
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->lines[0].locked);   // item 1 airs in the locked January
    ASSERT_FALSE(r->lines[1].locked);  // item 4 only in December
    PurchaseRecord shown = *r;
    // The price is typed first, then the discount, as the editor would: 1200 at 85 gives a net of
    // 1020.
    shown.lines[1].media = *editMediaPrice(shown.lines[1].media, PriceColumn::Price, "1200");
    shown.lines[1].media = *editMediaPrice(shown.lines[1].media, PriceColumn::Discount, "85");
    PurchaseEdit e = editOf(*r);
    e.linesChanged = true;
    // Item 1 airs in the locked month, so its 999 is ignored and its net stays 100. Item 4's new
    // net is written.
    e.prices = {{1, {m("999"), m("0"), m("999")}}, {4, shown.lines[1].media}};
    ASSERT_TRUE(store().save(*r, e).ok());

    EXPECT_EQ(money("SELECT Price_Net_Media FROM ad_Order_Detail WHERE Item = 1"), m("100"));
    EXPECT_EQ(money("SELECT Price_Net_Media FROM ad_Order_Detail WHERE Item = 4"), m("1020"));
    // Putting item 1's loaded price back makes the shown figures match what the save computed.
    shown.lines[0].media = r->lines[0].media;
    const PurchaseFigures f = shown.figures();  // what the editor shows
    EXPECT_EQ(f.cost, m("2260"));               // 100 × 2 + 10 × 2 + 1020 × 2
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), f.cost);
    // 2260 − 30 = 2230, the cost less the stored discount.
    EXPECT_EQ(money("SELECT Cost_Net FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), m("2230"));
    // 110 is item 1's one January spot at 100 net plus 10 production, left uncomputed because 002
    // is locked.
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase WHERE Purchase_ID = 'ME261214002'"), m("110"));  // locked: as it was
}

// The lines' spots may pass the purchase order's column (INTEGER): the
// editor shows them whole, and a save that recomputes the totals is refused
// naming the field, nothing of it written.
TEST_P(PurchaseEditing, SaveRefusesSpotsBeyondTheirColumnAndWritesNothing)
{
    // Item 4's spot count reaches the INTEGER maximum. The loaded figures are summed wider: 2 +
    // 2147483647 = 2147483649.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 2147483647 WHERE Item = 4"));
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->figures().spots, 2147483649LL);  // item 1's two December spots besides
    PurchaseEdit e = editOf(*r);
    e.vendorNo = "MC-9";
    e.linesChanged = true;
    e.prices = {{4, {m("1"), m("0"), m("1")}}};
    // The save recomputes totals because linesChanged is set, and it is refused as a whole. The
    // vendor number, the stored Spots of 4 and item 4's net of 50 all stay as they were.
    auto saved = store().save(*r, e);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().text, "播出次数不能大于2,147,483,647!");
    EXPECT_EQ(cell("SELECT Vendor_NO FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), "");
    EXPECT_EQ(cell("SELECT Spots FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), "4");
    EXPECT_EQ(money("SELECT Price_Net_Media FROM ad_Order_Detail WHERE Item = 4"), m("50"));
}

// Every date the editor writes takes a day that exists, refused naming the
// field as the window shows it with nothing written, on either engine; a
// mark's date goes only with its mark.
TEST_P(PurchaseEditing, EveryDateTakesADayThatExistsOrNothingIsWritten)
{
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    const struct {
        const char16_t* field;
        // Each entry sets one date field, ticking its mark where the date belongs to one, and the
        // text before the message is the field as the window names it.
        std::function<void(PurchaseEdit&, const QString&)> set;
    } dates[] = {
        {u"下单截止", [](PurchaseEdit& e, const QString& v) { e.bookingDeadline = v; }},
        {u"串带截止", [](PurchaseEdit& e, const QString& v) { e.materialDeadline = v; }},
        {u"付款截止", [](PurchaseEdit& e, const QString& v) { e.paymentDeadline = v; }},
        {u"完成订位", [](PurchaseEdit& e, const QString& v) { e.bookingFlag = 1; e.date1 = v; }},
        {u"材料送达", [](PurchaseEdit& e, const QString& v) { e.materialStatus = 1; e.date2 = v; }},
        {u"收到播证", [](PurchaseEdit& e, const QString& v) { e.showStatus = 1; e.date3 = v; }},
        {u"付款日期",
         [](PurchaseEdit& e, const QString& v) {
             e.paymentsChanged = true;
             e.payments = {{0, "首付", "", v, m("100"), "", 0}};
         }},
    };
    const QString purchase = "SELECT * FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'";
    const QStringList before = column(purchase);
    for (const auto& d : dates) {
        const QString field = QString::fromUtf16(d.field);
        SCOPED_TRACE(field.toStdString());
        // Every value from notDates is refused as Refused. The purchase order row is unchanged and
        // no instalment is added, since each pass starts from a fresh editOf.
        for (const QString& day : test::notDates()) {
            SCOPED_TRACE(day.toStdString());
            PurchaseEdit e = editOf(*r);
            d.set(e, day);
            const auto saved = store().save(*r, e);
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(saved.error().text, field + "不是有效的日期!");
            EXPECT_EQ(column(purchase), before);
            EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase_Payment"), "0");
        }
    }
    // Unticked, a mark's date is not written: it is no refusal either.
    PurchaseEdit unticked = editOf(*r);
    // bookingFlag is left as editOf has it, so this impossible date is neither checked nor
    // written.
    unticked.date1 = "20261301";
    ASSERT_TRUE(store().save(*r, unticked).ok());
    PurchaseEdit e = editOf(*r);
    // All entries apply at once: the three deadlines, the three marks with their dates and one
    // instalment, all on 20261230.
    for (const auto& d : dates)
        d.set(e, "20261230");
    const auto saved = store().save(*r, e);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(column("SELECT Booking_Deadline, Material_Deadline, Payment_Deadline, Date1, Date2, Date3 "
                     "FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"),
              QStringList{QStringList(6, "20261230").join('|')});
    EXPECT_EQ(column("SELECT Deadline FROM ad_Purchase_Payment"), QStringList{"20261230"});
}

// What an older version stored beyond the columns of today (a wider
// remark, a day typed by hand, a price beyond what an amount may be) is
// written back as it is by a save that changes something else; changed to
// another such value, it is refused naming its field, nothing written.
TEST_P(PurchaseEditing, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    // On postgres the remark column is widened so a 600-character remark can be stored. The bad
    // day differs per engine and is stored as text in the date columns.
    const bool pg = GetParam() == "postgres";
    if (pg) {
        ASSERT_TRUE(db().exec("ALTER TABLE ad_Purchase ALTER COLUMN Remark TYPE VARCHAR(1000)"));
    }
    const QString remark(600, u'备');
    const QString day = pg ? "00000000" : "2026-02-30";
    addPayment(60, "ME261214001", "300", 0);
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Remark = ?, Material_Status = 1, Date2 = ?, Payment_Deadline = ? "
                          "WHERE Purchase_ID = 'ME261214001'",
                          {remark, day, day}));
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase_Payment SET Deadline = ? WHERE ID = 60", {day}));
    // Item 4's price is set beyond the largest amount a price may take, 9,999,999,999,999.99.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Price_Media = 20000000000000 WHERE Item = 4"));
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    // The editor hands back what it loaded, one field changed.
    const auto edited = [&r](const std::function<void(PurchaseEdit&)>& change) {
        const PurchaseHeader& h = r->header;
        PurchaseEdit e;
        e.vendorNo = "HT-9";
        e.materialStatus = h.materialStatus;
        e.date2 = h.date2;
        e.paymentDeadline = h.paymentDeadline;
        e.discount = h.discount;
        e.remark = h.remark;
        e.paymentsChanged = true;
        e.payments = r->payments;
        e.linesChanged = true;
        for (const PurchaseLine& l : r->lines)
            e.prices.emplace_back(l.item, l.media);
        change(e);
        return e;
    };
    // One row results, joining the single instalment and item 4's line. The CAST makes the price
    // compare as a whole number on both engines.
    const QString stored = "SELECT P.Remark, P.Date2, P.Payment_Deadline, P.Vendor_NO, Y.Deadline, "
                           "CAST(D.Price_Media AS BIGINT) FROM ad_Purchase P "
                           "INNER JOIN ad_Purchase_Payment Y ON Y.Purchase_ID = P.Purchase_ID "
                           "INNER JOIN ad_Order_Detail D ON D.Item = 4 WHERE P.Purchase_ID = 'ME261214001'";
    const QStringList before = column(stored);
    const struct {
        const char16_t* why;
        std::function<void(PurchaseEdit&)> change;
    } typedAnew[] = {
        {u"备注不能超过500个字符!", [](PurchaseEdit& e) { e.remark += u'改'; }},
        {u"材料送达不是有效的日期!", [](PurchaseEdit& e) { e.date2 = "20261301"; }},
        {u"付款截止不是有效的日期!", [](PurchaseEdit& e) { e.paymentDeadline = "0000-00-00"; }},
        {u"付款日期不是有效的日期!", [](PurchaseEdit& e) { e.payments[0].deadline = "20260230"; }},
        {u"媒体报价不能大于9,999,999,999,999.99!", [](PurchaseEdit& e) { e.prices[1].second.price = m("30000000000000"); }},
    };
    for (const auto& c : typedAnew) {
        const QString why = QString::fromUtf16(c.why);
        SCOPED_TRACE(why.toStdString());
        const auto saved = store().save(*r, edited(c.change));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().text, why);
        EXPECT_EQ(column(stored), before);
    }
    // With nothing but the vendor number changed, every odd value is written back exactly as
    // stored.
    const auto saved = store().save(*r, edited([](PurchaseEdit&) {}));
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const QStringList kept{remark, day, day, "HT-9", day, "20000000000000"};
    EXPECT_EQ(column(stored), QStringList{kept.join('|')});
}

// A stored discount beyond what may be typed today, or beyond the money
// type, is written back as stored by a save that changed only the remark,
// and the contract amount is made of it and the stored cost, never of 0.
// Typed anew, such a discount is refused naming its field.
TEST_P(PurchaseEditing, AStoredDiscountItCannotHoldIsWrittenBackAsStored)
{
    // Both strings exceed the 9,999,999,999,999.99 limit. The float 1e20 is added on sqlite only.
    QVariantList odd{QStringLiteral("100000000000000.00"), QStringLiteral("1000000000000000.00")};
    if (GetParam() == "sqlite")
        odd << 1e20;
    for (const QVariant& v : odd) {
        SCOPED_TRACE(v.toString().toStdString());
        // Cost_Net is stored as Cost less the discount, so the check shows the contract amount is
        // kept and not recomputed from 0.
        ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Discount = ?, Cost_Net = Cost - ? "
                              "WHERE Purchase_ID = 'ME261214001'",
                              {v, v}));
        const auto stored = [&] {
            // Reads Discount and Cost_Net in their stored form, so a save that rewrites them
            // differently is caught.
            return storedAsIs(db(), "ad_Purchase", {"Discount", "Cost_Net"}, "Purchase_ID = 'ME261214001'");
        };
        const QStringList before = stored();
        auto r = store().load("ME261214001");
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r->header.discount.isZero());
        PurchaseEdit e = editOf(*r);
        e.remark = "只改备注";
        const auto saved = store().save(*r, e);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(column("SELECT Remark FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), QStringList{"只改备注"});

        // A discount Money can hold is raised by 1. One it cannot hold is replaced by
        // 100000000000000, which is still over the limit. Either way the refusal names Discount.
        e.discount = r->header.discount.isHeld() ? r->header.discount + m("1") : m("100000000000000");
        const auto refused = store().save(*r, e);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Discount");
        EXPECT_EQ(refused.error().text, "折让金额不能大于9,999,999,999,999.99!");
        EXPECT_EQ(stored(), before);
    }
}

// Blanks around a text at its column's width or around a day are not
// counted by the checks, and not written: the purchase order and its
// instalments store their values as they were checked, added or rewritten,
// the same on both engines (never a text one longer than its column).
TEST_P(PurchaseEditing, ValuesAreStoredAsTheyWereChecked)
{
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    // Each text is exactly its column's width: 50 for the vendor number and payment item, 500 for
    // both remarks and 200 for an instalment remark.
    const QString number(50, u'合'), remark(500, u'备'), item(50, u'项'), note(200, u'注');
    const struct {
        const char* stored;  // the value as it must be read back
        std::function<void(PurchaseEdit&)> type;
        QString expected;
    } cases[] = {
        {"SELECT Vendor_NO FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'",
         [&](PurchaseEdit& e) { e.vendorNo = " " + number; }, number},
        {"SELECT Remark FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'",
         [&](PurchaseEdit& e) { e.remark = remark + " "; }, remark},
        {"SELECT Pay_Remark FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'",
         [&](PurchaseEdit& e) { e.payRemark = "\n" + remark; }, remark},
        {"SELECT Payment_Deadline FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'",
         [](PurchaseEdit& e) { e.paymentDeadline = " 20261230"; }, "20261230"},
        {"SELECT Date1 FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'",
         [](PurchaseEdit& e) {
             e.bookingFlag = 1;
             e.date1 = "20261216 ";
         },
         "20261216"},
        {"SELECT Payment1 FROM ad_Purchase_Payment", [&](PurchaseEdit& e) { e.payments[0].payment1 = " " + item; }, item},
        {"SELECT Deadline FROM ad_Purchase_Payment", [](PurchaseEdit& e) { e.payments[0].deadline = " 20261220 "; },
         "20261220"},
        {"SELECT Remark FROM ad_Purchase_Payment", [&](PurchaseEdit& e) { e.payments[0].remark = note + " "; }, note},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Instalments are deleted each round so the first save takes the adding path and the
        // second the rewriting path.
        ASSERT_TRUE(db().exec("DELETE FROM ad_Purchase_Payment"));
        PurchaseEdit e = editOf(*r);
        e.paymentsChanged = true;
        e.payments = {{0, "首付", "", "20261220", m("100"), "", 0}};
        // The blank is added around a value already at full width, so the save only passes if
        // blanks are trimmed before the length check. The stored value must come back trimmed.
        c.type(e);
        const auto added = store().save(*r, e);
        ASSERT_TRUE(added.ok()) << added.error().text.toStdString();
        EXPECT_EQ(cell(c.stored), c.expected) << "added";
        // Saved again: the stored instalment rewritten.
        e.payments[0].id = added->front();
        const auto again = store().save(*r, e);
        ASSERT_TRUE(again.ok()) << again.error().text.toStdString();
        EXPECT_EQ(cell(c.stored), c.expected) << "rewritten";
    }
}

// What the editor read may have gone since, its number perhaps drawn
// again for another record: an instalment, a line, the purchase order
// itself. The save is refused and writes nothing, over the other record
// least of all.
TEST_P(PurchaseEditing, ARowTheWindowReadThatIsNowElsewhereIsRefused)
{
    // 61 belongs to another purchase order (003) and must come through every refused save
    // untouched.
    addPayment(60, "ME261214001", "100", 0);
    addPayment(61, "ME261214003", "50", 0);
    auto r = store().load("ME261214001");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->payments.size(), 1u);
    ASSERT_EQ(r->lines.size(), 2u);
    PurchaseEdit instalment = editOf(*r);
    instalment.paymentsChanged = true;
    instalment.payments[0].remark = "改过的";
    PurchaseEdit prices = editOf(*r);
    prices.linesChanged = true;
    // Both loaded lines, items 1 and 4, get price 5 at discount 1, which the final check expects
    // as a net of 5.
    for (const PurchaseLine& l : r->lines)
        prices.prices.emplace_back(l.item, MediaPrice{m("5"), m("1"), m("5")});
    PurchaseEdit header = editOf(*r);
    header.vendorNo = "HT-甲";
    const struct {
        const char* meanwhile;
        const char* undo;
        const PurchaseEdit& edit;
        StoreError::Kind refusedAs;
    } cases[] = {
        {"UPDATE ad_Purchase_Payment SET Purchase_ID = 'ME261214003' WHERE ID = 60",
         "UPDATE ad_Purchase_Payment SET Purchase_ID = 'ME261214001' WHERE ID = 60", instalment, StoreError::Kind::Changed},
        {"DELETE FROM ad_Purchase_Payment WHERE ID = 60",
         "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, \"row\", Audit_Flag) "
         "VALUES (60, 'ME261214001', '首付', '20261220', 100, 1, 0)",
         instalment, StoreError::Kind::Changed},
        {"UPDATE ad_Order_Detail SET Order_ID = 'BK9' WHERE Item = 4",
         "UPDATE ad_Order_Detail SET Order_ID = 'BK1' WHERE Item = 4", prices, StoreError::Kind::Changed},
        {"UPDATE ad_Order_Detail SET Vendor_ID = 8 WHERE Item = 4", "UPDATE ad_Order_Detail SET Vendor_ID = 7 WHERE Item = 4",
         prices, StoreError::Kind::Changed},
        {"UPDATE ad_Purchase SET Order_ID = 'BK9' WHERE Purchase_ID = 'ME261214001'",
         "UPDATE ad_Purchase SET Order_ID = 'BK1' WHERE Purchase_ID = 'ME261214001'", header, StoreError::Kind::Missing},
        {"UPDATE ad_Purchase SET Order_Month = '202611' WHERE Purchase_ID = 'ME261214001'",
         "UPDATE ad_Purchase SET Order_Month = '202612' WHERE Purchase_ID = 'ME261214001'", header,
         StoreError::Kind::Missing},
    };
    // A snapshot of all four tables, so a refused save can be shown to have written nothing
    // anywhere.
    const auto everything = [this] {
        return column("SELECT * FROM ad_Purchase ORDER BY Purchase_ID") +
               column("SELECT * FROM ad_Purchase_Payment ORDER BY ID") +
               column("SELECT * FROM ad_Order_Detail ORDER BY Item") + column("SELECT * FROM ad_Order ORDER BY Order_ID");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        ASSERT_TRUE(db().exec(c.meanwhile));
        const QStringList before = everything();
        const auto saved = store().save(*r, c.edit);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(int(saved.error().kind), int(c.refusedAs)) << saved.error().text.toStdString();
        EXPECT_EQ(everything(), before);
        ASSERT_TRUE(db().exec(c.undo));
    }
    // As read, each is written.
    for (const PurchaseEdit* e : {&instalment, &prices, &header})
        ASSERT_TRUE(store().save(*r, *e).ok());
    EXPECT_EQ(column("SELECT ID, Remark FROM ad_Purchase_Payment ORDER BY ID"), QStringList({"60|改过的", "61|"}));
    EXPECT_EQ(money("SELECT Price_Net_Media FROM ad_Order_Detail WHERE Item = 4"), m("5"));
    EXPECT_EQ(cell("SELECT Vendor_NO FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), "HT-甲");
}

K7_DB_TEST_SUITE(PurchaseEditing);

} // namespace
} // namespace k7::test
