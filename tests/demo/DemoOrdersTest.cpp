// The demo database's advertising orders and purchase orders: they load
// through the stores with the totals the editor and the generation compute,
// every demo user finds in the order list what is theirs, new saves number
// above them and the workbook outputs run on them.
#include "airing/data/AuditStore.h"
#include "airing/data/OrderTabQuery.h"
#include "core/RowScopes.h"
#include "orderlist/data/OrderFlow.h"
#include "orderlist/data/OrderListQuery.h"
#include "orders/data/OrderStore.h"
#include "output/data/OrderOutput.h"
#include "output/data/PurchaseOutput.h"
#include "platform/database/KeyAllocator.h"
#include "purchase/data/PurchaseGeneration.h"
#include "purchase/data/PurchaseStore.h"
#include "schedule/data/OrderSchedule.h"
#include "schedule/data/PickerQueries.h"
#include "support/TestDb.h"
#include "ReadBack.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>

namespace k7::test {

namespace {

// Gathers one column of every row as text, the first column by default.
QStringList texts(const Recordset& rs, int column = 0)
{
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, column);
    return out;
}

} // namespace

class DemoOrders : public DbTest {
protected:
    bool withDemo() const override { return true; }

    // One column of a query's result as strings. A failed select is recorded, and the strings are
    // taken from whatever the recordset holds.
    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        DbError e;
        EXPECT_TRUE(db().select(sql, params, rs, &e)) << e.text.toStdString();
        return texts(rs);
    }
    // Puts the user into the shared session and returns a context built from it. The ID is set
    // before the user row is applied, and today is set after. Tests that later read
    // Session::current() rely on the last call to this method.
    UserContext user(const QString& id, const QString& today = QStringLiteral("20261214"))
    {
        // The user's name and scopes as the sign-in reads them.
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT * FROM sys_User WHERE User_ID = ?", {id}, rs));
        EXPECT_EQ(rs.size(), 1);
        Session& s = session();
        s.strUserID = id;
        core::ApplyUserRow(s, rs);
        s.strToday = today;
        return UserContext::fromSession(session());
    }
    // Copies the payment, booking and slot-audit steps from the stored flow into the form the
    // order editor checks against.
    orders::FlowSteps orderFlow()
    {
        auto f = orderlist::loadFlowSteps(db());
        EXPECT_TRUE(f.ok());
        return {f->payment, f->booking, f->daypart};
    }
};
K7_DB_TEST_SUITE(DemoOrders);

