// The document dialog and the list frame as a user drives them.
#include "DocumentsFixture.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/FinanceListFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace k7::test {
namespace {

using namespace k7::receivables;

// Shares the DocumentsDb data. Before each test it swaps the dialog's static line picker for a
// lambda that records the client and the held line IDs it was asked with, then returns whatever
// `picked` holds at that moment.
class DocumentWindows : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        session().intDisplayMode = 0;
        FinanceDocumentDialog::linePicker() = [this](QWidget*, const DocumentKind&, int client,
                                                     const std::vector<qint64>& taken) {
            askedClient = client;
            askedTaken = taken;
            return picked;
        };
    }
    // Writes the Cost cell and then emits cellChanged for that cell itself, so the dialog reacts
    // as to a typed edit. The amount box following to -500.01 below depends on this.
    void setAmount(FinanceDocumentDialog& d, int row, const QString& amount)
    {
        d.lineGrid()->setValue(row, QStringLiteral("Cost"), amount);
        emit d.lineGrid()->cellChanged(row, d.lineGrid()->columnByKey(QStringLiteral("Cost")));
    }
    // Reads one column top to bottom as display text; an empty grid gives an empty list.
    QStringList column(grid::Grid* g, const QString& key)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, key);
        return out;
    }
    int askedClient = 0;
    std::vector<qint64> askedTaken;
    // Empty unless a test sets it before clicking Add; the stub returns whatever it holds.
    std::optional<std::vector<qint64>> picked;
};

// The dialog's line names the order it was read under: once its number is
// another order's line (the same client's), the save is refused and writes
// nothing.
TEST_P(DocumentWindows, ALineWhoseNumberAnotherOrderDrewIsRefused)
{
    FinanceDocumentDialog d(adjustmentKind(), RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil", {11}});
    ASSERT_EQ(column(d.lineGrid(), "Order_ID"), QStringList{"OR1"});
    setAmount(d, 0, "100");
    ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Payment WHERE ID = 11"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID) VALUES ('OR3', 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, Audit_Flag) "
                          "VALUES (11, 'OR3', '全款', '20261231', 800, 1)"));
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被更新,请重新查询!"});
    EXPECT_TRUE(rows("SELECT Alter_ID FROM fa_Client_Alter").isEmpty());
    EXPECT_EQ(outstanding(11), "800.00");
}

TEST_P(DocumentWindows, AdjustmentOverTickedLinesRefusesThenSavesAndReopens)
{
    FinanceDocumentDialog d(adjustmentKind(), RecordRequest::newRecord(), nullptr, DocumentPrefill{1, "O'Neil", {11}});
    EXPECT_EQ(d.clientBox()->text(), "O'Neil");
    EXPECT_EQ(column(d.lineGrid(), "Order_ID"), QStringList{"OR1"});
    EXPECT_EQ(d.amountBox()->text(), "0.00");
    EXPECT_FALSE(d.clientButton()->isEnabled());  // the client is fixed once lines exist
    // More lines through the picker: the held ones are passed, a repeat is not added twice.
    picked = std::vector<qint64>{11, 12};
    // The stub receives client 1 and the held {11}. Of its {11, 12} only 12 is new, so the grid
    // ends with two rows, not three.
    d.addButton()->click();
    EXPECT_EQ(askedClient, 1);
    EXPECT_EQ(askedTaken, std::vector<qint64>{11});
    EXPECT_EQ(column(d.lineGrid(), "ID"), (QStringList{"11", "12"}));
    d.lineGrid()->setCurrentCell(1, 2);
    d.deleteButton()->click();

    // 500.00 open plus -500.01 leaves -0.01, so OK is refused and the cursor is put on row 0's
    // Cost cell. The -500 below leaves exactly 0.00 and saves.
    setAmount(d, 0, "-500.01");
    EXPECT_EQ(d.amountBox()->text(), "-500.01");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(0), "调整后余额不能小于0!");
    EXPECT_EQ(d.lineGrid()->currentRow(), 0);
    EXPECT_EQ(d.lineGrid()->columnKey(d.lineGrid()->currentColumn()), "Cost");
    EXPECT_TRUE(rows("SELECT Alter_ID FROM fa_Client_Alter").isEmpty());

    setAmount(d, 0, "-500");
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts().value(1), "修改保存成功!");
    // This is the first number of today's month, December, for this kind.
    EXPECT_EQ(d.recordResult().savedKey, "2026120001");
    EXPECT_EQ(outstanding(11), "0.00");

    // Reopened read-only: the open amount without its own adjustment, nothing to save.
    FinanceDocumentDialog again(adjustmentKind(), RecordRequest::edit("2026120001", true));
    EXPECT_EQ(column(again.lineGrid(), "Cost_Left"), QStringList{"500.00"});
    EXPECT_TRUE(again.okButton()->isHidden());
    EXPECT_EQ(again.cancelButton()->text(), "关闭");
    EXPECT_FALSE(again.lineGrid()->isEditable());
}

