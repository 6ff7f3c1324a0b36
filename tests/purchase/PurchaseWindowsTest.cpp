/*
 * Drives the purchase-order windows (PurchaseEditor, PurchaseOrderList and OrderVendorDialog) and
 * the print path into the purchase output dialog against a seeded database, once per engine
 * parameter. Before each test, the fixture grants group G1 its rights, sets the session's switches
 * and generates two purchase orders from order BK1, one for each vendor. Tests then type, click or
 * paste into grids and boxes, and call save or apply. They check both what the window shows and
 * what the tables hold. User-facing messages are read from seams.messages, and queued answers in
 * seams.messages.answers reply to its questions.
 */
#include "PurchaseFixture.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "purchase/OrderVendorDialog.h"
#include "purchase/PurchaseEditor.h"
#include "purchase/PurchaseOrderList.h"
#include "purchase/data/PurchaseGeneration.h"
#include "output/OutputDialogs.h"
#include "schedule/SpotGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include "support/UserTyping.h"
#include "support/TypedNumbers.h"
#include "support/StoredValues.h"

namespace k7::test {
namespace {

using namespace k7::purchase;

// gtest runs SetUp before each test, so every test starts from these rows and session values and
// may change switches or rows without undoing them.
class PurchaseWindows : public PurchaseDbTest {
protected:
    // The base SetUp runs first, before any row is inserted or session value set below.
    void SetUp() override
    {
        PurchaseDbTest::SetUp();
        // Adds the security row for group G1, the group the session is placed in just after.
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('G1', 'MediaOrder', 1, 0, 1, 1)"));
        session().strGroupID = "G1";
        session().strRights = "1011";
        session().intDisplayMode = 0;
        // Both vendor-cost switches start on, so media prices, totals and plan amounts show unless
        // a test turns blnCostShowVendor off.
        session().blnCostShowVendor = session().blnCostChangeVendor = true;
        session().blnAllClients = session().blnAllMarkets = true;
        session().strFlowTitle = {"录入", "预订", "审核", "完成"};
        session().intFlowPayment = 2;
        addOrder("BK1");
        // Item 1 goes to vendor 7 with two spots at net 100 plus production 10 each, giving 2 ×
        // 100 + 2 × 10 = 220 of the 320 total.
        addLine({.item = 1, .order = "BK1", .vendor = 7, .net = "100", .production = "10", .price = "100"});
        addSpots(1, {"20261201", "20261215"});
        // Item 4 goes to vendor 7 with one day whose spot count is 2, giving 2 × 50 = 100; with
        // item 1 that makes 320.
        addLine({.item = 4, .order = "BK1", .vendor = 7, .net = "50", .price = "50"});
        addSpots(4, {"20261220"}, 2);
        // Item 2 goes to vendor 8, so generation yields a second purchase order, and only items 1
        // and 4 belong to the 001 order.
        addLine({.item = 2, .order = "BK1", .vendor = 8, .net = "200"});
        addSpots(2, {"20261210"});
        ASSERT_TRUE(GeneratePurchaseOrders(db(), user(), "BK1").ok());  // ME261214001 vendor 7, 002 vendor 8
    }
    // Types text into one cell as a user would: the cell is made current, F2 opens its editor, the
    // text replaces the content and Return commits it. The editor is found by object name, and a
    // missing one fails with the column key in the message.
    static void typeInto(grid::Grid* g, int row, const char* key, const QString& text)
    {
        g->setCurrentCell(row, g->columnByKey(key));
        QTest::keyClick(g->view(), Qt::Key_F2);
        auto* le = qobject_cast<QLineEdit*>(g->view()->findChild<QWidget*>(QStringLiteral("cellEditor")));
        ASSERT_NE(le, nullptr) << key;
        // Selecting all first makes the typed text replace the old value instead of being appended
        // to it.
        le->selectAll();
        QTest::keyClicks(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        // Flushing deferred deletes now means the next call's findChild cannot pick up the stale
        // editor that is still pending deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    }
};

// Opens purchase order 001 and checks its header, lines and read-only spot grid. Then edits item
// 4's price and discount, sees an over-100 discount refused, and saves through a payment plan that
// first fails for lack of a date.
TEST_P(PurchaseWindows, EditorShowsEditsPricesChecksThePlanAndSaves)
{
    PurchaseEditor w("ME261214001", 0);
    w.show();
    EXPECT_EQ(w.windowTitle(), "媒介订单-[ME261214001]");
    EXPECT_EQ(w.field(2)->text(), "江南食品");
    EXPECT_EQ(w.field(20)->text(), "定单");
    EXPECT_EQ(w.field(19)->text(), "320.00");  // 100 × 2 + 10 × 2 + 50 × 2, as stored
    EXPECT_FALSE(w.isFormReadOnly());
    ASSERT_EQ(w.lineGrid()->rowCount(), 2);
    EXPECT_EQ(w.spotGrid()->sheet().dayCount(), 20);  // 1 to 20 December
    // Sheet indexes are zero-based: row 1 is item 4 and day 19 is 20 December, where item 4 has
    // its 2 spots.
    EXPECT_EQ(w.spotGrid()->sheet().count(1, 19), 2);
    EXPECT_EQ(w.spotGrid()->sheet().total(0), 2);
    EXPECT_TRUE(w.spotGrid()->isReadOnly());
    EXPECT_FALSE(w.isChanged());

    // Row 1 is item 4 with 2 spots. Price 1200 at discount 85 gives net 1200 × 0.85 = 1020, so the
    // total becomes 220 + 2 × 1020 = 2,260.
    typeInto(w.lineGrid(), 1, "Price_Media", "1200");
    typeInto(w.lineGrid(), 1, "Discount_Media", "85");
    EXPECT_EQ(w.lineGrid()->value(1, "Price_Net_Media").toDouble(), 1020.0);
    EXPECT_EQ(w.field(19)->text(), "2,260.00");
    EXPECT_EQ(w.field(17)->text(), "2,260.00");
    // A discount over 100 is refused with a message, the cell keeps 0.85, giveUpRefusedEntry hands
    // back the refused text and the total does not move.
    typeInto(w.lineGrid(), 1, "Discount_Media", "100.5");
    EXPECT_EQ(seams.messages.texts().last(), "折扣不能大于100%!");
    EXPECT_EQ(w.lineGrid()->value(1, "Discount_Media").toDouble(), 0.85);
    EXPECT_EQ(giveUpRefusedEntry(*w.lineGrid()), "100.5");
    EXPECT_EQ(w.field(19)->text(), "2,260.00");
    EXPECT_TRUE(w.isChanged());

    // The new plan row takes the whole current total, 2,260, as its amount.
    w.addPayment();
    EXPECT_EQ(w.paymentGrid()->value(0, "Cost").toDouble(), 2260.0);
    // Save is refused while the plan row has no deadline.
    EXPECT_FALSE(w.save());
    EXPECT_EQ(seams.messages.texts().last(), "付款日期不能为空!");
    w.paymentGrid()->setValue(0, "Deadline", "20261225");
    w.paymentGrid()->setValue(0, "Payment1", "首付");
    // Ticking the first mark is what makes Booking_Flag read 1 after the save.
    w.flag(0)->setChecked(true);
    ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
    EXPECT_EQ(seams.messages.texts().last(), "数据保存成功!");
    // After the save the plan row carries its new ID, 1, and the window no longer counts as
    // changed.
    EXPECT_EQ(w.paymentGrid()->value(0, "ID").toLongLong(), 1);
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), Money::fromInt(2260));
    EXPECT_EQ(cell("SELECT Booking_Flag FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), "1");
    EXPECT_FALSE(w.isChanged());
}

// A day's spots are the line's stored rows summed: beyond 32 bits the spot
// grid shows them whole, on the day and in the line's total.
TEST_P(PurchaseWindows, ADaysSpotsBeyondThirtyTwoBitsShowWhole)
{
    // Sets item 4's row to the largest 32-bit count and adds a second row for the same day, so the
    // day sums to 2 × 2147483647 = 4294967294, a value a 32-bit int would wrap.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 2147483647 WHERE Item = 4"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, \"row\") "
                          "VALUES (4, '20261220', 2, 2147483647, 4)"));
    PurchaseEditor w("ME261214001", 0);
    ASSERT_EQ(w.lineGrid()->rowCount(), 2);
    EXPECT_EQ(w.spotGrid()->sheet().count(1, 19), 4294967294LL);
    EXPECT_EQ(w.spotGrid()->sheet().total(1), 4294967294LL);
}

// A media price or a plan amount typed into its grid is stored as typed on
// either engine, or refused naming the column and nothing stored; so is the
// discount typed into its box.
TEST_P(PurchaseWindows, TypedAmountsAreStoredAsTypedOrRefused)
{
    // A first save creates one plan row, so ad_Purchase_Payment holds a single Cost the loop can
    // track; price and cost start from the saved values and discount from 0.00.
    PurchaseEditor w("ME261214001", 0);
    w.addPayment();
    w.paymentGrid()->setValue(0, "Deadline", "20261225");
    w.paymentGrid()->setValue(0, "Payment1", "首付");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
    QString price = money("SELECT Price_Media FROM ad_Order_Detail WHERE Item = 4").toPlain(2);
    QString cost = money("SELECT Cost FROM ad_Purchase_Payment").toPlain(2);
    QString discount = "0.00";
    // For each entry, c.stored is the plain two-decimal value expected once saved, or null when
    // the typed text must be refused.
    for (const TypedAmount& c : typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        for (grid::Grid* g : {w.lineGrid(), w.paymentGrid()}) {
            const bool line = g == w.lineGrid();
            seams.messages.clear();
            // The text goes into item 4's media price or the plan row's amount; a refusal must
            // name that column in the first message and leave the refused text for
            // giveUpRefusedEntry to return.
            ASSERT_TRUE(pasteIntoCell(*g, line ? 1 : 0, line ? "Price_Media" : "Cost", typed));
            if (!c.stored) {
                ASSERT_FALSE(seams.messages.texts().isEmpty());
                EXPECT_TRUE(seams.messages.texts()[0].startsWith(line ? "媒体报价" : "付款金额"))
                    << seams.messages.texts()[0].toStdString();
                EXPECT_EQ(giveUpRefusedEntry(*g), typed);
            }
        }
        seams.messages.clear();
        // Box 18 holds the discount, and emitting editingFinished runs its check as leaving the
        // box would.
        w.field(18)->setText(typed);
        emit w.field(18)->editingFinished();
        if (!c.stored) {
            EXPECT_TRUE(seams.messages.texts().value(0).startsWith("折让金额")) << seams.messages.texts().value(0).toStdString();
            EXPECT_FALSE(w.save());
            // A refused discount makes save fail, so the box is reset to the last stored discount
            // before the later save.
            w.field(18)->setText(discount);
        }
        // The largest price, on a line of two spots, makes a total that cannot be held.
        if (c.stored && QLatin1String(c.stored) == QLatin1String("9999999999999.99")) {
            // That save is refused and the stored price stays; the cell is then typed back to the
            // previous price so the later save and checks use it.
            EXPECT_FALSE(w.save());
            EXPECT_EQ(seams.messages.texts().last(), "订单总金额超出了可以保存的范围!");
            EXPECT_EQ(money("SELECT Price_Media FROM ad_Order_Detail WHERE Item = 4").toPlain(2), price);
            ASSERT_TRUE(typeIntoCell(*w.lineGrid(), 1, "Price_Media", price));
        } else if (c.stored) {
            price = c.stored;
        }
        // The save's result is left unchecked: the column checks below carry it, and after a
        // refused text all three columns stay as before.
        w.save();
        // A stored text lands in all three columns, since the same text went into the price, the
        // plan amount and the discount box.
        if (c.stored) cost = discount = c.stored;
        EXPECT_EQ(money("SELECT Price_Media FROM ad_Order_Detail WHERE Item = 4").toPlain(2), price);
        EXPECT_EQ(money("SELECT Cost FROM ad_Purchase_Payment").toPlain(2), cost);
        EXPECT_EQ(money("SELECT Discount FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'").toPlain(2), discount);
    }
}

// A stored discount beyond what may be typed today, or one that cannot be
// read, shows as it is and is handed on as stored while its box still shows
// it: the editor saves another change without a word about it, and the
// discount stays as stored; typed anew, it is refused naming the field.
TEST_P(PurchaseWindows, AStoredDiscountPassesUntouched)
{
    // The string holds a 15-digit whole amount; only the sqlite run also tries the floating value
    // 1e20.
    QVariantList odd{QStringLiteral("100000000000000.00")};
    if (GetParam() == "sqlite")
        odd << 1e20;
    for (const QVariant& v : odd) {
        SCOPED_TRACE(v.toString().toStdString());
        // Cost_Net is set to Cost minus the same value, so the pair stays consistent with each
        // other.
        ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Discount = ?, Cost_Net = Cost - ? WHERE Purchase_ID = 'ME261214001'",
                              {v, v}));
        // Snapshot of both columns as storedAsIs returns them; equal snapshots before and after a
        // save show the editor left them alone.
        const auto stored = [&] {
            return storedAsIs(db(), "ad_Purchase", {"Discount", "Cost_Net"}, "Purchase_ID = 'ME261214001'");
        };
        const QStringList before = stored();
        PurchaseEditor w("ME261214001", 0);
        ASSERT_TRUE(w.record().has_value());
        // The string value shows grouped with two decimals, while the float shows
        // Money::unreadText().
        const QString shown = v.typeId() == QMetaType::QString ? QStringLiteral("100,000,000,000,000.00")
                                                                : Money::unreadText();
        EXPECT_EQ(w.field(18)->text(), shown);
        seams.messages.clear();
        // Leaving the unchanged box must raise no message, and typing into box 22, the Remark,
        // gives the save something else to write.
        emit w.field(18)->editingFinished();
        QTest::keyClicks(w.field(22), "x");
        ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
        // Nothing said of the discount: only that the save succeeded.
        EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(db().scalar("SELECT Remark FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'").toString(), "x");

