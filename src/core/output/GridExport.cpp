/*
 * Copies a grid, as the user sees it, into a new workbook and opens it. The grid is read only
 * through GridExportSource. Progress goes to the caller's ExportProgress, else one from
 * exportProgressFactory(), else a silent one. The title goes in sheet row 1 and the print date in
 * row 2. Grid row r lands at sheet row r + 4, and the n-th visible column at sheet column n.
 */
#include "core/output/GridExport.h"

#include "platform/seams/Seams.h"
#include "platform/money/Money.h"
#include "platform/workbook/Output.h"
#include "platform/workbook/Workbook.h"

#include <QApplication>
#include <QDate>

namespace k7::core {

ExportProgressFactory& exportProgressFactory()
{
    static ExportProgressFactory factory;
    return factory;
}

namespace {
// Used when nobody shows progress: counts, never cancels.
class SilentProgress : public ExportProgress {
public:
    void show(const QString&, long, const QString&) override {}
    void setTitle(const QString&) override {}
    void setValue(long v) override { m_value = v; }
    long value() const override { return m_value; }
    bool cancelled() const override { return false; }

private:
    long m_value = 0;
};
} // namespace

void ExportGridToExcel(const GridExportSource& grd, const QString& strTitle, int intFirstCol,
                       ExportProgress* progress)
{
    std::vector<int> visible;
    for (int c = std::max(0, intFirstCol); c < grd.colCount(); ++c)
        if (!grd.colHidden(c))
            visible.push_back(c);
    const int g = static_cast<int>(visible.size());
    if (g == 0)
        return;  // nothing the user sees: no workbook
    const int h = grd.fixedRows();
    const int R = grd.rowCount();

    std::unique_ptr<ExportProgress> own;
    if (!progress) {
        // own holds only a progress object made here; a caller's one is never deleted.
        own = exportProgressFactory() ? exportProgressFactory()() : nullptr;
        if (!own)
            own = std::make_unique<SilentProgress>();
        progress = own.get();
    }
    // The maximum is 5 layout steps, plus one per data cell, plus 5 at the end; it is exact with
    // one header row. Example: 3 visible columns and 11 rows give 3 × 10 + 10 = 40.
    progress->show(QStringLiteral("打印报表-\"") + strTitle + QLatin1Char('"'), long(g) * (R - 1) + 10,
                   QStringLiteral("你确定要停止导出报表吗?"));
    progress->setTitle(QStringLiteral("正在加载Excel,请稍候......"));

    auto wb = xl::Workbook::blank();
    xl::Worksheet ws = wb->sheet(0);
    ws.setText(1, 1, strTitle);
    ws.setFont(xl::Range{1, 1, 1, g}, xl::Font{std::nullopt, 20.0, std::nullopt});
    ws.setHorizontalAlignment(xl::Range{1, 1, 1, g}, xl::HAlign::Center);
    ws.merge(xl::Range{1, 1, 1, g});
    ws.setText(2, g, QStringLiteral("打印日期:") + fmt::date(QDate::currentDate()));
    ws.setFont(xl::Range::cell(2, g), xl::Font{std::nullopt, 10.0, std::nullopt});
    ws.setHorizontalAlignment(xl::Range::cell(2, g), xl::HAlign::Right);

    // Header rows, merged down a merge-flagged column where texts repeat.
    for (int i = 0; i < g; ++i) {
        const int c = visible[static_cast<size_t>(i)];
        ws.setColumnWidth(i + 1, grd.colWidthTwips(c) / 100.0);
        for (int r = 0; r < h; ++r)
            if (const QString t = grd.text(r, c); !t.isEmpty())
                ws.setText(r + 4, i + 1, t);
        if (!grd.colMerge(c))
            continue;
        int start = 0;
        // The loop runs to r == h so the last run is closed too. Example, header texts A, A, B: at
        // r = 2 the run 0–1 is merged over sheet rows 4–5, and the single B is left alone.
        for (int r = 1; r <= h; ++r) {
            if (r < h && grd.text(r, c) == grd.text(start, c))
                continue;
            if (r - start >= 2)
                ws.merge(xl::Range{start + 4, i + 1, r + 3, i + 1});
            start = r;
        }
    }
    // ... and across a merge-flagged header row where the sheet's texts repeat.
    for (int r = 0; r < h; ++r) {
        if (!grd.rowMerge(r))
            continue;
        int start = 1;
        // This compares texts already on the sheet, empty cells included. Reaching i = g + 1
        // closes the last run.
        for (int i = 2; i <= g + 1; ++i) {
            if (i <= g && ws.text(r + 4, i) == ws.text(r + 4, start))
                continue;
            if (i - start >= 2)
                ws.merge(xl::Range{r + 4, start, r + 4, i - 1});
            start = i;
        }
    }
    if (R > 0)
        ws.setBorders(xl::Range{4, 1, R + 3, g}, xl::Border::Medium, xl::Border::Thin);
    if (h > 0) {
        ws.setHorizontalAlignment(xl::Range{4, 1, h + 3, g}, xl::HAlign::Center);
        ws.setEdge(xl::Range{4, 1, h + 3, g}, xl::EdgeBottom, xl::Border::Medium);
    }
    progress->setValue(5);

    int sheetCol = 0;
    // Cancellation is checked only between columns, so a started column is always written in full.
    for (int c = std::max(0, intFirstCol); c < grd.colCount() && !progress->cancelled(); ++c) {
        if (grd.colHidden(c))
            continue;
        // sheetCol skips hidden columns as visible did, so data lands under its header.
        ++sheetCol;
        const bool check = grd.colIsCheckBox(c);
        for (int r = h; r < R; ++r) {
            const QString t = check ? (grd.value(r, c) != 0 ? QStringLiteral("Y") : QStringLiteral("N"))
                                    : grd.text(r, c);
            if (!t.isEmpty())
                ws.setText(r + 4, sheetCol, t);
            progress->setValue(progress->value() + 1);
        }
    }
    wb->renameSheet(0, QStringLiteral("Template"));
    // A cancelled export is still saved and opened; only the extra-sheet cleanup is skipped.
    if (!progress->cancelled()) {
        while (wb->sheetCount() > 1)
            wb->deleteSheet(1);
        wb->setActiveSheet(0);
    }
    progress->setValue(progress->value() + 5);
    // Closes a progress window made here before saving.
    own.reset();

    QString error;
    // An empty path means the save or open failed; the error is shown over the active window.
    if (xl::saveAndOpen(*wb, strTitle, &error).isEmpty())
        ui::critical(QApplication::activeWindow(), QStringLiteral("错误"), error);
}

} // namespace k7::core
