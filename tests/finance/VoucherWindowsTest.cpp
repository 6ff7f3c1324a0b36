// The payment voucher list, its allocation tab and the voucher dialog as a
// user drives them.
#include "VoucherFixture.h"
#include "platform/grid/Grid.h"
#include "finance/VoucherDialog.h"
#include "finance/VoucherList.h"
#include "TypedWriteOff.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace k7::test {
namespace {

using namespace k7::receivables;

class VoucherWindows : public VoucherFixture {
protected:
    void SetUp() override
    {
        VoucherFixture::SetUp();
        // Mode 0 lists the stored vouchers on open; the rights test later sets 1 and gets an empty
        // list.
        session().intDisplayMode = 0;
        session().strRights = "1111";
        session().strGroupID = "ADMIN";
        session().blnAllVendors = true;
        addVoucher(2026120001, 1, "1000");
        allocate(2026120001, 32, "50");
        addVoucher(2026120002, 1, "200");
        // The group's row for BalanceVendor is replaced so that each case can set its Change flag,
        // and the allocation tab follows that flag.
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Group_ID = 'ADMIN' AND Program_ID = 'BalanceVendor'"));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('ADMIN', 'BalanceVendor', 1, 1, 1, 1)"));
        // The line picker records the vendor and the line ids already held, then returns whatever
        // the test has put in picked.
        voucherLinePicker() = [this](QWidget*, qint64 vendor, const std::vector<qint64>& held) {
            askedVendor = vendor;
            askedHeld = held;
            return picked;
        };
        // The vendor picker always answers vendor 1, Alpha Media.
        VoucherDialog::vendorPicker() = [](QWidget*) {
            return std::optional(std::pair<qint64, QString>{1, "Alpha Media"});
        };
    }
    // Lists the tab's lines as id:amount. Nothing follows the colon when a line has no amount yet,
    // as in 35:.
    static QStringList lines(WriteOffListFrame& w)
    {
        QStringList out;
        for (const WriteOffLine& l : w.writeOff()->lines())
            out << QString::number(l.id) + ':' + (l.hasAmount ? l.amount.toPlain(2) : QString());
        return out;
    }
    qint64 askedVendor = 0;
    std::vector<qint64> askedHeld;
    std::optional<std::vector<qint64>> picked;
};

TEST_P(VoucherWindows, TheAllocationTabSpreadsTheVoucherAndSavesWithCtrlS)
{
    std::unique_ptr<WriteOffListFrame> w(makeVoucherList());
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(w->grid()->text(0, "Vendor_Name"), "Alpha Media");
    w->grid()->setCurrentCell(0, 2);
    w->tabs()->setCurrentIndex(1);
    EXPECT_EQ(lines(*w), QStringList{"32:50.00"});
    EXPECT_EQ(w->writeOff()->box(5)->text(), "950.00");

    // Lines of the current voucher's vendor through the picker, then 自动核销 and Ctrl+S.
    picked = std::vector<qint64>{31, 33, 34};
    w->button("cmdAdd")->click();
    EXPECT_EQ(askedVendor, 1);
    EXPECT_EQ(askedHeld, std::vector<qint64>{32});
    // 自动核销 spreads the 950 over the lines in picked order: 300 to 31, 400 to 33 and the last 250
    // to 34.
    w->button("cmdAuto")->click();
    EXPECT_EQ(lines(*w), (QStringList{"32:50.00", "31:300.00", "33:400.00", "34:250.00"}));
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(w.get(), &save);
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Vendor_Balance ORDER BY Balance_ID"),
              (QStringList{"2026120001|1000.00", "2026120002|0.00"}));
    EXPECT_EQ(unpaid(), (QStringList{"31|0.00", "32|450.00", "33|0.00", "34|650.00", "41|700.00"}));

    // Back on the list: deleting the voucher gives its lines back.
    w->tabs()->setCurrentIndex(0);
    w->grid()->setCurrentCell(0, 2);
    // The confirmation is answered Yes in advance, so the Delete key removes the selected voucher.
    seams.messages.answers = {ui::Answer::Yes};
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &del);
    EXPECT_EQ(rows("SELECT Balance_ID FROM fa_Vendor_Balance"), QStringList{"2026120002"});
    EXPECT_EQ(unpaid(), (QStringList{"31|300.00", "32|500.00", "33|400.00", "34|900.00", "41|700.00"}));
    EXPECT_EQ(rows("SELECT Description FROM Log WHERE Action_Name = '删除'"),
              QStringList{"付款单号[2026120001] 供应商名称[Alpha Media]"});
}

