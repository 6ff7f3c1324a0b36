// Payment applications: the store's numbers and checks, the dialog's prefill
// and rights, the list's scope and audit toggle.
#include "ApplicationsFixture.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"
#include "platform/session/UserContext.h"
#include "core/PickCatalogue.h"
#include "core/WindowRegistry.h"
#include "finance/DocumentRegistration.h"
#include "finance/FollowUpEditors.h"
#include "finance/PaymentApplicationDialogs.h"
#include "finance/VoucherDialog.h"
#include "finance/data/PaymentApplications.h"
#include "support/LockWait.h"
#include "support/TypedNumbers.h"
#include "support/UserTyping.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace k7::test {
namespace {

using namespace k7::receivables;

// Builds a line as the dialog would hand it over: the open amount it read is parsed into Money,
// while the amount stays raw text so the store does its own parsing and checks.
DocumentLine appLine(qint64 id, const char* open, const char* amount)
{
    DocumentLine l;
    l.id = id;
    l.open = Money::fromString(QString::fromLatin1(open));
    l.amountText = QString::fromLatin1(amount);
    return l;
}

// Apostrophes in the name and remark, and Chinese kind and bank texts, let the read-back rows show
// that quoting and Unicode survive a save; the vendor defaults to 1.
FinanceDocument application(std::vector<DocumentLine> lines, int vendor = 1, const QString& name = "O'Neil Media")
{
    FinanceDocument d;
    d.clientId = vendor;
    d.clientName = name;
    d.date = "20261220";
    d.kind = "电汇";
    d.remark = "it's due";
    d.extra = {{"Account_Name", "O'Neil Media"}, {"Account_ID", "6222-01"}, {"Bank_Name", "工商银行"}};
    d.lines = std::move(lines);
    return d;
}

class PaymentApplications : public ApplicationsDb {
protected:
    // A new store is built from the session on every call, so a session change made in a test
    // (scope, today) holds from the next call.
    FinanceDocumentStore store() { return {db(), UserContext::fromSession(session()), paymentApplicationKind()}; }
    // The shown status is the one the caller's list displayed. 0 asks to audit and 1 asks to
    // withdraw the audit, as the toggle test below traces.
    Status audit(qint64 number, int shown)
    {
        return toggleApplicationAudit(db(), UserContext::fromSession(session()), number, shown);
    }
    void setAmount(FinanceDocumentDialog& d, int row, const QString& amount)
    {
        // The cell is written, then cellChanged is emitted for the Cost column, so the dialog's
        // handlers run as they would after an edit (the total is recalculated).
        d.lineGrid()->setValue(row, QStringLiteral("Cost"), amount);
        emit d.lineGrid()->cellChanged(row, d.lineGrid()->columnByKey(QStringLiteral("Cost")));
    }
};

TEST_P(PaymentApplications, NumbersByMonthAndWritesTheAccount)
{
    // Numbers are year and month followed by a four-digit counter: 2026, 12, then 0001 and 0002.
    const auto first = store().save(application({appLine(31, "500", "100")}));
    const auto second = store().save(application({appLine(32, "600", "50")}));
    ASSERT_TRUE(first.ok() && second.ok()) << (first.ok() ? "" : first.error().text.toStdString());
    EXPECT_EQ(*first, 2026120001);
    EXPECT_EQ(*second, 2026120002);
    EXPECT_EQ(rows("SELECT Vendor_ID, Pay_Date, Pay_Kind, Create_Date, Create_User, Status, Account_Name, Account_ID, "
                   "Bank_Name, Remark FROM fa_Vendor_App WHERE App_ID = 2026120001"),
              QStringList{"1|20261220|电汇|20261215|ann|0|O'Neil Media|6222-01|工商银行|it's due"});
    EXPECT_EQ(unapplied(32), "550.00");
    // One log row per save, naming the number and the vendor.
    EXPECT_EQ(rows("SELECT Action_Name, Description FROM Log WHERE Program_ID = 'VendorApply' ORDER BY Key"),
              (QStringList{"新增|申请单号[2026120001] 供应商[O'Neil Media]", "新增|申请单号[2026120002] 供应商[O'Neil Media]"}));
}

TEST_P(PaymentApplications, UnappliedAmountIsCheckedExactlyInsideTheSave)
{
    struct Case {
        const char* shown;  // what the dialog read as unapplied
        const char* amount;
        QString refusal;
        const char* before = nullptr;  // the amount of a line 31 above it, when there is one
    } cases[] = {
        {"600", "600", ""},
        {"600", "600.01", "申请金额不能大于未申请金额!"},
        // Read before another application took 400.00 of the line: the save reads again.
        {"1000", "600.01", "申请金额不能大于未申请金额!"},
        {"600", "0", "付款金额不能为0!"},
        // A line without an amount among lines with one is named as the line's.
        {"600", "0", "申请金额不能为0!", "100"},
        {"600", "", "申请金额不能为0!", "100"},
        // A negative line is taken as entered: only 0 and above the unapplied amount are refused.
        {"600", "-50", "", "100"},
    };
    // An empty refusal means the save must succeed.
    for (const Case& c : cases) {
        std::vector<DocumentLine> lines;
        if (c.before)
            lines.push_back(appLine(31, "500", c.before));
        lines.push_back(appLine(32, c.shown, c.amount));
        const auto r = store().save(application(lines));
        EXPECT_EQ(r.ok() ? QString() : r.error().text, c.refusal) << c.amount;
        if (r.ok()) {
            ASSERT_TRUE(deletePaymentApplication(db(), *r).ok());
        }
    }
    // A line of another vendor is refused whatever the dialog showed.
    EXPECT_EQ(store().save(application({appLine(41, "300", "10")})).error().text, "所选订单供应商必须一致!");
}

TEST_P(PaymentApplications, ReopenedShowsWhatOthersHoldAndSavesUnchanged)
{
    const auto saved = store().save(application({appLine(32, "600", "600")}));
    ASSERT_TRUE(saved.ok());
    const auto doc = store().load(*saved);
    ASSERT_TRUE(doc.ok());
    ASSERT_EQ(doc->lines.size(), 1u);
    // Invoiced is what other documents hold, 400.00. Open is the 600.00 that this document may
    // still take.
    EXPECT_EQ(doc->lines[0].invoiced.toPlain(2), "400.00");
    EXPECT_EQ(doc->lines[0].open.toPlain(2), "600.00");
    EXPECT_EQ(doc->lines[0].purchaseId, "PU1");
    EXPECT_EQ(doc->extra.value("Account_ID"), "6222-01");
    // Saving unchanged must not count the document's own 600.00 against itself.
    EXPECT_TRUE(store().save(*doc).ok());
}

TEST_P(PaymentApplications, DeletedMeanwhileOrAuditedIsNotSaved)
{
    const auto saved = store().save(application({appLine(31, "500", "100")}));
    ASSERT_TRUE(saved.ok());
    const auto doc = store().load(*saved);
    ASSERT_TRUE(doc.ok());
    // With shown 0 this audits the document, after which both editing and deleting are refused.
    ASSERT_TRUE(audit(*saved, 0).ok());
    EXPECT_EQ(store().save(*doc).error().text, "该申请单已审核,不能修改!");
    EXPECT_EQ(deletePaymentApplication(db(), *saved).error().kind, StoreError::Kind::Refused);
    ASSERT_TRUE(audit(*saved, 1).ok());
    ASSERT_TRUE(deletePaymentApplication(db(), *saved).ok());
    EXPECT_EQ(unapplied(31), "500.00");
    const auto again = store().save(*doc);
    // A loaded document whose row is gone is reported Missing and is not recreated.
    EXPECT_EQ(again.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(rows("SELECT ID FROM fa_Vendor_App_Detail WHERE App_ID = ?", {*saved}), QStringList{});
}

TEST_P(PaymentApplications, AuditToggleNeedsLockAndKeepsAnotherUsersSameChange)
{
    const auto saved = store().save(application({appLine(31, "500", "100"), appLine(32, "600", "50")}));
    ASSERT_TRUE(saved.ok());
    // Without the lock right the toggle is refused before anything is read.
    setLock(false);
    EXPECT_EQ(audit(*saved, 0).error().text, "无相关权限!");
    setLock(true);
    // bob audited it on the 14th while ann's list still showed it unaudited.
    ASSERT_TRUE(db().exec("UPDATE fa_Vendor_App SET Status = 1, Audit_User = 'bob', Audit_Date = '20261214' "
                          "WHERE App_ID = ?",
                          {*saved}));
    // The row is already audited by bob. Toggling from shown 0 succeeds, but bob's user and date
    // stay.
    ASSERT_TRUE(audit(*saved, 0).ok());
    EXPECT_EQ(rows("SELECT Status, Audit_User, Audit_Date FROM fa_Vendor_App WHERE App_ID = ?", {*saved}),
              QStringList{"1|bob|20261214"});
    // The line rows carry the header's status too.
    EXPECT_EQ(rows("SELECT DISTINCT Status FROM fa_Vendor_App_Detail WHERE App_ID = ?", {*saved}), QStringList{"1"});
    // Dated by the server's clock, whatever day ann signed in on.
    session().strToday = "20261201";
    ASSERT_TRUE(audit(*saved, 1).ok());
    EXPECT_EQ(rows("SELECT Status, Audit_User, Audit_Date FROM fa_Vendor_App WHERE App_ID = ?", {*saved}),
              QStringList{"0|ann|" + QDate::currentDate().toString("yyyyMMdd")});
    // Both toggles left a log row, including the one that changed nothing.
    EXPECT_EQ(rows("SELECT Description FROM Log WHERE Action_Name = '改变状态' ORDER BY Action_Time, Description"),
              (QStringList{"付款申请单号[2026120001] 状态转变为已审核", "付款申请单号[2026120001] 状态转变为未审核"}));
    // Gone meanwhile: nothing written, not even the log row.
    ASSERT_TRUE(deletePaymentApplication(db(), *saved).ok());
    EXPECT_EQ(audit(*saved, 0).error().text, "数据已被删除,请重新查询!");
    // The refused toggle on a deleted row added no third log row.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Log WHERE Action_Name = '改变状态'"), QStringList{"2"});
}

TEST_P(PaymentApplications, TwoUsersCannotTogetherOverApplyALine)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    // The first user's save holds line 31 and has written its 500.00.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(lockFinanceLines(db(), "ad_Purchase_Payment", {31}, &e)) << e.text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App (App_ID, Vendor_ID) VALUES (2026120001, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost) VALUES (2026120001, 31, 500)"));
    QString secondError;
    SecondConnection second(testDb().settings(), [&](Database& other) {
        const auto r = FinanceDocumentStore(other, UserContext::fromSession(session()), paymentApplicationKind())
                           .save(application({appLine(31, "500", "0.01")}));
        secondError = r.ok() ? QString() : r.error().text;
    });
    // The second save is waiting on the first transaction's own lock, the PostgreSQL lock type
    // "transactionid".
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    // After the commit the blocked save reads the line again and finds 0.00 left, so even 0.01 is
    // refused.
    ASSERT_TRUE(tx.commit());
    second.join();
    EXPECT_EQ(secondError, "申请金额不能大于未申请金额!");
    EXPECT_EQ(unapplied(31), "0.00");
}

TEST_P(PaymentApplications, TakingANegativeLineBackNeverLeavesALineAppliedBeyondItsAmount)
{
    // A holds -500.00 on line 31 (owing 500.00); B then applied for 1,000.00 of it.
    const auto a = store().save(application({appLine(31, "500", "-500"), appLine(32, "600", "100")}));
    ASSERT_TRUE(a.ok()) << a.error().text.toStdString();
    const auto b = store().save(application({appLine(31, "1000", "1000")}));
    ASSERT_TRUE(b.ok()) << b.error().text.toStdString();
    EXPECT_EQ(unapplied(31), "0.00");

    // Saves A's number again with new lines, so A is updated in place. The result is folded into a
    // Status so save and delete cases share one shape.
    const auto resaved = [&](std::vector<DocumentLine> lines) {
        FinanceDocument d = application(std::move(lines));
        d.number = *a;
        const auto r = store().save(d);
        return r.ok() ? Status(ok()) : Status(r.error());
    };
    struct Case {
        const char* what;
        std::function<Status()> run;
        QString refusal;
        QString field;
    } cases[] = {
        {"A at -100", [&] { return resaved({appLine(32, "600", "150"), appLine(31, "1000", "-100")}); },
         "申请金额不能大于未申请金额!", "line:1"},
        {"A without the line", [&] { return resaved({appLine(32, "600", "100")}); },
         "移除订单后已申请金额将大于应付金额,不能保存!", ""},
        {"A deleted", [&] { return deletePaymentApplication(db(), *a); },
         "删除后已申请金额将大于应付金额,不能删除该付款申请单!", ""},
    };
    for (const Case& c : cases) {
        const Status s = c.run();
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_EQ(s.error().text, c.refusal) << c.what;
        EXPECT_EQ(s.error().field, c.field) << c.what;
    }
    EXPECT_EQ(unapplied(31), "0.00");
    EXPECT_EQ(unapplied(32), "500.00");

    // Once B asks for less, A may go.
    FinanceDocument lower = application({appLine(31, "1000", "500")});
    lower.number = *b;
    ASSERT_TRUE(store().save(lower).ok());
    EXPECT_TRUE(deletePaymentApplication(db(), *a).ok());
    EXPECT_EQ(unapplied(31), "0.00");
}

TEST_P(PaymentApplications, DeletingAnApplicationWaitsForOneBeingSavedOnItsLines)
{
    if (GetParam() != "postgres")
        GTEST_SKIP() << "SQLite serialises every write";
    const auto a = store().save(application({appLine(31, "500", "-500")}));
    ASSERT_TRUE(a.ok());
    // Another save holds line 31 and has written 1,000.00 on it.
    Transaction tx(db());
    DbError e;
    ASSERT_TRUE(lockFinanceLines(db(), "ad_Purchase_Payment", {31}, &e)) << e.text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App (App_ID, Vendor_ID) VALUES (2026120009, 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost) VALUES (2026120009, 31, 1000)"));
    QString deleteError;
    // The delete runs on a second connection and must wait for that lock.
    SecondConnection second(testDb().settings(), [&](Database& other) {
        const Status s = deletePaymentApplication(other, *a);
        deleteError = s.ok() ? QString() : s.error().text;
    });
    EXPECT_EQ(second.waitUntilWaitingOnLock(), "transactionid");
    ASSERT_TRUE(tx.commit());
    second.join();
    EXPECT_EQ(deleteError, "删除后已申请金额将大于应付金额,不能删除该付款申请单!");
    EXPECT_EQ(unapplied(31), "0.00");
}

TEST_P(PaymentApplications, TheEditorShowsMonthsAsTheListTakesAnyAmountTextAndKeepsTheFirstDate)
{
    PaymentApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil Media", {31}});
    grid::Grid& g = *d.lineGrid();
    // The order month is shown as year-month.
    EXPECT_EQ(g.text(0, "Order_Month"), "2026-12");
    // Any text goes into an amount; what is no number is refused by the column's name.
    ASSERT_TRUE(typeIntoCell(g, 0, "Cost", "12abc"));
    EXPECT_EQ(g.text(0, "Cost"), "12abc");
    // A non-numeric amount adds nothing to the total.
    EXPECT_EQ(d.amountBox()->text(), "0.00");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "本期申请金额必须是数字!");
    // Only the fixture's earlier application, 2026110001, exists. The refused save wrote nothing.
    EXPECT_TRUE(rows("SELECT App_ID FROM fa_Vendor_App WHERE App_ID > 2026110001").isEmpty());

