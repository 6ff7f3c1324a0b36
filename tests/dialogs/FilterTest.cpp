// Filter clauses against real rows, the filter dialog, pick lists and the
// progress window.
#include "dialogs/FilterDialog.h"
#include "dialogs/PickList.h"
#include "dialogs/ProgressWindow.h"
#include "dialogs/SchemeNamePrompt.h"
#include "dialogs/SummariesEditor.h"
#include "platform/grid/Grid.h"
#include "platform/session/UserContext.h"
#include "support/ModalCloser.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace k7;
using namespace k7::dialogs;

namespace {

// Builds one filter row whose display name is its field id, so a check message names the field by
// that id, as in "F 不能为空!" for field "F".
FilterRow row(const char* field, const char* type, const char* cond, const char* v1, const char* v2 = "")
{
    FilterRow r;
    r.fieldId = QString::fromUtf8(field);
    r.fieldName = r.fieldId;
    r.fieldType = QString::fromUtf8(type);
    r.filterType = QString::fromUtf8(cond);
    r.filter1 = QString::fromUtf8(v1);
    r.filter2 = QString::fromUtf8(v2);
    return r;
}

// Flattens an answer to "cell|cell;cell|cell", so one string comparison checks both the row order
// and the cell order, e.g. rows {4, 500off} and {2, O'Neil} give "4|500off;2|O'Neil".
QString joined(const PickAnswer& a)
{
    QStringList rows;
    for (const QStringList& r : a)
        rows << r.join('|');
    return rows.join(';');
}

} // namespace

// Seeds clients chosen to tell the clause kinds apart. 'Xabc' contains "abc" but does not begin
// with it, '50%off' and '500off' differ only where a percent sign stands, 'a_b' carries an
// underscore and "O'Neil" an apostrophe.
class FilterDb : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(db().exec(
            "INSERT INTO crm_Client (Client_ID, Client_Name, Create_Date, Checked_Flag) VALUES "
            "(1, 'abc corp', '20240105', 1), (2, 'O''Neil', '20240210', 0), (3, '50%off', '20240301', 1), "
            "(4, '500off', '20231231', 1), (5, 'a_b', '20240205', 0), (12, 'Xabc', '20240115', 1)"));
        // Client 2 owns 'tea' and client 3 owns 'coffee', so a product condition selects clients
        // through the sub-query.
        ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, 2, 'tea'), (2, 3, 'coffee')"));
    }
    // Appends the built WHERE to a query over alias C, so each FilterRow must name its column as
    // C.something. The results come back ordered by ID, so they compare directly with the expected
    // lists. A failed select reports the SQL text.
    QList<int> run(const std::vector<FilterRow>& rows, const SqlFragment& base = SqlFragment("Where 1=1 "))
    {
        const SqlFragment where = BuildFilterSQL(rows, base, db().driver());
        Recordset rs;
        const SqlFragment q = "SELECT C.Client_ID FROM crm_Client C " + where + " ORDER BY C.Client_ID";
        EXPECT_TRUE(db().select(q.text, q.params, rs)) << q.text.toStdString();
        QList<int> out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, 0).toInt();
        return out;
    }
};
K7_DB_TEST_SUITE(FilterDb);

