// The settings row: what the dialog writes, what the next sign-in reads.
#include "admin/SystemDialog.h"
#include "admin/data/SystemStore.h"
#include "core/SystemSettings.h"
#include "support/StoredValues.h"
#include "support/HeldValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"
#include "support/UserTyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace k7;
using namespace k7::admin;

// Fixture for the settings-row tests: each test checks the dialog and SystemStore against what
// actually lands in the sys_System row and the Log table, read directly with SQL.
class SystemSettings : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the user ID is set, so the session it prepares is the one
        // given "admin", the user that logRows filters its Log rows on.
        test::DbTest::SetUp();
        session().strUserID = "admin";
    }
    // Returns every row of sys_System; a failed select is recorded as a non-fatal failure and the
    // Recordset is still returned, so callers assert rs.size() themselves before reading row 0.
    Recordset row()
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT * FROM sys_System", {}, rs));
        return rs;
    }
    // Counts Log entries for the System program, this description and the admin user with one
    // action; the tests compare the "浏览" and "编辑" counts to see which opens and saves were logged.
    int logRows(const QString& action)
    {
        return db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID = 'System' AND Action_Name = ? "
                           "AND Description = '系统参数配置' AND User_ID = 'admin'",
                           {action}).toInt();
    }
};
K7_DB_TEST_SUITE(SystemSettings);

