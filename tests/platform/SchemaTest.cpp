/*
 * Checks the database schema that the migration files build. Every test runs once per back end,
 * where GetParam() is "sqlite" or else names the server set-up. declaredObjects() parses the same
 * SQL resources the program applies to list the tables and views they create, and SchemaTest
 * checks those names and the seeded catalogues on a fresh database. DemoSchemaTest does the same
 * with demo rows loaded. SchemaUpgradeTest opens a second database, m_old, migrates it only to
 * before(), writes rows the way that version stored them, then applies the rest of the migrations
 * and checks what survived. KeyCounterUpgradeTest reuses that path from a later starting version.
 */
#include "platform/database/KeyAllocator.h"
#include "platform/database/Migrations.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

using namespace k7;

namespace {

// Names in the order they were first created; a renamed table keeps its place in the list.
struct SchemaObjects {
    QStringList tables;
    QStringList views;
};

// Every table and view that the migration files create, read from the same
// files the program applies; a table made again under a new name counts once.
SchemaObjects declaredObjects()
{
    // Not anchored, so the caller also checks that the match starts at offset 0; CREATE INDEX and
    // other CREATE forms do not match at all.
    static const QRegularExpression re(QStringLiteral("CREATE\\s+(TABLE|VIEW)\\s+(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // Anchored at the start of a statement and covers only tables, so a dropped view stays in the
    // list.
    static const QRegularExpression drop(QStringLiteral("^DROP\\s+TABLE\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Capture 1 is the old name and capture 2 the new one.
    static const QRegularExpression rename(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+RENAME\\s+TO\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    SchemaObjects out;
    // The leading colon makes this a Qt resource path, so the files are the ones built into the
    // program.
    const QDir dir(QStringLiteral(":/db/schema"));
    // Sorting by name fixes the order in which the files are read, and that order matters: a drop
    // or rename only affects names collected from earlier files or earlier statements.
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // A file that cannot be opened is skipped rather than failing the scan.
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Each pattern is matched against one statement at a time, so the start anchors refer to
        // the start of a statement, not of the file.
        for (const QString& stmt : Migrations::splitStatements(text)) {
            if (const auto d = drop.match(stmt); d.hasMatch()) {
                // Removes every collected table with that name, compared case-insensitively.
                // Example: "a" created in one file and "DROP TABLE a" in a later one leaves no
                // "a".
                out.tables.removeIf([&](const QString& t) { return t.compare(d.captured(1), Qt::CaseInsensitive) == 0; });
                continue;
            }
            if (const auto r = rename.match(stmt); r.hasMatch()) {
                // Renames in place. Example: "a" followed by "ALTER TABLE a RENAME TO b" leaves
                // "b" where "a" stood; an unknown old name changes nothing.
                for (QString& t : out.tables)
                    if (t.compare(r.captured(1), Qt::CaseInsensitive) == 0)
                        t = r.captured(2);
                continue;
            }
            const auto m = re.match(stmt);
            // Skips statements that do not begin with CREATE TABLE or CREATE VIEW, even if such
            // words appear later in the text.
            if (!m.hasMatch() || m.capturedStart() != 0)
                continue;
            (m.captured(1).compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0 ? out.views : out.tables)
                << m.captured(2);
        }
    }
    return out;
}

// Runs a one-value query and returns it as an int; a query error is a non-fatal failure that also
// prints the SQL.
int count(Database& db, const QString& sql, const QVariantList& params = {})
{
    DbError e;
    const QVariant v = db.scalar(sql, params, &e);
    EXPECT_FALSE(e.isSet()) << e.text.toStdString() << "\n" << sql.toStdString();
    return v.toInt();
}

// Today minus n days, as an eight-digit year-month-day string, the same form the date columns
// hold.
QString daysAgo(int n) { return QDate::currentDate().addDays(-n).toString(QStringLiteral("yyyyMMdd")); }

} // namespace

class SchemaTest : public test::DbTest {};
K7_DB_TEST_SUITE(SchemaTest);

TEST_P(SchemaTest, FilesDeclareTheTablesAndViewsOtherSubsystemsRelyOn)
{
    // Names the program calls across subsystem borders: a file that lost one
    // of them would break a later window without failing to migrate.
    const SchemaObjects o = declaredObjects();
    // Lower-cased so that names differing only in case count as the same name.
    const std::set<QString> declared = [&] {
        std::set<QString> s;
        for (const QString& n : o.tables + o.views)
            s.insert(n.toLower());
        return s;
    }();
    // The set size equals the list total only if no name appears twice, including a table and a
    // view that share a name.
    EXPECT_EQ(declared.size(), static_cast<size_t>(o.tables.size() + o.views.size())) << "a name is created twice";
    // Each listed name must be created by some file; lookups are case-insensitive because both
    // sides are lower-cased.
    for (const char* name : {"v_ClientInfo", "v_VendorInfo", "v_DaypartLength1", "v_OrderPaymentDetail",
                             "v_VendorPaymentDetail", "ad_Order", "ad_Purchase", "ad_Order_Payment",
                             "crm_Client", "sms_Vendor", "s_Daypart", "temp_ad_Order_Spot", "temp_ad_Order_Detail",
                             "sys_MediaType_Control_Detail", "Security_Client", "an_SalesGoal", "ass_Message"})
        EXPECT_TRUE(declared.count(QString::fromLatin1(name).toLower())) << name;
}

TEST_P(SchemaTest, NewDatabaseHasEveryDeclaredTableAndEveryViewRuns)
{
    const SchemaObjects o = declaredObjects();
    // Without this guard, a parse that found nothing would let both loops pass with nothing
    // checked.
    ASSERT_GT(o.tables.size(), 0);
    for (const QString& t : o.tables) {
        EXPECT_TRUE(db().tableExists(t)) << t.toStdString();
        DbError e;
        Recordset rs;
        // LIMIT 1 is enough to prove the table can be queried.
        EXPECT_TRUE(db().select(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(t), {}, rs, &e))
            << t.toStdString() << ": " << e.text.toStdString();
    }
    for (const QString& v : o.views) {
        EXPECT_TRUE(db().tableExists(v)) << v.toStdString();
        DbError e;
        Recordset rs;
        // Views are read with no limit, so the whole view query is evaluated against this
        // database.
        EXPECT_TRUE(db().select(QStringLiteral("SELECT * FROM %1").arg(v), {}, rs, &e))
            << v.toStdString() << ": " << e.text.toStdString();
    }
}

TEST_P(SchemaTest, CatalogueMakesEveryMenuCommandGrantableAndAdminHoldsAllRights)
{
    // Used as the expected number of full-rights ADMIN rows below.
    const int programs = count(db(), "SELECT COUNT(*) FROM sys_Program_List");
    // Guards against an empty catalogue, which would make the ADMIN comparison pass trivially with
    // 0 = 0.
    ASSERT_GT(programs, 0);
    // One catalogue row per command of a band: two rows for one tool would
    // make the later one silently decide.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM (SELECT Band_ID, Menu_ID FROM sys_Program_List WHERE Menu_ID <> '' "
                          "GROUP BY Band_ID, Menu_ID HAVING COUNT(*) > 1) d"),
              0);
    // A row that has a menu command must also name its band.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE Menu_ID <> '' AND Band_ID = ''"), 0);
    // Counts ADMIN rows holding all four rights whose program is in the catalogue; the total must
    // equal the catalogue size.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Security_Group G INNER JOIN sys_Program_List P ON P.Program_ID = G.Program_ID "
                          "WHERE G.Group_ID = 'ADMIN' AND G.Change = 1 AND G.\"read\" = 1 AND G.Print = 1 AND G.\"lock\" = 1"),
              programs);
    // Programs whose windows ask for their rights by a fixed ID.
    for (const char* id : {"Company", "Dept", "Client", "Product", "Material", "Market", "Media", "Vendor", "Ratecard",
                           "Package", "ReceiveAnalysis1", "PayAlter", "PayAnalysis1", "GoalUser", "GoalDept",
                           "GoalCompany", "Group", "User", "News", "Order", "Plan", "MediaOrder", "VRM", "Account",
                           "ClientLevel", "BalanceClient", "BalanceVendor", "Pay", "Receive", "Alter", "BadAccount",
                           "ClientInvoice", "VendorApply", "AdList"})
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = ?", {QString::fromLatin1(id)}), 1)
            << id;
}

