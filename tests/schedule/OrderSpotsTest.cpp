// The schedule inside the order window: the spot grid beside the lines,
// counts into the order and its totals, the weekday guard, the rate-card
// line picker on the line menu.
#include "orders/OrderEditor.h"
#include "orders/OrderFixture.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "rates/PricedLineGrid.h"
#include "schedule/OrderSpots.h"
#include "schedule/Pickers.h"
#include "schedule/SpotGrid.h"
#include "support/SpotTyping.h"
#include "support/TypedNumbers.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QTabWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QSignalSpy>

using namespace k7;
using namespace k7::schedule;

namespace {

class OrderSpotsTest : public test::OrderDbTest {
protected:
    void SetUp() override
    {
        OrderDbTest::SetUp();
        signInOrderWindowUser();
        plugIntoOrderWindows();
    }
    void TearDown() override
    {
        orders::OrderEditor::scheduleHook() = nullptr;
        orders::OrderEditor::totalsHook() = nullptr;
        OrderDbTest::TearDown();
    }
    // The order window in front on its spot page, as a user works there.
    static bool showOnSpots(orders::OrderEditor& w)
    {
        w.findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    static int col(const SpotSheet& s, int day) { return SpotModel::dayColumn(s.dayOf(QDate(2027, 1, day))); }

    // An outdoor order (quantity mode) of one free line per quantity, at a
    // price of 1.00 and no rebate, its totals as the window makes them.
    static orders::OrderDocument quantityOrder(std::initializer_list<const char*> quantities)
    {
        orders::OrderDocument doc = sampleOrder();
        doc.header.mediaType = "户外";
        doc.header.mediaTypeSys = "OD";
        doc.header.discount = Money();
        doc.daySpots = false;
        const orders::OrderLine free = doc.lines[0];
        doc.lines.clear();
        for (const char* q : quantities) {
            orders::OrderLine l = free;
            l.spots.clear();
            l.startDate = l.endDate = "20270110";
            l.price = l.priceNet = Money::fromInt(1);
            l.discount = Money();
            l.qty = Money::fromString(q);
            doc.lines.push_back(l);
        }
        applyTotals(doc);
        return doc;
    }
    // Each line's quantity with its spot rows, then the header's spots, as stored.
    QStringList stored(const QString& orderId)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT D.Qty, S.Spot FROM ad_Order_Detail D LEFT JOIN ad_Order_Spot S ON S.Item = D.Item "
                                "WHERE D.Order_ID = ? ORDER BY D.\"row\", S.ID",
                                {orderId}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << Money::fromVariant(rs.value(i, 0)).toPlain(2) + "=" + rs.text(i, 1);
        out << "Spots " + db().scalar("SELECT Spots FROM ad_Order WHERE Order_ID = ?", {orderId}).toString();
        return out;
    }
};

} // namespace

