/*
 * Widget tests for the vendor windows: the vendor dialog and its media page, the vendor workspace
 * with its list and record pages, the contact and visit dialogs used for vendors, the weekly
 * report dialog, and the registration of vendor windows. Each test builds windows over the
 * fixture's database, drives them through clicks, keystrokes and accessibility actions, and then
 * checks the grids, the recorded messages and the rows written. Modal dialogs are answered from
 * zero-delay timers, which fire inside the dialog's own event loop once the triggering click or
 * key has opened it.
 */
#include "ReadBack.h"
#include "VendorFixture.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "core/WindowRegistry.h"
#include "dialogs/PickList.h"
#include "lists/ListHooks.h"
#include "vendors/Registration.h"
#include "vendors/VendorDialog.h"
#include "vendors/VendorWorkspace.h"
#include "vendors/WeeklyReportDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::vendors;

// Adds per-test session settings and row-reading helpers on top of the vendor fixture, plus a
// temporary directory that lives as long as the test.
class VendorWindows : public test::VendorFixture {
protected:
    // Runs before each test, so every test starts from these rights, paths and display mode and
    // changes them only for itself.
    void SetUp() override
    {
        VendorFixture::SetUp();
        session().strRights = "1111";
        session().strAppPath = QStringLiteral(K7_APP_DIR);
        session().strTempPath = tmp.path();
        // Mode 0 fills the list as soon as a workspace opens; the display-mode test shows that
        // mode 1 opens empty instead.
        session().intDisplayMode = 0;
    }
    // Reads the Vendor_Name cell of each workspace row, top to bottom, so a test can compare the
    // whole visible list in order.
    QStringList listed(const VendorWorkspace& w)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->text(r, "Vendor_Name");
        return out;
    }
    // Makes every row whose name matches the current one, in column 1; if names repeat, the last
    // match ends up selected.
    void select(VendorWorkspace& w, const QString& name)
    {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->text(r, "Vendor_Name") == name)
                w.grid()->setCurrentCell(r, 1);
    }
    QStringList column(grid::Grid* g, const char* key)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, key);
        return out;
    }
    // Serves as the session's temp path, and as an app path that holds no report template.
    QTemporaryDir tmp;
};
K7_DB_TEST_SUITE(VendorWindows);

