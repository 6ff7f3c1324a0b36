// The client list (the generic list "Client") against the raw read of its
// own query, forward-only: first screen, full load, memory. SQLite, and
// PostgreSQL too when K7_BENCH_PG holds "host=... port=... user=..." of a
// server where databases may be created. Every value the list holds is
// compared, in order, with the query read apart from the timing; any
// difference stops the run (exit 1).
//   bench_lists [rows...]   (default 10000 100000 1000000)
#include "../PaintWatch.h"
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "core/Connection.h"
#include "core/CreateDatabase.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "lists/TemplateList.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace k7;

using k7::bench::median;

namespace {

long residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

void fillClients(Database& db, int rows)
{
    db.exec(QStringLiteral("DELETE FROM crm_Client"));
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Level, Client_Type, Client_Trade, "
                "Tel, Create_User, Create_Date, Checked_Flag, Is_Active) "
                "SELECT i, '客户' || i || '广告有限公司', 'C' || (i % 40), '重点客户', '直接客户', '食品饮料', "
                "'0571-' || (80000000 + i), 'admin', CAST(20260015 + 100 * (1 + i % 12) AS VARCHAR(8)), i % 2, 1 FROM n"),
            {rows});
}

// What both sides add up per value: a text's length, a number's value.
qint64 weigh(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().size();
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double: return qint64(v.toDouble());
    default: return v.isNull() ? 0 : v.toString().size() + 1000000;
    }
}

// One value's part of the content hash: null and the empty text alike (the
// grid keeps no difference), numbers by value whatever their integer type.
quint64 valueHash(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString t = v.toString();
        return t.isEmpty() ? 0 : qHash(t, 0) | 1;
    }
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Bool:
        return qHash(v.toLongLong(), 0) ^ 2;
    case QMetaType::Double: return qHash(v.toDouble(), 0) ^ 4;
    default: return v.isNull() ? 0 : qHash(v.toString(), 0) ^ 8;
    }
}

// Folds a row's values in order into the running hash of the whole content.
struct ContentHash {
    quint64 h = 1469598103934665603ull;
    void add(const QVariant& v) { h = (h ^ valueHash(v)) * 1099511628211ull; }
};

// Every value of the query in order, hashed; read apart from the timing.
quint64 queryContent(const SqlFragment& q, qint64& rows)
{
    ContentHash c;
    rows = 0;
    Session::current().db().forEachRow(q.text, q.params, [&](const Cursor& cur) {
        for (int f = 0; f < cur.fieldCount(); ++f)
            c.add(cur.value(f));
        ++rows;
        return true;
    });
    return c.h;
}

// The raw read: every field of every row of the list's own query,
// forward-only, each value taken as the type the grid keeps (a text, a
// 64-bit number) and weighed.
qint64 rawRead(const SqlFragment& q, qint64& checksum)
{
    qint64 rows = 0;
    Session::current().db().forEachRow(q.text, q.params, [&](const Cursor& c) {
        for (int f = 0; f < c.fieldCount(); ++f)
            checksum += weigh(c.value(f));
        ++rows;
        return true;
    });
    return rows;
}

using k7::bench::PaintWatch;

struct ListRun {
    double firstScreenMs = 0, fullMs = 0;
    qint64 rows = 0, checksum = 0;
    quint64 content = 0;
    long rssMb = 0;
};

