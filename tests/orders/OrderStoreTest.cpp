#include "OrderFixture.h"
#include "support/HeldValues.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

#include <functional>
#include <thread>

using namespace k7;
using namespace k7::test;
using namespace orders;

namespace {

class OrderStoreTest : public OrderDbTest {
protected:
    // A new order saved, its numbers taken into the document.
    void saveNew(OrderDocument& doc)
    {
        auto saved = store().save(doc, FlowSteps{});
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        saved->apply(doc);
    }
};
K7_DB_TEST_SUITE(OrderStoreTest);

// Everything the save writes and the load reads back, one text per section.
QStringList describe(const OrderDocument& d)
{
    const OrderHeader& h = d.header;
    QStringList out;
    out << QStringList{h.orderId, h.marketId, h.marketName, h.mediaType, h.mediaTypeSys, QString::number(h.clientId),
                       h.clientName, QString::number(h.productId), h.productName, h.startDate, h.endDate,
                       QString::number(int(h.bookingStatus)), h.contractType, h.contractNo,
                       QString::number(h.contractFlag), h.contractDate, QString::number(h.contractFlag1),
                       h.contractDate1, h.paymentDeadline, h.bookingDeadline, h.ae, h.aeName, h.buyer,
                       h.adCommPercent.toPlain(4), h.agencyCommPercent.toPlain(4), h.taxPercent.toPlain(4),
                       QString::number(h.taxAd), QString::number(h.taxAgency), heldText(h.spots),
                       h.grps.toPlain(4), h.cost.toPlain(), h.discount.toPlain(), h.costNet.toPlain(),
                       QString::number(h.vendorId), h.remark}
               .join('|');
    for (const OrderVersion& v : d.versions)
        out << QStringList{v.version, QString::number(v.materialId), v.materialName, QString::number(v.newFlag),
                           heldText(v.length), v.remark}.join('|');
    for (const OrderPayment& p : d.payments)
        out << QStringList{QString::number(p.id), p.payment1, p.deadline, p.cost.toPlain(), QString::number(p.audited)}.join('|');
    for (const OrderLine& l : d.lines) {
        QStringList cells{QString::number(l.item), l.mediaId, l.mediaName, l.vendorName, QString::number(l.daypartId),
                          QString::number(l.daypartFlag), l.programName, l.startTime, l.dayOfWeek, l.version,
                          heldText(l.materialId), heldText(l.length), l.price.toPlain(4),
                          l.discount.toPlain(4), l.priceNet.toPlain(4), l.grps.toPlain(4), l.cField[0],
                          l.nField[4].toPlain(4)};
        for (const auto& [date, n] : l.spots) cells << date + "=" + QString::number(n);
        out << cells.join('|');
    }
    return out;
}

} // namespace

TEST_P(OrderStoreTest, FirstSaveWritesEveryPartAndReopensTheSame)
{
    OrderDocument doc = sampleOrder();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(saved->orderId, "BK261214001");
    saved->apply(doc);
    EXPECT_FALSE(doc.changes.modified);
    EXPECT_GT(doc.lines[0].item, 0);
    EXPECT_GT(doc.payments[0].id, 0);
    // 2 + 1 spots of the free line on two days, 2 on the slot line: one row per spot.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Spot = 1"), 5);
    EXPECT_EQ(count("SELECT MAX(ID) FROM ad_Order_Spot WHERE Show_Date = '20270106'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_User WHERE Order_ID = 'BK261214001' AND User_ID = 'ann' AND Item = 0"), 1);
    EXPECT_EQ(db().scalar("SELECT Audit_Result FROM ad_Order_Audit WHERE Order_ID = 'BK261214001'").toString().right(8),
              "  安 建立订单");
    EXPECT_EQ(db().scalar("SELECT Action_Name FROM Log WHERE Program_ID = 'Order'").toString(), "新增");
    // Stored forms: fractions for percentages, the category as chosen.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Agency_Comm FROM ad_Order")), Money::fromUnits(525));
    EXPECT_EQ(count("SELECT Booking_Status FROM ad_Order"), 1);
    EXPECT_EQ(count("SELECT Tax_Ad * 10 + Tax_Agency FROM ad_Order"), 10);
    // The slot line fits 30 seconds of capacity exactly (2 x 15) and is approved.
    EXPECT_TRUE(doc.lines[1].daypartFlag);
    EXPECT_FALSE(doc.lines[0].daypartFlag);

    auto loaded = store().load("BK261214001");
    ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
    EXPECT_EQ(describe(*loaded), describe(doc));
    EXPECT_EQ(loaded->mediaDeadlines.at("TV1"), "20270105");
    EXPECT_TRUE(loaded->daySpots);

    // A second new order the same day takes the next number.
    auto second = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->orderId, "BK261214002");
}

TEST_P(OrderStoreTest, FailureOnTheLastStatementLeavesNothing)
{
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_audit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                              "LANGUAGE plpgsql"));
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_audit BEFORE INSERT ON ad_Order_Audit FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_audit()"));
    } else {
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_audit BEFORE INSERT ON ad_Order_Audit "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    OrderDocument doc = sampleOrder();
    auto failed = store().save(doc, FlowSteps{});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, StoreError::Kind::Database);
    for (const char* table : {"ad_Order", "ad_Order_Detail", "ad_Order_Spot", "ad_Order_Payment", "ad_Order_Material",
                              "ad_Order_User", "Log"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;

    ASSERT_TRUE(db().exec("DROP TRIGGER refuse_audit" + QString(GetParam() == "postgres" ? " ON ad_Order_Audit" : "")));
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(saved->orderId, "BK261214001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot"), 5);
}

