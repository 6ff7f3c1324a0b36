/*
 * These tests drive the sales-opportunity dialog, and the quote dialog beside it, through their
 * widgets against a test database. Each test then checks the stored rows, the Log entries and the
 * messages the dialogs raised. The fixture seeds one user, two clients, two levels, two statuses
 * and opportunity 7 of client 2. The tests check the order in which fields are refused, the
 * formatting of the amount box with and without focus, and the range and decimal rules for
 * amounts. They also check that records deleted by someone else are never written again.
 */
#include "clients/ChanceDialog.h"
#include "platform/grid/GridEditors.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace k7;
using namespace k7::clients;

// Fixture shared by every test. SetUp seeds the rows that the dialogs' lists and logs are checked
// against. The helpers read single values and the collected messages.
class ChanceDialogs : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that session() and db() are ready before they are
        // filled in.
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().strToday = "20261214";
        // Rows are inserted only after the session fields are set, so the logged user and the
        // default date below come from these values.
        session().intKeyUseUpper = 0;
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name) VALUES ('me', '我')"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '甲客户'), (2, '乙客户')"));
        // The level and status tables are emptied before seeding. This makes the lists hold
        // exactly the two rows each, so the count and index checks later stay exact.
        ASSERT_TRUE(db().exec("DELETE FROM t_Chance_Level"));
        ASSERT_TRUE(db().exec("DELETE FROM t_Chance_Status"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Chance_Level (Chance_Level) VALUES ('高'), ('低')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Chance_Status (Chance_Status) VALUES ('跟进中'), ('已成交')"));
        // Opportunity 7 of client 2, with an empty expected date and an odd flag.
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, "
                              "Cost, Flag, Chance_Info, Create_Date, Create_User, Remark) VALUES "
                              "(7, 2, '续约', '低', '跟进中', '', 1234.5, 5, '二期', '20261101', 'ann', '')"));
    }
    // Reads the first column of the first row as text. It serves comparisons where the stored
    // value must stay exactly as it was.
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    // Lists every message the dialogs raised since the last clear(), in order. Tests clear it
    // before each step whose messages they compare whole.
    QStringList shown() const { return seams.messages.texts(); }
    // Sends a synthetic focus event straight to the widget. The focus-in and focus-out formatting
    // of the amount box can then be driven without an active window.
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    }
};
// Registers the fixture for the parameterised TEST_P cases below.
K7_DB_TEST_SUITE(ChanceDialogs);

TEST_P(ChanceDialogs, ContinuousNewSavesEveryOpportunityForTheClient)
{
    // A new record for client 1. The title has a trailing space, and the success message later
    // carries the same title.
    ChanceDialog d(RecordRequest::newRecord("1"));
    EXPECT_EQ(d.windowTitle(), "销售机会 ");
    // Three entries: a blank at index 0 followed by the two seeded levels. The blank is what index
    // 0 selects in the refusal cases.
    EXPECT_EQ(d.levelList()->count(), 3);
    EXPECT_EQ(d.levelList()->itemText(1), "高");
    // The default expected date is one month after the session's today.
    EXPECT_EQ(d.dateBox()->value(), "20270114");
    // Nothing has been filled in, so the save is refused with a single general message.
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"请输入相关的数据!"});

    d.continuousBox()->setChecked(true);
    // The surrounding spaces are trimmed, and the subject is stored without them.
    d.subjectBox()->setText(" 年度投放 ");
    d.levelList()->setCurrentIndex(1);
    d.statusList()->setCurrentIndex(1);
    d.amountBox()->setText("1234.5");
    d.doneBox()->setChecked(true);
    d.infoBox()->setPlainText("O'Neil 的计划");
    d.okButton()->click();
    // With continuous entry checked, a successful save keeps the dialog open and clears the fields
    // for the next record.
    EXPECT_EQ(shown().last(), "修改保存成功!");
    EXPECT_EQ(seams.messages.shown.back().title, "销售机会 ");
    // Cleared for the next one; the date stays.
    EXPECT_TRUE(d.subjectBox()->text().isEmpty());
    EXPECT_TRUE(d.levelList()->currentText().isEmpty());
    EXPECT_TRUE(d.amountBox()->text().isEmpty());
    EXPECT_FALSE(d.doneBox()->isChecked());
    EXPECT_EQ(d.dateBox()->value(), "20270114");
    // The cleared form counts as unchanged, so closing it now would not treat the cleared fields
    // as pending edits.
    EXPECT_FALSE(d.isChanged());

    // A level typed outside the table is kept as typed.
    d.subjectBox()->setText("春节");
    d.levelList()->setEditText("特急");
    d.statusList()->setCurrentIndex(2);
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "修改保存成功!");
    // The second save proves that the result reports a change after several saves in one session.
    EXPECT_TRUE(d.recordResult().changed);

    // Both rows belong to client 1 and are stamped with the session user and today. The done box
    // becomes Flag 1 when checked and 0 when left clear. The quote in the info text is stored
    // intact.
    EXPECT_EQ(rows("SELECT Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, Flag, Chance_Info, "
                   "Create_Date, Create_User FROM crm_Client_Chance WHERE ID <> 7 ORDER BY ID"),
              (QStringList{"1|年度投放|高|跟进中|20270114|1|O'Neil 的计划|20261214|me",
                           "1|春节|特急|已成交|20270114|0||20261214|me"}));
    // New records are logged with their client's id as the key, one entry per saved subject.
    EXPECT_EQ(rows("SELECT Action_Name, Description FROM Log WHERE Program_ID = 'CRM' AND " + Dialect::quote("Key") +
                   " = '1' ORDER BY Description"),
              (QStringList{"新增|销售机会信息[年度投放]", "新增|销售机会信息[春节]"}));
    // An empty amount is 0.
    EXPECT_EQ(db().scalar("SELECT Cost FROM crm_Client_Chance WHERE Subject = '春节'").toDouble(), 0.0);
}

