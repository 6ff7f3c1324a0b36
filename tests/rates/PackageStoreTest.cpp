/*
 * Runs PackageStore against the test database that RatesDbTest provides, once for each database
 * set up by K7_DB_TEST_SUITE. A package is a header, priced lines and one price per medium length;
 * save with true numbers and writes a new package, save with false rewrites a loaded one, and load
 * reads it back with lines sorted by start time. The tests check what reaches s_Package,
 * s_Package_Detail, s_Package_Price and Log. They also check that oversize values, a line moved
 * off its stored row and lengths another user took away refuse the whole save, and in which order
 * validatePackage reports problems.
 */
#include "rates/RatesFixture.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"

#include <algorithm>
#include <functional>

using namespace k7;
using namespace k7::rates;

namespace {

class PackageStoreTest : public test::RatesDbTest {
protected:
    // Three lines: a slot line with Daypart_ID 44, an empty line that save leaves out, and a typed
    // line with n_Field1. The discount of 8500 units is stored as 0.85.
    Package package()
    {
        Package p;
        PackageHeader& h = p.header;
        h.name = "黄金套播";
        h.mediaId = "TV1";
        h.mediaName = "一台";
        h.vendorId = 7;
        h.vendorName = "一台广告部";
        h.startDate = "20261213";
        h.endDate = "20261231";
        h.materialRemark = "15秒";
        h.discount = Money::fromUnits(8500);
        p.lines = {line({{"Start_Time", "1930"}, {"Program_Name", "晚间"}, {"Media_ID", "TV1"}, {"Spots", 3},
                         {"Daypart_ID", 44}}),
                   line({}),
                   line({{"Start_Time", "0800"}, {"Program_Name", "早间"}, {"Media_ID", "TV1"}, {"n_Field1", 12.5}})};
        // One empty price per fixture length (12, 13 and 14); empty prices are saved as 0, as the
        // 12|0|0 row shows.
        for (const MediaLength& l : lengths())
            p.prices.push_back({l.lengthId, {}, {}});
        return p;
    }
    // Sorted so the comparison does not depend on the order in which log rows come back.
    QStringList log()
    {
        QStringList out = rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = 'Package'");
        out.sort();
        return out;
    }
};
K7_DB_TEST_SUITE(PackageStoreTest);

TEST_P(PackageStoreTest, SaveNumbersLinesAndKeepsEveryLengthPrice)
{
    PackageStore store(db(), user());
    Package p = package();
    ASSERT_EQ(p.prices.size(), 3u);
    p.prices[1].price = Money::fromString(QStringLiteral("1500.5"));
    p.prices[1].priceMedia = Money::fromString(QStringLiteral("900.25"));
    const auto id = store.save(p, true);
    ASSERT_TRUE(id) << id.error().text.toStdString();
    // PA, then 261213 from the start date 20261213, then 001 for the first package.
    EXPECT_EQ(*id, "PA261213001");
    // The empty line is skipped and items are numbered 1 and 2 in the given order; the missing
    // Daypart_ID and Spots are stored as 0.
    EXPECT_EQ(rows("SELECT Item, Program_Name, Daypart_ID, Spots FROM s_Package_Detail WHERE Package_ID = ? ORDER BY Item",
                   {*id}),
              QStringList({"1|晚间|44|3", "2|早间|0|0"}));
    EXPECT_EQ(rows("SELECT Length_ID, Price, Price_Media FROM s_Package_Price WHERE Package_ID = ? ORDER BY Length_ID",
                   {*id}),
              QStringList({"12|0|0", "13|1500.5|900.25", "14|0|0"}));
    EXPECT_EQ(rows("SELECT Discount, Audit_Flag, Modify_User FROM s_Package WHERE Package_ID = ?", {*id}),
              QStringList{"0.85|1|ann"});

    // Lines come back by start time, a line without slot with an empty slot cell.
    const auto loaded = store.load(*id);
    ASSERT_TRUE(loaded) << loaded.error().text.toStdString();
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].text("Program_Name"), "早间");
    EXPECT_FALSE(loaded->lines[0].isSlotLine());
    EXPECT_DOUBLE_EQ(loaded->lines[0].number("n_Field1"), 12.5);
    EXPECT_EQ(loaded->lines[1].number("Daypart_ID"), 44);
    ASSERT_EQ(loaded->prices.size(), 3u);
    for (const PackagePrice& price : loaded->prices) {
        const bool thirteen = price.lengthId == Held<int>(13);
        EXPECT_EQ(price.price.toPlain(2), thirteen ? "1500.50" : "0.00") << heldText(price.lengthId).toStdString();
        EXPECT_EQ(price.priceMedia.toPlain(2), thirteen ? "900.25" : "0.00") << heldText(price.lengthId).toStdString();
    }

    Package edited = *loaded;
    edited.lines[0].cells.insert("Remark", "改");
    ASSERT_TRUE(store.save(edited, false));
    // Items are renumbered from the loaded order, so 早间, loaded first by its 0800 start, becomes
    // item 1.
    EXPECT_EQ(rows("SELECT Item, Program_Name, Remark FROM s_Package_Detail WHERE Package_ID = ? ORDER BY Item", {*id}),
              QStringList({"1|早间|改", "2|晚间|"}));
    // Saving logs 新增 or 编辑 with the media id and the dates as yyyy-MM-dd, and loading logs 浏览 with
    // the media name.
    EXPECT_EQ(log(), QStringList({"PA261213001|新增|媒体[TV1] 执行日期[2026-12-13 - 2026-12-31]",
                                  "PA261213001|浏览|媒体[一台]",
                                  "PA261213001|编辑|媒体[TV1] 执行日期[2026-12-13 - 2026-12-31]"}))
        << "in sorted order";
}

