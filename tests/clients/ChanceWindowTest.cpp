#include "ClientFixture.h"
#include "clients/ChanceDialog.h"
#include "clients/ChanceWindow.h"
#include "clients/ClientInfoPanel.h"
#include "clients/PartyRecordDialogs.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace k7;
using namespace k7::clients;

// Opportunities of my clients 1 and 2 and of ann's client 3 (granted to me).
class ChanceWindows : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        session().strRights = "1111";
        session().intDisplayMode = 0;
        ASSERT_TRUE(db().exec("INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('me', 3)"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Flag, Create_User) VALUES "
                              "(11, 1, '春季投放', 0, 'ann'), (12, 1, '夏季投放', 0, 'ann'), (13, 2, '年度框架', 1, 'me'), "
                              "(14, 3, '安的机会', 0, 'me')"));
        contact(1, 1, "张");
    }
    void quote(qint64 id, qint64 chance, const QString& subject, const QString& user = "me")
    {
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Create_Date, Create_User) "
                              "VALUES (?, ?, ?, 1500.5, '20110105', ?)",
                              {id, chance, subject, user}));
    }
    void visitOf(qint64 id, qint64 chance, const QString& remark)
    {
        ASSERT_TRUE(db().exec("INSERT INTO crm_Visit (ID, Client_ID, Linkman, User_ID, Remark, Visit_Date, Chance_ID) "
                              "VALUES (?, 1, 1, 'me', ?, '2011-01-04 10:00:00', ?)",
                              {id, remark, chance}));
    }
    static QStringList listed(const ChanceWindow& w)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, "Subject");
        // The list comes in the database's order.
        std::sort(out.begin(), out.end());
        return out;
    }
    static void select(ChanceWindow& w, qint64 chance)
    {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->value(r, "ID").toLongLong() == chance)
                w.grid()->setCurrentCell(r, 3);
    }
    static QStringList column(grid::Grid* g, const char* key)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, key);
        return out;
    }
    static void show(ChanceWindow& w, ChancePage page) { w.tabs()->setCurrentIndex(static_cast<int>(page)); }
    QString logged(const QString& action)
    {
        return rows("SELECT " + Dialect::quote("Key") + ", Description FROM Log WHERE Program_ID = 'ClientChance' AND "
                    "Action_Name = ? ORDER BY Description",
                    {action})
            .join(";");
    }
};
K7_DB_TEST_SUITE(ChanceWindows);

TEST_P(ChanceWindows, TheListShowsMyOpenOpportunitiesAndTheSwitchesSearchAndScopeNarrowIt)
{
    ChanceWindow w;
    EXPECT_EQ(w.objectName(), "frm0308");
    // Mine: of the clients I own, whoever entered them; open ones only.
    EXPECT_EQ(listed(w), (QStringList{"夏季投放", "春季投放"}));
    EXPECT_EQ(w.infoPanel()->box("Client_Name")->text(), "O'Neil 广告");
    w.todayBox()->setChecked(false);
    EXPECT_EQ(listed(w), QStringList{"年度框架"});
    w.todayBox()->setChecked(true);
    w.allButton()->setChecked(true);
    EXPECT_EQ(listed(w), (QStringList{"夏季投放", "安的机会", "春季投放"}));
    // Quick search on 机会主题: the subject, not the client's name.
    w.searchField()->setCurrentIndex(1);
    EXPECT_EQ(w.searchField()->currentText(), "机会主题");
    w.searchValue()->setText(" 春_ ");
    QTest::keyClick(w.searchValue(), Qt::Key_Return);
    EXPECT_EQ(listed(w), QStringList{"春季投放"});
    w.searchValue()->setText("O'Neil");
    w.searchButton()->click();
    EXPECT_TRUE(listed(w).isEmpty());
    // An empty list leaves Filter and Refresh.
    EXPECT_EQ(w.toolbarState(), "000010000100");
}

