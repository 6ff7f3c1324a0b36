/*
 * Tests the client workspace window: its client list and info panel, the per-client tabs, the
 * toolbar state string, opening records by double click, order totals, new and delete commands,
 * the weekly report and menu registration. Each test builds a ClientWorkspace over the fixture's
 * database and drives it through widget clicks, key presses and emitted signals. It then checks
 * grid text, panel boxes, toolbar state, database rows and the messages shown. A modal dialog is
 * answered by a zero-delay single-shot timer queued before the action that opens it; the timer
 * fires inside the dialog's event loop. Message answers are taken in order from
 * seams.messages.answers, and files handed to the desktop are collected in seams.desktop.opened.
 */
#include "ClientFixture.h"
#include "ReadBack.h"
#include "clients/ClientDialog.h"
#include "clients/ClientInfoPanel.h"
#include "clients/ClientWorkspace.h"
#include "clients/PartyRecordDialogs.h"
#include "clients/Registration.h"
#include "clients/WeeklyReportDialog.h"
#include "dialogs/ListFeed.h"
#include "dialogs/ProgressWindow.h"
#include "core/WindowRegistry.h"
#include "lists/ListHooks.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::clients;

// Before each test the fixture grants every right and points paths at the application folder and a
// fresh temporary folder; the helpers read the workspace grids by column key.
class ClientWindows : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // All four rights positions are set. The double-click test replaces this with "0100",
        // which its cases call "Read alone".
        session().strRights = "1111";
        session().strAppPath = QStringLiteral(K7_APP_DIR);
        // Files such as the weekly report are written under the QTemporaryDir member, which
        // removes its folder when the fixture is destroyed.
        session().strTempPath = tmp.path();
        session().intDisplayMode = 0;
    }
    void TearDown() override
    {
        // Registering an empty function clears the "ClientChance" handler. One test registers a
        // lambda that captures its locals by reference, and that lambda must not outlive the test.
        lists::RegisterRecordDialog("ClientChance", {});
        ClientFixture::TearDown();
    }
    // Returns the names in the grid's current row order, so sorted or filtered lists can be
    // compared directly; it is empty when the grid has no rows.
    static QStringList listed(const ClientWorkspace& w)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, "Client_Name");
        return out;
    }
    // Every matching row is made current in turn, so with duplicate names the last one wins; with
    // no match the selection is left as it was.
    static void select(ClientWorkspace& w, const QString& name)
    {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->text(r, "Client_Name") == name)
                w.grid()->setCurrentCell(r, 1);
    }
    static QStringList column(grid::Grid* g, const char* key)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, key);
        return out;
    }
    // Relies on each ClientPage value being the index of its tab in tabs().
    static void show(ClientWorkspace& w, ClientPage page) { w.tabs()->setCurrentIndex(static_cast<int>(page)); }
    QTemporaryDir tmp;
};
K7_DB_TEST_SUITE(ClientWindows);

TEST_P(ClientWindows, TheListOpensOnMyClientsForTodayAndKeepsTheSelectionOnRefresh)
{
    // With no interaction, the list is filtered to the user's own clients whose next contact date
    // is today.
    ClientWorkspace w;
    EXPECT_EQ(w.objectName(), "frm0301");
    EXPECT_EQ(listed(w), QStringList{"O'Neil 广告"});
    EXPECT_TRUE(w.ownButton()->isChecked());
    EXPECT_EQ(w.todayBox()->text(), "今天需联系客户");
    // The panel shows the client with its owner's name and masked dates.
    ClientInfoPanel* panel = w.infoPanel();
    EXPECT_EQ(panel->box("Client_Name")->text(), "O'Neil 广告");
    EXPECT_EQ(panel->box("Create_User")->text(), "我");
    EXPECT_EQ(panel->ownerId(), "me");
    EXPECT_EQ(panel->box("Date1")->text(), "2011-01-12");
    EXPECT_EQ(panel->box("Create_Date")->text(), "2011-01-03");
    EXPECT_TRUE(panel->activeBox()->isChecked());
    EXPECT_TRUE(panel->factBox()->isChecked());
    EXPECT_TRUE(panel->box("Tel")->isReadOnly());

    // Unticking the today filter leaves only the own-clients filter, which lets the second client
    // in.
    w.todayBox()->click();
    // In name order.
    EXPECT_EQ(listed(w), (QStringList{"100%_传媒", "O'Neil 广告"}));
    // The quick search looks in the chosen field only; the apostrophe is data.
    w.searchField()->setCurrentIndex(1);
    w.searchValue()->setText("o'neil");
    w.searchButton()->click();
    EXPECT_EQ(listed(w), QStringList{"100%_传媒"});
    EXPECT_EQ(panel->box("Client_Name")->text(), "100%_传媒");
    EXPECT_FALSE(panel->activeBox()->isChecked());
    // An empty value followed by Search restores the unfiltered list.
    w.searchValue()->clear();
    w.searchButton()->click();
    // F5 keeps the selected client.
    select(w, "100%_传媒");
    QTest::keyClick(&w, Qt::Key_F5);
    // Client 2 is "100%_传媒"; F5 rereads the list and moves back to it.
    EXPECT_EQ(w.selectedClient(), 2);
    EXPECT_EQ(listed(w).size(), 2);

    // An empty list empties the panel and leaves the information tab's state.
    w.searchField()->setCurrentIndex(0);
    w.searchValue()->setText("无此客户");
    w.searchButton()->click();
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(panel->box("Client_Name")->text(), "");
    // By the position map in the later tests, "100010000100" is New, Filter and Refresh only.
    show(w, ClientPage::Orders);
    EXPECT_EQ(w.toolbarState(), "100010000100");
}

