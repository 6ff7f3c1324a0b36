// The receipt window and dialog as a user drives them.
#include "ReceiptFixture.h"
#include "platform/grid/Grid.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/CashDocumentDialog.h"
#include "finance/ReceiptList.h"
#include "finance/WriteOffGrid.h"
#include "TypedWriteOff.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace k7::test {
namespace {

using namespace k7::receivables;

class ReceiptWindows : public ReceiptFixture {
protected:
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        // Full rights on every client for the session; each test sets the BalanceClient right
        // itself through grant.
        session().intDisplayMode = 0;
        session().strRights = "1111";
        session().strGroupID = "ADMIN";
        session().blnAllClients = true;
        addReceipt(2026120001, 1, "1000");
        addLine(2026120001, 11, "300");
        addReceipt(2026120002, 1, "500");
        addLine(2026120002, 12, "100");
        FinanceDocumentDialog::linePicker() = [this](QWidget*, const DocumentKind&, int client,
                                                     const std::vector<qint64>& taken) {
            askedClient = client;
            askedTaken = taken;
            return picked;
        };
    }
    // Replaces the group's row for program so that only Change varies; read, print and lock stay
    // 1.
    void grant(const char* program, int change)
    {
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Group_ID = 'ADMIN' AND Program_ID = ?",
                              {QString::fromLatin1(program)}));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('ADMIN', ?, ?, 1, 1, 1)",
                              {QString::fromLatin1(program), change}));
    }
    // Gives each write-off line as id:amount, with the amount empty when the line has none, as in
    // 11:300.00 or 13:.
    static QStringList ids(ReceiptList& w)
    {
        QStringList out;
        for (const WriteOffLine& l : w.writeOff()->lines())
            out << QString::number(l.id) + ':' + (l.hasAmount ? l.amount.toPlain(2) : QString());
        return out;
    }
    // The key press goes straight to the widget through the event system, without a window being
    // shown.
    static void key(QWidget* to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(to, &e);
    }
    qint64 askedClient = 0;
    std::vector<qint64> askedTaken;
    // What the replaced picker returns; tests set it before clicking cmdAdd.
    std::optional<std::vector<qint64>> picked;
};