    // The application date can be changed, but the first save's date stays.
    EXPECT_TRUE(d.createdBox()->isEnabled());
    setAmount(d, 0, "120");
    d.okButton()->click();
    // The refusal was message 0, so this success is message 1.
    ASSERT_EQ(seams.messages.texts().value(1), "修改保存成功!");
    PaymentApplicationDialog again(RecordRequest::edit("2026120001"));
    // A freshly loaded record counts as unchanged until a field is edited.
    EXPECT_FALSE(again.isChanged());
    again.createdBox()->setDate(QDate(2026, 12, 1));
    EXPECT_TRUE(again.isChanged());
    again.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(2), "修改保存成功!");
    // The creation date stays that of the first save, the session's 20261215, though the box was
    // changed to 20261201.
    EXPECT_EQ(rows("SELECT Create_Date FROM fa_Vendor_App WHERE App_ID = 2026120001"), QStringList{"20261215"});
}

TEST_P(PaymentApplications, TheVendorIsAnyActiveVendorWhateverTheUsersScope)
{
    // An inactive vendor is created, which the active list must leave out.
    ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Create_User, Is_Active) "
                          "VALUES (3, 'Closed Media', 'ann', 0)"));
    // Narrowing the user's scope shows that the active-vendor query ignores it.
    session().blnAllVendors = false;  // ann's own vendor only
    Recordset offered;
    const SqlFragment q = core::PickQuery("ActiveVendor", UserContext::fromSession(session()));
    ASSERT_TRUE(db().select(q.text, q.params, offered));
    QStringList ids;
    for (int r = 0; r < offered.size(); ++r)
        ids << offered.value(r, 0).toString().trimmed();
    ids.sort();
    // Vendors 1 and 2 are listed, and inactive vendor 3 is not.
    EXPECT_EQ(ids, (QStringList{"1", "2"}));

    // The dialog's "..." asks that list, not the scoped one.
    const auto previous = PaymentApplicationDialog::activeVendorPicker();
    const auto previousScoped = FinanceDocumentDialog::vendorPicker();
    PaymentApplicationDialog::activeVendorPicker() = [](QWidget*) { return std::make_optional(std::pair<int, QString>(2, "Bravo TV")); };
    FinanceDocumentDialog::vendorPicker() = [](QWidget*) -> std::optional<std::pair<int, QString>> {
        ADD_FAILURE() << "the scoped vendor list was asked";
        return std::nullopt;
    };
    PaymentApplicationDialog d(RecordRequest::newRecord());
    d.clientButton()->click();
    PaymentApplicationDialog::activeVendorPicker() = previous;
    FinanceDocumentDialog::vendorPicker() = previousScoped;
    EXPECT_EQ(d.clientBox()->text(), "Bravo TV");
    // Lines can be added once a vendor is chosen.
    EXPECT_TRUE(d.addButton()->isEnabled());
}