TEST_P(VoucherWindows, ARefusedSaveShowsTheLinesAndTheListTabShowsWhatWasSaved)
{
    std::unique_ptr<WriteOffListFrame> w(makeVoucherList());
    w->grid()->setCurrentCell(1, 2);  // 2026120002: 200.00, nothing allocated
    w->tabs()->setCurrentIndex(1);
    picked = std::vector<qint64>{31};
    w->button("cmdAdd")->click();
    grid::Grid* g = w->writeOff()->grid();
    const int amount = g->columnByKey("Cost_Balance");
    const auto type = [&](const char* text) {
        g->setValue(0, amount, QString::fromLatin1(text));
        emit g->cellChanged(0, amount);
    };
    type("250");  // within line 31's 300.00, above the voucher's 200.00
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);

    // Ctrl+S from the list tab: refused, and the lines it is about come to the front.
    w->tabs()->setCurrentIndex(0);
    QApplication::sendEvent(w.get(), &save);
    // 250 against the voucher's 200 leaves a rest of -50. The save is refused, the tab switches to
    // the lines, and the typed 250 is kept.
    EXPECT_EQ(seams.messages.texts().last(), "核销余额不能小于0!");
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(lines(*w), QStringList{"31:250.00"});

    // 200 brings the rest to zero, and the save passes.
    type("200");
    QApplication::sendEvent(w.get(), &save);
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    // The list as it was read until it shows again.
    EXPECT_EQ(Money::fromVariant(w->grid()->value(1, "Cost_Balance")).toPlain(2), "0.00");
    w->tabs()->setCurrentIndex(0);
    // Showing the list again rereads it. The selection stays on 2026120002, and its Cost_Balance
    // now reads 200.00.
    EXPECT_EQ(w->currentKey(), "2026120002");
    EXPECT_EQ(Money::fromVariant(w->grid()->value(1, "Cost_Balance")).toPlain(2), "200.00");
}

TEST_P(VoucherWindows, AllocationFollowsItsOwnRightsAloneAndWaitsForAVoucher)
{
    struct Case {
        const char* payRights;  // the window's, on the vouchers
        int allocationChange;   // on the allocations
        bool editable;
    } cases[] = {{"0100", 1, true}, {"1111", 0, false}};
    // The first case lacks voucher rights but has Change on allocations, so it can allocate. The
    // second has full voucher rights and no Change, so every allocation button is disabled.
    for (const Case& c : cases) {
        session().strRights = c.payRights;
        ASSERT_TRUE(db().exec("UPDATE Security_Group SET Change = ? WHERE Group_ID = 'ADMIN' AND Program_ID = 'BalanceVendor'",
                              {c.allocationChange}));
        std::unique_ptr<WriteOffListFrame> w(makeVoucherList());
        w->grid()->setCurrentCell(1, 2);  // 2026120002: 200.00, nothing allocated
        w->tabs()->setCurrentIndex(1);
        for (const char* name : {"cmdAdd", "cmdRemove", "cmdBalance", "cmdAuto"})
            EXPECT_EQ(w->button(name)->isEnabled(), c.editable) << c.payRights << " " << name;
        if (!c.editable)
            continue;
        picked = std::vector<qint64>{31};
        w->button("cmdAdd")->click();
        w->button("cmdAuto")->click();
        // The character at index 3 of toolbarState reads 1 after the spread and 0 once the save
        // passes.
        EXPECT_EQ(w->toolbarState().mid(3, 1), "1") << c.payRights;
        QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(w.get(), &save);
        EXPECT_EQ(seams.messages.texts().value(seams.messages.texts().size() - 1), "修改保存成功!") << c.payRights;
        EXPECT_EQ(w->toolbarState().mid(3, 1), "0");
    }
    // 2026120001 reads 0.00 because allocate writes only the detail row. 2026120002 has its 200
    // from the one editable case.
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Vendor_Balance ORDER BY Balance_ID"),
              (QStringList{"2026120001|0.00", "2026120002|200.00"}));

    // Opened empty: no voucher yet, so nothing to allocate to.
    session().intDisplayMode = 1;
    std::unique_ptr<WriteOffListFrame> empty(makeVoucherList());
    ASSERT_EQ(empty->grid()->rowCount(), 0);
    for (const char* name : {"cmdAdd", "cmdRemove", "cmdBalance", "cmdAuto"})
        EXPECT_FALSE(empty->button(name)->isEnabled()) << name;
}

