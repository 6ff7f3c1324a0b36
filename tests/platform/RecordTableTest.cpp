/*
 * Tests how a declared RecordTable turns a record into statements and back on each engine: the
 * text and parameter order of insert, update and select, the stored form of every column kind, and
 * reading rows back from a recordset or a cursor. Judging a record without a database holds every
 * value to its column. Judging it with one reads the row, and a value equal to the stored one
 * passes even when the column would refuse it today. Several tests declare their own narrower
 * tables over wider physical ones to set up such stored values.
 */
#include "platform/store/RecordTable.h"
#include "support/TestDb.h"

using namespace k7;

namespace {

// One member per column kind. Members wrapped in Held can report isHeld and can be unread, which
// the last test relies on; plain QString members take dates and digits as text.
struct Probe {
    Held<qint64> id = 0;
    QString name, note, optional, dayText;
    Held<int> count = 0;
    Held<double> ratio = 0;
    Money amount;
    bool flag = false;
    Held<QDate> day;
    Held<QTime> at;
    Held<QDateTime> when;
    QString createdBy;
};

// Built once as a function static so every test shares the same declaration. "Key" is a reserved
// word, so statements must quote it. createdBy is insert-only, and ModifyAndCreate adds the
// modify_user, modify_date, create_user and create_date columns after the declared ones, as the
// first test's expected text shows.
const RecordTable<Probe>& probeTable()
{
    static const RecordTable<Probe> t(QStringLiteral("t_Sample"), {
        col(&Probe::id, "Sample_ID", Integer()).key(),
        col(&Probe::name, "Sample_Name", Text(20)),
        col(&Probe::note, "Note", RawText()),
        col(&Probe::optional, "Ref_ID", OptionalText(10)),
        col(&Probe::count, "Key", Integer()),  // a reserved word
        col(&Probe::ratio, "Ratio", Real()),
        col(&Probe::amount, "Amount", Amount(4)),
        col(&Probe::flag, "Is_Active", Flag()),
        col(&Probe::day, "Start_Date", Date()),
        col(&Probe::dayText, "End_Date", Date()),
        col(&Probe::at, "Start_Time", Time()),
        col(&Probe::when, "Stamp", DateTime()),
        col(&Probe::createdBy, "Origin", Text()).insertOnly(),
    }, Stamps::ModifyAndCreate);
    return t;
}

// Values chosen to show each stored form: the name has blanks on both sides and is stored trimmed
// as "甲方"; the note is RawText and keeps its blanks; optional is empty and is stored as NULL;
// dayText is a date held as text.
Probe filledProbe()
{
    Probe s;
    s.id = 7;
    s.name = QStringLiteral("  甲方 ");
    s.note = QStringLiteral(" as typed ");
    s.optional = QString();
    s.dayText = QStringLiteral("20260131");
    s.count = 42;
    s.ratio = 0.25;
    s.amount = Money::fromString(QStringLiteral("1234.5678"));
    s.flag = true;
    s.day = QDate(2026, 12, 15);
    s.at = QTime(9, 30);
    s.when = QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12));
    s.createdBy = QStringLiteral("first");
    return s;
}

// Only userId and today are set; they become the user and date values of the stamp columns.
UserContext stampUser(const QString& id, const QString& today)
{
    UserContext u;
    u.userId = id;
    u.today = today;
    return u;
}

} // namespace