TEST_P(VendorWindows, TheMediaPageWritesOneRowPerPickedMedium)
{
    {
        // The inner scope destroys this dialog before the database is read back, so the reopened
        // dialog is a fresh instance.
        VendorDialog d(RecordRequest::newRecord());
        grid::Grid* g = d.mediaGrid();
        // A new record starts with only the empty entry row.
        ASSERT_EQ(g->rowCount(), 1);
        d.box("Vendor_Name")->setText("新台");
        ASSERT_TRUE(d.chooseMedium(0, "TV2"));
        ASSERT_TRUE(d.chooseMedium(1, "TV1"));
        // Two picked media plus the entry row that is kept below them: 2 + 1 = 3.
        EXPECT_EQ(g->rowCount(), 3);
        EXPECT_EQ(column(g, "Media_Name"), (QStringList{"二套", "一套", ""}));
        // A medium already listed, into any row, changes nothing.
        EXPECT_FALSE(d.chooseMedium(2, "TV2"));
        // Row 0 already holds TV2, but TV1 sits in row 1, so this pick is refused as a duplicate
        // as well.
        EXPECT_FALSE(d.chooseMedium(0, "TV1"));
        EXPECT_EQ(shown(), (QStringList{"媒体输入重复!", "媒体输入重复!"}));
        EXPECT_EQ(column(g, "Media_ID"), (QStringList{"TV2", "TV1", ""}));
        // Rows added without a medium are not saved.
        d.addButton()->click();
        // Clears the recorded messages so the save expectation sees only what the OK click shows.
        seams.messages.clear();
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    }
    const qint64 key = db().scalar("SELECT Vendor_ID FROM sms_Vendor WHERE Vendor_Name = '新台'").toLongLong();
    // MIN and MAX joined give TV1TV2, and the total count of 2 shows that the blank row added by
    // the add button was not written.
    EXPECT_EQ(text("SELECT MIN(Media_ID) || MAX(Media_ID) FROM m_Media_Vendor WHERE Vendor_ID = ?", {key}), "TV1TV2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Vendor"), 2);

    // Reopened: the media in code order and the entry row. Removing a row is
    // a change; a typed code that names no medium is refused.
    VendorDialog d(RecordRequest::edit(QString::number(key)));
    grid::Grid* g = d.mediaGrid();
    EXPECT_EQ(column(g, "Media_ID"), (QStringList{"TV1", "TV2", ""}));
    EXPECT_FALSE(d.isChanged());
    // Row 2 is the entry row, which cannot be deleted.
    g->setCurrentCell(2, 1);
    EXPECT_FALSE(d.deleteButton()->isEnabled());
    g->setCurrentCell(0, 1);
    EXPECT_TRUE(d.deleteButton()->isEnabled());
    // Removes TV1, which leaves TV2 in row 0 and the entry row in row 1.
    d.deleteButton()->click();
    EXPECT_TRUE(d.isChanged());
    // Types into the entry row's code column; XX matches no medium, so saving fails.
    g->pasteText("XX", 1, 1);
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"媒体代号[XX]不存在!"});
    // A refused media code brings the media tab to the front.
    EXPECT_EQ(d.tabs()->currentWidget(), d.mediaPage());
    g->pasteText("R1", 1, 1);
    // A valid code fills in the medium's name, and another entry row appears, so the row count is
    // back to 3.
    EXPECT_EQ(g->text(1, "Media_Name"), "广播");
    EXPECT_EQ(g->rowCount(), 3);
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(text("SELECT MIN(Media_ID) || MAX(Media_ID) FROM m_Media_Vendor WHERE Vendor_ID = ?", {key}), "R1TV2");
}

TEST_P(VendorWindows, TheNameLengthSettingRefusesShortNames)
{
    session().intVendorNameLength = 4;
    VendorDialog d(RecordRequest::newRecord());
    // Seven characters counting the spaces but three without them; the refusal shows the spaces
    // are trimmed before the length is checked.
    d.box("Vendor_Name")->setText(" 三个字 ");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"供应商名称长度不能小于4!"});
    // Exactly four characters passes, so the limit is inclusive.
    d.box("Vendor_Name")->setText("四个字的");
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
}

TEST_P(VendorWindows, AStoredVendorTakesAnyNameAndAnyUserAsOwner)
{
    // A user with Is_Active 0 and Flag_Vendor 0, added only to appear in the owner list.
    ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Flag_Vendor, Is_Active) VALUES ('gone', '离职', 0, 0)"));
    VendorDialog d(RecordRequest::edit("2"));
    // The owner pick list holds users who no longer sign in too.
    QTimer::singleShot(0, [] {
        // Runs inside the pick list's modal loop, which was opened by the owner button click
        // below.
        auto* p = qobject_cast<dialogs::PickList*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        QStringList ids;
        for (int r = 0; r < p->list()->rowCount(); ++r)
            ids << p->list()->value(r, 1).toString();
        // The IDs come back sorted and include the inactive user.
        EXPECT_EQ(ids, (QStringList{"admin", "ann", "gone", "me"}));
        p->list()->setCurrentCell(int(ids.indexOf("gone")), 1);
        p->confirm();
    });
    d.ownerButton()->click();
    EXPECT_EQ(d.ownerBox()->text(), "离职");
    // Another vendor's name is not refused for a stored vendor.
    d.box("Vendor_Name")->setText("安的台");
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(text("SELECT Vendor_Name || '/' || Create_User FROM sms_Vendor WHERE Vendor_ID = 2"), "安的台/gone");
    // Two vendors now share the name, because the rename of a stored vendor was not checked
    // against other names.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Vendor WHERE Vendor_Name = '安的台'"), 2);
}