TEST_P(DemoOrders, OrdersStandInASpreadOfWorkflowStates)
{
    // The workflow position each demo order must hold: its step, its lock and the one user still
    // due to act.
    struct State {
        const char* id;
        int status;
        int lock;
        const char* pending;  // who must act at the current step; empty when completed
    };
    // Entered (three, one a television package), waiting for the media group at booking, booked and waiting for
    // finance, completed, locked at entry, booked and waiting for the slot audit.
    const State states[] = {{"BK261130001", 0, 0, "zhangwei"}, {"BK261201001", 4, 1, "liuyang"}, {"BK261202001", 5, 1, ""},
                            {"BK261203001", 1, 0, "wangfang"}, {"BK261207001", 0, 0, "zhangwei"},
                            {"BK261208001", 0, 1, "zhangwei"}, {"BK261210001", 0, 0, "lina"},
                            {"BK261211001", 2, 0, "wangfang"}};
    // Exactly as many orders as listed here, so an extra demo order fails the test.
    ASSERT_EQ(column("SELECT Order_ID FROM ad_Order ORDER BY Order_ID").size(), std::size(states));
    for (const State& s : states) {
        const QString id = QString::fromLatin1(s.id);
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT Order_Status, Lock_Status, Next_Item, Create_Date FROM ad_Order WHERE Order_ID = ?",
                                {id}, rs));
        ASSERT_EQ(rs.size(), 1) << s.id;
        EXPECT_EQ(rs.integer(0, "Order_Status"), Held<int>(s.status)) << s.id;
        EXPECT_EQ(rs.integer(0, "Lock_Status"), Held<int>(s.lock)) << s.id;
        // The number is the day it was entered.
        EXPECT_EQ(id.mid(2, 6), rs.text(0, "Create_Date").mid(2)) << s.id;
        // Users still due at the order's current step: those at Item = status whose flag is 0. For
        // example, BK261203001 at step 1 waits on wangfang.
        const QStringList pending = column("SELECT User_ID FROM ad_Order_User WHERE Order_ID = ? AND Item = ? "
                                           "AND Audit_Flag = 0", {id, s.status});
        // An empty `pending` string means that no row may be due.
        EXPECT_EQ(pending, *s.pending ? QStringList{QString::fromLatin1(s.pending)} : QStringList{}) << s.id;
        // The flow log names its author, then everyone who passed a step, in turn.
        const QStringList acted = column("SELECT U.User_Name FROM ad_Order_User H INNER JOIN sys_User U "
                                         "ON U.User_ID = H.User_ID WHERE H.Order_ID = ? AND H.Audit_Flag = 1 "
                                         "ORDER BY H.\"row\"", {id});
        // Audit_Item is a comma list whose first entry is the author, so mid(1) leaves the people
        // who passed a step. If there is no audit row, value(0) is an empty string, which splits
        // into one empty entry; no acted users and no line breaks are then expected.
        const QStringList logged = column("SELECT Audit_Item FROM ad_Order_Audit WHERE Order_ID = ?", {id})
                                       .value(0).split(QLatin1Char(','));
        EXPECT_EQ(logged.mid(1), acted) << s.id;
        // Audit_Result has one line break for each step passed. An author plus two passers gives
        // three entries and two breaks.
        EXPECT_EQ(logged.size() - 1, int(column("SELECT Audit_Result FROM ad_Order_Audit WHERE Order_ID = ?", {id})
                                             .value(0).count(QLatin1Char('\n'))))
            << s.id;
    }
}

TEST_P(DemoOrders, EveryOrderLoadsWithTheTotalsTheEditorComputes)
{
    const orders::FlowSteps flow = orderFlow();
    // All orders are loaded through one store for lina; the totals must not depend on who reads
    // them.
    orders::OrderStore store(db(), user(QStringLiteral("lina")));
    const QStringList salesTypes = column("SELECT Contract_Type FROM t_Contract_Type");
    for (const QString& id : column("SELECT Order_ID FROM ad_Order ORDER BY Order_ID")) {
        auto loaded = store.load(id);
        ASSERT_TRUE(loaded.ok()) << id.toStdString();
        const orders::OrderDocument& doc = *loaded;
        ASSERT_FALSE(doc.lines.empty()) << id.toStdString();
        // The editor offers only the listed sales types.
        EXPECT_TRUE(salesTypes.contains(doc.header.contractType)) << id.toStdString();

        // The stored header totals must equal what applyTotals computes afresh from a copy of the
        // same lines.
        orders::OrderDocument recomputed = doc;
        schedule::applyTotals(recomputed);
        ASSERT_TRUE(doc.header.spots.isHeld()) << id.toStdString();
        EXPECT_GT(*doc.header.spots, 0) << id.toStdString();
        EXPECT_EQ(doc.header.spots, recomputed.header.spots) << id.toStdString();
        EXPECT_EQ(doc.header.grps, recomputed.header.grps) << id.toStdString();
        EXPECT_EQ(doc.header.cost, recomputed.header.cost) << id.toStdString();
        EXPECT_EQ(doc.header.costNet, recomputed.header.costNet) << id.toStdString();

        // The payment plan must add up to the net cost exactly, with Money adding without rounding
        // drift.
        Money planned;
        for (const orders::OrderPayment& p : doc.payments)
            planned += p.cost;
        EXPECT_EQ(planned, doc.header.costNet) << id.toStdString();
        for (const orders::OrderLine& l : doc.lines) {
            EXPECT_EQ(l.priceNet, orders::netPrice(l.price, l.discount)) << id.toStdString();
            EXPECT_EQ(l.priceNetMedia, orders::netPrice(l.priceMedia, l.discountMedia)) << id.toStdString();
            EXPECT_GT(l.spotTotal(), 0) << id.toStdString();
            // Spots fall on the line's weekdays inside the order period.
            for (const auto& [date, n] : l.spots) {
                EXPECT_TRUE(date >= doc.header.startDate && date <= doc.header.endDate) << id.toStdString() << " " << date.toStdString();
                const int weekday = QDate::fromString(date, QStringLiteral("yyyyMMdd")).dayOfWeek();
                EXPECT_NE(l.dayOfWeek.at(weekday - 1), QLatin1Char('.')) << id.toStdString() << " " << date.toStdString();
            }
        }

        auto required = store.requiredColumns(doc.header.mediaTypeSys);
        ASSERT_TRUE(required.ok());
        // The outer result tells whether the check could run; the optional inside holds an issue
        // only when the order would be refused.
        const orders::IssueCheck checked = orders::validateOrder(doc, flow, *required);
        ASSERT_TRUE(checked.ok()) << id.toStdString();
        const std::optional<orders::ValidationIssue>& issue = *checked;
        EXPECT_FALSE(issue.has_value()) << id.toStdString() << ": " << (issue ? issue->message.toStdString() : "");
        // Past the resource audit every line has been through it.
        if (doc.header.orderStatus > flow.daypart) {
            for (const orders::OrderLine& l : doc.lines)
                EXPECT_TRUE(l.daypartFlag) << id.toStdString();
        }
    }
}