TEST_P(SchemaTest, EverySystemMediaTypeHasItsControlRowsAndAUserType)
{
    // Exactly one control row may be marked as the default.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_MediaType_Control WHERE Default_Flag = 1"), 1);
    // The system media codes are used exactly as stored.
    for (const char* sys : {"TV", "RD", "NP", "MG", "OD"}) {
        const QString s = QString::fromLatin1(sys);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_MediaType_Control WHERE Media_Type_SYS = ?", {s}), 1) << sys;
        EXPECT_GE(count(db(), "SELECT COUNT(*) FROM re_Media_Type WHERE Media_Type_SYS = ?", {s}), 1) << sys;
        // Grid items 0, 1, 2, 6 and 7 each need at least one column-setting row for every system
        // code.
        for (int item : {0, 1, 2, 6, 7})
            EXPECT_GT(count(db(), "SELECT COUNT(*) FROM sys_MediaType_Control_Detail WHERE Media_Type_SYS = ? AND Item = ?",
                            {s, item}),
                      0)
                << sys << " grid " << item;
    }
    // A column setting must name a column of the rows its grid shows.
    const std::pair<int, const char*> grids[] = {
        {0, "s_Ratecard_Detail"}, {1, "s_Package_Detail"}, {2, "ad_Order_Detail"}, {6, "s_Daypart"}, {7, "s_Daypart"}};
    // Pairs each grid item with the table whose rows that grid shows.
    for (const auto& [item, table] : grids) {
        Recordset rs;
        // DISTINCT checks each Field_ID once per item, whatever media types use it.
        ASSERT_TRUE(db().select("SELECT DISTINCT Field_ID FROM sys_MediaType_Control_Detail WHERE Item = ?", {item}, rs));
        for (int i = 0; i < rs.size(); ++i)
            EXPECT_TRUE(db().columnExists(QString::fromLatin1(table), rs.text(i, "Field_ID")))
                << table << "." << rs.text(i, "Field_ID").toStdString();
    }
}

