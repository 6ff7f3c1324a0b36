// The spot sheet and the additions on an order document.
#include "schedule/data/OrderSchedule.h"

#include <gtest/gtest.h>

using namespace k7;
using namespace k7::schedule;

namespace {

Money money(const char* t) { return Money::fromString(t); }

orders::OrderLine line(const QString& mask = QStringLiteral("一二三四五六日"))
{
    orders::OrderLine l;
    l.mediaId = "TV1";
    l.vendorId = 7;
    l.dayOfWeek = mask;
    return l;
}

orders::OrderDocument december()
{
    orders::OrderDocument doc;
    doc.header.startDate = "20261201";
    doc.header.endDate = "20261231";
    doc.versions = {{.version = "A", .materialId = 31, .lengthName = "15秒", .lengthRemark = "主版", .length = 15,
                     .typeCode = "T1"}};
    return doc;
}

OfferedLine offered(const QString& program, int daypart = 0, int item = 0)
{
    OfferedLine o;
    o.mediaId = "TV1";
    o.mediaName = "一台";
    o.vendorId = 7;
    o.vendorName = "一台广告部";
    o.programName = program;
    o.dayOfWeek = "一.三.五..";
    o.daypartId = daypart;
    o.price = money("1000");
    o.discount = money("0.8");
    o.priceNet = money("800");
    o.packageItem = item;
    return o;
}

} // namespace

TEST(OrderSchedule, PackageHeaderCountFillsItemsAndTotalsFollow)
{
    orders::OrderDocument doc = december();
    doc.header.adCommPercent = money("10");
    orders::OrderLine header = line("");
    header.packageId = "PK1";
    header.priceNet = money("500");
    doc.lines.push_back(header);
    for (int i = 1; i <= 2; ++i) {
        orders::OrderLine item = line(i == 2 ? "一......" : "一二三四五六日");
        item.packageId = "PK1";
        item.packageItem = i;
        item.grps = money("1.5");
        item.daypartId = 40 + i;
        item.daypartFlag = true;
        item.slotAutoApproved = true;
        doc.lines.push_back(item);
    }
    doc.lines.push_back(line());
    doc.lines.back().spots = {{"20261202", 3}, {"20270105", 9}};  // January lies outside
    doc.lines.back().priceNet = money("100");

    SpotSheet sheet;
    loadSheet(sheet, doc, 3, false);
    ASSERT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.total(3), 3);

    const int dec8 = sheet.dayOf(QDate(2026, 12, 8));  // a Tuesday
    const SpotChange c = typeCount(doc, sheet, 0, dec8, 2);
    EXPECT_EQ(doc.lines[0].spots, (std::map<QString, qint64>{{"20261208", 2}}));
    EXPECT_EQ(doc.lines[1].spots, (std::map<QString, qint64>{{"20261208", 2}}));
    EXPECT_TRUE(doc.lines[2].spots.empty());  // Mondays only
    EXPECT_FALSE(doc.lines[1].daypartFlag);
    EXPECT_TRUE(doc.lines[2].daypartFlag);
    EXPECT_EQ(c.approvalReset, std::vector<int>({1}));
    EXPECT_TRUE(doc.changes.spots);
    // The item's spots and GRPs, the header's and the plain line's money.
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(5));
    EXPECT_EQ(doc.header.grps, money("3"));
    EXPECT_EQ(doc.header.cost, money("1430"));
    // The loaded January spots stay with the line.
    EXPECT_EQ(doc.lines[3].spots.at("20270105"), 9);

    // Quantity mode: the quantity on the start date, halves to even.
    doc.daySpots = false;
    for (auto& l : doc.lines)
        l.spots.clear();
    doc.lines[3].qty = money("2.5");
    doc.lines[3].startDate = "20261203";
    applyTotals(doc);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(2));
    doc.lines[3].startDate = "20270103";
    applyTotals(doc);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(0));
}

// Spots of either mode add up beyond 32 bits whole, never wrapped: the save
// refuses a total its column cannot hold (OrderSpotsTest).
TEST(OrderSchedule, TotalsBeyondThirtyTwoBitsStayWhole)
{
    orders::OrderDocument doc = december();
    for (const char* day : {"20261201", "20261202"}) {
        doc.lines.push_back(line());
        doc.lines.back().spots = {{day, 2000000000}, {"20261203", 147483648}};
        doc.lines.back().qty = money("2147483647");
        doc.lines.back().startDate = "20261210";
    }
    applyTotals(doc);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(4294967296LL));
    doc.daySpots = false;
    applyTotals(doc);
    EXPECT_EQ(doc.header.spots, k7::Held<qint64>(4294967294LL));
}