TEST_P(SystemSettings, FirstSaveOnEmptyTableWritesWhatWasChosenAndPollingWithoutIntervalIsOff)
{
    // With the table emptied, the dialog opens with no stored row, and the ASSERT_EQ on rs.size()
    // below expects the save to leave exactly one.
    ASSERT_TRUE(db().exec("DELETE FROM sys_System"));
    {
        SystemDialog dlg("1111");
        // No "浏览" entry is expected for this open, while the opens in the later tests, made with a
        // row present, expect one.
        EXPECT_EQ(logRows("浏览"), 0);
        // Without a row only "关键字不转换大写" is chosen.
        EXPECT_FALSE(dlg.displayOption(0)->isChecked());
        EXPECT_FALSE(dlg.displayOption(1)->isChecked());
        EXPECT_TRUE(dlg.upperOption(1)->isChecked());
        EXPECT_FALSE(dlg.messageOption(0)->isChecked());
        EXPECT_FALSE(dlg.messageOption(1)->isChecked());
        EXPECT_EQ(dlg.minuteList()->currentIndex(), 0);
        // The interval list is enabled only while messageOption(1) is checked; here neither option
        // is checked, and the opens further down confirm both directions.
        EXPECT_FALSE(dlg.minuteList()->isEnabled());
        // Filling the boxes from defaults on open does not count as a change.
        EXPECT_FALSE(dlg.changed());

        // These captions cover trimming (the blanks around the first and last), a quote that must
        // reach the database unaltered, and an empty fourth caption that loading later replaces
        // with a default label.
        const QStringList captions = {"  行业 ", "O'Neil", "级别", "", "生日", " 爱好"};
        for (int i = 0; i < 6; ++i)
            dlg.field(i)->setText(captions[i]);
        dlg.field(8)->setText("sales@k7.example");
        dlg.field(9)->setText("smtp.k7.example");
        dlg.mailCheck()->setChecked(true);
        dlg.field(6)->setText("mailer ");
        dlg.field(7)->setText("p'w d");
        // Leading zeros are read as a number: "007" is stored as Start_Date 7, and the empty field
        // 14 as End_Date 0.
        dlg.field(15)->setText("007");
        dlg.field(14)->setText("");
        dlg.okButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(seams.messages.texts(), QStringList{"系统设置成功更改,请退出系统,以应用新的设置!"});
    }
    const Recordset rs = row();
    ASSERT_EQ(rs.size(), 1);
    // Neither message option was ticked, yet the row expects Check_Message 1 with Check_Minute 0;
    // the reload below shows what that pair means at sign-in.
    EXPECT_EQ(rs.integer(0, "DisplayMode"), Held<int>(0));
    EXPECT_EQ(rs.integer(0, "KeyUseUpper"), Held<int>(0));
    EXPECT_EQ(rs.integer(0, "Check_Message"), Held<int>(1));
    EXPECT_EQ(rs.integer(0, "Check_Minute"), Held<int>(0));
    EXPECT_EQ(rs.text(0, "P1"), "行业");
    EXPECT_EQ(rs.text(0, "P6"), "爱好");
    EXPECT_EQ(rs.text(0, "Mail_User"), "mailer ");  // mail values as typed
    EXPECT_EQ(rs.text(0, "Mail_Password"), "p'w d");
    EXPECT_EQ(rs.integer(0, "Mail_Check"), Held<int>(1));
    EXPECT_EQ(rs.integer(0, "Start_Date"), Held<int>(7));
    EXPECT_EQ(rs.integer(0, "End_Date"), Held<int>(0));
    EXPECT_EQ(rs.text(0, "Check_Account"), "000");
    EXPECT_EQ(logRows("编辑"), 1);

    // strDayStart is set to a non-empty value first, so the check that it is "" proves
    // LoadSystemSettings overwrites it rather than leaving it alone.
    session().strDayStart = "0200";
    core::LoadSystemSettings();
    EXPECT_EQ(session().intDisplayMode, 0);
    EXPECT_EQ(session().intKeyUseUpper, 0);
    EXPECT_EQ(session().intCheckMessage, 0);  // no interval: no polling
    // Loading appends ":" to each caption and turns the empty fourth one into a numbered default
    // label.
    EXPECT_EQ(session().strCustomCaption,
              (QStringList{"行业:", "O'Neil:", "级别:", "自定义项目4:", "生日:", "爱好:"}));
    EXPECT_EQ(session().strDayStart, "");

    {
        // The stored row shows the automatic option with the blank interval;
        // an interval chosen now is what the next sign-in polls with.
        SystemDialog dlg("1111");
        EXPECT_TRUE(dlg.messageOption(1)->isChecked());
        EXPECT_EQ(dlg.minuteList()->currentIndex(), 0);
        EXPECT_TRUE(dlg.minuteList()->isEnabled());
        // Choosing index 25 and saving is expected to load back as a 25-minute interval with
        // polling on.
        dlg.minuteList()->setCurrentIndex(25);
        dlg.okButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    core::LoadSystemSettings();
    EXPECT_EQ(session().intCheckMessage, 1);
    EXPECT_EQ(session().intCheckMinute, 25);
}

TEST_P(SystemSettings, SaveUpdatesItsColumnsKeepsOthersAndEmptyPasswordsKeepTheStoredOnes)
{
    // The store knows nothing of this extra column; finding 7 in it after the save shows the save
    // writes only its own columns and leaves the rest of the row alone.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_System ADD COLUMN Later_Option INTEGER NOT NULL DEFAULT 0"));
    // Seeds stored passwords, an FTP address the dialog never edits here, a Check_Account holding
    // a non-digit and a 45-minute interval.
    ASSERT_TRUE(db().exec("UPDATE sys_System SET Later_Option = 7, Mail_Password = 'secret', "
                          "Ftp_Password = 'ftp-secret', Ftp_Address = 'ftp.k7.example', Check_Account = '1x1', "
                          "Check_Message = 1, Check_Minute = 45, DisplayMode = 0, KeyUseUpper = 0"));
    {
        SystemDialog dlg("1000");
        EXPECT_EQ(logRows("浏览"), 1);
        // Stored DisplayMode 0 and KeyUseUpper 0 show as option index 1, so an option's index is
        // not the stored value.
        EXPECT_TRUE(dlg.displayOption(1)->isChecked());
        EXPECT_TRUE(dlg.upperOption(1)->isChecked());
        // 45 minutes is no entry of the list: the blank one, saved as 0.
        EXPECT_TRUE(dlg.messageOption(1)->isChecked());
        EXPECT_EQ(dlg.minuteList()->currentIndex(), 0);
        // The stored password is never loaded into the box; the row check that follows shows an
        // empty box keeps "secret" rather than blanking it.
        EXPECT_EQ(dlg.field(7)->text(), "");  // never shown
        EXPECT_EQ(dlg.field(7)->echoMode(), QLineEdit::Password);

        dlg.field(0)->setText("行业");
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{"系统设置成功更改,请退出系统,以应用新的设置!"});
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    Recordset rs = row();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.integer(0, "Later_Option"), Held<int>(7));
    EXPECT_EQ(rs.text(0, "Mail_Password"), "secret");
    EXPECT_EQ(rs.text(0, "Ftp_Password"), "ftp-secret");
    EXPECT_EQ(rs.text(0, "Ftp_Address"), "ftp.k7.example");
    // After one save, the "1x1" seeded above is expected back as "101".
    EXPECT_EQ(rs.text(0, "Check_Account"), "101");
    EXPECT_EQ(rs.integer(0, "Check_Message"), Held<int>(1));
    // The unlisted 45 showed as the blank entry, so the untouched save writes 0 while
    // Check_Message stays 1.
    EXPECT_EQ(rs.integer(0, "Check_Minute"), Held<int>(0));
    EXPECT_EQ(rs.integer(0, "DisplayMode"), Held<int>(0));
    EXPECT_EQ(rs.text(0, "P1"), "行业");
    {
        SystemDialog dlg("1000");
        // Choosing the manual option disables the list, and the save then stores Check_Message 0
        // with Check_Minute 0.
        dlg.messageOption(0)->setChecked(true);
        EXPECT_FALSE(dlg.minuteList()->isEnabled());
        dlg.okButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    rs = row();
    EXPECT_EQ(rs.integer(0, "Check_Message"), Held<int>(0));
    EXPECT_EQ(rs.integer(0, "Check_Minute"), Held<int>(0));

    // A password typed replaces the stored one.
    SystemStore store(db(), {"admin"});
    SystemValues v;
    ASSERT_EQ(store.load(v), SystemStore::Loaded::Row);
    // load leaves mailPassword empty even with one stored, so saving loaded values unchanged keeps
    // the stored password; only a non-empty value replaces it.
    EXPECT_TRUE(v.mailPassword.isEmpty());
    v.mailPassword = "new";
    DbError e;
    ASSERT_TRUE(store.save(v, &e)) << e.text.toStdString();
    EXPECT_EQ(row().text(0, "Mail_Password"), "new");
}

TEST_P(SystemSettings, ChecksRefuseBadAddressesOnly)
{
    struct Case { QString address; int checkMessage; int minute; SystemStore::Problem problem; };
    // check refuses only on the mail address: a leading blank or a missing @ part fails, while
    // every interval, 0 included, passes.
    const std::vector<Case> cases = {
        {"", 1, 10, SystemStore::Problem::None},
        {"a.b@k7.example", 1, 30, SystemStore::Problem::None},
        {" a.b@k7.example", 1, 10, SystemStore::Problem::BadMailAddress},
        {"not-an-address", 0, 0, SystemStore::Problem::BadMailAddress},
        {"", 1, 0, SystemStore::Problem::None},  // polling with no interval is stored
        {"", 0, 0, SystemStore::Problem::None},
    };
    for (const Case& c : cases) {
        SystemValues v;
        v.mailAddress = c.address;
        v.checkMessage = c.checkMessage;
        v.checkMinute = c.minute;
        EXPECT_EQ(SystemStore::check(v), c.problem) << c.address.toStdString() << " " << c.minute;
    }

    // The dialog keeps a refused address and shows it on its page.
    SystemDialog dlg("1111");
    dlg.field(8)->setText("bad address");
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"邮件地址格式输入错误!"});
    // Page 1 holds the mail boxes, so a refused address brings that page to the front.
    EXPECT_EQ(dlg.tabs()->currentIndex(), 1);
    // Nothing was written: Mail_Address keeps the empty value of the fixture's row.
    EXPECT_EQ(row().text(0, "Mail_Address"), "");
    EXPECT_EQ(dlg.field(8)->text(), "bad address");
}

