/*
 * Sets up a fixture that runs the whole wired program on the demo database, signed in as "ana".
 * SetUp writes the connection settings into a temporary directory. It then inserts group ANA, user
 * ana and one Security_Group row per listed program, builds and wires the main window and
 * messaging, and lets a suite change rows through beforeSignIn. Only then does it sign in and show
 * the window. TearDown works in the reverse order: it closes child windows, flushes deferred
 * deletes, destroys messaging before the main window it was built on, clears the home page hooks,
 * and then tears down the database fixture.
 */
#pragma once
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

namespace k7::test {

// The wired program on the demo database, signed in as "ana", a user of a
// group with Read and Print on every program.
class AnalysisDemoDrive : public DbTest {
protected:
    bool withDemo() const override { return true; }
    // Whether "ana" sees every client and vendor.
    virtual bool seesEveryParty() const { return false; }
    // Rights or rows a suite changes before "ana" signs in.
    virtual void beforeSignIn() {}
    void SetUp() override
    {
        DbTest::SetUp();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/");
        // The ini file lives in the per-test temporary directory, so each test writes its own
        // settings and they go away with dir.
        session().strIniFile = dir.filePath("config_R4.ini");
        core::WriteConnectionSettings(testDb().settings(), session().strIniFile);
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('ANA', '分析组', 1)"));
        // Flag_Client and Flag_Vendor both follow seesEveryParty(). PW_Date is today's date, and
        // the stored hash is of "pw", the password the sign-in below uses.
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, "
                              "PW_Date, Flag_Client, Flag_Vendor) VALUES ('ana', '分析', ?, 'ANA', 1, 1, ?, ?, ?)",
                              {core::HashPassword("pw"), QDate::currentDate().toString("yyyyMMdd"),
                               seesEveryParty() ? 1 : 0, seesEveryParty() ? 1 : 0}));
        // Every program in sys_Program_List gets Change 0, Read 1, Print 1 and Lock 0. Only Read
        // and Lock are passed through Dialect::quote.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                             "SELECT 'ANA', Program_ID, 0, 1, 1, 0 FROM sys_Program_List")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
        main = std::make_unique<shell::MainWindow>();
        // Replaced by a no-op so that nothing the window triggers through endProgram runs during a
        // test.
        main->endProgram = [] {};
        messaging = std::make_unique<shell::Messaging>(main.get(), main->mdiArea());
        messaging->poll().showAlert = [] {};
        app::wireProgram(*main, *messaging);
        // Runs after wiring and before sign-in, so a suite's changed rights or rows are already in
        // place when "ana" signs in.
        beforeSignIn();
        core::SignIn s;
        ASSERT_TRUE(s.attempt("ana", "pw", "x").signedIn);
        // Set after the sign-in has succeeded, fixing the session's today at 20261214 for every
        // test of the suite.
        session().strToday = QStringLiteral("20261214");
        main->show();
    }
    void TearDown() override
    {
        if (main)
            main->closeChildWindows();
        // Flushes child windows queued for deletion while main and messaging still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // messaging was built on main and its MDI area, so it is destroyed first.
        messaging.reset();
        main.reset();
        // The hooks are reached through a static accessor, so they are reset to keep one test's
        // hooks out of the next.
        shell::HomePage::hooks() = {};
        DbTest::TearDown();
    }
    QTemporaryDir dir;
    ui::ScopedSeams seams;
    std::unique_ptr<shell::MainWindow> main;
    std::unique_ptr<shell::Messaging> messaging;
};

} // namespace k7::test
