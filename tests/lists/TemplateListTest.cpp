// The generic list window over real definitions on both databases.
#include "lists/ListDefinition.h"
#include "lists/ListHooks.h"
#include "lists/TemplateList.h"
#include "dialogs/FilterDialog.h"
#include "platform/grid/Grid.h"
#include "ReadBack.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QJsonObject>

#include <QTest>

using namespace k7;
using namespace k7::lists;

// Fixture for each list-window test: the session user "me" is in group "G", all clients are
// visible, display mode is 0, and the companies table holds "B" and "A'1". The doubled quote in
// the SQL literal stores a key with a quote in it, so later deletes, logs and exports must carry
// that quote through.
class ListWindow : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strGroupID = "G";
        session().blnAllClients = true;
        session().intDisplayMode = 0;
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name, Tel) VALUES "
                              "('B', '乙公司', '2'), ('A''1', '甲公司', '1')"));
    }
    void TearDown() override
    {
        // Resets the global hooks and the registered record dialog, so that a handler registered
        // by one test cannot answer for the next.
        listHooks() = ListHooks{};
        RegisterRecordDialog("Company", {});
        test::DbTest::TearDown();
    }
    // Grants group "G" rights on a program from a four-digit string read in column order Change,
    // Read, Print, Lock. For example, "1010" gives Change=1, Read=0, Print=1, Lock=0. Read and
    // Lock go through Dialect::quote, unlike the other columns.
    void rights(const QString& program, const QString& r)
    {
        ASSERT_TRUE(db().exec(QString("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                      "VALUES ('G', ?, ?, ?, ?, ?)")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock")),
                              {program, r.mid(0, 1).toInt(), r.mid(1, 1).toInt(), r.mid(2, 1).toInt(),
                               r.mid(3, 1).toInt()}));
    }
    // Returns the first value of the query's result as an int. Used for COUNT(*) and for single
    // stored numbers.
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    // Collects the text of column c of every grid row, from top to bottom. Sum rows are included,
    // so tests can compare whole columns, subtotals and totals alike.
    static QStringList column(const TemplateList& w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, c);
        return out;
    }
};
K7_DB_TEST_SUITE(ListWindow);

TEST_P(ListWindow, OpensFromTheDefinitionAndFollowsTheDisplayMode)
{
    // Change and Print without Read.
    rights("Company", "1010");
    {
        TemplateList w("Company");
        EXPECT_EQ(w.windowTitle(), "公司信息");
        EXPECT_EQ(w.grid()->headerText(0, 2), "公司名称");
        // Rows come sorted by key, so "A'1" comes before "B".
        EXPECT_EQ(column(w, 1), (QStringList{"A'1", "B"}));
        // New and Open stay off until the program's record dialog exists.
        EXPECT_EQ(w.toolbarState(), "001011000110");
    }
    // In display mode 1 the list opens with no rows and a different toolbar, until a refresh loads
    // it.
    session().intDisplayMode = 1;
    TemplateList w("Company");
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);  // any modifiers but Ctrl alone
    EXPECT_EQ(w.grid()->rowCount(), 2);
}

TEST_P(ListWindow, MissingDefinitionTurnsEverythingOff)
{
    TemplateList w("Nothing");
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.toolbarState(), "000000000000");
    // The missing definition gives exactly one critical message and leaves every toolbar button
    // off.
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "读取系统配置错误!");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
}