TEST(OrderSchedule, RatecardLinesGoBelowAndNeverOverwrite)
{
    orders::OrderDocument doc = december();
    orders::OrderLine filled = line();
    filled.programName = "已有";
    filled.daypartId = 9;
    filled.daypartFlag = true;
    filled.spots = {{"20261201", 1}};
    filled.priceNet = money("10");
    doc.lines = {filled, line()};

    RatecardSelection sel{.version = 0, .lines = {offered("新闻", 12), offered("天气")}};
    const int at = addRatecardLines(doc, 0, sel);
    ASSERT_EQ(at, 1);
    ASSERT_EQ(doc.lines.size(), 4u);
    EXPECT_EQ(doc.lines[0].programName, "已有");
    EXPECT_EQ(doc.lines[0].spots.size(), 1u);
    const orders::OrderLine& a = doc.lines[1];
    EXPECT_EQ(a.programName, "新闻");
    EXPECT_EQ(a.daypartId, 12);
    EXPECT_FALSE(a.daypartFlag);
    EXPECT_FALSE(a.slotAutoApproved.has_value());
    EXPECT_EQ(a.priceNet, money("800"));
    EXPECT_EQ(a.version, "A");
    EXPECT_EQ(a.typeCode, "T1");
    EXPECT_TRUE(a.lengthRemark.isEmpty());
    EXPECT_TRUE(a.packageId.isEmpty());
    EXPECT_EQ(doc.lines[2].daypartId, 0);
    EXPECT_EQ(doc.header.cost, money("10"));  // recomputed: the new lines carry no spots

    // The blank row appends; no version leaves the length empty.
    addRatecardLines(doc, 4, {.version = std::nullopt, .lines = {offered("末尾")}});
    EXPECT_EQ(doc.lines.back().programName, "末尾");
    EXPECT_EQ(doc.lines.back().length, k7::Held<int>(0));
    EXPECT_TRUE(doc.lines.back().version.isEmpty());
}

TEST(OrderSchedule, PackageBlocksWithPricesAndItems)
{
    orders::OrderDocument doc = december();
    PackageChoice p;
    p.packageId = "PK1";
    p.packageName = "黄金套播";
    p.mediaId = "TV1";
    p.vendorId = 7;
    p.discount = money("0.9");
    PackageSelection sel{.package = p, .version = 0, .length = 15,
                         .price = PackagePrice{15, "15秒", money("2000"), money("1500")},
                         .items = {offered("甲", 5, 1), offered("乙", 0, 2), offered("丙", 0, 3)}};
    const int at = addPackageLines(doc, 0, sel);
    EXPECT_EQ(at, 0);
    ASSERT_EQ(doc.lines.size(), 4u);
    const orders::OrderLine& h = doc.lines[0];
    EXPECT_TRUE(h.isPackageHeader());
    EXPECT_EQ(h.packageIndex, 1);
    EXPECT_EQ(h.programName, "黄金套播");
    EXPECT_EQ(h.length, k7::Held<int>(15));
    EXPECT_EQ(h.priceNet, money("1800"));
    EXPECT_EQ(h.priceNetMedia, money("1500"));  // no media discount
    EXPECT_EQ(doc.lines[1].packageItem, 1);
    EXPECT_EQ(doc.lines[1].daypartId, 5);
    EXPECT_EQ(doc.lines[3].packageItem, 3);
    EXPECT_EQ(doc.lines[2].lengthRemark, "主版");
    EXPECT_TRUE(doc.lines[2].price.isZero());

    // Standing on the header: the second block goes below the whole first block.
    sel.price.reset();
    const int second = addPackageLines(doc, 0, sel);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(doc.lines[4].packageIndex, 2);
    EXPECT_TRUE(doc.lines[4].price.isZero());
    EXPECT_EQ(doc.lines.size(), 8u);
}

// A total made of a value that cannot be read stays as the order holds it
// while what it is made of is the same, whatever else is typed; once that
// changes it is unread and the value is named for the save to refuse; and
// back as it was, the total is the stored one again.
TEST(OrderSchedule, ATotalMadeOfAValueThatCannotBeReadStaysAsStoredWhileItsPartsDo)
{
    orders::OrderDocument doc = december();
    orders::OrderLine l = line();
    l.priceNet = money("100");
    l.grps = money("1");
    l.spots = {{"20261205", 1}};
    doc.lines = {l};
    orders::OrderHeader& h = doc.header;
    h.adCommPercent = Money::unread();
    h.spots = 1;
    h.grps = money("1");
    h.cost = money("123.45");
    h.costNet = money("120");
    const orders::TotalPart commission{"Ad_Comm"};

    // Never loaded: nothing stored to keep, the value is named at once.
    orders::OrderDocument fresh = doc;
    applyTotals(fresh);
    EXPECT_TRUE(fresh.header.cost.isUnread());
    EXPECT_EQ(fresh.unreadTotal, commission);

    keepStoredTotals(doc);
    applyTotals(doc);
    EXPECT_EQ(h.cost, money("123.45"));
    EXPECT_EQ(h.costNet, money("120"));
    EXPECT_FALSE(doc.unreadTotal.has_value());

    doc.lines[0].grps = money("2");
    applyTotals(doc);
    EXPECT_EQ(h.grps, money("2"));
    EXPECT_EQ(h.cost, money("123.45"));
    EXPECT_FALSE(doc.unreadTotal.has_value());

    h.taxAd = true;
    applyTotals(doc);
    EXPECT_TRUE(h.cost.isUnread());
    EXPECT_TRUE(h.costNet.isUnread());
    EXPECT_EQ(doc.unreadTotal, commission);
    h.taxAd = false;
    applyTotals(doc);
    EXPECT_EQ(h.cost, money("123.45"));
    EXPECT_FALSE(doc.unreadTotal.has_value());

    doc.lines[0].spots["20261205"] = 2;
    applyTotals(doc);
    EXPECT_EQ(h.spots, Held<qint64>(2));
    EXPECT_TRUE(h.cost.isUnread());
    EXPECT_EQ(doc.unreadTotal, commission);
}