TEST_P(DemoOrders, AuditedSpotsFitTheSlotCapacity)
{
    // At least one slot-day must carry audited length, so the check on the next line is not passed
    // vacuously.
    EXPECT_GT(column("SELECT COUNT(*) FROM v_DaypartLength1 WHERE Length_Audit > 0").value(0).toInt(), 0);
    EXPECT_EQ(column("SELECT COUNT(*) FROM v_DaypartLength1 WHERE Length_Audit > Length_All").value(0).toInt(), 0);
    // Every spot of a slot line falls on a day the slot has capacity.
    EXPECT_EQ(column("SELECT COUNT(*) FROM ad_Order_Spot S INNER JOIN ad_Order_Detail D ON D.Item = S.Item "
                     "WHERE D.Daypart_ID > 0 AND NOT EXISTS (SELECT 1 FROM s_Daypart_Length L "
                     "WHERE L.Daypart_ID = D.Daypart_ID AND L.\"date\" = S.Show_Date AND L.Length > 0)")
                  .value(0).toInt(),
              0);
}

TEST_P(DemoOrders, TheResourceAuditHasAnOrderWithUnauditedSlotLines)
{
    auto flow = orderlist::loadFlowSteps(db());
    ASSERT_TRUE(flow.ok());
    const UserContext wangfang = user(QStringLiteral("wangfang"));
    // Builds the list as wangfang would see it: orders between the slot-audit step and the last
    // step, narrowed by audit kind. IDs come back in the query's order.
    const auto listed = [&](airing::AuditKind kind) {
        SqlFragment condition = airing::auditBaseCondition(wangfang, flow->daypart, flow->last());
        condition += airing::auditKindCondition(kind);
        const SqlFragment q = airing::orderTabQuery(condition);
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs));
        QStringList ids;
        for (int i = 0; i < rs.size(); ++i)
            ids << rs.text(i, QStringLiteral("Order_ID"));
        return ids;
    };
    // The booked order waits with both lines unaudited; the one at the
    // payment audit has been through it, the completed one is past the list.
    EXPECT_EQ(listed(airing::AuditKind::Unaudited), QStringList{"BK261211001"});
    EXPECT_EQ(listed(airing::AuditKind::Audited), QStringList{"BK261201001"});

    // The store reads as wangfang, the user due at the slot audit of BK261211001.
    airing::AuditStore store(db(), wangfang);
    auto lines = store.lines(QStringLiteral("BK261211001"));
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 2u);
    for (const airing::AuditLine& l : *lines)
        EXPECT_EQ(l.daypartFlag, 0) << l.item;
    // Spots on several days, six on the launch day in the morning news.
    const airing::AuditLine& morning = lines->front();
    EXPECT_EQ(morning.programName, QStringLiteral("早间新闻前"));
    EXPECT_EQ(morning.lengthByDate.size(), 8);
    EXPECT_EQ(morning.lengthByDate.value(QStringLiteral("20270120")), 180.0);
    EXPECT_EQ(lines->back().lengthByDate.size(), 4);

    // Every day of the lines fits the audited load so far; only the launch
    // day of the morning news would not once that line is audited.
    QStringList over;
    // For each line, the capacity days must be exactly the line's spot days, and none may be
    // overbooked yet. A day counts as "over" when the audited load plus this line's length exceeds
    // length plus append. For example, 180 more on the launch day tips it.
    for (const airing::AuditLine& l : *lines) {
        auto capacity = store.capacity(l.item);
        ASSERT_TRUE(capacity.ok());
        EXPECT_EQ(capacity->days.keys(), l.lengthByDate.keys()) << l.item;
        for (auto it = capacity->days.cbegin(); it != capacity->days.cend(); ++it) {
            EXPECT_FALSE(it->overbooked()) << l.item << " " << it.key().toStdString();
            if (it->audited + l.lengthByDate.value(it.key()) > it->length + it->append)
                over << QString::number(l.item) + QStringLiteral(" ") + it.key();
        }
    }
    EXPECT_EQ(over, QStringList{QString::number(morning.item) + QStringLiteral(" 20270120")});
}

