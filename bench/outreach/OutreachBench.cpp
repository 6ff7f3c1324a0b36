// The mass mail and label lists over 1 000 000 contacts: the first screen of
// each of the four windows (first batch read and painted) on SQLite, and on
// PostgreSQL when K7_BENCH_PG is set. Then the label workbook of 100 000
// labels from the template against libxlsxwriter writing the same cells
// (text with the template's wrap and border, row height) at the same
// deflate level, paired rounds, the side that runs first alternating.
//   bench_outreach [rounds] [contacts]
#include "../BenchDb.h"
#include "../ListFirstScreen.h"
#include "../BenchStats.h"
#include "core/Startup.h"
#include "dialogs/ListFeed.h"
#include "outreach/ContactListWindow.h"
#include "outreach/data/Labels.h"
#include "platform/database/Migrations.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/workbook/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7;
using namespace k7::bench;

namespace {

// Contacts per side, default 1 000 000; main replaces it with the second argument, floored at
// 1000, and fill makes a quarter as many parties for each side.
int g_contacts = 1000000;
constexpr int kLabels = 100000;
constexpr int kSameLevel = 6;  // zlib's default, the level libxlsxwriter writes with

// Parties with four contacts each, three of them with an office address.
void fill(Database& db)
{
    DbError e;
    // The inserts for both sides run inside this one transaction and are committed only after
    // every batch is in. Each step passes its name and the error through must.
    Transaction tx(db, &e);
    must(tx.started(), QStringLiteral("begin"), e);
    // With 1 000 000 contacts this gives 250 000 parties per side. Contact i points at party (i -
    // 1) / 4 + 1, so contacts 1 to 4 all belong to party 1.
    const int parties = g_contacts / 4;
    for (const auto& [master, key, name, contacts] :
         {std::tuple{"crm_Client", "Client_ID", "Client_Name", "crm_Contact"},
          std::tuple{"sms_Vendor", "Vendor_ID", "Vendor_Name", "sms_Contact"}}) {
        std::vector<QVariantList> rows;
        // Rows go in batches of 50 000. The inner bound on parties stops the last batch short, so
        // 250 000 parties make five full batches.
        for (int at = 1; at <= parties; at += 50000) {
            rows.clear();
            for (int i = at; i < at + 50000 && i <= parties; ++i)
                rows.push_back({i, QStringLiteral("单位%1").arg(i), QStringLiteral("%1").arg(100000 + i % 900000),
                                QStringLiteral("某市某路%1号").arg(i), 1});
            must(db.insertRows(QLatin1String(master),
                               {QLatin1String(key), QLatin1String(name), QStringLiteral("Postcode"),
                                QStringLiteral("Add_Invoice"), QStringLiteral("Is_Active")},
                               rows, &e),
                 QLatin1String(master), e);
        }
        for (int at = 1; at <= g_contacts; at += 50000) {
            rows.clear();
            for (int i = at; i < at + 50000 && i <= g_contacts; ++i)
                rows.push_back({i, (i - 1) / 4 + 1, QStringLiteral("联系人%1").arg(i), i % 3,
                                i % 4 == 0 ? QString() : QStringLiteral("p%1@k7.test").arg(i), i % 4 == 1 ? 1 : 0});
            must(db.insertRows(QLatin1String(contacts),
                               {QStringLiteral("ID"), QLatin1String(key), QStringLiteral("Linkman"), QStringLiteral("Sex"),
                                QStringLiteral("Mail_Office"), QStringLiteral("Flag")},
                               rows, &e),
                 QLatin1String(contacts), e);
        }
    }
    must(tx.commit(&e), QStringLiteral("commit"), e);
    // ANALYZE runs after the commit so the planner's statistics cover the filled tables before any
    // timed read.
    must(db.exec(QStringLiteral("ANALYZE"), {}, &e), QStringLiteral("analyze"), e);
}

void runOn(const QString& label, const ConnectionSettings& cs, int rounds)
{
    Session session;
    DbError e;
    must(session.db().open(cs, &e), QStringLiteral("open"), e);
    must(Migrations().apply(session.db(), &e), QStringLiteral("schema"), e);
    session.strUserID = QStringLiteral("u1");
    session.strRights = QStringLiteral("1111");
    session.intDisplayMode = 1;  // the windows open empty; every read below is timed
    // The windows below read this installed session. It is uninstalled at the end of the function,
    // while the session object still lives.
    Session::install(&session);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(session.db());
    std::printf("\n%s: %d client and %d vendor contacts, filled in %.0f s; load average %s\n", qPrintable(label),
                g_contacts, g_contacts, fillTime.elapsed() / 1000.0, qPrintable(loadAverage()));
    std::printf("\n| engine | window | first screen, median ms | rows shown |\n|---|---|---|---|\n");
    // Each window is resized, shown and given one pass of processEvents so that layout is finished
    // before timing. firstScreen is then measured rounds times, and the median is printed with the
    // grid's row count.
    const auto screens = [&](const char* name, dialogs::ListWindow& w) {
        w.resize(1400, 800);
        w.show();
        QApplication::processEvents();
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r)
            ms.push_back(firstScreen(w));
        std::printf("| %s | %s | %.1f | %d |\n", qPrintable(label), name, median(ms), w.grid()->rowCount());
        std::fflush(stdout);
    };
    {
        // The enclosing block destroys all four windows before the session is uninstalled.
        outreach::MailListWindow clients(outreach::clientSide());
        screens("邮件群发 (clients)", clients);
        outreach::MailListWindow vendors(outreach::vendorSide());
        screens("供应商邮件群发", vendors);
        outreach::LabelListWindow clientLabels(outreach::clientSide());
        screens("信封标签打印 (clients)", clientLabels);
        outreach::LabelListWindow vendorLabels(outreach::vendorSide());
        screens("供应商标签打印", vendorLabels);
    }
    std::printf("\nload average after the run: %s\n", qPrintable(loadAverage()));
    Session::install(nullptr);
}