TEST_P(FilterDb, ClausesSelectTheRightRows)
{
    // The picked list sits in value1, separated by tabs and holding one blank entry. Neither "a"
    // nor the blank equals a name, so only client 2 answers.
    FilterRow multi = row("C.Client_Name", "STRING", "等于", "a,O'Neil");
    multi.allowMulit = "1";
    multi.value1 = "a\t \tO'Neil\t";
    // The clause for this row follows the prefix, so the product condition runs per client. "TE"
    // begins 'tea' with case ignored, which selects client 2 and not the 'coffee' of client 3.
    FilterRow exists = row("P.Product_Name", "STRING", "近似", "TE");
    exists.sqlExists = "Exists (Select * From m_Product P Where P.Client_ID=C.Client_ID And ";
    FilterRow numMulti = row("C.Client_ID", "NUMBER", "等于", "1,3");
    numMulti.allowMulit = "1";  // values given as defaults: no picked list

    // Each case runs with the default base. For the worked example, the name contains "abc" (1,
    // 12), the ID lies in 1..2.50 (1, 2) and the flag is 1 (1, 3, 4, 12), and only client 1 is in
    // all three sets.
    struct Case {
        const char* name;
        std::vector<FilterRow> rows;
        QList<int> expected;
    } cases[] = {
        {"contains", {row("C.Client_Name", "STRING", "包含", "abc")}, {1, 12}},
        {"begins", {row("C.Client_Name", "STRING", "近似", "abc", "o'")}, {1, 2}},
        {"worked example",
         {row("C.Client_Name", "STRING", "包含", "abc"), row("C.Client_ID", "CURR", "区间", "1", "2.50"),
          row("C.Checked_Flag", "NUMBER", "等于", "1")},
         {1}},
        {"range only second", {row("C.Client_ID", "CURR", "区间", "", "3")}, {1, 2, 3}},
        {"number equal compares as number", {row("C.Client_ID", "NUMBER", "等于", "0012")}, {12}},
        {"equal second value only", {row("C.Client_ID", "NUMBER", "等于", "", "12abc")}, {12}},
        {"date range", {row("C.Create_Date", "DATE", "区间", "2024-01-05", "2024-02-05")}, {1, 5, 12}},
        {"multiple text", {multi}, {2}},
        {"multiple from shown values", {numMulti}, {1, 3}},
        {"sub-query", {exists}, {2}},
        {"percent is a wildcard", {row("C.Client_Name", "STRING", "包含", "50%off")}, {3, 4}},
        {"underscore is a wildcard", {row("C.Client_Name", "STRING", "近似", "a_c")}, {1}},
        {"apostrophe", {row("C.Client_Name", "STRING", "等于", "O'Neil")}, {2}},
        {"hostile", {row("C.Client_Name", "STRING", "包含", "'; DROP TABLE crm_Client; --")}, {}},
        {"empty type sets nothing", {row("C.Client_ID", "NUMBER", "", "1")}, {1, 2, 3, 4, 5, 12}},
    };
    // The cases cover several rules. A range with no first bound keeps IDs up to 3. "0012" equals
    // 12 as a number. The date range includes both ends: 0105, 0115 and 0205 pass, while 0210 does
    // not. "50%off" also matches '500off' because % stays a wildcard. "a_c" begins 'abc corp' but
    // not 'a_b'. A row with no condition type adds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(run(c.rows), c.expected) << c.name;
    // The six rows are still there after the case whose text holds a quote, a semicolon and a
    // comment mark, so that text went in as a value and not as SQL.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM crm_Client").toInt(), 6);
    // A list definition's base condition may end without a blank.
    EXPECT_EQ(run({row("C.Client_ID", "NUMBER", "等于", "12")}, SqlFragment("Where C.Client_ID>1")), QList<int>{12});
}

TEST_P(FilterDb, TextOfTheWorkedExample)
{
    const std::vector<FilterRow> rows = {row("C.Client_Name", "STRING", "包含", "abc"),
                                         row("P.Cost", "CURR", "区间", "100", "250"),
                                         row("P.Booking_Status", "NUMBER", "等于", "1")};
    // The text clause depends on the driver, so the expected SQL is built from the same dialect
    // call.
    const QString like = Dialect(db().driver()).textLike("C.Client_Name");
    const SqlFragment withBase = BuildFilterSQL(rows, SqlFragment("Where 1=1 "), db().driver());
    // Each clause is joined with " And ", and a range becomes a pair of >= and <= placeholders.
    EXPECT_EQ(withBase.text, "Where 1=1 And " + like + " And P.Cost>=? And P.Cost<=? And P.Booking_Status=? ");
    // Contains wraps the value in % signs, and the CURR and NUMBER values are bound as numbers,
    // not text.
    EXPECT_EQ(withBase.params, (QVariantList{"%abc%", 100, 250, 1}));
    // With no base the builder writes its own "Where ", and the first clause takes no "And".
    EXPECT_TRUE(BuildFilterSQL(rows, {}, db().driver()).text.startsWith("Where  " + like));
    EXPECT_TRUE(BuildFilterSQL({}, {}, db().driver()).isEmpty());
    const SqlFragment base("Where X=? ", {7});
    // A row whose values are empty adds nothing, so the base comes back whole, with its bound 7
    // included.
    EXPECT_EQ(BuildFilterSQL({row("F", "STRING", "等于", "")}, base, db().driver()), base);
}

