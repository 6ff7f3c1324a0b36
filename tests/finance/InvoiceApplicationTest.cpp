// Invoice applications: the dialog's modes and rights, the issue and its take-back.
#include "DocumentsFixture.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"
#include "finance/InvoiceDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace k7::test {
namespace {

using namespace k7::receivables;

class InvoiceApplications : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        session().strGroupID = "FIN";
        session().intDisplayMode = 0;
        ASSERT_TRUE(db().exec("INSERT INTO t_Invoice_Type (Invoice_Type) VALUES ('普通发票')"));
        // Line 13: 600.00 receivable, nothing invoiced yet; line 12 has 400.00 of its 1,000.00 applied for.
        ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (2026110001, 12, 400)"));
    }
    // Replaces the FIN group's one rights row for ClientInvoice with the lock flag on or off. In
    // the tests below the flag enables the kind, date and summary boxes and allows issuing or
    // taking back.
    void setLock(bool on)
    {
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Group_ID = 'FIN'"));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('FIN', 'ClientInvoice', 1, 1, 1, ?)",
                              {on ? 1 : 0}));
    }
    // The emitted cellChanged makes the dialog recount its total, as a typed edit would.
    void setAmount(InvoiceApplicationDialog& d, int row, const QString& amount)
    {
        d.lineGrid()->setValue(row, QStringLiteral("Cost"), amount);
        emit d.lineGrid()->cellChanged(row, d.lineGrid()->columnByKey(QStringLiteral("Cost")));
    }
};

TEST_P(InvoiceApplications, SetAmountsFillsNotInvoicedAndOneCentMoreIsRefused)
{
    setLock(true);
    InvoiceApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil", {12, 13}});
    EXPECT_TRUE(d.summaryBox()->isEnabled());
    setAmount(d, 1, "600.01");
    d.setAmountsButton()->click();
    EXPECT_EQ(d.lineGrid()->text(0, "Cost"), "600.00");  // 1,000.00 less the 400.00 applied for
    // The button fills row 0 but keeps row 1's typed 600.01, so the total is 600.00 + 600.01 =
    // 1,200.01.
    EXPECT_EQ(d.amountBox()->text(), "1,200.01");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "发票金额不能大于未开票金额!");
    // The refusal puts the cursor on the offending row 1.
    EXPECT_EQ(d.lineGrid()->currentRow(), 1);
    setAmount(d, 1, "600");
    d.summaryBox()->setText("广告费");
    d.okButton()->click();
    // Cost is read as whole cents, so 600.00 + 600.00 = 1,200.00 gives 120000. Status 0 is the
    // not-issued state.
    EXPECT_EQ(rows("SELECT Invoice_ID, CAST(Cost * 100 AS INTEGER), Summary, Status FROM fa_Client_Invoice "
                   "WHERE Invoice_ID > 2026120000"),
              QStringList{"2026120001|120000|广告费|0"});
}

// Mode 2: the receipt's lines that still have something not invoiced, each with all of it.
TEST_P(InvoiceApplications, OverAReceiptTakesItsLinesWithTheirWholeNotInvoicedAmounts)
{
    setLock(true);
    for (const char* sql : {
             "INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Cost) VALUES (2026124001, 1, 100)",
             "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026124001, 12, 0)",
             "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026124001, 13, 100)",
             "INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (2026110002, 13, 600)",
         })
        ASSERT_TRUE(db().exec(sql)) << sql;
    InvoiceApplicationDialog d(RecordRequest::newRecord(), nullptr, receiptPrefill(nullptr, 2026124001));
    EXPECT_EQ(d.clientBox()->text(), "O'Neil");
    ASSERT_EQ(d.lineGrid()->rowCount(), 1);
    EXPECT_EQ(d.lineGrid()->text(0, "ID"), "12");
    EXPECT_EQ(d.lineGrid()->text(0, "Cost"), "600.00");
    EXPECT_EQ(d.amountBox()->text(), "600.00");
    // A receipt that is gone gives an empty application.
    InvoiceApplicationDialog gone(RecordRequest::newRecord(), nullptr, receiptPrefill(nullptr, 2026124999));
    EXPECT_EQ(gone.lineGrid()->rowCount(), 0);
    EXPECT_EQ(gone.clientBox()->text(), "");
}

