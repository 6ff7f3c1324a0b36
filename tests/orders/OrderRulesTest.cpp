/*
 * Tests the order rules that need no stored rows: validateOrder's checks and which failure is
 * reported first, the default period and price helpers, the count of spot rows a save would write
 * against kMaxOrderSpots, reading and showing line cells by column key, and which cells and lines
 * a context lets the user edit or delete. Most tests are tables of cases. Each case starts from a
 * fresh document or line, changes one thing and compares one result, with the case name streamed
 * into every failure.
 */
#include "orders/data/OrderColumns.h"
#include "orders/data/OrderFields.h"
#include "orders/data/OrderRules.h"
#include "support/TestDb.h"

#include <functional>
#include <gtest/gtest.h>

using namespace orders;
using k7::Money;

namespace {

// An order that passes every check; each case below breaks one thing.
OrderDocument validOrder()
{
    // Every field a check reads is filled so this document yields no issue. The instalments of 300
    // and 700 meet costNet 1000 exactly, the line's day lies inside the January period, and its
    // version A is the only version. daySpots is left as constructed, the spot grid mode, which
    // the cases switch off to reach the date and quantity checks.
    OrderDocument doc;
    doc.header.clientId = 1;
    doc.header.productId = 2;
    doc.header.marketId = "SH";
    doc.header.mediaType = "电视";
    doc.header.startDate = "20270101";
    doc.header.endDate = "20270131";
    doc.header.costNet = Money::fromInt(1000);
    doc.versions.push_back(OrderVersion{.version = "A"});
    doc.payments.push_back(OrderPayment{.payment1 = "首付", .deadline = "20261231", .cost = Money::fromInt(300)});
    doc.payments.push_back(OrderPayment{.payment1 = "尾款", .deadline = "20270131", .cost = Money::fromInt(700)});
    OrderLine l;
    l.mediaId = "TV1";
    l.vendorName = "一台广告部";
    l.version = "A";
    l.startDate = "20270105";
    l.endDate = "20270105";
    l.qty = Money::fromInt(3);
    doc.lines.push_back(l);
    return doc;
}

// An empty message means no issue may be found; otherwise message, field and row must all match.
struct Case {
    const char* name;
    std::function<void(OrderDocument&, FlowSteps&)> change;
    QString message;
    QString field;
    // Row -1 marks an issue on the header or the order as a whole. Otherwise it is the index in
    // lines, payments or versions of the failing entry.
    int row;
};

} // namespace

