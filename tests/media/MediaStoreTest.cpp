// Media with their vendors, lengths and coverage; materials with their files.
#include "media/data/MaterialFiles.h"
#include "media/data/MaterialStore.h"
#include "media/data/MediaStore.h"
#include "platform/database/KeyAllocator.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"
#include "support/TempFiles.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::media;

using test::writeFile;

// Seeds four markets: HZ sits under parent ZJ with Monitor_ACN 0, and the others have Monitor_ACN
// 1. It also seeds three vendors and one length of another medium that holds key 40. Because of
// that row, the first new length of any medium gets key 41.
class MediaData : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A save stamps this user and this today string as Modify_User and Modify_Date; the first
        // test checks the two concatenated.
        session().strUserID = "me";
        session().strToday = "20261214";
        ASSERT_TRUE(db().exec("INSERT INTO m_Market (Market_ID, Market_Name, Parent_Market, Monitor_ACN) VALUES "
                              "('BJ', '北京', '', 1), ('SH', '上海', '', 1), ('HZ', '杭州', 'ZJ', 0), "
                              "('NB', '宁波', 'ZJ', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name) VALUES (7, '七号'), (9, '九号'), (11, '十一')"));
        // Another medium's length holds the table's largest key.
        ASSERT_TRUE(db().exec("INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (40, 'OTHER', 5, '5秒')"));
    }
    // A fresh store is built from the session on every call, so a session change made by a test
    // reaches the next store.
    MediaStore store() { return MediaStore(db(), UserContext::fromSession(session())); }
    MaterialStore materials() { return MaterialStore(db(), UserContext::fromSession(session())); }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int number(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    // "id:length:name:remark" of a medium's lengths in key order.
    QStringList lengths(const QString& media)
    {
        Recordset rs;
        // Rows come in Length_ID order. Key 41 with length 15, name 15秒 and remark 标准 gives
        // "41:15:15秒:标准"; an empty remark leaves a trailing colon.
        EXPECT_TRUE(db().select("SELECT Length_ID, Length, Length_Name, Remark FROM m_Media_Length WHERE Media_ID = ? "
                                "ORDER BY Length_ID",
                                {media}, rs));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1:%2:%3:%4").arg(rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3));
        return out;
    }
    static Medium tvMedium()
    {
        Medium m;
        // The blanks around the id and the name are trimmed on save, so the stored key is "CCTV1".
        m.id = "  CCTV1 ";
        m.name = " 中央一套 ";
        m.mediaType = "电视";
        m.marketId = "BJ";
        m.marketName = "北京";
        m.level = "01";
        m.prebuyAcn = "A1";
        m.postbuySofres = "S2";
        m.unit = "60";
        m.unitName1 = "分钟";
        m.unitName2 = " 秒";
        m.daypart = true;
        // The vendors are given as 9 then 7; load returns them as 7 then 9.
        m.vendors = {{9, "九号"}, {7, "七号"}};
        // Key 0 marks a length not yet stored. Save draws keys for these rows in grid order,
        // giving 41, 42 and 43 above the seeded 40.
        m.lengths = {{0, "15", "15秒", "标准"}, {0, "30", "30秒", ""}, {0, "5", "5秒", "提示"}};
        // HZ is the only unticked market, and it is also the one seeded with Monitor_ACN 0.
        m.coverage = {{"BJ", {}, {}, 1, true}, {"SH", {}, {}, 1, true}, {"HZ", {}, {}, 0, false}, {"NB", {}, {}, 1, true}};
        return m;
    }
};
// The suite is parameterised: GetParam names the database backend, as the sqlite check further
// down shows.
K7_DB_TEST_SUITE(MediaData);

