// The client workspace over 1 000 000 clients: the list's first screen for
// 我的客户 (due today), 全部客户 (a user who sees every client, and a user
// who sees his own, the free and the granted ones) and a quick search, each
// re-read and painted by the program's window; against the raw forward-only
// read of the same first rows of the same query. Then the orders tab reloaded
// when the selected client changes between two clients of 1 000 orders each,
// against the raw read of the same orders. Paired rounds, the side that goes
// first alternating; after every round both sides' rows are checked against
// one whole read (exit 1 on a difference). SQLite (opened again after the
// fill, with the statistics the program gathers then; after a full
// ANALYZE), and PostgreSQL too when K7_BENCH_PG holds "host=...
// port=... user=..." (K7_BENCH_PG_ONLY=1 skips SQLite).
//   bench_clients [rounds] [clients]
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "../PaintWatch.h"
#include "clients/ClientWorkspace.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <cmath>
#include <cstdio>

using namespace k7;
using bench::die;
using bench::median;
using bench::must;

namespace {

constexpr int kFirstRows = 200;
constexpr int kUsers = 100;
constexpr int kOrders = 1000;
// Two clients of the user u001 with their orders.
constexpr qint64 kClientA = 100, kClientB = 200;
const QString kToday = QStringLiteral("20270115");

int g_clients = 1000000;

// Clients whose names do not follow their numbers (7919 is prime to 10^6),
// owned in turn by 100 users (10 000 each), one in 50 of each user's due
// today; 1 000 orders for each of two clients of u001.
void fill(Database& db)
{
    DbError e;
    Transaction t(db);
    const bool pg = db.driver() == DbDriver::Postgres;
    for (int u = 1; u <= kUsers; ++u)
        must(db.exec(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name, Is_Active) VALUES (?, ?, 1)"),
                     {QStringLiteral("u%1").arg(u, 3, 10, QLatin1Char('0')), QStringLiteral("业务员%1").arg(u)}, &e),
             QStringLiteral("users"), e);
    const QString pad7 = pg ? QStringLiteral("LPAD(CAST((CAST(i AS BIGINT) * 7919) % %1 AS VARCHAR(10)), 7, '0')").arg(g_clients)
                            : QStringLiteral("printf('%07d', (i * 7919) % %1)").arg(g_clients);
    const QString pad3 = pg ? QStringLiteral("LPAD(CAST(1 + i % 100 AS VARCHAR(3)), 3, '0')")
                            : QStringLiteral("printf('%03d', 1 + i % 100)");
    const QString series = pg ? QStringLiteral("generate_series(1, %1) AS s(i)").arg(g_clients)
                              : QStringLiteral("s");
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ")
                                  .arg(g_clients);
    must(db.exec(QStringLiteral("INSERT INTO crm_Client (Client_ID, Client_Name, Client_Group, Create_User, Create_Date, Date1) ") +
                     with +
                     QStringLiteral("SELECT i, '客户' || %1 || '广告有限公司', '集团' || CAST(i % 1000 AS VARCHAR(4)), 'u' || %2, "
                                    "'20260101', CASE WHEN (i / 100) % 50 = 0 THEN '%3' ELSE '20270301' END FROM %4")
                         .arg(pad7, pad3, kToday, series),
                 {}, &e),
         QStringLiteral("clients"), e);
    must(db.exec(QStringLiteral("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (1, ?, '产品甲'), (2, ?, '产品乙')"),
                 {kClientA, kClientB}, &e),
         QStringLiteral("products"), e);
    for (const auto& [client, product] : {std::pair{kClientA, 1}, std::pair{kClientB, 2}})
        for (int o = 0; o < kOrders; ++o)
            must(db.exec(QStringLiteral("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, AE, Start_Date, End_Date, "
                                        "Create_Date, Cost_Net, Remark) VALUES (?, ?, ?, 'u001', '20270101', '20270131', "
                                        "'20261201', ?, ?)"),
                         {QStringLiteral("BK%1%2").arg(client).arg(o, 5, 10, QLatin1Char('0')), client, product,
                          1000 + (o * 37) % 5000 + 0.5, QStringLiteral("订单%1").arg(o)},
                         &e),
                 QStringLiteral("orders"), e);
    must(t.commit(&e), QStringLiteral("commit"), e);
    if (pg)
        must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
}

class Workspace : public clients::ClientWorkspace {
public:
    Workspace() { feed()->setFirstBatch(kFirstRows); }
    SqlFragment query() const { return listQuery(); }
};

struct Mode {
    const char* name;
    bool own, today, allClients;
    const char* search;
};

using Rows = std::vector<QString>;

