// The data side of the generic lists on both databases.
#include "lists/ListDefinition.h"
#include "core/RowScopes.h"
#include "support/StoreResults.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"

#include <algorithm>
#include <functional>

using namespace k7;
using namespace k7::lists;

namespace {

// Program ids of the lists the menus open; EveryMenuDefinitionRuns loads and runs each one.
const QStringList kMenuPrograms = {"Company", "Dept", "Client", "Product", "Material", "Market", "Media",
                                   "Vendor", "Ratecard", "Package", "ReceiveAnalysis1", "PayAlter",
                                   "PayAnalysis1", "GoalUser", "GoalDept", "GoalCompany", "Group", "User", "News"};

// A definition over a literal table, so rows are known exactly.
ListDefinition literalList(const QString& id, const QString& rows)
{
    // The definition selects Grp, Amt and Qty from the literal rows. Column 1 is the key, and only
    // Amt has an amount format.
    ListDefinition d;
    d.programId = id;
    d.programName = "测试";
    d.sql = "Select T.Grp, T.Amt, T.Qty From (" + rows + ") T";
    d.orderField = "T.Grp";
    d.keyCol = 1;
    d.columns = {ListColumn{1, "Grp", "", "T.Grp", "组"}, ListColumn{2, "Amt", "#,##0.00", "T.Amt", "金额"},
                 ListColumn{3, "Qty", "", "T.Qty", "数量"}};
    return d;
}

QString literalRows(const std::vector<std::tuple<QString, QString, int>>& rows)
{
    QStringList parts;
    for (const auto& [g, a, q] : rows)
        parts << QString("Select '%1' As Grp, CAST(%2 AS NUMERIC(18,2)) As Amt, %3 As Qty").arg(g, a).arg(q);
    return parts.join(" Union All ");
}

} // namespace

class ListStore : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // User "me" is the creator in the scope test and the user written into the delete log row.
        session().strUserID = "me";
    }
    int count(const QString& sql, const QVariantList& p = {})
    {
        // Runs a query expected to return one number and gives it back as an int.
        return db().scalar(sql, p).toInt();
    }
};
K7_DB_TEST_SUITE(ListStore);