TEST_P(MediaData, AMediumComesBackAsSavedAndItsLengthsKeepTheirKeys)
{
    // The second argument true saves a new medium. False updates an existing one and skips the
    // "code already there" check.
    auto saved = store().save(tvMedium(), true);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(*saved, "CCTV1");
    // New lengths go above the largest key of the whole table, in grid order.
    EXPECT_EQ(lengths("CCTV1"), (QStringList{"41:15:15秒:标准", "42:30:30秒:", "43:5:5秒:提示"}));
    // Modify_User and Modify_Date are concatenated, so one comparison checks both session stamps.
    EXPECT_EQ(text("SELECT Modify_User || Modify_Date FROM m_Media WHERE Media_ID = 'CCTV1'"), "me20261214");

    auto m = store().load("CCTV1");
    ASSERT_TRUE(m.ok()) << m.error().text.toStdString();
    EXPECT_EQ(m->name, "中央一套");
    EXPECT_EQ(m->marketName, "北京");
    // Only the level code "01" was saved; its display name is filled in on load.
    EXPECT_EQ(m->levelName, "中央级");
    EXPECT_EQ(m->prebuyAcn + m->postbuySofres, "A1S2");
    EXPECT_EQ(m->unit, "60");
    EXPECT_EQ(m->unitName2, " 秒");  // the base unit is stored as typed
    EXPECT_TRUE(m->daypart);
    ASSERT_EQ(m->vendors.size(), 2u);
    EXPECT_EQ(m->vendors[0].vendorId, 7);
    EXPECT_EQ(m->vendors[1].name, "九号");
    // Splits coverage by tick, so the ticked markets and the open ones are each checked in load
    // order.
    QStringList covered, open;
    for (const CoverageRow& c : m->coverage)
        (c.ticked ? covered : open) << c.marketId;
    EXPECT_EQ(covered, (QStringList{"BJ", "NB", "SH"}));
    EXPECT_EQ(open, QStringList{"HZ"});
    EXPECT_EQ(m->coverage.front().marketId, "BJ");  // covered markets come first

    // Editing one length and removing another keeps the key of the edited one.
    Medium edit = *m;
    // Keys 41 and 43 stay with their rows, key 42 is dropped, and the new row has key 0. After the
    // save, 42 is deleted and the new row draws 44.
    edit.lengths = {m->lengths[0], m->lengths[2], {0, "60", "60秒", ""}};
    edit.lengths[1].name = "五秒";
    edit.coverage.back().ticked = true;  // HZ
    ASSERT_TRUE(store().save(edit, false).ok());
    EXPECT_EQ(lengths("CCTV1"), (QStringList{"41:15:15秒:标准", "43:5:五秒:提示", "44:60:60秒:"}));
    // With HZ ticked, the medium has four m_Media_Market rows, one for each seeded market.
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Market WHERE Media_ID = 'CCTV1'"), 4);
}

// A medium and a length hold remarks an older version stored beyond what
// their columns take today: saved with another change they keep them as
// they were; typed anew, such a remark is refused naming its field.
TEST_P(MediaData, RemarksTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    ASSERT_TRUE(store().save(tvMedium(), true).ok());
    // Widening Remark to 100 lets the test store a 60-character remark that the store's
    // 50-character limit would refuse.
    test::widenColumn(db(), "m_Media", "Remark", 100);
    test::widenColumn(db(), "m_Media_Length", "Remark", 100);
    // The widen helpers assert internally, and an ASSERT only leaves the helper. This check stops
    // the test if either widening failed.
    ASSERT_FALSE(HasFatalFailure());
    const QString remark(60, QChar(u'注'));
    ASSERT_TRUE(db().exec("UPDATE m_Media SET Remark = ? WHERE Media_ID = 'CCTV1'", {remark}));
    ASSERT_TRUE(db().exec("UPDATE m_Media_Length SET Remark = ? WHERE Length_ID = 41", {remark}));
    // kept() joins the medium remark, the remark of length 41 and the medium name, so one string
    // shows all three.
    const auto kept = [&] {
        return text("SELECT M.Remark || '/' || L.Remark || '/' || M.Media_Name FROM m_Media M "
                    "INNER JOIN m_Media_Length L ON L.Media_ID = M.Media_ID WHERE L.Length_ID = 41");
    };

    Medium m = store().load("CCTV1").value();
    m.name = "中央一台";
    // Only the name changed, so both over-long remarks count as unchanged and are written back as
    // stored.
    const auto saved = store().save(m, false);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(kept(), remark + "/" + remark + "/中央一台");

    struct Retyped {
        std::function<void(Medium&)> change;
        const char* field;
        const char* message;
    };
    // Each case retypes one remark to 51 characters, one above the limit. It expects a refusal
    // naming Remark, with the message of the field concerned.
    const Retyped cases[] = {
        {[](Medium& m) { m.remark = QString(51, QChar(u'新')); }, "Remark", "备注不能超过50个字符!"},
        {[](Medium& m) { m.lengths[0].remark = QString(51, QChar(u'新')); }, "Remark", "规格描述不能超过50个字符!"},
    };
    for (const Retyped& c : cases) {
        Medium typed = store().load("CCTV1").value();
        // The name change rides along so kept() can show that the refused save wrote no part of
        // the medium, not even the new name.
        typed.name = "改名";
        c.change(typed);
        const auto refused = store().save(typed, false);
        ASSERT_FALSE(refused.ok()) << c.message;
        EXPECT_EQ(refused.error().field, c.field);
        EXPECT_EQ(refused.error().text, QString::fromUtf8(c.message));
        EXPECT_EQ(kept(), remark + "/" + remark + "/中央一台");
    }
}

