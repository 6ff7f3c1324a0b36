// The extension and maintenance lists with their record dialogs.
#include "MediaFixture.h"
#include "core/Rights.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/PickList.h"
#include "media/Registration.h"
#include "media/ResourceDialogs.h"
#include "media/ResourceRecordLists.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "shell/CommandRouter.h"
#include "shell/MainWindow.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::media;
using C = core::ToolbarCommand;

// Gives every test full rights and four slots. On TV1 these are slot 1, slot 2 (running Mondays
// and Wednesdays) and slot 3 (made inactive by the seventh argument 0). On NP1 there is slot 5,
// with its project and program name set by hand. Slots 1 and 2 have capacity 30 on 14 December
// 2026.
class ResourceRecords : public test::MediaDbTest {
protected:
    void SetUp() override
    {
        test::MediaDbTest::SetUp();
        session().strRights = "1111";
        session().intDisplayMode = 0;
        addSlot(1, "TV1", "20261201", "20261231", "", 30);
        addSlot(2, "TV1", "20261201", "20261231", "一.三....", 30);
        addSlot(3, "TV1", "20261201", "20261231", "", 30, 0);
        addSlot(5, "NP1", "20261201", "20261231", "", 4);
        ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Project = '头版', Program_Name = '要闻版' WHERE Daypart_ID = 5"));
        addCapacity(1, "20261214", 30);
        addCapacity(2, "20261214", 30);
    }
    QString lastMessage() const
    {
        // Returns the text of the last message the message seam recorded, or an empty string when
        // it recorded none.
        return seams.messages.shown.empty() ? QString() : seams.messages.shown.back().text;
    }
    // Saves a new extension straight through ExtensionStore, bypassing the dialog, and returns the
    // key it was given. A refused save is only recorded as a failure, so the caller still gets
    // whatever id the result holds.
    qint64 extension(const QString& code, const QString& date, const QString& length)
    {
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, {code, date, length});
        EXPECT_TRUE(r.saved);
        return r.id;
    }
    // Imitates typing a code and leaving the box. codeLeft is what runs the lookup that fills the
    // name or shows a message.
    static void enterCode(SlotCodeField* f, const QString& code)
    {
        f->code()->setText(code);
        f->codeLeft();
    }
    // Steps through the media box until the list reports the wanted medium. Each index change
    // reloads the list, and a list that already shows that medium is not touched. The ASSERT
    // inside returns only from this helper, so the calling test carries on after a failure.
    template <class List>
    static void choose(List& w, const QString& mediaId)
    {
        for (int i = 0; i < w.mediaBox()->count() && w.mediaId() != mediaId; ++i)
            w.mediaBox()->setCurrentIndex(i);
        ASSERT_EQ(w.mediaId(), mediaId);
    }
};
K7_DB_TEST_SUITE(ResourceRecords);

