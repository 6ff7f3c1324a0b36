// Vendor adjustments: the store's checks over payable lines, numbers, the
// log and a stored adjustment reopened; the dialog as a user drives it with
// the real payable line picker.
#include "ApplicationsFixture.h"
#include "platform/grid/Grid.h"
#include "platform/session/UserContext.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/LinePicker.h"
#include "finance/data/FinanceDocuments.h"
#include "finance/data/PayableLines.h"
#include "support/UserTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace k7::test {
namespace {

using namespace k7::receivables;

// The open amount is what the dialog showed as unpaid; the amount stays as typed text, as the
// dialog passes it on.
DocumentLine adjLine(qint64 id, const char* open, const char* amount)
{
    DocumentLine l;
    l.id = id;
    l.open = Money::fromString(QString::fromLatin1(open));
    l.amountText = QString::fromLatin1(amount);
    return l;
}

// A vendor adjustment for vendor 1 dated 20261220. The vendor goes in the client fields, and the
// log later shows the name with its apostrophe intact.
FinanceDocument adjustment(std::vector<DocumentLine> lines)
{
    FinanceDocument d;
    d.clientId = 1;
    d.clientName = "O'Neil Media";
    d.date = "20261220";
    d.remark = "rebate";
    d.lines = std::move(lines);
    return d;
}

class PayableAdjustments : public ApplicationsDb {
protected:
    // The store is bound to the payable adjustment kind, so every save and load here uses vendor
    // tables.
    FinanceDocumentStore store() { return {db(), UserContext::fromSession(session()), payableAdjustmentKind()}; }
    QString unpaid(int id)
    {
        return Money::fromVariant(
                   db().scalar("SELECT Cost + Cost_Alter - Cost_Balance FROM v_VendorPaymentDetail WHERE ID = ?", {id}))
            .toPlain(2);
    }
};

TEST_P(PayableAdjustments, RefusesAZeroTotalAndUnpaidBelowZero)
{
    struct Case {
        std::vector<DocumentLine> lines;
        QString refusal;
    } cases[] = {
        {{adjLine(31, "500", "100"), adjLine(32, "1000", "-100")}, "调整金额不能为0!"},
        {{adjLine(31, "500", "-500.01")}, "调整后余额不能小于0!"},
        // The dialog showed more than is unpaid: the save reads the line again.
        {{adjLine(31, "900", "-600")}, "调整后余额不能小于0!"},
        {{adjLine(41, "300", "-10")}, "所选订单供应商必须一致!"},
        {{adjLine(31, "500", "-500")}, ""},
    };
    for (const Case& c : cases) {
        const auto r = store().save(adjustment(c.lines));
        // A successful save is read as an empty refusal, so one comparison covers both outcomes.
        EXPECT_EQ(r.ok() ? QString() : r.error().text, c.refusal) << c.lines.front().amountText.toStdString();
    }
    EXPECT_EQ(unpaid(31), "0.00");
}

TEST_P(PayableAdjustments, TakingARaiseBackNeverLeavesALinePaidBeyondWhatItOwes)
{
    // The adjustment raised line 31 to 600.00, and a voucher then paid all of it.
    const auto raised = store().save(adjustment({adjLine(31, "500", "100"), adjLine(32, "1000", "10")}));
    ASSERT_TRUE(raised.ok()) << raised.error().text.toStdString();
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Cost, Status) VALUES (2026120001, 1, 600, 0)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120001, 31, 600)"));

    FinanceDocument without = adjustment({adjLine(32, "1000", "10")});
    // Giving the document the saved number makes this save replace that adjustment rather than add
    // another.
    without.number = *raised;
    const auto r = store().save(without);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "移除订单后应付款余额将小于0,不能保存!");

    const auto removed = [&] {
        Transaction tx(db());
        DbError e;
        // Commit runs only if the delete succeeded; the error text of whichever step failed is
        // returned.
        const bool done = deletePayableAdjustment(db(), *raised, &e) && tx.commit(&e);
        return done ? QString() : e.text;
    };
    EXPECT_EQ(removed(), "删除后应付款余额将小于0,不能删除该调帐单!");
    EXPECT_EQ(unpaid(31), "0.00");

    // Paid less, the raise may go.
    ASSERT_TRUE(db().exec("UPDATE fa_Vendor_Balance_Detail SET Cost = 500 WHERE ID = 31"));
    EXPECT_EQ(removed(), QString());
    EXPECT_EQ(unpaid(31), "0.00");
    EXPECT_EQ(unpaid(32), "1000.00");
}