TEST_P(SchemaTest, LookupCatalogueNamesExistingTablesAndCitiesBelongToProvinces)
{
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Table_ID FROM sys_T_Table", {}, rs));
    ASSERT_GT(rs.size(), 0);
    // Every Table_ID in the lookup catalogue must be a real table.
    for (int i = 0; i < rs.size(); ++i)
        EXPECT_TRUE(db().tableExists(rs.text(i, "Table_ID"))) << rs.text(i, "Table_ID").toStdString();
    // The province list is seeded with more than 30 rows.
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM m_Province"), 30);
    // A LEFT JOIN that finds no province leaves P.Province NULL, so any row counted is a city
    // without its province.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM m_City C LEFT JOIN m_Province P ON P.Province = C.Province "
                          "WHERE P.Province IS NULL"),
              0);
}

TEST_P(SchemaTest, ReceivablesViewSumsDocumentsAndCountsDaysOverdue)
{
    // An order for client 7; the view must take the client from here.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID) VALUES ('BK1', 7, 3)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Deadline, Cost, Audit_Flag) VALUES (1, 'BK1', ?, 1000.50, 1)",
                          {daysAgo(10)}));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Deadline, Cost) VALUES (2, 'BK1', '', 20)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026010001, 1, -0.50)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026010002, 1, 100)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) VALUES (2026010001, 1, 50)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026010001, 1, 300)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026010002, 1, 200)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (2026010001, 1, 400)"));

    Recordset rs;
    // Outstanding is computed here from the view's columns: 1000.50 + 99.5 - 50 - 500 = 550.
    ASSERT_TRUE(db().select("SELECT ID, Client_ID, Cost_Alter, Cost_Bad, Cost_Balance, Cost_Invoice, Date_Num, "
                            "Cost + Cost_Alter - Cost_Bad - Cost_Balance AS Outstanding "
                            "FROM v_OrderPaymentDetail ORDER BY ID",
                            {}, rs));
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.integer(0, "Client_ID"), Held<int>(7));
    EXPECT_EQ(rs.text(0, "Cost_Alter").toDouble(), 99.5);
    EXPECT_EQ(rs.text(0, "Cost_Bad").toDouble(), 50.0);
    EXPECT_EQ(rs.text(0, "Cost_Balance").toDouble(), 500.0);
    EXPECT_EQ(rs.text(0, "Cost_Invoice").toDouble(), 400.0);
    EXPECT_EQ(rs.text(0, "Outstanding").toDouble(), 550.0);
    // Due ten days ago, so the age is 10.
    EXPECT_EQ(rs.integer(0, "Date_Num"), Held<int>(10));
    // A line without documents has sums of 0, not NULL; without a due date no age.
    EXPECT_EQ(rs.text(1, "Cost_Balance").toDouble(), 0.0);
    // The sum is expected to be a value and not NULL, otherwise the Outstanding arithmetic above
    // would yield NULL for this line.
    EXPECT_FALSE(rs.value(1, "Cost_Alter").isNull());
    // -1 is returned only when there is no value, so expecting 0 means the view gives an undated
    // line an age of 0.
    EXPECT_EQ(rs.integer(1, "Date_Num", -1), Held<int>(0));
}

