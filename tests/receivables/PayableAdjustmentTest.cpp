// Vendor adjustments: the store's checks over payable lines, numbers, the
// log and a stored adjustment reopened.
#include "ApplicationsFixture.h"
#include "platform/session/UserContext.h"
#include "platform/grid/Grid.h"
#include "receivables/FinanceDocumentDialog.h"
#include "receivables/data/FinanceDocuments.h"

namespace k7::test {
namespace {

using namespace k7::receivables;

// The open amount is what the dialog showed for the line, and the adjustment stays typed text for
// the store to parse; Latin-1 suffices for these ASCII numbers.
DocumentLine adjLine(qint64 id, const char* open, const char* amount)
{
    DocumentLine l;
    l.id = id;
    l.open = Money::fromString(QString::fromLatin1(open));
    l.amountText = QString::fromLatin1(amount);
    return l;
}

// Every test adjusts client 1 on 20261220; the apostrophe in the name is carried through into the
// log description checked below.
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
    // A new store per call, bound to the payable adjustment kind and the current session's user.
    FinanceDocumentStore store() { return {db(), UserContext::fromSession(session()), payableAdjustmentKind()}; }
    QString unpaid(int id)
    {
        // What line `id` still owes: its cost plus adjustments minus what has been paid, read from
        // the view and printed with two decimals.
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
        // An accepted save compares as an empty refusal; the first line's amount names the failing
        // case.
        EXPECT_EQ(r.ok() ? QString() : r.error().text, c.refusal) << c.lines.front().amountText.toStdString();
    }
    EXPECT_EQ(unpaid(31), "0.00");
}

TEST_P(PayableAdjustments, NumbersByMonthLogsAndReopensWithoutItsOwnAmount)
{
    const auto saved = store().save(adjustment({adjLine(32, "1000", "-250.50")}));
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    // The number is the year, the month and a four-digit sequence: the first document of December
    // 2026 is 2026120001.
    EXPECT_EQ(*saved, 2026120001);
    // Create_Date is the session's today, which differs from the document's own date.
    EXPECT_EQ(rows("SELECT Vendor_ID, Alter_Date, Create_User, Create_Date, Status FROM fa_Vendor_Alter"),
              QStringList{"1|20261220|ann|20261215|0"});
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Cost FROM fa_Vendor_Alter")).toPlain(2), "-250.50");
    EXPECT_EQ(unpaid(32), "749.50");
    EXPECT_EQ(rows("SELECT Action_Name, Description FROM Log WHERE Program_ID = 'PayAlter'"),
              QStringList{"新增|调帐单号[2026120001] 供应商名称[O'Neil Media]"});

    const auto loaded = store().load(*saved);
    ASSERT_TRUE(loaded.ok());
    auto doc = *loaded;
    ASSERT_EQ(doc.lines.size(), 1u);
    // Reopened, the line shows 1000.00 open while the view says 749.50 is unpaid: the document's
    // own -250.50 is added back.
    EXPECT_EQ(doc.lines[0].open.toPlain(2), "1000.00");
    EXPECT_EQ(doc.lines[0].purchaseId, "PU1");
    doc.lines[0].amountText = "-1000";
    // Saving the reopened document with -1000 updates it in place: the line reaches 0.00 and there
    // is still a single Alter_ID.
    ASSERT_TRUE(store().save(doc).ok());
    EXPECT_EQ(unpaid(32), "0.00");
    EXPECT_EQ(rows("SELECT Alter_ID FROM fa_Vendor_Alter"), QStringList{"2026120001"});

    // The dialog shows the line's month as a month.
    FinanceDocumentDialog d(payableAdjustmentKind(), RecordRequest::edit("2026120001", false));
    ASSERT_EQ(d.lineGrid()->rowCount(), 1);
    // The grid shows the month as 2026-12 and the open amount with a thousands separator.
    EXPECT_EQ(d.lineGrid()->text(0, "Order_Month"), "2026-12");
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
        // The lines are saved as 32, 33, 31, so neither kind's expected order is simply the save
        // order.
        FinanceDocument doc = adjustment({adjLine(32, "600", "10"), adjLine(33, "200", "10"), adjLine(31, "500", "10")});
        doc.kind = "电汇";
        const auto saved = s.save(doc);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        // Each kind has its own store and document; loading orders the lines by that kind's rule.
        const auto loaded = s.load(*saved);
        ASSERT_TRUE(loaded.ok());
        QStringList ids;
        for (const DocumentLine& l : loaded->lines)
            ids << QString::number(l.id);
        EXPECT_EQ(ids, c.order) << c.kind->programId.toStdString();
    }
}

// The TEST_P cases above run only through this suite registration.
K7_DB_TEST_SUITE(PayableAdjustments);

} // namespace
} // namespace k7::test