TEST_P(ChanceDialogs, BlankFieldsAreRefusedInOrder)
{
    // Each case leaves exactly one field blank, and the earlier fields stay valid. This shows that
    // the checks run in a fixed order, subject then level then status.
    struct Case { const char* subject; int level; int status; const char* message; const char* column; };
    const Case cases[] = {
        {"  ", 1, 1, "主题不能不空!", "Subject"},
        {"新品", 0, 1, "机会级别不能为空!", "Chance_Level"},
        {"新品", 1, 0, "机会状态不能为空!", "Chance_Status"},
    };
    ChanceDialog d(RecordRequest::newRecord("1"));
    // The window must be shown and active for QApplication::focusWidget() to report where the
    // refusal moved the focus.
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const Case& c : cases) {
        seams.messages.clear();
        d.subjectBox()->setText(QString::fromUtf8(c.subject));
        d.levelList()->setCurrentIndex(c.level);
        d.statusList()->setCurrentIndex(c.status);
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The refused field takes the focus and is identified by its "column" property.
        EXPECT_EQ(QApplication::focusWidget()->property("column").toString(), c.column) << c.message;
    }
    // Only the seeded opportunity exists, so none of the refused saves wrote a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance"), 1);
    // Enter in a typed list moves on as Tab does.
    d.levelList()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.statusList());
}

TEST_P(ChanceDialogs, TheAmountShowsThousandsOnlyWithoutTheFocus)
{
    ChanceDialog d(RecordRequest::newRecord("1"));
    // The box formats differently with focus, so the focus is given before typing.
    focus(d.amountBox(), QEvent::FocusIn);
    // Keys that would not leave a number are dropped.
    QTest::keyClicks(d.amountBox(), "12a34.5x");
    EXPECT_EQ(d.amountBox()->text(), "1234.5");
    focus(d.amountBox(), QEvent::FocusOut);
    // Losing the focus groups thousands and pads the value to three decimals, for example 1234.5
    // shows as 1,234.500. The background colour is checked too.
    EXPECT_EQ(d.amountBox()->text(), "1,234.500");
    EXPECT_EQ(d.amountBox()->palette().color(QPalette::Base), QColor(255, 255, 192));
    focus(d.amountBox(), QEvent::FocusIn);
    // Regaining the focus drops the grouping but keeps the padding, giving 1234.500.
    EXPECT_EQ(d.amountBox()->text(), "1234.500");
    focus(d.amountBox(), QEvent::FocusOut);
    d.subjectBox()->setText("户外");
    d.levelList()->setCurrentIndex(1);
    d.statusList()->setCurrentIndex(1);
    d.okButton()->click();
    // The grouped text is read back as 1234.5 when saved.
    EXPECT_EQ(db().scalar("SELECT Cost FROM crm_Client_Chance WHERE Subject = '户外'").toDouble(), 1234.5);

    // A stored amount opens formatted.
    ChanceDialog opened(RecordRequest::edit("7"));
    EXPECT_EQ(opened.amountBox()->text(), "1,234.500");
    // Passing through the box reformats it without changing the record.
    focus(opened.amountBox(), QEvent::FocusIn);
    EXPECT_EQ(opened.amountBox()->text(), "1234.500");
    focus(opened.amountBox(), QEvent::FocusOut);
    // Reformatting on focus changes only the text shown. It does not mark the record as changed.
    EXPECT_FALSE(opened.isChanged());
}