        seams.messages.clear();
        // The same order of size typed anew is refused, save fails, and the stored pair still
        // matches the snapshot.
        w.field(18)->setText("100000000000001");
        emit w.field(18)->editingFinished();
        EXPECT_TRUE(seams.messages.texts().value(0).startsWith("折让金额")) << seams.messages.texts().value(0).toStdString();
        EXPECT_FALSE(w.save());
        EXPECT_EQ(stored(), before);
        // Remark is cleared so that the next pass's typed x again counts as a change.
        ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Remark = '' WHERE Purchase_ID = 'ME261214001'"));
    }
}

// The purchase order's totals and payable plan add up media prices: the
// media switch decides them, the client switch does not. The list's net cost
// shows to every user of the list.
TEST_P(PurchaseWindows, MediaPriceSwitchHidesTheTotalsAndThePlanAmountsNotTheListsCost)
{
    struct Case {
        bool client, media;
    };
    // Cases are client switch only, media switch only, and neither. Box 12 and the list's Cost_Net
    // stay visible in every case.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " media " << c.media);
        session().blnCostShowClient = c.client;
        session().blnCostShowVendor = c.media;
        // The switches are set before the window is built, and each case builds a fresh editor and
        // list.
        PurchaseEditor w("ME261214001", 0);
        ASSERT_TRUE(w.record().has_value());
        for (int f : {17, 18, 19}) {
            QLineEdit* box = w.field(f);
            EXPECT_EQ(box->isVisibleTo(&w), c.media) << f;
            // A hidden box holds nothing a screen reader could speak.
            EXPECT_EQ(box->text().isEmpty(), !c.media) << f;
            // Labels are tied to their boxes through buddy, so a label must hide and show with its
            // box.
            for (QLabel* label : w.findChildren<QLabel*>()) {
                if (label->buddy() == box) {
                    EXPECT_EQ(label->isVisibleTo(&w), c.media) << f;
                }
            }
        }
        EXPECT_TRUE(w.field(12)->isVisibleTo(&w));
        grid::Grid* plan = w.paymentGrid();
        // The plan's amount column follows the media switch, while Payment1 stays shown in every
        // case.
        EXPECT_EQ(!plan->isColumnHidden(plan->columnByKey("Cost")), c.media);
        EXPECT_FALSE(plan->isColumnHidden(plan->columnByKey("Payment1")));
        EXPECT_EQ(w.lineGrid()->isColumnHidden(w.lineGrid()->columnByKey("Price_Net_Media")), !c.media);
        // Price_Net follows the client switch instead of the media one.
        EXPECT_EQ(w.lineGrid()->isColumnHidden(w.lineGrid()->columnByKey("Price_Net")), !c.client);

        PurchaseOrderList list;
        ASSERT_GT(list.grid()->rowCount(), 0);
        EXPECT_FALSE(list.grid()->isColumnHidden(list.grid()->columnByKey("Cost_Net")));
        // The row is found by key rather than assumed from the list's order.
        int row = -1;
        for (int r = 0; r < list.grid()->rowCount(); ++r)
            if (list.grid()->text(r, "Purchase_ID") == "ME261214001")
                row = r;
        ASSERT_GE(row, 0);
        // The list shows the stored net cost, 320, whatever the switches are.
        EXPECT_EQ(list.grid()->value(row, "Cost_Net").toDouble(), 320.0);
    }
}