TEST_P(OrderSpotsTest, SpotsOfTheOrderTotalsAndTheWeekdayGuard)
{
    auto saved = store().save(sampleOrder(), orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    OrderSpots* spots = OrderSpots::of(w);
    ASSERT_NE(spots, nullptr);
    EXPECT_EQ(w.spotPane(), spots->grid());
    SpotModel* m = spots->grid()->model();
    const SpotSheet& s = m->sheet();
    ASSERT_EQ(s.rowCount(), 2);
    ASSERT_EQ(s.dayCount(), 31);
    // The medium's booking deadline closes the days up to the 5th.
    EXPECT_FALSE(s.isOpen(0, s.dayOf(QDate(2027, 1, 5))));
    EXPECT_TRUE(s.isOpen(0, s.dayOf(QDate(2027, 1, 6))));
    EXPECT_EQ(m->index(0, col(s, 6)).data().toString(), "2");
    EXPECT_EQ(m->index(0, 0).data().toString(), "3");

    ASSERT_TRUE(m->setData(m->index(0, col(s, 7)), "4"));
    const orders::OrderDocument& doc = w.document();
    EXPECT_EQ(doc.lines[0].spots.at("20270107"), 4);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(8));
    EXPECT_TRUE(doc.changes.spots);
    EXPECT_TRUE(doc.changes.modified);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtField_22")->text(), "8");

    // Wednesday carries spots: switching it off is refused, Monday goes.
    grid::Grid* lines = w.lineGrid()->grid();
    const int maskCol = lines->columnByKey("Dayofweek");
    ASSERT_GT(maskCol, 0);
    lines->model()->setData(lines->model()->index(0, maskCol), "..三四五..", Qt::EditRole);
    lines->model()->setData(lines->model()->index(0, maskCol), "...四五..", Qt::EditRole);
    EXPECT_EQ(seams.messages.texts().last(), "已经输入广告档次,不能修改当前状态!");
    EXPECT_EQ(w.document().lines[0].dayOfWeek, "..三四五..");
    EXPECT_EQ(w.lineGrid()->text(0, "Dayofweek"), "..三四五..");
    EXPECT_FALSE(s.isOpen(0, s.dayOf(QDate(2027, 1, 11))));  // a Monday

    // Moving the period's end on: the new days come behind, the counts stay.
    auto* end = w.findChild<QDateEdit*>("dtpDate_1");
    ASSERT_NE(end, nullptr);
    end->setDate(QDate(2027, 2, 15));
    emit end->editingFinished();
    ASSERT_EQ(s.dayCount(), 46);
    EXPECT_EQ(s.count(0, s.dayOf(QDate(2027, 1, 7))), 4);
    EXPECT_TRUE(s.isOpen(0, s.dayOf(QDate(2027, 2, 12))));  // a Friday
    EXPECT_EQ(w.document().header.spots, k7::Held<qint64>(8));
}

// The typed day-cell table as a user types it into the order's spot grid:
// a whole number counts, everything else is refused with a message and the
// cell keeps its count; what was taken is saved and read back.
TEST_P(OrderSpotsTest, TypedDayCellsCountWholeNumbersAndRefuseTheRest)
{
    orders::OrderDocument doc = sampleOrder();
    doc.lines[0].startTime = "0800";
    doc.lines[0].endTime = "0830";
    auto saved = store().save(doc, orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    ASSERT_TRUE(showOnSpots(w));
    SpotGrid* grid = OrderSpots::of(w)->grid();
    const SpotSheet& s = grid->sheet();
    // Open weekdays from the 8th on, where the line holds no spots yet.
    std::vector<int> open;
    for (int d = s.dayOf(QDate(2027, 1, 8)); d < s.dayCount(); ++d)
        if (s.isOpen(0, d))
            open.push_back(d);
    const std::vector<test::TypedSpotCell>& cases = test::typedSpotCells();
    ASSERT_GE(open.size(), cases.size());
    std::map<QString, qint64> spots = w.document().lines[0].spots;
    for (size_t i = 0; i < cases.size(); ++i) {
        const test::TypedSpotCell& c = cases[i];
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        test::typeIntoSpotCell(*grid, 0, open[i], typed);
        const QString refusal = c.refusal ? QString::fromUtf8(c.refusal) : c.text ? "次数必须是数字!" : QString();
        EXPECT_EQ(seams.messages.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        EXPECT_EQ(s.count(0, open[i]), c.spots);
        EXPECT_EQ(grid->model()->index(0, SpotModel::dayColumn(open[i])).data().toString(),
                  c.spots ? QString::number(c.spots) : QString());
        if (c.spots > 0)
            spots[s.date(open[i]).toString("yyyyMMdd")] = c.spots;
    }
    EXPECT_EQ(w.document().lines[0].spots, spots);
    w.document().payments[0].cost = w.document().header.costNet;  // the plan follows the new amount
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    auto back = store().load(saved->orderId);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->lines[0].spots, spots);
}

// Each line's spots stand level with the line on screen: the spot header
// is as high as the line grid's two header rows.
// A user without client prices changes the spots: the totals follow them
// in the document and in the save, while their boxes stay empty.
TEST_P(OrderSpotsTest, HiddenTotalsStayEmptyAndSaveRight)
{
    orders::OrderDocument order = sampleOrder();
    order.lines[0].startTime = "0800";
    order.lines[0].endTime = "0830";
    auto saved = store().save(order, orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    session().blnCostShowClient = false;
    session().intFlowPayment = 99;  // the plan need not match the new amount
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    ASSERT_TRUE(w.loaded());
    SpotModel* m = OrderSpots::of(w)->grid()->model();
    const SpotSheet& s = m->sheet();
    ASSERT_TRUE(m->setData(m->index(0, col(s, 7)), "4"));
    const orders::OrderHeader& h = w.document().header;
    const Money cost = h.cost;
    EXPECT_NE(cost, Money::fromInt(5000));  // recomputed from the spots
    EXPECT_EQ(h.discount, Money::fromInt(1000));
    EXPECT_EQ(h.costNet, cost - Money::fromInt(1000));
    for (const char* name : {"txtField_17", "txtField_18", "txtField_19"})
        EXPECT_EQ(w.findChild<QLineEdit*>(name)->text(), "") << name;
    EXPECT_EQ(w.findChild<QLineEdit*>("txtField_22")->text(), "8");
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost FROM ad_Order")), cost);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Discount FROM ad_Order")), Money::fromInt(1000));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost_Net FROM ad_Order")), cost - Money::fromInt(1000));
}