// The boxes take the three decimals both databases keep: an amount typed as
// a user types it is stored whole, or refused with a message and nothing
// stored; a long one is never cut to an amount that reads.
TEST_P(ChanceDialogs, AmountsAreStoredAsTypedOrRefused)
{
    const struct {
        const char16_t* typed;
        // A message is expected only for refused cases, where stored is null.
        const char* stored;  // null: refused, the stored amount stays
        const char* shown;
        const char16_t* message;
    } cases[] = {
        {u"1234.567", "1234.567", "1,234.567", nullptr},
        {u"-2.5", "-2.5", "-2.500", nullptr},
        {u"１２３４.５", "1234.5", "1,234.500", nullptr},
        {u"1234.5678", nullptr, nullptr, u"预计金额最多只能有3位小数!"},
        {u"1,234.5元", nullptr, nullptr, u"预计金额必须是数字!"},
        {u"1e3", nullptr, nullptr, u"预计金额必须是数字!"},
        {u"3000000000", "3000000000", "3,000,000,000.000", nullptr},
        {u"1.00000000000001", nullptr, nullptr, u"预计金额最多只能有3位小数!"},
        {u"1000000000000", nullptr, nullptr, u"预计金额不能大于999,999,999,999.999!"},
        {u"12345678901234567890", nullptr, nullptr, u"预计金额不能大于999,999,999,999.999!"},
    };
    // Quote 5 hangs off opportunity 7, so each typed amount is tried in both dialogs.
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) "
                          "VALUES (5, 7, '首期', 100, '', '20261201', 'ann')"));
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        // The current amounts are read before each case, so a refused case can be checked as
        // leaving both exactly as they were.
        const QString before = text("SELECT Cost FROM crm_Client_Chance");
        const QString quoted = text("SELECT Cost FROM crm_Client_Quote");
        seams.messages.clear();
        {
            // Saved straight from the box, as typed, with the focus still in it.
            ChanceDialog d(RecordRequest::edit("7"));
            d.amountBox()->clear();
            test::typeText(d.amountBox(), typed);
            EXPECT_EQ(d.amountBox()->text(), typed);
            d.okButton()->click();
            QuoteDialog q(RecordRequest::edit("5", false), 0);
            q.amountBox()->clear();
            test::typeText(q.amountBox(), typed);
            EXPECT_EQ(q.amountBox()->text(), typed);
            q.okButton()->click();
            if (!c.stored) {
                // One identical message per dialog when the amount is refused.
                EXPECT_EQ(shown(), QStringList(2, QString::fromUtf16(c.message)));
            }
        }
        if (!c.stored) {
            EXPECT_EQ(text("SELECT Cost FROM crm_Client_Chance"), before);
            EXPECT_EQ(text("SELECT Cost FROM crm_Client_Quote"), quoted);
            continue;
        }
        // Both sides are compared as Money values, so the check does not depend on the text form
        // of the column.
        for (const char* table : {"crm_Client_Chance", "crm_Client_Quote"})
            EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT Cost FROM %1").arg(table))),
                      Money::fromString(c.stored))
                << table;
        ChanceDialog chance(RecordRequest::edit("7"));
        // Reopening proves that the stored amount loads back in the grouped, three-decimal form.
        EXPECT_EQ(chance.amountBox()->text(), c.shown);
        QuoteDialog quote(RecordRequest::edit("5", false), 0);
        EXPECT_EQ(quote.amountBox()->text(), c.shown);
    }
}