// A text field may lie over a number column (a code, a flag): every kind
// answers, and alike on both databases; letters match in either case and a
// backslash is a character like any other.
TEST_P(FilterDb, TextFieldsOverNumbersAndEveryTypedCharacterAnswerAlike)
{
    // IDs 20 and 21 add codes that begin with 2 and contain 1. The C++ literal puts one backslash
    // into client 20's name.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (20, 'C:\\盘'), (21, 'C:盘')"));
    struct Case {
        const char* name;
        FilterRow row;
        QList<int> expected;
    } cases[] = {
        {"contains a digit", row("C.Client_ID", "STRING", "包含", "1"), {1, 12, 21}},
        {"begins with a digit", row("C.Client_ID", "STRING", "近似", "2"), {2, 20, 21}},
        {"either beginning", row("C.Client_ID", "STRING", "近似", "3", "12"), {3, 12}},
        {"equal to a number", row("C.Client_ID", "STRING", "等于", "012"), {12}},
        {"equal to a word", row("C.Client_ID", "STRING", "等于", "abc"), {}},
        {"either, one a word", row("C.Client_ID", "STRING", "等于", "5", "x"), {5}},
        {"range of numbers", row("C.Client_ID", "STRING", "区间", "2", "12"), {2, 3, 4, 5, 12}},
        {"range with a word reads the codes as text", row("C.Client_ID", "STRING", "区间", "1", "2a"), {1, 2, 12, 20, 21}},
        {"letters in either case", row("C.Client_Name", "STRING", "包含", "ABC"), {1, 12}},
        {"a backslash is a character", row("C.Client_Name", "STRING", "包含", ":\\"), {20}},
    };
    // A range of numbers compares numerically: 2..12 takes 2, 3, 4, 5 and 12 but not 20 or 21.
    // With "2a" as a bound the codes compare as text, so "1", "12", "2", "20" and "21" fall
    // between "1" and "2a", while "3", "4" and "5" do not.
    for (const Case& c : cases)
        EXPECT_EQ(run({c.row}), c.expected) << c.name;
    // The picked list in value1 decides the codes. The word "x" turns the comparison to text, and
    // "3" still matches client 3.
    FilterRow codes = row("C.Client_ID", "STRING", "等于", "3,x");
    codes.allowMulit = "1";
    codes.value1 = "3\tx\t";
    EXPECT_EQ(run({codes}), QList<int>{3}) << "a list with a word compares the codes as text";
    codes.value1 = "3\t12\t";
    EXPECT_EQ(run({codes}), (QList<int>{3, 12}));
}

