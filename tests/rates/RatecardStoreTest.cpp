/*
 * Checks RatecardStore and PackageStore against the database on each engine the suite is run with.
 * The areas covered are numbering of new cards, the old and new ways a card's lines map to detail
 * rows, loading, refusal of values a column cannot hold or days that do not exist, trimming of
 * texts, values stored earlier beyond today's limits, concurrent first saves, and the order of
 * validateRatecard's checks. Each test saves through a store and reads the tables back with plain
 * SQL, as pipe-joined rows. The card save takes the card, whether it is new, whether the old style
 * is used, and the medium's lengths. The package save takes only whether it is new.
 */
#include "rates/RatesFixture.h"

#include "platform/database/Dialect.h"
#include "support/StoredValues.h"

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

using namespace k7;
using namespace k7::rates;

namespace {

// Adds a package template to the shared rates fixture; cardHeader, line, lengths and rows come
// from the base class.
class RatecardStoreTest : public test::RatesDbTest {
protected:
    // A package of one evening line on TV1 for the rest of December.
    Package eveningPackage()
    {
        Package p;
        p.header.name = "套播";
        p.header.mediaId = "TV1";
        p.header.vendorId = 7;
        p.header.startDate = "20261213";
        p.header.endDate = "20261231";
        p.header.materialRemark = "15秒";
        p.lines = {line({{"Program_Name", "晚间"}, {"Media_ID", "TV1"}, {"Spots", 3}})};
        return p;
    }
};
K7_DB_TEST_SUITE(RatecardStoreTest);

// Detail rows of one card, in Item order, with both the client and the media prices, so two cards
// can be compared row for row.
const QString kDetail = "SELECT Item, \"row\", Length_ID, Price, Discount, Price_Media, Discount_Media "
                        "FROM s_Ratecard_Detail WHERE Ratecard_ID = ? ORDER BY Item";

TEST_P(RatecardStoreTest, NumbersContinueTheDaysSequence)
{
    RatecardStore store(db(), user());
    Ratecard card{cardHeader(), {line({{"Program_Name", "新闻"}})}};
    // The first bool marks a new card, which takes a fresh number; the second chooses the new
    // style of lines.
    const auto first = store.save(card, true, false, lengths());
    ASSERT_TRUE(first) << first.error().text.toStdString();
    EXPECT_EQ(*first, "RA261213001");
    // A number later in the same day's sequence is continued from 041 to 042. The one with another
    // day part, 261212099, is not counted.
    ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard (Ratecard_ID) VALUES ('RA261213041')"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Ratecard (Ratecard_ID) VALUES ('RA261212099')"));
    const auto next = store.save(card, true, false, lengths());
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, "RA261213042");

    // Save-as copies what is stored under the next number; a source that is gone is refused.
    const auto copy = store.saveAs(*first);
    ASSERT_TRUE(copy) << copy.error().text.toStdString();
    EXPECT_EQ(*copy, "RA261213043");
    EXPECT_EQ(rows(kDetail, {*copy}), rows(kDetail, {*first}));
    EXPECT_EQ(rows("SELECT Media_ID, Vendor_ID, Audit_Flag, Modify_User FROM s_Ratecard WHERE Ratecard_ID = ?", {*copy}),
              QStringList{"TV1|7|1|ann"});
    const auto gone = store.saveAs("RA261213999");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, StoreError::Kind::Missing);
    // Counted: first, the two inserted numbers, next and the copy make 5; the refused save-as
    // added no row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Ratecard").toInt(), 5);
}

