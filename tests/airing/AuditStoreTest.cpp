#include "AuditFixture.h"

#include "airing/data/AuditStore.h"
#include "airing/data/OrderTabQuery.h"
#include "platform/session/UserContext.h"

#include <gtest/gtest.h>

namespace k7::test {
namespace {

using airing::AuditKind;

class AuditStoreTest : public AuditDb {
protected:
    airing::AuditStore store() { return airing::AuditStore(db(), UserContext::fromSession(session())); }

    QStringList listed(AuditKind kind)
    {
        const SqlFragment where = airing::auditBaseCondition(UserContext::fromSession(session()), 2, 4) +
                                  airing::auditKindCondition(kind);
        const SqlFragment q = airing::orderTabQuery(where);
        Recordset rs;
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QStringList ids;
        for (int r = 0; r < rs.size(); ++r)
            ids << rs.text(r, QStringLiteral("Order_ID"));
        return ids;
    }

    int flagOf(qint64 item)
    {
        return db().scalar(QStringLiteral("SELECT Daypart_Flag FROM ad_Order_Detail WHERE Item=?"), {item}).toInt();
    }
};

TEST_P(AuditStoreTest, KindsJudgeEverySlotLineAsTheApprovalDoes)
{
    // A2's only unaudited line is a group copy, A6's has no spots: the
    // approval refuses both, so both wait for the audit.
    const struct {
        AuditKind kind;
        QStringList orders;
    } cases[] = {
        {AuditKind::Unaudited, {"A1", "A2", "A6"}},
        {AuditKind::Audited, {"A8"}},
        {AuditKind::All, {"A1", "A2", "A6", "A8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.kind), c.orders) << int(c.kind);
}

// SQLite has no statistics in the program's files: given an index for the
// step range it collected every order of those steps and sorted them all
// before the first row. The list walks the orders by number instead, so its
// first screen does not wait for the whole list.
TEST_P(AuditStoreTest, ListWalksTheOrdersByNumberOnSqlite)
{
    if (db().driver() == DbDriver::Postgres)
        GTEST_SKIP() << "PostgreSQL plans with statistics";
    for (AuditKind kind : {AuditKind::Unaudited, AuditKind::Audited}) {
        const SqlFragment q = airing::orderTabQuery(
            airing::auditBaseCondition(UserContext::fromSession(session()), 2, 4) + airing::auditKindCondition(kind));
        Recordset plan;
        ASSERT_TRUE(db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + q.text, q.params, plan));
        QStringList steps;
        for (int r = 0; r < plan.size(); ++r)
            steps << plan.text(r, plan.fieldCount() - 1);
        EXPECT_FALSE(steps.join('\n').contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << steps.join('\n').toStdString();
    }
}

TEST_P(AuditStoreTest, LinesCarryTheirBookedLengthPerDate)
{
    const auto lines = store().lines(QStringLiteral("A1"));
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(lines->at(0).item, 101);
    EXPECT_EQ(lines->at(0).mediaName, QStringLiteral("一套"));
    EXPECT_EQ(lines->at(0).lengthByDate,
              (QMap<QString, double>{{"20270115", 15}, {"20270116", 30}, {"20270120", 15}}));
    EXPECT_EQ(lines->at(1).item, 102);
    EXPECT_EQ(lines->at(1).lengthByDate, (QMap<QString, double>{{"20270116", 30}}));

    EXPECT_FALSE(lines->at(0).groupCopy);

    // A2's group copy comes first, as the order lists it; A6's line without
    // spots is there without a date.
    const struct {
        const char* order;
        QList<qint64> items;
        QList<bool> copies;
        QList<int> dates;
    } orders[] = {
        {"A2", {202, 201}, {true, false}, {1, 1}},
        {"A6", {601, 602}, {false, false}, {0, 1}},
    };
    for (const auto& o : orders) {
        const auto got = store().lines(QString::fromLatin1(o.order));
        ASSERT_TRUE(got.ok()) << o.order;
        QList<qint64> items;
        QList<bool> copies;
        QList<int> dates;
        for (const auto& l : *got) {
            items << l.item;
            copies << l.groupCopy;
            dates << int(l.lengthByDate.size());
        }
        EXPECT_EQ(items, o.items) << o.order;
        EXPECT_EQ(copies, o.copies) << o.order;
        EXPECT_EQ(dates, o.dates) << o.order;
    }
}

TEST_P(AuditStoreTest, FlagsAreSetAndTakenBackTogether)
{
    const struct {
        int flag;
        QStringList unaudited;
    } steps[] = {{1, {"A2", "A6"}}, {0, {"A1", "A2", "A6"}}};
    for (const auto& s : steps) {
        ASSERT_TRUE(store().setFlags("A1", {101, 102}, s.flag).ok());
        EXPECT_EQ(flagOf(101), s.flag);
        EXPECT_EQ(flagOf(102), s.flag);
        EXPECT_EQ(listed(AuditKind::Unaudited), s.unaudited) << s.flag;
    }
    EXPECT_EQ(flagOf(201), 1) << "a line not asked for keeps its flag";
}

// A line is marked only under the order the window read it from: one gone
// since, or whose number another order's line carries by now, refuses the
// whole write as changed and no line keeps a mark.
TEST_P(AuditStoreTest, ALineTheOrderNoLongerHoldsRefusesTheWholeWrite)
{
    const struct {
        const char* name;
        QList<qint64> items;
    } cases[] = {
        {"a line gone", {101, 999, 102}},
        {"another order's line under the number", {101, 601, 102}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status s = store().setFlags("A1", c.items, 1);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(s.error().text, "数据已被更新,请重新查询!");
        for (qint64 item : {101, 102, 601})
            EXPECT_EQ(flagOf(item), 0) << item;
        EXPECT_EQ(listed(AuditKind::Unaudited), (QStringList{"A1", "A2", "A6"}));
    }
}

TEST_P(AuditStoreTest, CapacityTurnsOverbookedOnceTheLinesAreAudited)
{
    auto before = store().capacity(101);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(before->daypartId, 11);
    EXPECT_EQ(before->length, 60);
    // The 20th has no capacity row; cancelled and inactive orders load nobody.
    ASSERT_EQ(before->days.keys(), (QStringList{"20270115", "20270116"}));
    EXPECT_EQ(before->days.value("20270115").audited, 20);
    EXPECT_EQ(before->days.value("20270116").audited, 60);
    EXPECT_EQ(before->days.value("20270116").append, 5);
    EXPECT_FALSE(before->days.value("20270116").overbooked()) << "60 fits 60 plus 5";

    ASSERT_TRUE(store().setFlags("A1", {101, 102}, 1).ok());
    auto after = store().capacity(101);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after->days.value("20270116").audited, 120);
    EXPECT_TRUE(after->days.value("20270116").overbooked());
    EXPECT_FALSE(after->days.value("20270115").overbooked());
}

TEST_P(AuditStoreTest, CapacityOfALineOffEveryCapacityDayIsEmpty)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM s_Daypart_Length")));
    auto c = store().capacity(101);
    ASSERT_TRUE(c.ok());
    EXPECT_TRUE(c->days.isEmpty());
}

TEST_P(AuditStoreTest, CompetitorsAreTheAuditedLinesOfActiveOrders)
{
    auto before = store().competitors(101, 11);
    ASSERT_TRUE(before.ok());
    QList<qint64> items;
    for (const auto& c : *before)
        items << c.item;
    EXPECT_EQ(items, (QList<qint64>{201, 602}));
    EXPECT_EQ(before->at(0).clientName, QStringLiteral("乙客户"));
    EXPECT_EQ(before->at(0).pib, QStringLiteral("倒一"));
    EXPECT_EQ(before->at(0).orderStatus, Held<int>(3));
    EXPECT_EQ(before->at(0).lengthByDate, (QMap<QString, double>{{"20270116", 60}}));

    // Once audited the line itself stands among them, first by its client.
    ASSERT_TRUE(store().setFlags("A1", {101}, 1).ok());
    auto after = store().competitors(101, 11);
    ASSERT_TRUE(after.ok());
    items.clear();
    for (const auto& c : *after)
        items << c.item;
    EXPECT_EQ(items, (QList<qint64>{101, 201, 602}));
    EXPECT_EQ(after->at(0).lengthByDate.value("20270115"), 15);
}

K7_DB_TEST_SUITE(AuditStoreTest);

} // namespace
} // namespace k7::test