TEST_P(ChanceDialogs, AnOpenedOpportunityLogsUnderItsClientAndKeepsAnEmptyDate)
{
    {
        ChanceDialog d(RecordRequest::edit("7"));
        // An opened record hides the continuous-entry box and locks its subject.
        EXPECT_TRUE(d.continuousBox()->isHidden());
        EXPECT_TRUE(d.subjectBox()->isReadOnly());
        // The stored flag of 5 loads as checked. After the save below, Flag reads 1.
        EXPECT_TRUE(d.doneBox()->isChecked());
        EXPECT_EQ(d.levelList()->currentText(), "低");
        // The empty stored date stays empty instead of taking the one-month default, and it is
        // written back empty.
        EXPECT_TRUE(d.dateBox()->value().isEmpty());
        EXPECT_FALSE(d.isChanged());
        // Typing a state is a change.
        d.statusList()->setEditText("暂缓");
        EXPECT_TRUE(d.isChanged());
        d.okButton()->click();
        EXPECT_EQ(shown().last(), "修改保存成功!");
    }
    // Create_User stays with the original author rather than the session user.
    EXPECT_EQ(rows("SELECT Client_ID, Subject, Chance_Status, Chance_Date, Flag, Create_User FROM crm_Client_Chance WHERE ID = 7"),
              QStringList{"2|续约|暂缓||1|ann"});
    // Opening the record logs a view and saving logs an edit. Both use client 2 as the key, not
    // the opportunity id 7.
    EXPECT_EQ(rows("SELECT Action_Name, " + Dialect::quote("Key") + ", Description FROM Log WHERE Program_ID = 'CRM' "
                   "ORDER BY Action_Name"),
              (QStringList{"浏览|2|销售机会信息[续约]", "编辑|2|销售机会信息[续约]"}));
}

TEST_P(ChanceDialogs, AnOpportunityDeletedMeanwhileIsNotWrittenAgain)
{
    ChanceDialog d(RecordRequest::edit("7"));
    d.remarkBox()->setPlainText("改过");
    // The row disappears between opening and saving, as if another user had deleted it.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Chance WHERE ID = 7"));
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    // The refused save keeps the edits pending.
    EXPECT_TRUE(d.isChanged());
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '编辑'"), 0);

    // Opened after the delete: the message, nothing logged.
    seams.messages.clear();
    ChanceDialog gone(RecordRequest::edit("7"));
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    // The single view entry comes from the first dialog. Opening after the delete raises the
    // message and logs nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '浏览'"), 1);

    // A new opportunity of a client deleted meanwhile, or of none, is not written.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client WHERE Client_ID = 2"));
    // Covers both a client deleted after the dialog opened and an empty client id; neither gets a
    // row.
    for (const char* client : {"2", ""}) {
        ChanceDialog orphan(RecordRequest::newRecord(client));
        orphan.subjectBox()->setText("无主");
        orphan.levelList()->setCurrentIndex(1);
        orphan.statusList()->setCurrentIndex(1);
        seams.messages.clear();
        orphan.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"}) << client;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Chance"), 0);
}

TEST_P(ChanceDialogs, ReadOnlyClosesWithoutAskingOrSaving)
{
    // The true argument gives the read-only dialog checked here.
    ChanceDialog d(RecordRequest::edit("7", true));
    EXPECT_TRUE(d.okButton()->isHidden());
    EXPECT_EQ(d.cancelButton()->text(), "关闭");
    d.remarkBox()->setPlainText("不该写");
    seams.messages.clear();
    d.cancelButton()->click();
    EXPECT_TRUE(shown().isEmpty());
    // The remark typed into the read-only dialog was discarded on close, without a question.
    EXPECT_EQ(text("SELECT Remark FROM crm_Client_Chance WHERE ID = 7"), "");
}

TEST_P(ChanceDialogs, AnOpenedQuoteKeepsItsAuthorAndLogsUnderItsOpportunitysClient)
{
    struct Case {
        qint64 chance;
        const char* program;
        const char* key;
    };
    // An opportunity that is gone leaves the key 0; a quote of none logs under CRM.
    for (const Case c : {Case{7, "ClientChance", "2"}, Case{99, "ClientChance", "0"}, Case{0, "CRM", "0"}}) {
        ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Quote"));
        ASSERT_TRUE(db().exec("DELETE FROM Log"));
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) "
                              "VALUES (5, ?, '首期', 100, '', '20261201', 'ann')",
                              {c.chance}));
        QuoteDialog d(RecordRequest::edit("5", false), 0);
        EXPECT_EQ(d.amountBox()->text(), "100.000");
        EXPECT_TRUE(d.subjectBox()->isReadOnly());
        // setText bypasses the keystroke filter. The grouped text 2,500 is accepted and stored as
        // 2500.
        d.amountBox()->setText("2,500");
        d.remarkBox()->setPlainText("改价");
        d.okButton()->click();
        // The save keeps the quote's original opportunity, subject, creation date and author.
        EXPECT_EQ(rows("SELECT Chance_ID, Subject, Remark, Create_Date, Create_User FROM crm_Client_Quote"),
                  QStringList{QString::number(c.chance) + "|首期|改价|20261201|ann"})
            << c.chance;
        EXPECT_EQ(db().scalar("SELECT Cost FROM crm_Client_Quote").toDouble(), 2500.0);
        EXPECT_EQ(rows("SELECT Program_ID, " + Dialect::quote("Key") + ", Action_Name, Description FROM Log ORDER BY Action_Name"),
                  (QStringList{QStringLiteral("%1|%2|浏览|销售报价信息[首期]").arg(c.program, c.key),
                               QStringLiteral("%1|%2|编辑|销售报价信息[首期]").arg(c.program, c.key)}))
            << c.chance;
    }
    // Deleted by another user after it was opened: nothing is written.
    QuoteDialog d(RecordRequest::edit("5", false), 0);
    // The quote is deleted after the dialog opened, and the log is emptied, so any edit entry
    // would show.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Quote"));
    ASSERT_TRUE(db().exec("DELETE FROM Log"));
    d.remarkBox()->setPlainText("再改");
    d.okButton()->click();
    EXPECT_EQ(shown().last(), "数据已被删除,请重新查询!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM crm_Client_Quote"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '编辑'"), 0);
}