TEST_P(PaymentApplications, PrefilledLinesTakeTheirUnappliedAmountsAndFixTheVendor)
{
    PaymentApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil Media", {31, 32}});
    EXPECT_EQ(d.clientBox()->text(), "O'Neil Media");
    // A prefill fixes the vendor, so its picker button is disabled.
    EXPECT_FALSE(d.clientButton()->isEnabled());
    EXPECT_EQ(d.applicantBox()->text(), "ann");
    ASSERT_EQ(d.lineGrid()->rowCount(), 2);
    EXPECT_EQ(d.lineGrid()->text(1, "Cost_App"), "400.00");
    setAmount(d, 0, "100");
    d.setAmountsButton()->click();
    // Row 0 keeps the typed 100.00, while row 1 takes its unapplied 600.00, giving a 700.00 total.
    EXPECT_EQ(d.lineGrid()->text(0, "Cost"), "100.00");
    EXPECT_EQ(d.lineGrid()->text(1, "Cost"), "600.00");
    EXPECT_EQ(d.amountBox()->text(), "700.00");
    setAmount(d, 1, "600.01");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "申请金额不能大于未申请金额!");
    // The refusal moves the grid's current row to the offending line.
    EXPECT_EQ(d.lineGrid()->currentRow(), 1);
    setAmount(d, 1, "600");
    d.accountBox(1)->setText("6222-01");
    d.okButton()->click();
    ASSERT_EQ(d.recordResult().savedKey, "2026120001");
    // Amounts are compared in cents as integers, so both engines print them alike.
    EXPECT_EQ(rows("SELECT ID, CAST(Cost * 100 AS INTEGER) FROM fa_Vendor_App_Detail WHERE App_ID = 2026120001 ORDER BY ID"),
              (QStringList{"31|10000", "32|60000"}));
}

