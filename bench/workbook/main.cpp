// Timed runs of the workbook engine: a large formatted sheet (compared with
// libxlsxwriter, paired rounds at the same deflate level, and with openpyxl)
// and a template filled by copying a row.
#include "../BenchStats.h"
#include "platform/workbook/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef K7_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

using namespace k7::xl;

using k7::bench::median;

namespace {

// zlib's default level, the one libxlsxwriter always writes with.
constexpr int kSameLevel = 6;

// Writes a header of ten bold, filled cells in row 1 and rows 2..rows+1 of text, seven numbers, a
// date and an integer, then formats and borders, and saves. It returns the total seconds; a failed
// save is only reported.
double writeLargeSheet(int rows, const QString& path, int level, bool verbose)
{
    QElapsedTimer t;
    t.start();
    auto wb = Workbook::blank();
    wb->setCompressionLevel(level);
    Worksheet ws = wb->sheet(0);
    for (int c = 1; c <= 10; ++c)
        ws.setText(1, c, QStringLiteral("列%1").arg(c));
    ws.setFont(Range{1, 1, 1, 10}, Font{std::nullopt, std::nullopt, true});
    ws.setFill(Range{1, 1, 1, 10}, QColor(0xDD, 0xEE, 0xFF));
    const QDate base(2024, 1, 1);
    for (int r = 2; r <= rows + 1; ++r) {
        ws.setText(r, 1, QStringLiteral("客户%1").arg(r));
        for (int c = 2; c <= 8; ++c)
            ws.setNumber(r, c, r * c + 0.25);
        // The dates run from 2024-01-01 plus r % 365 days, so row 2 holds 2024-01-03.
        ws.setDate(r, 9, base.addDays(r % 365));
        ws.setNumber(r, 10, r);
    }
    // The times are cumulative from the start; the verbose line prints each phase as the
    // difference between two of them.
    const double tValues = t.nsecsElapsed() / 1e9;
    ws.setNumberFormat(Range{2, 2, rows + 1, 8}, QStringLiteral("#,##0.00"));
    // The border range covers the header and every data row.
    ws.setBorders(Range{1, 1, rows + 1, 10}, Border::Thin, Border::Thin);
    const double tFormats = t.nsecsElapsed() / 1e9;
    if (!wb->save(path))
        std::fprintf(stderr, "save failed\n");
    const double total = t.nsecsElapsed() / 1e9;
    if (verbose)
        std::printf("  engine: values %.3f s, formats %.3f s, save %.3f s\n", tValues, tFormats - tValues,
                    total - tFormats);
    return total;
}

#ifdef K7_HAVE_XLSXWRITER
// The same sheet through libxlsxwriter's own API (shared strings, in memory).
double writeLargeSheetLxw(int rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    const QByteArray file = QFile::encodeName(path);
    // The four formats are built once and reused for every cell, with borders on all of them to
    // match the engine's sheet.
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_pattern(head, LXW_PATTERN_SOLID);
    format_set_bg_color(head, 0xDDEEFF);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* plain = workbook_add_format(wb);
    format_set_border(plain, LXW_BORDER_THIN);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    format_set_border(money, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    format_set_border(date, LXW_BORDER_THIN);
    char buf[64];
    for (int c = 1; c <= 10; ++c) {
        std::snprintf(buf, sizeof buf, "列%d", c);
        // libxlsxwriter counts rows and columns from 0, so the engine's row and column numbers are
        // reduced by one.
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c - 1), buf, head);
    }
    const QDate base(2024, 1, 1);
    for (int r = 2; r <= rows + 1; ++r) {
        const lxw_row_t row = static_cast<lxw_row_t>(r - 1);
        std::snprintf(buf, sizeof buf, "客户%d", r);
        worksheet_write_string(ws, row, 0, buf, plain);
        for (int c = 2; c <= 8; ++c)
            worksheet_write_number(ws, row, static_cast<lxw_col_t>(c - 1), r * c + 0.25, money);
        const QDate d = base.addDays(r % 365);
        // Fields are year, month, day, hour, minute and second; only the date part is set.
        lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0.0};
        worksheet_write_datetime(ws, row, 8, &dt, date);
        worksheet_write_number(ws, row, 9, r, plain);
    }
    // The file is written only when the workbook is closed, so the save falls inside the timing.
    if (workbook_close(wb) != LXW_NO_ERROR)
        std::fprintf(stderr, "libxlsxwriter: save failed\n");
    return t.nsecsElapsed() / 1e9;
}
#endif

