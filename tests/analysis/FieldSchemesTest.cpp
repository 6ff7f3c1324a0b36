// The field list's edit rules and the saved schemes on both databases: the
// default scheme made once, public and private schemes of two users, and a
// stored expression that is never run.
#include "AnalysisFixture.h"
#include "analysis/data/Classification.h"
#include "analysis/data/FieldSchemes.h"
#include "analysis/data/GroupedReport.h"
#include "core/FieldSchemeWrite.h"
#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"
#include "support/LockWait.h"

using namespace k7;
using namespace k7::analysis;

namespace {

// Builds three shown, ascending fields A, B and C, with sort places a, b and c and expressions
// x.a, x.b and x.c.
FieldList threeFields(int a, int b, int c)
{
    return FieldList({{"A", "甲", "x.a", true, a, kAscending, ""},
                      {"B", "乙", "x.b", true, b, kAscending, ""},
                      {"C", "丙", "x.c", true, c, kAscending, ""}});
}

// Renders key plus place for each row in list order; places 1, 2 and 3 give "A1B2C3".
QString places(const FieldList& l)
{
    QString out;
    for (const SchemeField& f : l.rows())
        out += f.key + QString::number(f.place);
    return out;
}

} // namespace

// Place 0 means the field is out of the sort. Example: {1,2,3} with C moved to 1 shifts A and B
// back to 2 and 3. For {5,9,0} the stored 5 and 9 close up to 1 and 2, then C taking 1 pushes them
// to 2 and 3.
TEST(FieldList, SortPlacesRenumberWithoutGaps)
{
    const struct {
        int a, b, c;   // starting places
        int row, to;   // the edit
        const char* expected;
    } cases[] = {
        {1, 2, 3, 2, 1, "A2B3C1"},  // C to the front
        {1, 2, 3, 0, 3, "A3B1C2"},  // A to the end
        {1, 2, 3, 1, 0, "A1B0C2"},  // B out of the sort
        {1, 0, 2, 1, 3, "A1B3C2"},  // B starts to sort as the new last place
        {1, 0, 2, 1, 1, "A2B1C3"},  // B starts to sort in front
        {5, 9, 0, 2, 1, "A2B3C1"},  // gaps of stored places close
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        FieldList l = threeFields(c.a, c.b, c.c);
        l.setPlace(c.row, c.to);
        EXPECT_EQ(places(l), QString::fromLatin1(c.expected));
    }
}

TEST(FieldList, KindsShownFlagsAndMoves)
{
    FieldList l = threeFields(1, 2, 0);
    // sortList joins the expressions of sorted fields in place order. Ascending adds no suffix.
    EXPECT_EQ(l.sortList(), "x.a,x.b");
    l.setKind(0, QStringLiteral("降序"));
    // Any kind text other than the ascending one gives Desc, as the next check shows for
    // "anything".
    l.setKind(1, QStringLiteral("anything"));
    EXPECT_EQ(l.sortList(), "x.a Desc,x.b Desc");
    // The unsorted kind drops A from the sort, clears its kind and closes up the gap, so B moves
    // from 2 to 1.
    l.setKind(0, kUnsorted);
    EXPECT_EQ(places(l), "A0B1C0");
    EXPECT_TRUE(l.at(0).kind.isEmpty());
    // The choices run from 1 to the number of sorted fields, counting the row itself, plus the
    // unsorted entry. B, already sorted alone, gets 1; C, joining the sort, gets 1 and 2.
    EXPECT_EQ(l.placeChoices(1), (QStringList{"1", kUnsorted}));
    EXPECT_EQ(l.placeChoices(2), (QStringList{"1", "2", kUnsorted}));
    // A place chosen for a field without a kind makes it ascending.
    l.setPlace(2, 2);
    EXPECT_EQ(l.at(2).kind, kAscending);

    // Unticking clears the sort; the last shown field cannot be unticked.
    EXPECT_TRUE(l.setShown(1, false));
    EXPECT_EQ(places(l), "A0B0C1");
    EXPECT_TRUE(l.setShown(0, false));
    // C is the last shown field, so unticking it is refused and returns false.
    EXPECT_FALSE(l.setShown(2, false));
    EXPECT_TRUE(l.at(2).shown);

    // Moving past either end is refused. moveDown(0) swaps A and B but leaves the places with
    // their fields.
    EXPECT_FALSE(l.moveUp(0));
    EXPECT_FALSE(l.moveDown(2));
    EXPECT_TRUE(l.moveDown(0));
    EXPECT_EQ(l.at(1).key, "A");
    EXPECT_EQ(l.at(2).place, 1);  // moving keeps the places
}