// Column names come out lower-cased and double-quoted in declaration order. After them come the
// extra pairs passed to insert, then the modify stamps, then the create stamps, and the parameters
// follow the same order.
TEST(RecordTable, StatementsNameEveryColumnQuotedWithTheirValuesInOrder)
{
    const Probe s = filledProbe();
    // The {"Code", "001"} pair is a value the caller supplies beyond the declared columns; it
    // lands after Origin and before the stamps.
    const SqlFragment ins = probeTable().judge(s)->insert(stampUser("U1", "20261215"), {{"Code", "001"}});
    EXPECT_EQ(ins.text,
              "INSERT INTO t_Sample (\"sample_id\", \"sample_name\", \"note\", \"ref_id\", \"key\", \"ratio\", "
              "\"amount\", \"is_active\", \"start_date\", \"end_date\", \"start_time\", \"stamp\", \"origin\", "
              "\"code\", \"modify_user\", \"modify_date\", \"create_user\", \"create_date\") "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // 13 declared columns plus 1 extra value plus 4 stamp columns gives 18 parameters.
    ASSERT_EQ(ins.params.size(), 18);
    EXPECT_EQ(ins.params[0].toLongLong(), 7);
    EXPECT_EQ(ins.params[1].toString(), "甲方");             // trimmed
    EXPECT_EQ(ins.params[2].toString(), " as typed ");      // kept as typed
    EXPECT_TRUE(ins.params[3].isNull());                    // optional and empty: NULL
    EXPECT_EQ(ins.params[7].toInt(), 1);                    // flag as 1
    EXPECT_EQ(ins.params[8].toString(), "20261215");        // date as yyyymmdd
    EXPECT_EQ(ins.params[10].toString(), "0930");           // time as hhmm
    EXPECT_EQ(ins.params[13].toString(), "001");            // the store's own value
    EXPECT_EQ(ins.params[14].toString(), "U1");
    EXPECT_EQ(ins.params[17].toString(), "20261215");

    // An update leaves the key, the insert-only column and the create stamps
    // alone and names the row by its key.
    const SqlFragment upd = probeTable().judge(s)->update(stampUser("U2", "20261216"));
    // The 13 declared columns lose the key and the insert-only Origin, leaving 11 SET columns.
    // Adding modify_user and modify_date gives 13, and the key in WHERE makes 14 parameters. So
    // index 11 is modify_user ("U2") and index 13 is the key (7).
    EXPECT_EQ(upd.text,
              "UPDATE t_Sample SET \"sample_name\" = ?, \"note\" = ?, \"ref_id\" = ?, \"key\" = ?, \"ratio\" = ?, "
              "\"amount\" = ?, \"is_active\" = ?, \"start_date\" = ?, \"end_date\" = ?, \"start_time\" = ?, "
              "\"stamp\" = ?, \"modify_user\" = ?, \"modify_date\" = ? WHERE \"sample_id\" = ?");
    ASSERT_EQ(upd.params.size(), 14);
    EXPECT_EQ(upd.params[11].toString(), "U2");
    EXPECT_EQ(upd.params[13].toLongLong(), 7);

    // The condition text is appended after WHERE exactly as given, and its parameters are passed
    // through unchanged.
    const SqlFragment sel = probeTable().select({"\"key\" > ?", {3}});
    EXPECT_TRUE(sel.text.startsWith("SELECT \"sample_id\", \"sample_name\"")) << sel.text.toStdString();
    EXPECT_TRUE(sel.text.endsWith(" FROM t_Sample WHERE \"key\" > ?")) << sel.text.toStdString();
    EXPECT_EQ(sel.params, QVariantList{3});
}

// storedValue maps a member's value to what a statement binds for a column kind. Empty values are
// stored differently per kind: "" for text, dates and times, NULL for optional text and
// timestamps, and 0 for numbers and flags.
TEST(RecordTable, EmptyValuesAreStoredByKind)
{
    // member is the record-side value and stored is the expected bound value; a null stored means
    // NULL must be bound.
    struct Case {
        ColumnType type;
        QVariant member;
        QVariant stored;
    };
    // Amount() writes 2 places, so "1,000.5" becomes "1000.50", while Amount(4) gives "1000.5000".
    // Percent stores the fraction: 12.5 becomes 0.1250 and -0.25 becomes -0.0025.
    const Case cases[] = {
        {Text(), QString(), QString("")},          // never NULL
        {Text(), QString("  "), QString("")},
        {OptionalText(), QString(" "), QVariant()},
        {Integer(), QString(""), qlonglong(0)},   // a number kept as text: blank is 0
        {Integer(), QString("1,200"), qlonglong(1200)},
        {NumberText(), QString(" 2.5 "), 2.5},
        {Flag(), false, 0},
        {Date(), QDate(), QString("")},
        {Date(), QString(" 20260101 "), QString("20260101")},
        {Time(), QTime(), QString("")},
        {DateTime(), QDateTime(), QVariant()},
        {Amount(), QString("1,000.5"), QString("1000.50")},
        {Amount(4), QString("1,000.5"), QString("1000.5000")},
        {Percent(9, 4), QVariant::fromValue(Money::fromString("12.5")), QString("0.1250")},  // a percent as its fraction
        {Percent(9, 4), QVariant::fromValue(Money::fromString("-0.25")), QString("-0.0025")},
    };
    for (const Case& c : cases) {
        const QVariant v = storedValue(c.type, c.member);
        // Nullness is checked on its own because a NULL QVariant and an empty string both turn
        // into the same empty text.
        EXPECT_EQ(v.isNull(), c.stored.isNull()) << c.member.toString().toStdString();
        EXPECT_EQ(v.toString(), c.stored.toString()) << c.member.toString().toStdString();
    }
}

// The physical table matches probeTable's widths and includes the four stamp columns. Key goes
// through Dialect::quote because it is a reserved word on the engine under test.
class RecordTableDbTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec("CREATE TABLE t_Sample (Sample_ID INTEGER NOT NULL PRIMARY KEY, "
                              "Sample_Name VARCHAR(20) NOT NULL, Note VARCHAR(50) NULL, Ref_ID VARCHAR(10) NULL, "
                              + Dialect::quote("Key") + " INTEGER NULL, Ratio REAL NULL, Amount NUMERIC(18,4) NULL, "
                              "Is_Active INTEGER NULL, Start_Date VARCHAR(8) NULL, End_Date VARCHAR(8) NULL, "
                              "Start_Time VARCHAR(4) NULL, Stamp TIMESTAMP NULL, Origin VARCHAR(20) NULL, "
                              "Modify_User VARCHAR(20) NULL, Modify_Date VARCHAR(8) NULL, "
                              "Create_User VARCHAR(20) NULL, Create_Date VARCHAR(8) NULL)"));
    }
    // Returns whether the statement ran and reports the engine's error text on failure, so callers
    // can wrap it in ASSERT_TRUE.
    bool run(const SqlFragment& f)
    {
        DbError e;
        const bool done = db().exec(f.text, f.params, &e);
        EXPECT_TRUE(done) << e.text.toStdString();
        return done;
    }
    // Yields an empty Recordset on failure after recording the engine's error.
    Recordset fetch(const SqlFragment& f)
    {
        Recordset rs;
        DbError e;
        EXPECT_TRUE(db().select(f.text, f.params, rs, &e)) << e.text.toStdString();
        return rs;
    }
};
K7_DB_TEST_SUITE(RecordTableDbTest);