TEST_P(SchemaTest, PayablesViewSumsDocumentsAcrossAMonthBoundary)
{
    // The remark is stored on the order and must reach the view through the purchase.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Remark) VALUES ('BK2', 1, 'note')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month) VALUES ('ME1', 'BK2', 5, '202601')"));
    // Due 45 days ago; since no month has more than 31 days, this always falls in an earlier
    // calendar month.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Deadline, Cost) VALUES (9, 'ME1', ?, 800)",
                          {daysAgo(45)}));
    // A negative adjustment must stay negative in the sum.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026010001, 9, -100)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026010001, 9, 250)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost) VALUES (2026010001, 9, 600)"));

    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Vendor_ID, Order_ID, Remark, Cost_Alter, Cost_Balance, Cost_App, Date_Num "
                            "FROM v_VendorPaymentDetail WHERE ID = 9",
                            {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, "Vendor_ID"), Held<int>(5));
    EXPECT_EQ(rs.text(0, "Order_ID"), QStringLiteral("BK2"));
    EXPECT_EQ(rs.text(0, "Remark"), QStringLiteral("note"));
    EXPECT_EQ(rs.text(0, "Cost_Alter").toDouble(), -100.0);
    EXPECT_EQ(rs.text(0, "Cost_Balance").toDouble(), 250.0);
    EXPECT_EQ(rs.text(0, "Cost_App").toDouble(), 600.0);
    // The age is counted in days across the month change.
    EXPECT_EQ(rs.integer(0, "Date_Num"), Held<int>(45));
}

TEST_P(SchemaTest, CapacityViewCountsOnlyAuditedLinesOfLiveOrders)
{
    // Capacity 600 plus an extra 30, so Length_All is 630.
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) VALUES (3, '20260105', 600, 30)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID) VALUES ('LIVE')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Cancel_Status) VALUES ('GONE', 1)"));
    struct Line { int item; const char* order; int audited; int length; int spots; };
    // Only the first line counts: 15 seconds × 4 spots = 60. The second line is not audited (30 ×
    // 2) and the third belongs to the cancelled order (30 × 2).
    for (const Line& l : {Line{1, "LIVE", 1, 15, 4}, Line{2, "LIVE", 0, 30, 2}, Line{3, "GONE", 1, 30, 2}}) {
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Detail (Item, Order_ID, Daypart_ID, Daypart_Flag, Length) VALUES (?, ?, 3, ?, ?)",
                              {l.item, QString::fromLatin1(l.order), l.audited, l.length}));
        ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (?, '20260105', 1, ?)",
                              {l.item, l.spots}));
    }
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Length_All, Length_Audit FROM v_DaypartLength1 WHERE Daypart_ID = 3 AND \"date\" = '20260105'",
                            {}, rs));
    ASSERT_EQ(rs.size(), 1);
    // 600 + 30.
    EXPECT_EQ(rs.integer(0, "Length_All"), Held<int>(630));
    // 15 × 4 from the audited line of the live order only.
    EXPECT_EQ(rs.integer(0, "Length_Audit"), Held<int>(60));
}

class DemoSchemaTest : public test::DbTest {
protected:
    // Asks the shared fixture for the demo data set on top of the schema.
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(DemoSchemaTest);

TEST_P(DemoSchemaTest, DemoDatabaseHoldsAWorkingSetOfMasterData)
{
    for (const char* table : {"m_Company", "m_Dept", "m_Market", "crm_Client", "crm_Contact", "m_Product", "sms_Vendor",
                              "s_Ratecard", "s_Ratecard_Detail", "s_Package", "s_Package_Detail", "s_Package_Price"})
        EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    // At least three demo users besides admin, spread over at least three groups.
    EXPECT_GE(count(db(), "SELECT COUNT(*) FROM sys_User WHERE User_ID <> 'admin'"), 3);
    EXPECT_GE(count(db(), "SELECT COUNT(DISTINCT Group_ID) FROM sys_User"), 3);
    // Demo users get their password set by the program: empty and initial.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_User WHERE User_ID <> 'admin' AND (Password <> '' OR PW_Status <> 0)"), 0);
    // Every system media type has a medium, and managed media have resources with capacity.
    EXPECT_EQ(count(db(), "SELECT COUNT(DISTINCT T.Media_Type_SYS) FROM m_Media M INNER JOIN re_Media_Type T ON T.Media_Type = M.Media_Type"),
              5);
    // Counts media that manage dayparts but have no daypart with a capacity row; none may exist.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM m_Media M WHERE M.Daypart_Flag = 1 AND NOT EXISTS "
                          "(SELECT 1 FROM s_Daypart D INNER JOIN s_Daypart_Length L ON L.Daypart_ID = D.Daypart_ID "
                          "WHERE D.Media_ID = M.Media_ID)"),
              0);
    // Every demo user's group has rights, and rights name catalogue programs.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_User U WHERE NOT EXISTS (SELECT 1 FROM Security_Group G WHERE G.Group_ID = U.Group_ID)"), 0);
    // Counts rights rows whose program is missing from the catalogue.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Security_Group G LEFT JOIN sys_Program_List P ON P.Program_ID = G.Program_ID "
                          "WHERE P.Program_ID IS NULL"),
              0);
    // Rate card lines point at lengths of their own medium.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM s_Ratecard_Detail D INNER JOIN s_Ratecard R ON R.Ratecard_ID = D.Ratecard_ID "
                          "LEFT JOIN m_Media_Length L ON L.Length_ID = D.Length_ID AND L.Media_ID = R.Media_ID "
                          "WHERE L.Length_ID IS NULL"),
              0);
}

