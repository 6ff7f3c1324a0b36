// The spot sheet: day columns, open cells and every kind of entry.
#include "orders/data/OrderRules.h"
#include "schedule/data/LineMask.h"
#include "schedule/data/SpotSheet.h"
#include "support/TypedNumbers.h"

#include <functional>
#include <gtest/gtest.h>

using namespace k7::schedule;

namespace {

const QDate kDec1(2026, 12, 1);  // a Tuesday
const QString kAll = QStringLiteral("一二三四五六日");

SpotLine plain(const QString& mask = kAll, const QString& media = "TV1", int vendor = 5)
{
    SpotLine l;
    l.mask = mask;
    l.mediaId = media;
    l.vendorId = vendor;
    return l;
}

// Days of December (1-based) open on a row.
QList<int> openDays(const SpotSheet& s, int row)
{
    QList<int> out;
    for (int d = 0; d < s.dayCount(); ++d)
        if (s.isOpen(row, d))
            out << s.date(d).day();
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

int day(const SpotSheet& s, int m, int d, int y = 2026) { return s.dayOf(QDate(y, m, d)); }

} // namespace

TEST(SpotSheet, DecemberColumnsAndPeriodChangesKeepCounts)
{
    SpotSheet s;
    s.insertRows(0, 2);
    s.setLine(0, plain());
    s.setLine(1, plain());
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    ASSERT_EQ(s.dayCount(), 31);
    EXPECT_EQ(s.date(0), kDec1);
    EXPECT_EQ(s.date(30), QDate(2026, 12, 31));
    QList<int> weekend;
    for (int d = 0; d < s.dayCount(); ++d)
        if (SpotSheet::isWeekend(s.date(d)))
            weekend << s.date(d).day();
    EXPECT_EQ(weekend, QList<int>({5, 6, 12, 13, 19, 20, 26, 27}));

    ASSERT_FALSE(s.type(0, day(s, 12, 1), 2).refused);
    ASSERT_FALSE(s.type(0, day(s, 12, 31), 3).refused);
    ASSERT_FALSE(s.type(1, day(s, 12, 15), 1).refused);

    s.setPeriod(kDec1, QDate(2027, 1, 15));  // appends 15 days
    ASSERT_EQ(s.dayCount(), 46);
    EXPECT_EQ(s.count(0, day(s, 12, 1)), 2);
    EXPECT_EQ(s.count(0, day(s, 12, 31)), 3);
    EXPECT_EQ(s.count(1, day(s, 12, 15)), 1);
    EXPECT_TRUE(s.isOpen(0, day(s, 1, 15, 2027)));
    ASSERT_FALSE(s.type(0, day(s, 1, 12, 2027), 4).refused);
    EXPECT_EQ(s.total(0), 9);

    // Narrowing: the caller is told what goes, then the days go with their counts.
    EXPECT_EQ(s.spotsOutside(kDec1, QDate(2027, 1, 10)), 4);
    s.setPeriod(kDec1, QDate(2027, 1, 10));
    EXPECT_EQ(s.dayCount(), 41);
    EXPECT_EQ(s.total(0), 5);
    s.setPeriod(kDec1, QDate(2027, 1, 15));
    EXPECT_EQ(s.count(0, day(s, 1, 12, 2027)), 0);

    // The start: three days in front, then removed with their counts.
    s.setPeriod(QDate(2026, 11, 28), QDate(2027, 1, 15));
    ASSERT_EQ(s.dayCount(), 49);
    EXPECT_EQ(s.date(0), QDate(2026, 11, 28));
    EXPECT_EQ(s.count(0, day(s, 12, 1)), 2);
    EXPECT_EQ(s.count(0, 3), 2);
    s.setPeriod(QDate(2026, 12, 3), QDate(2027, 1, 15));
    EXPECT_EQ(s.date(0), QDate(2026, 12, 3));
    EXPECT_EQ(s.total(0), 3);
    EXPECT_EQ(s.count(1, day(s, 12, 15)), 1);
}

TEST(SpotSheet, LoadedSpotsOutsideThePeriodAreKept)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0);
    s.setLine(0, plain());
    s.setSpots(0, {{QDate(2026, 12, 4), 2}, {QDate(2027, 1, 2), 5}});
    EXPECT_EQ(s.total(0), 2);
    EXPECT_EQ(s.spots(0), (std::map<QDate, qint64>{{QDate(2026, 12, 4), 2}, {QDate(2027, 1, 2), 5}}));
    s.setPeriod(kDec1, QDate(2027, 1, 5));
    EXPECT_EQ(s.count(0, day(s, 1, 2, 2027)), 5);
    EXPECT_EQ(s.total(0), 7);
}