TEST_P(PayableAdjustments, NumbersByMonthLogsAndReopensWithoutItsOwnAmount)
{
    const auto saved = store().save(adjustment({adjLine(32, "1000", "-250.50")}));
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // The number is the document's year and month followed by a counter that starts at 0001.
    EXPECT_EQ(*saved, 2026120001);
    EXPECT_EQ(rows("SELECT Vendor_ID, Alter_Date, Create_User, Create_Date, Status FROM fa_Vendor_Alter"),
              QStringList{"1|20261220|ann|20261215|0"});
    // The header cost is the sum of the line amounts, here the single −250.50.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost FROM fa_Vendor_Alter")).toPlain(2), "-250.50");
    EXPECT_EQ(unpaid(32), "749.50");
    EXPECT_EQ(rows("SELECT Action_Name, Description FROM Log WHERE Program_ID = 'PayAlter'"),
              QStringList{"新增|调帐单号[2026120001] 供应商名称[O'Neil Media]"});

    const auto loaded = store().load(*saved);
    ASSERT_TRUE(loaded.ok());
    auto doc = *loaded;
    ASSERT_EQ(doc.lines.size(), 1u);
    // The reopened open amount is 1000.00, not 749.50: the adjustment's own amount is left out.
    EXPECT_EQ(doc.lines[0].open.toPlain(2), "1000.00");
    EXPECT_EQ(doc.lines[0].purchaseId, "PU1");
    // All of it may go while nothing is applied for: 400.00 of it is.
    doc.lines[0].amountText = "-1000";
    const auto under = store().save(doc);
    ASSERT_FALSE(under.ok());
    // With 400.00 applied for, −1000 would leave the line owing less than has been applied for, so
    // the save is refused.
    EXPECT_EQ(under.error().text, "调整后已申请金额将大于应付金额,不能保存!");
    // The error names the grid row at fault as "line:0".
    EXPECT_EQ(under.error().field, "line:0");
    EXPECT_EQ(unpaid(32), "749.50");
    doc.lines[0].amountText = "-600";
    ASSERT_TRUE(store().save(doc).ok());
    // The replacing amount counts from the line's cost: 1000 − 600 = 400.00.
    EXPECT_EQ(unpaid(32), "400.00");
    // A save of a loaded document rewrites it under the same number.
    EXPECT_EQ(rows("SELECT Alter_ID FROM fa_Vendor_Alter"), QStringList{"2026120001"});

    // The dialog shows the line's month as a month.
    FinanceDocumentDialog d(payableAdjustmentKind(), RecordRequest::edit("2026120001", false));
    ASSERT_EQ(d.lineGrid()->rowCount(), 1);
    EXPECT_EQ(d.lineGrid()->text(0, "Order_Month"), "2026-12");
    // The grid shows the open amount with thousands separators, again without the adjustment's own
    // amount.
    EXPECT_EQ(d.lineGrid()->text(0, "Cost_Left"), "1,000.00");
}

TEST_P(PayableAdjustments, ReopensLinesInEachKindsOrder)
{
    // Line 33 is due last but belongs to the purchase order that sorts first.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID) VALUES ('PU0', 'OR1', 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                          "VALUES (33, 'PU0', '全款', '20261231', 200, 1)"));
    struct Case {
        const DocumentKind* kind;
        QStringList order;
    } cases[] = {
        {&payableAdjustmentKind(), {"33", "31", "32"}},  // by purchase order, then due date
        {&paymentApplicationKind(), {"31", "32", "33"}},  // by due date
    };
    for (const Case& c : cases) {
        FinanceDocumentStore s(db(), UserContext::fromSession(session()), *c.kind);
        // The lines are passed in neither order, so load alone sets the order that is compared.
        FinanceDocument doc = adjustment({adjLine(32, "600", "10"), adjLine(33, "200", "10"), adjLine(31, "500", "10")});
        doc.kind = "电汇";
        const auto saved = s.save(doc);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        const auto loaded = s.load(*saved);
        ASSERT_TRUE(loaded.ok());
        QStringList ids;
        for (const DocumentLine& l : loaded->lines)
            ids << QString::number(l.id);
        EXPECT_EQ(ids, c.order) << c.kind->programId.toStdString();
    }
}