// All label texts are built once, outside every timed section, so both writers get identical
// strings. They share one sender, and the title alternates between odd and even i.
QStringList labelTexts()
{
    const outreach::Sender me{QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京建国路88号")};
    QStringList out;
    out.reserve(kLabels);
    for (int i = 1; i <= kLabels; ++i)
        out << outreach::labelText({QStringLiteral("%1").arg(100000 + i), QStringLiteral("某市某路%1号").arg(i),
                                    QStringLiteral("单位%1").arg(i), QStringLiteral("联系人%1").arg(i),
                                    i % 2 ? QStringLiteral("先生") : QStringLiteral("女士")},
                                   me);
    return out;
}

// The label run's work: the template opened, one label per row, saved.
double writeLabels(const QString& tpl, const QStringList& labels, const QString& path)
{
    QElapsedTimer t;
    t.start();
    // The clock starts before the template is opened, so the open counts toward the label run's
    // time.
    auto wb = xl::Workbook::open(tpl);
    if (!wb)
        die(QStringLiteral("template unreadable: ") + tpl);
    // This matches libxlsxwriter's deflate level, so the compression work on both sides is
    // comparable.
    wb->setCompressionLevel(kSameLevel);
    outreach::LabelWriter writer;
    Session unused;  // the label writer reads nothing
    // The context carries only the unused session's database and default options.
    output::RunContext ctx{unused.db(), {}};
    for (int i = 0; i < labels.size(); ++i)
        writer.writeKey(*wb, labels.at(i), i, ctx);
    if (!wb->save(path))
        die(QStringLiteral("save failed"));
    return t.nsecsElapsed() / 1e9;
}

#ifdef K7_HAVE_XLSXWRITER
// Reproduces the template's cell look through libxlsxwriter: one format with wrap, top alignment,
// thin border and the font, the column width set once, and each row's height set before its string
// is written.
double writeLabelsLxw(const QStringList& labels, double rowHeight, double width, const QString& path)
{
    QElapsedTimer t;
    t.start();
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "标签");
    lxw_format* f = workbook_add_format(wb);
    format_set_text_wrap(f);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_font_name(f, "宋体");
    worksheet_set_column(ws, 0, 0, width, nullptr);
    for (int i = 0; i < labels.size(); ++i) {
        // libxlsxwriter takes UTF-8 strings. The QByteArray stays alive through the write call.
        const QByteArray text = labels.at(i).toUtf8();
        worksheet_set_row(ws, lxw_row_t(i), rowHeight, nullptr);
        worksheet_write_string(ws, lxw_row_t(i), 0, text.constData(), f);
    }
    // workbook_close writes the file to disk, so the file write falls inside the timed span, just
    // as save does on the other side.
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("libxlsxwriter: save failed"));
    return t.nsecsElapsed() / 1e9;
}
#endif