TEST_P(ResourceRecords, ExtensionDialogChecksCodesDatesAndLengthsAndKeepsTotals)
{
    ExtensionDialog d(RecordRequest::newRecord());
    // A new record's date starts at 14 December 2026.
    EXPECT_EQ(d.dateEdit()->date(), QDate(2026, 12, 14));
    // The length box drops every keystroke that is not a digit, so "1a-.2" leaves "12".
    QTest::keyClicks(d.lengthBox(), "1a-.2");
    EXPECT_EQ(d.lengthBox()->text(), "12");

    // A typed code must name an active slot.
    enterCode(d.slotField(), "3");
    // Slot 3 exists but is inactive, so the lookup refuses it and leaves the name empty.
    EXPECT_EQ(lastMessage(), "时段代号输入不正确!");
    EXPECT_EQ(d.slotField()->name()->text(), "");
    enterCode(d.slotField(), "2");
    EXPECT_EQ(d.slotField()->name()->text(), "节目2");
    // On the way to Cancel a bad code goes without a word.
    d.show();
    QApplication::setActiveWindow(&d);
    d.cancelButton()->setFocus();
    seams.messages.clear();
    enterCode(d.slotField(), "99");
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(d.slotField()->code()->text(), "");
    EXPECT_EQ(d.slotField()->name()->text(), "");
    d.hide();
    // setSlot puts back a valid code and name directly, without a lookup, for the checks that
    // follow.
    d.slotField()->setSlot("2", "节目2", true);

    struct Case {
        const char* code;
        QDate date;
        const char* length;
        const char* message;
    } refused[] = {
        {"2", QDate(2026, 12, 14), "0", "扩版长度不能为0!"},
        {"", QDate(2026, 12, 14), "5", "时段代号不能不空!"},
    };
    // Each refused case leaves recordResult unchanged. After the loop, the count shows that
    // neither case wrote an extension.
    for (const Case& c : refused) {
        d.slotField()->code()->setText(c.code);
        d.dateEdit()->setDate(c.date);
        d.lengthBox()->setText(c.length);
        d.okButton()->click();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_FALSE(d.recordResult().changed);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 0);

    // 连续新增: saved, emptied for the next one, the date kept.
    d.continuousBox()->setChecked(true);
    // With 连续新增 checked, a save clears the code and the length but keeps the date. The dialog also
    // reports no pending change, ready for the next record.
    enterCode(d.slotField(), "1");
    d.dateEdit()->setDate(QDate(2026, 12, 14));
    d.lengthBox()->setText("30");
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "修改保存成功!");
    // appendTotal reads the day's Length_Append for the slot, which is the 30 just saved.
    EXPECT_EQ(appendTotal(1, "20261214"), 30);
    EXPECT_EQ(d.recordResult().savedKey, "1");
    EXPECT_EQ(d.slotField()->code()->text(), "");
    EXPECT_EQ(d.lengthBox()->text(), "");
    EXPECT_EQ(d.dateEdit()->date(), QDate(2026, 12, 14));
    EXPECT_FALSE(d.isChanged());

    // Any date is taken: a Tuesday of slot 2 (it runs Mondays and Wednesdays)
    // and a day after its period each get a row of capacity 0.
    for (const QDate& day : {QDate(2026, 12, 15), QDate(2027, 1, 4)}) {
        // A date is not held against the slot's running days or its period. When no capacity row
        // exists for the date, the save creates one with Length 0 and the extension as
        // Length_Append, which gives "0/5".
        enterCode(d.slotField(), "2");
        d.dateEdit()->setDate(day);
        d.lengthBox()->setText("5");
        d.okButton()->click();
        EXPECT_EQ(lastMessage(), "修改保存成功!") << day.toString().toStdString();
        EXPECT_EQ(capacity(2)[day.toString("yyyyMMdd")], "0/5");
    }
    // Puts the date back on the 14th, where slot 1 has a capacity row, for the next check.
    d.dateEdit()->setDate(QDate(2026, 12, 14));

    // The code is checked again at save: the slot went inactive meanwhile.
    enterCode(d.slotField(), "1");
    EXPECT_EQ(d.slotField()->name()->text(), "节目1");
    d.lengthBox()->setText("20");
    // The slot is made inactive after the lookup succeeded. OK repeats the lookup, so the save is
    // refused and the total stays 30.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Is_Active = 0 WHERE Daypart_ID = 1"));
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "时段代号输入不正确!");
    EXPECT_EQ(appendTotal(1, "20261214"), 30);
}

// The code and length boxes take digits from the keyboard; what a Chinese
// input method commits is read whole, digits of another script and numbers
// beyond the column are refused naming the box, with the box focused and
// nothing written: a long number is never cut to one that fits.
TEST_P(ResourceRecords, ExtensionBoxesReadWhatTheUserTypesWhole)
{
    ExtensionDialog d(RecordRequest::newRecord());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    // typeText goes through the input path the way a user's typing does. The eleven digits are
    // kept whole in the box and then refused by the lookup, rather than being cut down to a code
    // that fits.
    test::typeText(d.slotField()->code(), "10000000001");
    EXPECT_EQ(d.slotField()->code()->text(), "10000000001");
    d.slotField()->codeLeft();
    EXPECT_EQ(lastMessage(), "时段代号输入不正确!");
    d.slotField()->code()->clear();
    // The letter is dropped but the full-width digit is kept. The lookup reads that digit as 1 and
    // finds slot 1.
    test::typeText(d.slotField()->code(), "a１");
    EXPECT_EQ(d.slotField()->code()->text(), "１");
    d.slotField()->codeLeft();
    EXPECT_EQ(d.slotField()->name()->text(), "节目1");

    // An Arabic-Indic digit is accepted by the box but refused at OK. The box gets the focus and
    // no record is written.
    test::typeText(d.lengthBox(), "٣");
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "扩版长度中有不能识别的数字,请用0-9输入!");
    EXPECT_TRUE(d.lengthBox()->hasFocus());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 0);
    // The three lengths are one past the 32-bit signed maximum, one that still fits unsigned 32
    // bits, and one past the signed 64-bit maximum. All three get the same message.
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        d.lengthBox()->clear();
        test::typeText(d.lengthBox(), typed);
        EXPECT_EQ(d.lengthBox()->text(), typed);
        d.okButton()->click();
        EXPECT_EQ(lastMessage(), "扩版长度不能大于2,147,483,647!") << typed;
        EXPECT_TRUE(d.lengthBox()->hasFocus()) << typed;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Append").toInt(), 0) << typed;
    }

    d.lengthBox()->clear();
    // The letter is dropped, and the full-width 2 followed by an ASCII 0 is read as 20.
    test::typeText(d.lengthBox(), "x２0");
    EXPECT_EQ(d.lengthBox()->text(), "２0");
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "修改保存成功!");
    EXPECT_EQ(db().scalar("SELECT Length FROM s_Daypart_Append").toInt(), 20);
    EXPECT_EQ(appendTotal(1, "20261214"), 20);
}