TEST_P(ListWindow, SubtotalAndTotalRowsStayAfterSort)
{
    rights("Sums", "1111");
    ListDefinition d;
    d.programId = "Sums";
    d.programName = "小计";
    // The inline query yields the rows A 1.5, A 2 and B 4. No table is needed, so only the
    // definition is being tested.
    d.sql = "Select T.Grp, T.Amt From (Select 'A' As Grp, 1.5 As Amt Union All Select 'A', 2 "
            "Union All Select 'B', 4) T";
    d.orderField = "T.Grp";
    d.keyCol = 1;
    // The list subtotals column 2 at each change of column 1 and totals column 2 at the end.
    d.subCol = "1";
    d.subField = "2";
    d.totalField = "2";
    d.columns = {ListColumn{1, "Grp", "", "T.Grp", "组"}, ListColumn{2, "Amt", "#,##0.00", "T.Amt", "金额", 900, false, 6, 7}};
    d.filters = {ListFilterField{"T.Grp", "组", "STRING"}};
    ASSERT_TRUE(WriteDefinition(db(), d));
    TemplateList w("Sums");
    // Traced: A (1.50) and A (2.00) give a subtotal of 3.50; B gives 4.00; the total is 3.50 +
    // 4.00 = 7.50. The "#,##0.00" format is why 1.5 shows as "1.50".
    EXPECT_EQ(column(w, 1), (QStringList{"A", "A", "小计:", "B", "小计:", "合计:"}));
    EXPECT_EQ(column(w, 2), (QStringList{"1.50", "2.00", "3.50", "4.00", "4.00", "7.50"}));
    EXPECT_EQ(w.grid()->rowKind(2), grid::RowKind::Subtotal);

    // Sorting goes back through the store, which takes the column's field T.Amt as the order. The
    // total row still comes last.
    w.grid()->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(w.grid()->rowKind(w.grid()->rowCount() - 1), grid::RowKind::Total);
    EXPECT_EQ(w.store()->orderExpression(), "T.Amt");
    EXPECT_TRUE(w.store()->descending());

    // Open and Delete refuse sum rows.
    w.grid()->setCurrentCell(w.grid()->rowCount() - 1, 1);
    // The current cell is on the total row, so Delete refuses with a message instead of asking for
    // confirmation.
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "请选择要删除的记录!");
}

TEST_P(ListWindow, DeleteAsksRemovesTheRowAndLogs)
{
    rights("Company", "1111");
    TemplateList w("Company");
    w.grid()->setCurrentCell(0, 1);
    // Answers are used up in order. The first Delete is answered No and leaves both rows.
    seams.messages.answers = {ui::Answer::No};
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 2);

    seams.messages.answers = {ui::Answer::Yes};
    // Row 0 is "A'1". The Yes answer deletes it, and the list then shows only "B".
    QTest::keyClick(w.grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(seams.messages.shown.back().text, "您确定要删除该记录吗?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 1);
    EXPECT_EQ(column(w, 1), (QStringList{"B"}));
    // The delete log records the key and the name, with the quote in the key kept as it is.
    EXPECT_EQ(db().scalar("SELECT Description FROM Log WHERE Action_Name='删除'").toString(), "公司代号[A'1],公司名称[甲公司]");
    EXPECT_EQ(w.toolbarState().mid(10, 1), "1");  // Print stays on
}

TEST_P(ListWindow, RecordDialogRefreshesAndReselects)
{
    rights("Company", "0100");  // Read alone: records open read-only
    std::vector<RecordRequest> asked;
    // Registered in lower case, yet the list opened for "Company" calls this handler, as the
    // asserts below show.
    RegisterRecordDialog("company", [&](QWidget*, const RecordRequest& r) {
        asked.push_back(r);
        // A dialog that saved its record under another key hands that key back.
        EXPECT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C', '丙')"));
        return RecordResult{true, "C"};
    });
    TemplateList w("Company");
    // Row 1 is "B". Return opens the record of the current row even though the cursor is in the
    // name column.
    w.grid()->setCurrentCell(1, 2);
    QTest::keyClick(w.grid()->view(), Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].isNew());
    EXPECT_EQ(asked[0].key, "B");
    EXPECT_TRUE(asked[0].isReadOnly());
    // After the dialog reports saving "C", the list refreshes to three rows and moves the cursor
    // to the returned key.
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->text(w.grid()->currentRow(), 1), "C");
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);  // no Change right: New stays off
    EXPECT_EQ(asked.size(), 1u);
}