TEST_P(VendorWindows, TheWorkspaceNarrowsItsListAndReadsAPageOncePerVendor)
{
    contact(1, 1, "张");
    VendorWorkspace w;
    // Own vendors due today.
    EXPECT_EQ(listed(w), QStringList{"O'Brien 传媒"});
    EXPECT_EQ(w.infoBox("Vendor_Name")->text(), "O'Brien 传媒");
    EXPECT_EQ(w.infoBox("Create_User")->text(), "我");
    // Unchecks the due-today filter, which widens the list to two vendors.
    w.todayBox()->click();
    EXPECT_EQ(listed(w).size(), 2);
    // Lower-case text with an apostrophe still finds the vendor, so the search ignores case and
    // accepts a quote in the value.
    w.searchValue()->setText("o'brien");
    w.searchButton()->click();
    EXPECT_EQ(listed(w), QStringList{"O'Brien 传媒"});
    w.searchValue()->clear();
    w.searchButton()->click();

    select(w, "O'Brien 传媒");
    w.tabs()->setCurrentIndex(1);
    grid::Grid* contacts = w.pageGrid(VendorPage::Contacts);
    EXPECT_EQ(column(contacts, "LinkMan"), QStringList{"张"});
    // A second contact added behind the page's back.
    contact(2, 1, "李");
    w.tabs()->setCurrentIndex(0);
    w.tabs()->setCurrentIndex(1);
    // Switching tabs away and back does not read the page again, so the new contact is not shown
    // yet.
    EXPECT_EQ(column(contacts, "LinkMan"), QStringList{"张"});
    select(w, "100%_广告");
    EXPECT_TRUE(column(contacts, "LinkMan").isEmpty());
    select(w, "O'Brien 传媒");
    // Selecting another vendor and then coming back reads the page again, and now both contacts
    // are listed.
    EXPECT_EQ(column(contacts, "LinkMan"), (QStringList{"张", "李"}));
    // A refresh keeps the vendor and reads the page again.
    w.refresh();
    EXPECT_EQ(w.selectedVendor(), 1);

    // Pages 1 to 3 offer New, Open and Delete on their records; 4 to 7 never.
    EXPECT_EQ(w.toolbarState(), "111011000100");
    w.tabs()->setCurrentIndex(5);
    EXPECT_EQ(w.toolbarState(), "000010000100");
}

// A screen reader checks the options through their accessible toggle
// action, without a click: the list follows all the same.
TEST_P(VendorWindows, TheListFollowsAScreenReadersToggleOfItsOptions)
{
    // Shows every owner's vendors, but the due-today filter still holds the first list to one
    // vendor.
    session().blnAllVendors = true;  // 全部供应商 adds 安的台 of another owner
    VendorWorkspace w;
    ASSERT_EQ(listed(w), QStringList{"O'Brien 传媒"});
    auto toggle = [](QWidget* button) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(a && a->actionInterface());
        // Checks the option through the accessibility action alone, with no mouse or key event.
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(w.todayBox());
    EXPECT_FALSE(w.todayBox()->isChecked());
    EXPECT_EQ(listed(w).size(), 2);
    toggle(w.allButton());
    EXPECT_TRUE(w.allButton()->isChecked());
    // Unchecking due-today gave 2 vendors; adding all owners' vendors gives 3.
    EXPECT_EQ(listed(w).size(), 3);
}