TEST_P(ResourceRecords, ExtensionEditsMoveAmountsAndRefuseRecordsDeletedMeanwhile)
{
    // Key of an extension of 30 for slot 1 on 14 December, which raises that day's total to 30.
    const qint64 a = extension("1", "20261214", "30");
    {
        ExtensionDialog d(RecordRequest::edit(QString::number(a)));
        EXPECT_EQ(d.slotField()->name()->text(), "节目1");
        EXPECT_EQ(d.lengthBox()->text(), "30");
        // Editing a record hides 连续新增.
        EXPECT_TRUE(d.continuousBox()->isHidden());
        d.slotField()->codeLeft();  // the loaded code stands as looked up
        EXPECT_TRUE(seams.messages.shown.empty());
        // Moved to slot 2 on Wednesday the 16th, which has no capacity row yet.
        enterCode(d.slotField(), "2");
        d.dateEdit()->setDate(QDate(2026, 12, 16));
        d.lengthBox()->setText("10");
        d.okButton()->click();
        EXPECT_EQ(lastMessage(), "修改保存成功!");
        // An edit reports the record's own key as savedKey.
        EXPECT_EQ(d.recordResult().savedKey, QString::number(a));
    }
    EXPECT_EQ(appendTotal(1, "20261214"), 0);
    EXPECT_EQ(capacity(2)["20261216"], "0/10");

    // The record is deleted through a second connection after the dialog loaded it. The save must
    // notice this, refuse it and leave slot 2's total at 10.
    ExtensionDialog d(RecordRequest::edit(QString::number(a)));
    d.lengthBox()->setText("15");
    Database other;
    ASSERT_TRUE(other.open(testDb().settings()));
    ASSERT_TRUE(other.exec("DELETE FROM s_Daypart_Append WHERE ID = ?", {a}));
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), kDeletedText);
    EXPECT_FALSE(d.recordResult().changed);
    EXPECT_EQ(appendTotal(2, "20261216"), 10);  // nothing given back or added

    seams.messages.clear();
    // Opened with true as its second argument on a record that no longer exists, the dialog
    // reports the deletion at once and shows no code.
    ExtensionDialog gone(RecordRequest::edit(QString::number(a), true));
    EXPECT_EQ(lastMessage(), kDeletedText);
    EXPECT_EQ(gone.slotField()->code()->text(), "");
    // Each successful save writes one log row, and each lookup of a code in the edit dialog writes
    // a 浏览 row. The refused save and the dialog on the deleted key add nothing.
    EXPECT_EQ(logRows("TimeAdd"),
              QStringList({"1 新增 时段[1] 扩版日期[2026-12-14] 扩版长度[30]", "1 浏览 时段[1] 节目名称[节目1]",
                           "1 浏览 时段[2] 节目名称[节目2]", "1 编辑 时段[2] 扩版日期[2026-12-16] 扩版长度[10]"}));
}