// What a column cannot hold is refused, naming the field, before anything
// is written.
TEST_P(PackageStoreTest, ValuesBeyondTheirColumnsAreRefusedBeforeAnythingIsWritten)
{
    PackageStore store(db(), user());
    struct Case {
        std::function<void(Package&)> change;
        const char16_t* why;
    } cases[] = {
        {[](Package& p) { p.header.name = QString(101, u'套'); }, u"套播名称不能超过100个字符!"},
        {[](Package& p) { p.lines[0].cells.insert("Program_Name", QString(61, u'节')); }, u"节目名称不能超过60个字符!"},
        {[](Package& p) { p.lines[0].cells.insert("Spots", qlonglong(3000000000LL)); }, u"次数不能大于2,147,483,647!"},
        {[](Package& p) { p.lines[2].cells.insert("n_Field1", "12.345"); }, u"说明6最多只能有2位小数!"},
        {[](Package& p) { p.prices[0].price = Money::fromInt(10000000000000LL); }, u"客户刊例价不能大于9,999,999,999,999.99!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.why).toStdString());
        Package p = package();
        c.change(p);
        const auto saved = store.save(p, true);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().text, QString::fromUtf16(c.why));
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Package").toInt(), 0);
    }
    // Exactly 60 characters and 9999999999999.99 are at the limits and are accepted.
    Package p = package();
    p.lines[0].cells.insert("Program_Name", QString(60, u'节'));
    p.prices[1].price = Money::fromString(QStringLiteral("9999999999999.99"));
    const auto saved = store.save(p, true);
    ASSERT_TRUE(saved) << saved.error().text.toStdString();
    EXPECT_EQ(rows("SELECT Price FROM s_Package_Price WHERE Length_ID = 13"), QStringList{"9999999999999.99"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM s_Package_Detail WHERE Program_Name = ?", {QString(60, u'节')}),
              QStringList{"1"});
}

// A package line is held to the stored row it was read from, wherever it
// stands now: a remark stored beyond its column goes back as it was with its
// line; the same remark in a new line, also one put in the stored line's
// place, or given to another line, is refused naming the field and nothing
// is written.
TEST_P(PackageStoreTest, LinesAreHeldToTheRowTheyWereReadFrom)
{
    // Widening Remark lets a 250-character remark be stored directly, past the 200 the store
    // checks.
    test::widenColumn(db(), "s_Package_Detail", "Remark", 300);
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(250, u'备');
    PackageStore store(db(), user());
    const PricedLine typed = line({{"Start_Time", "1100"}, {"Media_ID", "TV1"}, {"Remark", remark}});
    const struct {
        const char* name;
        std::function<void(std::vector<PricedLine>&)> change;
        QStringList after;  // empty: refused, the stored rows as they were
    } cases[] = {
        {"moved to the end", [](auto& l) { std::rotate(l.begin(), l.begin() + 1, l.end()); },
         {"1|T0900|0", "2|T1000|0", "3|T0800|250"}},
        {"a new line after it", [&](auto& l) { l.push_back(typed); }, {}},
        {"a new line where it stood, itself deleted", [&](auto& l) { l[0] = typed; }, {}},
        {"moved, a new line in its place", [&](auto& l) { l = {typed, l[1], l[0]}; }, {}},
        {"given to another line", [&](auto& l) { l[1].cells.insert("Remark", remark); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Package p = package();
        p.lines = {line({{"Start_Time", "0800"}, {"Media_ID", "TV1"}}), line({{"Start_Time", "0900"}, {"Media_ID", "TV1"}}),
                   line({{"Start_Time", "1000"}, {"Media_ID", "TV1"}})};
        const auto id = store.save(p, true);
        ASSERT_TRUE(id) << id.error().text.toStdString();
        // The long remark is written with SQL, since the store itself refuses it.
        ASSERT_TRUE(db().exec("UPDATE s_Package_Detail SET Remark = ? WHERE Package_ID = ? AND Item = 1", {remark, *id}));
        const QString describe = "SELECT Item, 'T' || Start_Time, LENGTH(Remark) FROM s_Package_Detail "
                                 "WHERE Package_ID = ? ORDER BY Item";
        const QStringList asStored = rows(describe, {*id});
        auto loaded = store.load(*id);
        ASSERT_TRUE(loaded) << loaded.error().text.toStdString();
        Package edited = *loaded;
        edited.header.name = "改名";
        c.change(edited.lines);
        const auto saved = store.save(edited, false);
        // Only the first case saves; a refusal also leaves the name as 黄金套播.
        EXPECT_EQ(bool(saved), !c.after.isEmpty()) << (saved ? "" : saved.error().text.toStdString());
        if (!saved) {
            EXPECT_EQ(saved.error().text, "备注不能超过200个字符!");
        }
        EXPECT_EQ(rows(describe, {*id}), c.after.isEmpty() ? asStored : c.after);
        EXPECT_EQ(rows("SELECT Package_Name FROM s_Package WHERE Package_ID = ?", {*id}),
                  QStringList{saved ? "改名" : "黄金套播"});
    }
}

TEST_P(PackageStoreTest, DeletedRowsAndUsers)
{
    PackageStore store(db(), user());
    const auto id = store.save(package(), true);
    ASSERT_TRUE(id);
    // The user who saved last is gone: the package still opens.
    ASSERT_TRUE(db().exec("UPDATE s_Package SET Modify_User = 'nobody' WHERE Package_ID = ?", {*id}));
    auto loaded = store.load(*id);
    ASSERT_TRUE(loaded);
    // Another user deletes it meanwhile: the save refuses and writes nothing.
    ASSERT_TRUE(db().exec("DELETE FROM s_Package WHERE Package_ID = ?", {*id}));
    // The save of the now-deleted package is refused as deleted instead of writing it back.
    const auto again = store.save(*loaded, false);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().text, "数据已被删除,请重新查询!");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Package").toInt(), 0);
    // Once the row is gone, load reports Missing.
    EXPECT_EQ(store.load(*id).error().kind, StoreError::Kind::Missing);
}

// The window priced a length another user then took off the medium, and
// another medium drew its number: the package is refused as changed and
// nothing of it is written.
TEST_P(PackageStoreTest, APriceOfALengthTheMediumNoLongerHoldsRefusesTheSave)
{
    const Package p = package();
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV2', '二台', '电视台')"));
    // Moving length 14 to TV2 means the package's price for 14 no longer matches a TV1 length, so
    // the save reports Changed.
    ASSERT_TRUE(db().exec("UPDATE m_Media_Length SET Media_ID = 'TV2' WHERE Length_ID = 14"));
    const auto saved = PackageStore(db(), user()).save(p, true);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
    for (const char* table : {"s_Package", "s_Package_Detail", "s_Package_Price"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM %1").arg(table)), QStringList{"0"}) << table;
}

// A medium's save that takes a length off holds its row until it commits:
// a package priced under it waits, then finds it gone.
TEST_P(PackageStoreTest, APackageSavedWhileItsLengthIsTakenOffWaitsAndIsRefused)
{
    // The wait below needs a row lock held by another writer, which the test runs only on
    // Postgres.
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    Database holder;
    ASSERT_TRUE(holder.open(testDb().settings()));
    // The open transaction deletes length 14 without committing, so the second connection's save
    // must wait on it.
    Transaction taking(holder);
    ASSERT_TRUE(holder.exec("DELETE FROM m_Media_Length WHERE Length_ID = 14 AND Media_ID = 'TV1'"));
    // Preset to a database error so that a saver that never ran fails the Changed check.
    Result<QString> saved = StoreError::database(DbError{"not run", {}, false});
    test::SecondConnection saver(testDb().settings(), [&, p = package(), who = user()](Database& second) {
        saved = PackageStore(second, who).save(p, true);
    });
    // The saver blocks on the holder's transaction; committing releases it, and it then finds
    // length 14 gone.
    EXPECT_EQ(saver.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(taking.commit());
    saver.join();
    EXPECT_EQ(saver.openError(), "");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM s_Package_Price"), QStringList{"0"});
}

// validatePackage returns the first problem with a line index: -1 for header problems, 0 when
// there are no lines or no columns, else the zero-based line.
TEST(PackageChecks, ValidationOrder)
{
    const auto caption = [](const QString& key) { return key == "Program_Name" ? QString("节目名称") : key; };
    Package p;
    p.header.mediaName = "一台";
    p.header.vendorName = "一台广告部";
    p.header.name = "套";
    p.header.materialRemark = "x";
    p.prices = {{12, {}, {}}};
    const std::vector<RequiredColumn> required = {{"Program_Name", false}};
    auto msg = [&](const Package& pk, const std::vector<RequiredColumn>& req) {
        const auto i = validatePackage(pk, req, caption);
        return i ? i->message + "@" + QString::number(i->line) : QString();
    };
    EXPECT_EQ(msg(p, required), "价目表资料不能为空!@0");
    p.lines = {test::RatesDbTest::line({}), test::RatesDbTest::line({{"Program_Name", " "}}),
               test::RatesDbTest::line({{"Remark", "r"}})};
    // Blanks count as filled; an empty line is passed over.
    EXPECT_EQ(msg(p, required), "节目名称不能为空!@2");
    EXPECT_EQ(msg(p, {}), "数据库中没有明细的显示列!@0");
    p.prices.clear();
    // Missing prices are reported before any line problem, and a missing name before missing
    // prices.
    EXPECT_EQ(msg(p, required), "媒体广告规格未建立!@-1");
    p.header.name = "";
    EXPECT_EQ(msg(p, required), "套播名称不能为空!@-1");
}

} // namespace