TEST_P(OrderStoreTest, LaterSavesRewriteOnlyWhatChangedAndKeepSpotResults)
{
    OrderDocument doc = sampleOrder();
    auto first = store().save(doc, FlowSteps{});
    ASSERT_TRUE(first.ok());
    first->apply(doc);
    const qint64 freeItem = doc.lines[0].item;
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag = 1, Show_Remark = '已播' WHERE Item = ? AND Show_Date = '20270107'",
                          {freeItem}));
    // A page block alone is a result too.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET C1 = 2, C2 = 1, C3 = 3, C4 = 4 WHERE Item = ? AND Show_Date = '20270106' "
                          "AND ID = 1",
                          {freeItem}));

    // Nothing changed: nothing written.
    auto idle = store().save(doc, FlowSteps{});
    ASSERT_TRUE(idle.ok());
    EXPECT_TRUE(idle->orderId.isEmpty());

    // One spot more on the 6th: the spots are rewritten, the aired one keeps its result.
    doc.lines[0].spots["20270106"] = 3;
    doc.changes.modified = doc.changes.spots = true;
    auto again = store().save(doc, FlowSteps{});
    ASSERT_TRUE(again.ok()) << again.error().text.toStdString();
    again->apply(doc);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Item = ?", {freeItem}), 4);
    EXPECT_EQ(db().scalar("SELECT Show_Remark FROM ad_Order_Spot WHERE Item = ? AND Show_Date = '20270107'", {freeItem}).toString(),
              "已播");
    Recordset block;
    ASSERT_TRUE(db().select("SELECT C1, C2, C3, C4 FROM ad_Order_Spot WHERE Item = ? AND Show_Date = '20270106' AND ID = 1",
                            {freeItem}, block));
    ASSERT_EQ(block.size(), 1);
    EXPECT_EQ(QStringList({block.text(0, 0), block.text(0, 1), block.text(0, 2), block.text(0, 3)}),
              QStringList({"2", "1", "3", "4"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Item = ? AND C1 <> 0", {freeItem}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM temp_ad_Order_Spot"), 0);

    // A new line and a removed one: kept numbers stay, the new one is numbered above.
    OrderLine added = doc.lines[0];
    added.item = 0;
    added.spots = {{"20270108", 1}};
    doc.lines.erase(doc.lines.begin());
    doc.lines.push_back(added);
    doc.changes.modified = doc.changes.lines = doc.changes.spots = true;
    auto third = store().save(doc, FlowSteps{});
    ASSERT_TRUE(third.ok()) << third.error().text.toStdString();
    third->apply(doc);
    EXPECT_GT(doc.lines[1].item, freeItem);
    auto loaded = store().load(doc.header.orderId);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(describe(*loaded), describe(doc));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Item = ?", {freeItem}), 0);
}

TEST_P(OrderStoreTest, PaymentPlanIsSavedAgainstWhatIsStored)
{
    OrderDocument doc = sampleOrder();
    doc.payments.push_back(OrderPayment{.payment1 = "尾款", .deadline = "20270131", .cost = Money::fromInt(1)});
    doc.payments.push_back(OrderPayment{.payment1 = "其他", .deadline = "20270131", .cost = Money::fromInt(2)});
    auto first = store().save(doc, FlowSteps{});
    ASSERT_TRUE(first.ok());
    first->apply(doc);
    const qint64 audited = doc.payments[0].id, invoiced = doc.payments[1].id, plain = doc.payments[2].id;
    // Finance audits one instalment and invoices another after the window read them.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Payment SET Audit_Flag = 1 WHERE ID = ?", {audited}));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (1, ?, 1)", {invoiced}));

    doc.payments[0].cost = Money::fromInt(9);  // the window still thinks it is open
    doc.removedPaymentIds = {invoiced};
    doc.payments.erase(doc.payments.begin() + 1);
    doc.changes.modified = doc.changes.payments = true;
    auto refused = store().save(doc, FlowSteps{});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Payment"), 3);

    doc.removedPaymentIds = {plain};
    doc.payments.pop_back();
    doc.payments.push_back(OrderPayment{.payment1 = "新增", .deadline = "20270115", .cost = Money::fromInt(3)});
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // The audited one keeps its state and amount; the invoiced one, not removed this time, stays; the new one is added.
    EXPECT_EQ(count("SELECT Audit_Flag FROM ad_Order_Payment WHERE ID = ?", {audited}), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost FROM ad_Order_Payment WHERE ID = ?", {audited})), Money::fromInt(4000));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Payment WHERE ID = ?", {invoiced}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Payment WHERE ID = ?", {plain}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Payment WHERE Payment1 = '新增'"), 1);
}

