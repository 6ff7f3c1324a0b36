// The classification analyses as a user meets them on the demo database:
// opened from the CRM and vendor menus of the wired program, confirmed, the
// counts shown, exported, and the log rows written.
#include "analysis/ClassificationWindow.h"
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

class DemoDrive : public test::AnalysisDemoDrive {};
K7_DB_TEST_SUITE(DemoDrive);

TEST_P(DemoDrive, ClassificationFromTheMenusShowsTheDemoCounts)
{
    const struct {
        const char* band;
        const char* command;
        const char* program;
        int total;  // demo clients or vendors registered in 2026
    } cases[] = {{"menuCRM", "mnuClientAnalysis", "ClientAnalysis", 7}, {"menuSMS", "mnuVendorAnalysis", "VendorAnalysis", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto* tool = main->commandBar()->tool(c.band, c.command);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isEnabled());
        tool->action()->trigger();
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* w = qobject_cast<ClassificationWindow*>(sub->widget());
        ASSERT_NE(w, nullptr);
        ClassifyDialog* d = w->dialog();
        // The choice and the click are queued on the event loop before the key click, so they run
        // while the dialog opened by Ctrl+D is showing. Index 5 picks the current year.
        QTimer::singleShot(0, d, [d] {
            d->cboPeriod->setCurrentIndex(5);  // 本年
            d->cmdOk->click();
        });
        QTest::keyClick(w->grid()->view(), Qt::Key_D, Qt::ControlModifier);
        grid::Grid* g = w->grid();
        // More than one row shows that the count is split over several groups.
        ASSERT_GT(g->rowCount(), 1);  // more than one source
        int total = 0;
        for (int r = 0; r < g->rowCount(); ++r) {
            // With the year chosen, every group's month must begin with the demo year.
            EXPECT_TRUE(g->text(r, "Create_Month").startsWith("2026-")) << g->text(r, "Create_Month").toStdString();
            total += g->value(r, "Num").toInt();
        }
        // The Num values of all groups add up to the case total, which is 7 for both cases.
        EXPECT_EQ(total, c.total);
        QTest::keyClick(w->grid()->view(), Qt::Key_P, Qt::ControlModifier);
        // Ctrl+P hands exactly one file to the desktop seam. Clearing it lets the next case start
        // from zero.
        EXPECT_EQ(seams.desktop.opened.size(), 1);
        seams.desktop.opened.clear();
        Recordset rs;
        // Once sorted, the actions must be exactly one of each name. A missing log row or a second
        // run of the same action fails the check.
        ASSERT_TRUE(db().select("SELECT Action_Name FROM Log WHERE Program_ID=? AND User_ID='ana'", {c.program}, rs));
        QStringList actions;
        for (int i = 0; i < rs.size(); ++i)
            actions << rs.text(i, 0);
        actions.sort();
        EXPECT_EQ(actions, (QStringList{"打印", "浏览"}));
        // Closing the subwindow leaves the next case to open and activate its own window.
        sub->close();
    }
}
