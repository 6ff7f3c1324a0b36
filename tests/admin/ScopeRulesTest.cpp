// The rules of the scope grids and of the rights grid, without widgets.
#include "admin/data/GroupStore.h"
#include "admin/data/ScopeGrid.h"

#include <gtest/gtest.h>

using namespace k7::admin;

namespace {

// Client rows: key, company, name, ticked.
ScopeList clients(std::initializer_list<std::tuple<const char*, const char*, bool>> rows)
{
    ScopeList list(ScopeKind::Client);
    int key = 1;
    for (const auto& [company, name, ticked] : rows) {
        ScopeRow r;
        r.cells = {QString::number(key++), QString::fromUtf8(company), QString::fromUtf8(name)};
        r.ticked = r.granted = ticked;
        list.rows.push_back(r);
    }
    return list;
}

QString visible(const ScopeList& list)
{
    QString out;
    for (const ScopeRow& r : list.rows)
        if (!r.hidden)
            out += r.cells[2];
    return out;
}

} // namespace

TEST(ScopeRules, TickHitsOnlyTheLeftButtonOnTheTickColumnOfADataRow)
{
    const struct {
        Qt::MouseButton button;
        int column, row;
        bool hit;
    } cases[] = {
        {Qt::LeftButton, 0, 0, true},   {Qt::LeftButton, 0, 4, true},
        {Qt::RightButton, 0, 1, false}, {Qt::MiddleButton, 0, 1, false},
        {Qt::LeftButton, 1, 1, false},  {Qt::LeftButton, 0, -1, false},  // header
        {Qt::LeftButton, 0, 5, false},  // below the last row
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScopeTickHit(c.button, c.column, c.row, 5), c.hit) << c.button << " " << c.column << " " << c.row;
}

TEST(ScopeRules, DisplayAndBranchFilters)
{
    ScopeList list = clients({{"ACME", "a", true}, {"ACME", "b", false}, {"Beta", "c", true}, {"", "d", false}});
    const struct {
        ScopeDisplay display;
        const char* branch;
        const char* shown;
    } cases[] = {
        {ScopeDisplay::All, "", "abcd"},
        {ScopeDisplay::All, "所有", "abcd"},
        {ScopeDisplay::Ticked, "", "ac"},
        {ScopeDisplay::Unticked, "", "bd"},
        {ScopeDisplay::All, "acme", "ab"},     // letter case ignored
        {ScopeDisplay::Ticked, "ACME", "a"},
        {ScopeDisplay::Unticked, "Beta", ""},
        {ScopeDisplay::All, "Gamma", ""},
        {ScopeDisplay::Ticked, "所有", "ac"},  // rows hidden before show again
    };
    for (const auto& c : cases) {
        list.filter(c.display, QString::fromUtf8(c.branch));
        EXPECT_EQ(visible(list), QString::fromUtf8(c.shown)) << int(c.display) << " " << c.branch;
    }

    // Grids without a branch filter ignore the branch.
    ScopeList media(ScopeKind::Media);
    media.rows.push_back({{"M1", "一台", "TV"}, true, true, false});
    media.rows.push_back({{"M2", "二台", "TV"}, false, false, false});
    media.filter(ScopeDisplay::All, QStringLiteral("一台"));
    EXPECT_FALSE(media.rows[0].hidden || media.rows[1].hidden);
}