class ListStoreDemo : public ListStore {
protected:
    // The menu test runs on this suite because it loads the real list definitions.
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(ListStoreDemo);

TEST(ListText, ColumnListsLogDescriptionAndAmounts)
{
    // ColumnList keeps the parts that read as integers, negative ones too, and skips text and
    // empty parts.
    EXPECT_EQ(ColumnList("2, 3,x,,-1"), (QList<int>{2, 3, -1}));
    EXPECT_TRUE(ColumnList("").isEmpty());
    // LogDescription takes 1-based positions into the names and values and joins the kept ones as
    // Name[value]. In the second call 0, x and -2 are dropped, and only position 1 gives K[k'1].
    EXPECT_EQ(LogDescription("2,3", {"K", "A", "B"}, {"1", "x", "y"}), "A[x],B[y]");
    EXPECT_EQ(LogDescription("0,x,-2,1", {"K"}, {"k'1"}), "K[k'1]");
    EXPECT_EQ(LogDescription("", {"K"}, {"1"}), "");
    // 1,234.5678 parses as 12345678 units, so one unit is a ten-thousandth. Text that does not
    // start with a number gives zero.
    EXPECT_EQ(LeadingAmount("1,234.5678 元"), Money::fromUnits(12345678));
    EXPECT_EQ(LeadingAmount("-2.5"), Money::fromUnits(-25000));
    EXPECT_TRUE(LeadingAmount("abc").isZero());
    // With Held<int>(0) the key stays text as it reads; with Held<int>(1) the key is converted to
    // a qlonglong.
    EXPECT_EQ(KeyValue(Held<int>(0), "A'1"), QVariant("A'1"));
    EXPECT_EQ(KeyValue(Held<int>(1), "42"), QVariant(qlonglong(42)));
}

// Every list the menus open loads, runs (sorted by each column, with and
// without a filter), and can delete through a known routine.
TEST_P(ListStoreDemo, EveryMenuDefinitionRuns)
{
    for (const QString& id : kMenuPrograms) {
        SCOPED_TRACE(id.toStdString());
        ListDefinition d;
        // Each definition has columns, filters and a key column between 1 and the column count.
        // Any delete statement it holds has to name a known routine.
        ASSERT_EQ(LoadDefinition(id, d), LoadResult::Loaded);
        ASSERT_FALSE(d.columns.empty());
        ASSERT_FALSE(d.filters.empty());
        ASSERT_TRUE(d.keyCol.isHeld());
        EXPECT_GE(*d.keyCol, 1);
        EXPECT_LE(*d.keyCol, int(d.columns.size()));
        EXPECT_TRUE(d.delSql.isEmpty() || HasDeleteRoutine(d.delSql)) << d.delSql.toStdString();

        GenericListStore store(d, UserContext::fromSession(session()));
        Recordset rs;
        // The raw query must return a field for every column key, checked before fetching through
        // the store.
        ASSERT_TRUE(db().select(store.query().text, store.query().params, rs)) << store.query().text.toStdString();
        for (const ListColumn& c : d.columns)
            EXPECT_GE(rs.indexOf(c.key), 0) << c.key.toStdString();
        std::vector<ListRow> rows;
        ASSERT_TRUE(test::take(store.fetch(db()), rows));

        for (const ListColumn& c : d.columns) {
            // Sorting by each column's field in turn must still fetch without an error.
            store.setOrder(c.field, true);
            ASSERT_TRUE(test::take(store.fetch(db()), rows)) << c.field.toStdString();
        }
        for (const ListFilterField& f : d.filters) {
            SCOPED_TRACE(f.fieldId.toStdString());
            SqlFragment cond = store.baseCondition();
            // The test filter is appended to the store's base condition, with Where if the base is
            // empty and And otherwise.
            cond += cond.isEmpty() ? QString(" Where ") : QString(" And ");
            // The value is bound as a parameter: "x" for STRING and DATE fields, 1 for the others,
            // so every filter expression gets a value of a fitting type.
            cond.append(f.fieldId + " = ?", {f.fieldType == "STRING" || f.fieldType == "DATE" ? QVariant("x")
                                                                                            : QVariant(1)});
            store.setCondition(cond);
            ASSERT_TRUE(test::take(store.fetch(db()), rows));
            if (!f.comboSql.isEmpty()) {
                // A filter's drop-down statement is run on its own and must succeed.
                ASSERT_TRUE(db().select(f.comboSql, {}, rs)) << f.comboSql.toStdString();
            }
        }
        // Any message shown while loading or fetching a definition fails the test, and the text of
        // those messages is printed.
        EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join("\n").toStdString();
    }
}

TEST_P(ListStore, DeletionChecksNameRealColumns)
{
    // Every deletion check must name columns that exist: its own key, each referring column, and
    // both columns of a `via` table when one is given.
    for (const auto& [name, check] : DeletionChecks()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(db().columnExists(check.table, check.keyColumn));
        for (const auto* list : {&check.refusedBy, &check.deletedWith}) {
            for (const auto& ref : *list) {
                EXPECT_TRUE(db().columnExists(ref.table, ref.column))
                    << ref.table.toStdString() << "." << ref.column.toStdString();
                if (!ref.via.table.isEmpty()) {
                    EXPECT_TRUE(db().columnExists(ref.via.table, ref.via.key)) << ref.via.table.toStdString();
                    EXPECT_TRUE(db().columnExists(ref.via.table, ref.via.column)) << ref.via.table.toStdString();
                }
            }
        }
    }
}

TEST_P(ListStore, SubtotalAndTotalRows)
{
    struct Case {
        const char* name;
        QString subCol, subField, totalField;
        std::vector<std::tuple<QString, QString, int>> data;
        std::vector<int> kinds;           // expected row kinds
        // Sums are printed with four decimals. In the first case group A gives 1.25 + 2.5 = 3.75,
        // group B gives 10, and the total is 13.75. Kinds are 0 for data, 1 for a subtotal and 2
        // for a total.
        std::vector<QString> amtColumn;   // expected sums (units) in Amt for non-data rows, in order
    };
    const std::vector<Case> cases = {
        {"groups A A B with total", "1", "2,3", "2,3", {{"A", "1.25", 1}, {"A", "2.5", 2}, {"B", "10", 3}},
         {0, 0, 1, 0, 1, 2}, {"3.7500", "10.0000", "13.7500"}},
        {"total only", "", "", "2", {{"A", "1", 1}, {"B", "2", 1}}, {0, 0, 2}, {"3.0000"}},
        {"subtotals only", "1", "2", "", {{"A", "1", 1}, {"B", "2", 1}}, {0, 1, 0, 1}, {"1.0000", "2.0000"}},
        {"no records", "1", "2", "2", {}, {1, 2}, {"0.0000", "0.0000"}},
        {"neither", "", "", "", {{"A", "1", 1}}, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without data still needs a valid SELECT, so one placeholder row is used and
        // removed by the always-false Where below.
        QString rows = c.data.empty() ? literalRows({{"Z", "0", 0}}) : literalRows(c.data);
        ListDefinition d = literalList("T1", rows);
        if (c.data.empty())
            d.sqlWhere = "Where 1=0";
        d.subCol = c.subCol;
        d.subField = c.subField;
        d.totalField = c.totalField;
        GenericListStore store(d, UserContext::fromSession(session()));
        std::vector<ListRow> out;
        ASSERT_TRUE(test::take(store.fetch(db()), out));
        std::vector<int> kinds;
        std::vector<QString> sums;
        for (const ListRow& r : out) {
            kinds.push_back(r.kind);
            if (r.kind != ListRow::Data) {
                // sums.at(1) is the Amt column, and the first cell of every subtotal or total row
                // holds the row's label.
                sums.push_back(r.sums.at(1).toPlain(4));
                EXPECT_EQ(r.cells.at(0), r.kind == ListRow::Total ? "合计:" : "小计:");
            }
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(sums, c.amtColumn);
    }
}

TEST_P(ListStore, ScopedListHidesRowsOutsideTheUsersScope)
{
    // Client 1 is created by "me" and client 3 is granted to "me" through Security_Client, so with
    // limited scope "me" sees those two and not client 2.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User) VALUES "
                          "(1, '自己的', 'me'), (2, '别人的', 'other'), (3, '授权的', 'other')"));
    ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 3)"));
    ListDefinition d;
    ASSERT_EQ(LoadDefinition("Client", d), LoadResult::Loaded);
    std::vector<ListRow> rows;
    const auto names = [&] {
        GenericListStore store(d, UserContext::fromSession(session()));
        EXPECT_TRUE(test::take(store.fetch(db()), rows));
        QStringList out;
        for (const ListRow& r : rows)
            out << r.cells.at(1);
        return out;
    };
    session().blnAllClients = false;
    EXPECT_EQ(names(), (QStringList{"自己的", "授权的"}));
    // With limited scope the query carries a bound parameter for the user.
    EXPECT_FALSE(GenericListStore(d, UserContext::fromSession(session())).query().params.isEmpty());
    session().blnAllClients = true;
    EXPECT_EQ(names(), (QStringList{"自己的", "别人的", "授权的"}));
    // Seeing every client costs the query no condition at all.
    const SqlFragment all = GenericListStore(d, UserContext::fromSession(session())).query();
    EXPECT_TRUE(all.params.isEmpty());
    // When every client is visible, neither parameters nor the scope subquery are added to the
    // query.
    EXPECT_FALSE(all.text.contains("crm_Client)")) << all.text.toStdString();
}