class PayableAdjustmentDialog : public PayableAdjustments {
protected:
    void SetUp() override
    {
        PayableAdjustments::SetUp();
        // The vendor picker is replaced, so clientButton picks vendor 1 without showing a dialog.
        FinanceDocumentDialog::vendorPicker() = [](QWidget*) { return std::make_optional(std::pair<int, QString>(1, "O'Neil Media")); };
    }
    // 加入订单 through the real picker: what it offered, every row ticked and taken.
    QList<qint64> addAllOffered(FinanceDocumentDialog& d)
    {
        QList<qint64> offered;
        // The timer fires inside the picker's modal loop, which addButton's click starts. The
        // picker is found as the active modal widget, and every row is ticked and taken.
        QTimer::singleShot(0, [&offered] {
            auto* picker = qobject_cast<LinePicker*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            grid::Grid& g = *picker->list();
            for (int r = 0; r < g.rowCount(); ++r) {
                offered << g.value(r, "ID").toLongLong();
                emit g.rowDoubleClicked(r);
            }
            picker->okButton()->click();
        });
        // The click returns only after the picker has closed, so offered is filled by then.
        d.addButton()->click();
        return offered;
    }
    static QStringList column(const grid::Grid& g, const QString& key)
    {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            out << g.text(r, key);
        return out;
    }
    static void setCell(FinanceDocumentDialog& d, int row, const QString& key, const QString& text)
    {
        d.lineGrid()->setValue(row, key, text);
        // cellChanged is emitted by hand so the dialog reacts as to an edit; the total in
        // amountBox follows.
        emit d.lineGrid()->cellChanged(row, d.lineGrid()->columnByKey(key));
    }
    // Types into a cell as a user does: F2, the keys, Enter.
    static void type(FinanceDocumentDialog& d, int row, const QString& key, const QString& keys)
    {
        ASSERT_TRUE(typeIntoCell(*d.lineGrid(), row, key, keys));
    }
};

TEST_P(PayableAdjustmentDialog, OffersTheVendorsLinesAndFixesTheVendorWhileLinesExist)
{
    FinanceDocumentDialog d(payableAdjustmentKind(), RecordRequest::newRecord());
    EXPECT_EQ(d.windowTitle(), "应付款调账");
    const grid::Grid& g = *d.lineGrid();
    QStringList headers;
    for (int c : g.visibleColumns())
        headers << g.headerText(0, c);
    EXPECT_EQ(headers, (QStringList{"", "订单编号", "订单月份", "客户单号", "付款项目", "媒体合同号", "开始日期", "结束日期",
                                    "应付日期", "未付金额", "调整金额", "备注"}));
    EXPECT_EQ(g.frozenColumns(), g.columnByKey("Payment1"));
    // The add button stays off until a vendor is chosen.
    EXPECT_FALSE(d.addButton()->isEnabled());  // a vendor first
    // The kind list and its drop-down are named by the caption, whatever kind is chosen.
    ASSERT_TRUE(db().exec("INSERT INTO t_PaymentAlterType (Alter_Type) VALUES ('金额调整')"));
    FinanceDocumentDialog withKinds(payableAdjustmentKind(), RecordRequest::newRecord());
    // The one kind inserted becomes the current choice.
    EXPECT_EQ(withKinds.kindBox()->currentText(), "金额调整");
    EXPECT_EQ(withKinds.kindBox()->accessibleName(), "调帐类型");
    EXPECT_EQ(withKinds.kindBox()->view()->accessibleName(), "调帐类型");

    d.clientButton()->click();
    EXPECT_EQ(d.clientBox()->text(), "O'Neil Media");
    ASSERT_TRUE(d.addButton()->isEnabled());
    // Vendor 2's line 41 is not offered.
    EXPECT_EQ(addAllOffered(d), (QList<qint64>{31, 32}));
    EXPECT_EQ(column(g, "ID"), (QStringList{"31", "32"}));
    EXPECT_EQ(column(g, "Order_Month"), (QStringList{"2026-12", "2026-12"}));
    EXPECT_EQ(column(g, "Deadline"), (QStringList{"2026-12-10", "2026-12-20"}));
    EXPECT_EQ(column(g, "Cost_Left"), (QStringList{"500.00", "1,000.00"}));
    // While the grid holds lines, the vendor cannot be changed.
    EXPECT_FALSE(d.clientButton()->isEnabled());
    // The lines held are not offered again.
    EXPECT_TRUE(addAllOffered(d).isEmpty());

    d.lineGrid()->setCurrentCell(0, g.columnByKey("Cost"));
    // The delete acts on the current row, so a cell in the row is made current first.
    d.deleteButton()->click();
    // One line is still held, so the vendor stays fixed.
    EXPECT_FALSE(d.clientButton()->isEnabled());
    d.lineGrid()->setCurrentCell(0, g.columnByKey("Cost"));
    d.deleteButton()->click();
    EXPECT_EQ(g.rowCount(), 0);
    // With the last line gone, the vendor may be picked again.
    EXPECT_TRUE(d.clientButton()->isEnabled());
}