// A whole number typed as text (the medium's unit, a length) that the
// medium stores beyond what may be typed today, or as text in its number
// column, is written back as stored when the user changed only the remark;
// never 0. Typed anew it is refused naming its field.
TEST_P(MediaData, AWholeNumberTheUserDidNotChangeIsWrittenAsStored)
{
    ASSERT_TRUE(store().save(tvMedium(), true).ok());
    // BIGINT columns let the unit and length hold a value above the int range directly.
    test::widenColumnTo(db(), "m_Media", "Unit", "BIGINT");
    test::widenColumnTo(db(), "m_Media_Length", "Length", "BIGINT");
    ASSERT_FALSE(HasFatalFailure());
    // 3000000000 exceeds 2,147,483,647. Only SQLite also accepts text and a fraction in these
    // number columns, so those two values are tried there alone.
    QVariantList odd{qlonglong(3000000000LL)};
    if (GetParam() == "sqlite")
        odd << QStringLiteral("六十") << 2.5;
    for (const QVariant& v : odd) {
        SCOPED_TRACE(v.toString().toStdString());
        ASSERT_TRUE(db().exec("UPDATE m_Media SET Unit = ? WHERE Media_ID = 'CCTV1'", {v}));
        ASSERT_TRUE(db().exec("UPDATE m_Media_Length SET Length = ? WHERE Length_ID = 41", {v}));
        // stored() captures both columns through storedAsIs, so the values before and after a save
        // can be compared exactly.
        const auto stored = [&] {
            return test::storedAsIs(db(), "m_Media", {"Unit"}, "Media_ID = 'CCTV1'")
                   + test::storedAsIs(db(), "m_Media_Length", {"Length"}, "Length_ID = 41");
        };
        const QStringList before = stored();
        Medium m = store().load("CCTV1").value();
        // Load hands the odd stored value to the form as its text, so 3000000000 comes back as
        // "3000000000".
        EXPECT_EQ(m.unit, v.toString());
        m.remark = "只改备注";
        const auto saved = store().save(m, false);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(text("SELECT Remark FROM m_Media WHERE Media_ID = 'CCTV1'"), "只改备注");

        Medium typed = store().load("CCTV1").value();
        // 3000000001 differs from the stored value, so it counts as typed anew and meets the int
        // limit.
        typed.unit = "3000000001";
        const auto refused = store().save(typed, false);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, "Unit");
        EXPECT_EQ(refused.error().text, "资源统计 单位数不能大于2,147,483,647!");
        typed = store().load("CCTV1").value();
        typed.lengths[0].length = "3000000001";
        // The unit is untouched here, so the refusal comes from the length check and carries the
        // length message.
        EXPECT_EQ(store().save(typed, false).error().text, "规格不能大于2,147,483,647!");
        EXPECT_EQ(stored(), before);
    }
}