// The first row is an empty equal row that passes the check, so every failure must report row 1,
// the second row, together with the column and the message.
TEST(FilterCheck, MessagesAndFocus)
{
    // With allowEmpty set to "1", a range row that lacks its second bound fails on Filter2,
    // whether or not the first value is given. An equal row with only its second value passes, and
    // so does a row with no condition type.
    FilterRow required = row("F", "STRING", "区间", "a");
    required.allowEmpty = "1";
    FilterRow requiredNone = row("F", "STRING", "区间", "");
    requiredNone.allowEmpty = "1";
    FilterRow requiredEq = row("F", "STRING", "等于", "", "b");
    requiredEq.allowEmpty = "1";
    FilterRow requiredEmptyType = row("F", "STRING", "", "");
    requiredEmptyType.allowEmpty = "1";
    struct Case {
        FilterRow r;
        bool ok;
        const char* column;
        const char* message;
    } cases[] = {
        {row("D", "DATE", "区间", "2024-01-05", "2024-13-01"), false, "Filter2", "日期格式错误!"},
        {row("D", "DATE", "区间", "x"), false, "Filter1", "日期格式错误!"},
        {required, false, "Filter2", "F 不能为空!"},
        {requiredNone, false, "Filter2", "F 不能为空!"},
        {requiredEq, true, "", ""},
        {requiredEmptyType, true, "", ""},
    };
    for (const Case& c : cases) {
        const FilterCheck r = CheckFilterValues({row("A", "STRING", "等于", ""), c.r});
        // For a passing case the message is empty, so the streamed text is blank.
        EXPECT_EQ(r.ok, c.ok) << c.message;
        if (!c.ok) {
            EXPECT_EQ(r.row, 1);
            EXPECT_EQ(r.column, c.column);
            EXPECT_EQ(r.message, c.message);
        }
    }
}

TEST_P(FilterDb, DialogKeepsEntriesBetweenShowings)
{
    Filter filter;
    // String rows offer all four conditions and start on equal. The date row starts on range with
    // its initial value, and the third row's settings leave equal as its only condition.
    filter.FilterField = core::FilterFieldTable{
        {"C.Client_Name", "名称", "STRING", "", "", "", "", "0", "0", "", ""},
        {"C.Create_Date", "日期", "DATE", "", "", "", "", "0", "0", "2024-01-01", ""},
        {"C.Client_ID", "代号", "NUMBER", "", "", "", "近似", "0", "1", "", ""},
    };
    filter.OldFilter = SqlFragment("Where 1=1 ");
    filter.FilterName = "客户信息查询";
    filter.LoadFilter();
    FilterDialog* dlg = filter.dialog();
    grid::Grid* g = dlg->grid();
    // A zero-delay timer fires once ShowFilter's modal loop is running, so the lambda works on the
    // open dialog, and its button click ends that call.
    QTimer::singleShot(0, dlg, [&] {
        EXPECT_EQ(g->text(0, "Filter_Type"), "等于");
        EXPECT_EQ(g->text(0, "Condition_Type"), "等于|区间|近似|包含|");
        EXPECT_EQ(g->text(1, "Filter_Type"), "区间");
        EXPECT_EQ(g->text(2, "Condition_Type"), "等于");
        g->setText(0, "Filter_Type", "包含");
        g->setText(0, "Filter1", "abc");
        dlg->okButton()->click();
    });
    filter.ShowFilter();
    EXPECT_FALSE(filter.CancelFilter());
    EXPECT_TRUE(filter.FormState());
    // The date row's initial value counts too.
    EXPECT_EQ(filter.FilterSQL().params, (QVariantList{"%abc%", "20240101"}));
    // The date row starts from 2024-01-01 with no upper bound, so only the contains clause narrows
    // the result: clients 1 and 12.
    EXPECT_EQ(run({}, filter.FilterSQL()), (QList<int>{1, 12}));

    // The second showing still holds "abc". Cancel leaves the SQL built at the last OK.
    QTimer::singleShot(0, dlg, [&] {
        EXPECT_EQ(g->text(0, "Filter1"), "abc");
        g->setText(0, "Filter1", "zzz");
        dlg->cancelButton()->click();
    });
    filter.ShowFilter();
    EXPECT_TRUE(filter.CancelFilter());
    EXPECT_EQ(filter.FilterSQL().params.value(0), "%abc%");

    // The "zzz" typed before the cancel is still in the grid. Clear empties every value, including
    // the date row's initial value, and puts the condition back to equal, so OK returns the bare
    // base.
    QTimer::singleShot(0, dlg, [&] {
        EXPECT_EQ(g->text(0, "Filter1"), "zzz");
        dlg->clearButton()->click();
        EXPECT_EQ(g->text(1, "Filter1"), "");
        EXPECT_EQ(g->text(0, "Filter_Type"), "等于");
        dlg->okButton()->click();
    });
    filter.ShowFilter();
    EXPECT_EQ(filter.FilterSQL(), SqlFragment("Where 1=1 "));
}