// A user without media prices plans and saves a purchase order whose
// amounts it cannot see: the plan takes the open contract amount, the check
// compares with it and the stored amounts stay as they were.
TEST_P(PurchaseWindows, HiddenTotalsStayEmptyAndSaveRight)
{
    // Discount 20 makes Cost_Net 320 − 20 = 300, the amount the hidden-price plan is expected to
    // take.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Discount = 20, Cost_Net = Cost - 20 WHERE Purchase_ID = 'ME261214001'"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Order_Status = 2 WHERE Order_ID = 'BK1'"));  // the plan must match
    session().blnCostShowVendor = false;
    PurchaseEditor w("ME261214001", 0);
    ASSERT_FALSE(w.isFormReadOnly());
    for (int f : {17, 18, 19})
        EXPECT_EQ(w.field(f)->text(), "") << f;
    w.addPayment();
    // With prices hidden, the new plan row takes the stored net of 300 rather than a total the
    // window does not show.
    EXPECT_EQ(w.paymentGrid()->value(0, "Cost").toDouble(), 300.0);
    w.paymentGrid()->setValue(0, "Deadline", "20261225");
    w.paymentGrid()->setValue(0, "Payment1", "首付");
    w.flag(0)->setChecked(true);
    ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
    // The save leaves Cost, Discount and Cost_Net as they were, stores the plan at 300, and the
    // boxes stay blank afterwards.
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), Money::fromInt(320));
    EXPECT_EQ(money("SELECT Discount FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), Money::fromInt(20));
    EXPECT_EQ(money("SELECT Cost_Net FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), Money::fromInt(300));
    EXPECT_EQ(money("SELECT Cost FROM ad_Purchase_Payment WHERE Purchase_ID = 'ME261214001'"), Money::fromInt(300));
    for (int f : {17, 18, 19})
        EXPECT_EQ(w.field(f)->text(), "") << f;
}

// Each progress mark (完成订位, 材料送达, 收到播证) shows one check box, which
// enables its date picker: the picker has none of its own. Ticked, a mark
// is saved with the date its picker shows or the one picked; cleared, with
// none; untouched, with the date stored, one that names no day included.
TEST_P(PurchaseWindows, EachMarkHasOneCheckBoxThatEnablesItsDate)
{
    // Mark two is set with date 20261203, and mark three with '2027', which names no day and must
    // survive saves untouched.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Material_Status = 1, Date2 = '20261203', Show_Status = 1, "
                          "Date3 = '2027' WHERE Purchase_ID = 'ME261214001'"));
    session().strToday = "20261214";
    // A cleared mark's date concatenates as nothing, which gives the double space in the expected
    // strings.
    const QString dates = "SELECT Booking_Flag || ' ' || Date1 || ' ' || Material_Status || ' ' || Date2 || ' ' || "
                          "Show_Status || ' ' || Date3 FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'";
    {
        PurchaseEditor w("ME261214001", 0);
        w.show();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Each mark's parent holds exactly one check box; date(i + 2) is the picker that mark
            // i enables, and it has no box of its own.
            EXPECT_EQ(w.flag(i)->parentWidget()->findChildren<QCheckBox*>().size(), 1);
            EXPECT_EQ(w.date(i + 2)->checkBox(), nullptr);
            EXPECT_EQ(w.date(i + 2)->isEnabled(), w.flag(i)->isChecked());
        }
        EXPECT_FALSE(w.flag(0)->isChecked());
        EXPECT_EQ(w.date(3)->dateEdit()->date(), QDate(2026, 12, 3));

        // Untouched marks keep their dates.
        w.field(7)->setFocus();
        QTest::keyClicks(w.field(7), "HT-1");
        ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
        EXPECT_EQ(cell(dates), "0  1 20261203 1 2027");

        // Ticked: the date shown, then the one picked; cleared: none.
        QTest::mouseClick(w.flag(0), Qt::LeftButton, {}, QPoint(5, w.flag(0)->height() / 2));
        EXPECT_TRUE(w.flag(0)->isChecked());
        EXPECT_TRUE(w.date(2)->isEnabled());
        w.date(2)->dateEdit()->setDate(QDate(2026, 12, 10));
        QTest::mouseClick(w.flag(1), Qt::LeftButton, {}, QPoint(5, w.flag(1)->height() / 2));
        EXPECT_FALSE(w.date(3)->isEnabled());
        ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
        // Mark one saves the picked 20261210, clearing mark two saves it with no date, and mark
        // three's undated 2027 stays.
        EXPECT_EQ(cell(dates), "1 20261210 0  1 2027");
        QTest::mouseClick(w.flag(1), Qt::LeftButton, {}, QPoint(5, w.flag(1)->height() / 2));
        EXPECT_TRUE(w.date(3)->isEnabled());
        ASSERT_TRUE(w.save()) << seams.messages.texts().join("\n").toStdString();
        // Ticked again, mark two saves whatever its picker now shows, so the expected date is read
        // back from the picker.
        EXPECT_EQ(cell(dates), "1 20261210 1 " + w.date(3)->dateEdit()->date().toString("yyyyMMdd") + " 1 2027");
    }
}