void labelWorkbook(int rounds)
{
    // The template is looked up in a Template folder next to the executable.
    const QString tpl = QCoreApplication::applicationDirPath() + QStringLiteral("/Template/PostLable.xltx");
    const QStringList labels = labelTexts();
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    std::printf("\nlabel workbook, %d labels, deflate level %d; load average %s\n", kLabels, kSameLevel,
                qPrintable(loadAverage()));
#ifdef K7_HAVE_XLSXWRITER
    // The template is opened once, outside the timed rounds, only to read the row height and
    // column width that the libxlsxwriter side repeats.
    auto probe = xl::Workbook::open(tpl);
    if (!probe)
        die(QStringLiteral("template unreadable: ") + tpl);
    const double height = probe->sheet(0).rowHeight(1);
    const double width = probe->sheet(0).columnWidth(1);
    const QString lxw = dir.filePath(QStringLiteral("lxw.xlsx"));
    std::vector<double> ratios, a, b;
    for (int r = 0; r < rounds; ++r) {
        double x = 0, y = 0;
        // Which side runs first alternates with r, so neither side always benefits from a warmed
        // cache.
        alternate(r, [&] { x = writeLabels(tpl, labels, ours); }, [&] { y = writeLabelsLxw(labels, height, width, lxw); });
        a.push_back(x);
        b.push_back(y);
        // Each round's ratio is kept. For example, 1.2 s against 0.8 s gives 1.50. Taking the
        // median of the paired ratios keeps each pair's conditions together, which a ratio of the
        // two medians would not.
        ratios.push_back(x / y);
        std::printf("  round %d: labels %.3f s, libxlsxwriter %.3f s, ratio %.2f\n", r + 1, x, y, x / y);
    }
    std::printf("| labels | label run, median s | libxlsxwriter, median s | run / libxlsxwriter, median of paired ratios |\n"
                "|---|---|---|---|\n| %d | %.3f | %.3f | %.2f |\n",
                kLabels, median(a), median(b), median(ratios));
#else
    // Without libxlsxwriter there is a single label run, whatever rounds is.
    std::printf("label run %.3f s; libxlsxwriter: not built\n", writeLabels(tpl, labels, ours));
#endif
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before QApplication is built, so the windows can be shown without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = roundsArg(argc, argv, 5);
    // atoi returns 0 for a non-numeric argument, so that case falls back to 1000.
    if (argc > 2)
        g_contacts = std::max(1000, atoi(argv[2]));
    // One temporary directory serves as both startup paths and is removed when main returns.
    QTemporaryDir dir;
    core::InitStartupPaths(dir.path(), dir.path());
    // Setting K7_BENCH_LABELS_ONLY skips the database fill and the window timings entirely.
    if (qEnvironmentVariableIsEmpty("K7_BENCH_LABELS_ONLY"))
        onBothEngines(QStringLiteral("k7_bench_outreach"), rounds, runOn);
    labelWorkbook(rounds);
    return 0;
}