TEST(GroupedReport, StatementColumnsAndPatterns)
{
    // Month is shown at place 2 with no kind and a month pattern. Src is shown at place 1,
    // ascending. Off is hidden and must not reach the statement.
    FieldList l({{"Month", "月", "substr(t.d,1,6)", true, 2, "", "####-##"},
                 {"Src", "源", "t.s", true, 1, kAscending, ""},
                 {"Off", "隐", "t.o", false, 0, "", ""}});
    GroupedReport r;
    r.from = "t";
    r.where = SqlFragment("t.x=?", {7});
    r.fields = l;
    // The statement selects the shown fields, aliased by their quoted keys, plus COUNT(*) as Num,
    // and groups by them in list order. It orders by sort place: Src (place 1) first, then Month
    // with DESC because its kind is empty.
    const SqlFragment q = r.statement();
    EXPECT_EQ(q.text, "SELECT substr(t.d,1,6) AS " + Dialect::quote("Month") + ", t.s AS " + Dialect::quote("Src") +
                          ", COUNT(*) AS " + Dialect::quote("Num") + " FROM t WHERE t.x=? "
                      "GROUP BY substr(t.d,1,6), t.s ORDER BY t.s, substr(t.d,1,6) DESC");
    EXPECT_EQ(q.params, QVariantList{7});
    ASSERT_EQ(r.columns().size(), 3u);
    // There are three columns: the two shown fields plus Num, which is flagged as the aggregate.
    EXPECT_TRUE(r.columns()[2].aggregate);

    // Each # takes one character of the value. A non-numeric value and an empty pattern leave the
    // value unchanged. A shorter value fills from the right, so "1301" becomes "13-01".
    EXPECT_EQ(FormatPattern("####-##", "201301"), "2013-01");
    EXPECT_EQ(FormatPattern("####-##", "abc"), "abc");
    EXPECT_EQ(FormatPattern("", "201301"), "201301");
    EXPECT_EQ(FormatPattern("####-##", "1301"), "13-01");
}

class FieldSchemes : public test::AnalysisTest {
protected:
    // A new store is built from the session on each call, so changing session().strUserID switches
    // the user for every later call.
    FieldSchemeStore store() { return FieldSchemeStore(db(), UserContext::fromSession(session())); }
    const FieldCatalogue& client() { return Classification(ClassifyKind::Client).catalogue; }
    int count(const char* sql, const QVariantList& p = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(QString::fromUtf8(sql), p, rs));
        // Returns -1 when the query gives no row, so a missing result cannot pass for a count of
        // 0.
        return rs.empty() ? -1 : rs.value(0, 0).toInt();
    }
};
K7_DB_TEST_SUITE(FieldSchemes);

TEST_P(FieldSchemes, FirstOpenMakesOnePublicDefaultScheme)
{
    const FieldList defaults(client());
    // With nothing stored, the first call writes one public default scheme (User_ID '') and
    // returns it.
    const auto first = store().schemesOrDefault("frm0302_Filter", defaults);
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ(first->front().name, kDefaultSchemeName);
    // The second call finds the stored default, and the count below shows that no second default
    // was written.
    const auto again = store().schemesOrDefault("frm0302_Filter", defaults);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM re_Filter WHERE User_ID='' AND Program_Name='frm0302_Filter'"), 1);
    const auto rows = store().fields(first->front().id);
    ASSERT_TRUE(rows.ok());
    // The default holds the client catalogue's 9 fields; the first is the month field with flag 1
    // and its pattern.
    ASSERT_EQ(rows->size(), 9u);
    EXPECT_EQ(rows->front().key, "Create_Month");
    EXPECT_EQ(rows->front().flag, Held<int>(1));
    EXPECT_EQ(rows->front().format, "####-##");
    EXPECT_TRUE(rows->front().orderId.isEmpty());
    // The other dialog's schemes are its own.
    const auto vendor = store().schemes("frm0402_Filter");
    ASSERT_TRUE(vendor.ok());
    EXPECT_TRUE(vendor->empty());
}