// An instalment is matched within its own order: one carrying another
// order's ID (its own removed meanwhile and the key given again) is refused
// in the program's words and nothing of either order is written; a day
// only the other order's instalment holds is held to no stored row and
// refused naming the field, in the window's check as in the save. Its own
// instalment with that day goes back as it was.
TEST_P(OrderStoreTest, AnInstalmentIsMatchedWithinItsOwnOrder)
{
    const bool pg = GetParam() == "postgres";
    const QString day = pg ? "00000000" : "2026-02-30";
    OrderDocument mine = sampleOrder(), other = sampleOrder();
    ASSERT_NO_FATAL_FAILURE(saveNew(mine));
    ASSERT_NO_FATAL_FAILURE(saveNew(other));
    const qint64 theirs = other.payments[0].id;
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Payment SET Deadline = ? WHERE ID = ?", {day, theirs}));
    const QString payments = "SELECT ID, Order_ID, Payment1, Deadline, Cost FROM ad_Order_Payment ORDER BY ID";
    const QString headers = "SELECT Order_ID, Project_Code FROM ad_Order ORDER BY Order_ID";
    const QStringList storedHeaders = rows(headers);
    const struct {
        const char* name;
        std::function<void(OrderDocument&)> change;
        const char16_t* why;
        bool checked;  // the window's check finds it before the save
    } cases[] = {
        {"another order's ID", [&](OrderDocument& d) { d.payments[0].id = theirs; }, u"数据已被更新,请重新查询!", false},
        {"another order's ID beside its own",
         [&](OrderDocument& d) {
             d.payments.push_back(d.payments[0]);
             d.payments[1].id = theirs;
             d.payments[0].cost = d.payments[1].cost = Money::fromInt(2000);
         },
         u"数据已被更新,请重新查询!", false},
        {"another order's ID and the day it holds",
         [&](OrderDocument& d) {
             d.payments[0].id = theirs;
             d.payments[0].deadline = day;
         },
         u"付款日期不是有效的日期!", true},
        {"its own instalment deleted meanwhile",
         [&](OrderDocument& d) {
             ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Payment WHERE ID = ?", {d.payments[0].id}));
         },
         u"数据已被更新,请重新查询!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = store().load(mine.header.orderId);
        ASSERT_TRUE(loaded.ok());
        OrderDocument doc = *loaded;
        doc.changes.modified = doc.changes.payments = true;
        doc.header.projectCode = "P-2";
        c.change(doc);
        const QStringList storedPayments = rows(payments);
        const IssueCheck checked = validateOrder(doc, FlowSteps{}, {}, &db());
        ASSERT_TRUE(checked.ok()) << checked.error().text.toStdString();
        ASSERT_EQ(checked->has_value(), c.checked);
        if (c.checked) {
            EXPECT_EQ((*checked)->message, QString::fromUtf16(c.why));
            EXPECT_EQ((*checked)->field, "Deadline");
        }
        const auto refused = store().save(doc, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, QString::fromUtf16(c.why));
        EXPECT_EQ(rows(payments), storedPayments);
        EXPECT_EQ(rows(headers), storedHeaders);
    }

    // The other order's own instalment keeps its day; its remark changes.
    auto loaded = store().load(other.header.orderId);
    ASSERT_TRUE(loaded.ok());
    OrderDocument doc = *loaded;
    doc.changes.modified = doc.changes.payments = true;
    doc.payments[0].payment1 = "尾款";
    const auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Payment1, Deadline FROM ad_Order_Payment WHERE ID = ?", {theirs}), QStringList{"尾款|" + day});
}

TEST_P(OrderStoreTest, ALineIsMatchedWithinItsOwnOrder)
{
    OrderDocument mine = sampleOrder(), other = sampleOrder();
    ASSERT_NO_FATAL_FAILURE(saveNew(mine));
    ASSERT_NO_FATAL_FAILURE(saveNew(other));
    const qint64 theirs = other.lines[0].item;
    const QString lines = "SELECT Item, Order_ID, Program_Name FROM ad_Order_Detail ORDER BY Item";
    const QString spots = "SELECT Item, Show_Date, ID FROM ad_Order_Spot ORDER BY Item, Show_Date, ID";
    const struct {
        const char* name;
        std::function<void(OrderDocument&)> change;
    } cases[] = {
        {"another order's line number", [&](OrderDocument& d) { d.lines[0].item = theirs; }},
        {"its own line deleted meanwhile",
         [&](OrderDocument& d) {
             ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item = ?", {d.lines[0].item}));
             ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail WHERE Item = ?", {d.lines[0].item}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = store().load(mine.header.orderId);
        ASSERT_TRUE(loaded.ok());
        OrderDocument doc = *loaded;
        doc.changes.modified = doc.changes.lines = true;
        doc.lines[0].programName = "改过的节目";
        c.change(doc);
        const QStringList storedLines = rows(lines), storedSpots = rows(spots);
        const auto refused = store().save(doc, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, QString::fromUtf16(u"数据已被更新,请重新查询!"));
        EXPECT_EQ(rows(lines), storedLines);
        EXPECT_EQ(rows(spots), storedSpots);
    }
}

// Spot rows an earlier version left under the number of a deleted line
// are never met by a new line: it draws a number above them, and the new
// order shows only its own spots.
TEST_P(OrderStoreTest, ANewLineMeetsNoSpotsLeftUnderAFreedNumber)
{
    OrderDocument first = sampleOrder();
    ASSERT_NO_FATAL_FAILURE(saveNew(first));
    const qint64 top = first.lines.back().item;
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (?, '20270110', 1, 1), "
                          "(?, '20270111', 1, 1)",
                          {top + 1, top + 3}));
    OrderDocument next = sampleOrder();
    ASSERT_NO_FATAL_FAILURE(saveNew(next));
    EXPECT_GT(next.lines.front().item, top + 3);
    auto again = store().load(next.header.orderId);
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(again->lines.size(), next.lines.size());
    for (size_t i = 0; i < next.lines.size(); ++i)
        EXPECT_EQ(again->lines[i].spots, sampleOrder().lines[i].spots);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Item IN (?, ?)", {top + 1, top + 3}), 2);
}

// The lines a save writes back are compared with the order as it stands
// once the save holds the order: another user's save that deletes a line
// makes this one wait, then refuse.
TEST_P(OrderStoreTest, ALineDeletedByASaveItWaitedForIsRefused)
{
    if (GetParam() != "postgres") GTEST_SKIP() << "SQLite has one writer at a time by itself";
    OrderDocument mine = sampleOrder();
    ASSERT_NO_FATAL_FAILURE(saveNew(mine));
    auto loaded = store().load(mine.header.orderId);
    ASSERT_TRUE(loaded.ok());
    OrderDocument doc = *loaded;
    doc.changes.modified = doc.changes.lines = true;
    doc.lines[0].programName = "改过的节目";
    const qint64 gone = doc.lines[0].item;

    // The other user's save, held inside its transaction after taking the
    // order and deleting its first line.
    Transaction first(db());
    ASSERT_TRUE(db().exec("UPDATE ad_Order SET Remark = 'B' WHERE Order_ID = ?", {mine.header.orderId}));
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot WHERE Item = ?", {gone}));
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail WHERE Item = ?", {gone}));
    std::optional<Result<SaveOutcome>> second;
    const UserContext u = user();
    SecondConnection other(testDb().settings(), [&](Database& db2) { second = OrderStore(db2, u).save(doc, FlowSteps{}); });
    EXPECT_EQ(other.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(first.commit());
    other.join();
    ASSERT_TRUE(second.has_value());
    ASSERT_FALSE(second->ok());
    EXPECT_EQ(second->error().text, QString::fromUtf16(u"数据已被更新,请重新查询!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Detail WHERE Item = ?", {gone}), 0);
    EXPECT_EQ(rows("SELECT Remark FROM ad_Order WHERE Order_ID = ?", {mine.header.orderId}), QStringList{"B"});
}

TEST_P(OrderStoreTest, ApprovalCountsTheLineAgainstCapacityOnEveryDate)
{
    // Slot 501 has 30 seconds on the 4th and 45 on the 5th.
    struct Try { std::map<QString, qint64> spots; bool approved; };
    const std::vector<Try> tries = {
        {{{"20270105", 3}}, true},                      // 45 of 45
        {{{"20270104", 1}}, true},                      // 15 of 30
        {{{"20270104", 2}}, false},                     // 15 booked + 30 > 30
        {{{"20270106", 1}}, false},                     // no capacity row that day
    };
    for (const Try& t : tries) {
        OrderDocument doc = sampleOrder();
        doc.lines.erase(doc.lines.begin());
        doc.lines[0].spots = t.spots;
        auto saved = store().save(doc, FlowSteps{});
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        saved->apply(doc);
        EXPECT_EQ(doc.lines[0].daypartFlag, t.approved) << t.spots.begin()->first.toStdString();
    }
    // With a resource step at 3 a new order (step 0) is not approved at all.
    OrderDocument doc = sampleOrder();
    doc.lines.erase(doc.lines.begin());
    doc.lines[0].spots = {{"20270104", 1}};
    auto saved = store().save(doc, FlowSteps{.daypart = 3});
    ASSERT_TRUE(saved.ok());
    saved->apply(doc);
    EXPECT_FALSE(doc.lines[0].daypartFlag);
}

TEST_P(OrderStoreTest, QuantityModeBooksTheQuantityOnTheStartDateAsTheTotalsCountIt)
{
    OrderDocument doc = sampleOrder();
    doc.daySpots = false;
    doc.lines[0].startDate = "20270110";
    doc.lines[0].qty = Money::fromUnits(35000);  // 3.5: no half spot; 4, as the header counts it
    doc.lines.pop_back();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const auto spotRows = [this] {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Show_Date, ID, Spot FROM ad_Order_Spot", {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) out << rs.text(i, 0) + "/" + rs.text(i, 1) + "/" + rs.text(i, 2);
        return out;
    };
    EXPECT_EQ(spotRows(), QStringList{"20270110/1/4"});

    // A quantity changed later takes its row along: the lines make the rows.
    saved->apply(doc);
    doc.lines[0].qty = Money::fromInt(7);
    doc.changes = {.modified = true, .lines = true};
    ASSERT_TRUE(store().save(doc, FlowSteps{}).ok());
    EXPECT_EQ(spotRows(), QStringList{"20270110/1/7"});
}

TEST_P(OrderStoreTest, MissingPartsReadAsADeletedOrder)
{
    OrderDocument doc = sampleOrder();
    auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(db().exec("DELETE FROM m_Product"));
    auto loaded = store().load(saved->orderId);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(store().load("NOPE").error().text, "数据已被删除,请重新查询!");
}

TEST_P(OrderStoreTest, TwoUsersSavingAtOnceNeitherCollideNorOverbook)
{
    if (GetParam() != "postgres") GTEST_SKIP() << "two real connections need the shared server";
    // Each order books 30 seconds on the 4th, where only 30 exist.
    std::vector<Result<SaveOutcome>> results(2, StoreError::refused("not run"));
    auto run = [&](int i) {
        Database other;
        ASSERT_TRUE(other.open(testDb().settings()));
        UserContext u = user();
        OrderStore s(other, u);
        OrderDocument doc = sampleOrder();
        doc.lines.erase(doc.lines.begin());
        doc.lines[0].spots = {{"20270104", 2}};
        results[size_t(i)] = s.save(doc, FlowSteps{});
        other.close();
    };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot"));
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
        ASSERT_TRUE(results[0].ok()) << results[0].error().text.toStdString();
        ASSERT_TRUE(results[1].ok()) << results[1].error().text.toStdString();
        EXPECT_NE(results[0]->orderId, results[1]->orderId);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Detail WHERE Daypart_Flag = 1"), 1) << "round " << round;
    }
}

// A value its column cannot hold is refused, naming the field, before
// anything is written, the same on either engine; what just fits is stored,
// and a computed amount goes in with its column's decimals.
TEST_P(OrderStoreTest, ValuesBeyondTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        std::function<void(OrderDocument&)> change;
        const char16_t* why;
    } cases[] = {
        {[](OrderDocument& d) { d.header.remark = QString(501, u'注'); }, u"注意事项不能超过500个字符!"},
        {[](OrderDocument& d) { d.header.orderRemark = QString(501, u'订'); }, u"订位说明不能超过500个字符!"},
        {[](OrderDocument& d) { d.header.contractNo = QString(51, u'合'); }, u"合同编号不能超过50个字符!"},
        {[](OrderDocument& d) { d.versions[1].remark = QString(201, u'版'); }, u"备注不能超过200个字符!"},
        {[](OrderDocument& d) { d.payments[0].remark = QString(201, u'付'); }, u"备注不能超过200个字符!"},
        {[](OrderDocument& d) { d.lines[1].programName = QString(51, u'节'); }, u"节目名称不能超过50个字符!"},
        {[](OrderDocument& d) { d.lines[0].pib = QString(51, u'指'); }, u"指定位置不能超过50个字符!"},
        {[](OrderDocument& d) { d.lines[0].version = QString(11, u'V'); }, u"版本不能超过10个字符!"},
        {[](OrderDocument& d) { d.lines[0].discount = Money::fromInt(100000); }, u"客户折扣不能大于99,999.9999!"},
        {[](OrderDocument& d) { d.lines[0].price = Money::fromInt(100000000000000LL); },
         u"客户报价不能大于9,999,999,999,999.99!"},
        {[](OrderDocument& d) { d.header.cost = Money::overflow(); }, u"订单总金额超出了可以保存的范围!"},
        {[](OrderDocument& d) { d.header.costNet = -Money::fromInt(100000000000000LL); },
         u"合同金额不能小于-9,999,999,999,999.99!"},
    };
    for (const Case& c : cases) {
        const QString why = QString::fromUtf16(c.why);
        SCOPED_TRACE(why.toStdString());
        OrderDocument doc = sampleOrder();
        c.change(doc);
        const auto saved = store().save(doc, FlowSteps{});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(saved.error().text, why);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order") + count("SELECT COUNT(*) FROM ad_Order_Detail"), 0);
    }

    OrderDocument doc = sampleOrder();
    doc.header.remark = QString(500, u'注');
    doc.lines[1].programName = QString(50, u'节');
    doc.lines[0].priceNet = Money::fromUnits(123456);  // 12.3456 as computed
    doc.lines[0].grps = Money::fromUnits(12345);
    const auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const auto back = store().load(saved->orderId);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->header.remark, doc.header.remark);
    EXPECT_EQ(back->lines[1].programName, doc.lines[1].programName);
    EXPECT_EQ(back->lines[0].priceNet.toPlain(4), "12.3500");
    EXPECT_EQ(back->lines[0].grps.toPlain(4), "1.2345");
}