TEST_P(VendorWindows, TotalRowsStayLastAfterAHeaderSort)
{
    // Three payments for vendor 1 that total 1200.5 + 100 + 300 = 1600.5.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost) VALUES "
                          "(1, 1, '20240901', 1200.5), (2, 1, '20240905', 100), (3, 1, '20240906', 300)"));
    VendorWorkspace w;
    w.tabs()->setCurrentIndex(static_cast<int>(VendorPage::Payments));
    grid::Grid* g = w.pageGrid(VendorPage::Payments);
    // The three payments plus one total row.
    ASSERT_EQ(g->rowCount(), 4);
    for (auto order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
        g->sortByColumn(g->columnByKey("Cost"), order);
        EXPECT_EQ(g->text(3, "Balance_ID"), "合计:");
        EXPECT_EQ(g->value(3, "Cost").toDouble(), 1600.5);
        // Whichever way the Cost column is sorted, row 3 is still the total row and keeps its row
        // data of 1.
        EXPECT_EQ(g->rowData(3).toInt(), 1);
    }
    // After the ascending sort the cheapest payment, 100 with ID 2, is first, and its stored date
    // 20240905 is shown as 2024-09-05.
    EXPECT_EQ(g->text(0, "Balance_ID"), "2");
    EXPECT_EQ(g->text(0, "Balance_Date"), "2024-09-05");

    // The amounts and their totals show to a user without vendor prices too.
    session().blnCostShowVendor = false;
    // A second workspace, built after the price setting was turned off.
    VendorWorkspace plain;
    plain.tabs()->setCurrentIndex(static_cast<int>(VendorPage::Payments));
    grid::Grid* h = plain.pageGrid(VendorPage::Payments);
    ASSERT_EQ(h->rowCount(), 4);
    EXPECT_FALSE(h->isColumnHidden(h->columnByKey("Cost")));
    EXPECT_EQ(h->value(0, "Cost").toDouble(), 1200.5);
    EXPECT_EQ(h->value(3, "Cost").toDouble(), 1600.5);
}

TEST_P(VendorWindows, DeletingAContactSaysHowManyRecordsGoWithIt)
{
    contact(1, 1, "张");
    // Two visits of contact 1, and the delete question has to count them.
    visit(1, 1, 1, "2024-09-03 10:00:00", "me", 1, "一");
    visit(2, 1, 1, "2024-09-04 10:00:00", "me", 1, "二");
    VendorWorkspace w;
    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.pageGrid(VendorPage::Visits)->rowCount(), 2);
    w.tabs()->setCurrentIndex(1);
    w.pageGrid(VendorPage::Contacts)->setCurrentCell(0, 2);
    // The first Delete is answered No, so the contact stays; the second is answered Yes.
    seams.messages.answers = {ui::Answer::No, ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Contact"), 1);
    QTest::keyClick(&w, Qt::Key_Delete);
    // The question lists the contact's 2 visits, and confirming it removes them along with the
    // contact.
    EXPECT_EQ(shown().at(1), "您确定要删除供应商联系人张的信息吗?\n该联系人的2条联系记录将一并删除。");
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Contact"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Visit"), 0);
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'VRM' AND Action_Name = '删除'"), "联系人员[张]");
    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.pageGrid(VendorPage::Visits)->rowCount(), 0);
}

TEST_P(VendorWindows, CtrlPMakesTheWeeklyReportWithTheVendorsLogo)
{
    // Makes a small PNG in memory and stores it as vendor 1's logo, so the report has an image to
    // place.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET IconFileType = '.png', IconFile = ? WHERE Vendor_ID = 1", {png}));
    contact(1, 1, "张");
    visit(1, 1, 1, "2024-09-03 10:00:00", "me", 1, "谈价");

    auto printLog = [&] { return count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'VRM' AND Action_Name = '打印'"); };
    // Under the rights string 1101, Ctrl+P prints nothing and logs nothing.
    session().strRights = "1101";
    {
        VendorWorkspace w;
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printLog(), 0);
    }
    session().strRights = "1111";
    VendorWorkspace w;
    // Closed without a report: nothing was printed, nothing is logged.
    QTimer::singleShot(0, [] {
        // The guard lets the test go on if no dialog opens, so a failure shows up in the log count
        // and does not crash the test.
        if (auto* d = qobject_cast<WeeklyReportDialog*>(QApplication::activeModalWidget()))
            d->cancelButton()->click();
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printLog(), 0);
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<WeeklyReportDialog*>(QApplication::activeModalWidget())) {
            // The start date is checked before the logo entry at index 2 is chosen and the report
            // is made.
            EXPECT_EQ(d->startDate()->value(), "20240902");
            d->logoList()->setCurrentIndex(2);
            d->okButton()->click();
        }
    });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printLog(), 1);
    // The report file is handed to the desktop seam once, and its workbook is then read back as
    // JSON.
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject sheet = test::readBack(seams.desktop.opened.at(0))["data"].toObject()["周报"].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    EXPECT_EQ(cells["D3"].toObject()["v"].toString(), "2024 年 9 月第 1 周");
    EXPECT_EQ(cells["B7"].toObject()["v"].toString(), "O'Brien 传媒");
    EXPECT_EQ(cells["K7"].toObject()["v"].toString(), "2024-09-11");
    const QJsonArray images = sheet["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    // Exactly one image is placed in the sheet, at column 11.
    EXPECT_EQ(images[0]["col"].toInt(), 11);
}