TEST_P(OrderSpotsTest, SpotRowsStandLevelWithTheirLines)
{
    auto saved = store().save(sampleOrder(), orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    w.findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    w.show();
    QCoreApplication::processEvents();
    QTableView* lines = w.lineGrid()->grid()->view();
    QTableView* spots = OrderSpots::of(w)->grid()->view();
    EXPECT_EQ(spots->horizontalHeader()->height(), lines->horizontalHeader()->height());
    for (int row : {0, 1}) {
        const QRect line = lines->visualRect(lines->model()->index(row, 1));
        const QRect spot = spots->visualRect(spots->model()->index(row, 1));
        EXPECT_EQ(spots->viewport()->mapTo(&w, spot.topLeft()).y(), lines->viewport()->mapTo(&w, line.topLeft()).y())
            << "row " << row;
    }
}

TEST_P(OrderSpotsTest, RatecardLinesFromTheLineMenu)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (1, 'TV1', 15, '15秒')"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard (Ratecard_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Is_Active) "
                          "VALUES ('R1', 'TV1', 7, '20261201', '20271231', 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, Daypart_ID, Start_Time, End_Time, "
                          "Program_Name, Dayofweek, Length_ID, Price, Discount) "
                          "VALUES ('R1', 1, 501, '1900', '1930', '价目新闻', '一二三四五六日', 1, 1000, 0.5)"));
    auto saved = store().save(sampleOrder(), orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    grid::Grid* lines = w.lineGrid()->grid();
    lines->setCurrentCell(2, lines->columnByKey("Program_Name"));  // the entry row
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<RatecardPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->grid()->rowCount(), 1);
        picker->setTicked(0, true);
        picker->accept();
    });
    w.findChild<QAction*>("mnuRatecard")->trigger();
    const orders::OrderDocument& doc = w.document();
    ASSERT_EQ(doc.lines.size(), 3u);
    EXPECT_EQ(doc.lines[2].programName, "价目新闻");
    EXPECT_EQ(doc.lines[2].priceNet, Money::fromInt(500));
    EXPECT_EQ(w.lineGrid()->text(2, "Program_Name"), "价目新闻");
    const SpotSheet& s = OrderSpots::of(w)->grid()->sheet();
    ASSERT_EQ(s.rowCount(), 3);
    EXPECT_TRUE(s.isOpen(2, s.dayOf(QDate(2027, 1, 9))));
    EXPECT_TRUE(doc.changes.lines);

    // A package from the same menu, standing on the first line: its block goes below it.
    ASSERT_TRUE(db().exec("INSERT INTO s_Package (Package_ID, Package_Name, Media_ID, Vendor_ID, Start_Date, Discount, "
                          "Is_Active) VALUES ('PK1', '黄金', 'TV1', 7, '20261201', 0.5, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Package_Detail (Package_ID, Item, Media_ID, Program_Name, Dayofweek) "
                          "VALUES ('PK1', 1, 'TV1', '套播一', '一二三四五六日')"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Package_Price (Package_ID, Length_ID, Price) VALUES ('PK1', 1, 800)"));
    lines->setCurrentCell(0, lines->columnByKey("Program_Name"));
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<PackagePicker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->confirm());
        picker->accept();
    });
    w.findChild<QAction*>("mnuPackage")->trigger();
    ASSERT_EQ(doc.lines.size(), 5u);
    EXPECT_TRUE(doc.lines[1].isPackageHeader());
    EXPECT_EQ(doc.lines[1].priceNet, Money::fromInt(400));
    EXPECT_EQ(doc.lines[2].programName, "套播一");
    EXPECT_EQ(doc.lines[2].version, "A");
    EXPECT_EQ(w.lineGrid()->text(1, "Program_Name"), "黄金");
    ASSERT_EQ(s.rowCount(), 5);
    EXPECT_TRUE(s.isOpen(1, 0));  // a package header takes counts on every day

    // Typing 2 on the header fills the item's open empty cells, and the order's totals follow.
    SpotModel* m = OrderSpots::of(w)->grid()->model();
    ASSERT_TRUE(m->setData(m->index(1, SpotModel::dayColumn(s.dayOf(QDate(2027, 1, 12)))), "2"));
    EXPECT_EQ(doc.lines[2].spots.at("20270112"), 2);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(5 + 2));
}