TEST_P(MediaData, TheChecksRefuseInOrderAndWriteNothing)
{
    // OLD exists so the "code taken" case has something to clash with. " OLD" with a leading blank
    // still clashes after trimming.
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Market_ID) VALUES ('OLD', '旧', '广播', 'BJ')"));
    struct Case {
        const char* what;
        std::function<void(Medium&)> change;
        const char* message;
        const char* field;
    };
    // Each case breaks one thing in an otherwise valid TV medium. The refusal must carry that
    // check's message and field.
    const Case cases[] = {
        {"blank code", [](Medium& m) { m.id = "  "; }, "媒体代号不能不空!", "Media_ID"},
        {"blank name", [](Medium& m) { m.name = " "; }, "中文名称不能为空!", "Media_Name"},
        {"no type", [](Medium& m) { m.mediaType.clear(); }, "媒体类型不能为空!", "Media_Type"},
        {"no market", [](Medium& m) { m.marketId.clear(); }, "所属地区不能为空!", "Market_ID"},
        {"TV without level", [](Medium& m) { m.level.clear(); }, "频道级别不能为空!", "Media_Level"},
        {"code taken", [](Medium& m) { m.id = " OLD"; }, "媒体代号已经存在!", "Media_ID"},
        {"twin lengths", [](Medium& m) { m.lengths.push_back(m.lengths[1]); }, "发现重复的规格!", "Length"},
        {"a cleared length", [](Medium& m) { m.lengths[0] = {}; }, "发现重复的规格!", "Length"},
        // Numbers typed as text are read whole, never their leading part.
        {"a unit read in part", [](Medium& m) { m.unit = "6a"; }, "资源统计 单位数必须是数字!", "Unit"},
        {"a length beyond its column", [](Medium& m) { m.lengths[0].length = "3000000000"; },
         "规格不能大于2,147,483,647!", "Length"},
        {"a length in an exponent", [](Medium& m) { m.lengths[0].length = "1e3"; }, "规格必须是数字!", "Length"},
    };
    for (const Case& c : cases) {
        Medium m = tvMedium();
        c.change(m);
        auto saved = store().save(m, true);
        ASSERT_FALSE(saved.ok()) << c.what;
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused) << c.what;
        EXPECT_EQ(saved.error().text, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(saved.error().field, QLatin1String(c.field)) << c.what;
    }
    // Only OLD remains in m_Media and only the seeded key 40 in m_Media_Length, so no refused save
    // wrote anything.
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media"), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Length"), 1);

    // A radio station needs no level; its unit is read whole, full-width digits as plain ones.
    Medium radio = tvMedium();
    radio.mediaType = "广播";
    radio.level.clear();
    // A full-width digit six is read as 6.
    radio.unit = "６";
    ASSERT_TRUE(store().save(radio, true).ok());
    EXPECT_EQ(number("SELECT Unit FROM m_Media WHERE Media_ID = 'CCTV1'"), 6);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Vendor WHERE Media_ID = 'CCTV1'"), 2);
    // An existing medium keeps its code: no "already there" check.
    radio.unit.clear();
    // A cleared unit is accepted and stored as 0.
    ASSERT_TRUE(store().save(radio, false).ok());
    EXPECT_EQ(number("SELECT Unit FROM m_Media WHERE Media_ID = 'CCTV1'"), 0);
}