TEST_P(VendorWindows, TheMenusOpenTheWorkspaceAndTheGenericListTheVendorDialog)
{
    // A registry stub that keeps only window factories by name; openers, the generic list and the
    // owner are ignored.
    struct Registry : core::WindowRegistry {
        QHash<QString, Factory> windows;
        void setWindow(const QString& name, Factory make) override { windows.insert(name, std::move(make)); }
        void setOpener(const QString&, std::function<void()>) override {}
        void setGenericList(std::function<QWidget*(const QString&)>) override {}
        QWidget* owner() const override { return nullptr; }
    } registry;
    registerWindows(registry);
    ASSERT_TRUE(registry.windows.contains("frm0401"));
    // Builds the window with no parent; the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<QWidget> w(registry.windows.value("frm0401")(nullptr));
    EXPECT_EQ(w->objectName(), "frm0401");
    EXPECT_EQ(w->windowTitle(), "供应商关系管理");

    // The record dialog that the generic list finds for the name Vendor.
    const lists::RecordDialog open = lists::FindRecordDialog("Vendor");
    ASSERT_TRUE(open);
    QString seen;
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            // Records the dialog's name and the vendor name shown in its name field, then cancels.
            seen = d->objectName() + ":" + d->findChild<QLineEdit*>("txtField_17")->text();
            d->findChild<QPushButton*>("cmdCancel")->click();
        }
    });
    // A cancelled dialog reports no change.
    EXPECT_FALSE(open(nullptr, RecordRequest::edit("1")).changed);
    EXPECT_EQ(seen, "frmVendor:O'Brien 传媒");
    // Opening logs a browse row under the vendor's program.
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'Vendor' AND Action_Name = '浏览'"), "供应商信息[O'Brien 传媒]");
}