// The first rows of the list query, forward-only: key and name of each.
double rawFirstRows(const SqlFragment& q, Rows& rows)
{
    QElapsedTimer t;
    t.start();
    Cursor c;
    DbError e;
    must(Session::current().db().openCursor(c, q.text, q.params, &e), QStringLiteral("raw read"), e);
    const int id = c.indexOf(QStringLiteral("Client_ID")), name = c.indexOf(QStringLiteral("Client_Name"));
    while (rows.size() < size_t(kFirstRows) && c.next())
        rows.push_back(c.value(id).toString() + QLatin1Char('|') + c.value(name).toString());
    const double ms = t.nsecsElapsed() / 1e6;
    c.close();
    return ms;
}

// The window re-read in `mode` until its first rows are painted.
double listFirstScreen(Workspace& w, const Mode& mode, Rows& rows)
{
    {
        const QSignalBlocker a(w.ownButton()), b(w.allButton()), c(w.todayBox()), d(w.searchValue());
        (mode.own ? w.ownButton() : w.allButton())->setChecked(true);
        w.todayBox()->setChecked(mode.today);
        w.searchField()->setCurrentIndex(0);
        w.searchValue()->setText(QString::fromUtf8(mode.search));
    }
    const double ms = bench::timeToPaint(w.grid()->view()->viewport(), [&] { w.refresh(); });
    w.feed()->stop();
    if (ms < 0)
        die(QStringLiteral("the list was not painted"));
    for (int r = 0; r < std::min(kFirstRows, w.grid()->rowCount()); ++r)
        rows.push_back(w.grid()->text(r, "Client_ID") + QLatin1Char('|') + w.grid()->text(r, "Client_Name"));
    return ms;
}

Rows truthOf(const SqlFragment& q)
{
    Rows all;
    DbError e;
    must(Session::current().db().forEachRow(q.text, q.params,
                                            [&](const Cursor& c) {
                                                all.push_back(c.value(c.indexOf("Client_ID")).toString() + QLatin1Char('|') +
                                                              c.value(c.indexOf("Client_Name")).toString());
                                                return all.size() < size_t(kFirstRows);
                                            },
                                            &e),
         QStringLiteral("whole read"), e);
    return all;
}

const QString kOrderQuery = QStringLiteral(
    "SELECT O.Order_ID, O.Start_Date, O.End_Date, O.AE, O.Remark, O.Create_Date, O.Cost_Net, P.Product_Name, O.Pay_Remark "
    "FROM ad_Order O INNER JOIN m_Product P ON O.Product_ID = P.Product_ID WHERE O.Client_ID = ? ORDER BY O.Order_ID");

// Every order of the client, forward-only, each value taken.
double rawOrders(qint64 client, Rows& ids, double& sum)
{
    QElapsedTimer t;
    t.start();
    DbError e;
    must(Session::current().db().forEachRow(kOrderQuery, {client},
                                            [&](const Cursor& c) {
                                                for (int f = 0; f < c.fieldCount(); ++f)
                                                    (void)c.value(f);
                                                ids.push_back(c.value(0).toString());
                                                sum += c.value(6).toDouble();
                                                return true;
                                            },
                                            &e),
         QStringLiteral("orders"), e);
    return t.nsecsElapsed() / 1e6;
}

// The selected client moved to `row`: the orders tab read and painted.
double tabReload(Workspace& w, int row, Rows& ids, double& total)
{
    grid::Grid* g = w.pageGrid(clients::ClientPage::Orders);
    QElapsedTimer t;
    t.start();
    w.grid()->setCurrentCell(row, 1);
    g->view()->viewport()->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    for (int r = 0; r + 1 < g->rowCount(); ++r)
        ids.push_back(g->text(r, "Order_ID"));
    total = g->rowCount() > 0 ? g->value(g->rowCount() - 1, "Cost_Net").toDouble() : -1;
    if (g->text(g->rowCount() - 1, "Order_ID") != QStringLiteral("合计:"))
        die(QStringLiteral("no total row"));
    return ms;
}