TEST_P(VoucherWindows, AFailedReadOfTheLinesLeavesTheGridEmpty)
{
    allocate(2026120002, 31, "100");
    std::unique_ptr<WriteOffListFrame> w(makeVoucherList());
    w->grid()->setCurrentCell(0, 2);
    w->tabs()->setCurrentIndex(1);
    EXPECT_EQ(lines(*w), QStringList{"32:50.00"});
    // With the view the lines are read from gone, the read fails when the selection moves to row
    // 1.
    ASSERT_TRUE(db().exec("DROP VIEW v_VendorPaymentDetail"));
    w->grid()->setCurrentCell(1, 2);
    EXPECT_TRUE(w->writeOff()->lines().empty());
    EXPECT_EQ(w->writeOff()->grid()->rowCount(), 0);
    EXPECT_FALSE(seams.messages.texts().isEmpty());  // the database's text was shown
}

TEST_P(VoucherWindows, TheDialogKeepsInvoiceItemsAndDropsARemovedOne)
{
    // A new voucher; the party button takes Alpha Media from the vendor picker.
    VoucherDialog d(RecordRequest::newRecord());
    d.partyButton()->click();
    d.amountBox()->setText("500");
    grid::Grid* g = d.invoiceGrid();
    ASSERT_EQ(g->rowCount(), 1);  // the entry row alone
    const auto type = [&](int row, const char* key, const char* text) {
        g->setValue(row, g->columnByKey(key), QString::fromUtf8(text));
        emit g->cellChanged(row, g->columnByKey(key));
    };
    type(0, "Invoice_No", "FP-1");
    type(1, "Invoice_No", "FP-2");
    type(1, "Cost", "120.5");
    // Typing into the entry row adds another one, so two invoices leave three rows.
    EXPECT_EQ(g->rowCount(), 3);
    d.okButton()->click();
    // Saved as 2026120003, after the fixture's two vouchers.
    EXPECT_EQ(d.recordResult().savedKey, "2026120003");
    EXPECT_EQ(rows("SELECT Item, Invoice_No FROM fa_Vendor_Balance_Invoice ORDER BY Item"),
              (QStringList{"1|FP-1", "2|FP-2"}));

    VoucherDialog again(RecordRequest::edit("2026120003", false));
    EXPECT_FALSE(again.partyButton()->isEnabled());
    EXPECT_EQ(again.partyBox()->text(), "Alpha Media");
    ASSERT_EQ(again.invoiceGrid()->rowCount(), 3);
    again.invoiceGrid()->setCurrentCell(2, 3);
    again.deleteInvoice();  // the entry row stays
    again.invoiceGrid()->setCurrentCell(0, 3);
    // Removing row 0 drops FP-1, and FP-2 keeps its item 2 rather than moving up.
    again.deleteInvoice();
    again.okButton()->click();
    EXPECT_EQ(rows("SELECT Item, Invoice_No FROM fa_Vendor_Balance_Invoice ORDER BY Item"), QStringList{"2|FP-2"});
}

TEST_P(VoucherWindows, TypedAllocationAmountsAreStoredWholeOrRefused)
{
    // A voucher and a payable line of the largest amount.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                          "VALUES (35, 'P1', '大额', '20261230', 9999999999999.99, 1)"));
    addVoucher(2026120003, 1, "9999999999999.99");
    std::unique_ptr<WriteOffListFrame> w(makeVoucherList());
    // Selects the row of 2026120003 by its key, not by position.
    for (int r = 0; r < w->grid()->rowCount(); ++r)
        if (w->grid()->text(r, "Balance_ID") == "2026120003")
            w->grid()->setCurrentCell(r, 2);
    ASSERT_EQ(w->currentKey(), "2026120003");
    w->tabs()->setCurrentIndex(1);
    picked = std::vector<qint64>{35};
    w->button("cmdAdd")->click();
    ASSERT_EQ(lines(*w), QStringList{"35:"});
    // Returns this voucher's one allocation row as id|cost, the form typeEveryAmount compares
    // after its line prefix.
    typeEveryAmount(*w->writeOff(), [&] {
        return amounts("SELECT ID, Cost FROM fa_Vendor_Balance_Detail WHERE Balance_ID = 2026120003").value(0);
    }, seams);
}