TEST_P(DemoOrders, LinesPickedFromTheRateCardAndThePackageTakeSpotsOnEveryDay)
{
    // A new order of two weeks in January on 京华卫视, as 张伟 picks it.
    const orders::FlowSteps flow = orderFlow();
    // The picker runs as zhangwei, for the BJ market and the television media type, from the
    // order's first day.
    schedule::PickerQueries picker(db(), user(QStringLiteral("zhangwei")));
    schedule::PickerFilter filter;
    filter.marketId = QStringLiteral("BJ");
    filter.mediaType = QStringLiteral("电视");
    filter.orderStart = QDate(2027, 1, 4);
    auto offered = picker.ratecardLines(filter);
    ASSERT_TRUE(offered.ok()) << offered.error().text.toStdString();
    ASSERT_EQ(offered->size(), 6u);
    auto packages = picker.packages(filter);
    ASSERT_TRUE(packages.ok()) << packages.error().text.toStdString();
    ASSERT_EQ(packages->size(), 1u);

    orders::OrderDocument doc;
    doc.header.startDate = QStringLiteral("20270104");
    doc.header.endDate = QStringLiteral("20270117");
    // Rate-card lines go in at position 0. The package goes after them, at the current end of the
    // list.
    schedule::addRatecardLines(doc, 0, {.version = std::nullopt, .lines = *offered});
    schedule::PackageSelection package{.package = packages->front(), .items = packages->front().lines};
    schedule::addPackageLines(doc, static_cast<int>(doc.lines.size()), package);
    // Six rate-card lines, plus a package header and its two items, give nine.
    ASSERT_EQ(doc.lines.size(), 9u);  // six lines, a package header and its two items

    schedule::SpotSheet sheet;
    schedule::loadSheet(sheet, doc, flow.daypart, false);
    // Fourteen days from 20270104 to 20270117, both ends included.
    ASSERT_EQ(sheet.dayCount(), 14);
    // Every row must be editable on every day, including weekends, for both rate-card and package
    // lines.
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const QString what = doc.lines[size_t(row)].programName + QStringLiteral(" ") + doc.lines[size_t(row)].dayOfWeek;
        for (int day = 0; day < sheet.dayCount(); ++day)
            EXPECT_TRUE(sheet.canEdit(row, day)) << what.toStdString() << " day " << day;
    }
    // A spot typed on a weekday and one on a Sunday of a rate-card line stay.
    const int monday = sheet.dayOf(QDate(2027, 1, 4)), sunday = sheet.dayOf(QDate(2027, 1, 10));
    EXPECT_TRUE(schedule::typeCount(doc, sheet, 0, monday, 2).changed());
    EXPECT_TRUE(schedule::typeCount(doc, sheet, 0, sunday, 1).changed());
    // Only days with spots appear in the map, so exactly the two typed days must be present.
    EXPECT_EQ(doc.lines[0].spots, (std::map<QString, qint64>{{"20270104", 2}, {"20270110", 1}}));
}