TEST_P(PayableAdjustmentDialog, RefusesLinesThatCancelOutThenSavesTheNumberAndLines)
{
    // A line of another purchase order, due last: reopened, it comes first.
    for (const char* sql : {"INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID) VALUES ('PU0', 'OR1', 1)",
                            "INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Audit_Flag) "
                            "VALUES (33, 'PU0', '全款', '20261230', 80, 1)"})
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    FinanceDocumentDialog d(payableAdjustmentKind(), RecordRequest::newRecord());
    d.clientButton()->click();
    ASSERT_EQ(addAllOffered(d), (QList<qint64>{33, 31, 32}));
    const grid::Grid& g = *d.lineGrid();
    ASSERT_EQ(column(g, "ID"), (QStringList{"33", "31", "32"}));
    d.lineGrid()->setCurrentCell(0, g.columnByKey("Cost"));
    d.deleteButton()->click();

    setCell(d, 0, "Cost", "100");
    setCell(d, 1, "Cost", "-100");
    EXPECT_EQ(d.amountBox()->text(), "0.00");
    d.okButton()->click();
    // The refusal is the first message, and nothing was written.
    EXPECT_EQ(seams.messages.texts().value(0), "调整金额不能为0!");
    EXPECT_TRUE(rows("SELECT Alter_ID FROM fa_Vendor_Alter").isEmpty());

    setCell(d, 1, "Cost", "-250.50");
    setCell(d, 1, "Remark", "rebate");
    // The total is 100 − 250.50 = −150.50.
    EXPECT_EQ(d.amountBox()->text(), "-150.50");
    d.okButton()->click();
    // Messages pile up, so the second one is read.
    EXPECT_EQ(seams.messages.texts().value(1), "修改保存成功!");
    EXPECT_EQ(d.recordResult().savedKey, "2026120001");
    EXPECT_EQ(d.numberBox()->text(), "2026120001");
    EXPECT_EQ(rows("SELECT ID, Remark FROM fa_Vendor_Alter_Detail WHERE Alter_ID = 2026120001 ORDER BY ID"),
              (QStringList{"31|", "32|rebate"}));
    EXPECT_EQ(unpaid(31), "600.00");
    EXPECT_EQ(unpaid(32), "749.50");

    // Reopened with a line of PU0 added: by purchase order, then due date.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost, Remark, Status) "
                          "VALUES (2026120001, 33, 5, '', 0)"));
    FinanceDocumentDialog again(payableAdjustmentKind(), RecordRequest::edit("2026120001"));
    EXPECT_EQ(column(*again.lineGrid(), "ID"), (QStringList{"33", "31", "32"}));
    EXPECT_EQ(column(*again.lineGrid(), "Cost_Left"), (QStringList{"80.00", "500.00", "1,000.00"}));
    EXPECT_FALSE(again.clientButton()->isEnabled());
}

TEST_P(PayableAdjustmentDialog, AnAmountCellTakesAnyTextAndWhatIsNoNumberIsRefusedByItsName)
{
    FinanceDocumentDialog d(payableAdjustmentKind(), RecordRequest::newRecord());
    d.clientButton()->click();
    ASSERT_EQ(addAllOffered(d), (QList<qint64>{31, 32}));
    type(d, 0, "Cost", "-50");
    type(d, 1, "Cost", "x10");
    EXPECT_EQ(d.lineGrid()->text(1, "Cost"), "x10");
    EXPECT_EQ(d.amountBox()->text(), "-50.00");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "调整金额必须是数字!");
    // The refusal moves the current row to the cell that is not a number.
    EXPECT_EQ(d.lineGrid()->currentRow(), 1);
    EXPECT_TRUE(rows("SELECT Alter_ID FROM fa_Vendor_Alter").isEmpty());
    type(d, 1, "Cost", "10");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(1), "修改保存成功!");
    EXPECT_EQ(unpaid(31), "450.00");
    // 500 − 50 = 450.00 and 1000 + 10 = 1010.00.
    EXPECT_EQ(unpaid(32), "1010.00");
}

K7_DB_TEST_SUITE(PayableAdjustments);
K7_DB_TEST_SUITE(PayableAdjustmentDialog);

} // namespace
} // namespace k7::test