TEST_P(MediaData, DuplicateLengthsPointAtTheNextTwin)
{
    struct Case {
        std::vector<MediaLength> rows;
        int twin;
    };
    // Rows are matched on length, name and remark together. The result is the 0-based index of the
    // later row of the twin pair. An all-blank row twins the grid's blank entry row, which counts
    // as index rows.size(), so two rows give 2. With two twin pairs, the second case's result, 2,
    // is reported.
    const Case cases[] = {
        {{{0, "15", "A", ""}, {0, "15", "B", ""}}, -1},                        // same length, other name
        {{{0, "15", "A", ""}, {0, "30", "A", ""}, {0, "15", "A", ""}}, 2},     // the second one
        {{{0, "15", "A", "x"}, {0, "15", "A", "y"}}, -1},                      // other description
        {{{0, "5", "A", ""}, {0, "", "", ""}}, 2},                              // a cleared row twins the entry row
        {{{0, "5", "A", ""}, {0, "6", "B", ""}, {0, "5", "A", ""}, {0, "6", "B", ""}}, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MediaStore::duplicateLength(cases[i].rows), cases[i].twin) << "case " << i;
}

TEST_P(MediaData, ALengthInUseCannotBeRemoved)
{
    ASSERT_TRUE(store().save(tvMedium(), true).ok());
    // Each of these tables can reference length key 42; each is tried alone, and its row is
    // removed again after the check.
    const char* const users[] = {
        "INSERT INTO s_Ratecard_Detail (Ratecard_ID, Item, Length_ID) VALUES ('R1', 1, 42)",
        "INSERT INTO s_Package_Price (Package_ID, Length_ID) VALUES ('P1', 42)",
        "INSERT INTO ad_Order_Detail (Item, Order_ID, Length_ID) VALUES (1, 'O1', 42)",
    };
    const char* const cleanUp[] = {"DELETE FROM s_Ratecard_Detail", "DELETE FROM s_Package_Price", "DELETE FROM ad_Order_Detail"};
    auto m = store().load("CCTV1");
    ASSERT_TRUE(m.ok());
    Medium edit = *m;
    edit.name = "改名";
    // Index 1 is the 30秒 row, stored under key 42.
    edit.lengths.erase(edit.lengths.begin() + 1);  // key 42
    for (size_t i = 0; i < std::size(users); ++i) {
        ASSERT_TRUE(db().exec(QString::fromUtf8(users[i]))) << users[i];
        auto saved = store().save(edit, false);
        ASSERT_FALSE(saved.ok()) << users[i];
        EXPECT_EQ(saved.error().text, "该记录已被使用,不能删除!");
        EXPECT_EQ(lengths("CCTV1").size(), 3) << users[i];
        // The name change is refused along with the removal, because the whole save is undone.
        EXPECT_EQ(text("SELECT Media_Name FROM m_Media WHERE Media_ID = 'CCTV1'"), "中央一套");
        ASSERT_TRUE(db().exec(QString::fromUtf8(cleanUp[i])));
    }
    // With no references left, the removal goes through, and keys 41 and 43 stay with their rows.
    ASSERT_TRUE(store().save(edit, false).ok());
    EXPECT_EQ(lengths("CCTV1"), (QStringList{"41:15:15秒:标准", "43:5:5秒:提示"}));
}

// The window read a length that another user then removed from the medium
// (and another medium may hold its key): the save is refused as
// changed and writes nothing, neither the medium nor any length.
TEST_P(MediaData, ALengthTheMediumNoLongerHoldsRefusesTheSave)
{
    struct Case {
        const char* name;
        bool redrawn;  // another medium's length holds the freed key
    };
    for (const Case& c : {Case{"deleted", false}, Case{"drawn by another medium", true}}) {
        SCOPED_TRACE(c.name);
        // Resetting the rows and the key counter makes each case draw keys 41, 42 and 43 again
        // from the seeded maximum of 40.
        ASSERT_TRUE(db().exec("DELETE FROM m_Media_Length WHERE Media_ID <> 'OTHER'"));
        ASSERT_TRUE(db().exec("DELETE FROM m_Media_Vendor"));
        ASSERT_TRUE(db().exec("DELETE FROM m_Media WHERE Media_ID = 'CCTV1'"));
        ASSERT_TRUE(db().exec("DELETE FROM sys_Key_Counter WHERE Table_Name = 'm_media_length'"));
        ASSERT_TRUE(store().save(tvMedium(), true).ok());
        auto m = store().load("CCTV1");
        ASSERT_TRUE(m.ok());
        Medium window = *m;
        window.name = "改名";
        // Key 43 is edited in the window, while the save below removes it from the medium.
        window.lengths.back().name = "五秒";  // key 43, the largest
        window.lengths.push_back({0, "60", "60秒", ""});

        Medium without = *m;
        without.lengths.pop_back();
        ASSERT_TRUE(store().save(without, false).ok());
        // The other medium draws 44 and is then moved to 43 by hand, so the freed key belongs to
        // another medium.
        if (c.redrawn) {
            Medium o = tvMedium();
            o.id = "TV9";
            o.lengths = {{0, "10", "10秒", "别家的"}};
            ASSERT_TRUE(store().save(o, true).ok());
            // Never drawn again; a database an older version made may hold it so.
            ASSERT_EQ(lengths("TV9"), QStringList{"44:10:10秒:别家的"});
            ASSERT_TRUE(db().exec("UPDATE m_Media_Length SET Length_ID = 43 WHERE Media_ID = 'TV9'"));
        }
        const QStringList mine = lengths("CCTV1");
        ASSERT_EQ(mine, (QStringList{"41:15:15秒:标准", "42:30:30秒:"}));
        const QStringList others = lengths("TV9");

        // The window still lists key 43, which the medium no longer holds, so the save is refused
        // as Changed.
        auto saved = store().save(window, false);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(int(saved.error().kind), int(StoreError::Kind::Changed));
        EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
        EXPECT_EQ(lengths("CCTV1"), mine);
        EXPECT_EQ(lengths("TV9"), others);
        EXPECT_EQ(text("SELECT Media_Name FROM m_Media WHERE Media_ID = 'CCTV1'"), "中央一套");
        // Removing TV9's medium row lets the next pass start from the same setup.
        ASSERT_TRUE(db().exec("DELETE FROM m_Media WHERE Media_ID = 'TV9'"));
    }
}

// A package saved under a length holds the length's row until it commits:
// a medium's save that takes the length off waits for it, then sees the
// price and is refused.
TEST_P(MediaData, TakingOffALengthWaitsForAPackagePricedUnderIt)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    ASSERT_TRUE(store().save(tvMedium(), true).ok());
    auto m = store().load("CCTV1");
    ASSERT_TRUE(m.ok());
    Medium without = *m;
    without.lengths.erase(without.lengths.begin() + 1);  // key 42

    // holder is a separate connection. Its open transaction locks row 42 with FOR UPDATE and
    // inserts an uncommitted price under it.
    Database holder;
    ASSERT_TRUE(holder.open(testDb().settings()));
    Transaction pricing(holder);
    Recordset held;
    ASSERT_TRUE(holder.select("SELECT Length_ID FROM m_Media_Length WHERE Media_ID = 'CCTV1' AND Length_ID = 42 FOR UPDATE",
                              {}, held));
    ASSERT_EQ(held.size(), 1);
    ASSERT_TRUE(holder.exec("INSERT INTO s_Package_Price (Package_ID, Length_ID) VALUES ('P1', 42)"));
    // saved starts as a database error, so the checks below fail if the saver's callback never
    // assigns a result.
    Result<QString> saved = StoreError::database(DbError{"not run", {}, false});
    test::SecondConnection saver(testDb().settings(), [&, who = UserContext::fromSession(session())](Database& second) {
        saved = MediaStore(second, who).save(without, false);
    });
    // The saver must be blocked on the holder's transaction before the commit, otherwise the test
    // would not show any waiting.
    EXPECT_EQ(saver.waitUntilWaitingOnLock(), "transactionid");
    // Committing releases the row. The waiting save then sees the committed price and refuses to
    // remove key 42.
    ASSERT_TRUE(pricing.commit());
    saver.join();
    EXPECT_EQ(saver.openError(), "");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().text, "该记录已被使用,不能删除!");
    EXPECT_EQ(lengths("CCTV1").size(), 3);
}