TEST(OrderValidation, FirstFailingCheckInOrder)
{
    // Only the Version column is required. Its caption 版本 is what the bracketed message names.
    const std::vector<RequiredColumn> required = {{"Version", "版本"}};
    // Some cases break several fields to show which check wins: client before product before
    // market. The plan case sums 300 + 699.99 = 999.99 against 1000, and that check is skipped
    // while status 1 has not reached payment step 2. The vendor is required once status 1 meets
    // booking step 1, but not under booking step 2. Dates and quantity are checked only with
    // daySpots off. A line with a parentOrder escapes the medium check. A package header may leave
    // Version empty, but its item may not.
    const std::vector<Case> cases = {
        {"passes", [](OrderDocument&, FlowSteps&) {}, {}, {}, -1},
        {"client before product and market",
         [](OrderDocument& d, FlowSteps&) { d.header.clientId = 0; d.header.productId = 0; d.header.marketId.clear(); },
         "广告客户不能为空!", "client", -1},
        {"product before market", [](OrderDocument& d, FlowSteps&) { d.header.productId = 0; d.header.marketId.clear(); },
         "广告产品不能为空!", "product", -1},
        {"market", [](OrderDocument& d, FlowSteps&) { d.header.marketId.clear(); }, "投放地区不能为空!", "market", -1},
        {"media type", [](OrderDocument& d, FlowSteps&) { d.header.mediaType.clear(); }, "媒体类型不能为空!", "mediaType", -1},
        {"no version even without lines",
         [](OrderDocument& d, FlowSteps&) { d.versions.clear(); d.lines.clear(); }, "广告版本不能为空!", {}, -1},
        {"blank letter", [](OrderDocument& d, FlowSteps&) { d.versions.push_back(OrderVersion{.version = " "}); },
         "版本代号不能为空!", "Version", 1},
        {"payment date", [](OrderDocument& d, FlowSteps&) { d.payments[1].deadline.clear(); d.payments[1].payment1.clear(); },
         "付款日期不能为空!", "Deadline", 1},
        {"payment item", [](OrderDocument& d, FlowSteps&) { d.payments[0].payment1 = "  "; }, "付款项目不能为空!", "Payment1", 0},
        {"payment amount", [](OrderDocument& d, FlowSteps&) { d.payments[0].cost = Money(); }, "付款金额不能为0!", "Cost", 0},
        {"plan short of the contract, no payment step",
         [](OrderDocument& d, FlowSteps&) { d.payments[1].cost = Money::fromUnits(6999900); },
         "付款金额合计数与合同金额不一致!", {}, -1},
        {"plan short of the contract before the payment step",
         [](OrderDocument& d, FlowSteps& f) { d.payments[1].cost = Money::fromUnits(6999900); f.payment = 2; d.header.orderStatus = 1; },
         {}, {}, -1},
        {"plan short of the contract at the payment step",
         [](OrderDocument& d, FlowSteps& f) { d.payments[1].cost = Money::fromUnits(6999900); f.payment = 2; d.header.orderStatus = 2; },
         "付款金额合计数与合同金额不一致!", {}, -1},
        {"medium", [](OrderDocument& d, FlowSteps&) { d.lines[0].mediaId.clear(); }, "媒体不能为空!", "Media_ID", 0},
        {"group copies are not checked",
         [](OrderDocument& d, FlowSteps&) { d.lines[0].mediaId.clear(); d.lines[0].parentOrder = "BK270101001"; }, {}, {}, -1},
        {"vendor from the booking step",
         [](OrderDocument& d, FlowSteps& f) { d.lines[0].vendorName.clear(); f.booking = 1; d.header.orderStatus = 1; },
         "供应商不能为空!", "Vendor_Name", 0},
        {"vendor not yet",
         [](OrderDocument& d, FlowSteps& f) { d.lines[0].vendorName.clear(); f.booking = 2; d.header.orderStatus = 1; },
         {}, {}, -1},
        {"dates are not checked with the spot grid", [](OrderDocument& d, FlowSteps&) { d.lines[0].startDate.clear(); }, {}, {}, -1},
        {"start date in quantity mode",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].startDate.clear(); }, "开始日期不能为空!", "Start_Date", 0},
        {"end date", [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].endDate.clear(); }, "结束日期不能为空!", "End_Date", 0},
        {"start after end",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].startDate = "20270106"; },
         "开始日期不能大于结束日期!", "Start_Date", 0},
        {"start outside the period",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].startDate = "20261231"; },
         "开始日期输入错误!", "Start_Date", 0},
        {"end outside the period",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].endDate = "20270201"; },
         "结束日期输入错误!", "End_Date", 0},
        {"quantity", [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].qty = Money(); }, "数量不能为0!", "Qty", 0},
        // A quantity's spots go into one row of INTEGER, rounded halves to even.
        {"quantity whose spots a row holds",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].qty = Money::fromString("2147483647.49"); },
         {}, {}, -1},
        {"quantity whose spots no row holds",
         [](OrderDocument& d, FlowSteps&) { d.daySpots = false; d.lines[0].qty = Money::fromString("2147483647.5"); },
         "数量不能大于2,147,483,647.49!", "Qty", 0},
        {"the quantity before the total made of it",
         [](OrderDocument& d, FlowSteps&) {
             // The quantity and the header's spot total both exceed INTEGER here. The line's
             // quantity, row 0, is reported before the header's Spots.
             d.daySpots = false;
             d.lines[0].qty = Money::fromInt(3000000000LL);
             d.header.spots = 3000000000LL;
         },
         "数量不能大于2,147,483,647.49!", "Qty", 0},
        {"a quantity makes no spots with the spot grid",
         [](OrderDocument& d, FlowSteps&) { d.lines[0].qty = Money::fromInt(3000000000LL); }, {}, {}, -1},
        {"spot total beyond its column",
         [](OrderDocument& d, FlowSteps&) { d.header.spots = 2147483648LL; }, "播出次数不能大于2,147,483,647!", "Spots", -1},
        {"required column", [](OrderDocument& d, FlowSteps&) { d.lines[0].version.clear(); }, "[版本] 不能为空!", "Version", 0},
        {"package header may leave the version empty",
         [](OrderDocument& d, FlowSteps&) { d.lines[0].version.clear(); d.lines[0].packageId = "P1"; }, {}, {}, -1},
        {"package item may not",
         [](OrderDocument& d, FlowSteps&) { d.lines[0].version.clear(); d.lines[0].packageId = "P1"; d.lines[0].packageItem = 1; },
         "[版本] 不能为空!", "Version", 0},
    };
    // Each case gets a fresh valid document and default FlowSteps, so no change leaks into the
    // next case.
    for (const Case& c : cases) {
        OrderDocument doc = validOrder();
        FlowSteps flow;
        c.change(doc, flow);
        // No database is passed, so only the document's own checks run. ok() is about the check
        // itself running, separate from whether an issue was found.
        const IssueCheck checked = validateOrder(doc, flow, required);
        ASSERT_TRUE(checked.ok()) << c.name;
        const std::optional<ValidationIssue>& issue = *checked;
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, that is when an
            // issue exists, so issue-> is never reached on an empty optional.
            EXPECT_FALSE(issue.has_value()) << c.name << ": " << issue->message.toStdString();
            continue;
        }
        ASSERT_TRUE(issue.has_value()) << c.name;
        EXPECT_EQ(issue->message, c.message) << c.name;
        EXPECT_EQ(issue->field, c.field) << c.name;
        EXPECT_EQ(issue->row, c.row) << c.name;
        // An issue is critical exactly when its message opens with '[', the form the
        // required-column check uses.
        EXPECT_EQ(issue->critical, c.message.startsWith('[')) << c.name;
    }
}