TEST_P(PaymentApplications, WithoutLockTheFinanceFieldsStayAsTheyAre)
{
    struct Case {
        bool lock;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        setLock(c.lock);
        PaymentApplicationDialog d(RecordRequest::newRecord());
        EXPECT_EQ(d.kindBox()->isEnabled(), c.lock);
        EXPECT_EQ(d.dateBox()->isEnabled(), c.lock);
        EXPECT_EQ(d.accountBox(0)->isEnabled(), c.lock);
        EXPECT_EQ(d.accountBox(1)->isEnabled(), c.lock);
        // These last two fields stay editable with or without the right.
        EXPECT_TRUE(d.accountBox(2)->isEnabled());
        EXPECT_TRUE(d.remarkBox()->isEnabled());
    }
}

TEST_P(PaymentApplications, EveryDropDownListOfThePayablesDialogsIsNamed)
{
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<PaymentApplicationDialog>(RecordRequest::newRecord()));
    dialogs.push_back(std::make_unique<FinanceDocumentDialog>(payableAdjustmentKind(), RecordRequest::newRecord()));
    dialogs.push_back(std::make_unique<VoucherDialog>(RecordRequest::newRecord()));
    for (const auto& d : dialogs) {
        const auto boxes = d->findChildren<QComboBox*>();
        // Every one of the three dialogs must have at least one drop-down.
        EXPECT_FALSE(boxes.isEmpty()) << d->objectName().toStdString();
        // The name is checked on each drop-down's popup view.
        for (QComboBox* box : boxes)
            EXPECT_FALSE(box->view()->accessibleName().isEmpty())
                << d->objectName().toStdString() << " " << box->objectName().toStdString();
    }
}

