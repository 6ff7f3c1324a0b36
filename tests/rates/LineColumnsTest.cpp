/*
 * Tests the column layouts for rate card and package line grids, and the discount and time readers
 * used with them. In the old rate card style, each picked medium length adds one client price
 * column and one media price column per side, placed before that side's Discount and replaced on
 * every new pick. The new style keeps a single Price per side. Settings, price switches and the
 * cell-editability rules are then checked against the resulting columns.
 */
#include "rates/data/LineColumns.h"

#include <gtest/gtest.h>

using namespace k7;
using namespace k7::rates;

namespace {

// Collects the keys of visible columns from Length onward, in layout order, so the assertions skip
// the fixed leading columns; once Length is seen every later visible column counts, and a layout
// without Length gives an empty list.
QStringList visibleFromLength(const LineLayout& l)
{
    QStringList out;
    bool from = false;
    for (const LineColumn& c : l.columns) {
        from = from || c.key == "Length";
        if (from && !c.hidden)
            out << c.key;
    }
    return out;
}

// Two lengths, 12 and 13: their columns are named ID12 and ID13 after the first field, and the
// third field becomes the second header line, as the header checks below show.
const std::vector<MediaLength> kLengths = {{12, 5, "5秒", ""}, {13, 15, "15秒", ""}};

TEST(LineColumns, OldStyleLengthPairsStandBeforeTheirSidesDiscount)
{
    LineLayout l = ratecardLayout(true);
    setLengthPriceColumns(l, kLengths, {});
    EXPECT_EQ(visibleFromLength(l), QStringList({"ID12", "ID13", "Discount", "ID12_Media", "ID13_Media", "Discount_Media",
                                                 "Remark"}));
    // Hidden ones keep their places: Length, name and remark first, Price before Discount.
    QStringList all;
    for (const LineColumn& c : l.columns)
        all << c.key;
    const auto at = [&](const char* k) { return all.indexOf(k); };
    EXPECT_LT(at("Length_Remark"), at("ID12"));
    // Price sits right after ID13, the last per-length column, so the pairs go in ahead of the
    // hidden Price and not after Discount.
    EXPECT_EQ(at("Price"), at("ID13") + 1);
    EXPECT_EQ(at("Price_Media"), at("ID13_Media") + 1);
    EXPECT_EQ(l.find("ID12")->headers, QStringList({"客户报价", "5秒"}));
    EXPECT_EQ(l.find("ID13_Media")->headers, QStringList({"媒体报价", "15秒"}));

    // Picking again (the same medium or another) leaves one pair per length.
    setLengthPriceColumns(l, kLengths, {});
    // Picking only length 13 removes ID12 and ID12_Media, so repeated picks never pile up columns.
    setLengthPriceColumns(l, {{13, 15, "15秒", ""}}, {});
    EXPECT_EQ(visibleFromLength(l), QStringList({"ID13", "Discount", "ID13_Media", "Discount_Media", "Remark"}));

    // The new style carries no per-length columns.
    LineLayout n = ratecardLayout(false);
    setLengthPriceColumns(n, kLengths, {});
    EXPECT_EQ(visibleFromLength(n), QStringList({"Length_Name", "Price", "Discount", "Price_Media", "Discount_Media", "Remark"}));
}

TEST(LineColumns, SwitchesHideTheirSideWhateverTheSettingsSay)
{
    LineLayout l = ratecardLayout(true);
    applySettings(l, {{"Discount", "客户折扣", false, "", true}, {"Length_Name", "规格", false, "", false},
                      {"Program_Name", "栏目名", false, "", false}, {"Nope", "x", false, "", false}},
                  true);
    PriceSwitches s;
    s.showClient = false;
    // The per-length columns are added before applySwitches runs, and showClient off then hides
    // ID12 as well as Discount while the media side stays visible.
    setLengthPriceColumns(l, kLengths, s);
    applySwitches(l, s);
    EXPECT_TRUE(l.find("Discount")->hidden);
    EXPECT_TRUE(l.find("ID12")->hidden);
    EXPECT_FALSE(l.find("ID12_Media")->hidden);
    EXPECT_FALSE(l.find("Discount_Media")->hidden);
    // Old style reads no length settings; unknown keys are passed over.
    ASSERT_EQ(l.required.size(), 2u);
    EXPECT_EQ(l.required[0].key, "Discount");
    EXPECT_EQ(l.required[1].key, "Program_Name");
    EXPECT_FALSE(l.required[1].mayBeEmpty);
    EXPECT_EQ(l.find("Program_Name")->headers, QStringList({"栏目名"}));
}

TEST(LineColumns, DiscountsAndTimes)
{
    // Typed as percent or fraction, read whole, kept as the NUMERIC(9,4) fraction.
    struct Case {
        const char16_t* typed;
        const char* fraction;  // null: refused with `why`
        const char16_t* why;
    } cases[] = {
        {u"85", "0.8500", nullptr},   {u"0.85", "0.8500", nullptr},   {u"100", "1.0000", nullptr},
        {u"1", "1.0000", nullptr},    {u"1.5", "0.0150", nullptr},    {u"８５", "0.8500", nullptr},
        {u"0", "0.0000", nullptr},    {u"", "0.0000", nullptr},       {u"0.1234", "0.1234", nullptr},
        {u"85.25", "0.8525", nullptr},
        {u"150", nullptr, u"折扣不能大小100%!"},        {u"100.5", nullptr, u"折扣不能大小100%!"},
        {u"100000", nullptr, u"折扣不能大小100%!"},     {u"-0.2", nullptr, u"折扣不能小于0!"},
        {u"85.255", nullptr, u"折扣最多只能有2位小数!"}, {u"0.12345", nullptr, u"折扣最多只能有4位小数!"},
        {u"1e2", nullptr, u"折扣必须是数字!"},            {u"85%", nullptr, u"折扣必须是数字!"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        // A number above 1 is read as a percent and one up to 1 as a fraction, both kept to 4
        // places: "85.25" becomes 0.8525 and "1.5" becomes 0.0150, while "85.255" is refused
        // because the percent form allows only 2 decimals.
        const Result<Money> d = readDiscount(typed, NumberRange::decimal(9, 4), QStringLiteral("折扣"));
        if (c.fraction) {
            ASSERT_TRUE(d.ok()) << typed.toStdString() << " " << d.error().text.toStdString();
            EXPECT_EQ(d->toPlain(4), c.fraction) << typed.toStdString();
        } else {
            ASSERT_FALSE(d.ok()) << typed.toStdString();
            EXPECT_EQ(d.error().text, QString::fromUtf16(c.why)) << typed.toStdString();
        }
    }
    // A three-digit time is padded to four and a colon is dropped: "830" gives "0830" and "19:30"
    // gives "1930"; empty stays empty.
    EXPECT_EQ(normalTime("830"), "0830");
    EXPECT_EQ(normalTime("0830"), "0830");
    EXPECT_EQ(normalTime("19:30"), "1930");
    EXPECT_EQ(normalTime(""), "");
}

TEST(LineColumns, SlotLinesEditOnlyTheirPricesAndRemark)
{
    LineLayout old = ratecardLayout(true);
    setLengthPriceColumns(old, kLengths, {});
    QStringList slotEditable, typedReadOnly;
    for (const LineColumn& c : old.columns) {
        // The third argument says whether the row is a slot line: slot lines edit only length
        // name, prices, discounts and remark, while typed lines lose only the key and numbering
        // columns.
        if (cellEditable(old, c, true))
            slotEditable << c.key;
        if (!cellEditable(old, c, false))
            typedReadOnly << c.key;
    }
    EXPECT_EQ(slotEditable, QStringList({"Length_Name", "ID12", "ID13", "Price", "Discount", "ID12_Media", "ID13_Media",
                                         "Price_Media", "Discount_Media", "Remark"}));
    EXPECT_EQ(typedReadOnly, QStringList({"Daypart_ID", "Length", "Length_ID", "Item"}));

    const LineLayout pk = packageLayout();
    QStringList pkSlot;
    for (const LineColumn& c : pk.columns)
        if (cellEditable(pk, c, true))
            pkSlot << c.key;
    EXPECT_EQ(pkSlot, QStringList({"Project", "Project_Detail", "Spots"}));
}

} // namespace