// Row 7 carries filledProbe's values. Row 8 is a default-constructed Probe apart from its id,
// which shows how untouched members are stored and read back.
TEST_P(RecordTableDbTest, EveryKindComesBackAsWritten)
{
    const Probe s = filledProbe();
    ASSERT_TRUE(run(probeTable().judge(s)->insert(stampUser("U1", "20261215"))));
    Probe other;
    other.id = 8;
    ASSERT_TRUE(run(probeTable().judge(other)->insert(stampUser("U1", "20261215"))));

    // A plain unquoted column name works in the condition because the text is appended verbatim.
    const Recordset rs = fetch(probeTable().select({"Sample_ID = ?", {7}}));
    ASSERT_EQ(rs.size(), 1);
    const Probe back = probeTable().read(rs, 0);
    EXPECT_EQ(back.id, Held<qint64>(7));
    EXPECT_EQ(back.name, "甲方");
    EXPECT_EQ(back.note, " as typed ");
    // The optional column was stored as NULL and reads back as an empty string.
    EXPECT_EQ(back.optional, "");
    EXPECT_EQ(back.count, Held<int>(42));
    ASSERT_TRUE(back.ratio.isHeld());
    EXPECT_DOUBLE_EQ(*back.ratio, 0.25);
    // Money is compared by its units so that both scale and value must match.
    EXPECT_EQ(back.amount.units(), s.amount.units());
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.day, s.day);
    EXPECT_EQ(back.dayText, "20260131");
    EXPECT_EQ(back.at, s.at);
    EXPECT_EQ(back.when, s.when);
    EXPECT_EQ(back.createdBy, "first");

    // What is stored, NULL included.
    Recordset raw;
    // Reads the physical columns directly to see NULL and the stamp values the statements bound.
    ASSERT_TRUE(db().select("SELECT Ref_ID, Is_Active, Modify_User, Create_Date FROM t_Sample ORDER BY Sample_ID", {}, raw));
    ASSERT_EQ(raw.size(), 2);
    EXPECT_TRUE(raw.value(0, 0).isNull());
    EXPECT_EQ(raw.value(0, 1).toInt(), 1);
    EXPECT_EQ(raw.value(1, 1).toInt(), 0);
    EXPECT_EQ(raw.text(0, 2), "U1");
    EXPECT_EQ(raw.text(0, 3), "20261215");

    // The same through a cursor, and every row at once.
    Cursor cursor;
    // Appending to the SqlFragment adds to its text and keeps its parameters.
    const SqlFragment all = probeTable().select() + " ORDER BY Sample_ID";
    ASSERT_TRUE(db().openCursor(cursor, all.text, all.params));
    ASSERT_TRUE(cursor.next());
    Probe viaCursor;
    // Reading from a cursor fills an existing record in place instead of returning one.
    probeTable().read(cursor, viaCursor);
    EXPECT_EQ(viaCursor.name, back.name);
    EXPECT_EQ(viaCursor.amount.units(), back.amount.units());
    EXPECT_EQ(viaCursor.day, back.day);
    cursor.close();
    const std::vector<Probe> rows = probeTable().readAll(fetch(all));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].count, Held<int>(42));
    EXPECT_EQ(rows[1].id, Held<qint64>(8));
    EXPECT_FALSE(rows[1].flag);
    ASSERT_TRUE(rows[1].when.isHeld());
    // Row 8's timestamp is NULL; it reads back as held but holding an invalid QDateTime, not as
    // unread.
    EXPECT_FALSE(rows[1].when->isValid());
}