TEST(SpotSheet, OpenCellsFollowMaskDeadlineLocksAndLineKind)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2027, 1, 31));
    s.insertRows(0, 8);
    SpotContext ctx;
    ctx.deadlines.insert("TV2", "20261210");
    ctx.purchases = {{7, "202612", 1}, {7, "202701", 0}, {9, "202612", -1}};
    ctx.orderStep = 3;
    ctx.daypartStep = 3;
    s.setContext(ctx);
    s.setLine(0, plain("一.三.五.."));
    s.setLine(1, plain(""));
    s.setLine(2, plain(kAll, "tv2", 5));  // the medium is looked up in capitals
    s.setLine(3, plain(kAll, "TV1", 7));
    SpotLine header = plain("");
    header.packageId = "P1";
    header.mediaId = "TV2";
    header.vendorId = 7;
    s.setLine(4, header);
    SpotLine copy = plain();
    copy.parentOrder = "BK261201001";
    s.setLine(5, copy);
    SpotLine approved = plain(kAll, "TV1", 5);
    approved.daypartId = 11;
    approved.daypartFlag = 1;
    s.setLine(6, approved);
    approved.selfApproving = true;
    s.setLine(7, approved);

    QList<int> mwf;
    for (int d = 0; d < 31; ++d)
        if (QList<int>{1, 3, 5}.contains(s.date(d).dayOfWeek()))
            mwf << s.date(d).day();
    EXPECT_EQ(openDays(s, 0).mid(0, mwf.size()), mwf);
    EXPECT_TRUE(openDays(s, 1).isEmpty());
    EXPECT_EQ(openDays(s, 2).mid(0, 21), range(11, 31));
    // December's purchase order is locked, January's is not.
    EXPECT_EQ(openDays(s, 3), range(1, 31));
    EXPECT_FALSE(s.isOpen(3, day(s, 12, 31)));
    EXPECT_TRUE(s.isOpen(3, day(s, 1, 1, 2027)));
    EXPECT_EQ(openDays(s, 4).size(), 62);
    EXPECT_TRUE(openDays(s, 5).isEmpty());
    EXPECT_TRUE(openDays(s, 6).isEmpty());
    EXPECT_EQ(openDays(s, 7).size(), 62);
    EXPECT_EQ(s.purchaseLockState(7, ""), 1);
    EXPECT_EQ(s.purchaseLockState(9, "202612"), 1);
    EXPECT_EQ(s.purchaseLockState(5, ""), 0);

    // Past the slot step a self-approving booking is fixed too.
    ctx.orderStep = 4;
    s.setContext(ctx);
    EXPECT_TRUE(openDays(s, 7).isEmpty());
    // A painted row keeps its counts.
    SpotLine free = plain();
    s.setLine(6, free);
    ASSERT_FALSE(s.type(6, 0, 2).refused);
    s.setMask(6, "");
    EXPECT_EQ(s.count(6, 0), 2);
    EXPECT_FALSE(s.isOpen(6, 0));
}

TEST(SpotSheet, TypingCountsTotalsApprovalAndRefusals)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0, 2);
    SpotLine l = plain("一.三.五..");
    l.daypartId = 4;
    l.daypartFlag = 1;
    l.selfApproving = true;
    s.setLine(0, l);
    const int mon = day(s, 12, 7), tue = day(s, 12, 8);

    SpotChange c = s.type(0, mon, 1);
    EXPECT_EQ(c.approvalReset, std::vector<int>({0}));
    EXPECT_EQ(s.line(0).daypartFlag, 0);
    EXPECT_EQ(s.type(0, mon, 3).refused, 0);
    EXPECT_EQ(s.total(0), 3);
    EXPECT_EQ(s.type(0, tue, 2).refused, 1);  // closed
    EXPECT_EQ(s.type(0, mon, -1).refused, 1);
    EXPECT_EQ(s.count(0, mon), 3);
    s.type(0, mon, 0);
    EXPECT_EQ(s.total(0), 0);
    s.setReadOnly(true);
    EXPECT_EQ(s.type(0, day(s, 12, 9), 1).refused, 1);
    EXPECT_EQ(s.total(0), 0);

}