TEST_P(PurchaseWindows, LockedPurchaseOrderOpensReadOnly)
{
    // A locked order opens read-only: box 7, the first mark, the OK button and the first payment
    // button are all disabled.
    ASSERT_TRUE(db().exec("UPDATE ad_Purchase SET Lock_Status = 1 WHERE Purchase_ID = 'ME261214001'"));
    PurchaseEditor w("ME261214001", 0);
    EXPECT_TRUE(w.isFormReadOnly());
    EXPECT_TRUE(w.field(7)->isReadOnly());
    EXPECT_FALSE(w.flag(0)->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("cmdOk")->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("cmdPayment_0")->isEnabled());

    // A key with no row gives the generic title and a message that the data has been deleted.
    PurchaseEditor gone("ME000000009", 0);
    EXPECT_EQ(gone.windowTitle(), "媒介订单管理");
    EXPECT_EQ(seams.messages.texts().last(), "数据已被删除,请重新查询!");
}

TEST_P(PurchaseWindows, ListViewsLockAndDelete)
{
    addOrder("BK0");
    // The January order is left out by the default view, so the list shows two rows, and view
    // button 2 raises it to three.
    addPurchase("ME260101001", "BK0", 7, "202601");  // outside the recent three months
    PurchaseOrderList list;
    list.show();
    EXPECT_EQ(list.grid()->rowCount(), 2) << seams.messages.texts().join("\n").toStdString();
    list.viewButton(2)->setChecked(true);
    EXPECT_EQ(list.grid()->rowCount(), 3);
    // Ordering by Purchase_ID puts the January order in row 0 and 001 in row 1.
    EXPECT_TRUE(list.listQuery().text.contains("Order By P.Purchase_ID"));

    list.grid()->setCurrentCell(1, list.grid()->columnByKey("Purchase_ID"));
    ASSERT_EQ(list.currentKey(), "ME261214001");
    EXPECT_EQ(list.lockButton()->text(), "订单锁定");
    // The queued Yes answers the confirmation toggleLock asks; locking keeps the current row and
    // flips the button's caption.
    seams.messages.answers = {ui::Answer::Yes};
    list.toggleLock();
    EXPECT_EQ(cell("SELECT Lock_Status FROM ad_Purchase WHERE Purchase_ID = 'ME261214001'"), "1");
    EXPECT_EQ(list.currentKey(), "ME261214001");
    EXPECT_EQ(list.lockButton()->text(), "解除锁定");

    seams.messages.answers = {ui::Answer::Yes};
    // Delete on the locked row is refused with a message and no row removed; the unlocked January
    // order then goes from both the list and the table.
    QTest::keyClick(list.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(seams.messages.texts().last(), "媒介订单已锁定,不能删除!");
    EXPECT_EQ(list.grid()->rowCount(), 3);
    list.grid()->setCurrentCell(0, list.grid()->columnByKey("Purchase_ID"));
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(list.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(list.grid()->rowCount(), 2);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ad_Purchase WHERE Purchase_ID = 'ME260101001'"), "0");

    // Sorting by a header rewrites the query's order clause, descending here.
    list.grid()->sortByColumn(list.grid()->columnByKey("Order_ID"), Qt::DescendingOrder);
    EXPECT_TRUE(list.listQuery().text.contains("Order By P.Order_ID Desc"));
}

TEST_P(PurchaseWindows, VendorDialogTicksPackagesAndAssigns)
{
    // Item 5 is the package header (packageItem 0) and item 6 its member, so ticking the header
    // ticks both and the tick sum is 2.
    addLine({.item = 5, .order = "BK1", .vendor = 7, .packageId = "PK", .packageItem = 0, .packageIndex = 1});
    addLine({.item = 6, .order = "BK1", .vendor = 7, .packageId = "PK", .packageItem = 1, .packageIndex = 1});
    addSpots(6, {"20261203"});
    OrderVendorDialog d("BK1");
    grid::Grid* g = d.lines();
    ASSERT_EQ(g->rowCount(), 5);
    int header = -1;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "Item").toInt() == 5)
            header = r;
    ASSERT_GE(header, 0);
    d.tick(header, true);
    int ticked = 0;
    for (int r = 0; r < g->rowCount(); ++r)
        ticked += g->value(r, "Tick").toInt();
    EXPECT_EQ(ticked, 2);
    // apply refuses while no vendor is chosen; after vendor 8 is chosen, both package lines move
    // to it.
    EXPECT_FALSE(d.apply());
    EXPECT_EQ(seams.messages.texts().last(), "供应商不能为空!");
    d.chooseVendor(8, "西部传媒");
    ASSERT_TRUE(d.apply()) << seams.messages.texts().join("\n").toStdString();
    EXPECT_EQ(column("SELECT Vendor_ID FROM ad_Order_Detail WHERE Item IN (5, 6) ORDER BY Item"),
              QStringList({"8", "8"}));
    // Item 2's one spot plus item 6's one spot give the 2.
    EXPECT_EQ(cell("SELECT Spots FROM ad_Purchase WHERE Purchase_ID = 'ME261214002'"), "2");  // vendor 8's December
}