// Beyond the first rows the list reads on to the selected client only when
// the list still holds it.
TEST_P(ClientWindows, ARefreshFindsTheSelectedClientBeyondTheFirstRows)
{
    // Adds 450 clients with ids 100 to 549, named 批量000 to 批量449, owned by "me" and due today, so
    // the list runs past its first read.
    for (int i = 0; i < 450; ++i)
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name, Create_User, Date1) VALUES (?, ?, 'me', '20110112')",
                              {100 + i, QStringLiteral("批量%1").arg(i, 3, 10, QLatin1Char('0'))}));
    ClientWorkspace w;
    // Reads every row so that the last client can be selected; 批量449 gets id 100 + 449 = 549.
    w.feed()->fetchAll();
    select(w, "批量449");
    ASSERT_EQ(w.selectedClient(), 549);
    // After a refresh only the first rows are read again, so finding 549 requires the feed to read
    // on.
    w.refresh();
    EXPECT_EQ(w.selectedClient(), 549);
    EXPECT_EQ(w.infoPanel()->box("Client_Name")->text(), "批量449");
    // Gone from the list: the first row, and the rest is not read for it.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Date1 = '' WHERE Client_ID = 549"));
    w.refresh();
    EXPECT_EQ(w.grid()->currentRow(), 0);
    // The feed stays incomplete, which shows the refresh did not read the rest of the list looking
    // for a missing client.
    EXPECT_FALSE(w.feed()->isComplete());
}

TEST_P(ClientWindows, TabsAreReadOncePerClientAndGiveTheirOwnState)
{
    // Every client is made due today so both appear in the list.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Date1 = '20110112'"));
    // Adds ten contacts for client 1 with sex codes cycling 0, 1, 2 and only the fifth marked
    // main; lines below show code 0 as blank, 1 as 男 and 2 as 女.
    for (int i = 0; i < 10; ++i)
        contact(10 + i, 1, QStringLiteral("甲%1").arg(i), i % 3, i == 4 ? 1 : 0);
    contact(30, 2, "乙一", 1, 1);
    contact(31, 2, "乙二", 2);
    ClientWorkspace w;
    ASSERT_EQ(listed(w), (QStringList{"100%_传媒", "O'Neil 广告"}));
    select(w, "O'Neil 广告");
    show(w, ClientPage::Contacts);
    grid::Grid* contacts = w.pageGrid(ClientPage::Contacts);
    ASSERT_EQ(contacts->rowCount(), 10);
    EXPECT_EQ(column(contacts, "Sex").mid(0, 3), (QStringList{"", "男", "女"}));
    EXPECT_TRUE(contacts->isChecked(4, contacts->columnByKey("Flag")));
    EXPECT_FALSE(contacts->isChecked(3, contacts->columnByKey("Flag")));
    // Relation tab with rows: New, Open, Delete, Filter, Find, Refresh and Print.
    EXPECT_EQ(w.toolbarState(), "111011000110");

    // With Contacts the shown tab, changing client rereads it at once, giving client 2's two
    // contacts.
    select(w, "100%_传媒");
    EXPECT_EQ(column(contacts, "LinkMan"), (QStringList{"乙一", "乙二"}));
    // Back on a tab already read for this client: nothing is read.
    contact(32, 2, "乙三");
    show(w, ClientPage::Info);
    // tabMarked reports a tab still to be read for the current client; showing Info read it, so
    // the mark is cleared.
    EXPECT_FALSE(w.tabMarked(static_cast<int>(ClientPage::Info)));
    show(w, ClientPage::Contacts);
    EXPECT_EQ(contacts->rowCount(), 2);
    // Another client marks every tab again.
    select(w, "O'Neil 广告");
    // On a client change every tab is marked, except the shown Contacts tab, which is read
    // straight away.
    EXPECT_TRUE(w.tabMarked(static_cast<int>(ClientPage::Info)));
    EXPECT_FALSE(w.tabMarked(static_cast<int>(ClientPage::Contacts)));

    // Business tabs: Filter and Refresh, Find and Print over their rows.
    show(w, ClientPage::OwnerChanges);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    // Moving to another client and back marks the tab again, so the new owner-change row is read
    // and Find and Print turn on.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Change (Client_ID, User_1, User_2, Change_Date) VALUES (1, 'ann', 'me', '20110102')"));
    select(w, "100%_传媒");
    select(w, "O'Neil 广告");
    EXPECT_EQ(w.toolbarState(), "000011000110");
    // An empty relation tab: New, Filter and Refresh.
    show(w, ClientPage::Files);
    EXPECT_EQ(w.toolbarState(), "100010000100");
}