TEST_P(SystemSettings, WithoutTheChangeRightEveryValueIsReadOnly)
{
    ASSERT_TRUE(db().exec("UPDATE sys_System SET P2 = '行业', Mail_Address = 'a@k7.example'"));
    // Without the Change right the stored values are still loaded into the boxes, only shown
    // disabled.
    SystemDialog dlg("0100");
    EXPECT_FALSE(dlg.isEditable());
    EXPECT_EQ(dlg.field(1)->text(), "行业");
    EXPECT_EQ(dlg.field(8)->text(), "a@k7.example");
    EXPECT_TRUE(dlg.okButton()->isHidden());
    EXPECT_EQ(dlg.cancelButton()->text(), "关闭");
    // The tabs stay enabled so every page can be browsed, while each frame and box is disabled.
    EXPECT_TRUE(dlg.tabs()->isEnabled());
    for (QGroupBox* frame : dlg.findChildren<QGroupBox*>())
        EXPECT_FALSE(frame->isEnabled()) << frame->objectName().toStdString();
    for (QLineEdit* box : dlg.findChildren<QLineEdit*>())
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    // save itself refuses, writing nothing and logging no "编辑" entry.
    EXPECT_FALSE(dlg.save());
    EXPECT_EQ(logRows("浏览"), 1);
    EXPECT_EQ(logRows("编辑"), 0);

    // Closing asks nothing: nothing can have changed.
    dlg.field(1)->setText("x");
    dlg.cancelButton()->click();
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(row().text(0, "P2"), "行业");
}