TEST_P(FilterDb, PickListAnswersTickedRowsInListOrder)
{
    // The bound 6 keeps IDs 1 to 5, which is why five rows load.
    const SqlFragment q("SELECT Client_ID AS \"代号\", Client_Name AS \"名称\" FROM crm_Client WHERE Client_ID < ? ORDER BY Client_ID",
                        {6});
    PickList pick(PickList::Kind::AutoComplete);
    pick.load("客户", q, "2", true);
    grid::Grid* g = pick.list();
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_TRUE(g->isColumnHidden(2));
    // Column 0 holds the tick boxes, and sorting on column 1 makes that column the one the label
    // names.
    g->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(pick.columnLabel()->text(), "代号");
    // With nothing ticked, confirm shows a message and gives no answer.
    pick.confirm();
    EXPECT_EQ(seams.messages.texts(), QStringList{"请选择相关资料!"});
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, 1).toString() == "2" || g->value(r, 1).toString() == "4")
            g->setChecked(r, 0, true);
    // The ticked rows come back in the order the sorted list shows them: 4 before 2, because the
    // list is descending.
    pick.confirm();
    ASSERT_TRUE(pick.answer().has_value());
    EXPECT_EQ(joined(*pick.answer()), "4|500off;2|O'Neil");

    PickList single;
    single.load("客户", q, "", false);
    single.list()->sortByColumn(2, Qt::AscendingOrder);  // the sorted column becomes the filter column
    // The filter text is trimmed and matched with case ignored, so " o'n " leaves only O'Neil.
    single.filterBox()->setText(" o'n ");
    single.applyFilter();
    ASSERT_EQ(single.list()->rowCount(), 1);
    // A single-choice list answers the one row left, without a tick.
    single.confirm();
    ASSERT_TRUE(single.answer().has_value());
    EXPECT_EQ(joined(*single.answer()), "2|O'Neil");

    // When the modal box is closed without a confirm, the call gives no answer.
    test::closingModalBoxes([&] { EXPECT_FALSE(ShowAutoComplete("客户", q, "", 0).has_value()); });
}

TEST(Progress, CancelStopsTheLoop)
{
    ui::ScopedSeams seams;
    QWidget main;
    main.show();
    // The answer queued for the cancel prompt decides the result. Yes stops the loop after 3 steps
    // and hides the window, while No lets the loop run to 10 and keeps it shown. ShowProgress
    // disables the owner window while it runs.
    for (bool confirmCancel : {false, true}) {
        ProgressClass p(&main);
        p.strProgressCaption = "导出";
        p.lngProgressMax = 10;
        p.strProgressPrompt = "确定要取消吗?";
        seams.messages.answers = {confirmCancel ? ui::Answer::Yes : ui::Answer::No};
        p.ShowProgress();
        EXPECT_FALSE(main.isEnabled());
        int done = 0;
        while (!p.blnProgressCancelled && done < 10) {
            ++done;
            p.setProgressValue(p.lngProgressValue + 1);
            if (done == 3)
                p.window()->cancelButton()->click();
        }
        EXPECT_EQ(done, confirmCancel ? 3 : 10);
        EXPECT_EQ(p.window()->isVisible(), !confirmCancel);
    }
    // Once both progress objects are gone, the owner window is enabled again.
    EXPECT_TRUE(main.isEnabled());

    ProgressClass p(&main);
    p.lngProgressMax = 4;
    p.ShowProgress();
    struct Step {
        int v;
        const char* text;
    } steps[] = {{1, "当前完成25%,请等待......"}, {9, ""}, {4, ""}};
    for (const Step& s : steps) {
        p.setProgressValue(s.v);
        EXPECT_EQ(p.window()->text()->text(), s.text);
    }
    EXPECT_EQ(p.lngProgressValue, 4);
    p.window()->cancelButton()->click();  // no prompt: stops at once
    EXPECT_TRUE(p.blnProgressCancelled);
    // Only the two prompted cancels in the loop showed a message.
    EXPECT_TRUE(seams.messages.shown.size() == 2);
}