TEST(ScopeRules, SelectAndClearTouchOnlyVisibleRowsAndTheFilterDoesNotRerun)
{
    ScopeList list = clients({{"A", "a", true}, {"A", "b", false}, {"B", "c", false}, {"B", "d", true}});
    list.filter(ScopeDisplay::Unticked);
    list.setVisibleTicks(true);
    // b and c are ticked now but stay visible until a filter is chosen again.
    EXPECT_EQ(visible(list), "bc");
    list.filter(ScopeDisplay::Ticked);
    EXPECT_EQ(visible(list), "abcd");

    list.filter(ScopeDisplay::All, QStringLiteral("B"));
    list.setVisibleTicks(false);
    list.filter(ScopeDisplay::Ticked);
    EXPECT_EQ(visible(list), "ab");

    // What a save would change: c added, d removed (a and b as stored or new).
    EXPECT_EQ(list.addedKeys(), QStringList({"2"}));
    EXPECT_EQ(list.removedKeys(), QStringList({"4"}));
    list.markSaved();
    EXPECT_TRUE(list.addedKeys().isEmpty() && list.removedKeys().isEmpty());

    list.reset();
    EXPECT_EQ(visible(list), "abcd");
    EXPECT_TRUE(list.addedKeys().isEmpty() && list.removedKeys().isEmpty());
    for (const ScopeRow& r : list.rows)
        EXPECT_FALSE(r.ticked);
}

TEST(ScopeRules, BranchesAreRunsOfCompanyNames)
{
    const ScopeList list = clients({{"", "orphan", true}, {"ACME", "a", false}, {"ACME", "b", false},
                                    {"beta", "c", false}, {"ACME", "d", false}});
    EXPECT_EQ(list.branches(), QStringList({"所有", "ACME", "beta", "ACME"}));
    EXPECT_EQ(ScopeList(ScopeKind::Company).branches(), QStringList({"所有"}));
}

TEST(RightsRules, IncludeChangeReadAndColumnButtons)
{
    RightsTable t;
    t.rows = {
        {"A", "甲", "1111", {0, 0, 0, 0}},
        {"B", "乙", "0110", {0, 1, 0, 1}},  // Lock stored although not included
        {"C", "丙", "1", {0, 0, 0, 0}},     // short: only Change applies
        {"D", "丁", "", {1, 1, 0, 0}},      // both stored: kept until edited
    };
    const struct {
        int row;
        Right right;
        bool editable;
    } cells[] = {
        {0, Right::Change, true}, {0, Right::Lock, true},   {1, Right::Change, false}, {1, Right::Read, true},
        {1, Right::Print, true},  {1, Right::Lock, false},  {2, Right::Change, true},  {2, Right::Read, false},
        {3, Right::Change, false}, {3, Right::Read, false},
    };
    for (const auto& c : cells)
        EXPECT_EQ(t.editable(c.row, c.right), c.editable) << c.row << " " << int(c.right);

    EXPECT_FALSE(t.edit(1, Right::Change, true));  // greyed
    EXPECT_EQ(t.rightsString(1), "0101");
    EXPECT_TRUE(t.edit(0, Right::Read, true));
    EXPECT_TRUE(t.edit(0, Right::Change, true));
    EXPECT_EQ(t.rightsString(0), "1000");  // Change cleared Read
    EXPECT_TRUE(t.edit(0, Right::Change, false));
    EXPECT_EQ(t.rightsString(0), "0000");  // clearing brings nothing back
    EXPECT_TRUE(t.edit(0, Right::Read, true));
    EXPECT_TRUE(t.edit(0, Right::Print, true));
    EXPECT_EQ(t.rightsString(0), "0110");
    EXPECT_EQ(t.rightsString(3), "1100");

    // "选择当前列" on Change clears every Read, greyed cells too, and ticks
    // only included Change cells.
    t.selectColumn(Right::Change);
    EXPECT_EQ(t.rightsString(0), "1010");
    EXPECT_EQ(t.rightsString(1), "0001");
    EXPECT_EQ(t.rightsString(2), "1000");
    EXPECT_EQ(t.rightsString(3), "1000");  // not included: left as it was
    t.selectColumn(Right::Read);
    EXPECT_EQ(t.rightsString(0), "0110");
    EXPECT_EQ(t.rightsString(1), "0101");
    EXPECT_EQ(t.rightsString(3), "0000");
    // "清除当前列" clears greyed cells as well.
    t.clearColumn(Right::Lock);
    EXPECT_EQ(t.rightsString(1), "0100");
}