// A quantity books its spots on one spot row and the order totals them in
// its header, both INTEGER columns: a quantity whose count (rounded halves
// to even) a row cannot hold is refused naming 数量, as typed into its cell
// and at the save of a document made otherwise; a total the header cannot
// hold is refused naming 播出次数 at the save, in either mode. Nothing
// wraps, and a refused save writes nothing.
TEST_P(OrderSpotsTest, SpotsBeyondTheirColumnsAreRefusedAtTheCellAndTheSave)
{
    session().intFlowPayment = 99;  // the plan need not follow the amounts
    const QString rowFull = QStringLiteral("数量不能大于2,147,483,647.49!");
    const QString totalFull = QStringLiteral("播出次数不能大于2,147,483,647!");
    struct Case {
        const char* qty;
        const char* spots;  // the count stored; null: refused
    } cases[] = {
        {"2147483647", "2147483647"},
        {"2147483647.49", "2147483647"},
        {"2147483647.5", nullptr},
        {"2147483648", nullptr},
        {"3000000000", nullptr},
        {"4294967297", nullptr},
    };
    const auto nothingWritten = [this](int orders, int spotRows) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order"), orders);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot"), spotRows);
    };

    // The store, given documents made outside the window.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("saved ") + c.qty);
        const int orders = count("SELECT COUNT(*) FROM ad_Order");
        const int spotRows = count("SELECT COUNT(*) FROM ad_Order_Spot");
        const auto saved = store().save(quantityOrder({c.qty}), orders::FlowSteps{});
        if (!c.spots) {
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(saved.error().text, rowFull);
            nothingWritten(orders, spotRows);
            continue;
        }
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(stored(saved->orderId),
                  QStringList({Money::fromString(c.qty).toPlain(2) + "=" + c.spots, QString("Spots ") + c.spots}));
    }
    const int orders = count("SELECT COUNT(*) FROM ad_Order");
    const int spotRows = count("SELECT COUNT(*) FROM ad_Order_Spot");
    const orders::OrderDocument twoLines = quantityOrder({"2000000000", "2000000000"});
    EXPECT_EQ(twoLines.header.spots, k7::Held<qint64>(4000000000LL));
    auto refused = store().save(twoLines, orders::FlowSteps{});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, totalFull);
    nothingWritten(orders, spotRows);

    // Day mode: counts a grid takes, beyond the column together. They are
    // not marked changed, so a save that let the total through would write
    // the header alone, not billions of rows.
    auto day = store().save(sampleOrder(), orders::FlowSteps{});
    ASSERT_TRUE(day.ok());
    auto loaded = store().load(day->orderId);
    ASSERT_TRUE(loaded.ok());
    orders::OrderDocument dayDoc = std::move(loaded.value());
    dayDoc.lines[0].spots = {{"20270106", 32767}, {"20270107", 2147483647}};
    applyTotals(dayDoc);
    EXPECT_EQ(dayDoc.header.spots, k7::Held<qint64>(2147483647LL + 32767 + 2));
    dayDoc.changes.modified = true;
    refused = store().save(dayDoc, orders::FlowSteps{});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, totalFull);
    EXPECT_EQ(db().scalar("SELECT Spots FROM ad_Order WHERE Order_ID = ?", {day->orderId}).toString(), "5");

    // The window: a quantity as typed into its cell, then saved.
    auto one = store().save(quantityOrder({"1"}), orders::FlowSteps{});
    ASSERT_TRUE(one.ok());
    {
        orders::OrderEditor w(orders::OrderOpen{one->orderId});
        ASSERT_TRUE(w.loaded());
        ASSERT_FALSE(w.document().daySpots);
        grid::Grid* g = w.lineGrid()->grid();
        QStringList held = stored(one->orderId);
        for (const Case& c : cases) {
            const QString typed = QString::fromLatin1(c.qty);
            SCOPED_TRACE("typed " + typed.toStdString());
            seams.messages.clear();
            ASSERT_TRUE(test::pasteIntoCell(*g, 0, "Qty", typed));
            if (c.spots) {
                EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
                EXPECT_EQ(w.document().header.spots, k7::Held<qint64>(QString(c.spots).toLongLong()));
                ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
                held = QStringList({Money::fromString(c.qty).toPlain(2) + "=" + c.spots, QString("Spots ") + c.spots});
            } else {
                EXPECT_EQ(seams.messages.texts(), QStringList{rowFull});
                EXPECT_EQ(test::giveUpRefusedEntry(*g), typed);
                EXPECT_EQ(w.document().header.spots, k7::Held<qint64>(2147483647));
            }
            EXPECT_EQ(stored(one->orderId), held);
        }
    }

    // Two lines, each within its row, beyond the header together.
    auto two = store().save(quantityOrder({"1", "1"}), orders::FlowSteps{});
    ASSERT_TRUE(two.ok());
    orders::OrderEditor w(orders::OrderOpen{two->orderId});
    ASSERT_TRUE(w.loaded());
    grid::Grid* g = w.lineGrid()->grid();
    seams.messages.clear();
    for (int row : {0, 1})
        ASSERT_TRUE(test::pasteIntoCell(*g, row, "Qty", "2000000000"));
    EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(w.findChild<QLineEdit*>("txtField_22")->text(), "4000000000");
    EXPECT_FALSE(w.save());
    EXPECT_EQ(seams.messages.texts(), QStringList{totalFull});
    EXPECT_EQ(stored(two->orderId), QStringList({"1.00=1", "1.00=1", "Spots 2"}));
}