TEST_P(PaymentApplications, ListShowsEveryVendorsApplicationsAndAuditsWithLock)
{
    ASSERT_TRUE(store().save(application({appLine(31, "500", "100")})).ok());
    ASSERT_TRUE(store().save(application({appLine(41, "300", "30")}, 2, "Bravo TV")).ok());
    session().blnAllVendors = false;
    setLock(false);
    {
        PaymentApplicationList list;
        // Three rows: the fixture's earlier application plus the two saved above.
        ASSERT_EQ(list.grid()->rowCount(), 3);  // bob's vendor's too, whatever ann's scope
        EXPECT_EQ(list.grid()->text(1, "Vendor_Name"), "O'Neil Media");
        EXPECT_EQ(list.grid()->text(2, "Vendor_Name"), "Bravo TV");
        list.grid()->setCurrentCell(1, 1);
        EXPECT_EQ(list.auditButton()->text(), "审核通过");
        // Without the lock right the button shows the audit label but is disabled.
        EXPECT_FALSE(list.auditButton()->isEnabled());
    }
    setLock(true);
    PaymentApplicationList list;
    list.grid()->setCurrentCell(1, 1);
    ASSERT_EQ(list.currentKey(), "2026120001");
    ASSERT_TRUE(list.auditButton()->isEnabled());
    // The confirmation is answered Yes before the click.
    seams.messages.answers = {ui::Answer::Yes};
    list.auditButton()->click();
    EXPECT_EQ(seams.messages.texts().back(), "修改保存成功!");
    EXPECT_EQ(rows("SELECT Status FROM fa_Vendor_App WHERE App_ID = 2026120001"), QStringList{"1"});
    // The selection stays on the same application after the refresh, and the button switches to
    // withdrawing the audit.
    EXPECT_EQ(list.currentKey(), "2026120001");
    EXPECT_EQ(list.auditButton()->text(), "取消审核");
    {
        // Audited: opens read-only.
        PaymentApplicationDialog d(RecordRequest::edit("2026120001", true));
        EXPECT_TRUE(d.okButton()->isHidden());
    }
    // Deleted by another user meanwhile: the message, nothing written.
    ASSERT_TRUE(db().exec("DELETE FROM fa_Vendor_App WHERE App_ID = 2026120001"));
    seams.messages.answers = {ui::Answer::Yes};
    list.auditButton()->click();
    EXPECT_EQ(seams.messages.texts().back(), "数据已被删除,请重新查询!");
    EXPECT_EQ(rows("SELECT Status FROM fa_Vendor_App_Detail WHERE App_ID = 2026120001"), QStringList{"1"});
}