TEST_P(ResourceRecords, MaintenanceDialogPeriodsReasonsAndPages)
{
    // With false the dialog carries the page captions. Its period starts today and ends a week
    // later, on the 21st.
    MaintenanceDialog d(RecordRequest::newRecord(), false);
    EXPECT_EQ(d.windowTitle(), "版面维护管理");
    EXPECT_EQ(d.findChild<QLabel*>("labCaption_0")->text(), "版面代号");
    EXPECT_EQ(d.dateEdit(0)->date(), QDate(2026, 12, 14));
    EXPECT_EQ(d.dateEdit(1)->date(), QDate(2026, 12, 21));
    EXPECT_EQ(d.reasonBox()->currentIndex(), 0);

    // A reversed period is refused from either side, each going back.
    d.dateEdit(0)->setDate(QDate(2026, 12, 25));
    // Leaving a date that would reverse the period shows the message and restores that date's
    // previous value.
    d.dateLeft(0);
    EXPECT_EQ(lastMessage(), "开始日期不能大于结束日期!");
    EXPECT_EQ(d.dateEdit(0)->date(), QDate(2026, 12, 14));
    d.dateEdit(1)->setDate(QDate(2026, 12, 10));
    d.dateLeft(1);
    EXPECT_EQ(lastMessage(), "结束日期不能小于开始日期!");
    EXPECT_EQ(d.dateEdit(1)->date(), QDate(2026, 12, 21));
    // Equal start and end dates make a one-day period, which is accepted.
    d.dateEdit(1)->setDate(QDate(2026, 12, 14));  // one day is a period
    seams.messages.clear();
    d.dateLeft(1);
    EXPECT_TRUE(seams.messages.shown.empty());

    // The pick list offers active slots within the user's scopes.
    session().blnAllDayparts = false;
    // Once access is narrowed to granted slots, slots 2, 3 and 5 are granted. Slot 3 is inactive,
    // so only 2 and 5 are offered.
    for (int id : {2, 3, 5})
        ASSERT_TRUE(db().exec("INSERT INTO security_Daypart (User_ID, Daypart_ID) VALUES ('ann', ?)", {id}));
    QStringList offered;
    // singleShot with 0 runs once the modal pick list's own event loop is running. It reads every
    // code offered and confirms slot 5. An ASSERT here returns only from the lambda.
    QTimer::singleShot(0, [&] {
        auto* pick = qobject_cast<dialogs::PickList*>(QApplication::activeModalWidget());
        ASSERT_NE(pick, nullptr);
        for (int r = 0; r < pick->list()->rowCount(); ++r)
            offered << pick->list()->text(r, 1);
        pick->list()->setCurrentCell(offered.indexOf("5"), 1);
        pick->confirm();
    });
    d.slotField()->helpButton()->click();
    EXPECT_EQ(offered, QStringList({"2", "5"}));
    EXPECT_EQ(d.slotField()->code()->text(), "5");
    EXPECT_EQ(d.slotField()->name()->text(), "要闻版");
    // Inserted as one paste, the text is cut to kRemarkLength.
    d.remarkBox()->insertPlainText("It's " + QString(120, QChar(u'修')));  // as a paste
    EXPECT_EQ(d.remarkBox()->toPlainText().size(), MaintenanceStore::kRemarkLength);
    // The cap must never exceed what the Remark column holds.
    EXPECT_LE(MaintenanceStore::kRemarkLength, MaintenanceStore::kRemarkWidth);
    // A reason longer than its column (a lookup value of another database)
    // is refused naming it, with the list focused.
    d.reasonBox()->addItem(QString(51, QChar(u'因')));
    d.reasonBox()->setCurrentIndex(d.reasonBox()->count() - 1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "维护原因不能超过50个字符!");
    EXPECT_TRUE(d.reasonBox()->hasFocus());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Maintain").toInt(), 0);
    d.reasonBox()->removeItem(d.reasonBox()->count() - 1);
    d.reasonBox()->setCurrentIndex(0);
    d.hide();
    d.remarkBox()->setPlainText("It's");
    // Return in the remark box moves on instead of adding a line.
    QTest::keyClick(d.remarkBox(), Qt::Key_Return);  // moves on, adds no line
    EXPECT_EQ(d.remarkBox()->toPlainText(), "It's");
    d.okButton()->click();
    EXPECT_EQ(lastMessage(), "修改保存成功!");
    const QString key = d.recordResult().savedKey;
    // The first maintenance record gets key 1, and its period is the single day the dates were
    // left at.
    ASSERT_EQ(key, "1");
    Maintenance m;
    ASSERT_TRUE(MaintenanceStore(db(), user()).load(1, m));
    EXPECT_EQ(m.startDate, "20261214");
    EXPECT_EQ(m.endDate, "20261214");
    EXPECT_EQ(m.reason, d.reasonBox()->itemText(0));

    // Only the reason changed: saved; capacity untouched.
    QString second;
    {
        // With true the dialog shows the slot captions. Changing only the reason still saves, and
        // slot 1's capacity keeps its "30/0".
        MaintenanceDialog e(RecordRequest::edit(key), true);
        EXPECT_EQ(e.windowTitle(), "广告时段维护管理");
        ASSERT_GE(e.reasonBox()->count(), 2);
        second = e.reasonBox()->itemText(1);
        e.reasonBox()->setCurrentIndex(1);
        e.okButton()->click();
        EXPECT_EQ(lastMessage(), "修改保存成功!");
    }
    ASSERT_TRUE(MaintenanceStore(db(), user()).load(1, m));
    EXPECT_EQ(m.reason, second);
    EXPECT_EQ(capacity(1), (std::map<QString, QString>{{"20261214", "30/0"}}));

    // A loaded code is looked up again: the page went inactive.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Is_Active = 0 WHERE Daypart_ID = 5"));
    // Leaving the loaded code looks it up again, so the now inactive page is refused.
    MaintenanceDialog e(RecordRequest::edit(key), false);
    e.slotField()->codeLeft();
    EXPECT_EQ(lastMessage(), "时段代号输入不正确!");
    // Deleted meanwhile: refused.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET Is_Active = 1 WHERE Daypart_ID = 5"));
    // The maintenance record is deleted before OK. The save is refused and nothing is inserted in
    // its place.
    ASSERT_TRUE(db().exec("DELETE FROM s_Daypart_Maintain"));
    e.remarkBox()->setPlainText("x");
    e.okButton()->click();
    EXPECT_EQ(lastMessage(), kDeletedText);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM s_Daypart_Maintain").toInt(), 0);
}