TEST_P(MediaData, GoneMarketsVendorsAndMediaShowAsSuch)
{
    ASSERT_TRUE(store().save(tvMedium(), true).ok());
    // Once vendor 9 is deleted, load returns only vendor 7.
    ASSERT_TRUE(db().exec("DELETE FROM sms_Vendor WHERE Vendor_ID = 9"));
    auto m = store().load("CCTV1");
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m->vendors.size(), 1u);
    EXPECT_EQ(m->vendors[0].vendorId, 7);

    ASSERT_TRUE(db().exec("DELETE FROM m_Market WHERE Market_ID = 'BJ'"));
    // The medium's market BJ is gone, so load reports Missing.
    EXPECT_EQ(store().load("CCTV1").error().kind, StoreError::Kind::Missing);
    // Deleted meanwhile: the update is refused, nothing comes back.
    ASSERT_TRUE(db().exec("DELETE FROM m_Media"));
    // m was loaded before the deletes. Its update finds no medium and fails as Missing, and the
    // vendor rows stay, since the save wrote nothing.
    auto saved = store().save(*m, false);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Media_Vendor WHERE Media_ID = 'CCTV1'"), 2);
}

TEST_P(MediaData, MaterialFilesAreStoredWholeAndATooLongNameStoresNothing)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Product_Name, Client_ID) VALUES (3, '可乐', 1)"));
    QTemporaryDir dir;
    // The size is above 65536. Because 31 is odd, every 256 consecutive bytes hold every byte
    // value once, zero included.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 31 % 256);
    // 41 + 4 makes 45 characters, which is accepted. The 46-character name further down is
    // refused.
    const QString name45 = QString(41, QChar(u'图')) + ".bin";  // 45 characters
    const QString a = writeFile(dir, name45, binary);
    const QString b = writeFile(dir, "plan.doc", "计划 v1");
    Material m;
    m.name = " 春节版 ";
    m.productId = 3;
    m.productName = "可乐";
    m.mediaType = "电视";
    m.lengthName = "  ";  // blanks pass and are stored trimmed
    m.lengthRemark = " 原样 ";
    std::vector<MaterialFile> files = {{0, name45, a, false}, {0, "plan.doc", b, false}};
    auto saved = materials().save(m, files);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_EQ(saved->fileIds.size(), 2u);
    // The name is trimmed and the blank length name is stored empty, but the length remark keeps
    // its blanks.
    EXPECT_EQ(text("SELECT Material_Name || '|' || Length_Name || '|' || Length_Remark FROM m_Material"), "春节版|| 原样 ");
    EXPECT_EQ(materials().content(saved->fileIds[0]).value(), binary);
    EXPECT_EQ(materials().content(saved->fileIds[1]).value(), QByteArray("计划 v1"));

    // One stored file removed, a too long one added: the whole save is undone.
    m.id = saved->id;
    m.name = "夏季版";
    const QString name46 = QString(42, QChar(u'图')) + ".bin";
    const QString c = writeFile(dir, name46, "x");
    // The fourth field true marks a stored file for removal. The second file is kept, plan.doc is
    // added again from its path, and the over-long name comes last.
    std::vector<MaterialFile> next = {{saved->fileIds[0], name45, {}, true}, {saved->fileIds[1], "plan.doc", {}, false},
                                      {0, "plan.doc", b, false}, {0, name46, c, false}};
    auto refused = materials().save(m, next);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "文件名太长，请重新命名文件后再保存!");
    // The material name is still the old one and both attachments remain, so nothing of the
    // refused save is left.
    EXPECT_EQ(text("SELECT Material_Name FROM m_Material"), "春节版");
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 2);

    // A file that cannot be read fails the save the same way.
    next.pop_back();
    const QString locked = writeFile(dir, "locked.txt", "secret");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // The unreadable case runs only when the file really cannot be opened.
    if (!QFile(locked).open(QIODevice::ReadOnly)) {  // root reads everything
        next.push_back({0, "locked.txt", locked, false});
        auto unreadable = materials().save(m, next);
        ASSERT_FALSE(unreadable.ok());
        EXPECT_EQ(unreadable.error().field, "vsgFile");
        EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material_Attach"), 2);
        next.pop_back();
    }
    auto ok = materials().save(m, next);
    ASSERT_TRUE(ok.ok()) << ok.error().text.toStdString();
    // The file marked for removal comes back with id 0 in fileIds.
    EXPECT_EQ(ok->fileIds[0], 0);
    auto stored = materials().files(*m.id);
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored->size(), 2u);
    // The kept file is listed first, followed by the newly added plan.doc.
    EXPECT_EQ((*stored)[0].id, saved->fileIds[1]);
    EXPECT_EQ((*stored)[1].name, "plan.doc");
    EXPECT_EQ(text("SELECT Material_Name FROM m_Material"), "夏季版");

    // A material whose product is gone cannot be loaded.
    ASSERT_TRUE(db().exec("DELETE FROM m_Product"));
    // The product row is gone, so load reports Missing.
    EXPECT_EQ(materials().load(*m.id).error().kind, StoreError::Kind::Missing);
}