TEST_P(PaymentApplications, AddingLinesHandsTheHeldOnesToThePickerAndNeverTakesThemTwice)
{
    std::vector<qint64> handed;
    int handedVendor = 0;
    const auto previous = FinanceDocumentDialog::linePicker();
    // The stub records which vendor and lines were handed over and returns 31 and 32. It is
    // restored after the click.
    FinanceDocumentDialog::linePicker() = [&](QWidget*, const DocumentKind& kind, int vendor,
                                              const std::vector<qint64>& taken) -> std::optional<std::vector<qint64>> {
        EXPECT_EQ(&kind, &paymentApplicationKind());
        handedVendor = vendor;
        handed = taken;
        return std::vector<qint64>{31, 32};
    };
    PaymentApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil Media", {31}});
    d.addButton()->click();
    FinanceDocumentDialog::linePicker() = previous;
    EXPECT_EQ(handedVendor, 1);
    EXPECT_EQ(handed, std::vector<qint64>{31});
    // Of the returned 31 and 32, only 32 is added, since 31 is already present.
    ASSERT_EQ(d.lineGrid()->rowCount(), 2);
    EXPECT_EQ(d.lineGrid()->text(1, "ID"), "32");
}

// Records the name of each window registered. The other registry calls do nothing, and there is no
// owner widget.
class WindowNames : public core::WindowRegistry {
public:
    void setWindow(const QString& name, Factory) override { names << name; }
    void setOpener(const QString&, std::function<void()>) override {}
    void setGenericList(std::function<QWidget*(const QString&)>) override {}
    QWidget* owner() const override { return nullptr; }
    QStringList names;
};

TEST_P(PaymentApplications, PayablesListHandsOverOneVendorsLinesOnly)
{
    WindowNames registry;
    // The editors are cleared first, so the check below shows that registering installs them.
    setFollowUpEditors(nullptr);
    registerDocumentWindows(registry);
    EXPECT_TRUE(registry.names.contains("frm0612"));
    ASSERT_NE(followUpEditors(), nullptr);
    FinanceLine a, b;
    a.id = 31;
    a.partyId = 1;
    a.partyName = "O'Neil Media";
    b.id = 41;
    b.partyId = 2;
    b.partyName = "Bravo TV";
    FinanceLineSelection ticked;
    ticked.addMissing({a, b});
    EXPECT_FALSE(followUpEditors()->openNew(FollowUpKind::PaymentApplication, ticked, nullptr));
    EXPECT_EQ(seams.messages.texts(), QStringList{"所选订单供应商必须一致!"});
    // Only the fixture's application exists, so nothing was saved.
    EXPECT_EQ(rows("SELECT App_ID FROM fa_Vendor_App"), QStringList{"2026110001"});
    // Cleared again so later tests start without editors.
    setFollowUpEditors(nullptr);
}