TEST_P(ReceiptWindows, TheWriteOffTabFollowsTheCurrentReceiptAndSavesWithCtrlS)
{
    grant("BalanceClient", 1);
    ReceiptList w;
    ASSERT_EQ(w.grid()->rowCount(), 2);
    w.grid()->setCurrentCell(0, 2);
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(ids(w), QStringList{"11:300.00"});
    // Box 5 shows what is still open on the receipt: 1000 less 300 is 700.00.
    EXPECT_EQ(w.writeOff()->box(5)->text(), "700.00");

    // Another receipt becomes current while the tab is shown: its own lines, never the first one's.
    w.grid()->setCurrentCell(1, 2);
    EXPECT_EQ(ids(w), QStringList{"12:100.00"});
    // Del on this tab reaches the lines, never the receipts.
    seams.messages.answers = {ui::Answer::Yes};
    // Yes is queued in case a confirmation is asked; the receipt count staying at 2 shows no
    // receipt was deleted.
    key(&w, Qt::Key_Delete);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance"), QStringList{"2"});
    seams.messages.answers.clear();

    // Back to the first: a line added through the picker, 自动核销, Ctrl+S.
    w.grid()->setCurrentCell(0, 2);
    picked = std::vector<qint64>{13, 11};
    w.button("cmdAdd")->click();
    EXPECT_EQ(askedClient, 1);
    EXPECT_EQ(askedTaken, std::vector<qint64>{11});
    EXPECT_EQ(ids(w), (QStringList{"11:300.00", "13:"}));
    // Character 3 of the toolbar state reads 1 while there is something to save.
    EXPECT_EQ(w.toolbarState().mid(3, 1), "0");  // adding alone changes nothing yet
    w.button("cmdAuto")->click();
    EXPECT_EQ(ids(w), (QStringList{"11:300.00", "13:400.00"}));
    EXPECT_EQ(w.toolbarState().mid(3, 1), "1");
    key(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(w.toolbarState().mid(3, 1), "0");
    EXPECT_EQ(outstanding(), (QStringList{"11|0.00", "12|400.00", "13|600.00", "21|700.00"}));
    // The receipt's Cost_Balance is 300 + 400 = 700.
    EXPECT_EQ(amounts("SELECT Balance_ID, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120001"),
              QStringList{"2026120001|700.00"});

    // An unsaved change goes when another receipt becomes current.
    w.writeOff()->grid()->setCurrentCell(1, w.writeOff()->grid()->columnByKey("Cost_Balance"));
    w.button("cmdRemove")->click();
    EXPECT_EQ(w.toolbarState().mid(3, 1), "1");
    w.grid()->setCurrentCell(1, 2);
    w.grid()->setCurrentCell(0, 2);
    EXPECT_EQ(ids(w), (QStringList{"11:300.00", "13:400.00"}));
    EXPECT_EQ(w.toolbarState().mid(3, 1), "0");
}

TEST_P(ReceiptWindows, WithoutTheWriteOffRightTheLinesAreOnlyShown)
{
    // Change 0 takes away the write-off right while the invoice right stays.
    grant("BalanceClient", 0);
    grant("ClientInvoice", 1);
    ReceiptList w;
    w.grid()->setCurrentCell(0, 2);
    EXPECT_TRUE(w.button("cmdInvoice")->isEnabled());
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(ids(w), QStringList{"11:300.00"});
    EXPECT_FALSE(w.writeOff()->grid()->isEditable());
    for (const char* b : {"cmdInvoice", "cmdAdd", "cmdRemove", "cmdBalance", "cmdAuto"})
        EXPECT_FALSE(w.button(QString::fromLatin1(b))->isEnabled()) << b;
}

TEST_P(ReceiptWindows, ATypedAmountAboveWhatIsOpenComesBackAndStampsOnlyEmptyLines)
{
    grant("BalanceClient", 1);
    ReceiptList w;
    w.grid()->setCurrentCell(1, 2);  // receipt 2: line 12 holds 100 of 500 owed
    w.tabs()->setCurrentIndex(1);
    grid::Grid* g = w.writeOff()->grid();
    const int amount = g->columnByKey("Cost_Balance");
    // Sets the cell and emits cellChanged, as an edit by the user would.
    const auto type = [&](const QString& text) {
        g->setValue(0, amount, text);
        emit g->cellChanged(0, amount);
    };
    // 500.01 is more than the 500 of the receipt, so the line goes back to its 100 and nothing is
    // pending.
    type("500.01");
    EXPECT_EQ(ids(w), QStringList{"12:100.00"});
    EXPECT_EQ(w.toolbarState().mid(3, 1), "0");
    type("500");
    EXPECT_EQ(ids(w), QStringList{"12:500.00"});
    EXPECT_EQ(w.writeOff()->lines()[0].userId, "ann");  // stamped: it had no user
    // The receipt's 500 is now all written off.
    EXPECT_EQ(w.writeOff()->box(5)->text(), "0.00");
    EXPECT_EQ(w.toolbarState().mid(3, 1), "1");
}

TEST_P(ReceiptWindows, TypedWriteOffAmountsAreStoredWholeOrRefused)
{
    grant("BalanceClient", 1);
    // A receipt and a line of the largest amount.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                          "VALUES (15, 'O1', '大额', '20261230', 9999999999999.99, 1)"));
    addReceipt(2026120003, 1, "9999999999999.99");
    ReceiptList w;
    // The receipt's row is found by its number rather than by a fixed position.
    for (int r = 0; r < w.grid()->rowCount(); ++r)
        if (w.grid()->text(r, "Balance_ID") == "2026120003")
            w.grid()->setCurrentCell(r, 2);
    ASSERT_EQ(w.currentKey(), "2026120003");
    w.tabs()->setCurrentIndex(1);
    picked = std::vector<qint64>{15};
    w.button("cmdAdd")->click();
    ASSERT_EQ(ids(w), QStringList{"15:"});
    // The lambda returns the one stored line as ID|Cost, read again after each typed amount.
    typeEveryAmount(*w.writeOff(), [&] {
        return amounts("SELECT ID, Cost FROM fa_Client_Balance_Detail WHERE Balance_ID = 2026120003").value(0);
    }, seams);
}

TEST_P(ReceiptWindows, TypedReceiptAmountsAreStoredWholeOrRefused)
{
    // The client picker always answers Beta, client 2.
    FinanceDocumentDialog::clientPicker() = [](QWidget*) { return std::optional(std::pair<int, QString>{2, "Beta"}); };
    // Longer than the longest amount shown: never cut to an amount that reads.
    std::vector<TypedAmount> cases = typedAmounts();
    // Zeros beyond the longest amount shown are kept as leading zeros, so the text still reads
    // 12.50.
    cases.push_back({u"000000000000000000012.5", "12.50"});
    // A null stored value means the typed text must be refused.
    cases.push_back({u"0.00000000000000000001", nullptr});
    for (const TypedAmount& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        ReceiptDialog d(RecordRequest::newRecord());
        d.partyButton()->click();
        typeText(d.amountBox(), typed);
        d.okButton()->click();
        // value returns an empty text when no message was shown, so an empty said fails the checks
        // below instead of crashing.
        const QString said = seams.messages.texts().value(seams.messages.texts().size() - 1);
        if (!c.stored) {
            EXPECT_TRUE(said.startsWith("收款金额")) << typed.toStdString() << ": " << said.toStdString();
            // An empty savedKey means the dialog saved nothing.
            EXPECT_TRUE(d.recordResult().savedKey.isEmpty());
            continue;
        }
        ASSERT_EQ(said, "修改保存成功!") << typed.toStdString();
        EXPECT_EQ(amounts("SELECT Balance_ID, Cost FROM fa_Client_Balance WHERE Balance_ID = ?",
                          {d.recordResult().savedKey.toLongLong()}),
                  QStringList{d.recordResult().savedKey + '|' + QString::fromLatin1(c.stored)});
    }
    // Two receipts stood before: one more for each amount that reads.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fa_Client_Balance"), QStringList{"9"});
}

TEST_P(ReceiptWindows, ANegativeTypedAmountIsKeptAndTheSaveKeepsTheLineReceivedAtLeastNothing)
{
    grant("BalanceClient", 1);
    ReceiptList w;
    w.grid()->setCurrentCell(1, 2);  // receipt 2: line 12 holds 100 of 500 owed, nothing else on it
    w.tabs()->setCurrentIndex(1);
    grid::Grid* g = w.writeOff()->grid();
    const int amount = g->columnByKey("Cost_Balance");
    g->setValue(0, amount, "-0.01");
    emit g->cellChanged(0, amount);
    EXPECT_EQ(ids(w), QStringList{"12:-0.01"});
    // Writing off -0.01 leaves 500 + 0.01 open on the receipt.
    EXPECT_EQ(w.writeOff()->box(5)->text(), "500.01");
    EXPECT_EQ(w.toolbarState().mid(3, 1), "1");
    key(&w, Qt::Key_S, Qt::ControlModifier);
    // The save is refused; the stored line keeps its 100 and the change stays pending.
    EXPECT_EQ(seams.messages.texts().last(), "核销后已收金额将超出应收金额范围,不能保存!");
    EXPECT_EQ(amounts("SELECT ID, Cost FROM fa_Client_Balance_Detail WHERE Balance_ID = 2026120002"),
              QStringList{"12|100.00"});
    EXPECT_EQ(w.toolbarState().mid(3, 1), "1");
}

TEST_P(ReceiptWindows, ANewReceiptFromTheDialogIsNumberedAndStored)
{
    FinanceDocumentDialog::clientPicker() = [](QWidget*) { return std::optional(std::pair<int, QString>{2, "Beta"}); };
    ReceiptDialog d(RecordRequest::newRecord());
    // A new receipt's handler defaults to the current user's name and its account kind to 基本帐户.
    EXPECT_EQ(d.handlerBox()->text(), "安妮");
    EXPECT_EQ(d.accountBox()->currentText(), "基本帐户");
    d.partyButton()->click();
    // The thousands separator is accepted, and 1,234.5 is stored as 1234.50.
    d.amountBox()->setText("1,234.5");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "修改保存成功!");
    // The next number after 0001 and 0002 in the month.
    EXPECT_EQ(d.recordResult().savedKey, "2026120003");
    EXPECT_EQ(amounts("SELECT Client_ID, Cost, Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = 2026120003"),
              QStringList{"2|1234.50|0.00"});

    // Reopened: the client stays, the written-off sum is shown.
    ReceiptDialog again(RecordRequest::edit("2026120001", false));
    EXPECT_FALSE(again.partyButton()->isEnabled());
    EXPECT_EQ(again.partyBox()->text(), "Alpha");
    EXPECT_EQ(again.writtenOffBox()->text(), "0.00");
}

K7_DB_TEST_SUITE(ReceiptWindows);

} // namespace
} // namespace k7::test