TEST_P(RatecardStoreTest, OldStyleLineIsOneRowPerPricedLengthAndReadsBack)
{
    PricedLine two = line({{"Program_Name", "It's 新闻"}, {"Start_Time", "19:30"}, {"End_Time", "2000"},
                           {"Discount", 0.85}, {"Daypart_ID", 31}});
    // Old style: a line's prices are held per length, as a map from Length_ID to the client and
    // media amounts. Length 13 has neither amount.
    two.lengthPrices = {{12, {Money::fromInt(1000), {}}}, {14, {{}, Money::fromInt(800)}}, {13, {{}, {}}}};
    PricedLine none = line({{"Program_Name", "无价"}, {"Discount_Media", 0.5}});
    RatecardStore store(db(), user());
    // The second true asks for the old style, which gives one stored row per length that has a
    // price.
    const auto id = store.save({cardHeader(), {two, none}}, true, true, lengths());
    ASSERT_TRUE(id) << id.error().text.toStdString();
    // Lengths in the medium's order: 5 (12), 15 (13), 30 (14).
    EXPECT_EQ(rows(kDetail, {*id}), QStringList({"1|2|12|1000|0.85|0|0", "2|2|14|0|0.85|800|0", "3|3|0|0|0|0|0"}));
    // "19:30" is stored without its colon, and the quote in the name is stored as typed.
    EXPECT_EQ(rows("SELECT Start_Time, End_Time, Program_Name, Daypart_ID FROM s_Ratecard_Detail "
                   "WHERE Ratecard_ID = ? AND Item = 1",
                   {*id}),
              QStringList{"1930|2000|It's 新闻|31"});

    const auto loaded = store.load(*id);
    ASSERT_TRUE(loaded) << loaded.error().text.toStdString();
    // The medium's type shows cards in the new style: one line per stored row.
    EXPECT_FALSE(loaded->header.kind.oldStyle);
    EXPECT_EQ(loaded->lines.size(), 3u);
    // In the old style the same two lines come back.
    ASSERT_TRUE(db().exec("UPDATE sys_MediaType_Control SET Ratecard_Flag = 0 WHERE Media_Type_SYS = 'TV'"));
    const auto old = store.load(*id);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->header.kind.oldStyle);
    const std::vector<PricedLine>& back = old->lines;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].lengthPrices,
              (std::map<int, std::pair<Money, Money>>{{12, {Money::fromInt(1000), {}}}, {14, {{}, Money::fromInt(800)}}}));
    EXPECT_EQ(back[0].text("Start_Time"), "1930");
    EXPECT_DOUBLE_EQ(back[0].number("Discount"), 0.85);
    EXPECT_EQ(back[0].number("Daypart_ID"), 31);
    EXPECT_TRUE(back[1].lengthPrices.empty());
    EXPECT_TRUE(back[1].text("Discount_Media").isEmpty());
    // Saving what came back writes the same rows.
    const std::vector<DetailRow> again = ratecardRows(back, true, lengths());
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1].value("Length_ID").toInt(), 14);
    EXPECT_EQ(again[2].value("Row").toInt(), 3);
}

TEST_P(RatecardStoreTest, NewStyleLinesReplaceTheStoredOnesAndLoadInOrder)
{
    // The default type starts new cards in the new style.
    ASSERT_TRUE(defaultMediaKind(db()));
    // Checked before the card is saved, so that the default kind, not this card, decides the
    // style.
    EXPECT_FALSE(defaultMediaKind(db())->oldStyle);
    RatecardStore store(db(), user());
    std::vector<PricedLine> lines;
    // The prices are 100.5, 201 and 301.5. The first line has no Price_Media.
    for (int i = 0; i < 3; ++i)
        lines.push_back(line({{"Program_Name", QString("节目%1").arg(i)}, {"Length_ID", 13}, {"Price", 100.5 * (i + 1)},
                              {"Price_Media", i == 0 ? QVariant() : QVariant(90)}}));
    Ratecard card{cardHeader(), lines};
    card.header.remark = "a'b";
    const auto id = store.save(card, true, false, lengths());
    ASSERT_TRUE(id);
    // In the new style each line is one row with its own row number, from 2 upward.
    EXPECT_EQ(rows("SELECT Item, \"row\", Length_ID FROM s_Ratecard_Detail WHERE Ratecard_ID = ? ORDER BY Item", {*id}),
              QStringList({"1|2|13", "2|3|13", "3|4|13"}));

    // Saving with the stored id and new = false replaces the card's stored lines, so the dropped
    // third line is gone on load.
    card.header.id = *id;
    card.lines.pop_back();
    ASSERT_TRUE(store.save(card, false, false, lengths()));
    const auto loaded = store.load(*id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.remark, "a'b");
    EXPECT_EQ(loaded->header.kind.systemType, "TV");
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[1].text("Program_Name"), "节目1");
    // The length's name comes back with the line, looked up from Length_ID 13.
    EXPECT_EQ(loaded->lines[1].text("Length_Name"), "15秒");
    EXPECT_DOUBLE_EQ(loaded->lines[1].number("Price"), 201);
    EXPECT_TRUE(loaded->lines[0].text("Price_Media").isEmpty());  // 0 loads as an empty cell

    // Another user deletes the card: it is not written again.
    ASSERT_TRUE(db().exec("DELETE FROM s_Ratecard WHERE Ratecard_ID = ?", {*id}));
    // A save over a card that no longer exists is refused as Missing, and the card is not inserted
    // again.
    const auto again = store.save(card, false, false, lengths());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(again.error().text, "数据已被删除,请重新查询!");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Ratecard").toInt(), 0);
    const auto gone = store.load(*id);
    ASSERT_FALSE(gone);
    // Loading a deleted card gives a message of its own, different from the save's.
    EXPECT_EQ(gone.error().text, "记录已被删除,请重新查询!");
}