// A typed cell is read whole or not at all: the table every spot grid runs,
// and the forms a leading-number reading took for counts.
TEST(SpotSheet, ATypedCellReadsWholeOrIsATextOrIsRefused)
{
    using Kind = TypedSpots::Kind;
    for (const k7::test::TypedSpotCell& c : k7::test::typedSpotCells()) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        for (const bool anyText : {true, false}) {
            const TypedSpots t = SpotSheet::readTyped(typed, anyText);
            if (c.refusal) {
                EXPECT_EQ(t.kind, Kind::Refused);
                EXPECT_EQ(t.refusal, QString::fromUtf8(c.refusal));
            } else if (c.text) {
                EXPECT_EQ(t.kind, anyText ? Kind::Text : Kind::Refused);
                EXPECT_EQ(t.refusal, anyText ? QString() : QStringLiteral("次数必须是数字!"));
            } else {
                EXPECT_EQ(t.kind, Kind::Count);
            }
            EXPECT_EQ(t.count, c.spots);
        }
    }
    struct Case {
        const char* text;
        Kind kind;
        int count;
        const char* refusal;
    } cases[] = {{"7 spots", Kind::Refused, 0, "次数必须是数字!"}, {"2.5", Kind::Refused, 0, "次数必须是整数!"},
                 {"", Kind::Count, 0, ""}, {" 1,200 ", Kind::Count, 1200, ""}, {"-0", Kind::Count, 0, ""},
                 {"-1", Kind::Refused, 0, "次数不能小于0!"}, {"32767", Kind::Count, 32767, ""},
                 {"٣", Kind::Refused, 0, "次数中有不能识别的数字,请用0-9输入!"}};
    for (const Case& k : cases) {
        const TypedSpots t = SpotSheet::readTyped(QString::fromUtf8(k.text), false);
        EXPECT_EQ(t.kind, k.kind) << k.text;
        EXPECT_EQ(t.count, k.count) << k.text;
        EXPECT_EQ(t.refusal, QString::fromUtf8(k.refusal)) << k.text;
    }
}

// "输入档次" takes a number to the nearest count, a half to the even one;
// what is no number, or no count once rounded, is refused.
TEST(SpotSheet, TheCountAnswerRoundsHalvesToEvenAndRefusesTheRest)
{
    struct Case {
        const char* text;
        int count;             // -1: refused
        const char* refusal;
    } cases[] = {{"2.5", 2, ""},   {"3.5", 4, ""},   {"2.51", 3, ""},   {"１２", 12, ""},   {"0", 0, ""},
                 {"32767", 32767, ""},
                 {"", -1, "档次请输入整数!"},      {"abc", -1, "档次请输入整数!"},
                 {"1e3", -1, "档次请输入整数!"},   {"NaN", -1, "档次请输入整数!"},
                 {"7 spots", -1, "档次请输入整数!"}, {"-1", -1, "档次不能小于0!"},
                 {"40000", -1, "档次不能大于32,767!"}, {"32767.5", -1, "档次不能大于32,767!"},
                 {"99999999999999999999", -1, "档次不能大于32,767!"}};
    for (const Case& k : cases) {
        const TypedSpots t = SpotSheet::readAnswer(QString::fromUtf8(k.text));
        EXPECT_EQ(t.kind == TypedSpots::Kind::Count ? t.count : -1, k.count) << k.text;
        EXPECT_EQ(t.refusal, QString::fromUtf8(k.refusal)) << k.text;
    }
}