// A double click on the list opens the client as the toolbar state of the
// tab shown allows: Open, or read-only alone; neither, nothing opens.
TEST_P(ClientWindows, ADoubleClickOnTheListOpensTheClientAsTheTabShownAllows)
{
    contact(1, 1, "张");
    // Each case gives the rights string, the tab shown before the double click, and whether a
    // dialog opens and whether it is read-only.
    const struct {
        const char* name;
        const char* rights;
        ClientPage page;
        bool opens;
        bool readOnly;
    } cases[] = {
        {"client tab with Change", "1111", ClientPage::Info, true, false},
        {"client tab with Read alone", "0100", ClientPage::Info, true, true},
        {"contacts with rows, Read alone", "0100", ClientPage::Contacts, true, true},
        {"documents without rows", "1111", ClientPage::Files, false, false},
        {"orders without rows, Read alone", "0100", ClientPage::Orders, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session().strRights = c.rights;
        // A fresh workspace per case makes the toolbar state reflect that case's rights.
        ClientWorkspace w;
        ASSERT_EQ(listed(w), QStringList{"O'Neil 广告"});
        show(w, c.page);
        bool opened = false, readOnly = false;
        // If no dialog opens, this timer runs during processEvents with no modal widget, so opened
        // stays false.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<ClientDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                // A read-only dialog is recognised by its hidden OK button.
                readOnly = d->okButton()->isHidden();
                d->cancelButton()->click();
            }
        });
        // The signal is emitted directly with the current row, without simulating a mouse double
        // click.
        emit w.grid()->rowDoubleClicked(w.grid()->currentRow());
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(readOnly, c.readOnly);
    }
}

TEST_P(ClientWindows, OrderTotalsStayLastAndYellowAfterAnySort)
{
    order("O1", 1, "1000");
    order("O2", 1, "2345.5");
    ClientWorkspace w;
    show(w, ClientPage::Orders);
    grid::Grid* g = w.pageGrid(ClientPage::Orders);
    // Two orders plus one total row.
    ASSERT_EQ(g->rowCount(), 3);
    // Amounts show thousands separators and two decimals: 1000 + 2345.5 gives the total 3,345.50.
    EXPECT_EQ(column(g, "Cost_Net"), (QStringList{"1,000.00", "2,345.50", "3,345.50"}));
    // Sorts each of three columns both ways, six sorts in all; after each, the total row must
    // still be row 2.
    for (const char* key : {"Cost_Net", "Order_ID", "Start_Date"})
        for (auto order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            g->sortByColumn(g->columnByKey(key), order);
            EXPECT_EQ(g->text(2, "Order_ID"), "合计:") << key;
            EXPECT_EQ(g->text(2, "Cost_Net"), "3,345.50");
            EXPECT_EQ(g->rowData(2).toInt(), 1);
        }
    const QVariant back = g->model()->data(g->model()->index(2, g->columnByKey("Cost_Net")), Qt::BackgroundRole);
    // The total row is painted light yellow.
    EXPECT_EQ(back.value<QColor>(), QColor(255, 255, 192));
    // Read again: one total row, not two.
    select(w, "O'Neil 广告");
    w.refresh();
    EXPECT_EQ(g->rowCount(), 3);
}