TEST_P(SystemSettings, ClosingNeverAsksAndDropsTheChanges)
{
    SystemDialog dlg("1111");
    dlg.show();
    // The dialog is shown and exposed so that cancel and close act on a real visible window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.field(2)->setText("区域");
    EXPECT_TRUE(dlg.changed());
    // A Yes answer is queued; shown staying empty afterwards proves no question was asked at all.
    seams.messages.answers = {ui::Answer::Yes};
    dlg.cancelButton()->click();
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    SystemDialog closed("1111");
    closed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&closed));
    closed.field(2)->setText("区域");
    // close returns true without a prompt, and the P3 check below shows neither dialog saved.
    EXPECT_TRUE(closed.close());
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(row().text(0, "P3"), "");
}

// A reminder-day box takes digits from the keyboard; what is typed, what an
// input method commits or a paste brings is read whole or refused naming the
// box, and nothing is written: a number beyond the days is never cut to one.
TEST_P(SystemSettings, ReminderDaysAreReadWholeAsTheUserTypesThem)
{
    // The first accepted case overwrites this 3; every refused case then expects 0, which the
    // empty case and the keyed "٣" case store just before them.
    ASSERT_TRUE(db().exec("UPDATE sys_System SET Start_Date = 3"));
    enum How {
        Typed,   // keys, and what an input method commits (typeText)
        Keyed,   // key presses only, full-width digits too (typeKeys)
        Pasted,
    };
    struct Case {
        const char16_t* typed;
        How how;
        const char16_t* shown;  // what the box then holds
        // A negative value marks a case the dialog must refuse.
        int stored;             // -1: refused
        const char* refusal;
    };
    const Case cases[] = {
        {u"007", Typed, u"007", 7, nullptr},
        {u"1a5", Typed, u"15", 15, nullptr},     // the letter never reaches the box
        {u"１５", Typed, u"１５", 15, nullptr},  // a Chinese input method's digits, committed
        {u"１a５", Keyed, u"15", 15, nullptr},   // the same handed on as keys
        {u"999", Typed, u"999", 999, nullptr},
        {u"", Typed, u"", 0, nullptr},
        {u"٣", Typed, u"٣", -1, "首播提醒天数中有不能识别的数字,请用0-9输入!"},
        {u"٣", Keyed, u"", 0, nullptr},          // another script's digit is no key of the box
        {u"1,5", Pasted, u"1,5", -1, "首播提醒天数必须是数字!"},
        {u"1.5", Pasted, u"1.5", -1, "首播提醒天数必须是整数!"},
        {u"-1", Pasted, u"-1", -1, "首播提醒天数不能小于0!"},
        {u"1000", Typed, u"1000", -1, "首播提醒天数不能大于999!"},
        {u"3000000000", Typed, u"3000000000", -1, "首播提醒天数不能大于999!"},
        {u"12345678901234567890", Pasted, u"12345678901234567890", -1, "首播提醒天数不能大于999!"},
    };
    // Each case gets a fresh dialog and cleared messages, so the refusal text and the page check
    // belong to that case alone.
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        SystemDialog dlg("1111");
        QLineEdit* box = dlg.field(15);
        // The box opens holding the stored value; clearing it lets the typed text alone decide.
        box->clear();
        if (c.how == Pasted)
            box->insert(typed);
        else if (c.how == Keyed)
            test::typeKeys(box, typed);
        else
            test::typeText(box, typed);
        EXPECT_EQ(box->text(), QString::fromUtf16(c.shown));
        // Page 1 is put in front first, so ending on page 0 shows that a refusal brings field 15's
        // page forward.
        dlg.tabs()->setCurrentIndex(1);
        dlg.okButton()->click();
        const int stored = db().scalar("SELECT Start_Date FROM sys_System").toInt();
        if (c.stored >= 0) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(stored, c.stored);
        } else {
            EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(dlg.tabs()->currentIndex(), 0);  // the box's page in front
            EXPECT_EQ(stored, 0);  // the value saved last stays
        }
    }
}

