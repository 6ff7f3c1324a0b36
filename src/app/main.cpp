// K7 Velm: start-up and shut-down.
#include "app/Wiring.h"
#include "core/CreateDatabase.h"
#include "core/Hooks.h"
#include "core/LoginDialog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "orderlist/OrderListWindow.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/ini/IniFile.h"
#include "platform/seams/WidgetSeams.h"
#include "platform/session/Session.h"
#include "shell/CommandRouter.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLockFile>
#include <QTimer>
#include <QTextStream>
#include <cstdio>

using namespace k7;

namespace {

// Makes the database the settings file names (writing a settings file for a
// SQLite database beside the program when there is none), prints the
// administrator's initial password once.
int createDatabase(bool demo)
{
    Session& s = Session::current();
    if (!IniFile(s.strIniFile).exists()) {
        ConnectionSettings cs;
        cs.driver = DbDriver::Sqlite;
        cs.database = QStringLiteral("k7velm.db");
        core::WriteConnectionSettings(cs, s.strIniFile);
    }
    const ConnectionSettings cs = core::ReadConnectionSettings(s.strIniFile, s.strAppPath);
    const core::NewDatabase r = core::CreateDatabase(cs, demo, qEnvironmentVariable("K7_ADMIN_PASSWORD"));
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (!r.ok) {
        err << "database not created: " << r.error << Qt::endl;
        return 1;
    }
    out << "Database created (" << QDir::toNativeSeparators(s.strIniFile) << ")." << Qt::endl;
    out << "Administrator ID: " << r.adminId << Qt::endl;
    if (r.generated)
        out << "Initial password (shown only now, change it at the first sign-in): " << r.adminPassword << Qt::endl;
    else
        out << "Initial password: the value of K7_ADMIN_PASSWORD" << Qt::endl;
    if (demo)
        out << "Demo users have the same initial password." << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Making a database needs no display.
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || qstrcmp(argv[i], "--create-database") == 0 || qstrcmp(argv[i], "--help") == 0
            || qstrcmp(argv[i], "--version") == 0;
    std::unique_ptr<QCoreApplication> appHolder(headless ? new QCoreApplication(argc, argv)
                                                         : new QApplication(argc, argv));
    QCoreApplication& app = *appHolder;
    // The shared connection is closed while the application object still
    // lives, at every return below, not during static destruction.
    struct CloseDatabaseFirst {
        ~CloseDatabaseFirst() { Session::current().dropDb(); }
    } closeDatabaseFirst;
    // Until here, and without a display, messages go to the error stream.
    if (!headless)
        ui::installWidgetSeams();
    QCoreApplication::setApplicationName(QStringLiteral("K7 Velm"));
    QCoreApplication::setApplicationVersion(QStringLiteral(K7_VERSION));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("K7 Velm"));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption create(QStringLiteral("create-database"),
                              QStringLiteral("Create the database named by config_R4.ini (a new SQLite file by default)."));
    QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("With --create-database: add the demo data."));
    cli.addOption(create);
    cli.addOption(demo);
    cli.process(app);

    core::InitStartupPaths(QCoreApplication::applicationDirPath(), QDir::tempPath());
    if (cli.isSet(create))
        return createDatabase(cli.isSet(demo));

    // A second copy under the same logon ends at once, without a word.
    QLockFile lock(core::SingleInstanceLockPath());
    if (!core::TakeSingleInstanceLock(lock))
        return 0;

    core::InstallChineseUi(static_cast<QApplication&>(app));
    core::InstallProgramIcon(static_cast<QApplication&>(app));
    core::InstallCoreDialogs();

    // Loaded hidden before the sign-in: the sign-in builds its menus.
    shell::MainWindow mainWindow;
    core::hooks().quit = [] {
        Session::current().dropDb();
        std::exit(0);
    };
    // Messages, home page and reminder settings; the message poll takes over
    // the message-timer hook.
    shell::Messaging messaging(&mainWindow, mainWindow.mdiArea());
    app::wireProgram(mainWindow, messaging);

    bool signedIn = false;
    {
        core::LoginDialog login(&mainWindow);
        login.exec();
        signedIn = login.signedIn();
    }
    if (!signedIn)
        return 0;
    QApplication::processEvents();
    mainWindow.show();
    mainWindow.router()->openHomePage();
    // Once per start: orders starting or ending to air soon.
    {
        const Tool* order = mainWindow.commandBar()->tool(QStringLiteral("menuImplement"), QStringLiteral("mnuOrder"));
        orderlist::ShowAiringReminder(order && order->isVisible() ? order->tag() : QString(), &mainWindow);
    }
    return QApplication::exec();
}