// Totals that cannot be held are refused as for a new order, whatever the
// stored totals: an overflow never passes as the unchanged value.
TEST_P(OrderStoreTest, TotalsThatCannotBeHeldAreRefusedOverStoredOnes)
{
    OrderDocument first = sampleOrder();
    first.header.cost = first.header.discount = first.header.costNet = Money();
    first.payments.clear();
    const auto saved = store().save(first, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const QStringList before = rows("SELECT Cost, Cost_Net FROM ad_Order");

    auto loaded = store().load(saved->orderId);
    ASSERT_TRUE(loaded.ok());
    OrderDocument doc = *loaded;
    doc.changes.modified = doc.changes.lines = true;
    // One line at the largest price with 100 spots, totalled as the window does.
    doc.lines[0].price = doc.lines[0].priceNet = Money::amountLimit();
    doc.header.cost = doc.header.costNet = doc.lines[0].priceNet * 100;
    ASSERT_FALSE(doc.header.cost.fits());
    for (const Money& total : {Money::overflow(), doc.header.cost}) {
        doc.header.cost = doc.header.costNet = total;
        const auto refused = store().save(doc, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(refused.error().text.left(5), "订单总金额");
        EXPECT_EQ(rows("SELECT Cost, Cost_Net FROM ad_Order"), before);
    }
}

// Every date the order writes takes a day that exists or nothing is written,
// refused naming the field as the window shows it, on either engine.
TEST_P(OrderStoreTest, EveryDateTakesADayThatExistsOrNothingIsWritten)
{
    const struct {
        const char16_t* field;
        std::function<void(OrderDocument&, const QString&)> set;
    } dates[] = {
        {u"广告周期开始", [](OrderDocument& d, const QString& v) { d.header.startDate = v; }},
        {u"广告周期结束", [](OrderDocument& d, const QString& v) { d.header.endDate = v; }},
        {u"合同已签日期", [](OrderDocument& d, const QString& v) { d.header.contractDate = v; }},
        {u"合同递出日期", [](OrderDocument& d, const QString& v) { d.header.contractDate1 = v; }},
        {u"合同收到日期", [](OrderDocument& d, const QString& v) { d.header.contractDate2 = v; }},
        {u"付款截止", [](OrderDocument& d, const QString& v) { d.header.paymentDeadline = v; }},
        {u"下单截止", [](OrderDocument& d, const QString& v) { d.header.bookingDeadline = v; }},
        {u"串带截止", [](OrderDocument& d, const QString& v) { d.header.materialDeadline = v; }},
        {u"付款日期", [](OrderDocument& d, const QString& v) { d.payments[0].deadline = v; }},
        {u"开始日期", [](OrderDocument& d, const QString& v) { d.lines[1].startDate = v; }},
        {u"结束日期", [](OrderDocument& d, const QString& v) { d.lines[1].endDate = v; }},
        {u"播出日期", [](OrderDocument& d, const QString& v) { d.lines[1].spots[v] = 1; }},
    };
    const auto written = [this] {
        return count("SELECT COUNT(*) FROM ad_Order") + count("SELECT COUNT(*) FROM ad_Order_Detail") +
               count("SELECT COUNT(*) FROM ad_Order_Payment") + count("SELECT COUNT(*) FROM ad_Order_Spot");
    };
    for (const auto& d : dates) {
        const QString field = QString::fromUtf16(d.field);
        SCOPED_TRACE(field.toStdString());
        for (const QString& day : test::notDates()) {
            SCOPED_TRACE(day.toStdString());
            OrderDocument doc = sampleOrder();
            d.set(doc, day);
            const auto saved = store().save(doc, FlowSteps{});
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(saved.error().text, field + "不是有效的日期!");
            EXPECT_EQ(written(), 0);
        }
    }
    OrderDocument doc = sampleOrder();
    for (const auto& d : dates)
        d.set(doc, "20270115");
    const auto saved = store().save(doc, FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Start_Date, End_Date, Contract_Date, Contract_Date1, Contract_Date2, Payment_Deadline, "
                   "Booking_Deadline, Material_Deadline FROM ad_Order"),
              QStringList{QStringList(8, "20270115").join('|')});
    EXPECT_EQ(rows("SELECT Deadline FROM ad_Order_Payment"), QStringList{"20270115"});
    EXPECT_EQ(rows("SELECT Start_Date, End_Date FROM ad_Order_Detail WHERE Daypart_ID = 501"),
              QStringList{"20270115|20270115"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Show_Date = '20270115'"), 1);
}

// A value stored earlier than the columns take today (an older version's
// wider column, a day written by hand) is written back as it is by a save
// that changes something else, every part rewritten; typed anew, or into a
// new line, it is refused naming its field.
TEST_P(OrderStoreTest, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    const auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const QString id = saved->orderId;
    const bool pg = GetParam() == "postgres";
    // The wider columns of an older version; SQLite keeps any length anyway.
    for (const char* sql : {"ALTER TABLE ad_Order ALTER COLUMN Order_Remark TYPE VARCHAR(1000)",
                            "ALTER TABLE ad_Order_Detail ALTER COLUMN Program_Name TYPE VARCHAR(100)",
                            "ALTER TABLE ad_Order_Material ALTER COLUMN Remark TYPE VARCHAR(1000)"}) {
        if (pg) {
            ASSERT_TRUE(db().exec(sql)) << sql;
        }
    }
    const QString remark(600, u'订'), program(60, u'节'), versionRemark(300, u'版');
    const QString day = pg ? "00000000" : "2026-02-30";
    for (const auto& [sql, values] : std::vector<std::pair<const char*, QVariantList>>{
             {"UPDATE ad_Order SET Order_Remark = ?, Contract_Date2 = ? WHERE Order_ID = ?", {remark, day, id}},
             {"UPDATE ad_Order_Detail SET Program_Name = ?, End_Date = ? WHERE Order_ID = ? AND Daypart_ID = 0",
              {program, day, id}},
             {"UPDATE ad_Order_Material SET Remark = ? WHERE Order_ID = ? AND Version = 'B'", {versionRemark, id}},
             {"UPDATE ad_Order_Payment SET Deadline = ? WHERE Order_ID = ?", {day, id}},
             {"UPDATE ad_Order_Spot SET Show_Date = ? WHERE Show_Date = '20270107'", {day}},
         })
        ASSERT_TRUE(db().exec(sql, values)) << sql;

    const auto changed = [&](const std::function<void(OrderDocument&)>& change) {
        auto loaded = store().load(id);
        EXPECT_TRUE(loaded.ok());
        OrderDocument doc = *loaded;
        doc.changes = {true, true, true, true, true};
        doc.header.projectCode = "P-2";
        change(doc);
        return store().save(doc, FlowSteps{});
    };
    const QString stored = "SELECT O.Order_Remark, O.Contract_Date2, O.Project_Code, D.Program_Name, D.End_Date, "
                           "P.Deadline, M.Remark FROM ad_Order O "
                           "INNER JOIN ad_Order_Detail D ON D.Order_ID = O.Order_ID AND D.Daypart_ID = 0 "
                           "INNER JOIN ad_Order_Payment P ON P.Order_ID = O.Order_ID "
                           "INNER JOIN ad_Order_Material M ON M.Order_ID = O.Order_ID AND M.Version = 'B'";
    const QStringList before = rows(stored);
    const struct {
        const char16_t* why;
        std::function<void(OrderDocument&)> change;
    } typedAnew[] = {
        {u"订位说明不能超过500个字符!", [](OrderDocument& d) { d.header.orderRemark += u'改'; }},
        {u"合同收到日期不是有效的日期!", [](OrderDocument& d) { d.header.contractDate2 = "20261301"; }},
        {u"备注不能超过200个字符!", [](OrderDocument& d) { d.versions[1].remark = QString(201, u'改'); }},
        {u"付款日期不是有效的日期!", [](OrderDocument& d) { d.payments[0].deadline = "0000-00-00"; }},
        {u"节目名称不能超过50个字符!", [](OrderDocument& d) { d.lines[0].programName = QString(51, u'改'); }},
        {u"结束日期不是有效的日期!", [](OrderDocument& d) { d.lines[0].endDate = "20260230"; }},
        {u"节目名称不能超过50个字符!",
         [](OrderDocument& d) {
             d.lines.push_back(d.lines[0]);  // a new line: nothing stored holds its values
             d.lines.back().item = 0;
             d.lines.back().endDate = "20270110";
         }},
        {u"播出日期不是有效的日期!", [](OrderDocument& d) { d.lines[1].spots["20261301"] = 1; }},
    };
    for (const auto& c : typedAnew) {
        const QString why = QString::fromUtf16(c.why);
        SCOPED_TRACE(why.toStdString());
        const auto refused = changed(c.change);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, why);
        EXPECT_EQ(rows(stored), before);
    }

    const auto kept = changed([](OrderDocument&) {});
    ASSERT_TRUE(kept.ok()) << kept.error().text.toStdString();
    const QStringList expected{remark, day, "P-2", program, day, day, versionRemark};
    EXPECT_EQ(rows(stored), QStringList{expected.join('|')});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Show_Date = ?", {day}), 1);
}

// A stored row the checks cannot read (its table is gone) is the database's
// failure, not a value the user could mend: the save fails as a database
// error and nothing of the order changes, for the header, a line and a
// spot's day alike.
TEST_P(OrderStoreTest, AStoredRowThatCannotBeReadFailsTheSaveAsTheDatabasesError)
{
    const auto first = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(first.ok()) << first.error().text.toStdString();
    const auto loaded = store().load(first->orderId);
    ASSERT_TRUE(loaded.ok());
    const QStringList before = describe(*loaded);
    const struct {
        const char* table;
        std::function<void(OrderDocument&)> change;
    } cases[] = {
        {"ad_Order", [](OrderDocument& d) { d.header.orderRemark = QString(501, u'订'); }},
        {"ad_Order_Detail", [](OrderDocument& d) { d.lines[1].programName = QString(51, u'节'); }},
        {"ad_Order_Spot", [](OrderDocument& d) { d.lines[0].spots["20261301"] = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        OrderDocument doc = *loaded;
        doc.changes = {true, true, true, true, true};
        c.change(doc);
        {
            const test::HiddenTable hidden(db(), c.table);
            const auto saved = store().save(doc, FlowSteps{});
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Database) << saved.error().text.toStdString();
            EXPECT_FALSE(saved.error().text.isEmpty());
        }
        const auto again = store().load(first->orderId);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(describe(*again), before);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '编辑'"), 0);
    }
}

// A day's spots are its stored rows summed: beyond 32 bits they load whole,
// into the line's day and its total, as they are stored.
TEST_P(OrderStoreTest, ADaysSpotsBeyondThirtyTwoBitsLoadWhole)
{
    const auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const qint64 item = count("SELECT Item FROM ad_Order_Detail WHERE Daypart_ID = 501");
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 2000000000 WHERE Item = ?", {item}));
    const auto loaded = store().load(saved->orderId);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
    const OrderLine& slot = loaded->lines[1];
    ASSERT_EQ(slot.daypartId, 501);
    EXPECT_EQ(slot.spots, (std::map<QString, qint64>{{"20270104", 4000000000LL}}));
    EXPECT_EQ(slot.spotTotal(), 4000000000LL);
}

// Spots beyond the order's limit are refused by the store before anything
// is read, deleted or written, their rows never made: a new order and a
// stored one alike, just beyond and far beyond, the stored version unchanged.
TEST_P(OrderStoreTest, SpotsBeyondTheLimitAreRefusedBeforeAnythingIsWritten)
{
    const auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const QString spotRows = "SELECT S.Item, S.Show_Date, S.ID, S.Spot FROM ad_Order_Spot S ORDER BY S.Item, S.Show_Date, S.ID";
    const QString headers = "SELECT Order_ID, Spots, Remark FROM ad_Order ORDER BY Order_ID";
    const QStringList spotsBefore = rows(spotRows), headersBefore = rows(headers);
    auto loaded = store().load(saved->orderId);
    ASSERT_TRUE(loaded.ok());

    // Each day of January at the most a cell takes, on `lines` copies of the free line.
    const auto full = [](OrderDocument doc, int lines, int days) {
        OrderLine line = doc.lines[0];
        line.item = 0;
        line.spots.clear();
        for (int d = 1; d <= days; ++d) line.spots[QDate(2027, 1, d).toString("yyyyMMdd")] = 32767;
        doc.lines.assign(size_t(lines), line);
        doc.changes.modified = doc.changes.spots = doc.changes.lines = true;
        return doc;
    };
    OrderDocument oneMore = *loaded;
    oneMore.lines[0].spots = {{"20270106", kMaxOrderSpots - 2 + 1}};
    oneMore.header.remark = "不应写入";
    oneMore.changes.modified = oneMore.changes.spots = true;
    struct Case {
        const char* name;
        OrderDocument doc;
        qint64 spots;
    } cases[] = {
        {"new, 10 days of one line", full(sampleOrder(), 1, 10), 10 * 32767},
        {"new, 100 lines × 31 days", full(sampleOrder(), 100, 31), 100LL * 31 * 32767},
        {"stored, one beyond", oneMore, kMaxOrderSpots + 1},
        {"stored, 100 lines × 31 days", full(*loaded, 100, 31), 100LL * 31 * 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(orderSpotRows(c.doc), c.spots);
        const auto refused = store().save(c.doc, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(refused.error().text, spotLimitMessage(c.spots));
        EXPECT_EQ(rows(spotRows), spotsBefore);
        EXPECT_EQ(rows(headers), headersBefore);
    }
}

// An order stored beyond the limit (by hand) loads whole; a save that keeps
// its spot rows keeps them, one that rewrites them is held to the limit and
// passes once they are brought down.
TEST_P(OrderStoreTest, AnOrderStoredBeyondTheLimitLoadsAndKeepsItsSpots)
{
    const auto saved = store().save(sampleOrder(), FlowSteps{});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    const qint64 item = count("SELECT Item FROM ad_Order_Detail WHERE Daypart_ID = 501");
    // Its two rows of the 4th stand for 400 000 spots each.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot = 400000 WHERE Item = ?", {item}));
    const QString spotRows = "SELECT S.Item, S.Show_Date, S.ID, S.Spot FROM ad_Order_Spot S ORDER BY S.Item, S.Show_Date, S.ID";
    const QStringList before = rows(spotRows);
    auto loaded = store().load(saved->orderId);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
    OrderDocument doc = *loaded;
    ASSERT_EQ(orderSpotRows(doc), 800000 + 3);

    doc.header.remark = "只改表头";
    doc.changes.modified = true;
    ASSERT_TRUE(store().save(doc, FlowSteps{}).ok());
    EXPECT_EQ(rows(spotRows), before);
    EXPECT_EQ(db().scalar("SELECT Remark FROM ad_Order WHERE Order_ID = ?", {saved->orderId}).toString(), "只改表头");

    doc.lines[1].spots = {{"20270104", 500000}};
    doc.changes.spots = true;
    auto refused = store().save(doc, FlowSteps{});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, spotLimitMessage(500000 + 3));
    EXPECT_EQ(rows(spotRows), before);

    doc.lines[1].spots = {{"20270104", 4}};
    ASSERT_TRUE(store().save(doc, FlowSteps{}).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ad_Order_Spot WHERE Item = ? AND Spot = 1", {item}), 4);
    EXPECT_EQ(count("SELECT SUM(Spot) FROM ad_Order_Spot"), 7);
}

// Blanks around a text at its column's width or around a day are not
// counted by the checks, and not written: every part stores its values as
// they were checked, on a new order and on a stored one alike, the same on
// both engines (never a text one longer than its column).
TEST_P(OrderStoreTest, ValuesAreStoredAsTheyWereChecked)
{
    const QString remark(500, u'注'), number(50, u'合'), item(50, u'项'), note(200, u'备'), program(50, u'节');
    const struct {
        const char* stored;  // the value as it must be read back, of the order
        std::function<void(OrderDocument&)> type;
        QString expected;
    } cases[] = {
        {"SELECT Remark FROM ad_Order WHERE Order_ID = ?", [&](OrderDocument& d) { d.header.remark = " " + remark; }, remark},
        {"SELECT Contract_No FROM ad_Order WHERE Order_ID = ?", [&](OrderDocument& d) { d.header.contractNo = number + " "; }, number},
        {"SELECT Contract_Date FROM ad_Order WHERE Order_ID = ?", [](OrderDocument& d) { d.header.contractDate = " 20261220"; }, "20261220"},
        {"SELECT Payment_Deadline FROM ad_Order WHERE Order_ID = ?", [](OrderDocument& d) { d.header.paymentDeadline = "20261228 "; },
         "20261228"},
        {"SELECT Payment1 FROM ad_Order_Payment WHERE Order_ID = ?", [&](OrderDocument& d) { d.payments[0].payment1 = " " + item; }, item},
        {"SELECT Deadline FROM ad_Order_Payment WHERE Order_ID = ?", [](OrderDocument& d) { d.payments[0].deadline = " 20261231 "; },
         "20261231"},
        {"SELECT Remark FROM ad_Order_Payment WHERE Order_ID = ?", [&](OrderDocument& d) { d.payments[0].remark = note + "\n"; }, note},
        {"SELECT Remark FROM ad_Order_Material WHERE Order_ID = ? AND Version = 'B'",
         [&](OrderDocument& d) { d.versions[1].remark = " " + note; }, note},
        {"SELECT Program_Name FROM ad_Order_Detail WHERE Order_ID = ? AND Daypart_ID = 0",
         [&](OrderDocument& d) { d.lines[0].programName = " " + program + " "; }, program},
        {"SELECT c_Field1 FROM ad_Order_Detail WHERE Order_ID = ? AND Daypart_ID = 0",
         [&](OrderDocument& d) { d.lines[0].cField[0] = program + " "; }, program},
        {"SELECT Start_Date FROM ad_Order_Detail WHERE Order_ID = ? AND Daypart_ID = 501",
         [](OrderDocument& d) { d.lines[1].startDate = " 20270102"; }, "20270102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        OrderDocument doc = sampleOrder();
        c.type(doc);
        const auto added = store().save(doc, FlowSteps{});
        ASSERT_TRUE(added.ok()) << added.error().text.toStdString();
        EXPECT_EQ(db().scalar(c.stored, {added->orderId}).toString(), c.expected) << "new";

        // Typed again into the stored order: every part rewritten.
        auto loaded = store().load(added->orderId);
        ASSERT_TRUE(loaded.ok());
        OrderDocument again = *loaded;
        again.changes = {true, true, true, true, true};
        c.type(again);
        const auto updated = store().save(again, FlowSteps{});
        ASSERT_TRUE(updated.ok()) << updated.error().text.toStdString();
        EXPECT_EQ(db().scalar(c.stored, {added->orderId}).toString(), c.expected) << "stored";
    }
}

// A stored amount the program cannot hold, or holds beyond what may be typed
// today, is never read as 0 nor written as 0: an order saved with only its
// remark changed writes back the header's, the lines' and the plan's
// amounts exactly as they were stored, on both engines. Typed anew, or over
// a row that holds something else now, such a value is refused naming its
// field and saying why.
TEST_P(OrderStoreTest, AnAmountBeyondTheMoneyTypeIsWrittenBackAsStored)
{
    const bool sqlite = GetParam() == "sqlite";
    const struct {
        const char* column;
        QVariant discount, cost;
    } stored[] = {
        {"NUMERIC(18,2)", QStringLiteral("100000000000000.00"), QStringLiteral("1000000000000000.00")},
        {"REAL on SQLite", 1e20, QStringLiteral("abc")},
    };
    for (const auto& s : stored) {
        if (!sqlite && QByteArray(s.column).contains("SQLite"))
            continue;
        SCOPED_TRACE(s.column);
        OrderDocument first = sampleOrder();
        const auto saved = store().save(first, FlowSteps{});
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        const QString id = saved->orderId;
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Discount = ?, Cost = ? WHERE Order_ID = ?", {s.discount, s.cost, id}));
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Price = ?, n_Field1 = ? WHERE Order_ID = ?",
                              {s.cost, s.discount, id}));
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Payment SET Cost = ? WHERE Order_ID = ?", {s.cost, id}));
        const auto header = [&] {
            return storedAsIs(db(), "ad_Order", {"Discount", "Cost", "Cost_Net"}, "Order_ID = ?", {id});
        };
        const auto lines = [&] {
            return storedAsIs(db(), "ad_Order_Detail", {"Price", "n_Field1", "Discount"},
                              "Order_ID = ? ORDER BY Daypart_ID", {id});
        };
        const auto plan = [&] { return storedAsIs(db(), "ad_Order_Payment", {"Cost"}, "Order_ID = ?", {id}); };
        const QStringList before = header() + lines() + plan();

        auto loaded = store().load(id);
        ASSERT_TRUE(loaded.ok()) << loaded.error().text.toStdString();
        EXPECT_EQ(loaded->header.cost.toDisplay(), Money::unreadText());
        EXPECT_EQ(loaded->payments[0].cost.toDisplay(), Money::unreadText());
        EXPECT_FALSE(loaded->header.discount.isZero());

        // Only the remark changed; then the lines and plan written again too.
        for (const bool everything : {false, true}) {
            OrderDocument doc = *loaded;
            doc.changes.modified = true;
            if (everything)
                doc.changes = {true, true, true, true, true};
            doc.header.remark = everything ? QStringLiteral("再改") : QStringLiteral("改了备注");
            const auto again = store().save(doc, FlowSteps{});
            ASSERT_TRUE(again.ok()) << again.error().text.toStdString();
            EXPECT_EQ(header() + lines() + plan(), before);
            EXPECT_EQ(db().scalar("SELECT Remark FROM ad_Order WHERE Order_ID = ?", {id}).toString(), doc.header.remark);
        }

        // The same discount typed anew is refused naming the field.
        OrderDocument typed = *loaded;
        typed.changes.modified = true;
        typed.header.discount = loaded->header.discount.isHeld() ? loaded->header.discount + Money::fromInt(1)
                                                                 : Money::fromInt(100000000000000LL);
        auto refused = store().save(typed, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Discount");
        EXPECT_TRUE(refused.error().text.startsWith("折让金额")) << refused.error().text.toStdString();
        // An amount that cannot be read, over a row that now holds another.
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Cost = 5 WHERE Order_ID = ?", {id}));
        OrderDocument stale = *loaded;
        stale.changes.modified = true;
        refused = store().save(stale, FlowSteps{});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Cost");
        EXPECT_EQ(refused.error().text, "订单总金额" + Money::unreadText() + ",请重新输入!");
        EXPECT_EQ(storedAsIs(db(), "ad_Order", {"Discount"}, "Order_ID = ?", {id}), before.mid(0, 1));
    }
}
