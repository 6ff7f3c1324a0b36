// Timed runs of the workbook engine: a large formatted sheet (compared with
// openpyxl writing the same sheet) and a template filled by copying a row.
#include "platform/workbook/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace k7::xl;

namespace {

double writeLargeSheet(int rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    auto wb = Workbook::blank();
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
        ws.setDate(r, 9, base.addDays(r % 365));
        ws.setNumber(r, 10, r);
    }
    const double tValues = t.nsecsElapsed() / 1e9;
    ws.setNumberFormat(Range{2, 2, rows + 1, 8}, QStringLiteral("#,##0.00"));
    ws.setBorders(Range{1, 1, rows + 1, 10}, Border::Thin, Border::Thin);
    const double tFormats = t.nsecsElapsed() / 1e9;
    if (!wb->save(path))
        std::fprintf(stderr, "save failed\n");
    const double total = t.nsecsElapsed() / 1e9;
    std::printf("  values %.3f s, formats %.3f s, save %.3f s\n", tValues, tFormats - tValues, total - tFormats);
    return total;
}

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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    const double tOurs = writeLargeSheet(rows, ours);
    std::printf("engine: %d rows x 10 columns with formats: %.3f s (%.1f MB)\n", rows, tOurs,
                QFileInfo(ours).size() / 1e6);

    const QString tpl = makeTemplate(dir.filePath(QStringLiteral("t.xltx")));
    const double tFill = fillTemplate(tpl, 2000, dir.filePath(QStringLiteral("fill1.xlsx")), false);
    const double tFillOne = fillTemplate(tpl, 2000, dir.filePath(QStringLiteral("fill2.xlsx")), true);
    std::printf("engine: template filled by copying a row 2000 times, one copy per row: %.3f s\n", tFill);
    std::printf("engine: template filled by copying a row 2000 times in one call:   %.3f s\n", tFillOne);

    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(K7_OPENPYXL_BENCH), QString::number(rows), dir.filePath(QStringLiteral("py.xlsx"))});
    if (!py.waitForFinished(-1) || py.exitCode() != 0) {
        std::printf("openpyxl: not run (%s)\n", py.readAllStandardError().constData());
        return 0;
    }
    const double tPy = py.readAllStandardOutput().trimmed().toDouble();
    std::printf("openpyxl: the same sheet: %.3f s\n", tPy);
    std::printf("ratio: the engine is %.1fx faster\n", tPy / tOurs);
    return 0;
}