// A database made by the previous version, with rows in every table that
// the next migration changes, brought up to date.
class SchemaUpgradeTest : public test::DbTest {
protected:
    // The version the database was made by: the one before the finance keys became numbers.
    virtual int before() const { return 39; }

    // Base set-up runs first. Then the old database is opened and migrated only to before(), so
    // each test can write rows in that version's layout before the upgrade.
    void SetUp() override
    {
        test::DbTest::SetUp();
        // SQLite gets a file inside the temporary directory that is created if missing.
        if (GetParam() == "sqlite") {
            ConnectionSettings s;
            s.database = m_dir.filePath("old.db");
            s.createIfMissing = true;
            ASSERT_TRUE(m_old.open(s));
        } else {
            // The process id goes into the name so that parallel test processes on one server use
            // different databases.
            m_pgName = QStringLiteral("k7_upgrade_%1").arg(QCoreApplication::applicationPid());
            Database admin;
            ASSERT_TRUE(admin.open(test::pgSettings("postgres")));
            // Clears a copy left behind by an earlier run; its result is not checked because
            // usually there is nothing to drop, and FORCE ends other sessions still connected to
            // it.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
            ASSERT_TRUE(admin.exec(QStringLiteral("CREATE DATABASE %1").arg(m_pgName)));
            ASSERT_TRUE(m_old.open(test::pgSettings(m_pgName)));
        }
        DbError e;
        // The third argument stops the migrations at before().
        ASSERT_TRUE(Migrations().apply(m_old, &e, before())) << e.text.toStdString();
        // Confirms the stop point, so the later apply() really runs the migrations after it.
        ASSERT_EQ(Migrations::currentVersion(m_old), before());
    }
    void TearDown() override
    {
        // Closed before the drop so the test's own connection does not hold the database open.
        m_old.close();
        // Empty for SQLite, where the file goes away with m_dir.
        if (!m_pgName.isEmpty()) {
            Database admin;
            if (admin.open(test::pgSettings("postgres")))
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        }
        test::DbTest::TearDown();
    }
    // Runs SQL on the old database and reports the statement and error text if it fails.
    void put(const char* sql)
    {
        DbError e;
        ASSERT_TRUE(m_old.exec(QString::fromUtf8(sql), {}, &e)) << sql << ": " << e.text.toStdString();
    }
    // Reads one value from the old database; an error is a non-fatal failure and the returned
    // variant is passed on unchanged.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        DbError e;
        const QVariant v = m_old.scalar(sql, params, &e);
        EXPECT_FALSE(e.isSet()) << sql.toStdString() << ": " << e.text.toStdString();
        return v;
    }
    // True only when exactly one index of that name exists.
    bool hasIndex(const QString& name)
    {
        // SQLite compares lower-cased names on both sides; PostgreSQL stores unquoted names in
        // lower case, so only the argument is lowered.
        const QString sql = GetParam() == "sqlite"
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)")
            : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = lower(?)");
        return value(sql, {name}).toInt() == 1;
    }
    // Holds the SQLite file for one test; QTemporaryDir removes it by default when destroyed.
    QTemporaryDir m_dir;
    Database m_old;
    // Set only on the server back end; TearDown uses it to know a database must be dropped.
    QString m_pgName;
};
K7_DB_TEST_SUITE(SchemaUpgradeTest);