TEST_P(FilterDb, SummariesEditorRewritesOnlyCataloguedTables)
{
    ASSERT_TRUE(db().exec("DELETE FROM t_Client_Type"));
    ASSERT_TRUE(db().exec("INSERT INTO t_Client_Type (Client_Type) VALUES ('甲'), ('乙')"));
    // The key is the table name and the list title, separated by a tab.
    SummariesEditor ed("t_Client_Type\t客户类型", false);
    EXPECT_FALSE(ed.isReadOnly());
    EXPECT_EQ(ed.list()->rowCount(), 3);  // two values and the empty row
    ed.list()->setValue(2, 1, " O'Neil ");
    ed.list()->addRow();
    ed.list()->setValue(3, 1, " o'neil ");  // compared untrimmed, case ignored
    ed.list()->addRow();
    // " O'Neil " and " o'neil " count as the same value, so the save is refused with the duplicate
    // message and nothing is written.
    EXPECT_FALSE(ed.save());
    EXPECT_EQ(seams.messages.texts().last(), "客户类型重复!");
    ed.list()->removeRow(3);
    ed.list()->setCurrentCell(0, 1);
    ed.deleteRow();
    // The save replaces the table's values, and the stored value is trimmed. The remaining seeded
    // value sorts after "O'Neil".
    ASSERT_TRUE(ed.save());
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Client_Type FROM t_Client_Type ORDER BY Client_Type", {}, rs));
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs.text(0, 0), "O'Neil");

    // Names outside the catalogue, or a malformed key, open read-only and read nothing.
    for (const char* key : {"sys_User\t用户", "t_Client_Type; DROP TABLE sys_User\tx", "t_Client_Type"}) {
        // Each of these keys opens the editor read-only with a single row: another table, a name
        // carrying SQL, and a key with no tab or title.
        SummariesEditor bad(QString::fromUtf8(key), false);
        EXPECT_TRUE(bad.isReadOnly()) << key;
        EXPECT_EQ(bad.list()->rowCount(), 1);
    }
    EXPECT_TRUE(db().tableExists("sys_User"));
}