// createdBy is changed on the record before the update. Origin is insert-only, so it must still
// read "first", and the create stamps must keep U1's values.
TEST_P(RecordTableDbTest, AnUpdateKeepsInsertOnlyColumnsAndCreateStamps)
{
    Probe s = filledProbe();
    ASSERT_TRUE(run(probeTable().judge(s)->insert(stampUser("U1", "20261215"))));
    s.name = QStringLiteral("乙方");
    s.flag = false;
    s.createdBy = QStringLiteral("second");
    s.amount = Money::fromInt(-3);
    ASSERT_TRUE(run(probeTable().judge(s)->update(stampUser("U2", "20261216"))));

    const Recordset rs = fetch(probeTable().select() + " ORDER BY Sample_ID");
    ASSERT_EQ(rs.size(), 1);
    const Probe back = probeTable().read(rs, 0);
    EXPECT_EQ(back.name, "乙方");
    EXPECT_FALSE(back.flag);
    EXPECT_EQ(back.amount.units(), Money::fromInt(-3).units());
    EXPECT_EQ(back.createdBy, "first");
    Recordset raw;
    ASSERT_TRUE(db().select("SELECT Modify_User, Modify_Date, Create_User, Create_Date FROM t_Sample", {}, raw));
    EXPECT_EQ(raw.text(0, 0), "U2");
    EXPECT_EQ(raw.text(0, 1), "20261216");
    EXPECT_EQ(raw.text(0, 2), "U1");
    EXPECT_EQ(raw.text(0, 3), "20261215");
}

