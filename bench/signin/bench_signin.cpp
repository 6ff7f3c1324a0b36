// Times start until the sign-in dialog is shown, and sign-in until the main
// window is shown, on a fresh demo database (SQLite; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=... dbname=..." of a server
// where databases may be created).
#include "core/CreateDatabase.h"
#include "core/Hooks.h"
#include "core/LoginDialog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/database/Database.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace k7;

namespace {

ConnectionSettings pgFromEnv(const QString& dbname)
{
    ConnectionSettings s;
    s.driver = DbDriver::Postgres;
    QString host = "127.0.0.1", port;
    for (const QString& part : qEnvironmentVariable("K7_BENCH_PG").split(' ', Qt::SkipEmptyParts)) {
        const QString k = part.section('=', 0, 0), v = part.section('=', 1);
        if (k == "host") host = v;
        else if (k == "port") port = v;
        else if (k == "user") s.user = v;
        else if (k == "password") s.password = v;
    }
    s.server = port.isEmpty() ? host : host + ":" + port;
    s.database = dbname;
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void run(const QString& label, ConnectionSettings cs, const QTemporaryDir& dir, qint64 processStartMs)
{
    Session& s = Session::current();
    core::InitStartupPaths(dir.path(), dir.path());
    cs.baseDir = s.strAppPath;
    core::WriteConnectionSettings(cs, s.strIniFile);
    const core::NewDatabase made = core::CreateDatabase(cs, true, QStringLiteral("bench-pw"));
    if (!made.ok) {
        QTextStream(stderr) << label << ": " << made.error << Qt::endl;
        return;
    }
    {
        Database db;
        db.open(cs);
        db.exec("UPDATE sys_User SET PW_Status = 1, PW_Date = ? WHERE User_ID = 'admin'",
                {QDate::currentDate().toString("yyyyMMdd")});
    }
    std::vector<double> toDialog, toMain;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer t;
        t.start();
        auto mainWindow = std::make_unique<shell::MainWindow>();
        auto login = std::make_unique<core::LoginDialog>();
        login->show();
        QApplication::processEvents();
        toDialog.push_back(t.nsecsElapsed() / 1e6 + (round == 0 ? double(processStartMs) : 0.0));
        t.restart();
        login->userIdBox()->setText("admin");
        login->passwordBox()->setText("bench-pw");
        login->onOk();
        if (!login->signedIn()) {
            QTextStream(stderr) << label << ": sign-in failed" << Qt::endl;
            return;
        }
        login.reset();
        mainWindow->show();
        QApplication::processEvents();
        toMain.push_back(t.nsecsElapsed() / 1e6);
        shell::SignOut(nullptr);
    }
    QTextStream(stdout) << label << ": start to sign-in dialog " << QString::number(toDialog.front(), 'f', 1)
                        << " ms (first, with program start), " << QString::number(median(toDialog), 'f', 1)
                        << " ms median; sign-in to main window " << QString::number(median(toMain), 'f', 1)
                        << " ms median of " << toMain.size() << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::InstallChineseUi(app);
    ui::ScopedSeams seams;  // no modal boxes
    const qint64 startMs = sinceStart.elapsed();

    QTemporaryDir dir;
    ConnectionSettings sqlite;
    sqlite.database = "bench.db";
    run("SQLite", sqlite, dir, startMs);

    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        if (admin.open(pgFromEnv("postgres"))) {
            admin.exec("DROP DATABASE IF EXISTS k7_bench WITH (FORCE)");
            admin.exec("CREATE DATABASE k7_bench");
            QTemporaryDir pgDir;
            run("PostgreSQL", pgFromEnv("k7_bench"), pgDir, 0);
            admin.exec("DROP DATABASE IF EXISTS k7_bench WITH (FORCE)");
        }
    }
    return 0;
}