// Reminder days and a caption an older version stored beyond what they take
// today stay as they are when the user changes another setting; typed anew,
// such values are refused naming the field.
TEST_P(SystemSettings, ValuesTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    // P1 is widened to hold the 60-character caption, beyond the 50 the dialog accepts when typed;
    // HasFatalFailure catches an assertion that failed inside the helper.
    test::widenColumn(db(), "sys_System", "P1", 100);
    ASSERT_FALSE(HasFatalFailure());
    const QString caption(60, QChar(u'项'));
    ASSERT_TRUE(db().exec("UPDATE sys_System SET Start_Date = 1000, P1 = ?", {caption}));
    // The three values are joined with SQL ||, so one comparison covers the days, the caption and
    // the SMTP name.
    const auto kept = [&] { return db().scalar("SELECT Start_Date || '/' || P1 || '/' || Mail_SMTP FROM sys_System").toString(); };
    {
        SystemDialog dlg("1111");
        EXPECT_EQ(dlg.field(15)->text(), "1000");
        EXPECT_EQ(dlg.field(0)->text(), caption);
        // Only the SMTP box is edited; the 1000 days and the 60-character caption pass unchanged
        // and are written back.
        dlg.field(9)->clear();
        test::typeText(dlg.field(9), "smtp.k7.example");
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{"系统设置成功更改,请退出系统,以应用新的设置!"});
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(kept(), "1000/" + caption + "/smtp.k7.example");

    struct Case {
        int box;
        QString typed;
        const char* refusal;
    };
    // The same kinds of value typed anew are refused: 1001 days, and 51 characters, one beyond 50.
    const Case cases[] = {
        {15, "1001", "首播提醒天数不能大于999!"},
        {0, QString(51, QChar(u'新')), "客户\"自定义项目1\"显示为不能超过50个字符!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        seams.messages.clear();
        SystemDialog dlg("1111");
        dlg.field(c.box)->clear();
        // insert skips the per-key filtering that typeText goes through, as the pasted "1,5" kept
        // its comma above.
        dlg.field(c.box)->insert(c.typed);  // as a paste puts it in
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(kept(), "1000/" + caption + "/smtp.k7.example");
    }
}

// Every text takes as many characters as its column holds and is refused one
// beyond, naming the field: the store writes nothing, on either engine.
TEST_P(SystemSettings, TextsBeyondTheirColumnsAreRefusedNamingTheField)
{
    // Ties a column to the SystemValues member that fills it, its width, and the label its refusal
    // names.
    struct Field {
        const char* column;
        QString SystemValues::*member;
        int width;
        const char* field;
    };
    const Field fields[] = {
        {"Mail_SMTP", &SystemValues::mailSmtp, 100, "服务器名"},
        {"Mail_User", &SystemValues::mailUser, 100, "验证帐号"},
        {"Mail_Password", &SystemValues::mailPassword, 100, "验证密码"},
        {"Ftp_Monitor_Path", &SystemValues::ftpMonitorPath, 200, "FTP监控目录"},
    };
    SystemStore store(db(), {"admin"});
    for (const Field& f : fields)
        for (const test::TextAtWidth& t : test::textsAround(f.width)) {
            SCOPED_TRACE(QStringLiteral("%1: %2 x %3").arg(f.column, t.text.left(1)).arg(t.text.size()).toStdString());
            SystemValues v;
            // Reloading before each text keeps every other member as stored, so only this member
            // decides whether the save fails.
            ASSERT_EQ(store.load(v), SystemStore::Loaded::Row);
            v.*f.member = t.text;
            DbError e;
            const bool saved = store.save(v, &e);
            const QString stored = row().text(0, f.column);
            if (t.fits) {
                ASSERT_TRUE(saved) << e.text.toStdString();
                EXPECT_EQ(stored, t.text);
            } else {
                EXPECT_FALSE(saved);
                EXPECT_EQ(e.text, test::tooLongText(QString::fromUtf8(f.field), f.width));
                // checkColumns names the database column, while the error text names the
                // user-facing label.
                EXPECT_EQ(store.checkColumns(v).error().field, QString::fromLatin1(f.column));
                // A refused text is not written: the column still holds what the previous fitting
                // save left.
                EXPECT_NE(stored, t.text);
            }
        }
    // A caption is stored trimmed: the blanks around it do not count.
    SystemValues v;
    ASSERT_EQ(store.load(v), SystemStore::Loaded::Row);
    // Fifty characters with three blanks around them fit, because the caption is trimmed before
    // its length counts.
    v.captions[0] = "  " + QString(50, QChar(u'项')) + " ";
    ASSERT_TRUE(store.save(v));
    EXPECT_EQ(row().text(0, "P1"), QString(50, QChar(u'项')));
    v.captions[5] = QString(51, QChar(u'项'));
    DbError e;
    EXPECT_FALSE(store.save(v, &e));
    EXPECT_EQ(e.text, test::tooLongText("联系人\"自定义2\"显示为", 50));
    // Reminder days beyond what a box takes are refused too.
    v.captions[5].clear();
    v.endDays = 1000;
    EXPECT_FALSE(store.save(v, &e));
    EXPECT_EQ(e.text, "截播提醒天数不能大于999!");
    EXPECT_EQ(row().text(0, "P6"), "");

    // The dialog refuses the same before it writes, with the box's page in front.
    SystemDialog dlg("1111");
    // QLineEdit cuts setText to maxLength, so both limits are raised to let the 101 characters
    // reach the box.
    dlg.field(8)->setMaxLength(32767);  // as if the box let more through
    dlg.field(9)->setMaxLength(32767);
    dlg.field(9)->setText(QString(101, QChar(u'服')));
    dlg.okButton()->click();
    // value(0) yields an empty string when no message was shown, so the check fails cleanly
    // instead of indexing an empty list.
    EXPECT_EQ(seams.messages.texts().value(0), test::tooLongText("服务器名", 100));
    EXPECT_EQ(dlg.tabs()->currentIndex(), 1);
    // The 100-character value left by the store loop is still there, so the dialog wrote nothing.
    EXPECT_EQ(row().text(0, "Mail_SMTP"), QString(100, QChar(u'汉')));
}