TEST_P(ListStore, DeleteGoesThroughTheRoutineAndWritesItsLogRow)
{
    // The doubled quote stores the key C'1, which the delete then has to bind exactly as it reads.
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C''1', '甲'), ('C2', '乙')"));
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (7, '客')"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (5, 7, '品')"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Material (Material_ID, Product_ID, Material_Name) VALUES (9, 5, '材')"));

    ListDefinition company, product;
    ASSERT_EQ(LoadDefinition("Company", company), LoadResult::Loaded);
    ASSERT_EQ(LoadDefinition("Product", product), LoadResult::Loaded);

    // A text key with an apostrophe is bound as it reads.
    EXPECT_TRUE(DeleteListRecord(GenericListStore(company, UserContext::fromSession(session())), "C'1", "公司代号[C'1]"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 1);
    Recordset log;
    // Key is quoted through Dialect::quote so that the column name works on both databases.
    ASSERT_TRUE(db().select(QString("SELECT Program_ID, %1, Action_Name, Description, User_ID FROM Log")
                                .arg(Dialect::quote("Key")), {}, log));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.text(0, 0), "Company");
    EXPECT_EQ(log.text(0, 1), "C'1");
    EXPECT_EQ(log.text(0, 2), "删除");
    EXPECT_EQ(log.text(0, 3), "公司代号[C'1]");
    EXPECT_EQ(log.text(0, 4), "me");

    // Refused while a material refers to the product: message, no delete, no log.
    EXPECT_FALSE(DeleteListRecord(GenericListStore(product, UserContext::fromSession(session())), "5", "产品名称[品]"));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, kInUseText);
    EXPECT_EQ(seams.messages.shown[0].title, "产品信息");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 1);
    // Once the reference is gone, the same delete goes through.
    ASSERT_TRUE(db().exec("DELETE FROM m_Material"));
    EXPECT_TRUE(DeleteListRecord(GenericListStore(product, UserContext::fromSession(session())), "5", "产品名称[品]"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product"), 0);

    // A statement that is neither a routine nor the plain form never runs.
    DbError e;
    // Text with a second statement after a semicolon is not the plain delete form and is refused.
    // The unknown table fails too. The log count remains at the two earlier deletes and the
    // company count at 1.
    EXPECT_FALSE(DeleteRecord(db(), "Delete From m_Company; Delete From Log Where 1=", "x", &e));
    EXPECT_FALSE(DeleteRecord(db(), "Delete From no_Table Where Company_ID=", "x", &e));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 1);
}