TEST_P(ClientWindows, NewOpensTheTabsDialogAndTheOpportunityDialogGoesByItsName)
{
    ClientWorkspace w;
    show(w, ClientPage::Contacts);
    EXPECT_EQ(w.pageGrid(ClientPage::Contacts)->rowCount(), 0);
    QString seen;
    // Clicks OK to save, then Cancel so the modal loop ends whether or not OK closed the dialog.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<ContactDialog*>(QApplication::activeModalWidget())) {
            seen = d->objectName();
            d->box("Linkman")->setText("新人");
            d->sexList()->setCurrentIndex(2);
            d->okButton()->click();
            d->cancelButton()->click();
        }
    });
    // Ctrl+N is New on the shown tab, here the contact dialog.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(seen, "frmClientContact");
    EXPECT_EQ(column(w.pageGrid(ClientPage::Contacts), "LinkMan"), QStringList{"新人"});
    EXPECT_EQ(column(w.pageGrid(ClientPage::Contacts), "Sex"), QStringList{"女"});

    // Tab 2 opens whatever dialog is registered for the opportunities.
    show(w, ClientPage::Chances);
    QStringList requests;
    // The handler stands in for the opportunities dialog. For a new record its hint is the client
    // id, here "1". It writes the row itself and returns success with key "7", after which the tab
    // is read again.
    lists::RegisterRecordDialog("ClientChance", [&](QWidget*, const RecordRequest& r) {
        requests << (r.isNew() ? "new:" + r.hint : "open:" + r.key);
        EXPECT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject) VALUES (7, 1, '春季')"));
        return RecordResult{true, "7"};
    });
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(requests, QStringList{"new:1"});
    EXPECT_EQ(column(w.pageGrid(ClientPage::Chances), "Subject"), QStringList{"春季"});
}

TEST_P(ClientWindows, DeletesAskTheirQuestionAndLogUnderTheClient)
{
    // Adds one contact, three visits with that contact and one order, all for client 1.
    contact(1, 1, "张");
    for (int i = 0; i < 3; ++i)
        visit(10 + i, 1, 1, "2011-01-04 10:00:00", "me", 1, QStringLiteral("记录%1").arg(i));
    order("O1", 1, "10");
    ClientWorkspace w;
    // The window is shown so it can become active and its focus checks later work.
    w.show();
    show(w, ClientPage::Visits);
    EXPECT_EQ(w.pageGrid(ClientPage::Visits)->rowCount(), 3);
    show(w, ClientPage::Contacts);
    w.pageGrid(ClientPage::Contacts)->setCurrentCell(0, 2);
    // The first Delete is declined and changes nothing; the second is confirmed.
    seams.messages.answers = {ui::Answer::No, ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact"), 1);
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{"您确定要删除客户联系人张的信息吗?", "您确定要删除客户联系人张的信息吗?"}));
    // Deleting the contact also removes its three visits.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Contact") + count("SELECT COUNT(*) FROM crm_Visit"), 0);
    // The delete is logged under the client's id as key, not the contact's.
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'CRM' AND Action_Name = '删除' AND \"key\" = '1'"),
              "联系人员[张]");
    show(w, ClientPage::Visits);
    EXPECT_EQ(w.pageGrid(ClientPage::Visits)->rowCount(), 0);

    // Del while typing in the search box deletes nothing, from the box or
    // from the toolbar (which sends the key to the window).
    show(w, ClientPage::Info);
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::Yes, ui::Answer::Yes};
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.searchValue()->setFocus();
    ASSERT_TRUE(w.searchValue()->hasFocus());
    // Delete is sent both to the focused search box and to the window itself; in neither case is a
    // confirmation asked.
    QTest::keyClick(w.searchValue(), Qt::Key_Delete);
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_TRUE(shown().isEmpty());
    // A client still named by an order is refused with the check's text.
    w.grid()->setFocus();
    QTest::keyClick(&w, Qt::Key_Delete);
    // The user confirms, then the in-use check refuses, because order O1 still names this client.
    EXPECT_EQ(shown(), (QStringList{"您确定要删除客户O'Neil 广告的信息吗?", "该记录已被使用,不能删除!"}));
    EXPECT_EQ(listed(w), QStringList{"O'Neil 广告"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Client'"), 0);
}

TEST_P(ClientWindows, PrintMakesTheWeeklyReportAndLogsOnlyAReportMade)
{
    contact(1, 1, "张");
    visit(1, 1, 1, "2011-01-04 10:00:00", "me", 1, "谈价");
    // Counts print log rows; only a report that is actually produced adds one.
    auto printLog = [&] { return count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'CRM' AND Action_Name = '打印'"); };
    ClientWorkspace w;
    // Position 10 of the toolbar state is Print.
    EXPECT_EQ(w.toolbarState().mid(10, 1), "1");
    // Cancelling the report dialog must produce no file and no log row.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<WeeklyReportDialog*>(QApplication::activeModalWidget()))
            d->cancelButton()->click();
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printLog(), 0);
    QString form;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<WeeklyReportDialog*>(QApplication::activeModalWidget())) {
            form = d->objectName();
            // The dialog's default start date.
            EXPECT_EQ(d->startDate()->value(), "20110103");
            d->okButton()->click();
        }
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form, "frm0301_Print");
    EXPECT_EQ(printLog(), 1);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    // Reads the opened file back as JSON and takes the cells of its "周报" sheet.
    const QJsonObject cells =
        test::readBack(seams.desktop.opened.at(0))["data"].toObject()["周报"].toObject()["cells"].toObject();
    // D3 holds the report heading for the week; B7 holds the first client row.
    EXPECT_EQ(cells["D3"].toObject()["v"].toString(), "2011 年 1 月第 2 周");
    EXPECT_EQ(cells["B7"].toObject()["v"].toString(), "O'Neil 广告");
}

