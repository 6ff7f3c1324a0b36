#pragma once
// A report's print into its template raced against libxlsxwriter writing the
// same cells into a new workbook at the same deflate level: paired rounds,
// the side that writes first alternating, a line per round and a table row
// of the medians and of the paired ratios.
#include "../BenchDb.h"
#include "../BenchStats.h"
#include "output/data/OutputRun.h"
#include "platform/session/Session.h"
#include "platform/workbook/Workbook.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace k7::bench {

constexpr int kSameLevel = 6;  // zlib's default, the level libxlsxwriter writes with

// The print's work: the writer's template opened, its cells written, saved.
inline void writeTemplate(output::SheetWriter& writer, const QString& path)
{
    const QString tpl =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Template/") + writer.templateName() + QStringLiteral(".xltx");
    auto wb = xl::Workbook::open(tpl);
    if (!wb)
        die(QStringLiteral("template unreadable: ") + tpl);
    wb->setCompressionLevel(kSameLevel);
    Session unused;  // the writers read nothing
    output::RunContext ctx{unused.db(), {}};
    writer.writeKey(*wb, QString(), 0, ctx);
    if (!wb->save(path))
        die(QStringLiteral("save failed"));
}

using WriteFile = std::function<void(const QString& path)>;

// `title` heads the run ("salesperson print"), `verb` names the program's
// side ("print"). Without `theirs` (libxlsxwriter not built) `ours` is timed once.
inline void raceExport(const char* title, const char* verb, int rows, int rounds, const WriteFile& ours,
                       const WriteFile& theirs)
{
    QTemporaryDir dir;
    const QString oursPath = dir.filePath(QStringLiteral("ours.xlsx")), theirsPath = dir.filePath(QStringLiteral("lxw.xlsx"));
    const auto seconds = [](const WriteFile& write, const QString& path) {
        return elapsedMs([&] { write(path); }) / 1e3;
    };
    std::printf("\n%s, %d rows, deflate level %d; load average %s\n", title, rows, kSameLevel, qPrintable(loadAverage()));
    if (theirs) {
        const PairedTimes t = pairedRounds(
            rounds, [&] { return seconds(ours, oursPath); }, [&] { return seconds(theirs, theirsPath); },
            [&](int r, double x, double y) {
                std::printf("  round %d: %s %.3f s, libxlsxwriter %.3f s, ratio %.2f\n", r + 1, verb, x, y, x / y);
            });
        std::printf("| rows | %s, median s | libxlsxwriter, median s | %s / libxlsxwriter, median of paired ratios |\n"
                    "|---|---|---|---|\n| %d | %.3f | %.3f | %.2f |\n",
                    verb, verb, rows, t.medianFirst(), t.medianSecond(), t.medianRatio());
    } else {
        std::printf("%s %.3f s; libxlsxwriter: not built\n", verb, seconds(ours, oursPath));
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
}

} // namespace k7::bench