TEST_P(SchemaUpgradeTest, CarriesRowsForwardWithWholeNumberKeysAndNewColumns)
{
    // The finance keys below are written as text, as the old version stored them.
    put("INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('BK1', 7)");
    put("INSERT INTO ad_Order_Payment (ID, Order_ID, Cost) VALUES (1, 'BK1', 1000)");
    put("INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Cost, Remark) VALUES ('2024120002', 7, 90, '调帐')");
    put("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES ('2024120002', 1, 90)");
    // A November adjustment on the same line, so the month-range query below must leave it out
    // while the line total includes it.
    put("INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES ('2024110010', 1, 10)");
    put("INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) VALUES ('2024120001', 1, 50)");
    put("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost) VALUES ('2024120003', 7, 300)");
    put("INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES ('2024120003', 1, 300)");
    put("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES ('2024120001', 1, 400)");
    put("INSERT INTO fa_Vendor_App (App_ID, Vendor_ID, Cost) VALUES ('2024120009', 5, 600)");
    put("INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No) VALUES ('2024120001', 1, 'NO-1')");
    put("INSERT INTO s_Package (Package_ID, Package_Name) VALUES ('PA241201001', '晚间套播')");
    put("INSERT INTO sys_Group (Group_ID, Group_Name) VALUES ('SALES', '销售')");
    put("INSERT INTO crm_Client_Chance (ID, Client_ID, Cost) VALUES (1, 7, 1234.5)");
    put("INSERT INTO crm_Client_Quote (ID, Chance_ID, Cost) VALUES (1, 1, 2500)");
    // Rights under the old program ID, which the upgrade must move to the new one.
    put("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
        "VALUES ('SALES', 'SalesBandAnalysis', 0, 0, 1, 0)");

    DbError e;
    // With no stop version, apply() runs through to the target version.
    ASSERT_TRUE(Migrations().apply(m_old, &e)) << e.text.toStdString();
    EXPECT_EQ(Migrations::currentVersion(m_old), Migrations().targetVersion());

    // Keys are numbers now: compared as numbers, the month's range finds them.
    EXPECT_EQ(value("SELECT MAX(Alter_ID) FROM fa_Client_Alter_Detail WHERE Alter_ID > ? AND Alter_ID < ?",
                    {qint64(2024120000), qint64(2024129999)})
                  .toLongLong(),
              2024120002);
    EXPECT_EQ(value("SELECT Remark FROM fa_Client_Alter WHERE Alter_ID = 2024120002").toString(), "调帐");
    EXPECT_EQ(value("SELECT COUNT(*) FROM fa_Client_Alter_Detail").toInt(), 2);
    // Arithmetic on the key works only if it is now a number: 2024120009 + 1.
    EXPECT_EQ(value("SELECT App_ID + 1 FROM fa_Vendor_App").toLongLong(), 2024120010);
    // SQLite reports the storage class of the value; the server reports the declared column type.
    if (GetParam() == "sqlite") {
        EXPECT_EQ(value("SELECT typeof(Balance_ID) FROM fa_Client_Balance_Detail").toString(), "integer");
    } else {
        EXPECT_EQ(value("SELECT data_type FROM information_schema.columns WHERE table_name = 'fa_client_balance_detail' "
                        "AND column_name = 'balance_id'")
                      .toString(),
                  "bigint");
    }
    // Keys and indexes survived the change.
    EXPECT_FALSE(m_old.exec("INSERT INTO fa_Client_Alter (Alter_ID) VALUES (2024120002)"));
    // The indexes must exist again after the tables are rebuilt.
    for (const char* ix : {"ix_fa_Client_Alter_Client", "ix_fa_Client_Alter_Detail_ID", "ix_fa_Vendor_App_Vendor",
                           "ix_fa_Client_Balance_Detail_ID"})
        EXPECT_TRUE(hasIndex(QString::fromLatin1(ix))) << ix;
    // The receivables view still reads the rebuilt tables.
    Recordset rs;
    ASSERT_TRUE(m_old.select("SELECT Cost_Alter, Cost_Bad, Cost_Balance, Cost_Invoice FROM v_OrderPaymentDetail WHERE ID = 1",
                             {}, rs, &e))
        << e.text.toStdString();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, "Cost_Alter").toDouble(), 100.0);
    EXPECT_EQ(rs.text(0, "Cost_Bad").toDouble(), 50.0);
    EXPECT_EQ(rs.text(0, "Cost_Balance").toDouble(), 300.0);
    EXPECT_EQ(rs.text(0, "Cost_Invoice").toDouble(), 400.0);

    // New columns with their defaults on the old rows; widened texts hold their length.
    EXPECT_EQ(value("SELECT Status FROM fa_Client_Alter_Detail WHERE ID = 1 AND Alter_ID = 2024110010").toInt(), 0);
    // Old rows get the default of the new column.
    EXPECT_EQ(value("SELECT Audit_Flag FROM s_Package").toInt(), 0);
    EXPECT_EQ(value("SELECT Account_Name || Account_ID || Bank_Name FROM fa_Vendor_App").toString(), "");
    // Written as table.column and split on the dot.
    for (const char* col : {"ad_Purchase.Contract_No", "fa_Client_Bad_Detail.Status", "fa_Client_Invoice_Detail.Status",
                            "fa_Client_Balance.Account_Kind", "fa_Client_Balance.Invoice_No", "sys_User.Description",
                            "sys_Program_List.Include"}) {
        const QStringList p = QString::fromLatin1(col).split('.');
        EXPECT_TRUE(m_old.columnExists(p[0], p[1])) << col;
    }
    // 100 characters must fit the widened invoice number.
    EXPECT_TRUE(m_old.exec("UPDATE fa_Vendor_Balance_Invoice SET Invoice_No = ?", {QString(100, QChar('9'))}, &e))
        << e.text.toStdString();
    // 60 CJK characters must fit the widened program name.
    EXPECT_TRUE(m_old.exec("INSERT INTO s_Package_Detail (Package_ID, Item, Program_Name) VALUES ('PA241201001', 1, ?)",
                           {QString(60, QChar(u'节'))}, &e))
        << e.text.toStdString();
    // The read-back length shows nothing was cut off.
    EXPECT_EQ(value("SELECT Invoice_No FROM fa_Vendor_Balance_Invoice").toString().size(), 100);

    // Opportunity and quote amounts keep their values and take a third decimal.
    for (const auto& [table, before] : {std::pair{"crm_Client_Chance", 1234.5}, std::pair{"crm_Client_Quote", 2500.0}}) {
        const QString t = QString::fromLatin1(table);
        // The old amounts must come through unchanged.
        EXPECT_EQ(value(QStringLiteral("SELECT Cost FROM %1").arg(t)).toDouble(), before) << table;
        // Three decimals must be stored without rounding.
        EXPECT_TRUE(m_old.exec(QStringLiteral("UPDATE %1 SET Cost = 9876.543").arg(t), {}, &e)) << e.text.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT Cost FROM %1").arg(t)).toDouble(), 9876.543) << table;
    }

    // The brand analysis answers to its own program ID, rights kept.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = 'SalesBandAnalysis'").toInt(), 0);
    // The catalogue row now exists under the new ID.
    EXPECT_EQ(value("SELECT Program_Name FROM sys_Program_List WHERE Program_ID = 'SalesClientAnalysis'").toString(),
              "品牌业务统计分析表");
    // The SALES group keeps its Print right under the new ID.
    EXPECT_EQ(value("SELECT Print FROM Security_Group WHERE Group_ID = 'SALES' AND Program_ID = 'SalesClientAnalysis'")
                  .toInt(),
              1);
    // No rights remain under the old ID.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Security_Group WHERE Program_ID = 'SalesBandAnalysis'").toInt(), 0);
}

