/*
 * Exercises FollowUpStore against the FollowUpDb fixture, where ann is signed in and today is
 * 2026-12-15. store builds a store from a new session context, optionally setting both all-party
 * flags. counts turns report rows into "key=Num" strings, and detailIds lists the drill-down
 * record ids; both fail the test and return an empty list when the store errors. The tests cover
 * which parties are listed with and without the flags, how the period takes whole days, party
 * conditions, row columns and the log row.
 */
#include "FollowUpFixture.h"

#include "analysis/data/FollowUp.h"
#include "platform/session/UserContext.h"

#include <gtest/gtest.h>

namespace k7::test {
namespace {

using analysis::FollowUpConditions;
using analysis::FollowUpSide;

// This is the same date as the fixture's strToday, 20261215.
const QDate kToday(2026, 12, 15);

class FollowUpStoreTest : public FollowUpDb {
protected:
    analysis::FollowUpStore store(const FollowUpSide& side, bool all = false)
    {
        UserContext user = UserContext::fromSession(session());
        user.allClients = user.allVendors = all;
        return analysis::FollowUpStore(db(), user, side);
    }

    // "key=Num" per listed row, Num empty when the period holds no record.
    QStringList counts(const FollowUpSide& side, const FollowUpConditions& c, bool all = false)
    {
        auto rs = store(side, all).report(c);
        EXPECT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList out;
        // The EXPECT above has already failed, and the empty list makes the caller's comparison
        // fail as well instead of reading an error result.
        if (!rs)
            return out;
        for (int r = 0; r < rs->size(); ++r)
            out << rs->text(r, side.key) + QLatin1Char('=') + rs->text(r, QStringLiteral("Num"));
        return out;
    }