TEST_P(DemoOrders, CapacityRowsAreWhatTheSlotsPeriodMaskAndLengthGive)
{
    Recordset slotRows;
    // The demo has nine slots; each one's capacity rows are checked against its own period, mask
    // and length.
    ASSERT_TRUE(db().select("SELECT Daypart_ID, Start_Date, End_Date, Dayofweek, Length FROM s_Daypart", {}, slotRows));
    ASSERT_EQ(slotRows.size(), 9);
    for (int i = 0; i < slotRows.size(); ++i) {
        const QString id = slotRows.text(i, 0), from = slotRows.text(i, 1), to = slotRows.text(i, 2), mask = slotRows.text(i, 3);
        // A mask of seven places, as the weekday picker stores it.
        EXPECT_EQ(mask.size(), 7) << id.toStdString();
        Recordset rows;
        // Extended adds up the slot's append rows for the same day; Length_Append must equal that
        // sum.
        ASSERT_TRUE(db().select("SELECT L.\"date\", L.Length, L.Length_Append, (SELECT SUM(A.Length) FROM s_Daypart_Append A "
                                "WHERE A.Daypart_ID = L.Daypart_ID AND A.\"date\" = L.\"date\") AS Extended "
                                "FROM s_Daypart_Length L WHERE L.Daypart_ID = ?",
                                {id}, rows));
        EXPECT_GT(rows.size(), 0) << id.toStdString();
        for (int r = 0; r < rows.size(); ++r) {
            const QString date = rows.text(r, 0);
            const QString at = id + QStringLiteral(" ") + date;
            EXPECT_TRUE(date >= from && date <= to) << at.toStdString();
            const int weekday = QDate::fromString(date, QStringLiteral("yyyyMMdd")).dayOfWeek();
            // The size guard keeps at() within the mask before the day's place is read.
            EXPECT_TRUE(mask.size() >= weekday && mask.at(weekday - 1) != QLatin1Char('.')) << at.toStdString();
            EXPECT_EQ(rows.integer(r, "Length"), slotRows.integer(i, "Length")) << at.toStdString();
            EXPECT_EQ(rows.integer(r, "Length_Append"), rows.integer(r, "Extended")) << at.toStdString();
        }
    }
}

TEST_P(DemoOrders, OrderListViewsShowEachUserTheirOrders)
{
    using orderlist::OrderView;
    struct Case {
        const char* user;
        OrderView view;
        QStringList ids;
    };
    // 张伟 sees the clients he entered or was given, not 远航汽车 of 李娜; the others see every client.
    const Case cases[] = {
        {"zhangwei", OrderView::Pending, {"BK261130001", "BK261207001", "BK261208001"}},
        {"lina", OrderView::Pending, {"BK261210001"}},
        {"wangfang", OrderView::Pending, {"BK261203001", "BK261211001"}},
        {"liuyang", OrderView::Pending, {"BK261201001"}},
        {"wangfang", OrderView::Handled, {"BK261201001", "BK261202001", "BK261211001"}},
        {"lina", OrderView::Handled, {"BK261201001", "BK261202001", "BK261203001", "BK261211001"}},
        {"zhangwei", OrderView::All, {"BK261130001", "BK261201001", "BK261203001", "BK261207001", "BK261208001"}},
        {"liuyang", OrderView::All,
         {"BK261130001", "BK261201001", "BK261202001", "BK261203001", "BK261207001", "BK261208001", "BK261210001",
          "BK261211001"}},
        {"lina", OrderView::Mine, {"BK261202001", "BK261203001", "BK261210001", "BK261211001"}},
        // The first days of January: what starts airing within two weeks of 2026-12-28.
        {"lina", OrderView::Starting, {"BK261202001", "BK261207001"}},
    };
    // user() rewrites the session, and the scope is then read back from Session::current(). The
    // IDs are compared in the query's order, so ordering matters as well as membership.
    for (const Case& c : cases) {
        const QString who = QString::fromLatin1(c.user);
        user(who);
        const SqlFragment q = orderlist::orderListQuery(
            who, orderlist::orderListCondition(orderlist::orderScope(UserContext::fromSession(Session::current()))),
            orderlist::orderViewCondition(c.view, who, QStringLiteral("20261228"), 14, 14), QString(), false);
        Recordset rs;
        ASSERT_TRUE(db().select(q.text, q.params, rs));
        QStringList ids;
        for (int i = 0; i < rs.size(); ++i)
            ids << rs.text(i, QStringLiteral("Order_ID"));
        EXPECT_EQ(ids, c.ids) << c.user << " view " << int(c.view);
    }
}

