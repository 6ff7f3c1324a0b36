// The follow-up windows and the client account view through their windows:
// the dialog's "今天" with a record at 14:30, the drill-down, who is listed,
// the log rows, F5 after a header sort, and the account view's export.
#include "FollowUpFixture.h"
#include "ReadBack.h"
#include "analysis/ClientAccountWindow.h"
#include "analysis/FollowUpWindow.h"
#include "analysis/Registration.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "support/Office.h"

#include <QComboBox>
#include <QHash>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

namespace k7::test {
namespace {

using namespace k7::analysis;

// One column's texts, top to bottom.
QStringList column(grid::Grid* g, const QString& key)
{
    // Rows are read in the grid's current display order, so after a header sort the list comes
    // back in the sorted order; an empty grid gives an empty list.
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

// TEST_P runs each test of this fixture once for each parameter that the K7_DB_TEST_SUITE line
// below instantiates. The helpers open the condition dialog and count log rows.
class FollowUpWindowTest : public FollowUpDb {
protected:
    // Ctrl+D, the period preset chosen, 确定.
    void confirm(FollowUpWindow& w, int period)
    {
        // The dialog object is taken from the window before the key press, so the queued lambda
        // has a pointer to work on.
        ConditionDialog* d = w.dialog();
        // The zero-delay timer is queued before Ctrl+D is pressed, so it runs from the event loop
        // while the dialog is open. It sets the period and clicks OK without any user input.
        QTimer::singleShot(0, d, [d, period] {
            // The period is an index into the preset list; the tests pass 1 for 今天 and 0 for 全部.
            d->cboPeriod->setCurrentIndex(period);
            d->cmdOk->click();
        });
        QTest::keyClick(w.grid()->view(), Qt::Key_D, Qt::ControlModifier);
    }
    int logRows(const QString& program, const char* action)
    {
        // The action is passed as UTF-8 because names such as "浏览" are written as narrow string
        // literals. The result is the count of matching Log rows for one program.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Program_ID=? AND Action_Name=?"),
                           {program, QString::fromUtf8(action)})
            .toInt();
    }
};

TEST_P(FollowUpWindowTest, TodayCountsTheRecordOfTwoThirtyAndDrillsDownToIt)
{
    // There is one case per side, client and vendor, and each is checked against its own names,
    // counts and drill-down remark.
    const struct {
        const FollowUpSide* side;
        QStringList names;     // listed, by name
        QStringList today;     // 联系次数 with 今天
        QString remark;        // the drill-down's record of the first row
    } cases[] = {
        {&clientFollowUp(), {"Alpha", "Charlie"}, {"1", ""}, QStringLiteral("今天下午拜访")},
        {&vendorFollowUp(), {"Vanguard", "Vista"}, {"1", ""}, QStringLiteral("下午到访")},
    };
    for (const auto& c : cases) {
        // The program name tags any failure, so a failure shows which side's window broke.
        SCOPED_TRACE(c.side->program.toStdString());
        FollowUpWindow w(*c.side);
        // Each character is one toolbar button's enabled flag. A fresh window with no rows has two
        // flags set.
        EXPECT_EQ(w.toolbarState(), "000010000100");
        // Before the first Filter, F5 reads and logs nothing.
        QTest::keyClick(w.grid()->view(), Qt::Key_F5);
        // No rows means no query ran, and the next check shows that nothing was logged either.
        EXPECT_EQ(w.grid()->rowCount(), 0);
        EXPECT_EQ(logRows(c.side->program, "浏览"), 0);

        confirm(w, 1);  // 今天
        // A user's own client without a grant row (Bravo, Vortex) is not listed.
        EXPECT_EQ(column(w.grid(), c.side->name), c.names);
        // Alpha has one contact today. Charlie is still listed, but its 联系次数 is empty because no
        // contact falls in today's period.
        EXPECT_EQ(column(w.grid(), QStringLiteral("Num")), c.today);
        // The filter run writes exactly one 浏览 row.
        EXPECT_EQ(logRows(c.side->program, "浏览"), 1);
        // Find, Print and Refresh with rows; the rights may change, so not read-only.
        EXPECT_EQ(w.toolbarState(), "000011000110");

        QStringList drilled;
        // The showDetail hook is replaced so the test can capture the detail grid's Remark column
        // instead of having the window displayed.
        w.showDetail = [&](FollowUpDetail& d) { drilled = column(d.grid(), QStringLiteral("Remark")); };
        // This selects the first listed row (Alpha or Vanguard), which is the row the Return key
        // drills into.
        w.grid()->setCurrentCell(0, 1);
        QTest::keyClick(w.grid()->view(), Qt::Key_Return);
        EXPECT_EQ(drilled, QStringList{c.remark});
        w.close();
    }
}

TEST_P(FollowUpWindowTest, RefreshAfterAHeaderSortListsByNameAgain)
{
    FollowUpWindow w(clientFollowUp());
    confirm(w, 0);  // 全部
    const QStringList byName{"Alpha", "Charlie"};
    // This is an ASSERT because the sort and F5 checks that follow depend on this starting order.
    ASSERT_EQ(column(w.grid(), QStringLiteral("Client_Name")), byName);
    // A header sort reorders only the rows already shown; it does not reread the data.
    w.grid()->sortByColumn(w.grid()->columnByKey(QStringLiteral("Client_Name")), Qt::DescendingOrder);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Client_Name")), (QStringList{"Charlie", "Alpha"}));
    // F5 reruns the last conditions, and the result comes back in name order rather than keeping
    // the header sort.
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Client_Name")), byName);
    // Every run, the F5 included, leaves one row.
    EXPECT_EQ(logRows(QStringLiteral("ClientContactAnalysis"), "浏览"), 2);
}

// The menu commands' window names make these windows.
TEST_P(FollowUpWindowTest, TheCommandsOpenTheFollowUpAndAccountWindows)
{
    // This stub registry keeps only the window factories by name. The other hooks do nothing, and
    // there is no owner widget.
    struct Registry : core::WindowRegistry {
        QHash<QString, Factory> windows;
        void setWindow(const QString& name, Factory make) override { windows.insert(name, std::move(make)); }
        void setOpener(const QString&, std::function<void()>) override {}
        void setGenericList(std::function<QWidget*(const QString&)>) override {}
        QWidget* owner() const override { return nullptr; }
    } registry;
    registerWindows(registry);
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {{"frm0304", "客户跟进分析"}, {"frm0404", "供应商跟进分析"}, {"frmClientAccount", "客户账户信息"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(registry.windows.contains(QLatin1String(c.name))) << c.name;
        // Each factory is called with a null parent, and unique_ptr deletes the widget at the end
        // of each iteration.
        std::unique_ptr<QWidget> w(registry.windows.value(QLatin1String(c.name))(nullptr));
        // The object name must equal the command's window name that was used to register it.
        EXPECT_EQ(w->objectName(), QLatin1String(c.name));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    }
}

K7_DB_TEST_SUITE(FollowUpWindowTest);

// The fixture sets up one paying client and two clients with no order lines, across two companies.
// It also gives the ADMIN group a read-and-print right on Account.
class ClientAccountWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The session is ADMIN with every client, so no client grant narrows the list.
        session().strUserID = "ann";
        session().strGroupID = "ADMIN";
        session().blnAllClients = true;
        for (const char* sql : {
                 "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('A1', '甲公司')",
                 "INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('B2', '乙公司')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (1, 'Quiet', 'B2')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (2, 'Paid', 'A1')",
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID) VALUES (3, 'Another', 'B2')",
                 "INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('O2', 2)",
                 "INSERT INTO ad_Order_Payment (ID, Order_ID, Cost) VALUES (21, 'O2', 1000)",
                 "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost, Cost_Balance) VALUES (2, 2, 600, 400)",
                 "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2, 21, 400)",
                 "DELETE FROM Security_Group WHERE Group_ID = 'ADMIN' AND Program_ID = 'Account'",
                 "INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                 "VALUES ('ADMIN', 'Account', 0, 1, 1, 0)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    // Each row becomes the six listed columns' display texts joined by '|', so the formatting of
    // amounts is compared too.
    QStringList shown(grid::Grid* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (const char* k : {"Company_Name", "Client_Name", "Cost1", "Cost2", "Cost3", "Cost4"})
                cells << g->text(r, QString::fromLatin1(k));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(ClientAccountWindowTest, ListsAmountsLogsEachLoadAndExports)
{
    // The app path is set before the window is built.
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    // Construction alone loads the rows; no dialog is opened.
    ClientAccountWindow w;
    const QStringList texts = shown(w.grid());
    ASSERT_EQ(texts.size(), 3);
    // Company A1's client comes first, followed by the two B2 clients by name.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("甲公司|Paid|1,000"))) << texts[0].toStdString();
    EXPECT_EQ(column(w.grid(), QStringLiteral("Client_Name")), (QStringList{"Paid", "Another", "Quiet"}));
    // Raw values are checked as well as texts: 1000 receivable, 600 and 400 from the balance row,
    // and 200 in Cost3.
    EXPECT_EQ(w.grid()->value(0, QStringLiteral("Cost1")).toDouble(), 1000.0);
    EXPECT_EQ(w.grid()->value(0, QStringLiteral("Cost2")).toDouble(), 600.0);
    EXPECT_EQ(w.grid()->value(0, QStringLiteral("Cost3")).toDouble(), 200.0);
    EXPECT_EQ(w.grid()->value(0, QStringLiteral("Cost4")).toDouble(), 400.0);
    // Without lines or receipts: nothing received or receivable, 0 owed.
    EXPECT_TRUE(w.grid()->text(2, QStringLiteral("Cost1")).isEmpty());
    EXPECT_EQ(w.grid()->value(2, QStringLiteral("Cost4")).toDouble(), 0.0);
    const auto browse = [&] {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Program_ID='Account' AND Action_Name=?"),
                           {QStringLiteral("浏览")})
            .toInt();
    };
    // The load done at construction counts as one browse.
    EXPECT_EQ(browse(), 1);

    w.grid()->sortByColumn(w.grid()->columnByKey(QStringLiteral("Client_Name")), Qt::AscendingOrder);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Client_Name")), (QStringList{"Another", "Paid", "Quiet"}));
    // F5 reloads in the load order, undoing the name sort, and logs a second browse.
    QTest::keyClick(w.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(column(w.grid(), QStringLiteral("Client_Name")), (QStringList{"Paid", "Another", "Quiet"}));
    EXPECT_EQ(browse(), 2);

    // Print exports the grid and writes no log row.
    QTest::keyClick(w.grid()->view(), Qt::Key_P, Qt::ControlModifier);
    // seams.desktop.opened records each file the window asked the desktop to open; exactly one
    // file means one export.
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Action_Name=?"), {QStringLiteral("打印")}).toInt(),
              0);
    // The exported workbook is read back as JSON. It has a "sheets" array of names, and cellOf
    // returns a cell object whose "v" holds its value.
    const QJsonObject book = readBack(seams.desktop.opened[0]);
    const QString sheet = book["sheets"].toArray().first().toString();
    QStringList cells;
    // A title block above the header row, then the rows.
    for (int row = 1; row <= 8; ++row)
        for (char col : {'A', 'B', 'C', 'D', 'E', 'F'})
            cells << cellOf(book, sheet, QString(QChar(col)) + QString::number(row)).value("v").toVariant().toString();
    EXPECT_TRUE(cells.contains(QStringLiteral("累计应收金额"))) << cells.join(',').toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("Paid"))) << cells.join(',').toStdString();
    // The amounts as the grid shows them; owed 0 without lines or receipts.
    for (const char* amount : {"1,000.00", "600.00", "200.00", "400.00", "0.00"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(amount))) << amount << ": " << cells.join(',').toStdString();
    // Quiet, the row without amounts, must also show in the exported file.
    EXPECT_TRUE(calcShows(seams.desktop.opened[0], {QStringLiteral("Quiet")}));
}

K7_DB_TEST_SUITE(ClientAccountWindowTest);

} // namespace
} // namespace k7::test