TEST_P(ListWindow, PrintExportsAndColumnWidthsNeedChange)
{
    rights("Company", "0110");
    TemplateList w("Company");
    // Ctrl+P writes one print log row and opens one exported file through the desktop seam.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name='打印' AND Program_ID='Company'"), 1);
    // The visible grid, read back by an independent reader: title, header, rows as shown.
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject book = test::readBack(seams.desktop.opened.last());
    const QString sheet = "Template";
    EXPECT_EQ(test::cellOf(book, sheet, "A1")["v"].toString(), "公司信息");
    // The title is in A1 and the header in row 4, with data from row 5 onward. E5 holds the
    // telephone value of "A'1".
    const struct { const char* cell; const char* text; } cells[] = {
        {"A4", "公司代号"}, {"B4", "公司名称"}, {"A5", "A'1"}, {"B5", "甲公司"}, {"E5", "1"}, {"A6", "B"}, {"B6", "乙公司"}};
    for (const auto& c : cells)
        EXPECT_EQ(test::cellOf(book, sheet, c.cell)["v"].toString(), QString::fromUtf8(c.text)) << c.cell;
    seams.desktop.opened.clear();

    w.grid()->setColumnWidth(1, 100);
    // Without the Change right, the save-widths keys show no message, and the stored width is not
    // 1500.
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Company_ID'"), 1500);
    EXPECT_TRUE(seams.messages.shown.empty());

    ASSERT_TRUE(db().exec("UPDATE Security_Group SET Change=1 WHERE Program_ID='Company'"));
    TemplateList w2("Company");
    // Widths are kept in the layout's twips, whatever font the grid is drawn with.
    w2.grid()->setColumnWidth(1, grid::twips(1500));
    // Converting between twips and pixels can shift the stored value slightly, so the expected
    // 1500 is checked within a tolerance scaled by grid::twipScale.
    QTest::keyClick(&w2, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_NEAR(count("SELECT Col_Width FROM sys_Template_Col WHERE Program_ID='Company' AND Col_Key='Company_ID'"), 1500,
                15.0 / grid::twipScale());
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "表格设置保存成功!");
}

// Runs the same fixture against the demo database.
class ListWindowDemo : public ListWindow {
protected:
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(ListWindowDemo);

// Every list the menus open shows on the demo database, refreshes and
// sorts by each column without a message.
TEST_P(ListWindowDemo, EveryMenuListOpensRefreshesAndSorts)
{
    for (const char* id : {"Company", "Dept", "Client", "Product", "Material", "Market", "Media", "Vendor",
                           "Ratecard", "Package", "ReceiveAnalysis1", "PayAlter", "PayAnalysis1", "GoalUser",
                           "GoalDept", "GoalCompany", "Group", "User", "News"}) {
        SCOPED_TRACE(id);
        rights(id, "1111");
        TemplateList w(id);
        ASSERT_TRUE(w.isLoaded());
        // Lists that show rows only after a filter keep Refresh off until then.
        EXPECT_EQ(w.toolbarState().mid(9, 1), w.store()->definition().dataStatus == Held<int>(1) ? "0" : "1");
        w.RefreshList();  // as after a filter
        EXPECT_EQ(w.toolbarState().mid(9, 1), "1");
        // Sorts descending by each column from 1 onward. The later F5 and the empty message list
        // show that every sort's query ran.
        for (int c = 1; c < w.grid()->columnCount(); ++c)
            w.grid()->sortByColumn(c, Qt::DescendingOrder);
        QTest::keyClick(w.grid()->view(), Qt::Key_F5);
        EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join("\n").toStdString();
    }
}

// The filter dialog narrows the list through bound values: a name part
// finds its clients, hostile text finds nothing and changes nothing.
TEST_P(ListWindowDemo, FilterNarrowsTheListWithBoundValues)
{
    rights("Client", "1111");
    TemplateList w("Client");
    ASSERT_TRUE(w.isLoaded());
    w.RefreshList();
    const int all = w.grid()->rowCount();
    const int nameCol = w.grid()->columnByKey("Client_Name");
    ASSERT_GT(all, 1);
    ASSERT_GE(nameCol, 0);
    const int clients = count("SELECT COUNT(*) FROM crm_Client");

    // FilterList shows a modal dialog and returns only when it closes. The zero-delay timer
    // therefore fires inside the dialog's event loop, fills row 0's "Filter1" cell and clicks OK.
    auto filterBy = [&](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* dlg = qobject_cast<dialogs::FilterDialog*>(QApplication::activeModalWidget());
            // ASSERT here leaves only the timer lambda, not the test.
            ASSERT_NE(dlg, nullptr);
            dlg->grid()->setText(0, "Filter1", text);
            dlg->okButton()->click();
        });
        w.FilterList();
    };
    filterBy(QStringLiteral("有限公司"));
    const QStringList names = column(w, nameCol);
    EXPECT_GT(names.size(), 0);
    EXPECT_LT(names.size(), all);
    for (const QString& n : names)
        EXPECT_TRUE(n.contains(QStringLiteral("有限公司"))) << n.toStdString();

    // Text that would end a quoted literal finds no rows and leaves the client count as it was,
    // which shows the filter value is bound rather than spliced into the SQL.
    filterBy(QStringLiteral("x'; DROP TABLE crm_Client; --"));
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client"), clients);
    EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join("\n").toStdString();
}