TEST_P(FieldSchemes, PublicAndPrivateSchemesOfTwoUsers)
{
    FieldList fields(client());
    // Field 5 takes sort place 1 before saving; the check after Bob's save shows the place
    // survives.
    fields.setPlace(5, 1);
    // Id 0 saves a new scheme. An empty user id makes it public, and "ann" makes it hers alone.
    const auto pub = store().save(0, "frm0302_Filter", "公共", QString(), fields);
    const auto own = store().save(0, "frm0302_Filter", "安的", "ann", fields);
    ASSERT_TRUE(pub.ok());
    ASSERT_TRUE(own.ok());
    // Ann sees both; Bob the public one only and gets no default: one is offered.
    EXPECT_EQ(store().schemes("frm0302_Filter")->size(), 2u);
    session().strUserID = "bob";
    // Bob sees only the public scheme. Because one exists, schemesOrDefault offers it instead of
    // writing a default.
    const auto bobs = store().schemesOrDefault("frm0302_Filter", fields);
    ASSERT_TRUE(bobs.ok());
    ASSERT_EQ(bobs->size(), 1u);
    EXPECT_EQ(bobs->front().name, "公共");
    // Bob saves into the public scheme: Ann reads his rows.
    FieldList bobFields = fields;
    ASSERT_TRUE(bobFields.setShown(0, false));
    // Saving under the existing id replaces that scheme's field rows.
    ASSERT_TRUE(store().save(*pub, "frm0302_Filter", "公共", QString(), bobFields).ok());
    session().strUserID = "ann";
    const auto rows = store().fields(*pub);
    ASSERT_TRUE(rows.ok());
    // MatchScheme lays the stored rows over the catalogue: field 0 is hidden by Bob, and field 5
    // keeps place 1.
    const MatchedScheme m = MatchScheme(client(), *rows);
    EXPECT_FALSE(m.fields.at(0).shown);
    EXPECT_EQ(m.fields.at(5).place, 1);
    // After Bob's save the scheme is still public and still carries its name.
    EXPECT_EQ(count("SELECT COUNT(*) FROM re_Filter WHERE ID=? AND User_ID='' AND Filter_Name='公共'", {*pub}), 1);
    // Save As with a name in use gives a second scheme of that name.
    ASSERT_TRUE(store().save(0, "frm0302_Filter", "公共", "ann", fields).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM re_Filter WHERE Filter_Name='公共'"), 2);
}

TEST_P(FieldSchemes, AStoredExpressionIsNeverRun)
{
    // Scheme 50 is written by hand, with a subquery stored as each row's expression text.
    ASSERT_TRUE(db().exec("INSERT INTO re_Filter (ID, Program_Name, Filter_Name, User_ID) VALUES (50, "
                          "'frm0302_Filter', 'x', '')"));
    const QString evil = QStringLiteral("(SELECT COUNT(*) FROM sys_User)");
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO re_Filter_Detail (ID, %1, Field_ID, Field_Name, Field_Key, "
                                         "Field_Flag) VALUES (50, 1, ?, '月', 'Create_Month', 1), "
                                         "(50, 2, ?, '坏', 'Not_A_Field', 1)")
                              .arg(Dialect::quote("Row")),
                          {evil, evil}));
    const auto rows = store().fields(50);
    ASSERT_TRUE(rows.ok());
    // Expressions come from the catalogue by key, not from the stored text. A key the catalogue
    // lacks is dropped and reported in droppedKeys.
    const MatchedScheme m = MatchScheme(client(), *rows);
    EXPECT_EQ(m.droppedKeys, QStringList{"Not_A_Field"});
    ASSERT_EQ(m.fields.size(), 1);
    EXPECT_EQ(m.fields.at(0).expression, "substr(C.Create_Date,1,6)");
    const GroupedReport r = ClassificationReport(ClassifyKind::Client, {}, m.fields);
    // The built statement carries no trace of the stored subquery.
    EXPECT_FALSE(r.statement().text.contains("sys_User"));
}

// Two first openings at once: the second waits for the first one's default
// scheme and then finds it, so one default is stored.
TEST_P(FieldSchemes, TwoFirstOpeningsStoreOneDefault)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite's writing transaction holds the whole database";
    const FieldList defaults(client());
    DbError e;
    Transaction tx(db(), &e);
    ASSERT_TRUE(tx.started());
    // Taking the transaction lock on re_Filter's key holds back any other writer of a default
    // until this transaction ends.
    ASSERT_TRUE(db().exec(db().dialect().transactionLock(), {KeyAllocator::lockKey("re_Filter")}));
    // The default is written inside the still-open transaction, so the second connection cannot
    // see it yet.
    ASSERT_TRUE(core::WriteFieldScheme(db(), 0, "frm0302_Filter", kDefaultSchemeName, QString(),
                                       defaults.toSchemeRows())
                    .ok());
    QString otherError;
    size_t otherCount = 0;
    const UserContext bob = [&] {
        UserContext u = UserContext::fromSession(session());
        u.userId = "bob";
        return u;
    }();
    // The second connection runs bob's first opening in the background and records either the
    // scheme count or the error.
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        const auto r = FieldSchemeStore(second, bob).schemesOrDefault(
            "frm0302_Filter", defaults);
        if (r.ok())
            otherCount = r->size();
        else
            otherError = r.error().text;
    });
    // This waits until the other connection is blocked on the advisory lock for re_Filter, which
    // shows it queues instead of writing its own default.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("re_Filter")));
    // The commit releases the lock, and the waiting opening then finds the committed default.
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_EQ(otherError, "");
    EXPECT_EQ(otherCount, 1u);
    // Only one scheme exists for the dialog, so the waiting opening wrote nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM re_Filter WHERE Program_Name='frm0302_Filter'"), 1);
}