// A value stored earlier than what the column takes today (an older
// version's wider column, a date typed by hand) does not stop the save of
// another change; typed anew, the same value is refused.
TEST_P(RecordTableDbTest, OnlyWhatWasChangedIsHeldToItsColumn)
{
    // Columns wider than the declaration below, so values over today's limits can be stored.
    ASSERT_TRUE(db().exec("CREATE TABLE t_Older (Sample_ID INTEGER NOT NULL PRIMARY KEY, Sample_Name VARCHAR(40) NULL, "
                          "End_Date VARCHAR(10) NULL, Amount NUMERIC(18,4) NULL, Is_Active INTEGER NULL)"));
    // Narrower than t_Older: Text(20) over VARCHAR(40), and a Date over VARCHAR(10) that can hold
    // a hyphenated day.
    static const RecordTable<Probe> older(QStringLiteral("t_Older"), {
        col(&Probe::id, "Sample_ID", Integer()).key(),
        col(&Probe::name, "Sample_Name", Text(20)).named(u"名称"),
        col(&Probe::dayText, "End_Date", Date()).named(u"结束日期"),
        col(&Probe::amount, "Amount", Amount(4)),
        col(&Probe::flag, "Is_Active", Flag()),
    });
    // 25 characters fit the physical column but exceed Text(20).
    const QString longName(25, QChar(u'名'));
    ASSERT_TRUE(db().exec("INSERT INTO t_Older (Sample_ID, Sample_Name, End_Date, Amount, Is_Active) VALUES (?, ?, ?, ?, ?)",
                          {7, longName, QStringLiteral("2026-02-30"), 5, 1}));
    Probe p = older.read(fetch(older.select({"Sample_ID = ?", {7}})), 0);
    ASSERT_EQ(p.name, longName);
    // The check alone holds every value to its column.
    EXPECT_EQ(older.check(p).error().field, "Sample_Name");

    // Only amount and flag differ from the row. Name and date equal what is stored, so a check
    // against the database lets them pass unchanged.
    p.amount = Money::fromInt(9);
    p.flag = false;
    ASSERT_TRUE(older.check(p, db()).ok()) << older.check(p, db()).error().text.toStdString();
    // The update writes the long name and the impossible date back exactly as they were stored.
    ASSERT_TRUE(run(older.judge(p, db())->update({})));
    Recordset back;
    ASSERT_TRUE(db().select("SELECT Sample_Name, End_Date, Amount FROM t_Older", {}, back));
    EXPECT_EQ(back.text(0, 0), longName);
    EXPECT_EQ(back.text(0, 1), "2026-02-30");
    EXPECT_EQ(Money::fromVariant(back.value(0, 2)), Money::fromInt(9));

    // Each case differs from the stored name or date, so it is held to its column. "2026-02-28" is
    // a real day but is still refused because it is not the stored value.
    const struct {
        QString name, date;
        const char* field;
        QString message;
    } changed[] = {
        {longName + "x", "2026-02-30", "Sample_Name", "名称不能超过20个字符!"},
        {QString(21, QChar(u'新')), "2026-02-30", "Sample_Name", "名称不能超过20个字符!"},
        {longName, "20260231", "End_Date", "结束日期不是有效的日期!"},
        {longName, "2026-02-28", "End_Date", "结束日期不是有效的日期!"},
    };
    // Each case starts from p, so only the name or the date differs from the row.
    for (const auto& c : changed) {
        Probe q = p;
        q.name = c.name;
        q.dayText = c.date;
        const Status s = older.check(q, db());
        ASSERT_FALSE(s.ok()) << c.field;
        EXPECT_EQ(s.error().field, c.field);
        EXPECT_EQ(s.error().text, c.message);
    }
    // A new row holds nothing yet: what it was given is held to the column.
    Probe fresh = p;
    fresh.id = 99;
    EXPECT_EQ(older.check(fresh, db()).error().field, "Sample_Name");
}