TEST_P(DemoOrders, PurchaseOrdersHoldWhatGenerationMakes)
{
    const QStringList booked = column("SELECT DISTINCT Order_ID FROM ad_Purchase ORDER BY Order_ID");
    EXPECT_EQ(booked, (QStringList{"BK261201001", "BK261202001", "BK261203001", "BK261211001"}));
    auto flow = orderlist::loadFlowSteps(db());
    ASSERT_TRUE(flow.ok());
    purchase::PurchaseStore store(db(), user(QStringLiteral("wangfang")), {flow->last(), flow->payment});
    const QString figures = QStringLiteral("SELECT Purchase_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, "
                                           "GRPs, Cost, Cost_Net FROM ad_Purchase ORDER BY Purchase_ID");
    Recordset before;
    ASSERT_TRUE(db().select(figures, {}, before));
    ASSERT_EQ(before.size(), 5);
    for (int i = 0; i < before.size(); ++i) {
        const QString id = before.text(i, 0);
        auto rec = store.load(id);
        ASSERT_TRUE(rec.ok()) << id.toStdString();
        // The stored header must equal the figures recomputed from the purchase order's own rows.
        const purchase::PurchaseFigures f = rec->figures();
        EXPECT_GT(rec->header.spots, 0) << id.toStdString();
        EXPECT_EQ(rec->header.spots, f.spots) << id.toStdString();
        EXPECT_EQ(rec->header.grps, f.grps) << id.toStdString();
        EXPECT_EQ(rec->header.cost, f.cost) << id.toStdString();
        EXPECT_EQ(rec->header.costNet, rec->header.cost - rec->header.discount) << id.toStdString();
        // Past the payment audit the payable plan covers the contract.
        Money planned;
        for (const purchase::PaymentRow& p : rec->payments)
            planned += p.cost;
        const Held<int> step = rec->header.orderStatus;
        ASSERT_TRUE(step.isHeld()) << id.toStdString();
        // Before the payment step the plan may still fall short of the cost; only from that step
        // on must it match.
        if (*step >= flow->payment) {
            EXPECT_EQ(planned, rec->header.costNet) << id.toStdString();
        }
        EXPECT_FALSE(purchase::CheckPurchasePayments(rec->payments, rec->header.costNet, rec->header.orderStatus,
                                                     flow->payment)
                         .has_value())
            << id.toStdString();
    }
    // Generating again makes, removes and changes nothing: the stored rows are
    // the generation's own, and each order's media cost is their sum.
    for (const QString& order : booked) {
        // Regenerating for each order must create and remove nothing. The order's Cost_Media must
        // equal the sum of its purchase orders' net costs.
        auto r = purchase::GeneratePurchaseOrders(db(), user(QStringLiteral("wangfang")), order);
        ASSERT_TRUE(r.ok()) << order.toStdString();
        EXPECT_TRUE(r->created.isEmpty() && r->removed.isEmpty()) << order.toStdString();
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost_Media FROM ad_Order WHERE Order_ID = ?", {order})),
                  Money::fromVariant(db().scalar("SELECT SUM(Cost_Net) FROM ad_Purchase WHERE Order_ID = ?", {order})))
            << order.toStdString();
    }
    // Read again after regeneration: the same rows, with unchanged text and amounts.
    Recordset after;
    ASSERT_TRUE(db().select(figures, {}, after));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        for (int c = 0; c < 9; ++c) {
            if (c < 5)
                EXPECT_EQ(after.text(i, c), before.text(i, c)) << before.text(i, 0).toStdString() << " column " << c;
            else
                EXPECT_EQ(Money::fromVariant(after.value(i, c)), Money::fromVariant(before.value(i, c)))
                    << before.text(i, 0).toStdString() << " column " << c;
        }
}