// As a user types an invoice's amount: stored as read, or refused by the
// column's name with the cell shown and nothing stored.
TEST_P(VoucherWindows, TypedInvoiceAmountsAreStoredWholeOrRefused)
{
    // Each typed amount gets a new dialog and voucher. A refusal saves nothing, so the count of 8
    // at the end is the fixture's two plus one per stored amount.
    for (const TypedAmount& c : typedAmounts()) {
        const QString typed = QString::fromUtf16(c.typed);
        VoucherDialog d(RecordRequest::newRecord());
        d.partyButton()->click();
        d.amountBox()->setText("500");
        ASSERT_TRUE(typeIntoCell(*d.invoiceGrid(), 0, "Cost", typed));
        d.invoiceGrid()->setCurrentCell(1, d.invoiceGrid()->columnByKey("Invoice_No"));
        d.okButton()->click();
        const QString said = seams.messages.texts().value(seams.messages.texts().size() - 1);
        if (!c.stored) {
            EXPECT_TRUE(said.startsWith("发票金额")) << typed.toStdString() << ": " << said.toStdString();
            EXPECT_EQ(d.invoiceGrid()->currentRow(), 0);
            EXPECT_EQ(d.invoiceGrid()->currentColumn(), d.invoiceGrid()->columnByKey("Cost"));
            EXPECT_TRUE(d.recordResult().savedKey.isEmpty());
            continue;
        }
        ASSERT_EQ(said, "修改保存成功!") << typed.toStdString();
        EXPECT_EQ(amounts("SELECT Item, Cost FROM fa_Vendor_Balance_Invoice WHERE Balance_ID = ?",
                          {d.recordResult().savedKey.toLongLong()}),
                  QStringList{"1|" + QString::fromLatin1(c.stored)});
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Vendor_Balance"), QStringList{"8"});
}

// What an older version stored beyond today's columns and ranges (a longer
// remark, an amount beyond what one may be), shown in the dialog and not
// touched, does not stop the save of what the user changed; typed anew it
// is refused.
TEST_P(VoucherWindows, ValuesStoredEarlierDoNotStopTheDialogsSave)
{
    // Only postgres needs its remark columns widened to hold the longer remarks.
    for (const char* sql : {"ALTER TABLE fa_Vendor_Balance ALTER COLUMN Remark TYPE VARCHAR(1000)",
                            "ALTER TABLE fa_Vendor_Balance_Invoice ALTER COLUMN Remark TYPE VARCHAR(1000)"}) {
        if (GetParam() == "postgres") {
            ASSERT_TRUE(db().exec(sql)) << sql;
        }
    }
    const QString remark(600, QChar(u'注')), invoiceRemark(300, QChar(u'票'));
    // Values beyond today's limits: a 600-character remark, and 20000000000000 on both the voucher
    // and its invoice.
    ASSERT_TRUE(db().exec("UPDATE fa_Vendor_Balance SET Remark = ?, Cost = 20000000000000 WHERE Balance_ID = 2026120002",
                          {remark}));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No, Cost, Remark, Del_Flag) "
                          "VALUES (2026120002, 1, 'FP-1', 20000000000000, ?, 0)",
                          {invoiceRemark}));
    const QString stored = "SELECT B.Document_No, B.Remark, CAST(B.Cost AS BIGINT), I.Remark, CAST(I.Cost AS BIGINT) "
                           "FROM fa_Vendor_Balance B INNER JOIN fa_Vendor_Balance_Invoice I ON I.Balance_ID = B.Balance_ID";
    {
        VoucherDialog d(RecordRequest::edit("2026120002", false));
        // Only the document number field is typed into, leaving every old value untouched.
        auto* number = d.findChild<QLineEdit*>("txtField_8");
        ASSERT_NE(number, nullptr);
        number->setFocus();
        QTest::keyClicks(number, "PZ-9");
        d.okButton()->click();
        // The save passes with no other message, and the old remarks and amounts are stored
        // unchanged beside PZ-9.
        EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
        EXPECT_EQ(rows(stored), QStringList{"PZ-9|" + remark + "|20000000000000|" + invoiceRemark + "|20000000000000"});
    }
    seams.messages.clear();
    VoucherDialog d(RecordRequest::edit("2026120002", false));
    // Typing 30000000000000 anew into the invoice cost is refused under 发票金额, and the stored row
    // stays as it was.
    ASSERT_TRUE(typeIntoCell(*d.invoiceGrid(), 0, "Cost", "30000000000000"));
    d.okButton()->click();
    EXPECT_TRUE(seams.messages.texts().value(0).startsWith("发票金额")) << seams.messages.texts().value(0).toStdString();
    EXPECT_EQ(rows(stored), QStringList{"PZ-9|" + remark + "|20000000000000|" + invoiceRemark + "|20000000000000"});
}

// Registers the suite for each database parameter.
K7_DB_TEST_SUITE(VoucherWindows);

} // namespace
} // namespace k7::test