TEST_P(InvoiceApplications, WithoutLockTheApplicationSavesButTheIssueIsRefused)
{
    setLock(false);
    InvoiceApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil", {13}});
    // Without the lock flag, the kind, date and summary boxes are disabled, yet Set amounts and OK
    // still save the application.
    EXPECT_FALSE(d.kindBox()->isEnabled());
    EXPECT_FALSE(d.dateBox()->isEnabled());
    EXPECT_FALSE(d.summaryBox()->isEnabled());
    d.setAmountsButton()->click();
    d.okButton()->click();
    ASSERT_EQ(d.recordResult().savedKey, "2026120001");
    InvoiceIssue issue;
    issue.issued = true;
    issue.invoiceNo = "NO-1";
    const InvoiceIssueStore store(db(), UserContext::fromSession(session()));
    // The issue store refuses both issuing and taking back, and the header keeps Status 0 with no
    // invoice number.
    EXPECT_EQ(store.save(2026120001, issue).error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(store.takeBack(2026120001).error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(rows("SELECT Status, Invoice_No FROM fa_Client_Invoice WHERE Invoice_ID = 2026120001"), QStringList{"0|"});
}

// The issue's texts at their columns' widths are stored whole; one more
// character is refused by the field's name and nothing is issued.
TEST_P(InvoiceApplications, AnIssuesTextsBeyondTheirColumnsAreRefused)
{
    setLock(true);
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Cost, Create_User) VALUES (2026120001, 1, 100, 'ann')"));
    const InvoiceIssueStore store(db(), UserContext::fromSession(session()));
    InvoiceIssue issue;
    issue.issued = true;
    // QString length counts UTF-16 units, and each of these characters is one unit, so 51 is one
    // over the 50 allowed.
    issue.invoiceNo = QString(51, u'号');
    EXPECT_EQ(store.save(2026120001, issue).error().text, "发票号码不能超过50个字符!");
    issue.invoiceNo = QString(50, u'号');
    // The number now fits, so the check reaches the remark, one character over 500.
    issue.remark = QString(501, 'x');
    EXPECT_EQ(store.save(2026120001, issue).error().text, "发票说明不能超过500个字符!");
    // Neither refused save changed the record.
    EXPECT_EQ(rows("SELECT Status, Invoice_No FROM fa_Client_Invoice WHERE Invoice_ID = 2026120001"), QStringList{"0|"});
    issue.remark = QString(500, u'说');
    // Exactly 50 and 500 non-ASCII characters are stored whole, and the application is issued.
    ASSERT_TRUE(store.save(2026120001, issue).ok());
    EXPECT_EQ(rows("SELECT Status, Invoice_No, Invoice_Remark FROM fa_Client_Invoice WHERE Invoice_ID = 2026120001"),
              QStringList{"1|" + issue.invoiceNo + '|' + issue.remark});
}

TEST_P(InvoiceApplications, IssueThenReadOnlyThenTakeBack)
{
    setLock(true);
    session().strRights = "1111";
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Cost, Create_User) VALUES (2026120001, 1, 100, 'ann')"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost) VALUES (2026120001, 13, 100)"));
    InvoiceApplicationList list;
    list.grid()->setCurrentCell(list.grid()->rowCount() - 1, 1);
    ASSERT_EQ(list.currentKey(), "2026120001");
    // An unissued application offers Issue but not Take back.
    EXPECT_TRUE(list.issueButton()->isEnabled());
    EXPECT_FALSE(list.takeBackButton()->isEnabled());
    {
        InvoiceIssueDialog issue(2026120001, InvoiceIssueDialog::Mode::Issue);
        issue.numberBox()->setText("FP-0042");
        // Issuing stores the typed number, uses today as both invoice and audit date, and records
        // the session user as auditor.
        issue.okButton()->click();
    }
    EXPECT_EQ(rows("SELECT Status, Invoice_No, Invoice_Date, Audit_User, Audit_Date FROM fa_Client_Invoice "
                   "WHERE Invoice_ID = 2026120001"),
              QStringList{"1|FP-0042|20261215|ann|20261215"});
    {
        // An issued application opens read-only, and its save is refused by the store too.
        InvoiceApplicationDialog d(RecordRequest::edit("2026120001", true));
        EXPECT_TRUE(d.okButton()->isHidden());
        EXPECT_EQ(d.issueBox(0)->text(), "FP-0042");
        // collect gathers the document even though OK is hidden. The store on its own refuses it
        // because the application is issued.
        FinanceDocument doc = d.collect();
        EXPECT_EQ(FinanceDocumentStore(db(), UserContext::fromSession(session()), invoiceKind()).save(doc).error().text,
                  "该申请单已开票,不能修改!");
    }
    // After the refresh the list sees the issued state, which enables Take back.
    list.refreshKeepingRow();
    EXPECT_TRUE(list.takeBackButton()->isEnabled());
    seams.messages.answers = {ui::Answer::Yes};
    // Confirmed with Yes, take-back clears the status and every issue field. Besides browsing, the
    // log then holds one edit from the issue dialog and one state change from the take-back.
    list.takeBackButton()->click();
    EXPECT_EQ(rows("SELECT Status, Invoice_No, Invoice_Date, Audit_User FROM fa_Client_Invoice WHERE Invoice_ID = 2026120001"),
              QStringList{"0|||"});
    EXPECT_EQ(rows("SELECT Action_Name FROM Log WHERE Program_ID = 'ClientInvoice' AND Action_Name <> '浏览' "
                   "ORDER BY Action_Name"),
              (QStringList{"改变状态", "编辑"}));
}