// Both line grids take the order-line settings of the order's media type:
// captions, hidden columns and formats; the editor also takes positions,
// and the price switches decide the price columns whatever the settings say.
TEST_P(PurchaseWindows, LineGridsTakeTheMediaTypesColumnSettings)
{
    // The TV settings rename Program_Name, hide Position and add Price_Media at Col 21 marked
    // hidden; the RD settings hide Program_Name; item 1 gets n_Field1 1234.5 for the format check.
    for (const char* sql : {
             "UPDATE sys_MediaType_Control_Detail SET Field_Name = '栏目名称' "
             "WHERE Media_Type_SYS = 'TV' AND Item = 2 AND Field_ID = 'Program_Name'",
             "UPDATE sys_MediaType_Control_Detail SET Hide_Flag = 1 "
             "WHERE Media_Type_SYS = 'TV' AND Item = 2 AND Field_ID = 'Position'",
             "INSERT INTO sys_MediaType_Control_Detail (Media_Type_SYS, Item, Col, Field_ID, Field_Name, Hide_Flag, "
             "Format, Empty_Flag) VALUES ('TV', 2, 21, 'Price_Media', '媒体价', 1, '', 1)",
             "UPDATE sys_MediaType_Control_Detail SET Hide_Flag = 1 "
             "WHERE Media_Type_SYS = 'RD' AND Item = 2 AND Field_ID = 'Program_Name'",
             "UPDATE ad_Order_Detail SET n_Field1 = 1234.5 WHERE Item = 1",
         })
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    // Client prices are off and media prices stay on from SetUp, so the switches, not Hide_Flag 1,
    // keep Price_Media shown and Price hidden.
    session().blnCostShowClient = false;
    const auto header = [](grid::Grid* g, const char* key) { return g->headerText(0, g->columnByKey(key)); };
    // Also fails the test when the key has no column at all.
    const auto hidden = [](grid::Grid* g, const char* key) {
        EXPECT_GE(g->columnByKey(key), 0) << key;
        return g->isColumnHidden(g->columnByKey(key));
    };

    PurchaseEditor w("ME261214001", 0);
    grid::Grid* lines = w.lineGrid();
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(header(lines, "Program_Name"), "栏目名称");
    EXPECT_EQ(header(lines, "c_Field1"), "说明1");
    EXPECT_TRUE(hidden(lines, "Position"));
    EXPECT_TRUE(hidden(lines, "c_Field2"));
    EXPECT_FALSE(hidden(lines, "Program_Name"));
    EXPECT_EQ(header(lines, "Price_Media"), "媒体价");
    EXPECT_FALSE(hidden(lines, "Price_Media"));  // the user may see media prices
    EXPECT_TRUE(hidden(lines, "Price"));         // but not client prices
    EXPECT_EQ(lines->text(0, lines->columnByKey("n_Field1")), "1,234.50");
    // Positions follow Col: the settings' columns come first, in their order.
    EXPECT_EQ(lines->columnByKey("Start_Time"), 1);
    EXPECT_EQ(lines->columnByKey("Program_Name"), 3);
    EXPECT_EQ(lines->columnByKey("Vendor_Code"), 20);
    // Price_Media sits at its Col of 21, and the columns without settings follow after it.
    EXPECT_EQ(lines->columnByKey("Price_Media"), 21);
    EXPECT_EQ(lines->columnByKey("Daypart_ID"), 22);
    EXPECT_EQ(lines->value(0, "Item").toInt(), 1);

    OrderVendorDialog d("BK1");
    grid::Grid* g = d.lines();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(header(g, "Program_Name"), "栏目名称");
    EXPECT_TRUE(hidden(g, "Position"));
    EXPECT_TRUE(hidden(g, "c_Field2"));
    EXPECT_FALSE(hidden(g, "Price_Media"));
    EXPECT_TRUE(hidden(g, "Price"));
    EXPECT_EQ(g->columnByKey("Start_Time"), 10);  // this dialog keeps its own order
    for (int r = 0; r < g->rowCount(); ++r) {
        if (g->value(r, "Item").toInt() == 1) {
            EXPECT_EQ(g->text(r, g->columnByKey("n_Field1")), "1,234.50");
        }
    }
    // The columns up to PIB that are shown, with their captions as set.
    auto* frozen = d.findChild<QComboBox*>("cboFrozenCol");
    ASSERT_NE(frozen, nullptr);
    QStringList offered;
    for (int i = 0; i < frozen->count(); ++i)
        offered << frozen->itemText(i);
    EXPECT_EQ(offered, QStringList({"时段代号", "媒体名称", "供应商名称", "开始日期", "结束日期", "套播代号", "开始时间",
                                    "结束时间", "栏目名称", "节目类型", "指定位置"}));
    EXPECT_EQ(frozen->currentIndex(), 2);

    // Another media type, another layout; one without settings keeps the design.
    addOrder("BK2", "20261201", "20270131", "广播");
    addLine({.item = 9, .order = "BK2", .vendor = 7});
    OrderVendorDialog radio("BK2");
    EXPECT_TRUE(hidden(radio.lines(), "Program_Name"));
    EXPECT_FALSE(hidden(radio.lines(), "Position"));
    addOrder("BK3", "20261201", "20270131", "网络");
    addLine({.item = 10, .order = "BK3", .vendor = 7});
    OrderVendorDialog bare("BK3");
    EXPECT_EQ(header(bare.lines(), "Program_Name"), "节目名称");
    EXPECT_EQ(header(bare.lines(), "c_Field1"), "备注1");
    EXPECT_FALSE(hidden(bare.lines(), "Position"));
    EXPECT_TRUE(hidden(bare.lines(), "Price"));
    EXPECT_EQ(bare.findChild<QComboBox*>("cboFrozenCol")->count(), 0);
}