// A value takes as many characters as the table's column holds, as the
// database declares it, and is refused one beyond naming the list: the
// editor's cell takes no more, and the store writes nothing of the save.
TEST_P(FilterDb, SummaryValuesBeyondTheirColumnAreRefused)
{
    ASSERT_TRUE(db().exec("DELETE FROM t_Client_Type"));
    ASSERT_TRUE(db().exec("INSERT INTO t_Client_Type (Client_Type) VALUES ('甲')"));
    // The width lookup ignores the case of table and column names. It gives 0 for a column that is
    // not text of a set width, and 0 for a column that does not exist.
    EXPECT_EQ(db().textWidth("t_Client_Type", "Client_Type"), 50);
    EXPECT_EQ(db().textWidth("T_CLIENT_TYPE", "client_type"), 50);
    EXPECT_EQ(db().textWidth("sys_User", "Is_Active"), 0);  // no text of a set width
    EXPECT_EQ(db().textWidth("t_Client_Type", "Missing"), 0);

    const SummaryStore store(db(), UserContext{"admin"});
    auto table = store.load("t_Client_Type");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->width, 50);
    EXPECT_EQ(table->title, "客户类型");
    for (const test::TextAtWidth& t : test::textsAround(50)) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(t.text.left(1)).arg(t.text.size()).toStdString());
        const QStringList values = {"乙", " " + t.text + " "};  // stored trimmed: the blanks do not count
        QString message;
        // check returns the index of the first value that is too long, or -1. The long text here
        // sits at index 1.
        const int bad = SummaryStore::check(values, table->title, table->width, &message);
        const Status saved = store.save(*table, values);
        // A refused save writes nothing, so the table keeps the two rows from the last save that
        // fit.
        const int stored = db().scalar("SELECT COUNT(*) FROM t_Client_Type WHERE Client_Type = ?", {t.text}).toInt();
        if (t.fits) {
            EXPECT_EQ(bad, -1) << message.toStdString();
            ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
            EXPECT_EQ(stored, 1);
        } else {
            EXPECT_EQ(bad, 1);
            EXPECT_EQ(message, test::tooLongText("客户类型", 50));
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().text, test::tooLongText("客户类型", 50));
            EXPECT_EQ(stored, 0);
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t_Client_Type").toInt(), 2);  // the last save's rows
        }
    }

    SummariesEditor ed("t_Client_Type\t客户类型", false);
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    const int last = ed.list()->rowCount() - 1;
    // Typing 51 characters into the cell keeps 50, the column's width.
    ASSERT_TRUE(test::typeIntoCell(*ed.list(), last, ed.list()->columnKey(1), QString(51, QChar(u'型'))));
    EXPECT_EQ(ed.list()->text(last, 1), QString(50, QChar(u'型')));
}

// A value an older version stored beyond what the column takes today goes
// back as it was when the user adds another; typed anew, one that long is
// refused naming the list and the table keeps what it had.
TEST_P(FilterDb, SummaryValuesTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    test::widenColumn(db(), "t_Client_Type", "Client_Type", 100);
    // The helper's own assertions stop only the helper, so this check ends the test if widening
    // failed.
    ASSERT_FALSE(HasFatalFailure());
    const QString older(60, QChar(u'旧'));
    ASSERT_TRUE(db().exec("DELETE FROM t_Client_Type"));
    ASSERT_TRUE(db().exec("INSERT INTO t_Client_Type (Client_Type) VALUES (?)", {older}));
    // The read has no ORDER BY, so the values are sorted before comparing.
    const auto stored = [&] {
        QStringList v = rows("SELECT Client_Type FROM t_Client_Type");
        v.sort();
        return v;
    };
    {
        SummariesEditor ed("t_Client_Type\t客户类型", false);
        ed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
        const int last = ed.list()->rowCount() - 1;
        ASSERT_TRUE(test::typeIntoCell(*ed.list(), last, ed.list()->columnKey(1), "丙"));
        // The earlier messages are cleared, so only the save's own message is compared.
        seams.messages.clear();
        EXPECT_TRUE(ed.save());
        EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    }
    EXPECT_EQ(stored(), (QStringList{"丙", older}));

    const SummaryStore store(db(), UserContext{"admin"});
    const auto table = store.load("t_Client_Type");
    ASSERT_TRUE(table);
    const QStringList typed = {older, QString(table->width + 1, QChar(u'新'))};
    QString message;
    // The loaded values are passed as the last argument, so the unchanged 60-character value is
    // not measured, and only the new value, one character over the width, is refused at index 1.
    EXPECT_EQ(SummaryStore::check(typed, table->title, table->width, &message, table->values), 1);
    EXPECT_EQ(message, test::tooLongText("客户类型", table->width));
    const Status saved = store.save(*table, typed);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().text, test::tooLongText("客户类型", table->width));
    EXPECT_EQ(stored(), (QStringList{"丙", older}));
}