ListRun listLoad(bool keepForRss)
{
    ListRun r;
    QElapsedTimer t;
    t.start();
    auto w = std::make_unique<lists::TemplateList>(QStringLiteral("Client"));
    PaintWatch watch(t);
    w->grid()->view()->viewport()->installEventFilter(&watch);
    w->resize(1200, 800);
    w->show();
    while (watch.paintedAt == 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    w->grid()->view()->viewport()->removeEventFilter(&watch);
    r.firstScreenMs = watch.paintedAt;  // the rows of the first batch painted
    w->feed()->fetchAll();
    r.fullMs = t.nsecsElapsed() / 1e6;
    grid::Grid* g = w->grid();
    r.rows = g->rowCount();
    ContentHash content;
    for (int row = 0; row < g->rowCount(); ++row)
        for (int c = 1; c < g->columnCount(); ++c) {
            const QVariant v = g->value(row, c);
            r.checksum += weigh(v);
            content.add(v);
        }
    r.content = content.h;
    if (keepForRss)
        r.rssMb = residentMb();
    return r;
}

// Every size on one database: fill, then rounds of raw read and list load.
bool runBackend(Session& session, ConnectionSettings cs, const std::vector<int>& sizes)
{
    const core::NewDatabase made = core::CreateDatabase(cs, false, QStringLiteral("bench-pw"));
    if (!made.ok) {
        QTextStream(stderr) << made.error << Qt::endl;
        return false;
    }
    cs.createIfMissing = false;
    if (!session.db().open(cs))
        return false;
    session.strUserID = QStringLiteral("admin");
    session.strGroupID = QStringLiteral("admin");
    session.blnAllClients = true;
    session.intDisplayMode = 0;

    std::printf("\n%s\n\n", cs.driver == DbDriver::Sqlite ? "SQLite" : "PostgreSQL");
    std::printf("| rows | raw read ms | list first screen ms | list full load ms | ratio (median of paired) | resident MB after load |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int n : sizes) {
        fillClients(session.db(), n);
        if (cs.driver == DbDriver::Postgres)
            session.db().exec(QStringLiteral("ANALYZE crm_Client"));
        const SqlFragment query = [] {
            lists::TemplateList probe(QStringLiteral("Client"));
            probe.feed()->stop();
            return probe.store()->query();
        }();
        qint64 expectedRows = 0;
        const quint64 expected = queryContent(query, expectedRows);
        if (expectedRows != n) {
            std::fprintf(stderr, "query read %lld rows of %d\n", expectedRows, n);
            return false;
        }
        const int rounds = n >= 1000000 ? 3 : 5;
        std::vector<double> raw, first, full, ratios;
        long rss = 0;
        for (int round = 0; round < rounds; ++round) {
            double rawMs = 0;
            ListRun l;
            const auto doRaw = [&] {
                qint64 sum = 0;
                QElapsedTimer t;
                t.start();
                const qint64 rows = rawRead(query, sum);
                rawMs = t.nsecsElapsed() / 1e6;
                if (rows != n) {
                    std::fprintf(stderr, "raw read %lld rows of %d\n", rows, n);
                    std::exit(1);
                }
                return sum;
            };
            qint64 rawSum = 0;
            if (round % 2 == 0) {
                rawSum = doRaw();
                l = listLoad(round == rounds - 1);
            } else {
                l = listLoad(round == rounds - 1);
                rawSum = doRaw();
            }
            if (l.rows != n || l.checksum != rawSum || l.content != expected) {
                std::fprintf(stderr, "list differs from the query: %lld rows, weight %lld vs %lld, content %s\n", l.rows,
                             l.checksum, rawSum, l.content == expected ? "equal" : "differs");
                std::exit(1);
            }
            raw.push_back(rawMs);
            first.push_back(l.firstScreenMs);
            full.push_back(l.fullMs);
            ratios.push_back(l.fullMs / rawMs);
            if (l.rssMb)
                rss = l.rssMb;
        }
        std::printf("| %d | %.0f | %.1f | %.0f | %.2f | %ld |\n", n, median(raw), median(first), median(full),
                    median(ratios), rss);
        std::fflush(stdout);
    }
    session.db().close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    QTemporaryDir dir;
    Session session;
    Session::install(&session);
    core::InitStartupPaths(dir.path(), dir.path());
    ConnectionSettings cs;
    cs.driver = DbDriver::Sqlite;
    cs.database = dir.filePath(QStringLiteral("bench.db"));
    cs.createIfMissing = true;
    if (!runBackend(session, cs, sizes))
        return 1;
    if (!qEnvironmentVariableIsEmpty("K7_BENCH_PG")) {
        Database admin;
        if (!admin.open(bench::pgFromEnv(QStringLiteral("postgres"))))
            return 1;
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS k7_bench_lists WITH (FORCE)"));
        admin.exec(QStringLiteral("CREATE DATABASE k7_bench_lists"));
        const bool ok = runBackend(session, bench::pgFromEnv(QStringLiteral("k7_bench_lists")), sizes);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS k7_bench_lists WITH (FORCE)"));
        if (!ok)
            return 1;
    }
    return 0;
}