// A text of digits (a postcode, a list's initial state) is written as its
// box reads digits, whatever put them in the record: full-width ones as
// plain, anything else refused naming the field. A stored one the user did
// not change is written back as stored, full-width digits or letters.
TEST_P(RecordTableDbTest, ATextOfDigitsIsWrittenInPlainDigits)
{
    ASSERT_TRUE(db().exec("CREATE TABLE t_Codes (Sample_ID INTEGER NOT NULL PRIMARY KEY, Sample_Name VARCHAR(6) NULL, "
                          "Note VARCHAR(20) NULL, Ratio REAL NULL)"));
    // Digits over Text trims before testing. Over RawText the blanks stay, so " 1" is refused.
    // Each error names the field by its named() label.
    static const RecordTable<Probe> codes(QStringLiteral("t_Codes"), {
        col(&Probe::id, "Sample_ID", Integer()).key(),
        col(&Probe::name, "Sample_Name", Digits(Text(6))).named(u"邮编"),
        col(&Probe::note, "Note", Digits(RawText(20))).named(u"初始状态"),
        col(&Probe::ratio, "Ratio", Real()),
    });
    // A refusal containing '|' is instead the expected stored "name|note". For example, " ２００１２０ "
    // is trimmed and its full-width digits made plain, giving "200120", and "0１0" gives "010".
    const struct {
        QString name, note;
        QString refusal;  // or what is stored
    } typed[] = {
        {"１２３", "０１", "123|01"},
        {" ２００１２０ ", "0１0", "200120|010"},
        {"", "", "|"},
        {"12a", "0", "邮编必须是数字!"},
        {"１２-3", "0", "邮编必须是数字!"},
        {"12", " 1", "初始状态必须是数字!"},
        {"12", "1.5", "初始状态必须是数字!"},
    };
    // Each case inserts a new id, so no case collides with an earlier row.
    qint64 id = 0;
    for (const auto& c : typed) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.note.toStdString());
        Probe p;
        p.id = ++id;
        p.name = c.name;
        p.note = c.note;
        // Judged without a database, as a new record: every value is held to its column.
        const auto judged = codes.judge(p);
        if (c.refusal.contains(QLatin1Char('|'))) {
            ASSERT_TRUE(judged.ok()) << judged.error().text.toStdString();
            ASSERT_TRUE(run(judged->insert({})));
            const Recordset back = fetch(codes.select({"Sample_ID = ?", {id}}));
            EXPECT_EQ(back.text(0, "Sample_Name") + "|" + back.text(0, "Note"), c.refusal);
        } else {
            ASSERT_FALSE(judged.ok());
            EXPECT_EQ(judged.error().text, c.refusal);
        }
    }

    // Stored otherwise (by hand, by an older version): kept on a save of
    // another field; typed anew, refused or written plain.
    ASSERT_TRUE(db().exec("INSERT INTO t_Codes (Sample_ID, Sample_Name, Note, Ratio) VALUES (99, '１２', 'ab', 0)"));
    // Row 99 holds a full-width name and a note of letters; only ratio is changed, so both pass
    // unchanged on the update.
    Probe p = codes.read(fetch(codes.select({"Sample_ID = ?", {99}})), 0);
    p.ratio = 2;
    {
        const auto judged = codes.judge(p, db());
        ASSERT_TRUE(judged.ok()) << judged.error().text.toStdString();
        ASSERT_TRUE(run(judged->update({})));
    }
    Recordset back = fetch(codes.select({"Sample_ID = ?", {99}}));
    EXPECT_EQ(back.text(0, "Sample_Name") + "|" + back.text(0, "Note"), "１２|ab");
    // The name changes to full-width digits, which would pass, but the changed note "abc" is
    // refused, and the error names the note.
    p.name = "１２３";
    p.note = "abc";
    EXPECT_EQ(codes.judge(p, db()).error().text, "初始状态必须是数字!");
    // With note "０" both changed values pass and are written with plain digits, giving "123|0".
    p.note = "０";
    {
        const auto judged = codes.judge(p, db());
        ASSERT_TRUE(judged.ok()) << judged.error().text.toStdString();
        ASSERT_TRUE(run(judged->update({})));
    }
    back = fetch(codes.select({"Sample_ID = ?", {99}}));
    EXPECT_EQ(back.text(0, "Sample_Name") + "|" + back.text(0, "Note"), "123|0");
}