TEST_P(MediaData, MaterialChecksComeInOrder)
{
    QTemporaryDir dir;
    Material ok;
    ok.name = "版本";
    ok.productId = 3;
    ok.productName = "可乐";
    ok.lengthName = "15秒";
    struct Case {
        std::function<void(Material&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](Material& m) { m.name = "  "; }, "材料名称不能为空!"},
        {[](Material& m) { m.productName.clear(); }, "产品不能为空!"},
        {[](Material& m) { m.lengthName.clear(); }, "规格名称不能为空!"},
    };
    for (const Case& c : cases) {
        Material m = ok;
        c.change(m);
        // check is static and needs no database; each case breaks one field of the valid material.
        EXPECT_EQ(MaterialStore::check(m).error().text, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(MaterialStore::check(ok).ok());

    const QString there = writeFile(dir, "a.txt", "a");
    const QString gone = dir.filePath("gone.txt");
    // Row 0 is already stored (id 5) and needs no path. Row 2 has only blanks for a path. The
    // reported row is a 0-based index.
    std::vector<MaterialFile> files = {{5, "stored", {}, false}, {0, "a.txt", there, false}, {0, "x", "  ", false},
                                       {0, "gone.txt", gone, false}};
    auto problem = MaterialStore::checkFiles(files);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->row, 2);
    EXPECT_EQ(problem->text, "文件不能为空!");
    files.erase(files.begin() + 2);
    // With the blank row gone, the missing file now sits at index 2 and is named by its full path
    // in the message.
    problem = MaterialStore::checkFiles(files);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->row, 2);
    EXPECT_EQ(problem->text, "文件" + gone + "不存在!");
    // Both checks only inspect their input, so no material was written.
    EXPECT_EQ(number("SELECT COUNT(*) FROM m_Material"), 0);
}