// Reads both files back with the engine's reader and compares every cell:
// kind, value and number format. Returns the number of differences.
int compareSheets(const QString& a, const QString& b, int rows)
{
    QString error;
    auto wa = Workbook::open(a, &error);
    auto wbk = Workbook::open(b, &error);
    if (!wa || !wbk) {
        std::printf("  check: cannot read back (%s)\n", qPrintable(error));
        return 1;
    }
    Worksheet x = wa->sheet(0), y = wbk->sheet(0);
    int diffs = 0;
    for (int r = 1; r <= rows + 1; ++r) {
        for (int c = 1; c <= 10; ++c) {
            const bool same = x.type(r, c) == y.type(r, c) && x.text(r, c) == y.text(r, c)
                && x.number(r, c) == y.number(r, c)
                && (r == 1 || x.numberFormat(r, c) == y.numberFormat(r, c));
            if (!same && ++diffs <= 5)
                std::printf("  check: %s differs (%s / %s, %s / %s)\n", cellName(r, c).c_str(), qPrintable(x.text(r, c)),
                            qPrintable(y.text(r, c)), qPrintable(x.numberFormat(r, c)), qPrintable(y.numberFormat(r, c)));
        }
    }
    // Spot checks against what was written, so two equally wrong files do not pass.
    const bool written = x.text(2, 1) == QStringLiteral("客户2") && x.number(rows + 1, 10) == rows + 1
        && x.number(3, 2) == 3 * 2 + 0.25 && x.numberFormat(3, 2) == QStringLiteral("#,##0.00")
        && x.numberFormat(3, 9) == QStringLiteral("yyyy-mm-dd") && std::lround(x.number(2, 9)) == 45292 + 2;
    if (!written) {
        std::printf("  check: the engine's file does not hold what was written\n");
        ++diffs;
    }
    return diffs;
}

// Builds a title merged over A1:H1, headings in row 3, data row 4 with G4 = E4*F4 in money format
// on F4:G4, a total SUM(G4:G4) in G5 and A6 pointing at G5.
QString makeTemplate(const QString& path)
{
    auto wb = Workbook::blank();
    Worksheet ws = wb->sheet(0);
    wb->renameSheet(0, QStringLiteral("Template"));
    ws.setText(1, 1, QStringLiteral("排期表"));
    ws.merge(Range{1, 1, 1, 8});
    const char* heads[] = {"日期", "节目", "时段", "长度", "次数", "单价", "金额", "备注"};
    for (int c = 1; c <= 8; ++c)
        ws.setText(3, c, QString::fromUtf8(heads[c - 1]));
    ws.setFormula(4, 7, QStringLiteral("E4*F4"));
    ws.setNumberFormat(Range{4, 6, 4, 7}, QStringLiteral("#,##0.00"));
    ws.setBorders(Range{3, 1, 4, 8}, Border::Medium, Border::Thin);
    ws.setText(5, 1, QStringLiteral("合计"));
    ws.setFormula(5, 7, QStringLiteral("SUM(G4:G4)"));
    ws.setFormula(6, 1, QStringLiteral("G5"));
    wb->save(path, nullptr, true);
    return path;
}