// A number that cannot be read or held is never the stored one: an
// overflowed amount over a stored 0, or two different counts beyond what an
// amount can hold, are refused as they would be in a new row; the very
// value stored (wider than the column takes today) still passes.
TEST_P(RecordTableDbTest, ANumberPassesAsUnchangedOnlyWhenItIsTheStoredOne)
{
    // Spots and Cost are declared narrower than t_Tally holds them: int range and 2-place amounts.
    struct Tally {
        Held<qint64> id = 0;
        Held<qint64> count = 0;
        Money amount;
    };
    // Wider than the declared columns, as an older version's might be.
    ASSERT_TRUE(db().exec("CREATE TABLE t_Tally (Tally_ID INTEGER NOT NULL PRIMARY KEY, Spots BIGINT NULL, "
                          "Cost NUMERIC(30,2) NULL)"));
    static const RecordTable<Tally> tally(QStringLiteral("t_Tally"), {
        col(&Tally::id, "Tally_ID", Integer()).key(),
        col(&Tally::count, "Spots", Integer()).named(u"次数"),
        col(&Tally::amount, "Cost", Amount()).named(u"金额"),
    });
    // Above the int range of Integer(), so it can only pass as the stored value. In a case such as
    // many+1 over many, it is refused with the int maximum.
    const qint64 many = 1000000000000000LL;  // beyond what an amount of 64 bits holds
    // Over the 9,999,999,999,999.99 an Amount allows, but it fits NUMERIC(30,2), so it can be
    // stored and read.
    const Money huge = Money::fromInt(20000000000000LL);
    const QString tooMany = QStringLiteral("次数不能大于2,147,483,647!");
    const QString tooMuch = QStringLiteral("金额不能大于9,999,999,999,999.99!");
    const QString overflow = QStringLiteral("金额超出了可以保存的范围!");
    // An overflowed Money is refused over a stored 0 or NULL and over the stored huge value. huge
    // passes only when it equals the row, and huge plus 100 units (one whole unit at 2 places) is
    // refused as too much.
    const struct {
        QVariant storedSpots, storedCost;
        qint64 spots;
        Money cost;
        QString why;  // empty: passes as the stored value
    } cases[] = {
        {0, 0, 0, Money::overflow(), overflow},
        {0, QVariant(), 0, Money::overflow(), overflow},
        {many, 0, many + 1, Money(), tooMany},
        {many, 0, many, Money(), {}},
        {-many, 0, -many - 1, Money(), QStringLiteral("次数不能小于-2,147,483,648!")},
        {0, huge.toPlain(), 0, huge, {}},
        {0, huge.toPlain(), 0, huge + Money::fromUnits(100), tooMuch},
        {0, huge.toPlain(), 0, Money::overflow(), overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3 %4").arg(c.storedSpots.toString(), c.storedCost.toString())
                         .arg(c.spots).arg(c.cost.toPlain()).toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM t_Tally"));
        // Each case starts from a fresh row holding only that case's stored values.
        ASSERT_TRUE(db().exec("INSERT INTO t_Tally (Tally_ID, Spots, Cost) VALUES (1, ?, ?)", {c.storedSpots, c.storedCost}));
        const Status s = tally.check(Tally{1, c.spots, c.cost}, db());
        EXPECT_EQ(s.ok() ? QString() : s.error().text, c.why);
    }
    // An overflow written as text by an earlier version reads as no number.
    if (GetParam() == "sqlite") {
        ASSERT_TRUE(db().exec("UPDATE t_Tally SET Cost = ?", {QStringLiteral("溢出")}));
        EXPECT_EQ(tally.check(Tally{1, 0, Money::overflow()}, db()).error().text, overflow);
    }
}

// A whole number member holds every value of its type, its least too (no
// value of the type is kept back as a mark); what it cannot hold is unread,
// which has no stored form of its own: a statement binds the row's.
TEST(RecordTable, HeldMembersHoldTheirWholeTypeAndAnUnreadOneHasNoStoredForm)
{
    // Limits the check to the int range, so the held member's own type bounds are the ones tested.
    const ColumnType whole = Integer(NumberRange::integer());
    // INT_MIN and INT_MAX both come back held, so neither end of the range is reserved as the
    // unread mark.
    EXPECT_EQ(detail::fromStored<Held<int>>(QVariant(qlonglong(INT_MIN)), whole), Held<int>(INT_MIN));
    EXPECT_EQ(detail::fromStored<Held<int>>(QVariant(qlonglong(INT_MAX)), whole), Held<int>(INT_MAX));
    // One past each end, text, a fraction and 1e20 all cannot be held by an int and read as
    // unread.
    for (const QVariant& stored : {QVariant(qlonglong(INT_MIN) - 1), QVariant(qlonglong(INT_MAX) + 1),
                                   QVariant(QStringLiteral("abc")), QVariant(2.5), QVariant(1e20)}) {
        SCOPED_TRACE(stored.toString().toStdString());
        EXPECT_TRUE(detail::fromStored<Held<int>>(stored, whole).isUnread());
    }
    EXPECT_TRUE(detail::fromStored<Held<double>>(QVariant(QStringLiteral("abc")), Real()).isUnread());
    // 20260230 is not a real day and 2560 is not a real time, so both are unread rather than held.
    EXPECT_TRUE(detail::fromStored<Held<QDate>>(QVariant(QStringLiteral("20260230")), Date()).isUnread());
    EXPECT_TRUE(detail::fromStored<Held<QTime>>(QVariant(QStringLiteral("2560")), Time()).isUnread());

    // The unread mark of each member kind as it travels in a QVariant, Money's included.
    const QVariant marks[] = {detail::toVariant(Held<int>::unread()), detail::toVariant(Held<qint64>::unread()),
                              detail::toVariant(Held<double>::unread()), detail::toVariant(Held<QDate>::unread()),
                              QVariant::fromValue(Money::unread())};
    for (const QVariant& mark : marks) {
        EXPECT_TRUE(isUnread(mark));
        // For every numeric, amount, percent, date and time kind, an unread mark has no stored
        // form and yields NULL.
        for (const ColumnType& type : {Integer(), Real(), Amount(), Percent(9, 4), Date(), Time()})
            EXPECT_TRUE(storedValue(type, mark).isNull()) << int(type.kind);
    }
    // Back from a box or a cell it is unread again, never 0.
    EXPECT_TRUE(detail::fromVariant<Held<int>>(marks[0]).isUnread());
    // The text a box shows for an unread value, when collected back, is unread again rather than
    // parsed as a number.
    EXPECT_TRUE(detail::fromVariant<Held<int>>(QVariant(Money::unreadText())).isUnread());
    EXPECT_TRUE(detail::fromVariant<Held<QDate>>(marks[3]).isUnread());
}