TEST(SpotSheet, PackageHeaderCountFillsOpenEmptyItemCells)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0, 6);
    SpotLine header = plain("");
    header.packageId = "P1";
    s.setLine(0, header);
    for (int r = 1; r <= 3; ++r) {
        SpotLine item = plain(r == 3 ? "一......" : kAll);  // item 3 runs Mondays only
        item.packageId = "P1";
        item.packageItem = r;
        item.daypartId = 5;
        item.daypartFlag = r == 1 ? 1 : 0;
        item.selfApproving = true;
        s.setLine(r, item);
    }
    SpotLine other = plain();
    other.packageId = "P1";
    other.packageItem = 0;  // the next block of the same package
    s.setLine(4, other);
    SpotLine next = plain();
    next.packageId = "P1";
    next.packageItem = 1;
    s.setLine(5, next);

    const int dec5 = day(s, 12, 5);  // a Saturday
    s.type(2, dec5, 1);
    const SpotChange c = s.type(0, dec5, 2);
    EXPECT_EQ(s.count(0, dec5), 2);
    EXPECT_EQ(s.count(1, dec5), 2);
    EXPECT_EQ(s.count(2, dec5), 1);  // held a count
    EXPECT_EQ(s.count(3, dec5), 0);  // closed
    EXPECT_EQ(s.count(5, dec5), 0);  // past the block
    EXPECT_EQ(s.total(1), 2);
    EXPECT_EQ(s.line(1).daypartFlag, 0);
    EXPECT_EQ(c.firstRow, 0);
    EXPECT_EQ(c.lastRow, 1);
    EXPECT_EQ(c.approvalReset, std::vector<int>({1}));

    // The range entry spreads the same way and writes only open cells.
    const SpotChange f = s.fill({0, day(s, 12, 6), 3, day(s, 12, 7)}, 4);
    EXPECT_EQ(s.count(0, day(s, 12, 6)), 4);
    EXPECT_EQ(s.count(3, day(s, 12, 6)), 0);
    EXPECT_EQ(s.count(3, day(s, 12, 7)), 4);
    EXPECT_EQ(f.lastRow, 3);
    EXPECT_EQ(s.fill({0, 0, 0, 0}, -2).refused, 1);
}

TEST(SpotSheet, DeleteAndPasteChangeOpenCellsOnly)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0, 2);
    s.setLine(0, plain());
    s.setLine(1, plain());
    s.setSpots(0, {{QDate(2026, 12, 1), 1}, {QDate(2026, 12, 2), 1}, {QDate(2026, 12, 3), 1}});
    SpotLine tuesdays = plain(".二.....");  // Dec 1 and 8 are Tuesdays
    tuesdays.daypartId = 3;
    tuesdays.daypartFlag = 2;
    tuesdays.selfApproving = true;
    s.setLine(0, tuesdays);

    // Delete keeps what stands on closed days, resets the approval.
    SpotChange c = s.clear({0, 0, 1, 2});
    EXPECT_EQ(s.spots(0), (std::map<QDate, qint64>{{QDate(2026, 12, 2), 1}, {QDate(2026, 12, 3), 1}}));
    EXPECT_EQ(c.approvalReset, std::vector<int>({0}));

    // Row 0 is open on Tuesdays only: closed cells are skipped, the rest stays in place.
    c = s.paste(0, 0, "5\t6\t7\r\n8\t\tx\r\n");
    EXPECT_EQ(s.count(0, 0), 5);
    EXPECT_EQ(s.count(0, 1), 1);
    EXPECT_EQ(s.count(0, 2), 1);
    EXPECT_EQ(s.count(1, 0), 8);
    EXPECT_EQ(s.count(1, 1), 0);
    EXPECT_EQ(s.count(1, 2), 0);
    EXPECT_EQ(c.refused, 3);
    EXPECT_EQ(s.paste(1, 4, "-3").refused, 1);
    EXPECT_EQ(s.copy({0, 0, 1, 2}), "5\t1\t1\r\n8\t\t");
    // The block stops at the sheet's edges.
    s.paste(1, 29, "1\t1\t1\n1");
    EXPECT_EQ(s.total(1), 10);
}

TEST(SpotSheet, WeekdayFreeAndMasks)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0);
    s.setLine(0, plain());
    s.type(0, day(s, 12, 13), 2);  // a Sunday
    EXPECT_FALSE(s.isWeekdayFree(0, 7));
    for (int w = 1; w <= 6; ++w)
        EXPECT_TRUE(s.isWeekdayFree(0, w)) << w;

    EXPECT_EQ(maskFromBoxes({true, false, true, false, true, false, false}), "一.三.五..");
    EXPECT_EQ(maskFromBoxes({}), "");
    EXPECT_EQ(maskBoxes("一二三四五.."), (WeekdayBoxes{true, true, true, true, true, false, false}));
    EXPECT_EQ(maskBoxes(""), WeekdayBoxes{});
    EXPECT_EQ(maskBoxes("一二三"), WeekdayBoxes{});
    EXPECT_TRUE(maskRuns("..三....", 3));
    EXPECT_FALSE(maskRuns("", 3));
}