TEST_P(DocumentWindows, StoredKindMissingFromTheListIsKept)
{
    // The stored kind is not a row of t_PaymentBadType, which holds only the fixture's one type.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Bad (Bad_ID, Client_ID, Bad_Kind, Cost) VALUES (2026120001, 1, '旧类型', 5)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost) VALUES (2026120001, 12, 5)"));
    FinanceDocumentDialog d(badDebtKind(), RecordRequest::edit("2026120001"));
    EXPECT_EQ(d.kindBox()->currentText(), "旧类型");
    EXPECT_EQ(column(d.lineGrid(), "Cost_Left"), QStringList{"1,000.00"});
    EXPECT_FALSE(d.clientButton()->isEnabled());
}

class DocumentLists : public DocumentWindows {
protected:
    void SetUp() override
    {
        DocumentWindows::SetUp();
        for (const char* sql : {
                 "INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Alter_Date, Cost, Create_User) "
                 "VALUES (2026120001, 1, '20261201', 10, 'ann')",
                 "INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Alter_Date, Cost, Create_User) "
                 "VALUES (2026120002, 2, '20261202', 20, 'bob')",
                 "INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Alter_Date, Cost, Create_User) "
                 "VALUES (2026120003, 1, '20261203', 30, 'ann')",
                 "INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026120001, 11, 10)",
                 "INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120009, 11, 510)",
                 "INSERT INTO sys_User (User_ID, User_Name, Is_Active) VALUES ('ann', '安妮', 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    QStringList numbers(FinanceListFrame& w) { return column(w.grid(), "Alter_ID"); }
};

TEST_P(DocumentLists, ScopeSortOverRefreshAndARefusedDelete)
{
    // With all-clients off, the list holds only client 1's two documents.
    session().blnAllClients = false;  // ann created client 1 only
    FinanceListFrame w(adjustmentListConfig());
    EXPECT_EQ(numbers(w), (QStringList{"2026120001", "2026120003"}));
    w.grid()->sortByColumn(w.grid()->columnByKey("Alter_ID"), Qt::DescendingOrder);
    w.grid()->setCurrentCell(1, 1);
    // F5 refreshes the list. The descending sort and the current record 2026120001 both survive
    // it.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&w, &f5);
    EXPECT_EQ(numbers(w), (QStringList{"2026120003", "2026120001"}));
    EXPECT_EQ(w.currentKey(), "2026120001");
    // Line 11 was written off beyond what taking the raise back would leave.
    seams.messages.answers = {ui::Answer::Yes};
    // Deleting 2026120001 would take its +10 back, leaving 500 owed against 510 received. So even
    // after the Yes it is refused, and no delete is logged.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&w, &del);
    EXPECT_EQ(numbers(w), (QStringList{"2026120003", "2026120001"}));
    EXPECT_TRUE(rows("SELECT Key FROM Log WHERE Action_Name = '删除'").isEmpty());
    // Another one goes, with its log row; Print stays offered on the empty rest.
    w.grid()->setCurrentCell(0, 1);
    seams.messages.answers = {ui::Answer::Yes};
    QApplication::sendEvent(&w, &del);
    EXPECT_EQ(numbers(w), QStringList{"2026120001"});
    EXPECT_EQ(rows("SELECT Description FROM Log WHERE Action_Name = '删除'"),
              QStringList{"调帐单号[2026120003] 客户名称[O'Neil]"});
}

TEST_P(DocumentLists, ReadRightsOpenReadOnly)
{
    session().strRights = "0100";
    bool readOnly = false;
    FinanceListConfig c = adjustmentListConfig();
    c.openDialog = [&](QWidget*, const RecordRequest& r) {
        readOnly = r.isReadOnly();
        return RecordResult{};
    };
    FinanceListFrame w(c);
    // Rights "0100" turn all of the first three toolbar flags off.
    EXPECT_EQ(w.toolbarState().left(3), "000");
    w.grid()->setCurrentCell(0, 1);
    // Ctrl+O still opens the current record through the replaced openDialog, with a read-only
    // request.
    QKeyEvent open(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(&w, &open);
    EXPECT_TRUE(readOnly);
}

K7_DB_TEST_SUITE(DocumentWindows);
K7_DB_TEST_SUITE(DocumentLists);

} // namespace
} // namespace k7::test