// An amount stored beyond what the box takes today (by an older version or
// by hand), shown and left as loaded, grouped or plain as the focus left
// it, does not stop the save of another change: the store keeps it as it
// was. Typed anew, such an amount is refused naming the field.
TEST_P(ChanceDialogs, AnAmountStoredBeyondTodaysRangeStandsUntilChanged)
{
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) "
                          "VALUES (5, 7, '首期', 100, '', '20261201', 'ann')"));
    // The dialog is owned through its RecordDialog base, so both dialog types fit one table. The
    // box pointers stay valid only while it lives.
    struct Opened {
        std::unique_ptr<ui::RecordDialog> dialog;
        QLineEdit* amount;
        QPlainTextEdit* remark;
    };
    const struct {
        const char* table;
        std::function<Opened()> open;
    } dialogs[] = {
        {"crm_Client_Chance",
         [] {
             auto d = std::make_unique<ChanceDialog>(RecordRequest::edit("7"));
             // The box pointers are taken before ownership moves into the struct.
             Opened o{nullptr, d->amountBox(), d->remarkBox()};
             o.dialog = std::move(d);
             return o;
         }},
        {"crm_Client_Quote",
         [] {
             auto d = std::make_unique<QuoteDialog>(RecordRequest::edit("5", false), 0);
             Opened o{nullptr, d->amountBox(), d->remarkBox()};
             o.dialog = std::move(d);
             return o;
         }},
    };
    const struct {
        const char* stored;
        bool focused;       // the focus went into the box and stayed there
        const char* shown;  // as the box shows it then
    } cases[] = {
        {"5000000000000", false, "5,000,000,000,000.000"},
        {"5000000000000", true, "5000000000000.000"},
        // Beyond any amount: the box leaves it grouped, focus or not.
        {"-50000000000000", true, "-50,000,000,000,000.000"},
    };
    for (const auto& d : dialogs) {
        const QString cost = QStringLiteral("SELECT Cost FROM %1").arg(d.table);
        const QString remark = QStringLiteral("SELECT Remark FROM %1").arg(d.table);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.table) + " " + c.stored + (c.focused ? " focused" : ""));
            // The over-range amount is written directly to the table, and the remark is reset for
            // each case.
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET Cost = ?, Remark = ''").arg(d.table), {c.stored}));
            seams.messages.clear();
            Opened o = d.open();
            if (c.focused)
                focus(o.amount, QEvent::FocusIn);
            EXPECT_EQ(o.amount->text(), c.shown);
            o.remark->setPlainText("改过");
            o.dialog->okButton()->click();
            EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
            // Saving another field leaves the out-of-range amount exactly as stored.
            EXPECT_EQ(Money::fromVariant(db().scalar(cost)), Money::fromString(c.stored));
            EXPECT_EQ(text(remark), "改过");
        }
        SCOPED_TRACE(d.table);
        seams.messages.clear();
        Opened o = d.open();
        // A freshly entered over-range amount is refused with the maximum message. The remark from
        // the last case is therefore untouched.
        o.amount->setText("5000000000001");
        o.remark->setPlainText("再改");
        o.dialog->okButton()->click();
        EXPECT_EQ(shown(), QStringList{"预计金额不能大于999,999,999,999.999!"});
        EXPECT_EQ(text(remark), "改过");
    }
}