// What a column cannot hold is refused, naming the field, before anything
// is written; what just fits is stored, an amount exactly, on either engine.
TEST_P(RatecardStoreTest, ValuesBeyondTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    // Each case changes one field of a fresh valid card. The save must fail with exactly that
    // field's message and leave s_Ratecard empty.
    RatecardStore store(db(), user());
    struct Case {
        std::function<void(Ratecard&)> change;
        const char16_t* why;
    } cases[] = {
        {[](Ratecard& r) { r.header.remark = QString(301, u'注'); }, u"备注不能超过300个字符!"},
        {[](Ratecard& r) { r.lines[0].cells.insert("Program_Name", QString(51, u'节')); }, u"节目名称不能超过50个字符!"},
        {[](Ratecard& r) { r.lines[0].cells.insert("Remark", QString(201, u'备')); }, u"备注不能超过200个字符!"},
        {[](Ratecard& r) { r.lines[0].cells.insert("Price", "1e3"); }, u"客户刊例价必须是数字!"},
        {[](Ratecard& r) { r.lines[0].cells.insert("Discount", 100000.0); }, u"客户折扣不能大于99,999.9999!"},
        {[](Ratecard& r) { r.lines[0].lengthPrices = {{12, {Money::fromInt(10000000000000LL), {}}}}; },
         u"刊例价不能大于9,999,999,999,999.99!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.why).toStdString());
        Ratecard card{cardHeader(), {line({{"Program_Name", "新闻"}, {"Length_ID", 13}})}};
        c.change(card);
        const auto saved = store.save(card, true, false, lengths());
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().text, QString::fromUtf16(c.why));
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Ratecard").toInt(), 0);
    }
    // The largest values that fit are all accepted: 50 characters, the top price given as text,
    // and a discount with four decimals.
    Ratecard card{cardHeader(), {line({{"Program_Name", QString(50, u'节')}, {"Length_ID", 13},
                                       {"Price", "9999999999999.99"}, {"Discount", "0.8525"}})}};
    const auto saved = store.save(card, true, false, lengths());
    ASSERT_TRUE(saved) << saved.error().text.toStdString();
    // Read back as text, so the exact digits of the price and the discount are compared on either
    // engine.
    EXPECT_EQ(rows("SELECT Program_Name, Price, Discount FROM s_Ratecard_Detail WHERE Ratecard_ID = ?", {*saved}),
              QStringList{QString(50, u'节') + "|9999999999999.99|0.8525"});
}

// The validity period of a rate card and of a package takes days that
// exist: any other text is refused naming the field, nothing written, on
// either engine; a day that exists is stored as given.
TEST_P(RatecardStoreTest, ThePeriodTakesDaysThatExist)
{
    RatecardStore cards(db(), user());
    PackageStore packages(db(), user());
    // Saves a fresh card with one header date, chosen through a pointer to a member, set to the
    // given text. The result is turned into a Status.
    const auto card = [&](QString RatecardHeader::*date, const QString& day) -> Status {
        Ratecard c{cardHeader(), {line({{"Program_Name", "新闻"}, {"Length_ID", 13}})}};
        c.header.*date = day;
        const auto saved = cards.save(c, true, false, lengths());
        return saved ? Status(ok()) : Status(saved.error());
    };
    const auto package = [&](QString PackageHeader::*date, const QString& day) -> Status {
        Package p = eveningPackage();
        p.header.*date = day;
        const auto saved = packages.save(p, true);
        return saved ? Status(ok()) : Status(saved.error());
    };
    // Each of the four date columns pairs a table and column with the field name the message must
    // use.
    const struct {
        const char* table;
        const char* column;
        const char16_t* field;
        std::function<Status(const QString&)> save;
    } dates[] = {
        {"s_Ratecard", "Start_Date", u"开始日期", [&](const QString& d) { return card(&RatecardHeader::startDate, d); }},
        {"s_Ratecard", "End_Date", u"结束日期", [&](const QString& d) { return card(&RatecardHeader::endDate, d); }},
        {"s_Package", "Start_Date", u"开始日期", [&](const QString& d) { return package(&PackageHeader::startDate, d); }},
        {"s_Package", "End_Date", u"结束日期", [&](const QString& d) { return package(&PackageHeader::endDate, d); }},
    };
    for (const auto& d : dates) {
        const QString field = QString::fromUtf16(d.field);
        SCOPED_TRACE(std::string(d.table) + "." + d.column);
        // After each refusal, neither table may hold a row.
        for (const QString& day : test::notDates()) {
            SCOPED_TRACE(day.toStdString());
            const Status s = d.save(day);
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(s.error().text, field + "不是有效的日期!");
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Ratecard").toInt() +
                          db().scalar("SELECT COUNT(*) FROM s_Package").toInt(),
                      0);
        }
    }
    for (const auto& d : dates) {
        // Each valid save adds one row to its table, so every column holds 20261220 in exactly one
        // row.
        ASSERT_TRUE(d.save("20261220").ok()) << d.table << "." << d.column;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '20261220'")
                                  .arg(QLatin1String(d.table), QLatin1String(d.column)))
                      .toInt(),
                  1);
    }
}