TEST_P(DemoOrders, NewSavesNumberAboveTheDemoRows)
{
    // A copy of a demo order saved as new on a day that has demo numbers.
    const orders::FlowSteps flow = orderFlow();
    // Today is set to 20261203, the day BK261203001 was entered, so the new number must come after
    // that demo order's sequence.
    orders::OrderStore store(db(), user(QStringLiteral("lina"), QStringLiteral("20261203")));
    auto loaded = store.load(QStringLiteral("BK261203001"));
    ASSERT_TRUE(loaded.ok());
    orders::OrderDocument copy = *loaded;
    orders::OrderDocument* doc = &copy;
    // Clears every ID and flag that marks the copy as stored, so save numbers it and all its lines
    // and payments as new.
    doc->header.orderId.clear();
    doc->header.orderStatus = 0;
    doc->header.purchaseFlag = 0;
    doc->purchaseLocks.clear();
    for (auto& l : doc->lines) {
        l.item = 0;
        l.daypartFlag = false;
    }
    for (auto& p : doc->payments)
        p.id = 0;
    auto saved = store.save(*doc, flow);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(saved->orderId, QStringLiteral("BK261203002"));
    // New line items must exceed the highest item of any other order, the demo's included.
    const qint64 demoItems = db().scalar("SELECT MAX(Item) FROM ad_Order_Detail WHERE Order_ID <> ?", {saved->orderId}).toLongLong();
    for (qint64 item : saved->lineItems)
        EXPECT_GT(item, demoItems);
    // Its purchase order, made on a day that has demo purchase orders.
    auto made = purchase::GeneratePurchaseOrders(db(), user(QStringLiteral("lina"), QStringLiteral("20261202")), saved->orderId);
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    EXPECT_EQ(made->created, QStringList{QStringLiteral("ME261202004")});
}

TEST_P(DemoOrders, WorkbookOutputsRunOnAnOrderAndAPurchaseOrder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The temporary directory is removed when tmp goes out of scope at the end of the test.
    session().strTempPath = tmp.path();
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    output::OutputOptions options;
    options.showPrices = true;
    output::RunContext ctx{db(), options};
    // Icon lookups return no path, so the output runs without icon files.
    ctx.icons = [](const QString&, const QString&) { return QString(); };

    output::OrderWriter orderSheet(output::OrderStyle::Schedule, output::orderMediaType(db(), "BK261207001"), false);
    // Outputs the one order; the written workbook is then read back and must hold a single sheet
    // named after it.
    const output::RunResult o = output::runOutput(orderSheet, {"BK261207001"}, ctx, "报表", "test");
    ASSERT_EQ(o.status, output::RunResult::Status::Done) << o.message.toStdString();
    const QJsonObject ob = readBack(o.path);
    EXPECT_EQ(ob["sheets"].toArray(), QJsonArray{"BK261207001"});

    output::PurchaseWriter purchaseSheet(output::purchaseMediaType(db(), "ME261202001"));
    const output::RunResult p = output::runOutput(purchaseSheet, {"ME261202001"}, ctx, "报表", "test");
    ASSERT_EQ(p.status, output::RunResult::Status::Done) << p.message.toStdString();
    const QJsonObject pb = readBack(p.path);
    EXPECT_EQ(pb["sheets"].toArray(), QJsonArray{"ME261202001"});
    // The purchase order's sheet carries its own number in K5 and the vendor name in B5.
    EXPECT_EQ(cellOf(pb, "ME261202001", "K5")["v"].toString(), "ME261202001");
    EXPECT_EQ(cellOf(pb, "ME261202001", "B5")["v"].toString(), "京华电视台广告部");
}

} // namespace k7::test