TEST_P(VendorWindows, DeletingAVendorGoesThroughItsCheckAndIsLogged)
{
    // Puts every vendor's next contact date on one day, so both own vendors are due and listed.
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Date1 = '20240911'"));
    // A purchase that uses vendor 1, so the vendor check refuses to delete it.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID) VALUES ('P1', 'O1', 1)"));
    contact(1, 2, "张");
    VendorWorkspace w;
    ASSERT_EQ(listed(w), (QStringList{"O'Brien 传媒", "100%_广告"}));
    // The first Yes confirms the delete question; the refusal that follows is shown as a message.
    seams.messages.answers = {ui::Answer::Yes, ui::Answer::Yes};
    QTest::keyClick(&w, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList{"您确定要删除供应商O'Brien 传媒的信息吗?", "该记录已被使用,不能删除!"}));
    EXPECT_EQ(listed(w).size(), 2);
    select(w, "100%_广告");
    QTest::keyClick(&w, Qt::Key_Delete);
    // The unused vendor is deleted, and the contact made in this test goes with it.
    EXPECT_EQ(listed(w), QStringList{"O'Brien 传媒"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Contact"), 0);
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'VRM' AND Action_Name = '删除'"), "供应商名称[100%_广告]");
    // The pages now show the vendor still selected.
    EXPECT_EQ(w.infoBox("Vendor_Name")->text(), "O'Brien 传媒");
}

TEST_P(VendorWindows, ANextContactDateThatIsNoDateShowsEmpty)
{
    // A stored value with month 13, which is not a valid date.
    ASSERT_TRUE(db().exec("UPDATE sms_Vendor SET Date1 = '20241345' WHERE Vendor_ID = 1"));
    VendorDialog d(RecordRequest::edit("1"));
    EXPECT_EQ(d.nextContact()->value(), "");
    d.box("Web")->setText("x.cn");
    // Saves after another field is changed, which writes the empty date back over the invalid
    // value.
    d.okButton()->click();
    EXPECT_EQ(text("SELECT Date1 FROM sms_Vendor WHERE Vendor_ID = 1"), "");
}

TEST_P(VendorWindows, AVendorsContactNamesAreUniqueAndItsRecordsStampTheVendor)
{
    contact(1, 2, "张");
    {
        clients::ContactDialog d(vendorContactKind(), RecordRequest::newRecord("1"));
        // A new contact for vendor 1 opens with an office phone already filled in.
        EXPECT_EQ(d.box("Tel_Office")->text(), "010-1");
        // The name is trimmed and then matches the existing contact, so saving is refused.
        d.box("Linkman")->setText(" 张 ");
        d.sexList()->setCurrentIndex(1);
        d.box("Name1")->setText("Zhang");
        d.choose("Dept", "市场部");
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"该联系人已经存在!"});
        d.box("Linkman")->setText("王");
        // With the duplicate name fixed, the empty English name is the next check to fail.
        d.box("Name1")->clear();
        seams.messages.clear();
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"英文名不能不空!"});
        d.box("Name1")->setText("Wang");
        seams.messages.clear();
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    }
    const qint64 wang = db().scalar("SELECT ID FROM sms_Contact WHERE Linkman = '王'").toLongLong();
    {
        clients::ContactDialog d(vendorContactKind(), RecordRequest::edit(QString::number(wang)));
        // A stored contact's name cannot be edited.
        EXPECT_TRUE(d.box("Linkman")->isReadOnly());
    }
    // A new visit for vendor 1; the contact list preselects 王.
    clients::VisitDialog v(vendorVisitKind(), RecordRequest::newRecord("1"), 0, nullptr, clients::VisitForm{true});
    EXPECT_EQ(v.contactList()->currentText(), "王");
    v.choose("Visit_Kind", "电话");
    v.choose("Visit_Type", "初访");
    seams.messages.clear();
    v.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    // Saving the visit stamps dates on the vendor row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sms_Vendor WHERE Vendor_ID = 1 AND Date2 IS NOT NULL AND Date3 IS NOT NULL"), 1);
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'VRM' AND Action_Name = '新增' AND Description LIKE '联系%'"),
              "联系信息 [王] 供应商名称[O'Brien 传媒]");
}

TEST_P(VendorWindows, DisplayModeOneOpensEmptyUntilRefreshed)
{
    session().intDisplayMode = 1;
    VendorWorkspace w;
    // Display mode 1 opens with no rows, and the toolbar reflects the empty list on every tab.
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.toolbarState(), "000010000100");
    // F5 fills the list, and the toolbar's first flag turns on once a vendor is selected.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(listed(w), QStringList{"O'Brien 传媒"});
    EXPECT_EQ(w.toolbarState(), "100010000100");
}

TEST_P(VendorWindows, AMissingTemplateStopsTheReportWithAMessage)
{
    // Points the app path at the empty temporary directory, so no report template can be found.
    session().strAppPath = tmp.path();
    WeeklyReportDialog d(vendorWorkspaceTables(), 1);
    d.print();
    // Stops before writing a file: no printed path, one message about the missing template, and
    // nothing is opened.
    EXPECT_TRUE(d.printedPath().isEmpty());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().at(0).startsWith("销售部业务人员工作周报表模板文件\"")) << shown().at(0).toStdString();
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
}