// The sheet's spot limit: an entry that would take the order's spots (its
// own lines, loaded days outside the period too, never a group copy's)
// beyond it is refused whole, with the message naming the total it would
// make: counts, typed texts and slot approvals stay as they were. An entry
// that lowers the spots, or keeps them, passes, so a sheet loaded beyond
// can be brought down. Without a limit (a booking's sheet) anything goes.
TEST(SpotSheet, EntriesBeyondTheSpotLimitAreRefusedWhole)
{
    SpotSheet s;
    s.setPeriod(kDec1, QDate(2026, 12, 31));
    s.insertRows(0, 4);
    s.setLine(0, plain());
    SpotLine header = plain("");
    header.packageId = "P1";
    s.setLine(1, header);
    SpotLine item = plain();
    item.packageId = "P1";
    item.packageItem = 1;
    item.daypartId = 5;
    item.daypartFlag = 1;
    item.selfApproving = true;
    s.setLine(2, item);
    SpotLine copy = plain();
    copy.parentOrder = "BK2612010001";
    s.setLine(3, copy);
    s.setSpots(0, {{QDate(2026, 11, 30), 5}, {kDec1, 10}});
    s.setSpots(3, {{kDec1, 1000}});
    s.setSpotLimit(100);
    ASSERT_EQ(s.orderSpots(), 15);
    ASSERT_TRUE(s.typeText(0, day(s, 12, 25), "待定").refusal.isEmpty());

    // What the sheet shows: every row's counts and texts, and the item's approval.
    const auto shown = [&s] {
        QStringList out;
        for (int r = 0; r < s.rowCount(); ++r)
            for (int d = 0; d < s.dayCount(); ++d)
                if (s.count(r, d) || !s.text(r, d).isEmpty())
                    out << QStringLiteral("%1/%2=%3%4").arg(r).arg(d + 1).arg(s.count(r, d)).arg(s.text(r, d));
        return out << QString::number(s.line(2).daypartFlag);
    };
    EXPECT_TRUE(s.type(0, day(s, 12, 2), 85).refusal.isEmpty());  // 100: at the limit
    const QStringList atLimit = shown();
    const SpotRange wide{0, day(s, 12, 10), 2, day(s, 12, 25)};
    struct Case {
        const char* name;
        std::function<SpotChange()> entry;
        qint64 total;  // what the entry would make
    } refused[] = {
        {"one more", [&] { return s.type(0, day(s, 12, 3), 1); }, 101},
        {"a package header and its item", [&] { return s.type(1, day(s, 12, 4), 10); }, 120},
        {"filled", [&] { return s.fill(wide, 1); }, 100 + 3 * 16},
        {"pasted", [&] { return s.paste(0, day(s, 12, 10), "50\t50\n1"); }, 201},
        {"the largest count over a range", [&] { return s.fill({0, 0, 2, 30}, SpotSheet::MaxCount); },
         5 + 3LL * 31 * SpotSheet::MaxCount},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const SpotChange change = c.entry();
        EXPECT_EQ(change.refusal, orders::spotLimitMessage(c.total));
        EXPECT_GT(change.refused, 0);
        EXPECT_FALSE(change.changed());
        EXPECT_TRUE(change.approvalReset.empty());
        EXPECT_EQ(shown(), atLimit);
        EXPECT_EQ(s.orderSpots(), 100);
        EXPECT_EQ(s.total(0), 95);
    }

    // Loaded beyond the limit: lowering passes, raising again does not.
    s.setSpots(0, {{kDec1, 500}});
    ASSERT_EQ(s.orderSpots(), 500);
    EXPECT_TRUE(s.type(0, 0, 400).refusal.isEmpty());
    EXPECT_TRUE(s.paste(0, 0, "390\t5").refusal.isEmpty());
    EXPECT_EQ(s.orderSpots(), 395);
    EXPECT_EQ(s.type(0, day(s, 12, 3), 1).refusal, orders::spotLimitMessage(396));
    EXPECT_EQ(s.fill({0, 0, 0, 1}, 390).refusal, orders::spotLimitMessage(780));
    EXPECT_TRUE(s.fill({0, 0, 0, 0}, 390).refusal.isEmpty());  // keeps 395
    EXPECT_TRUE(s.clear({0, 0, 0, 30}).refusal.isEmpty());
    EXPECT_EQ(s.orderSpots(), 0);

    s.setSpotLimit(0);
    EXPECT_TRUE(s.fill({0, 0, 2, 30}, SpotSheet::MaxCount).refusal.isEmpty());
    EXPECT_EQ(s.total(0), 31LL * SpotSheet::MaxCount);
}
