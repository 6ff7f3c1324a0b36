// Times start until the sign-in dialog is shown, and sign-in until the main
// window has painted its home page, on a fresh demo database and on the same
// database grown to 1 000 000 clients (SQLite; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=... dbname=..." of a server
// where databases may be created). The two databases take turns, the first
// one alternating each round; the figure of merit is the median of the
// paired ratios large / small. Every sign-in checks what the home page shows.
#include "core/CreateDatabase.h"
#include "core/LoginDialog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/database/Database.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "shell/CommandRouter.h"
#include "shell/HomePage.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "shell/Registration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace k7;

namespace {

constexpr int kRounds = 7;
constexpr int kClients = 1000000;
constexpr int kOrders = 100000;

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

[[noreturn]] void fail(const QString& what)
{
    QTextStream(stderr) << "bench_signin: " << what << Qt::endl;
    std::exit(1);
}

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

QString ms(double v) { return QString::number(v, 'f', 1); }

// Sees the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Target {
    QString label;
    ConnectionSettings cs;
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    long expectedContacts = 0;  // "需要联系客户" of the administrator today
};

void exec(Database& db, const QString& sql, const QVariantList& params = {})
{
    DbError e;
    if (!db.exec(sql, params, &e))
        fail(sql.left(60) + ": " + e.text);
}

// Demo database; with `grow`, 1 000 000 clients over five owners (every
// thousandth is the administrator's, due for contact today) and 100 000
// live orders around today.
void prepare(Target& t, bool grow, const QString& today)
{
    core::InitStartupPaths(t.dir->path(), t.dir->path());
    t.cs.baseDir = Session::current().strAppPath;
    core::WriteConnectionSettings(t.cs, Session::current().strIniFile);
    const core::NewDatabase made = core::CreateDatabase(t.cs, true, QStringLiteral("bench-pw"));
    if (!made.ok)
        fail(t.label + ": " + made.error);
    Database db;
    if (!db.open(t.cs))
        fail(t.label + ": cannot open");
    exec(db, "UPDATE sys_User SET PW_Status = 1, PW_Date = ? WHERE User_ID = 'admin'", {today});
    const long demoDue = db.scalar("SELECT COUNT(*) FROM crm_Client WHERE Create_User = 'admin' AND Date1 = ?", {today})
                             .toLongLong();
    t.expectedContacts = demoDue;
    if (!grow)
        return;
    QElapsedTimer fillTime;
    fillTime.start();
    DbError e;
    Transaction tx(db, &e);
    exec(db,
         "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User, Create_Date, Date1, Checked_Flag) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT 1000 + i, 'Client ' || i, 'HQ', "
         "CASE i % 5 WHEN 0 THEN 'admin' WHEN 1 THEN 'zhangwei' WHEN 2 THEN 'lina' WHEN 3 THEN 'wangfang' ELSE '' END, "
         "'20260101', CASE WHEN i % 1000 = 0 THEN ? ELSE '20260301' END, 1 FROM n",
         {kClients, today});
    exec(db,
         "INSERT INTO ad_Order (Order_ID, Client_ID, Start_Date, End_Date, Order_Status) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT 'BENCH' || i, 1000 + (i * 7) % ?, "
         "CASE WHEN i % 50 = 0 THEN ? ELSE '20260110' END, CASE WHEN i % 70 = 0 THEN ? ELSE '20270110' END, 1 FROM n",
         {kOrders, kClients, today, today});
    if (!tx.commit(&e))
        fail(t.label + ": fill: " + e.text);
    if (t.cs.driver == DbDriver::Postgres)
        exec(db, "ANALYZE");
    else
        exec(db, "ANALYZE");
    t.expectedContacts = demoDue + kClients / 1000;
    out() << t.label << ": " << kClients << " clients and " << kOrders << " orders added in "
          << ms(fillTime.nsecsElapsed() / 1e6) << " ms" << Qt::endl;
}

struct Timing {
    double toDialog = 0;    // main window and sign-in dialog made and shown
    double toPaint = 0;     // sign-in until the home page painted
    double toReminders = 0; // sign-in until the reminder counts are on the home page
};

QString newsTitles(const shell::HomePage* page)
{
    QStringList titles;
    const grid::Grid* g = page->newsGrid();
    for (int r = 0; r < g->rowCount(); ++r)
        titles << g->text(r, "Title").trimmed();
    return titles.join('|');
}