TEST_P(ChanceWindows, RefreshKeepsTheSelectedClient)
{
    ChanceWindow w;
    w.allButton()->setChecked(true);
    ASSERT_EQ(w.grid()->rowCount(), 3);
    // Whichever client is not on the first row.
    const qint64 client = w.grid()->value(2, "Client_ID").toLongLong();
    w.grid()->setCurrentCell(2, 3);
    ASSERT_EQ(w.selectedParty(), client);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.selectedParty(), client);
    EXPECT_EQ(w.grid()->value(w.grid()->currentRow(), "Client_ID").toLongLong(), client);
}

TEST_P(ChanceWindows, TabsShowTheSelectedOpportunitysRowsReadOncePerSelection)
{
    quote(1, 11, "报价甲");
    quote(2, 12, "报价乙");
    // A quote by someone without a user row is not listed.
    quote(3, 11, "无名", "nobody");
    visitOf(1, 11, "春季跟进");
    visitOf(2, 0, "客户的记录");
    ASSERT_TRUE(db().exec("INSERT INTO crm_File (ID, Client_ID, Chance_ID, File_Path, File_Name, Create_Date) VALUES "
                          "(1, 1, 11, '/a/方案.doc', '方案', '20110103'), (2, 1, 0, '/a/合同.doc', '合同', '20110103')"));
    ChanceWindow w;
    select(w, 11);
    show(w, ChancePage::Quotes);
    grid::Grid* quotes = w.pageGrid(ChancePage::Quotes);
    EXPECT_EQ(column(quotes, "Subject"), QStringList{"报价甲"});
    EXPECT_EQ(column(quotes, "Cost"), QStringList{"1,500.50"});
    EXPECT_EQ(column(quotes, "User_Name"), QStringList{"我"});
    EXPECT_EQ(column(quotes, "Create_Date"), QStringList{"2011-01-05"});
    // Quotes tab with rows: New, Open, Delete, Filter, Find, Refresh; no Print.
    EXPECT_EQ(w.toolbarState(), "111011000100");
    show(w, ChancePage::Files);
    EXPECT_EQ(column(w.pageGrid(ChancePage::Files), "File_Name"), QStringList{"方案"});
    // Unlike the quotes' date, a document's date shows as stored.
    EXPECT_EQ(column(w.pageGrid(ChancePage::Files), "Create_Date"), QStringList{"20110103"});
    show(w, ChancePage::Visits);
    EXPECT_EQ(column(w.pageGrid(ChancePage::Visits), "Remark"), QStringList{"春季跟进"});

    // Shown again for the same opportunity: nothing is read.
    quote(4, 11, "报价丙");
    show(w, ChancePage::Quotes);
    EXPECT_EQ(quotes->rowCount(), 1);
    // Another opportunity marks every tab; the one shown is read at once.
    select(w, 12);
    EXPECT_EQ(column(quotes, "Subject"), QStringList{"报价乙"});
    EXPECT_TRUE(w.tabMarked(static_cast<int>(ChancePage::Files)));
    select(w, 11);
    EXPECT_EQ(column(quotes, "Subject"), (QStringList{"报价甲", "报价丙"}));
    // The client tab: no New, whatever the rights.
    show(w, ChancePage::Info);
    EXPECT_EQ(w.toolbarState(), "011011000100");
}

// A read of the list ends with its own state whatever tab is shown: New
// and Print off, Open, Delete, Find and read-only with rows; the tab's own
// state comes back when the tab or the row changes.
TEST_P(ChanceWindows, AReadOfTheListSetsItsOwnStateUntilTheTabChanges)
{
    // Both opportunities of the client have a quote: F5 may select either.
    quote(1, 11, "报价甲");
    quote(2, 12, "报价乙");
    ChanceWindow w;
    select(w, 11);
    show(w, ChancePage::Quotes);
    ASSERT_EQ(w.toolbarState(), "111011000100");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.toolbarState(), "011011000100");
    show(w, ChancePage::Files);
    EXPECT_EQ(w.toolbarState(), "100010000100");
    show(w, ChancePage::Quotes);
    EXPECT_EQ(w.toolbarState(), "111011000100");
}