// The payables documents whose lines a user types amounts into, with their tables.
struct TypedKind {
    const DocumentKind* kind;
    const char* header;  // table, key column, line table
    const char* key;
    const char* lines;
};
// The two kinds the typed tests loop over. The text test uses only the first.
const TypedKind kTypedKinds[] = {
    {&paymentApplicationKind(), "fa_Vendor_App", "App_ID", "fa_Vendor_App_Detail"},
    {&payableAdjustmentKind(), "fa_Vendor_Alter", "Alter_ID", "fa_Vendor_Alter_Detail"},
};

class TypedPayables : public PaymentApplications {
protected:
    void SetUp() override
    {
        PaymentApplications::SetUp();
        // Lines 51 to 60 of vendor 1, each owed the largest amount that can be held.
        for (int id = 51; id <= 60; ++id)
            ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "
                                  "Audit_Flag) VALUES (?, 'PU1', '大额', '20261230', 9999999999999.99, 1)",
                                  {id}));
    }
    // How many lines of a kind stand on lines 51 to 60.
    QString linesStored(const TypedKind& k)
    {
        // Counting only IDs from 51 keeps the fixture's other lines out of the count.
        return rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID >= 51").arg(k.lines)).value(0);
    }
    // A document's stored header amount and the sum of its stored lines.
    std::pair<QString, QString> headerAndLines(const TypedKind& k, qint64 number)
    {
        // Both amounts go through Money to two decimals, so either engine gives the same text.
        const auto money = [&](const QString& sql) { return Money::fromVariant(db().scalar(sql, {number})).toPlain(2); };
        return {money(QStringLiteral("SELECT Cost FROM %1 WHERE %2 = ?").arg(k.header, k.key)),
                money(QStringLiteral("SELECT SUM(Cost) FROM %1 WHERE %2 = ?").arg(k.lines, k.key))};
    }
    void forget(const TypedKind& k, qint64 number)
    {
        // The lines are deleted before the header.
        for (const char* table : {k.lines, k.header})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, k.key), {number}));
    }
};

// As a user types into a line's amount cell: stored as read, or refused by
// the column's name with nothing stored.
TEST_P(TypedPayables, TypedLineAmountsAreStoredWholeOrRefused)
{
    for (const TypedKind& k : kTypedKinds) {
        for (const TypedAmount& c : typedAmounts()) {
            const QString typed = QString::fromUtf16(c.typed);
            const DocumentPrefill prefill{1, "O'Neil Media", {51}};
            std::unique_ptr<FinanceDocumentDialog> d;
            // Payment applications use their own dialog, and other kinds use the generic one with
            // the same prefill.
            if (k.kind == &paymentApplicationKind())
                d = std::make_unique<PaymentApplicationDialog>(RecordRequest::newRecord(), nullptr, prefill);
            else
                d = std::make_unique<FinanceDocumentDialog>(*k.kind, RecordRequest::newRecord(), nullptr, prefill);
            ASSERT_TRUE(typeIntoCell(*d->lineGrid(), 0, "Cost", typed));
            d->okButton()->click();
            // The last message shown is the outcome of this click.
            const QString said = seams.messages.texts().value(seams.messages.texts().size() - 1);
            if (c.stored) {
                ASSERT_EQ(said, "修改保存成功!") << k.header << ": " << typed.toStdString();
                const qint64 number = d->recordResult().savedKey.toLongLong();
                EXPECT_EQ(headerAndLines(k, number),
                          std::make_pair(QString::fromLatin1(c.stored), QString::fromLatin1(c.stored)))
                    << typed.toStdString();
                // The saved document is removed so the next case finds the lines empty again.
                forget(k, number);
            } else {
                // A refusal begins with the amount column's header.
                EXPECT_TRUE(said.startsWith(k.kind->lineAmountHeader)) << said.toStdString();
                EXPECT_EQ(linesStored(k), "0") << typed.toStdString();
            }
        }
    }
}