TEST(MaterialFiles, StoredNamesStayInsideThePrivateFolder)
{
    struct Case {
        const char* stored;
        const char* safe;
    };
    // Directory parts are dropped, a doubled dot collapses and a leading dot goes. A newline and a
    // colon become underscores, an empty name or ".." becomes "file", and non-ASCII names are
    // kept.
    const Case cases[] = {
        {"plan.doc", "plan.doc"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {"..", "file"},
        {"a..b.txt", "a.b.txt"},
        {".hidden", "hidden"},
        {"x\ny:z.txt", "x_y_z.txt"},
        {"", "file"},
        {"方案 终稿.pdf", "方案 终稿.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.safe)) << c.stored;

    QString error;
    // The stored name "../../x.sh" is reduced to x.sh and prefixed with the given string, so the
    // copy lands inside the private folder.
    const QString path = writePrivateCopy("20261214101010", "../../x.sh", "#!/bin/sh\necho hi\n", &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), QDir(privateCopyFolder()).absolutePath());
    EXPECT_EQ(info.fileName(), "20261214101010x.sh");
    // The copy has no execute bit for anyone and cannot be read by others; the folder cannot be
    // read by group or others.
    EXPECT_EQ(info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(privateCopyFolder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST(MaterialFiles, ProgramsAreToldByNameAndByContent)
{
    struct Case {
        const char* name;
        QByteArray head;
        bool runs;
    };
    // A program extension or a program-like head makes a file count as runnable. A .jpg whose head
    // starts with MZ counts, while the same name with the last head given does not.
    const Case cases[] = {
        {"spot.mp4", "\0\0\0 ftypisom", false},
        {"plan.PDF", "%PDF-1.7", false},
        {"setup.exe", "MZ", true},
        {"launcher.desktop", "[Desktop Entry]", true},
        {"Run.SH", "echo", true},
        {"tool.jar", "PK", true},
        {"readme", "\x7f" "ELF\x02", true},
        {"notes.txt", "#!/bin/sh", true},
        {"photo.jpg", "MZ but a picture", true},
        {"photo.jpg", "\xff\xd8\xff", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runsAsProgram(QString::fromUtf8(c.name), c.head), c.runs) << c.name;
}

TEST_P(MediaData, TwoUsersAddingLengthsGetDistinctKeys)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    // This user adds a length under the next key and holds the transaction open.
    Transaction tx(db());
    KeyAllocator keys(db());
    DbError e;
    // The table's largest key is 40, so this connection draws 41.
    ASSERT_EQ(keys.nextKey("m_Media_Length", "Length_ID", &e).value_or(0), 41);
    ASSERT_TRUE(db().exec("INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name) VALUES (41, 'OTHER', 10, '10秒')"));
    QString otherError;
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        auto r = MediaStore(second, UserContext{}).save(tvMedium(), true);
        if (!r.ok())
            otherError = r.error().text;
    });
    // The other save waits for this transaction's hold on the length keys.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("m_Media_Length")));
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_EQ(otherError, "");
    // Once 41 is committed, the other save draws 42 to 44 in grid order.
    EXPECT_EQ(lengths("CCTV1"), (QStringList{"42:15:15秒:标准", "43:30:30秒:", "44:5:5秒:提示"}));
}
