// The receivables and payables analyses as a user meets them on the demo
// database: opened from the finance menu of the wired program, a scheme
// saved under a new name, the open money summed, exported, and the log rows
// written.
#include "AnalysisDemoDrive.h"
#include "analysis/FieldChooser.h"
#include "analysis/FinanceAnalysisWindows.h"

#include <QTableView>

using namespace k7;
using namespace k7::analysis;

class FinanceDemoDrive : public test::AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
};
K7_DB_TEST_SUITE(FinanceDemoDrive);

TEST_P(FinanceDemoDrive, BothAnalysesFromTheFinanceMenuSumTheDemoLines)
{
    // What the demo's finance documents leave open on its audited lines.
    const auto openReceivable = [this] {
        return db().scalar("SELECT SUM(Cost + Cost_Alter - Cost_Bad - Cost_Balance) FROM v_OrderPaymentDetail "
                           "WHERE Audit_Flag = 1 AND Cost + Cost_Alter - Cost_Bad - Cost_Balance > 0")
            .toDouble();
    };
    const auto openPayable = [this] {
        return db().scalar("SELECT SUM(Cost + Cost_Alter - Cost_Balance) FROM v_VendorPaymentDetail "
                           "WHERE Audit_Flag = 1 AND Cost + Cost_Alter - Cost_Balance > 0")
            .toDouble();
    };
    // The demo's orders are all of market BJ, which "ana" is granted here.
    ASSERT_TRUE(db().exec("INSERT INTO security_City (User_ID, Market_ID) VALUES ('ana', 'BJ')"));
    const struct {
        const char* command;
        const char* program;
        const char* dialogForm;
        double total;  // audited lines with money open, every due date
    } cases[] = {{"mnuReceiveAnalysis", "ReceiveAnalysis", "frm0607_Filter", openReceivable()},
                 {"mnuPayAnalysis", "PayAnalysis", "frm0610_Filter", openPayable()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto* tool = main->commandBar()->tool("menuFinance", c.command);
        ASSERT_NE(tool, nullptr);
        tool->action()->trigger();
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* w = qobject_cast<GroupedAnalysisWindow*>(sub->widget());
        ASSERT_NE(w, nullptr);
        SchemeConditionDialog* d = w->dialog();
        QTimer::singleShot(0, d, [d] {
            d->cboPeriod->setCurrentIndex(0);  // 全部
            FieldChooser* f = d->chooser();
            f->askName = [] { return std::make_optional(dialogs::SchemeNamePrompt::Answer{QStringLiteral("按月"), false}); };
            f->editShown(0, true);
            f->saveAs();
            d->cmdOk->click();
        });
        QTest::keyClick(w->grid()->view(), Qt::Key_D, Qt::ControlModifier);
        grid::Grid* g = w->grid();
        ASSERT_GT(g->rowCount(), 0);
        double total = 0;
        for (int r = 0; r < g->rowCount(); ++r)
            total += g->value(r, "Cost").toDouble();
        EXPECT_NEAR(total, c.total, 0.001);
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT User_ID FROM re_Filter WHERE Program_Name=? AND Filter_Name='按月'",
                                {c.dialogForm}, rs));
        ASSERT_EQ(rs.size(), 1);
        EXPECT_EQ(rs.text(0, 0), "ana");
        QTest::keyClick(g->view(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(seams.desktop.opened.size(), 1);
        seams.desktop.opened.clear();
        ASSERT_TRUE(db().select("SELECT Action_Name FROM Log WHERE Program_ID=? AND User_ID='ana'", {c.program}, rs));
        QStringList actions;
        for (int i = 0; i < rs.size(); ++i)
            actions << rs.text(i, 0);
        actions.sort();
        EXPECT_EQ(actions, (QStringList{"打印", "浏览"}));
        sub->close();
    }
}