TEST(OrderRules, PeriodPricesAndPlan)
{
    // The default period is the whole month after the given day. 15 January 2024 gives 1–29
    // February, a leap year, and 14 December 2026 rolls into January 2027.
    EXPECT_EQ(defaultPeriod(QDate(2024, 1, 15)), std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(defaultPeriod(QDate(2026, 12, 14)), std::make_pair(QDate(2027, 1, 1), QDate(2027, 1, 31)));
    // The contract amount is cost less discount: 5000 − 1000, shown grouped with two decimals.
    EXPECT_EQ(contractAmount(Money::fromInt(5000), Money::fromInt(1000)).toDisplay(), "4,000.00");

    // 85 becomes the factor 0.85, so 200 nets 170.00. 100 gives 1, 0.5 stays 0.5, and 101 yields
    // no factor at all.
    EXPECT_EQ(netPrice(Money::fromInt(200), *discountFactor(Money::fromInt(85))).toPlain(), "170.00");
    EXPECT_EQ(*discountFactor(Money::fromInt(100)), Money::fromInt(1));
    EXPECT_EQ(*discountFactor(Money::fromUnits(5000)), Money::fromUnits(5000));
    EXPECT_FALSE(discountFactor(Money::fromInt(101)).has_value());
    // A zero factor means no discount, so the price comes back whole.
    EXPECT_EQ(netPrice(Money::fromInt(1200), Money()), Money::fromInt(1200));

    OrderDocument doc;
    doc.header.costNet = Money::fromInt(10000);
    doc.payments = {OrderPayment{.cost = Money::fromInt(3000)}, OrderPayment{.cost = Money::fromInt(2500)}};
    // The open amount is the contract net less the instalments: 10000 − 3000 − 2500 = 4500.
    EXPECT_EQ(openPlanAmount(doc), Money::fromInt(4500));
}

// The rows an order's save writes, which its limit counts: in day mode
// every spot of its own lines, dates outside the period too; a group copy's
// spots are its own order's rows. In quantity mode one row per line that
// books a spot.
TEST(OrderRules, SpotRowsOfASaveAndTheirLimit)
{
    OrderDocument doc;
    OrderLine own;
    own.spots = {{"20270104", 32767}, {"20270105", 3}, {"20261231", 2}};
    OrderLine copy = own;
    copy.parentOrder = "BK2612140001";
    copy.spots = {{"20270104", 1000000}};
    OrderLine empty;
    // The own line appears twice, the copy's 1000000 spots are left out, and the empty line adds
    // nothing. That gives 2 × (32767 + 3 + 2) = 65544, with the day before the period counted too.
    doc.lines = {own, copy, empty, own};
    EXPECT_EQ(orderSpotRows(doc), 2 * (32767 + 3 + 2));

    doc.daySpots = false;
    // In quantity mode a line's row count no longer follows the size of its quantity. Each line
    // that books at least one spot is one row.
    for (OrderLine& l : doc.lines) {
        l.startDate = "20270104";
        l.qty = Money::fromInt(50000);
    }
    doc.lines[2].qty = Money::fromUnits(4000);  // 0.4 books no spot
    // The two own lines make the rows. The copy is left out, and the third line's 0.4 books no
    // spot.
    EXPECT_EQ(orderSpotRows(doc), 2);

    EXPECT_EQ(kMaxOrderSpots, 300000);
    // The limit must stay at least 300 × 92 × 10 = 276000.
    EXPECT_GE(kMaxOrderSpots, 300 * 92 * 10);
    // The message groups the total in thousands and states the limit.
    EXPECT_EQ(spotLimitMessage(101577700), "订单的广告档次合计为101,577,700,不能大于300,000!");
}

TEST(OrderFields, CellsByKey)
{
    OrderLine l;
    // Keys match without regard to case. A dashed date is stored as yyyyMMdd and shown with dashes
    // again.
    EXPECT_TRUE(setLineText(l, "start_date", "2027-01-05"));
    EXPECT_EQ(l.startDate, "20270105");
    EXPECT_EQ(lineText(l, "Start_Date"), "2027-01-05");
    // The colon is dropped from a typed time, and the empty input mask "__:__" clears the cell.
    EXPECT_TRUE(setLineText(l, "Start_Time", "19:05"));
    EXPECT_EQ(l.startTime, "1905");
    EXPECT_TRUE(setLineText(l, "End_Time", "__:__"));
    EXPECT_EQ(l.endTime, "");
    // Numbers show without trailing zero decimals, so 2.50 shows as 2.5, and zero shows as a
    // blank.
    EXPECT_TRUE(setLineText(l, "Price", "1200"));
    EXPECT_EQ(lineText(l, "Price"), "1200");
    EXPECT_TRUE(setLineText(l, "GRPs", "0"));
    EXPECT_EQ(lineText(l, "GRPs"), "");  // zeros show blank
    EXPECT_TRUE(setLineText(l, "n_Field2", "2.50"));
    EXPECT_EQ(lineText(l, "n_Field2"), "2.5");
    EXPECT_FALSE(setLineText(l, "Item", "5"));  // numbered by the save only
    // An unknown key is refused rather than ignored.
    EXPECT_FALSE(setLineText(l, "No_Such", "x"));
}

// A number is read whole against its column or refused naming the column;
// the line keeps what it held.
TEST(OrderFields, TypedNumbersReadWholeOrRefused)
{
    struct Case {
        const char* key;
        const char16_t* typed;
        const char16_t* shown;  // lineText after; null: refused with `why`
        const char16_t* why;
    } cases[] = {
        {"Length", u"1,200", u"1200", nullptr},
        {"Qty", u"１５", u"15", nullptr},
        {"Price", u"12,345.60", u"12345.6", nullptr},
        {"Discount", u"0.8525", u"0.8525", nullptr},
        {"Discount", u"1e2", nullptr, u"客户折扣必须是数字!"},
        {"Qty", u"1e2", nullptr, u"数量必须是数字!"},
        {"GRPs", u"1e2", nullptr, u"收视率必须是数字!"},
        {"Length", u"1e3", nullptr, u"规格必须是数字!"},
        {"Length", u"15.9", nullptr, u"规格必须是整数!"},
        {"Length", u"3000000000", nullptr, u"规格不能大于2,147,483,647!"},
        {"Qty", u"99999999999999999999", nullptr, u"数量不能大于9,999,999,999,999.99!"},
        {"Discount_Media", u"100000", nullptr, u"媒体折扣不能大于1.0000!"},
        {"GRPs", u"1.23456", nullptr, u"收视率最多只能有4位小数!"},
        {"Price", u" 1200abc", nullptr, u"客户报价必须是数字!"},
        {"n_Field1", u"0.005", nullptr, u"备注6最多只能有2位小数!"},
    };
    // Accepted inputs include thousands separators, full-width digits and up to the column's
    // decimals. Refusals name the column's caption for exponents, a fraction in the integer
    // Length, values past the column's bound, too many decimals, and text around a number, a
    // leading blank included.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString() + " into " + c.key);
        OrderLine l;
        // Every cell starts non-zero, at 7 or 0.5. Because a zero shows blank, a refused cell
        // could not otherwise be told apart from a cleared one.
        l.length = 15;
        l.qty = l.price = l.grps = l.nField[0] = Money::fromInt(7);
        l.discount = l.discountMedia = Money::fromUnits(5000);
        const OrderLine before = l;
        QString why;
        // The refusal text comes back through why, and taken reports whether the line took the
        // value.
        const bool taken = setLineText(l, c.key, QString::fromUtf16(c.typed), &why);
        if (c.shown) {
            EXPECT_TRUE(taken);
            EXPECT_EQ(lineText(l, c.key), QString::fromUtf16(c.shown));
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_EQ(why, QString::fromUtf16(c.why));
        // A refused value must leave the cell showing exactly what it held before.
        EXPECT_EQ(lineText(l, c.key), lineText(before, c.key));
    }
}

TEST(OrderColumns, WhichLineCellsMayBeEdited)
{
    OrderLine copy;
    copy.parentOrder = "BK270101001";
    OrderLine slot;
    slot.daypartId = 5;
    slot.slotAutoApproved = true;
    OrderLine manualSlot = slot;
    manualSlot.slotAutoApproved = false;
    OrderLine header;
    header.packageId = "P1";
    OrderLine item = header;
    item.packageItem = 1;
    OrderLine free;

    // The open context allows changes on both price sides, is a television order, and has daypart
    // step 2. Each other context changes one thing from it.
    EditContext open;
    open.changeClient = true;
    open.changeVendor = true;
    open.systemType = "TV";
    open.flowDaypart = 2;
    EditContext locked = open;
    locked.purchaseLocked = true;
    EditContext passed = open;
    passed.orderStatus = 3;
    EditContext noPrices = open;
    noPrices.changeClient = noPrices.changeVendor = false;
    EditContext newspaper = open;
    newspaper.systemType = "NP";
    EditContext readOnly = open;
    readOnly.readOnly = true;

    // Cases hold references. The lines and contexts above outlive the table.
    struct Case { const char* what; const OrderLine& line; const char* key; const EditContext& ctx; bool editable; };
    // A group copy takes only the ratings columns. A slot's price needs the switches noPrices
    // turns off, and its media price is closed by a purchase lock. A slot's version is open only
    // while the slot is auto-approved and status 3 is not past step 2. Position opens on a
    // newspaper but not on television. A package header takes discount and project but not ratings
    // or version, while its item takes both until purchase locks. On a free line, net price and
    // length stay closed, and a purchase lock still spares the sales type.
    const std::vector<Case> cases = {
        {"copy: GRPs", copy, "GRPs", open, true},
        {"copy: second GRPs", copy, "Second_GRPs", open, true},
        {"copy: price", copy, "Price", open, false},
        {"slot: GRPs", slot, "GRPs", open, true},
        {"slot: price with the switch", slot, "Price", open, true},
        {"slot: price without it", slot, "Price", noPrices, false},
        {"slot: media price, purchase locked", slot, "Price_Media", locked, false},
        {"slot: version", slot, "Version", open, true},
        {"slot: version past the audit step", slot, "Version", passed, false},
        {"slot: version on a slot audited by hand", manualSlot, "Version", open, false},
        {"slot: position on television", slot, "Position", open, false},
        {"slot: position on a newspaper", slot, "Position", newspaper, true},
        {"slot: programme name", slot, "Program_Name", open, false},
        {"package header: GRPs", header, "GRPs", open, false},
        {"package header: discount", header, "Discount", open, true},
        {"package header: project", header, "Project", open, true},
        {"package header: version", header, "Version", open, false},
        {"package item: GRPs", item, "GRPs", open, true},
        {"package item: version", item, "Version", open, true},
        {"package item: version, purchase locked", item, "Version", locked, false},
        {"free: net price", free, "Price_Net", open, false},
        {"free: length", free, "Length", open, false},
        {"free: programme name", free, "Program_Name", open, true},
        {"free: programme name, purchase locked", free, "Program_Name", locked, false},
        {"free: sales type, purchase locked", free, "Spot_Type", locked, true},
        {"read-only window", free, "GRPs", readOnly, false},
    };
    // The case description is streamed so a mismatch names its line, key and context.
    for (const Case& c : cases) EXPECT_EQ(lineCellEditable(c.line, c.key, c.ctx), c.editable) << c.what;

    // Deletion: approved by hand, or approved automatically past the audit step.
    manualSlot.daypartFlag = true;
    // The hand-approved slot is protected even at 0. The automatically approved one is free at 2
    // and protected at 3, once past 2. A free line is never protected, even at 9.
    EXPECT_TRUE(lineAuditProtected(manualSlot, 0, 2));
    EXPECT_FALSE(lineAuditProtected(slot, 2, 2));
    EXPECT_TRUE(lineAuditProtected(slot, 3, 2));
    EXPECT_FALSE(lineAuditProtected(free, 9, 2));
}