TEST_P(ListStore, DefinitionRoundTripAndAtomicSave)
{
    // The apostrophe in the program id tests that the id is bound when writing and reading the
    // definition back.
    ListDefinition d = literalList("RT'1", literalRows({{"A", "1", 1}}));
    d.sqlWhere = "Where T.Qty > 0";
    d.subCol = "1";
    d.subField = "2";
    d.logCol = "1,2";
    d.delSql = "Delete From m_Company Where Company_ID=";
    d.columns[1].hidden = true;
    d.columns[1].width = 1500;
    // The first filter fills most fields, including a combo list and a drop-down statement, while
    // the second keeps its defaults, so the round trip covers both.
    d.filters = {ListFilterField{"T.Grp", "组", "STRING", "", "A|B|", "", "", "区间", true, false, 1, 2, "A", "Select 'B'"},
                 ListFilterField{"T.Qty", "数量", "NUMBER", "", "", "", "", "等于"}};
    DbError e;
    ASSERT_TRUE(WriteDefinition(db(), d, &e)) << e.text.toStdString();
    ListDefinition back;
    ASSERT_EQ(LoadDefinition("RT'1", back), LoadResult::Loaded);
    d.columns[0].col = 1;  // written by position
    // Filter rows are stored by position, so the read-back gives 1 and 2.
    d.filters[0].row = 1;
    d.filters[1].row = 2;
    EXPECT_EQ(back, d);

    // The save replaces all three tables in one transaction: a failing
    // filter insert leaves the stored definition as it was.
    ListDefinition changed = d;
    changed.programName = "改过";
    changed.columns.pop_back();
    // The stub sys_Filter has only Program_ID, so the filter insert fails after the template and
    // column rows have already been written in the same transaction.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_Filter RENAME TO sys_Filter_Gone"));
    ASSERT_TRUE(db().exec("CREATE TABLE sys_Filter (Program_ID VARCHAR(30))"));
    EXPECT_FALSE(WriteDefinition(db(), changed, &e));
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM sys_Template WHERE Program_ID = ?", {"RT'1"}).toString(), "测试");
    // The old name and all three columns are still there, which shows the whole save was rolled
    // back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sys_Template_Col WHERE Program_ID = ?", {"RT'1"}), 3);
}