// The period's days are judged and written without the blanks around
// them, on a new card or package and over a stored one alike: never stored
// with them (SQLite) nor refused by the column (PostgreSQL).
TEST_P(RatecardStoreTest, ThePeriodIsWrittenAsItWasJudged)
{
    RatecardStore cards(db(), user());
    PackageStore packages(db(), user());
    Ratecard c{cardHeader(), {line({{"Program_Name", "新闻"}, {"Length_ID", 13}})}};
    Package p = eveningPackage();
    // The first pass inserts a card and a package. The second pass saves over them by the ids
    // taken from the first, so each table still holds a single row.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "new");
        // A leading blank on the start and a trailing blank on the end; both must be gone in what
        // is stored.
        c.header.startDate = p.header.startDate = " 20261214";
        c.header.endDate = p.header.endDate = "20261230 ";
        const auto card = cards.save(c, !stored, false, lengths());
        ASSERT_TRUE(card.ok()) << card.error().text.toStdString();
        c.header.id = *card;
        const auto package = packages.save(p, !stored);
        ASSERT_TRUE(package.ok()) << package.error().text.toStdString();
        p.header.id = *package;
        EXPECT_EQ(rows("SELECT Start_Date || '-' || End_Date FROM s_Ratecard"), QStringList{"20261214-20261230"});
        EXPECT_EQ(rows("SELECT Start_Date || '-' || End_Date FROM s_Package"), QStringList{"20261214-20261230"});
    }
}