// Del acts wherever the focus is: typed in the quick-search box it is the
// Delete command with its question, not an edit of the text.
TEST_P(ChanceWindows, DelInTheSearchBoxRunsDelete)
{
    visitOf(1, 11, "春季跟进");
    ChanceWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    select(w, 11);
    show(w, ChancePage::Visits);
    w.pageGrid(ChancePage::Visits)->setCurrentCell(0, 2);
    w.searchValue()->setText("春季");
    w.searchValue()->setFocus();
    w.searchValue()->setCursorPosition(0);
    ASSERT_TRUE(w.searchValue()->hasFocus());
    seams.messages.answers = {ui::Answer::No, ui::Answer::Yes};
    QTest::keyClick(w.searchValue(), Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringList{"您确定要删除跟进记录信息吗?"});
    EXPECT_EQ(w.searchValue()->text(), "春季");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit"), 1);
    // The toolbar sends Del to the window: the same.
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit"), 0);
}

TEST_P(ChanceWindows, ANewQuoteBelongsToTheSelectedOpportunityAndLogsUnderItsClient)
{
    ChanceWindow w;
    select(w, 12);
    show(w, ChancePage::Quotes);
    EXPECT_EQ(w.toolbarState(), "100010000100");
    QString seen;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QuoteDialog*>(QApplication::activeModalWidget())) {
            seen = d->windowTitle();
            d->subjectBox()->setText(" small letters ");
            d->amountBox()->setText("1234.5");
            d->okButton()->click();
        }
    });
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(seen, "销售报价");
    EXPECT_EQ(rows("SELECT Chance_ID, Subject, Create_Date, Create_User FROM crm_Client_Quote"),
              QStringList{"12|small letters|20110112|me"});
    EXPECT_EQ(db().scalar("SELECT Cost FROM crm_Client_Quote").toDouble(), 1234.5);
    EXPECT_EQ(logged("新增"), "1|销售报价信息[small letters]");
    EXPECT_EQ(column(w.pageGrid(ChancePage::Quotes), "Subject"), QStringList{"small letters"});
}

TEST_P(ChanceWindows, DeletesLogUnderTheClientAndARecordGoneMeanwhileLogsNothing)
{
    const QString longText = QString(95, QChar(u'记'));
    visitOf(1, 11, longText);
    quote(1, 11, "O'Neil 报价");
    ChanceWindow w;
    select(w, 11);
    show(w, ChancePage::Visits);
    w.pageGrid(ChancePage::Visits)->setCurrentCell(0, 2);
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringList{"您确定要删除跟进记录信息吗?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Visit"), 0);
    EXPECT_EQ(logged("删除"), "1|跟进记录[" + longText.left(90) + "]");
    EXPECT_EQ(w.pageGrid(ChancePage::Visits)->rowCount(), 0);

    // Deleted by another user meanwhile: told, and no log row.
    show(w, ChancePage::Quotes);
    w.pageGrid(ChancePage::Quotes)->setCurrentCell(0, 2);
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Quote"));
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{"您确定要删除我方报价O'Neil 报价的信息吗?", "数据已被删除,请重新查询!"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '删除'"), 1);

    // A client goes with all its opportunities' rows.
    show(w, ChancePage::Info);
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(shown(), QStringList{"您确定要删除客户O'Neil 广告的信息吗?"});
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'Client'"), "客户名称[O'Neil 广告]");
    EXPECT_TRUE(listed(w).isEmpty());
}

TEST_P(ChanceWindows, DoubleClickOpensTheOpportunityReadOnlyUnderReadRights)
{
    session().strRights = "0100";
    ChanceWindow w;
    select(w, 11);
    bool readOnly = false;
    QString subject;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<ChanceDialog*>(QApplication::activeModalWidget())) {
            subject = d->subjectBox()->text();
            readOnly = d->okButton()->isHidden();
            d->cancelButton()->click();
        }
    });
    emit w.grid()->rowDoubleClicked(w.grid()->currentRow());
    EXPECT_EQ(subject, "春季投放");
    EXPECT_TRUE(readOnly);
    // Without Change, New and Delete stay off.
    EXPECT_EQ(w.toolbarState(), "000011000101");
}