TEST(SchemePrompt, NameAndOwner)
{
    ui::ScopedSeams seams;
    SchemeNamePrompt p;
    // A name of blanks only is refused with a message, while a name with text keeps its leading
    // blank.
    p.nameEdit()->setText("   ");
    p.confirm();
    EXPECT_FALSE(p.answer().has_value());
    EXPECT_EQ(seams.messages.texts(), QStringList{"方案名称不能为空!"});
    p.nameEdit()->setText(" 方案1");
    // Ticking the current-user choice makes the scheme not for all users.
    p.currentUser()->setChecked(true);
    p.confirm();
    ASSERT_TRUE(p.answer().has_value());
    EXPECT_EQ(p.answer()->name, " 方案1");
    EXPECT_FALSE(p.answer()->allUsers);
}

TEST(ExportProgressWindowTest, StepsAndCancel)
{
    k7::ui::ScopedSeams seams;
    k7::dialogs::ExportProgressWindow w;
    w.show(QStringLiteral("打印报表-\"x\""), 8, QStringLiteral("你确定要停止导出报表吗?"));
    auto* text = w.progress().window()->text();
    ASSERT_NE(text, nullptr);
    // With a maximum of 8, a value of 3 gives 37.5, shown as 38%. A value of 20 is held at 8, and
    // reaching the maximum clears the text.
    const struct { long value, shown; const char* text; } steps[] = {
        {2, 2, "当前完成25%,请等待......"}, {3, 3, "当前完成38%,请等待......"}, {8, 8, ""}, {20, 8, ""}};
    for (const auto& s : steps) {
        w.setValue(s.value);
        EXPECT_EQ(w.value(), s.shown);
        EXPECT_EQ(text->text(), QString::fromUtf8(s.text)) << s.value;
    }
    // The first reject is answered No and the job goes on. The second is answered Yes, which
    // cancels and hides the window.
    seams.messages.answers = {k7::ui::Answer::No, k7::ui::Answer::Yes};
    w.progress().window()->reject();
    EXPECT_FALSE(w.cancelled()) << "No keeps the job running";
    EXPECT_TRUE(w.progress().window()->isVisible());
    w.progress().window()->reject();
    EXPECT_TRUE(w.cancelled());
    EXPECT_FALSE(w.progress().window()->isVisible());
    EXPECT_EQ(seams.messages.texts(), QStringList(2, QStringLiteral("你确定要停止导出报表吗?")));

    k7::dialogs::ExportProgressWindow none;
    // A maximum of 0 with no prompt shows no text, and reject cancels without asking. The count of
    // shown messages stays at the two prompts above.
    none.show(QStringLiteral("t"), 0, QString());
    none.setValue(0);
    EXPECT_EQ(none.progress().window()->text()->text(), QString());
    none.progress().window()->reject();
    EXPECT_TRUE(none.cancelled()) << "without a prompt 取消 stops at once";
    EXPECT_EQ(seams.messages.shown.size(), 2u);
}

TEST_P(FilterDb, NarrowedCataloguePickOpensUnderTheListsCaption)
{
    UserContext user;
    user.userId = "me";
    user.allClients = true;
    QString caption;
    int rows = -1;
    // The pick opens modally inside ShowNarrowedPick, so a zero-delay timer reads its caption and
    // row count, then confirms the first row.
    QTimer::singleShot(0, [&] {
        auto* pick = qobject_cast<PickList*>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr);
        caption = pick->windowTitle();
        rows = pick->list()->rowCount();
        pick->list()->setCurrentCell(0, 1);
        pick->confirm();
    });
    // The products of client 3 only.
    const auto answer = ShowNarrowedPick("Product", user, {3});
    EXPECT_EQ(caption, "产品查询");
    EXPECT_GE(rows, 1);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 1);
    // The answer row carries the product ID in cell 0 and the name in cell 2. Client 3's only
    // product is coffee, with ID 2.
    EXPECT_EQ(answer->first().value(0), "2");
    EXPECT_EQ(answer->first().value(2), "coffee");
    // An unknown catalogue with no clients gives no answer.
    EXPECT_FALSE(ShowNarrowedPick("nothing", user, {}).has_value());
}