// `all`: the window of a user who sees every client; `w`: of one who sees
// his own, the free and the granted ones.
void measure(const QString& label, Workspace& w, Workspace& all, int rounds)
{
    std::printf("\n%s, load average %s\n", qPrintable(label), qPrintable(bench::loadAverage()));
    std::printf("\n| engine | list | raw read of the first %d rows ms | window first screen ms | ratio window / raw "
                "(median of paired) |\n|---|---|---|---|---|\n",
                kFirstRows);
    static const Mode modes[] = {
        {"我的客户, 今天需联系", true, true, false, ""},
        {"全部客户 (sees all)", false, false, true, ""},
        {"全部客户 (own, free, granted)", false, false, false, ""},
        {"全部客户, quick search \"00012\"", false, false, true, "00012"},
    };
    for (const Mode& mode : modes) {
        Workspace& on = mode.allClients ? all : w;
        std::vector<double> raw, win, ratios;
        Rows truth;
        for (int round = 0; round < rounds; ++round) {
            Rows rawRows, winRows;
            double r = 0, l = 0;
            bench::alternate(
                round, [&] { l = listFirstScreen(on, mode, winRows); }, [&] { r = rawFirstRows(on.query(), rawRows); });
            if (round == 0)
                truth = truthOf(on.query());
            if (truth.empty())
                die(QStringLiteral("%1: the list is empty").arg(QString::fromUtf8(mode.name)));
            for (const Rows* side : {&rawRows, &winRows})
                for (size_t i = 0; i < std::max(side->size(), truth.size()); ++i)
                    if (i >= side->size() || i >= truth.size() || (*side)[i] != truth[i])
                        die(QStringLiteral("%1, round %2, %3 row %4: %5, the query has %6")
                                .arg(QString::fromUtf8(mode.name)).arg(round + 1)
                                .arg(side == &rawRows ? QStringLiteral("raw") : QStringLiteral("window")).arg(i)
                                .arg(i < side->size() ? (*side)[i] : QString(), i < truth.size() ? truth[i] : QString()));
            raw.push_back(r);
            win.push_back(l);
            ratios.push_back(l / r);
        }
        std::printf("| %s | %s | %.1f | %.1f | %.2f |\n", qPrintable(label), mode.name, median(raw), median(win),
                    median(ratios));
        std::fflush(stdout);
    }

    // The two clients of 1 000 orders in the user's own list.
    {
        const QSignalBlocker a(w.ownButton()), c(w.todayBox()), d(w.searchValue());
        w.ownButton()->setChecked(true);
        w.todayBox()->setChecked(false);
        w.searchValue()->clear();
    }
    w.refresh();
    w.feed()->fetchAll();
    int rowA = -1, rowB = -1;
    for (int r = 0; r < w.grid()->rowCount(); ++r) {
        const qint64 id = w.grid()->value(r, "Client_ID").toLongLong();
        if (id == kClientA) rowA = r;
        if (id == kClientB) rowB = r;
    }
    if (rowA < 0 || rowB < 0)
        die(QStringLiteral("the two clients are not listed"));
    w.tabs()->setCurrentIndex(static_cast<int>(clients::ClientPage::Orders));
    std::printf("\n| engine | tab | raw read of %d orders ms | window tab reload ms | ratio window / raw (median of paired) |\n"
                "|---|---|---|---|---|\n", kOrders);
    std::vector<double> raw, win, ratios;
    for (int round = 0; round < rounds * 2; ++round) {
        const bool toA = round % 2 == 0;
        // Start from the other client, its orders shown.
        w.grid()->setCurrentCell(toA ? rowB : rowA, 1);
        Rows rawIds, winIds;
        double sum = 0, total = 0, r = 0, l = 0;
        bench::alternate(
            round / 2, [&] { l = tabReload(w, toA ? rowA : rowB, winIds, total); },
            [&] { r = rawOrders(toA ? kClientA : kClientB, rawIds, sum); });
        if (rawIds.size() != size_t(kOrders) || winIds != rawIds || std::abs(total - sum) > 0.001)
            die(QStringLiteral("orders, round %1: %2 raw, %3 shown, total %4 against %5")
                    .arg(round + 1).arg(rawIds.size()).arg(winIds.size()).arg(total).arg(sum));
        raw.push_back(r);
        win.push_back(l);
        ratios.push_back(l / r);
    }
    std::printf("| %s | 销售记录 | %.1f | %.1f | %.2f |\n", qPrintable(label), median(raw), median(win), median(ratios));
    std::fflush(stdout);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u001");
    session.strToday = kToday;
    session.strRights = QStringLiteral("1111");
    session.intDisplayMode = 0;
    Session::install(&session);
    Database& db = session.db();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db);
    std::printf("\n%s: %d clients, 2 x %d orders, filled in %.0f s\n", qPrintable(label), g_clients, kOrders,
                fillTime.elapsed() / 1000.0);
    bench::reopenForStatistics(db, cs);
    // A store takes the user's scope when its window opens.
    session.blnAllClients = true;
    Workspace all;
    session.blnAllClients = false;
    Workspace w;
    for (Workspace* x : {&all, &w}) {
        x->resize(1400, 800);
        x->show();
        QApplication::processEvents();
        x->feed()->stop();
    }
    if (db.driver() == DbDriver::Postgres) {
        measure(label, w, all, rounds);
    } else {
        measure(label + QStringLiteral(" (statistics as the program gathers them)"), w, all, rounds);
        must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
        measure(label + QStringLiteral(" (after a full ANALYZE)"), w, all, rounds);
    }
    Session::install(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = bench::roundsArg(argc, argv, 7);
    if (argc > 2)
        g_clients = std::max(1000, atoi(argv[2]));
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    bench::onBothEngines(QStringLiteral("k7_bench_clients"), rounds, runOn);
    return 0;
}