// Cancelled in the progress window, the report still shows what it holds so
// far: the template with its client headings, no line.
TEST_P(ClientWindows, ACancelledWeeklyReportShowsWhatWasWritten)
{
    contact(1, 1, "张");
    visit(1, 1, 1, "2011-01-04 10:00:00", "me", 1, "谈价");
    ClientWorkspace w;
    seams.messages.answers.push_back(ui::Answer::Yes);  // 你确定要停止导出报表吗?
    // Polls with a repeating zero-interval timer because the progress window is found among the
    // top-level widgets rather than as the active modal widget; asked makes sure Cancel is clicked
    // only once.
    QTimer cancel;
    cancel.setInterval(0);
    bool asked = false;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<dialogs::ProgressWindow*>(top); p && p->isVisible() && !asked) {
                asked = true;
                p->cancelButton()->click();
            }
    });
    cancel.start();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<WeeklyReportDialog*>(QApplication::activeModalWidget()))
            d->okButton()->click();
    });
    // Print starts the report dialog, whose timer clicks OK; the export then runs until the
    // polling timer cancels it.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    cancel.stop();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(shown().contains("你确定要停止导出报表吗?"));
    // Even after a cancel, the partly written file is still handed to the desktop.
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject cells =
        test::readBack(seams.desktop.opened.at(0))["data"].toObject()["周报"].toObject()["cells"].toObject();
    EXPECT_EQ(cells["B6"].toObject()["v"].toString(), "客户名称");
    EXPECT_EQ(cells["B7"].toObject()["v"].toString(), "");
}

TEST_P(ClientWindows, TheMenuCommandOpensTheWorkspace)
{
    // The stub keeps only the window factories and ignores the other registrations.
    struct Registry : core::WindowRegistry {
        QHash<QString, Factory> windows;
        void setWindow(const QString& name, Factory make) override { windows.insert(name, std::move(make)); }
        void setOpener(const QString&, std::function<void()>) override {}
        void setGenericList(std::function<QWidget*(const QString&)>) override {}
        QWidget* owner() const override { return nullptr; }
    } registry;
    registerWindows(registry);
    ASSERT_TRUE(registry.windows.contains("frm0301"));
    // The factory is called with no parent, so the unique_ptr owns and deletes the window.
    std::unique_ptr<QWidget> w(registry.windows.value("frm0301")(nullptr));
    EXPECT_EQ(w->windowTitle(), "客户关系管理");
    auto* tabs = w->findChild<QTabWidget*>("tabMain");
    ASSERT_TRUE(tabs);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    // Nine tabs, in this order.
    EXPECT_EQ(captions, (QStringList{"客户信息", "联系人员", "销售机会", "联系记录", "相关文档", "销售记录", "收款记录", "欠款记录",
                                     "经手人变更"}));
}
