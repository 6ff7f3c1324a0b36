#pragma once
// A report's read raced against its raw statement: per case, rounds of the
// two reads (the side that reads first alternating), both giving the same
// row count and total or the run stops, and one line with the medians.
#include "../BenchDb.h"
#include "../BenchStats.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <functional>
#include <vector>

namespace k7::bench {

struct ReadCase {
    const char* name;
    std::function<double(int*)> program;  // the program's read: its total, rows into the pointer
    std::function<double(int*)> raw;      // the raw statement read whole, the same way
};

inline void raceReads(QTextStream& out, const QString& label, int rounds, const std::vector<ReadCase>& cases)
{
    const auto timed = [](const std::function<double(int*)>& read, double* total, int* rows) {
        QElapsedTimer w;
        w.start();
        *total = read(rows);
        return double(w.nsecsElapsed()) / 1e6;
    };
    for (const ReadCase& k : cases) {
        std::vector<double> program, raw;
        int rows = 0;
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0, ma = 0, mb = 0;
            int ra = 0, rb = 0;
            alternate(r, [&] { ma = timed(k.program, &a, &ra); }, [&] { mb = timed(k.raw, &b, &rb); });
            if (ra != rb || qAbs(a - b) > 0.01)
                die(QStringLiteral("%1: the reads differ (%2 / %3)").arg(QLatin1String(k.name)).arg(a).arg(b));
            rows = ra;
            program.push_back(ma);
            raw.push_back(mb);
        }
        out << QStringLiteral("%1 %2: %3 rows, program %4 ms, raw %5 ms, ratio %6")
                   .arg(label, QLatin1String(k.name))
                   .arg(rows)
                   .arg(median(program), 0, 'f', 0)
                   .arg(median(raw), 0, 'f', 0)
                   .arg(median(program) / median(raw), 0, 'f', 2)
            << Qt::endl;
    }
}

} // namespace k7::bench