TEST_P(ResourceRecords, TheResourceMenuOpensBothListsAndTheirRecords)
{
    const qint64 first = extension("1", "20261214", "5");
    shell::MainWindow main;
    main.show();
    // Registering the media windows and then updating availability enables the menu tools that
    // open() triggers.
    media::registerWindows(*main.router());
    main.router()->updateAvailability();
    // Looks up a tool of menuSource by command and puts a rights string in its tag, which the
    // opened window reads as its rights. It then triggers the tool and returns the widget of the
    // active MDI child.
    auto open = [&](const char* command, const QString& rights) {
        Tool* t = main.commandBar()->tool("menuSource", command);
        EXPECT_NE(t, nullptr);
        EXPECT_TRUE(t->isEnabled());
        t->setTag(rights);
        t->action()->trigger();
        return main.mdiArea()->activeSubWindow()->widget();
    };

    auto* adds = qobject_cast<ExtensionList*>(open("mnuTimeAdd", "1111"));
    ASSERT_NE(adds, nullptr);
    EXPECT_EQ(adds->objectName(), "frm0204");
    choose(*adds, "TV1");
    grid::Grid* g = adds->grid();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "Date"), "2026-12-14");
    // The list shows the stored start and end times as "08:00-08:30".
    EXPECT_EQ(g->text(0, "Start_Time"), "08:00-08:30");

    // Ctrl+N: a new extension saved in the dialog becomes the current row.
    QTimer::singleShot(0, [&] {
        // Ctrl+N opens a modal new-record dialog, which this callback fills in and saves. The list
        // then reloads, and the new record becomes the current row.
        auto* d = qobject_cast<ExtensionDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        enterCode(d->slotField(), "2");
        d->lengthBox()->setText("7");
        d->okButton()->click();
    });
    QTest::keyClick(g->view(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(g->rowCount(), 2);
    // Keys are handed out in sequence, so the new extension's key is one above the first's.
    EXPECT_EQ(adds->currentKey(), QString::number(first + 1));
    EXPECT_EQ(appendTotal(2, "20261214"), 7);

    // Enter opens the current row's record.
    QString opened;
    QTimer::singleShot(0, [&] {
        // Return opens the current row, which is the extension just added, as its code and length
        // show.
        auto* d = qobject_cast<ExtensionDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        opened = d->slotField()->code()->text() + "/" + d->lengthBox()->text();
        d->reject();
    });
    QTest::keyClick(g->view(), Qt::Key_Return);
    EXPECT_EQ(opened, "2/7");

    // Del gives the amount back; after the last row Print stays offered.
    for (int i = 0; i < 2; ++i) {
        // Each deletion asks for confirmation, answered Yes from the seam. Deleting a row gives
        // its amount back, so both days' totals return to 0.
        seams.messages.answers = {ui::Answer::Yes};
        g->setCurrentCell(0, g->columnByKey("Daypart_ID"));
        QTest::keyClick(g->view(), Qt::Key_Delete);
    }
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(appendTotal(1, "20261214"), 0);
    EXPECT_EQ(appendTotal(2, "20261214"), 0);
    // With no rows left, Print stays offered while Find and Delete are not.
    EXPECT_TRUE(adds->allows(C::Print));
    EXPECT_FALSE(adds->allows(C::Find));
    EXPECT_FALSE(adds->allows(C::Delete));

    // The maintenance list: read rights only open records read-only.
    ASSERT_TRUE(MaintenanceStore(db(), user()).save(0, 0, {"5", "20261214", "20261220", "设备检修", ""}).saved);
    // The rights "0100" open the list read-only. New and Delete are off, and a record opens
    // read-only with OK hidden.
    auto* periods = qobject_cast<MaintenanceList*>(open("mnuTimeMaintenance", "0100"));
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->objectName(), "frm0205");
    // The media come in the engine's order (the list asks for none): NP1 is
    // chosen as a change of medium wherever it stands.
    if (periods->mediaId() == "NP1")
        periods->mediaBox()->setCurrentIndex(1);
    choose(*periods, "NP1");
    g = periods->grid();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "Project"), "头版");
    EXPECT_EQ(g->text(0, "Start_Time"), "");
    EXPECT_EQ(g->text(0, "MDate"), "2026/12/14-2026/12/20");
    EXPECT_FALSE(periods->allows(C::New));
    EXPECT_FALSE(periods->allows(C::Delete));
    bool readOnly = false;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<MaintenanceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        readOnly = d->isReadOnly() && d->okButton()->isHidden();
        caption = d->windowTitle();
        d->reject();
    });
    g->setCurrentCell(0, g->columnByKey("Daypart_ID"));
    QTest::keyClick(g->view(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(caption, "版面维护管理");

    // The reason filter keeps the rows whose reason contains the text.
    ASSERT_TRUE(MaintenanceStore(db(), user()).save(0, 0, {"5", "20261221", "20261222", "It's 停刊", ""}).saved);
    // Choosing the medium set the frozen columns again, up to the Position column.
    EXPECT_EQ(g->frozenColumns(), g->columnByKey("Position"));  // set up again for the chosen medium
    QTimer::singleShot(0, [] {
        // Ctrl+D opens the filter dialog. Text in Filter1 of its first row keeps only the rows
        // whose reason contains that text.
        auto* dlg = qobject_cast<dialogs::FilterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "广告时段/版面维护管理查询");
        dlg->grid()->setText(0, "Filter1", "It's");
        dlg->okButton()->click();
    });
    QTest::keyClick(g->view(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->text(0, "Reason"), "It's 停刊");

    // An outdoor medium lists nothing; Open, Find and Print are off.
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag) "
                          "VALUES ('OD1', '路牌', '户外', 1)"));
    addSlot(6, "OD1", "20261201", "20261231", "", 1);
    ASSERT_TRUE(MaintenanceStore(db(), user()).save(0, 0, {"6", "20261214", "20261220", "", ""}).saved);
    // Full rights are set in the session again before a list is built outside the menu.
    session().strRights = "1111";
    MaintenanceList outdoor;
    choose(outdoor, "OD1");
    // An outdoor medium lists no rows, even with a maintenance period stored for its slot. New and
    // Filter stay offered, while Edit and Print are off.
    EXPECT_EQ(outdoor.grid()->rowCount(), 0);
    EXPECT_TRUE(outdoor.allows(C::New));
    EXPECT_TRUE(outdoor.allows(C::Filter));
    EXPECT_FALSE(outdoor.allows(C::Edit));
    EXPECT_FALSE(outdoor.allows(C::Print));
}