// The order's spot limit in its window: "输入档次" with the largest count
// over the whole grid, a count typed into a cell and a block pasted with
// Ctrl+V, each beyond the limit, are refused whole with the message naming
// the total they would make; the cells keep their counts and nothing
// reaches the order. What stays within it is taken.
TEST_P(OrderSpotsTest, EntriesBeyondTheOrdersSpotLimitAreRefusedWhole)
{
    auto saved = store().save(sampleOrder(), orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    ASSERT_TRUE(showOnSpots(w));
    SpotGrid* grid = OrderSpots::of(w)->grid();
    const SpotSheet& s = grid->sheet();
    const auto spotsOf = [&w] {
        std::vector<std::map<QString, qint64>> out;
        for (const orders::OrderLine& l : w.document().lines) out.push_back(l.spots);
        return out;
    };

    // Every open cell at 32,767, the closed ones as they are.
    qint64 filled = 0;
    for (int r = 0; r < s.rowCount(); ++r)
        for (int d = 0; d < s.dayCount(); ++d)
            filled += s.isOpen(r, d) ? SpotSheet::MaxCount : s.count(r, d);
    ASSERT_GT(filled, orders::kMaxOrderSpots);
    const auto before = spotsOf();
    grid->setCountPrompt([](QWidget*, const QString&, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("32767");
    });
    grid->view()->setFocus();
    grid->setCurrentCell(0, s.dayOf(QDate(2027, 1, 8)));
    grid->view()->selectAll();
    auto* input = grid->spotMenu()->findChild<QAction*>("mnuSpot");
    ASSERT_NE(input, nullptr);
    input->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(seams.messages.texts(), QStringList{orders::spotLimitMessage(filled)});
    EXPECT_EQ(spotsOf(), before);
    EXPECT_EQ(s.orderSpots(), 5);
    EXPECT_FALSE(w.document().changes.spots);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtField_22")->text(), "5");

    // Typed day by day from the 8th: the tenth cell would pass the limit.
    std::vector<int> open;
    for (int d = s.dayOf(QDate(2027, 1, 8)); d < s.dayCount(); ++d)
        if (s.isOpen(0, d))
            open.push_back(d);
    ASSERT_GE(open.size(), 12u);
    for (size_t i = 0; i < 10; ++i) {
        seams.messages.clear();
        test::typeIntoSpotCell(*grid, 0, open[i], "32767");
        const bool beyond = i == 9;
        EXPECT_EQ(seams.messages.texts(), beyond ? QStringList{orders::spotLimitMessage(5 + 10LL * 32767)} : QStringList())
            << i;
        EXPECT_EQ(s.count(0, open[i]), beyond ? 0 : 32767) << i;
    }
    const qint64 typed = 5 + 9LL * 32767;  // the line's 3 and the slot line's 2 before
    EXPECT_EQ(orders::orderSpotRows(w.document()), typed);
    EXPECT_EQ(w.document().lines[0].spots.count(s.date(open[9]).toString("yyyyMMdd")), 0u);

    // A block of two counts at a Monday and Tuesday still empty.
    ASSERT_EQ(s.date(open[11]).dayOfWeek(), 1);
    seams.messages.clear();
    QApplication::clipboard()->setText("32767\t32767\r\n");
    grid->view()->setFocus();
    grid->setCurrentCell(0, open[11]);
    QTest::keyClick(grid->view(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(seams.messages.texts(), QStringList{orders::spotLimitMessage(typed + 2 * 32767)});
    EXPECT_EQ(s.count(0, open[11]), 0);
    EXPECT_EQ(s.count(0, open[12]), 0);
    EXPECT_EQ(orders::orderSpotRows(w.document()), typed);
}

// A line's weekday pop-up opened on the mask the line has stored and put
// away with no box ticked leaves the mask as stored, also one the boxes
// cannot show (not seven places, none) or would write in letters, and the
// order stays unchanged; a day ticked goes in and is saved.
TEST_P(OrderSpotsTest, AWeekdayPopupPutAwayLeavesTheStoredMask)
{
    orders::OrderDocument order = sampleOrder();
    order.lines[0].startTime = "0800";  // a line the window can save
    order.lines[0].endTime = "0830";
    auto saved = store().save(order, orders::FlowSteps{});
    ASSERT_TRUE(saved.ok());
    const QString maskOfLines = QStringLiteral("SELECT Dayofweek FROM ad_Order_Detail WHERE Order_ID = ? ORDER BY \"row\"");
    enum class Leave { Close, Enter, ClickAway };
    const struct {
        QVariant stored;
        bool doubleClick;
        Leave leave;
    } cases[] = {
        {"一三五", false, Leave::Close}, {"abc", false, Leave::Close},        {"1234567", false, Leave::Close},
        {"", false, Leave::Close},      {"", true, Leave::Close},          {"一三五", false, Leave::Enter},
        {"1234567", true, Leave::ClickAway}, {"一二三四五..", false, Leave::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Dayofweek = ? WHERE Order_ID = ?", {c.stored, saved->orderId}));
        orders::OrderEditor w(orders::OrderOpen{saved->orderId});
        ASSERT_TRUE(showOnSpots(w));
        grid::Grid* lines = w.lineGrid()->grid();
        const QVariant shown = lines->value(0, "Dayofweek");
        ASSERT_EQ(shown.toString(), c.stored.toString());
        seams.messages.clear();
        QSignalSpy edits(lines, &grid::Grid::cellChanged);
        QTableView* view = lines->view();
        lines->setCurrentCell(0, lines->columnByKey("Dayofweek"));
        if (c.doubleClick) {
            const QPoint at = view->visualRect(view->currentIndex()).center();
            lines->setCurrentCell(1, lines->columnByKey("Dayofweek"));  // the cell is clicked unselected
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::keyClick(view, Qt::Key_F2);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* popup = view->findChild<grid::WeekdayMaskEditor*>("cellEditor");
        ASSERT_NE(popup, nullptr);
        switch (c.leave) {
        case Leave::Close: QTest::mouseClick(popup->closeButton(), Qt::LeftButton); break;
        case Leave::Enter: QTest::keyClick(popup->box(0), Qt::Key_Return); break;
        case Leave::ClickAway:
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(lines->model()->index(0, lines->columnByKey("Program_Name"))).center());
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view->findChild<grid::WeekdayMaskEditor*>("cellEditor"), nullptr);
        const QVariant held = lines->value(0, "Dayofweek");
        EXPECT_TRUE(held.metaType() == shown.metaType() && held.isNull() == shown.isNull() && held == shown)
            << held.toString().toStdString();
        EXPECT_EQ(w.document().lines[0].dayOfWeek, c.stored.toString());
        EXPECT_EQ(edits.count(), 0);
        EXPECT_FALSE(w.isChanged());
        EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
        // Nothing to save: the stored masks stay as they were.
        EXPECT_FALSE(w.saveDocument());
        Recordset rs;
        ASSERT_TRUE(db().select(maskOfLines, {saved->orderId}, rs));
        for (int i = 0; i < rs.size(); ++i)
            EXPECT_EQ(rs.text(i, 0), c.stored.toString()) << i;
    }

    // A Saturday ticked goes into the line and its save.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Dayofweek = ? WHERE Order_ID = ?", {"一二三四五..", saved->orderId}));
    orders::OrderEditor w(orders::OrderOpen{saved->orderId});
    ASSERT_TRUE(showOnSpots(w));
    grid::Grid* lines = w.lineGrid()->grid();
    lines->setCurrentCell(0, lines->columnByKey("Dayofweek"));
    QTest::keyClick(lines->view(), Qt::Key_F2);
    auto* popup = lines->view()->findChild<grid::WeekdayMaskEditor*>("cellEditor");
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->box(6), Qt::LeftButton);
    QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
    EXPECT_EQ(lines->value(0, "Dayofweek").toString(), "一二三四五六.");
    EXPECT_EQ(w.document().lines[0].dayOfWeek, "一二三四五六.");
    EXPECT_TRUE(w.isChanged());
    ASSERT_TRUE(w.save()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(db().scalar(maskOfLines, {saved->orderId}).toString(), "一二三四五六.");
}

K7_DB_TEST_SUITE(OrderSpotsTest);