// Blanks around a text at its column's width are not counted by the
// checks, and not written: a rate card's and a package's header and lines
// store their texts as they were checked, the same on both engines (never
// a text one longer than its column).
TEST_P(RatecardStoreTest, TextsAreStoredAsTheyWereChecked)
{
    RatecardStore cards(db(), user());
    PackageStore packages(db(), user());
    // The card or package saved with one change, and the stored value it is read back by.
    const auto card = [&](const std::function<void(Ratecard&)>& type) -> QVariantList {
        Ratecard c{cardHeader(), {line({{"Program_Name", "新闻"}, {"Length_ID", 13}})}};
        type(c);
        const auto saved = cards.save(c, true, false, lengths());
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        return {saved ? *saved : QString()};
    };
    const auto package = [&](const std::function<void(Package&)>& type) -> QVariantList {
        Package p = eveningPackage();
        type(p);
        const auto saved = packages.save(p, true);
        EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
        return {saved ? *saved : QString()};
    };
    // Each text is at its column's width: remarks 300, line remark 200, line fields 50, package
    // name 100 and package program 60.
    const QString remark(300, u'注'), note(200, u'备'), field(50, u'说'), name(100, u'套'), program(60, u'晚');
    const struct {
        const char* stored;  // the value as it must be read back, of the saved key
        std::function<QVariantList()> save;
        QString expected;
    } cases[] = {
        {"SELECT Remark FROM s_Ratecard WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.header.remark = " " + remark; }); }, remark},
        {"SELECT Material_Remark FROM s_Ratecard WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.header.materialRemark = remark + " "; }); }, remark},
        {"SELECT Program_Name FROM s_Ratecard_Detail WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.lines[0].cells.insert("Program_Name", " " + field); }); }, field},
        {"SELECT Remark FROM s_Ratecard_Detail WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.lines[0].cells.insert("Remark", note + "\n"); }); }, note},
        {"SELECT c_Field1 FROM s_Ratecard_Detail WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.lines[0].cells.insert("c_Field1", " " + field + " "); }); }, field},
        {"SELECT PIB FROM s_Ratecard_Detail WHERE Ratecard_ID = ?",
         [&] { return card([&](Ratecard& c) { c.lines[0].cells.insert("PIB", field + " "); }); }, field},
        {"SELECT Package_Name FROM s_Package WHERE Package_ID = ?",
         [&] { return package([&](Package& p) { p.header.name = " " + name; }); }, name},
        {"SELECT Remark FROM s_Package WHERE Package_ID = ?",
         [&] { return package([&](Package& p) { p.header.remark = remark + " "; }); }, remark},
        {"SELECT Program_Name FROM s_Package_Detail WHERE Package_ID = ?",
         [&] { return package([&](Package& p) { p.lines[0].cells.insert("Program_Name", " " + program); }); }, program},
        {"SELECT Media_ID FROM s_Package_Detail WHERE Package_ID = ?",
         [&] { return package([](Package& p) { p.lines[0].cells.insert("Media_ID", " TV1 "); }); }, "TV1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QVariantList key = c.save();
        // The value is read back with the key of its own save, because cards and packages pile up
        // over the cases.
        EXPECT_EQ(db().scalar(c.stored, key).toString(), c.expected);
    }
}

// What an older version stored beyond today's columns (a longer remark or
// name, a day typed by hand), loaded and not touched, is written back as it
// is by a save that changes the period's end; changed to another such value
// it is refused by its field.
TEST_P(RatecardStoreTest, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    const bool pg = GetParam() == "postgres";
    // PostgreSQL enforces VARCHAR lengths, so it widens the columns to let older, longer values be
    // stored. SQLite does not enforce them, so no change is needed there.
    for (const char* sql : {"ALTER TABLE s_Ratecard ALTER COLUMN Remark TYPE VARCHAR(1000)",
                            "ALTER TABLE s_Ratecard_Detail ALTER COLUMN Remark TYPE VARCHAR(1000)",
                            "ALTER TABLE s_Package ALTER COLUMN Package_Name TYPE VARCHAR(1000)",
                            "ALTER TABLE s_Package_Detail ALTER COLUMN Program_Name TYPE VARCHAR(1000)"}) {
        if (pg) {
            ASSERT_TRUE(db().exec(sql)) << sql;
        }
    }
    // A day that does not exist, written into the table directly, past the store's check.
    const QString day = pg ? "00000000" : "2026-02-30";
    const QString cardRemark(400, u'注'), lineRemark(250, u'备'), name(150, u'套'), program(70, u'节');
    RatecardStore cards(db(), user());
    const auto card = cards.save({cardHeader(), {line({{"Program_Name", "新闻"}, {"Length_ID", 13}})}}, true, false,
                                 lengths());
    ASSERT_TRUE(card) << card.error().text.toStdString();
    // No WHERE clause is needed: only one card, one line, one package and one package line exist
    // in this test.
    ASSERT_TRUE(db().exec("UPDATE s_Ratecard SET Remark = ?, Start_Date = ?", {cardRemark, day}));
    ASSERT_TRUE(db().exec("UPDATE s_Ratecard_Detail SET Remark = ?", {lineRemark}));
    PackageStore packages(db(), user());
    const auto package = packages.save(eveningPackage(), true);
    ASSERT_TRUE(package) << package.error().text.toStdString();
    ASSERT_TRUE(db().exec("UPDATE s_Package SET Package_Name = ?, End_Date = ?", {name, day}));
    ASSERT_TRUE(db().exec("UPDATE s_Package_Detail SET Program_Name = ?", {program}));

    // Loads, changes the period's start or end (`touch`: the stored value too) and saves.
    const auto saveCard = [&](const std::function<void(Ratecard&)>& touch) -> Status {
        auto c = cards.load(*card);
        if (!c)
            return c.error();
        Ratecard r = *c;
        r.header.endDate = "20270131";
        touch(r);
        const auto saved = cards.save(r, false, false, lengths());
        return saved ? Status(ok()) : Status(saved.error());
    };
    const auto savePackage = [&](const std::function<void(Package&)>& touch) -> Status {
        auto loaded = packages.load(*package);
        if (!loaded)
            return loaded.error();
        Package p = *loaded;
        p.header.startDate = "20261201";
        touch(p);
        const auto saved = packages.save(p, false);
        return saved ? Status(ok()) : Status(saved.error());
    };
    const struct {
        const char16_t* why;
        std::function<Status()> save;
    } typedAnew[] = {
        {u"备注不能超过300个字符!", [&] { return saveCard([](Ratecard& r) { r.header.remark += u'改'; }); }},
        {u"开始日期不是有效的日期!", [&] { return saveCard([](Ratecard& r) { r.header.startDate = "20261301"; }); }},
        {u"备注不能超过200个字符!",
         [&] { return saveCard([](Ratecard& r) { r.lines[0].cells.insert("Remark", QString(201, u'改')); }); }},
        {u"套播名称不能超过100个字符!", [&] { return savePackage([](Package& p) { p.header.name += u'改'; }); }},
        {u"结束日期不是有效的日期!", [&] { return savePackage([](Package& p) { p.header.endDate = "0000-00-00"; }); }},
        {u"节目名称不能超过60个字符!",
         [&] { return savePackage([](Package& p) { p.lines[0].cells.insert("Program_Name", QString(61, u'改')); }); }},
    };
    // The four tables hold one row each, so the cross join yields exactly one row with all eight
    // stored values.
    const QString stored = "SELECT C.Remark, C.Start_Date, C.End_Date, D.Remark, P.Package_Name, P.Start_Date, "
                           "P.End_Date, L.Program_Name FROM s_Ratecard C, s_Ratecard_Detail D, s_Package P, "
                           "s_Package_Detail L";
    // Texts as stored: "00000000" is no number here.
    const auto texts = [this](const QString& sql) { return test::DbTest::rows(sql); };
    const QStringList before = texts(stored);
    ASSERT_EQ(before.size(), 1);
    // Each case changes one earlier value into another value out of range. It must be refused by
    // that field's message, and all eight stored values must stay as they were.
    for (const auto& c : typedAnew) {
        const QString why = QString::fromUtf16(c.why);
        SCOPED_TRACE(why.toStdString());
        const Status s = c.save();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, why);
        EXPECT_EQ(texts(stored), before);
    }
    // Untouched, the earlier values pass the checks and are written back beside the changed end
    // and start dates.
    const Status keptCard = saveCard([](Ratecard&) {});
    ASSERT_TRUE(keptCard.ok()) << keptCard.error().text.toStdString();
    const Status keptPackage = savePackage([](Package&) {});
    ASSERT_TRUE(keptPackage.ok()) << keptPackage.error().text.toStdString();
    // In the order of the query's columns: the card's new end date and the package's new start
    // date, all other values as stored earlier.
    const QStringList kept{cardRemark, day, "20270131", lineRemark, name, "20261201", day, program};
    EXPECT_EQ(texts(stored), QStringList{kept.join('|')});
}

// A line is held to the stored row it was read from, wherever it stands
// now: a remark stored beyond its column, and in the old style a length's
// price beyond what a price takes, go back as they were with their line,
// moved or not; the same value in a new line, also one put in the stored
// line's place, or given to another line or length, is refused naming the
// field and nothing is written.
TEST_P(RatecardStoreTest, LinesAreHeldToTheRowTheyWereReadFrom)
{
    // Widened to 300 so that a 250-character remark, over the store's limit of 200, can be stored
    // directly.
    test::widenColumn(db(), "s_Ratecard_Detail", "Remark", 300);
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(250, u'备');
    // 50,000,000,000,000 is over the largest price the store accepts.
    const Money price = Money::fromInt(50000000000000LL);
    RatecardStore store(db(), user());
    const auto priced = [](PricedLine l, std::map<int, std::pair<Money, Money>> prices) {
        l.lengthPrices = std::move(prices);
        return l;
    };
    const PricedLine typed = line({{"Program_Name", "新"}, {"Length_ID", 13}, {"Remark", remark}});
    const struct {
        const char* name;
        bool oldStyle;
        std::function<void(std::vector<PricedLine>&)> change;
        // For accepted cases, the rows expected after the save, each as row number, name, and then
        // the remark's length or the length and price.
        QStringList after;  // empty: refused, the stored rows as they were
    } cases[] = {
        {"untouched", false, [](auto&) {}, {"2|一|250", "3|二|0", "4|三|0"}},
        {"moved to the end", false, [](auto& l) { std::rotate(l.begin(), l.begin() + 1, l.end()); },
         {"2|二|0", "3|三|0", "4|一|250"}},
        {"moved, renamed, another deleted", false,
         [](auto& l) {
             // The third line moves first and the second is dropped; the first line, renamed,
             // keeps its stored remark and is still accepted.
             l = {l[2], l[0]};
             l[1].cells.insert("Program_Name", "一改");
         },
         {"2|三|0", "3|一改|250"}},
        {"a new line after it", false, [&](auto& l) { l.push_back(typed); }, {}},
        {"a new line where it stood, itself deleted", false, [&](auto& l) { l[0] = typed; }, {}},
        {"moved, a new line in its place", false, [&](auto& l) { l = {typed, l[1], l[0]}; }, {}},
        {"given to another line", false, [&](auto& l) { l[1].cells.insert("Remark", remark); }, {}},
        {"untouched, old style", true, [](auto&) {}, {"2|一|12|100", "2|一|13|50000000000000", "3|二|12|300"}},
        {"moved below the other, old style", true, [](auto& l) { std::swap(l[0], l[1]); },
         {"2|二|12|300", "3|一|12|100", "3|一|13|50000000000000"}},
        {"a new line with its price, old style", true,
         [&](auto& l) { l.push_back(priced(line({{"Program_Name", "新"}}), {{13, {price, {}}}})); }, {}},
        {"given to the other line, old style", true, [&](auto& l) { l[1].lengthPrices[13] = {price, {}}; }, {}},
        {"moved to another length of its line, old style", true,
         [&](auto& l) { l[0].lengthPrices = {{12, {price, {}}}, {13, {Money::fromInt(200), {}}}}; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ratecard_Flag 0 makes the card load in the old style, and 1 in the new style.
        ASSERT_TRUE(db().exec("UPDATE sys_MediaType_Control SET Ratecard_Flag = ? WHERE Media_Type_SYS = 'TV'",
                              {c.oldStyle ? 0 : 1}));
        const std::vector<PricedLine> lines =
            c.oldStyle ? std::vector{priced(line({{"Program_Name", "一"}}), {{12, {Money::fromInt(100), {}}},
                                                                           {13, {Money::fromInt(200), {}}}}),
                                     priced(line({{"Program_Name", "二"}}), {{12, {Money::fromInt(300), {}}}})}
                       : std::vector{line({{"Program_Name", "一"}, {"Length_ID", 13}}),
                                     line({{"Program_Name", "二"}, {"Length_ID", 12}}),
                                     line({{"Program_Name", "三"}, {"Length_ID", 14}})};
        const auto id = store.save({cardHeader(), lines}, true, c.oldStyle, lengths());
        ASSERT_TRUE(id) << id.error().text.toStdString();
        // Item 1 is the first line's row; in the old style Item 2 its second length.
        ASSERT_TRUE(c.oldStyle ? db().exec("UPDATE s_Ratecard_Detail SET Price = ? WHERE Ratecard_ID = ? AND Item = 2",
                                           {price.toPlain(2), *id})
                               : db().exec("UPDATE s_Ratecard_Detail SET Remark = ? WHERE Ratecard_ID = ? AND Item = 1",
                                           {remark, *id}));
        const QString describe = c.oldStyle
                                     ? "SELECT \"row\", Program_Name, Length_ID, Price FROM s_Ratecard_Detail "
                                       "WHERE Ratecard_ID = ? ORDER BY Item"
                                     : "SELECT \"row\", Program_Name, LENGTH(Remark) FROM s_Ratecard_Detail "
                                       "WHERE Ratecard_ID = ? ORDER BY Item";
        const QStringList asStored = rows(describe, {*id});
        auto loaded = store.load(*id);
        ASSERT_TRUE(loaded) << loaded.error().text.toStdString();
        ASSERT_EQ(loaded->header.kind.oldStyle, c.oldStyle);
        // The header remark is set to 改 as a marker: it is stored only if the save is accepted.
        Ratecard card = *loaded;
        card.header.remark = "改";
        c.change(card.lines);
        const auto saved = store.save(card, false, c.oldStyle, lengths());
        EXPECT_EQ(bool(saved), !c.after.isEmpty()) << (saved ? "" : saved.error().text.toStdString());
        if (!saved) {
            EXPECT_EQ(saved.error().text, c.oldStyle ? "刊例价不能大于9,999,999,999,999.99!" : "备注不能超过200个字符!");
        }
        // A refused save leaves the detail rows exactly as they were before it.
        EXPECT_EQ(rows(describe, {*id}), c.after.isEmpty() ? asStored : c.after);
        EXPECT_EQ(rows("SELECT Remark FROM s_Ratecard WHERE Ratecard_ID = ?", {*id}), QStringList{saved ? "改" : ""});
    }
}

TEST_P(RatecardStoreTest, TwoFirstSavesAtOnceBothGetANumber)
{
    const ConnectionSettings settings = testDb().settings();
    const UserContext who = user();
    const Ratecard card{cardHeader(), {line({{"Program_Name", "并发"}})}};
    const auto lens = lengths();
    QString numbers[2], failures[2];
    // Both start saving only once both are connected.
    std::latch connected(2);
    auto saver = [&](int i) {
        // Each thread opens its own connection, so the two saves run as separate sessions on the
        // database.
        Database mine;
        DbError e;
        const bool open = mine.open(settings, &e);
        connected.arrive_and_wait();
        if (!open) {
            failures[i] = e.text;
            return;
        }
        const auto saved = RatecardStore(mine, who).save(card, true, false, lens);
        if (saved)
            numbers[i] = *saved;
        else
            failures[i] = saved.error().text;
        mine.close();
    };
    std::thread a(saver, 0), b(saver, 1);
    a.join();
    b.join();
    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();
    QStringList both{numbers[0], numbers[1]};
    // Sorted, because either thread may finish first. The two numbers must differ and follow one
    // another.
    both.sort();
    EXPECT_EQ(both, QStringList({"RA261213001", "RA261213002"}));
}

TEST(RatecardChecks, ValidationOrderAndPlaces)
{
    // Only Program_Name has a caption; any other key is shown as it stands.
    const auto caption = [](const QString& key) { return key == "Program_Name" ? QString("节目名称") : key; };
    const std::vector<RequiredColumn> required = {{"Position", true}, {"Program_Name", false}};
    RatecardHeader h;
    h.mediaName = "一台";
    h.vendorName = "一台广告部";
    h.materialRemark = "规格";
    h.startDate = "20261213";
    h.endDate = "20261213";
    // Returns the first issue validateRatecard finds as its message, line index and key, or an
    // empty list if the card passes.
    auto issue = [&](const Ratecard& c, bool oldStyle, int lengthCount = 2) {
        QStringList out;
        if (const auto i = validateRatecard(c, oldStyle, lengthCount, required, caption))
            out << i->message << QString::number(i->line) << i->key;
        return out;
    };
    Ratecard ok{h, {test::RatesDbTest::line({{"Program_Name", "a"}, {"Length_ID", 12}})}};
    EXPECT_EQ(issue(ok, false), QStringList{});
    Ratecard c = ok;
    c.header.endDate = "20261212";
    // A start date after the end date is reported before the other checks.
    EXPECT_EQ(issue(c, false).value(0), "开始日期不能大于结束日期!");
    c = ok;
    c.header.vendorName = " ";
    // A vendor name of only blanks counts as missing.
    EXPECT_EQ(issue(c, false).value(0), "供应商不能不空!");
    // With no lengths for the medium, a card that is otherwise valid is refused.
    EXPECT_EQ(issue(ok, false, 0).value(0), "媒体广告规格未建立!");
    c = ok;
    c.lines.clear();
    EXPECT_EQ(issue(c, false).value(0), "价格明细不能为空!");
    // A blank line between two lines fails on its required cell; blanks count as empty.
    c = ok;
    c.lines.push_back(test::RatesDbTest::line({{"Program_Name", "  "}, {"Length_ID", 12}}));
    // The line index is 0-based: "1" is the second line, whose name is only blanks.
    EXPECT_EQ(issue(c, false), QStringList({"[节目名称] 不能为空!", "1", "Program_Name"}));
    c.lines[1].cells.insert("Program_Name", "b");
    c.lines[1].cells.remove("Length_ID");
    // A new-style line without Length_ID is reported under the Length_Name key.
    EXPECT_EQ(issue(c, false), QStringList({"广告规格不能为空!", "1", "Length_Name"}));
    // In the old style the same line passes, since its lengths are not taken from Length_ID.
    EXPECT_EQ(issue(c, true), QStringList{});
}

} // namespace