// Instantiates the parameterised tests above; GetParam() yields the engine name that is compared
// with sqlite.
K7_DB_TEST_SUITE(PurchaseWindows);

} // namespace
} // namespace k7::test

namespace k7::test {
namespace {

// The purchase output dialog that a print opens, closed again at once: its keys.
template <class Trigger> QStringList printedKeys(Trigger trigger)
{
    QStringList keys;
    // The zero-delay timer fires inside the modal dialog's event loop once trigger opens it, then
    // copies the keys and rejects the dialog so trigger returns; with no such dialog active, keys
    // stays empty.
    QTimer::singleShot(0, [&keys] {
        if (auto* dlg = qobject_cast<output::PurchaseOutputDialog*>(QApplication::activeModalWidget())) {
            keys = dlg->keys();
            dlg->reject();
        }
    });
    trigger();
    // Runs the timer still pending when trigger opened no dialog, so it cannot fire later holding
    // a reference to a keys that no longer exists.
    QCoreApplication::processEvents();
    return keys;
}

// Printing from the list, by button or Ctrl+P, and from an unchanged editor passes the current
// key; an editor with unsaved changes opens nothing and asks for a save first.
TEST_P(PurchaseWindows, PrintOpensThePurchaseOutputDialogOfTheCurrentOrSavedPurchaseOrder)
{
    PurchaseOrderList list;
    list.show();
    // Moves down row by row until the current key is 001, stopping as soon as it is found.
    for (int r = 0; r < list.grid()->rowCount() && list.currentKey() != "ME261214001"; ++r)
        list.grid()->setCurrentCell(r, list.grid()->columnByKey("Purchase_ID"));
    ASSERT_EQ(list.currentKey(), "ME261214001");
    ASSERT_TRUE(list.printButton()->isEnabled());
    EXPECT_EQ(printedKeys([&] { list.printButton()->click(); }), QStringList{"ME261214001"});
    EXPECT_EQ(printedKeys([&] { QTest::keyClick(&list, Qt::Key_P, Qt::ControlModifier); }), QStringList{"ME261214001"});

    PurchaseEditor w("ME261214001", 0);
    w.show();
    EXPECT_EQ(printedKeys([&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); }), QStringList{"ME261214001"});
    w.field(7)->setFocus();
    QTest::keyClicks(w.field(7), "9");
    ASSERT_TRUE(w.isChanged());
    EXPECT_TRUE(printedKeys([&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); }).isEmpty());
    EXPECT_EQ(seams.messages.texts().last(), "请先保存修改!");
}

} // namespace
} // namespace k7::test