    QStringList detailIds(const FollowUpSide& side, const FollowUpConditions& c, qint64 party)
    {
        auto rs = store(side).detail(c, party);
        EXPECT_TRUE(rs.ok()) << rs.error().text.toStdString();
        QStringList out;
        if (!rs)
            return out;
        for (int r = 0; r < rs->size(); ++r)
            out << rs->text(r, QStringLiteral("ID"));
        return out;
    }
};

TEST_P(FollowUpStoreTest, OnlyDirectGrantsListForAUserWithoutTheAllFlag)
{
    // Bravo is ann's own client without a grant row; Delta has no owner, Echo
    // is inactive, Foxtrot's owner is no user: none of them is listed.
    const struct {
        const FollowUpSide* side;
        bool all;
        QStringList listed;
    } cases[] = {
        {&analysis::clientFollowUp(), false, {"1=3", "3=1"}},
        {&analysis::clientFollowUp(), true, {"1=3", "2=", "3=1"}},
        {&analysis::vendorFollowUp(), false, {"1=2", "3="}},
        {&analysis::vendorFollowUp(), true, {"1=2", "3=", "2="}},
    };
    for (const auto& c : cases) {
        // Vendors come by name: Vanguard, Vista, Vortex.
        EXPECT_EQ(counts(*c.side, {}, c.all), c.listed) << c.side->program.toStdString() << " all=" << c.all;
    }
}

TEST_P(FollowUpStoreTest, ThePeriodTakesWholeDaysAndTheCountMatchesTheDrillDown)
{
    const auto& side = analysis::clientFollowUp();
    const struct {
        const char* name;
        FollowUpConditions c;
        QStringList client1;  // the records of Alpha counted and drilled
        QString client3Num;
    } cases[] = {
        // Today: the record at 14:30 counts; the one at midnight after does not.
        {"today", {kToday, kToday}, {"11"}, ""},
        {"yesterday and today", {kToday.addDays(-1), kToday}, {"12", "11"}, ""},
        {"open end", {kToday.addDays(-1), {}}, {"12", "11"}, "1"},
        {"everything", {}, {"13", "12", "11"}, "1"},
        {"bob's records", {.followerId = QStringLiteral("bob")}, {"12"}, "1"},
        {"nothing in March's last week", {QDate(2026, 3, 24), QDate(2026, 3, 31)}, {}, ""},
    };
    for (const auto& k : cases) {
        // The expected Num for Alpha is the number of its expected drill-down ids, or empty when
        // there are none.
        const QString num = k.client1.isEmpty() ? QString() : QString::number(k.client1.size());
        EXPECT_EQ(counts(side, k.c), (QStringList{"1=" + num, "3=" + k.client3Num})) << k.name;
        EXPECT_EQ(detailIds(side, k.c, 1), k.client1) << k.name;
    }
}

TEST_P(FollowUpStoreTest, TheDrillDownShowsARecordWhoseContactIsGone)
{
    // Record 12 points at contact 99, which has no crm_Contact row. It is still returned, with an
    // empty LinkMan.
    auto rs = store(analysis::clientFollowUp()).detail({kToday.addDays(-1), kToday}, 1);
    ASSERT_TRUE(rs.ok());
    ASSERT_EQ(rs->size(), 2);
    EXPECT_EQ(rs->text(0, QStringLiteral("LinkMan")), QString());
    EXPECT_EQ(rs->text(0, QStringLiteral("Remark")), QStringLiteral("昨天电话"));
    EXPECT_EQ(rs->text(1, QStringLiteral("LinkMan")), QStringLiteral("陈静"));
    EXPECT_EQ(rs->text(1, QStringLiteral("User_ID")), QStringLiteral("ann"));
    EXPECT_TRUE(rs->text(1, QStringLiteral("Visit_Date")).contains(QStringLiteral("14:30")));
}

TEST_P(FollowUpStoreTest, PartyConditionsNarrowTheListNotTheCount)
{
    const auto& clients = analysis::clientFollowUp();
    const auto& vendors = analysis::vendorFollowUp();
    FollowUpConditions area, province, city, cityElsewhere, owner, dept, quoted;
    area.area = QStringLiteral("华东");
    province.province = 11;
    city.province = 31;
    city.city = 3101;
    cityElsewhere.province = 31;
    cityElsewhere.city = 1101;
    owner.ownerId = QStringLiteral("bob");
    dept.deptId = QStringLiteral("S1");
    // The quote travels as a bound parameter: no row matches and the query does not fail.
    quoted.ownerId = QStringLiteral("o'brien");  // travels bound: no row, no failure
    const struct {
        const char* name;
        const FollowUpSide* side;
        FollowUpConditions c;
        QStringList listed;
    } cases[] = {
        {"area", &clients, area, {"3=1"}},
        {"province", &clients, province, {"1=3"}},
        {"city", &clients, city, {"3=1"}},
        {"city of another province", &clients, cityElsewhere, {}},
        {"owner", &clients, owner, {"3=1"}},
        {"owner's department", &clients, dept, {"1=3"}},
        {"quoted owner", &clients, quoted, {}},
        {"vendor owner", &vendors, owner, {"3="}},
        // The vendor side has no area and no department: they are ignored.
        {"vendor area", &vendors, area, {"1=2", "3="}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(counts(*k.side, k.c), k.listed) << k.name;
}

TEST_P(FollowUpStoreTest, RowsCarryTheLevelAndTheStoredContactTimes)
{
    // Only Alpha has a record today, so row 0 is Alpha.
    auto rs = store(analysis::clientFollowUp()).report({kToday, kToday});
    ASSERT_TRUE(rs.ok());
    ASSERT_GE(rs->size(), 1);
    EXPECT_EQ(rs->text(0, QStringLiteral("Client_Level")), QStringLiteral("A级"));
    EXPECT_EQ(rs->text(0, QStringLiteral("User_Name")), QStringLiteral("安妮"));
    EXPECT_EQ(rs->text(0, QStringLiteral("Province_Name")), QStringLiteral("北京市"));
    EXPECT_EQ(rs->text(0, QStringLiteral("City_Name")), QStringLiteral("北京市"));
    EXPECT_EQ(rs->text(0, QStringLiteral("Create_Date")), QStringLiteral("20260301"));
    // First and last contact are the stored stamps, whatever the period.
    EXPECT_TRUE(rs->text(0, QStringLiteral("Date2")).startsWith(QStringLiteral("2026-03-02")));

    auto vs = store(analysis::vendorFollowUp()).report({kToday, kToday});
    ASSERT_TRUE(vs.ok());
    ASSERT_GE(vs->size(), 1);
    EXPECT_EQ(vs->text(0, QStringLiteral("Vendor_Level")), QStringLiteral("B级"));
    // Only record 21 falls today; 22, on 2026-12-08, is outside the period.
    EXPECT_EQ(vs->text(0, QStringLiteral("Num")), QStringLiteral("1"));
}

TEST_P(FollowUpStoreTest, EachRunLogsOneBrowseRow)
{
    for (const FollowUpSide* side : {&analysis::clientFollowUp(), &analysis::vendorFollowUp()}) {
        // logRun writes a single Log row per side, with ann's id, the browse action and the side's
        // logText.
        ASSERT_TRUE(store(*side).logRun().ok());
        EXPECT_EQ(rows("SELECT User_ID, Action_Name, Description FROM Log WHERE Program_ID=?", {side->program}),
                  (QStringList{"ann|浏览|" + side->logText}));
    }
}

K7_DB_TEST_SUITE(FollowUpStoreTest);

} // namespace
} // namespace k7::test
