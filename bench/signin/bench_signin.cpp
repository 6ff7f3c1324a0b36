// Times start until the sign-in dialog is shown, and sign-in until the main
// window has painted its home page, on a fresh demo database and on the same
// database grown to 1 000 000 clients (SQLite; PostgreSQL too when
// K7_BENCH_PG holds "host=... port=... user=... dbname=..." of a server
// where databases may be created). The two databases take turns, the first
// one alternating each round; the figure of merit is the median of the
// paired ratios large / small. Every sign-in checks what the home page shows.
#include "../PaintWatch.h"
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "core/CreateDatabase.h"
#include "core/LoginDialog.h"
#include "core/Passwords.h"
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

using k7::bench::pgFromEnv;

using k7::bench::median;

namespace {

constexpr int kRounds = 7;
int kClients = 1000000;  // the first argument, when given
int kOrders = 100000;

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

QString ms(double v) { return QString::number(v, 'f', 1); }

using k7::bench::PaintWatch;

struct Target {
    QString label;
    ConnectionSettings cs;
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    // The administrator's reminders today: clients to contact, overdue
    // receivables, orders waiting for a step of theirs.
    long contacts = 0, overdue = 0, steps = 0;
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
    // Points the session paths at this target's own directory before anything reads them. The
    // baseDir and settings file used just below come from the session values set here.
    core::InitStartupPaths(t.dir->path(), t.dir->path());
    t.cs.baseDir = Session::current().strAppPath;
    core::WriteConnectionSettings(t.cs, Session::current().strIniFile);
    // Creates the database with the password that every later sign-in and password check types in.
    const core::NewDatabase made = core::CreateDatabase(t.cs, true, QStringLiteral("bench-pw"));
    if (!made.ok)
        fail(t.label + ": " + made.error);
    Database db;
    if (!db.open(t.cs))
        fail(t.label + ": cannot open");
    exec(db, "UPDATE sys_User SET PW_Status = 1, PW_Date = ? WHERE User_ID = 'admin'", {today});
    // The three counts are read from the demo data first. Growing the database adds a known share
    // to each, so the expected totals cover both.
    t.contacts = db.scalar("SELECT COUNT(*) FROM crm_Client WHERE Create_User = 'admin' AND Date1 = ?", {today})
                     .toLongLong();
    // Overdue means the deadline is before today, Audit_Flag is 1, and the cost columns leave a
    // nonzero balance.
    t.overdue = db.scalar("SELECT COUNT(*) FROM v_OrderPaymentDetail WHERE Deadline < ? AND Audit_Flag = 1 "
                          "AND Cost + Cost_Alter - Cost_Bad - Cost_Balance <> 0",
                          {today})
                    .toLongLong();
    // Steps are active, uncancelled orders whose current status has an unaudited step assigned to
    // the administrator.
    t.steps = db.scalar("SELECT COUNT(*) FROM ad_Order O WHERE O.Is_Active = 1 AND O.Cancel_Status = 0 AND EXISTS "
                        "(SELECT 1 FROM ad_Order_User U WHERE U.Order_ID = O.Order_ID AND U.Item = O.Order_Status "
                        "AND U.Audit_Flag = 0 AND U.User_ID = 'admin')")
                  .toLongLong();
    // The small target keeps only the demo counts.
    if (!grow)
        return;
    QElapsedTimer fillTime;
    fillTime.start();
    DbError e;
    // All four inserts run in one transaction. A failed commit ends the run.
    Transaction tx(db, &e);
    // A recursive CTE yields i from 1 to kClients, giving IDs 1001 to 1001000 at the default size.
    // The owner cycles with i % 5, the last owner being ''. Every multiple of 1000 is also a
    // multiple of 5, so all 1000 clients due today belong to the administrator.
    exec(db,
         "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Create_User, Create_Date, Date1, Checked_Flag) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT 1000 + i, 'Client ' || i, 'HQ', "
         "CASE i % 5 WHEN 0 THEN 'admin' WHEN 1 THEN 'zhangwei' WHEN 2 THEN 'lina' WHEN 3 THEN 'wangfang' ELSE '' END, "
         "'20260101', CASE WHEN i % 1000 = 0 THEN ? ELSE '20260301' END, 1 FROM n",
         {kClients, today});
    // Order BENCHi goes to client 1000 + (i*7) % kClients. For example, i = 3 gives client 1021.
    // Every 50th order starts today, every 70th ends today, and every order has status 1.
    exec(db,
         "INSERT INTO ad_Order (Order_ID, Client_ID, Start_Date, End_Date, Order_Status) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT 'BENCH' || i, 1000 + (i * 7) % ?, "
         "CASE WHEN i % 50 = 0 THEN ? ELSE '20260110' END, CASE WHEN i % 70 = 0 THEN ? ELSE '20270110' END, 1 FROM n",
         {kOrders, kClients, today, today});
    // Every hundredth order waits for the administrator; every tenth has a
    // payment, overdue on every twentieth.
    exec(db,
         "INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID, Audit_Flag) "
         "SELECT Order_ID, 1, 1, 'admin', 0 FROM ad_Order WHERE Order_ID LIKE 'BENCH%' "
         "AND CAST(SUBSTR(Order_ID, 6) AS INTEGER) % 100 = 0");
    // IDs are 10000000 plus the order number. Every multiple of 20 is a multiple of 10, so the
    // overdue payments, with the past deadline, are a subset of the paid orders: 5000 of 10000 at
    // the default size.
    exec(db,
         "INSERT INTO ad_Order_Payment (ID, Order_ID, Deadline, Cost, Audit_Flag) "
         "SELECT 10000000 + CAST(SUBSTR(Order_ID, 6) AS INTEGER), Order_ID, "
         "CASE WHEN CAST(SUBSTR(Order_ID, 6) AS INTEGER) % 20 = 0 THEN '20250101' ELSE '20991231' END, 100, 1 "
         "FROM ad_Order WHERE Order_ID LIKE 'BENCH%' AND CAST(SUBSTR(Order_ID, 6) AS INTEGER) % 10 = 0");
    if (!tx.commit(&e))
        fail(t.label + ": fill: " + e.text);
    // Refreshes planner statistics after the bulk fill, so the home page queries are planned on
    // the grown tables.
    exec(db, "ANALYZE");
    // Integer division counts the same rows as the modulo filters above. The defaults add 1000
    // contacts, 5000 overdue payments and 1000 steps.
    t.contacts += kClients / 1000;
    t.overdue += kOrders / 20;
    t.steps += kOrders / 100;
    out() << t.label << ": " << kClients << " clients, " << kOrders << " orders and their steps and payments added in "
          << ms(fillTime.nsecsElapsed() / 1e6) << " ms" << Qt::endl;
}

// One Argon2id check at the limits sign-in uses, timed next to each sign-in
// so that the rest of the path can be told from the hash.
QString g_hash;
// Needs g_hash set by main beforehand. This check is timed on its own clock, so it never falls
// inside any sign-in figure.
double timeHash()
{
    QElapsedTimer t;
    t.start();
    if (!core::VerifyPassword(g_hash, QStringLiteral("bench-pw")))
        fail("password check");
    return t.nsecsElapsed() / 1e6;
}

// All values are milliseconds. The checked, toPaint and toReminders values share one clock start,
// so checked is contained in the other two.
struct Timing {
    double hash = 0;        // one password check just before this sign-in
    double toDialog = 0;    // main window and sign-in dialog made and shown
    double checked = 0;     // sign-in until the sign-in dialog is done
    double toPaint = 0;     // sign-in until the home page painted
    double toReminders = 0; // sign-in until the reminder counts are on the home page
};

// Joins the trimmed Title of every news row with '|'. The joined text serves failure messages and,
// split again, the expected-line checks.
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
    // Re-points the session at this target, since the other target's sign-in or prepare may have
    // been the last to set it.
    core::InitStartupPaths(t.dir->path(), t.dir->path());
    Timing out;
    QElapsedTimer clock;
    // This first span covers building the main window, messaging, window registration and showing
    // the dialog.
    clock.start();
    auto mainWindow = std::make_unique<shell::MainWindow>();
    auto messaging = std::make_unique<shell::Messaging>(mainWindow.get(), mainWindow->mdiArea());
    shell::registerWindows(*mainWindow, *messaging);
    auto login = std::make_unique<core::LoginDialog>();
    login->show();
    // Lets the dialog actually be shown before the time is read.
    QApplication::processEvents();
    out.toDialog = clock.nsecsElapsed() / 1e6;
    // Taken after toDialog and before the restart, so it sits next to the sign-in without being
    // counted in it.
    out.hash = timeHash();

