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
#include "support/TestDb.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::analysis;

class DemoDrive : public test::DbTest {
protected:
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
        session().strIniFile = dir.filePath("config_R4.ini");
        core::WriteConnectionSettings(testDb().settings(), session().strIniFile);
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('ANA', '分析组', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, "
                              "PW_Date) VALUES ('ana', '分析', ?, 'ANA', 1, 1, ?)",
                              {core::HashPassword("pw"), QDate::currentDate().toString("yyyyMMdd")}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                             "SELECT 'ANA', Program_ID, 0, 1, 1, 0 FROM sys_Program_List")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
        main = std::make_unique<shell::MainWindow>();
        main->endProgram = [] {};
        messaging = std::make_unique<shell::Messaging>(main.get(), main->mdiArea());
        messaging->poll().showAlert = [] {};
        app::wireProgram(*main, *messaging);
        core::SignIn s;
        ASSERT_TRUE(s.attempt("ana", "pw", "x").signedIn);
        session().strToday = QStringLiteral("20261214");
        main->show();
    }
    void TearDown() override
    {
        if (main)
            main->closeChildWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messaging.reset();
        main.reset();
        shell::HomePage::hooks() = {};
        test::DbTest::TearDown();
    }
    QTemporaryDir dir;
    ui::ScopedSeams seams;
    std::unique_ptr<shell::MainWindow> main;
    std::unique_ptr<shell::Messaging> messaging;
};
K7_DB_TEST_SUITE(DemoDrive);

TEST_P(DemoDrive, ClassificationFromTheMenusShowsTheDemoCounts)
{
    const struct {
        const char* band;
        const char* command;
        const char* program;
        int total;  // demo clients or vendors registered in 2026
    } cases[] = {{"menuCRM", "mnuClientAnalysis", "ClientAnalysis", 7}, {"menuSMS", "mnuVendorAnalysis", "VendorAnalysis", 5}};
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
        QTimer::singleShot(0, d, [d] {
            d->cboPeriod->setCurrentIndex(5);  // 本年
            d->cmdOk->click();
        });
        QTest::keyClick(w->grid()->view(), Qt::Key_D, Qt::ControlModifier);
        grid::Grid* g = w->grid();
        ASSERT_GT(g->rowCount(), 1);  // more than one source
        int total = 0;
        for (int r = 0; r < g->rowCount(); ++r) {
            EXPECT_TRUE(g->text(r, "Create_Month").startsWith("2026-")) << g->text(r, "Create_Month").toStdString();
            total += g->value(r, "Num").toInt();
        }
        EXPECT_EQ(total, c.total);
        QTest::keyClick(w->grid()->view(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(seams.desktop.opened.size(), 1);
        seams.desktop.opened.clear();
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT Action_Name FROM Log WHERE Program_ID=? AND User_ID='ana'", {c.program}, rs));
        QStringList actions;
        for (int i = 0; i < rs.size(); ++i)
            actions << rs.text(i, 0);
        actions.sort();
        EXPECT_EQ(actions, (QStringList{"打印", "浏览"}));
        sub->close();
    }
}