TEST_P(SchemaUpgradeTest, SpotRowsKeepTheirKeyOrderAfterTheUpgrade)
{
    // Rows in the old spot layout, inserted out of key order, with texts that must come through.
    put("INSERT INTO ad_Order (Order_ID, Is_Active) VALUES ('S1', 1)");
    put("INSERT INTO ad_Order_Detail (Item, Order_ID, Daypart_ID, Daypart_Flag, Length) VALUES (5, 'S1', 3, 1, 30)");
    put("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, Show_Remark) VALUES (5, '20240302', 2, 1, '晚'), "
        "(5, '20240301', 1, 2, '早'), (4, '20240301', 1, 3, '')");
    put("INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length) VALUES (3, '20240301', 600)");
    DbError e;
    // The upgrade rebuilds the spot table.
    ASSERT_TRUE(Migrations().apply(m_old, &e)) << e.text.toStdString();

    // On SQLite, the stored CREATE statement must end with WITHOUT ROWID.
    if (GetParam() == "sqlite") {
        EXPECT_TRUE(value("SELECT sql FROM sqlite_master WHERE name = 'ad_Order_Spot'")
                        .toString()
                        .trimmed()
                        .endsWith("WITHOUT ROWID", Qt::CaseInsensitive));
    }
    // Every row and value kept, the key still unique, the date index made again.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ad_Order_Spot").toInt(), 3);
    // A row's other columns are still found by its full key.
    EXPECT_EQ(value("SELECT Show_Remark FROM ad_Order_Spot WHERE Item = 5 AND Show_Date = '20240302' AND ID = 2")
                  .toString(),
              "晚");
    // The same (Item, Show_Date, ID) as an existing row, so the key must reject it.
    EXPECT_FALSE(m_old.exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID) VALUES (5, '20240301', 1)"));
    // Also asserts that the date index was created again after the rebuild.
    EXPECT_TRUE(hasIndex(QStringLiteral("ix_ad_Order_Spot_Date")));
    // The capacity view reads the table made again.
    EXPECT_EQ(value("SELECT Length_Audit FROM v_DaypartLength1 WHERE Daypart_ID = 3").toInt(), 60);
    // A second run finds the table as it should be and leaves it.
    ASSERT_TRUE(Migrations::runScript(m_old, QStringLiteral("ALTER TABLE ad_Order_Spot SET WITHOUT ROWID;"), &e))
        << e.text.toStdString();
    // Running the statement again must not lose or duplicate rows.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ad_Order_Spot").toInt(), 3);
}