    clock.restart();
    login->userIdBox()->setText("admin");
    login->passwordBox()->setText("bench-pw");
    // Calls the dialog's OK handler directly with the boxes filled, so no user input or modal loop
    // is involved.
    login->onOk();
    if (!login->signedIn())
        fail(t.label + ": sign-in failed");
    out.checked = clock.nsecsElapsed() / 1e6;
    // The dialog is destroyed before the main window is shown.
    login.reset();
    mainWindow->show();
    mainWindow->router()->openHomePage();
    auto* page = mainWindow->findChild<shell::HomePage*>();
    if (!page)
        fail(t.label + ": no home page");
    PaintWatch watch(clock);
    // The filter goes on the menu grid's viewport. The code treats watch.paintedAt, measured on
    // the same clock, as 0 until a paint is seen.
    page->menuGrid()->view()->viewport()->installEventFilter(&watch);
    // Records when the reminder counts arrive. The page is the connection context.
    QObject::connect(page, &shell::HomePage::remindersLoaded, page,
                     [&out, &clock] { out.toReminders = clock.nsecsElapsed() / 1e6; });
    const QString due = QStringLiteral("需要联系客户: ");
    QElapsedTimer limit;
    limit.start();
    // Pumps events in slices of up to 5 ms until both the paint and the reminders have happened,
    // giving up after 60 s.
    while (!(watch.paintedAt > 0 && out.toReminders > 0) && limit.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    out.toPaint = watch.paintedAt;
    // A value still at 0 means that event never came. The failure message lists the news titles
    // shown.
    if (out.toPaint == 0 || out.toReminders == 0)
        fail(t.label + ": the home page was not painted or its reminders never came: " + newsTitles(page));
    page->menuGrid()->view()->viewport()->removeEventFilter(&watch);

    // What the administrator must see: every tile live, the count of today's contacts.
    for (const shell::HomeTile& tile : shell::HomePage::tiles())
        if (!page->tileActive(tile.row, tile.column))
            fail(t.label + ": tile " + tile.caption + " is not active");
    // Each of the three reminder lines is built from this target's expected counts and must appear
    // as an exact title.
    const QStringList shown = newsTitles(page).split('|');
    for (const QString& expected : {due + QString::number(t.contacts) + QStringLiteral(" 家"),
                                    QStringLiteral("逾期应收款数: %1 笔").arg(t.overdue),
                                    QStringLiteral("需要办理订单: %1 张").arg(t.steps)})
        if (!shown.contains(expected))
            fail(t.label + ": expected \"" + expected + "\", the home page shows " + shown.join(" | "));

    // Messaging was built on the main window and its MDI area, so it goes first. Then comes
    // sign-out, then the window.
    messaging.reset();
    shell::SignOut(nullptr);
    mainWindow.reset();
    return out;
}

// Each round signs in on both databases, with the order switched every round so neither always
// goes first. Ratios pair the two runs of the same round.
void compare(const QString& backend, Target& small, Target& large)
{
    std::vector<double> dialog, checkSmall, checkLarge, paintSmall, paintLarge, remSmall, remLarge, ratios, afterRatios;
    std::vector<double> hashes, restSmall, restLarge;
    for (int round = 0; round < kRounds; ++round) {
        Timing a, b;
        if (round % 2 == 0) {
            a = signIn(small);
            b = signIn(large);
        } else {
            b = signIn(large);
            a = signIn(small);
        }
        // The dialog figure is taken from the small target only.
        dialog.push_back(a.toDialog);
        checkSmall.push_back(a.checked);
        checkLarge.push_back(b.checked);
        paintSmall.push_back(a.toPaint);
        paintLarge.push_back(b.toPaint);
        remSmall.push_back(a.toReminders);
        remLarge.push_back(b.toReminders);
        // This is large over small for the same round. For example, 300 ms and 200 ms give 1.50.
        ratios.push_back(b.toPaint / a.toPaint);
        // Drops the sign-in dialog part from both sides, leaving the time from dialog done to home
        // page painted.
        afterRatios.push_back((b.toPaint - b.checked) / (a.toPaint - a.checked));
        // Holds both checks of each round, so 2 * kRounds values.
        hashes.push_back(a.hash);
        hashes.push_back(b.hash);
        // Subtracts the separately timed check as an estimate of the hash cost inside onOk.
        restSmall.push_back(a.toPaint - a.hash);
        restLarge.push_back(b.toPaint - b.hash);
    }
    const auto pair = [](const std::vector<double>& small, const std::vector<double>& large) {
        return ms(median(small)) + " / " + ms(median(large)) + " ms";
    };
    std::vector<double> afterSmall, afterLarge;
    for (size_t i = 0; i < paintSmall.size(); ++i) {
        afterSmall.push_back(paintSmall[i] - checkSmall[i]);
        afterLarge.push_back(paintLarge[i] - checkLarge[i]);
    }
    // Prints medians with min and max for the password checks, and paired ratios with two
    // decimals.
    out() << backend << " (demo data / " << kClients << " clients, medians of " << kRounds << " rounds):" << Qt::endl
          << "  start to sign-in dialog shown      " << ms(median(dialog)) << " ms" << Qt::endl
          << "  sign-in to home page painted       " << pair(paintSmall, paintLarge) << ", paired ratio "
          << QString::number(median(ratios), 'f', 2) << Qt::endl
          << "    of which the sign-in dialog      " << pair(checkSmall, checkLarge) << Qt::endl
          << "    one password check (next to it)  " << ms(median(hashes)) << " ms (" << ms(*std::min_element(hashes.begin(), hashes.end()))
          << "-" << ms(*std::max_element(hashes.begin(), hashes.end())) << ")" << Qt::endl
          << "    sign-in less that check          " << pair(restSmall, restLarge) << Qt::endl
          << "    of which main window, home page  " << pair(afterSmall, afterLarge) << ", paired ratio "
          << QString::number(median(afterRatios), 'f', 2) << Qt::endl
          << "  sign-in to reminders filled in     " << pair(remSmall, remLarge) << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Runs without a display unless a platform was chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A positive integer argument replaces the client count. Anything else leaves the defaults,
    // since toInt yields 0. Orders become a tenth of the clients, at least 1. For example, 5
    // clients give 1 order.
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0) {
        kClients = QByteArray(argv[1]).toInt();
        kOrders = std::max(1, kClients / 10);
    }
    // The offscreen platform's note on every window is no result.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Drops debug output and the offscreen size-hint notes. All other messages go to stderr.
        if (type != QtDebugMsg && !text.contains("propagateSizeHints"))
            QTextStream(stderr) << text << Qt::endl;
    });
    core::InstallChineseUi(app);
    // Stays in place for the whole run, so no modal box blocks a sign-in.
    ui::ScopedSeams seams;  // no modal boxes
    out() << "program start to application ready " << sinceStart.elapsed() << " ms" << Qt::endl;
    {
        // The fixed part of every sign-in: one Argon2id check.
        const QString hash = core::HashPassword(QStringLiteral("bench-pw"));
        // Shared with timeHash, so the check next to each sign-in uses the same hash.
        g_hash = hash;
        std::vector<double> checks;
        // Five checks are timed, and their median is reported as the fixed cost.
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            if (!core::VerifyPassword(hash, QStringLiteral("bench-pw")))
                fail("password check");
            checks.push_back(t.nsecsElapsed() / 1e6);
        }
        out() << "one password check " << ms(median(checks)) << " ms" << Qt::endl;
    }
    // Uses the same yyyyMMdd form as the fixed dates written by the fill.
    const QString today = QDate::currentDate().toString("yyyyMMdd");

    {
        // Both targets use the same file name. Each gets its baseDir in prepare from its own
        // temporary directory.
        Target small{"SQLite demo"}, large{"SQLite 1M"};
        small.cs.database = "bench.db";
        large.cs.database = "bench.db";
        prepare(small, false, today);
        prepare(large, true, today);
        compare("SQLite", small, large);
    }

    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        // Connects to the postgres database to create and drop the bench databases.
        if (!admin.open(pgFromEnv("postgres")))
            fail("PostgreSQL: cannot connect");
        for (const char* name : {"k7_bench_small", "k7_bench_large"}) {
            // Dropping first, with FORCE ending other sessions, gives both targets fresh databases
            // on every run.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(name)));
            admin.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(name)));
        }
        {
            // Each target connects to its own newly created database.
            Target small{"PostgreSQL demo", pgFromEnv("k7_bench_small")}, large{"PostgreSQL 1M", pgFromEnv("k7_bench_large")};
            prepare(small, false, today);
            prepare(large, true, today);
            compare("PostgreSQL", small, large);
        }
        // Removes both bench databases once the comparison is done.
        for (const char* name : {"k7_bench_small", "k7_bench_large"})
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(name)));
    }
    return 0;
}
