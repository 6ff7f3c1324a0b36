// The payables list as a user meets it on the demo database: opened from the
// finance menu of the wired program with its tabs, and the adjustment list's
// delete through the routine the program wires.
#include "analysis/AnalysisDemoDrive.h"
#include "lists/data/ListDefinition.h"
#include "finance/PayablesWindow.h"

#include <QRadioButton>
#include <QTabWidget>

namespace k7::receivables::test {
namespace {

class PayablesDemoDrive : public k7::test::AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
};

int rowOfPayable(const grid::Grid& g, qint64 id)
{
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.rowKind(r) == grid::RowKind::Data && g.value(r, "ID").toLongLong() == id)
            return r;
    return -1;
}

TEST_P(PayablesDemoDrive, ListFromTheFinanceMenuAndTheAdjustmentsGuardedDelete)
{
    session().intDisplayMode = 0;
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter (Alter_ID, Vendor_ID, Cost) VALUES (2026120001, 1, -2000)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026120001, 3, -2000)"));
    auto* tool = main->commandBar()->tool("menuFinance", "mnuPayQuery");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isEnabled());
    tool->action()->trigger();
    auto* w = qobject_cast<PayablesWindow*>(main->mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    grid::Grid& g = *w->grid();
    // Unpaid and audited: the adjusted line shows its payable amount less the adjustment.
    const int adjusted = rowOfPayable(g, 3);
    ASSERT_GE(adjusted, 0);
    EXPECT_EQ(Money::fromVariant(g.value(adjusted, "Cost_Total")), Money::fromInt(338200));
    EXPECT_EQ(g.rowKind(g.rowCount() - 1), grid::RowKind::Total);
    // Read and Print only: no audit, no application.
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdAudit")->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdPay")->isEnabled());

    // A raise on a line since paid in full: its delete is refused by the wired routine.
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter (Alter_ID, Vendor_ID, Cost) VALUES (2026120002, 1, 500)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost) VALUES (2026120002, 1, 500)"));
    ASSERT_TRUE(db().exec("INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost) VALUES (2026120003, 1, 145220)"));
    DbError e;
    EXPECT_FALSE(lists::DeleteRecord(db(), "dt_DeleteVendorAlter_withcheck", 2026120002, &e));
    EXPECT_EQ(e.text, "删除后应付款余额将小于0,不能删除该调帐单!");
    ASSERT_TRUE(lists::DeleteRecord(db(), "dt_DeleteVendorAlter_withcheck", 2026120001, &e)) << e.text.toStdString();
    w->refresh();
    EXPECT_EQ(Money::fromVariant(g.value(rowOfPayable(g, 3), "Cost_Total")), Money::fromInt(340200));
}

K7_DB_TEST_SUITE(PayablesDemoDrive);

} // namespace
} // namespace k7::receivables::test
