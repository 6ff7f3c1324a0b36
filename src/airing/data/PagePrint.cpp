/*
 * Turns a PagePrintJob into a workbook from the page template. Three guards come first (unsaved
 * placements, no ads, no template), each shown as an information message and returned with its
 * status. Then the whole page is framed, each placed ad's range merged, framed and given its text,
 * the sheet renamed after medium and page, and the file handed to saveAndOpen. A progress window,
 * when given, counts ads and is polled for a cancel before each ad and once more before saving.
 */
#include "airing/data/PagePrint.h"

#include "airing/data/PageStore.h"
#include "output/data/OutputRun.h"
#include "platform/seams/Seams.h"
#include "platform/workbook/Output.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>

namespace k7::airing {

namespace {

// The four outer edges only, so each range gets a frame around it without inner lines.
const unsigned kPageFrameEdges = xl::EdgeTop | xl::EdgeLeft | xl::EdgeBottom | xl::EdgeRight;

// A range the sheet can hold; a block past its edge is a step that fails.
bool blockFitsSheet(int row2, int col2)
{
    // Only the far corner is checked; both callers require the near corner to be at least 1
    // already.
    return row2 <= xl::MaxRows && col2 <= xl::MaxCols;
}

} // namespace

PagePrintResult printPageLayout(const PagePrintJob& job, output::RunProgress* progress)
{
    PagePrintResult result;
    // Sets status and message, shows the text under the job's caption and returns the result so
    // far.
    auto refuse = [&](PagePrintResult::Status status, const QString& text) {
        result.status = status;
        result.message = text;
        ui::information(nullptr, job.caption, text);
        return result;
    };
    // Checked before the template is touched, so an unsaved page opens no workbook.
    if (job.unsaved)
        return refuse(PagePrintResult::Status::Unsaved, QStringLiteral("请先保存修改!"));
    if (job.ads.empty())
        return refuse(PagePrintResult::Status::NoAds, QStringLiteral("没有数据可供导出!"));
    const QString path = xl::templatePath(kPageTemplate);
    // A missing file skips open; a null from open is reported the same way as a missing file.
    std::unique_ptr<xl::Workbook> wb = QFile::exists(path) ? xl::Workbook::open(path) : nullptr;
    if (!wb)
        return refuse(PagePrintResult::Status::MissingTemplate,
                      QStringLiteral("报表模板文件\"") + QDir::toNativeSeparators(path) +
                          QStringLiteral("\"丢失!\n\n请咨询系统管理员!"));

    if (progress) {
        // The maximum is the ad count, matching setValue(i + 1) below.
        progress->show(QStringLiteral("打印报表-\"划版单\""), static_cast<int>(job.ads.size()),
                       QStringLiteral("你确定要停止导出报表吗?"));
        progress->setTitle(QStringLiteral("正在加载Excel,请稍候......"));
    }
    xl::Worksheet sheet = wb->sheet(0);
    // Frames the page grid from A1; skipped when the page has no size or is larger than the sheet.
    if (job.rows > 0 && job.cols > 0 && blockFitsSheet(job.rows, job.cols))
        sheet.setEdge({1, 1, job.rows, job.cols}, kPageFrameEdges, xl::Border::Medium);
    for (size_t i = 0; i < job.ads.size(); ++i) {
        if (progress && progress->cancelled()) {
            result.status = PagePrintResult::Status::Cancelled;
            return result;
        }
        const PagePrintAd& a = job.ads[i];
        // Unplaced ads (any 0 coordinate) and inverted or oversize ranges are skipped without a
        // message but still advance the progress.
        if (a.c1 > 0 && a.c2 > 0 && a.c3 > 0 && a.c4 > 0 && a.c1 <= a.c3 && a.c2 <= a.c4 && blockFitsSheet(a.c3, a.c4)) {
            const xl::Range r{a.c1, a.c2, a.c3, a.c4};
            // A one-module block stays unmerged; it only gets its text and frame.
            if (r.row1 != r.row2 || r.col1 != r.col2)
                sheet.merge(r);
            // Text goes to the top-left cell, the cell of the merged range, as four lines.
            sheet.setText(a.c1, a.c2, pageAdText(a.productName, a.materialName, a.lengthName, a.pib, QLatin1Char('\n')));
            sheet.setEdge(r, kPageFrameEdges, xl::Border::Medium);
        }
        if (progress)
            progress->setValue(static_cast<int>(i) + 1);
    }
    // A cancel during the last ad is caught here, so nothing is saved or opened.
    if (progress && progress->cancelled()) {
        result.status = PagePrintResult::Status::Cancelled;
        return result;
    }
    // A name the spreadsheet refuses leaves the template's own.
    wb->renameSheet(0, job.mediaText + QLatin1Char('-') + job.pageText);

    QString error;
    // An empty path means failure; the error text is shown as critical and returned in the
    // message.
    result.path = xl::saveAndOpen(*wb, QStringLiteral("ad_pos"), &error);
    if (result.path.isEmpty()) {
        result.status = PagePrintResult::Status::Failed;
        result.message = error;
        ui::critical(nullptr, QStringLiteral("错误"), error);
        return result;
    }
    result.status = PagePrintResult::Status::Done;
    return result;
}

} // namespace k7::airing