Timing signIn(Target& t)
{
    core::InitStartupPaths(t.dir->path(), t.dir->path());
    Timing out;
    QElapsedTimer clock;
    clock.start();
    auto mainWindow = std::make_unique<shell::MainWindow>();
    auto messaging = std::make_unique<shell::Messaging>(mainWindow.get(), mainWindow->mdiArea());
    shell::registerWindows(*mainWindow, *messaging);
    auto login = std::make_unique<core::LoginDialog>();
    login->show();
    QApplication::processEvents();
    out.toDialog = clock.nsecsElapsed() / 1e6;

    clock.restart();
    login->userIdBox()->setText("admin");
    login->passwordBox()->setText("bench-pw");
    login->onOk();
    if (!login->signedIn())
        fail(t.label + ": sign-in failed");
    login.reset();
    mainWindow->show();
    mainWindow->router()->openHomePage();
    auto* page = mainWindow->findChild<shell::HomePage*>();
    if (!page)
        fail(t.label + ": no home page");
    PaintWatch watch;
    page->menuGrid()->view()->viewport()->installEventFilter(&watch);
    const QString due = QStringLiteral("需要联系客户: ");
    bool reminders = false;
    QElapsedTimer limit;
    limit.start();
    while (!(watch.painted && reminders) && limit.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (watch.painted && out.toPaint == 0)
            out.toPaint = clock.nsecsElapsed() / 1e6;
        if (!reminders && newsTitles(page).contains(due)) {
            reminders = true;
            out.toReminders = clock.nsecsElapsed() / 1e6;
        }
    }
    if (!watch.painted || !reminders)
        fail(t.label + ": the home page was not painted or its reminders never came: " + newsTitles(page));
    page->menuGrid()->view()->viewport()->removeEventFilter(&watch);

    // What the administrator must see: every tile live, the count of today's contacts.
    for (const shell::HomeTile& tile : shell::HomePage::tiles())
        if (!page->tileActive(tile.row, tile.column))
            fail(t.label + ": tile " + tile.caption + " is not active");
    const QString expected = due + QString::number(t.expectedContacts) + QStringLiteral(" 家");
    if (!newsTitles(page).split('|').contains(expected))
        fail(t.label + ": expected \"" + expected + "\", the home page shows " + newsTitles(page));

    messaging.reset();
    shell::SignOut(nullptr);
    mainWindow.reset();
    return out;
}

void compare(const QString& backend, Target& small, Target& large)
{
    std::vector<double> dialog, paintSmall, paintLarge, remSmall, remLarge, ratios;
    for (int round = 0; round < kRounds; ++round) {
        Timing a, b;
        if (round % 2 == 0) {
            a = signIn(small);
            b = signIn(large);
        } else {
            b = signIn(large);
            a = signIn(small);
        }
        dialog.push_back(a.toDialog);
        paintSmall.push_back(a.toPaint);
        paintLarge.push_back(b.toPaint);
        remSmall.push_back(a.toReminders);
        remLarge.push_back(b.toReminders);
        ratios.push_back(b.toPaint / a.toPaint);
    }
    out() << backend << ": start to sign-in dialog " << ms(median(dialog)) << " ms; sign-in to home page painted "
          << ms(median(paintSmall)) << " ms (demo data), " << ms(median(paintLarge)) << " ms (" << kClients
          << " clients), paired ratio " << QString::number(median(ratios), 'f', 2) << "; reminders filled in "
          << ms(median(remSmall)) << " / " << ms(median(remLarge)) << " ms; medians of " << kRounds << " rounds"
          << Qt::endl;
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
    out() << "program start to application ready " << sinceStart.elapsed() << " ms" << Qt::endl;
    const QString today = QDate::currentDate().toString("yyyyMMdd");

    {
        Target small{"SQLite demo"}, large{"SQLite 1M"};
        small.cs.database = "bench.db";
        large.cs.database = "bench.db";
        prepare(small, false, today);
        prepare(large, true, today);
        compare("SQLite", small, large);
    }

    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        if (!admin.open(pgFromEnv("postgres")))
            fail("PostgreSQL: cannot connect");
        for (const char* name : {"k7_bench_small", "k7_bench_large"}) {
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(name)));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(name)));
        }
        {
            Target small{"PostgreSQL demo", pgFromEnv("k7_bench_small")}, large{"PostgreSQL 1M", pgFromEnv("k7_bench_large")};
            prepare(small, false, today);
            prepare(large, true, today);
            compare("PostgreSQL", small, large);
        }
        for (const char* name : {"k7_bench_small", "k7_bench_large"})
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(name)));
    }
    return 0;
}