// Ten lines of an amount beyond what can be held, and lines each held whose
// sum is not: refused by the field's name, never wrapped, nothing stored.
TEST_P(TypedPayables, AmountsAndTotalsBeyondWhatCanBeHeldAreRefused)
{
    const struct {
        int lines;
        const char* each;
        bool total;       // the header's amount is refused, else the first line's
    } cases[] = {
        {10, "99999999999999", false},
        {2, "9999999999999", true},
        {10, "9999999999999", true},
    };
    for (const TypedKind& k : kTypedKinds)
        for (const auto& c : cases) {
            std::vector<DocumentLine> lines;
            for (int i = 0; i < c.lines; ++i)
                lines.push_back(appLine(51 + i, "9999999999999.99", c.each));
            const auto r = FinanceDocumentStore(db(), UserContext::fromSession(session()), *k.kind).save(application(lines));
            ASSERT_FALSE(r.ok()) << k.header;
            EXPECT_EQ(r.error().text, (c.total ? k.kind->amountLabel : k.kind->lineAmountHeader)
                                          + "不能大于9,999,999,999,999.99!");
            EXPECT_EQ(r.error().field, c.total ? "" : "line:0");
            EXPECT_EQ(linesStored(k), "0");
        }
}

// What the header stores is what its stored lines add up to, on either engine.
TEST_P(TypedPayables, TheHeaderIsTheSumOfItsStoredLines)
{
    const struct {
        std::vector<const char*> amounts;
        const char* total;  // null: refused for more decimals than a line keeps
    } cases[] = {
        {{"0.004", "0.004"}, nullptr},
        {{"0.005"}, nullptr},
        {{"12.34", "0.01"}, "12.35"},
        {{"9999999999999.98", "0.01"}, "9999999999999.99"},
        {{"1,000.10", "-0.1"}, "1000.00"},
    };
    for (const TypedKind& k : kTypedKinds)
        for (const auto& c : cases) {
            std::vector<DocumentLine> lines;
            for (size_t i = 0; i < c.amounts.size(); ++i)
                lines.push_back(appLine(51 + qint64(i), "9999999999999.99", c.amounts[i]));
            const auto r = FinanceDocumentStore(db(), UserContext::fromSession(session()), *k.kind).save(application(lines));
            if (!c.total) {
                ASSERT_FALSE(r.ok());
                EXPECT_EQ(r.error().text, k.kind->lineAmountHeader + "最多只能有2位小数!");
                EXPECT_EQ(r.error().field, "line:0");
                continue;
            }
            ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
            EXPECT_EQ(headerAndLines(k, *r), std::make_pair(QString::fromLatin1(c.total), QString::fromLatin1(c.total)));
            forget(k, *r);
        }
}

// The texts of a document at their columns' widths and one beyond, Latin and
// Chinese: stored whole, or refused by the field's name with nothing stored.
TEST_P(TypedPayables, TextsAreStoredWholeOrRefusedBeyondTheirColumns)
{
    const struct {
        const char* column;  // as read back: H the header, D the line
        int width;
        QString refusal;
        std::function<void(FinanceDocument&, const QString&)> put;
    } cases[] = {
        {"H.Remark", 500, "备注不能超过500个字符!", [](FinanceDocument& d, const QString& t) { d.remark = t; }},
        {"H.Bank_Name", 50, "开户银行不能超过50个字符!",
         [](FinanceDocument& d, const QString& t) { d.extra.insert("Bank_Name", t); }},
        {"D.Remark", 200, "备注不能超过200个字符!", [](FinanceDocument& d, const QString& t) { d.lines[0].remark = t; }},
    };
    // One store serves every case here.
    auto s = store();
    for (const auto& c : cases)
        for (QChar ch : {QChar(u'x'), QChar(u'汉')})
            for (int n : {c.width, c.width + 1}) {
                const QString text(n, ch);
                FinanceDocument doc = application({appLine(51, "9999999999999.99", "10")});
                c.put(doc, text);
                const auto r = s.save(doc);
                if (n > c.width) {
                    ASSERT_FALSE(r.ok());
                    EXPECT_EQ(r.error().text, c.refusal);
                    // Refused texts leave no lines for the payment application kind that the cases
                    // save.
                    EXPECT_EQ(linesStored(kTypedKinds[0]), "0");
                    continue;
                }
                ASSERT_TRUE(r.ok()) << c.column << ": " << r.error().text.toStdString();
                // The header and line tables are joined, so one query reads either prefix's
                // column.
                EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM fa_Vendor_App H INNER JOIN fa_Vendor_App_Detail D "
                                              "ON D.App_ID = H.App_ID WHERE H.App_ID = ?")
                                   .arg(QString::fromLatin1(c.column)),
                               {*r}),
                          QStringList{text});
                forget(kTypedKinds[0], *r);
            }
}

// Both suites are parameterised by engine name, which GetParam() returns.
K7_DB_TEST_SUITE(PaymentApplications);
K7_DB_TEST_SUITE(TypedPayables);

} // namespace
} // namespace k7::test