// The way the output windows fill: write a row, copy it below for the next one.
double fillTemplate(const QString& tpl, int rows, const QString& out, bool oneCall)
{
    QElapsedTimer t;
    t.start();
    auto wb = Workbook::open(tpl);
    Worksheet ws = wb->sheet(0);
    if (oneCall)
        ws.insertRowCopies(4, 1, rows - 1);
    for (int i = 0; i < rows; ++i) {
        const int r = 4 + i;
        if (!oneCall && i + 1 < rows)
            ws.insertRowCopies(r, 1, 1);
        // The day cycles 01..28 with zero padding.
        ws.setText(r, 1, QStringLiteral("2024-01-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        ws.setText(r, 2, QStringLiteral("新闻联播"));
        ws.setText(r, 3, QStringLiteral("19:00"));
        ws.setNumber(r, 4, 15);
        ws.setNumber(r, 5, 2);
        ws.setNumber(r, 6, 1200.5);
    }
    wb->save(out);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

// bench_workbook [rows] [rounds] [--no-openpyxl]
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll returns how many flags it removed, so the flag turns openpyxl off; removing it
    // first keeps rows and rounds at positions 0 and 1.
    const bool openpyxl = !args.removeAll(QStringLiteral("--no-openpyxl"));
    // A missing or non-positive argument falls back to 100 000 rows and 6 rounds.
    const int rows = args.value(0).toInt() > 0 ? args.value(0).toInt() : 100000;
    const int rounds = args.value(1).toInt() > 0 ? args.value(1).toInt() : 6;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    // This single verbose run at level 1 is also the time the openpyxl ratio at the end is
    // measured against.
    const double tOurs = writeLargeSheet(rows, ours, 1, true);
    std::printf("engine (level 1, its default): %d rows x 10 columns with formats: %.3f s, %.0f rows/s (%.1f MB)\n",
                rows, tOurs, rows / tOurs, QFileInfo(ours).size() / 1e6);

#ifdef K7_HAVE_XLSXWRITER
    // Paired rounds at the same level; the side that runs first alternates.
    const QString same = dir.filePath(QStringLiteral("same.xlsx"));
    const QString lxw = dir.filePath(QStringLiteral("lxw.xlsx"));
    std::vector<double> ratios, oursRate, lxwRate;
    for (int round = 0; round < rounds; ++round) {
        double a = 0, b = 0;
        // Even rounds run the engine first and odd rounds run libxlsxwriter first.
        if (round % 2 == 0) {
            a = writeLargeSheet(rows, same, kSameLevel, false);
            b = writeLargeSheetLxw(rows, lxw);
        } else {
            b = writeLargeSheetLxw(rows, lxw);
            a = writeLargeSheet(rows, same, kSameLevel, false);
        }
        ratios.push_back(b / a);  // > 1: the engine writes more rows per second
        oursRate.push_back(rows / a);
        lxwRate.push_back(rows / b);
        std::printf("  round %d: engine %.3f s, libxlsxwriter %.3f s, ratio %.2f\n", round + 1, a, b, b / a);
    }
    // Only the files from the last round are compared.
    const int diffs = compareSheets(same, lxw, rows);
    std::printf("level %d: engine %.0f rows/s (%.1f MB), libxlsxwriter %.0f rows/s (%.1f MB); "
                "median of %d paired ratios %.2f (engine rows/s over libxlsxwriter rows/s); check: %s\n",
                kSameLevel, median(oursRate), QFileInfo(same).size() / 1e6, median(lxwRate), QFileInfo(lxw).size() / 1e6,
                rounds, median(ratios), diffs == 0 ? "every cell equal" : "DIFFERENCES");
#else
    std::printf("libxlsxwriter: not built (libxlsxwriter-dev missing)\n");
#endif

    const QString tpl = makeTemplate(dir.filePath(QStringLiteral("t.xltx")));
    // Each fill mode runs once over 2000 rows, without paired rounds.
    const double tFill = fillTemplate(tpl, 2000, dir.filePath(QStringLiteral("fill1.xlsx")), false);
    const double tFillOne = fillTemplate(tpl, 2000, dir.filePath(QStringLiteral("fill2.xlsx")), true);
    std::printf("engine: template filled by copying a row 2000 times, one copy per row: %.3f s\n", tFill);
    std::printf("engine: template filled by copying a row 2000 times in one call:   %.3f s\n", tFillOne);

    if (!openpyxl)
        return 0;
    QProcess py;
    // The script named by K7_OPENPYXL_BENCH gets the row count and an output path, and is expected
    // to print its seconds on stdout.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(K7_OPENPYXL_BENCH), QString::number(rows), dir.filePath(QStringLiteral("py.xlsx"))});
    // Waits with no timeout; a failed start or a non-zero exit reports the script's stderr and
    // still ends with status 0.
    if (!py.waitForFinished(-1) || py.exitCode() != 0) {
        std::printf("openpyxl: not run (%s)\n", py.readAllStandardError().constData());
        return 0;
    }
    const double tPy = py.readAllStandardOutput().trimmed().toDouble();
    std::printf("openpyxl: the same sheet: %.3f s\n", tPy);
    std::printf("ratio: the engine is %.1fx faster\n", tPy / tOurs);
    return 0;
}