TEST_P(SchemaUpgradeTest, AnUpgradeGathersThePlannersStatisticsOfTheRowsThere)
{
    // Rows the statistics of the old version never saw.
    DbError e;
    // The first order is written on its own so that the error text can be shown.
    ASSERT_TRUE(m_old.exec("INSERT INTO ad_Order (Order_ID, Client_ID) VALUES (?, ?)", {"BK0", 0}, &e))
        << e.text.toStdString();
    // 299 more orders, so 300 in total, with Client_ID spread over 0–29.
    for (int i = 1; i < 300; ++i)
        ASSERT_TRUE(m_old.exec("INSERT INTO ad_Order (Order_ID, Client_ID) VALUES (?, ?)",
                               {QStringLiteral("BK%1").arg(i), i % 30}));
    // The test expects the upgrade itself to refresh the planner statistics.
    ASSERT_TRUE(Migrations().apply(m_old, &e)) << e.text.toStdString();
    // The first field of sqlite_stat1.stat is the number of rows in the index; on the server,
    // reltuples is the row estimate for the table.
    const QVariant rows = GetParam() == "sqlite"
        ? value("SELECT stat FROM sqlite_stat1 WHERE lower(tbl) = 'ad_order' AND lower(idx) = 'ix_ad_order_client'")
              .toString()
              .section(' ', 0, 0)
        : value("SELECT reltuples FROM pg_class WHERE relname = 'ad_order'");
    // The statistics must reflect all 300 rows.
    EXPECT_EQ(rows.toInt(), 300);
}

TEST_P(SchemaUpgradeTest, AKeyThatIsNoNumberStopsTheUpgradeAndLeavesTheDatabaseAsItWas)
{
    // A key that can be converted, next to one that cannot.
    put("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID) VALUES ('2024120001', 1)");
    // This key cannot become a number.
    put("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID) VALUES ('P-7', 2)");
    DbError e;
    // The upgrade must fail, and its error must name the offending key.
    EXPECT_FALSE(Migrations().apply(m_old, &e));
    EXPECT_TRUE(e.text.contains("P-7")) << e.text.toStdString();
    // The version number is unchanged.
    EXPECT_EQ(Migrations::currentVersion(m_old), before());
    // The column added by the upgrade is absent, so its earlier steps were undone as well.
    EXPECT_FALSE(m_old.columnExists("sys_User", "Description"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM fa_Vendor_Balance").toInt(), 2);
    // The catalogue rename was undone too.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = 'SalesBandAnalysis'").toInt(), 1);
}

// Made before keys were counted: opportunity and quote numbers start above
// every one given so far, and quotes left by deleted clients go.
class KeyCounterUpgradeTest : public SchemaUpgradeTest {
protected:
    // Starts from version 85 rather than 39.
    int before() const override { return 85; }
};
K7_DB_TEST_SUITE(KeyCounterUpgradeTest);

TEST_P(KeyCounterUpgradeTest, CountersStartAboveEveryNumberGivenSoFar)
{
    // Chances 1 and 3 exist.
    put("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (1, 1, 'a'), (3, 1, 'b')");
    // Quote 7 points at chance 9, which does not exist, so the upgrade must delete it.
    put("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject) VALUES (5, 3, 'q'), (7, 9, 'left behind')");
    // A visit refers to chance 12, higher than any chance row.
    put("INSERT INTO crm_Visit (ID, Client_ID, Chance_ID) VALUES (1, 1, 12)");
    DbError e;
    // Runs the rest of the migrations on these rows.
    ASSERT_TRUE(Migrations().apply(m_old, &e)) << e.text.toStdString();
    EXPECT_EQ(value("SELECT Subject FROM crm_Client_Quote").toString(), "q");
    EXPECT_EQ(value("SELECT COUNT(*) FROM crm_Client_Quote").toInt(), 1);
    // Keys are drawn while tx is open, and it stays open to the end of the test.
    Transaction tx(m_old);
    KeyAllocator keys(m_old);
    // 13 is one above the 12 seen in the visit, not above the highest chance row, which is 3.
    EXPECT_EQ(keys.nextKey("crm_Client_Chance", "ID", &e), 13) << e.text.toStdString();
    // 8 is one above the deleted quote 7, so a removed number is not handed out again.
    EXPECT_EQ(keys.nextKey("crm_Client_Quote", "ID", &e), 8) << e.text.toStdString();
}

TEST_P(SchemaTest, RightsGridKnowsWhichRightsApplyToEveryProgram)
{
    // Every program's Include is exactly four characters long.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE LENGTH(Include) <> 4"), 0);
    // Two fixed programs with known patterns; the old analysis ID must no longer be in the
    // catalogue.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = 'SalesClientAnalysis' AND Include = '0010'"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = 'Order' AND Include = '1111'"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM sys_Program_List WHERE Program_ID = 'SalesBandAnalysis'"), 0);
}