// A column's expression and a filter's field an older version stored
// beyond what their columns take today go back as they were when the user
// renames the list; typed anew, such texts are refused naming the field and
// nothing is written.
TEST_P(ListStore, DefinitionTextsTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    // Widening the stored columns lets the test put texts longer than the editor allows, as an
    // older version could have stored.
    test::widenColumn(db(), "sys_Template_Col", "Col_Field", 300);
    test::widenColumn(db(), "sys_Filter", "Field_ID", 700);
    ASSERT_FALSE(HasFatalFailure());
    ListDefinition d = literalList("OLD", literalRows({{"A", "1", 1}}));
    d.filters = {ListFilterField{"T.Grp", "组", "STRING", "", "", "", "", "等于"}};
    DbError e;
    ASSERT_TRUE(WriteDefinition(db(), d, &e)) << e.text.toStdString();
    // The column text is 10 + 240 + 1 = 251 characters, above the 200 allowed; the filter text is
    // 10 + 590 + 1 = 601, above the 500 allowed.
    const QString field = "T.Grp || '" + QString(240, QLatin1Char('x')) + "'";
    const QString filter = "T.Grp || '" + QString(590, QLatin1Char('y')) + "'";
    ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field = ? WHERE Program_ID = 'OLD' AND Col = 1", {field}));
    ASSERT_TRUE(db().exec("UPDATE sys_Filter SET Field_ID = ? WHERE Program_ID = 'OLD'", {filter}));
    const auto kept = [&] {
        return db().scalar("SELECT T.Program_Name || '/' || C.Col_Field || '/' || F.Field_ID FROM sys_Template T "
                           "INNER JOIN sys_Template_Col C ON C.Program_ID = T.Program_ID AND C.Col = 1 "
                           "INNER JOIN sys_Filter F ON F.Program_ID = T.Program_ID WHERE T.Program_ID = 'OLD'")
            .toString();
    };
    // Only the name is changed, so both overlong texts go back exactly as read and the save
    // succeeds.
    ListDefinition back = ReadDefinition(db(), "OLD").value();
    back.programName = "改名";
    ASSERT_TRUE(WriteDefinition(db(), back, &e)) << e.text.toStdString();
    EXPECT_EQ(kept(), "改名/" + field + "/" + filter);

    const struct {
        std::function<void(ListDefinition&)> change;
        const char* message;
    } cases[] = {
        {[](ListDefinition& l) { l.columns[1].field = QString(201, QLatin1Char('z')); }, "列表达式不能超过200个字符!"},
        {[](ListDefinition& l) { l.filters[0].fieldId = QString(501, QLatin1Char('z')); }, "字段/表达式不能超过500个字符!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ListDefinition typed = ReadDefinition(db(), "OLD").value();
        typed.programName = "又改名";
        c.change(typed);
        // A refused save leaves the name from the earlier rename and both long texts stored as
        // before.
        EXPECT_FALSE(WriteDefinition(db(), typed, &e));
        EXPECT_EQ(e.text, c.message);
        EXPECT_EQ(kept(), "改名/" + field + "/" + filter);
    }
}

// A column is held to the stored row it was read from, wherever it stands
// now: an expression stored beyond its column goes back as it was when the
// column moves, past the rows of other columns; the same text in a new
// column, also one put where the stored column stood, or typed into another
// column, is refused naming the field and nothing is written.
TEST_P(ListStore, ColumnsAreHeldToTheRowTheyWereReadFrom)
{
    test::widenColumn(db(), "sys_Template_Col", "Col_Field", 300);
    ASSERT_FALSE(HasFatalFailure());
    // 251 characters, above the 200 a new column expression may have.
    const QString field = "T.Grp || '" + QString(240, QLatin1Char('x')) + "'";
    const ListColumn fresh{0, "New", "", field, "新"};
    const auto stored = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Col, Col_Key, Col_Field FROM sys_Template_Col WHERE Program_ID = 'MOVE' "
                                "ORDER BY Col", {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + "|" + rs.text(i, 1) + "|" + rs.text(i, 2);
        return out;
    };
    const QStringList asStored = {"1|Grp|" + field, "2|Amt|T.Amt", "3|Qty|T.Qty"};
    const struct {
        const char* name;
        std::function<void(ListDefinition&)> change;
        QStringList after;  // empty: refused, the stored rows as they were
    } cases[] = {
        {"moved to the end", [](ListDefinition& l) { std::rotate(l.columns.begin(), l.columns.begin() + 1, l.columns.end()); },
         {"1|Amt|T.Amt", "2|Qty|T.Qty", "3|Grp|" + field}},
        {"moved to the middle, the last first",
         [](ListDefinition& l) { l.columns = {l.columns[2], l.columns[0], l.columns[1]}; },
         {"1|Qty|T.Qty", "2|Grp|" + field, "3|Amt|T.Amt"}},
        {"a new column where it stood", [&](ListDefinition& l) { l.columns[0] = fresh; }, {}},
        {"a new column after it", [&](ListDefinition& l) { l.columns.push_back(fresh); }, {}},
        {"moved, a new column in its place",
         [&](ListDefinition& l) { l.columns = {fresh, l.columns[1], l.columns[0]}; }, {}},
        {"typed into another column", [&](ListDefinition& l) { l.columns[1].field = field; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbError e;
        // Each case starts from a fresh three-column definition whose first column is then given
        // the long text directly.
        ASSERT_TRUE(WriteDefinition(db(), literalList("MOVE", literalRows({{"A", "1", 1}})), &e)) << e.text.toStdString();
        ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field = ? WHERE Program_ID = 'MOVE' AND Col = 1", {field}));
        ListDefinition d = ReadDefinition(db(), "MOVE").value();
        d.programName = "改名";
        c.change(d);
        const bool saved = WriteDefinition(db(), d, &e);
        // On refusal the stored rows are unchanged and the name stays "测试"; on success the rename
        // is saved.
        EXPECT_EQ(saved, !c.after.isEmpty()) << e.text.toStdString();
        if (!saved) {
            EXPECT_EQ(e.text, "列表达式不能超过200个字符!");
        }
        EXPECT_EQ(stored(), c.after.isEmpty() ? asStored : c.after);
        EXPECT_EQ(db().scalar("SELECT Program_Name FROM sys_Template WHERE Program_ID = 'MOVE'").toString(),
                  saved ? "改名" : "测试");
    }
}

// A filter is held to the stored row it was read from, whatever its field
// holds now and wherever it stands: its drop-down statement, stored beyond
// its column, goes back as it was when its field changes or it moves; the
// same statement in a new filter, also one given the stored filter's field,
// or typed into another filter, is refused naming the field and nothing is
// written.
TEST_P(ListStore, FiltersAreHeldToTheRowTheyWereReadFrom)
{
    test::widenColumn(db(), "sys_Filter", "Combo_SQL", 2100);
    ASSERT_FALSE(HasFatalFailure());
    // The statement is 32 + 2020 + 1 = 2053 characters, above the 2000 allowed. Only its length is
    // compared below.
    const QString combo = "Select Grp From T Where Grp <> '" + QString(2020, QLatin1Char('x')) + "'";
    const QString size = QString::number(combo.size());
    const auto stored = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT \"row\", Field_ID, Combo_SQL FROM sys_Filter WHERE Program_ID = 'FLT' "
                                "ORDER BY \"row\"", {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + "|" + rs.text(i, 1) + "|" + QString::number(rs.text(i, 2).size());
        return out;
    };
    const QStringList asStored = {"1|T.Grp|" + size, "2|T.Amt|0", "3|T.Qty|0"};
    // A filter added in the editor: the stored first filter's field and statement.
    const ListFilterField fresh{"T.Grp", "组", "STRING", combo, "", "", "", "等于"};
    const struct {
        const char* name;
        std::function<void(ListDefinition&)> change;
        QStringList after;  // empty: refused, the stored rows as they were
    } cases[] = {
        {"its field changed", [](ListDefinition& l) { l.filters[0].fieldId = "T.Grp || ''"; },
         {"1|T.Grp || ''|" + size, "2|T.Amt|0", "3|T.Qty|0"}},
        {"moved to the end, its field changed",
         [](ListDefinition& l) {
             std::rotate(l.filters.begin(), l.filters.begin() + 1, l.filters.end());
             l.filters[2].fieldId = "T.Amt";
         },
         {"1|T.Amt|0", "2|T.Qty|0", "3|T.Amt|" + size}},
        {"the last deleted, moved below the second",
         [](ListDefinition& l) { l.filters = {l.filters[1], l.filters[0]}; }, {"1|T.Amt|0", "2|T.Grp|" + size}},
        {"a new filter of its field after it", [&](ListDefinition& l) { l.filters.push_back(fresh); }, {}},
        {"a new filter of its field where it stood, itself deleted",
         [&](ListDefinition& l) { l.filters[0] = fresh; }, {}},
        {"moved, a new filter of its field in its place",
         [&](ListDefinition& l) { l.filters = {fresh, l.filters[1], l.filters[0]}; }, {}},
        {"typed into another filter", [&](ListDefinition& l) { l.filters[1].comboSql = combo; }, {}},
        {"typed into another filter given its field",
         [&](ListDefinition& l) {
             // Taking the stored filter's field does not make another filter the owner of the long
             // statement.
             l.filters[1].fieldId = "T.Grp";
             l.filters[1].comboSql = combo;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes three plain filters anew and then sets the long statement on row 1
        // directly.
        ListDefinition written = literalList("FLT", literalRows({{"A", "1", 1}}));
        written.filters = {ListFilterField{"T.Grp", "组", "STRING"}, ListFilterField{"T.Amt", "金额", "NUMBER"},
                           ListFilterField{"T.Qty", "数量", "NUMBER"}};
        DbError e;
        ASSERT_TRUE(WriteDefinition(db(), written, &e)) << e.text.toStdString();
        ASSERT_TRUE(db().exec("UPDATE sys_Filter SET Combo_SQL = ? WHERE Program_ID = 'FLT' AND \"row\" = 1", {combo}));
        ListDefinition d = ReadDefinition(db(), "FLT").value();
        d.programName = "改名";
        c.change(d);
        const bool saved = WriteDefinition(db(), d, &e);
        EXPECT_EQ(saved, !c.after.isEmpty()) << e.text.toStdString();
        if (!saved) {
            EXPECT_EQ(e.text, "下拉框SQL语句不能超过2000个字符!");
        }
        EXPECT_EQ(stored(), c.after.isEmpty() ? asStored : c.after);
        EXPECT_EQ(db().scalar("SELECT Program_Name FROM sys_Template WHERE Program_ID = 'FLT'").toString(),
                  saved ? "改名" : "测试");
    }
}

TEST_P(ListStore, ColumnWidthsSavedTogether)
{
    // The earlier width is read first, so the test can show the save actually changed it.
    const int before = count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Tel'");
    DbError e;
    // Both widths are saved in one call for the Company program, each matched by column key.
    ASSERT_TRUE(SaveColumnWidths(db(), "Company", {{"Company_ID", 1515}, {"Tel", 2010}}, &e));
    EXPECT_EQ(count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Company_ID'"), 1515);
    EXPECT_EQ(count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Tel'"), 2010);
    ASSERT_TRUE(db().exec("ALTER TABLE sys_Template_Col RENAME TO gone"));
    // With the table renamed away the save fails; after renaming it back, the Tel width is still
    // the 2010 saved before.
    EXPECT_FALSE(SaveColumnWidths(db(), "Company", {{"Tel", 99}}, &e));
    ASSERT_TRUE(db().exec("ALTER TABLE gone RENAME TO sys_Template_Col"));
    EXPECT_EQ(count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Tel'"), 2010);
    EXPECT_NE(before, 2010);
}