TEST_P(InvoiceApplications, AnotherClientEmptiesANewApplicationsLinesAndAStoredOneKeepsItsClient)
{
    setLock(true);
    // The static client picker is saved here and put back at the end. While replaced, it returns
    // whatever `chosen` holds.
    const auto keep = FinanceDocumentDialog::clientPicker();
    std::pair<int, QString> chosen{1, "O'Neil"};
    FinanceDocumentDialog::clientPicker() = [&](QWidget*) { return std::optional(chosen); };
    {
        InvoiceApplicationDialog d(RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil", {12, 13}});
        d.setAmountsButton()->click();
        ASSERT_EQ(d.amountBox()->text(), "1,200.00");
        // The same client keeps the lines; another takes the application without them.
        ASSERT_TRUE(d.clientButton()->isEnabled());
        // Picking the same client 1 keeps both lines and the 1,200.00 total.
        d.clientButton()->click();
        EXPECT_EQ(d.lineGrid()->rowCount(), 2);
        EXPECT_EQ(d.amountBox()->text(), "1,200.00");
        chosen = {2, "Bravo"};
        // Client 2 clears the lines and the total but leaves the client and Add buttons usable.
        d.clientButton()->click();
        EXPECT_EQ(d.clientBox()->text(), "Bravo");
        EXPECT_EQ(d.lineGrid()->rowCount(), 0);
        EXPECT_EQ(d.amountBox()->text(), "");
        EXPECT_TRUE(d.clientButton()->isEnabled());
        EXPECT_TRUE(d.addButton()->isEnabled());
    }
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Cost, Create_User) VALUES (2026120001, 2, 0, 'ann')"));
    InvoiceApplicationDialog stored(RecordRequest::edit("2026120001", false));
    EXPECT_EQ(stored.clientBox()->text(), "Bravo");
    // Stored with client 2 and no lines, the application still has its client fixed, unlike a new
    // one.
    EXPECT_FALSE(stored.clientButton()->isEnabled());  // even without lines
    FinanceDocumentDialog::clientPicker() = keep;
}

TEST_P(InvoiceApplications, IssueDialogTakingTheIssueBackLogsAnEdit)
{
    setLock(true);
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Cost, Create_User, Status, Invoice_No, "
                          "Invoice_Date, Audit_User, Audit_Date) VALUES (2026120001, 1, 100, 'ann', 1, 'FP-7', "
                          "'20261201', 'ann', '20261201')"));
    {
        // Information mode opens on an issued record with the box checked.
        InvoiceIssueDialog issue(2026120001, InvoiceIssueDialog::Mode::Information);
        ASSERT_TRUE(issue.issuedBox()->isChecked());
        issue.numberBox()->setText("FP-8");
        issue.issuedBox()->setChecked(false);
        // Unchecking before OK clears the status, number, dates and auditor, though the number was
        // edited to FP-8 first.
        issue.okButton()->click();
    }
    EXPECT_EQ(rows("SELECT Status, Invoice_No, Invoice_Date, Audit_User, Audit_Date FROM fa_Client_Invoice "
                   "WHERE Invoice_ID = 2026120001"),
              QStringList{"0||||"});
    // The dialog's save is an edit, whichever way the box stands; only 取消确认 changes the state.
    EXPECT_EQ(rows("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = 'ClientInvoice'"),
              QStringList{"2026120001|编辑|申请单号:2026120001,发票号码:FP-8"});
}

K7_DB_TEST_SUITE(InvoiceApplications);

} // namespace
} // namespace k7::test
