// The follow-up analyses and the client account view as a user meets them
// on the demo database: opened from the CRM, vendor and finance menus of the
// wired program, the rows shown, a drill-down, and the log rows written.
#include "analysis/ClientAccountWindow.h"
#include "analysis/FollowUpWindow.h"
#include "app/Wiring.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SignIn.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "AnalysisDemoDrive.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::analysis;

class DemoViewsDrive : public test::AnalysisDemoDrive {
protected:
    bool seesEveryParty() const override { return true; }
};
K7_DB_TEST_SUITE(DemoViewsDrive);

namespace {

// Returns the widget of the MDI subwindow that is active after the command runs. It returns
// nullptr when the tool is missing or disabled, or when no subwindow became active. Callers
// qobject_cast the result, so every failure ends in a null assertion.
QWidget* openFromMenu(shell::MainWindow& main, const char* band, const char* command)
{
    auto* tool = main.commandBar()->tool(band, command);
    if (!tool || !tool->isEnabled())
        return nullptr;
    tool->action()->trigger();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

} // namespace

TEST_P(DemoViewsDrive, FollowUpsAndAccountsFromTheMenusShowTheDemoRows)
{
    const struct {
        const char* band;
        const char* command;
        const char* program;
        const char* name;
    } cases[] = {{"menuCRM", "mnuClientContactAnalysis", "ClientContactAnalysis", "Client_Name"},
                 {"menuSMS", "mnuVendorContactAnalysis", "VendorContactAnalysis", "Vendor_Name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto* w = qobject_cast<FollowUpWindow*>(openFromMenu(*main, c.band, c.command));
        ASSERT_NE(w, nullptr);
        ConditionDialog* d = w->dialog();
        // Index 0 chooses the whole period, so every contact record is counted.
        QTimer::singleShot(0, d, [d] {
            d->cboPeriod->setCurrentIndex(0);  // 全部
            d->cmdOk->click();
        });
        QTest::keyClick(w->grid()->view(), Qt::Key_D, Qt::ControlModifier);
        grid::Grid* g = w->grid();
        ASSERT_GT(g->rowCount(), 1);
        int counted = -1, row = -1;
        // The loop stops at the first row with a positive Num; that party is the one drilled into.
        for (int r = 0; r < g->rowCount() && row < 0; ++r)
            if (g->value(r, "Num").toInt() > 0) {
                row = r;
                counted = g->value(r, "Num").toInt();
            }
        ASSERT_GE(row, 0);
        int drilled = -1;
        // Replacing the window's showDetail hook captures the drill-down's row count instead of
        // showing a detail window.
        w->showDetail = [&](FollowUpDetail& detail) { drilled = detail.grid()->rowCount(); };
        // This selects a cell on the chosen row, and Return on the current row opens the
        // drill-down for that party.
        g->setCurrentCell(row, 1);
        QTest::keyClick(g->view(), Qt::Key_Return);
        // The drill-down must show exactly the records the summary counted for that party.
        EXPECT_EQ(drilled, counted);
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT COUNT(*) FROM Log WHERE Program_ID=? AND User_ID='ana' AND Action_Name=?",
                                {c.program, QStringLiteral("浏览")}, rs));
        // One run logs exactly one browse row; the drill-down adds no further browse row.
        EXPECT_EQ(rs.value(0, 0).toInt(), 1);
        // openFromMenu returned the inner widget, so its parent, the MDI subwindow, is the one
        // closed.
        w->parentWidget()->close();
    }

    // The account grid is read straight after opening, with no condition dialog, so its rows load
    // on open.
    auto* account = qobject_cast<ClientAccountWindow*>(openFromMenu(*main, "menuFinance", "mnuClientAccount"));
    ASSERT_NE(account, nullptr);
    grid::Grid* g = account->grid();
    ASSERT_GE(g->rowCount(), 4);
    int withLines = 0, withReceipts = 0;
    for (int r = 0; r < g->rowCount(); ++r) {
        // In the grid an empty cell stands for a null amount, so the counts mirror the store-level
        // test.
        withLines += g->text(r, "Cost1").isEmpty() ? 0 : 1;
        withReceipts += g->text(r, "Cost2").isEmpty() ? 0 : 1;
    }
    EXPECT_GE(withLines, 3);
    EXPECT_GE(withReceipts, 2);
    Recordset rs;
    // Opening the account view writes exactly one Log row under Program_ID 'Account', and its
    // description is checked.
    ASSERT_TRUE(db().select("SELECT Description FROM Log WHERE Program_ID='Account' AND User_ID='ana'", {}, rs));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("客户账户信息"));
}
