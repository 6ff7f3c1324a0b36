/*
 * Turns a run-down grid into print rows and prints one run-down from the ad_List template.
 * PrintRundown checks the template file, then the rows, then the stored header, and stops with a
 * message at the first one that fails. After that it writes the "打印" log row and runs a
 * RundownSheet of the job and header through the progress output.
 */
#include "airing/RundownPrint.h"

#include "airing/data/RundownSheet.h"
#include "core/StoreCalls.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/workbook/Output.h"

#include <QFile>

namespace k7::airing {

std::vector<RundownPrintRow> rundownPrintRows(const grid::Grid& g)
{
    std::vector<RundownPrintRow> rows;
    rows.reserve(size_t(g.rowCount()));
    // Columns are looked up once by key. Any negative index reads as empty text below, so a grid
    // that lacks one of these columns still yields rows, with that field blank.
    const auto col = [&](const char* key) { return g.columnByKey(QString::fromLatin1(key)); };
    const int kind = col("Kind"), period = col("TimePeriod"), program = col("Program"), pos = col("Pos"),
              product = col("Product_Name"), length = col("Length"), pib = col("PIB"), tape = col("Type_Code");
    const auto text = [&](int r, int c) { return c >= 0 ? g.text(r, c) : QString(); };
    for (int r = 0; r < g.rowCount(); ++r)
        rows.push_back({text(r, kind) == QLatin1String("1"), text(r, period), text(r, program), text(r, pos),
                        text(r, product), text(r, length), text(r, pib), text(r, tape)});
    return rows;
}

void PrintRundown(QWidget* parent, const RundownPrintJob& job)
{
    // The template is checked first, so a missing file is reported even for an empty run-down.
    const QString path = xl::templatePath(QStringLiteral("ad_List"));
    if (!QFile::exists(path)) {
        ui::messages().show(parent, ui::Icon::Information, QString(), xl::missingTemplateText(QStringLiteral("报表"), path),
                            ui::Buttons::Ok, ui::Answer::Ok);
        return;
    }
    if (job.rows.empty()) {
        ui::information(parent, job.caption, QStringLiteral("没有资料可以打印!"));
        return;
    }
    // The outer result is empty when the read failed, and the print simply returns. The inner one
    // is empty when no header is stored for the medium and day.
    auto header = core::Reported(parent, [&] { return readRundownHeader(Session::current().db(), job.mediaId, job.showDate); });
    if (!header)
        return;
    if (!header->has_value()) {
        // Only a new run-down in the editor is missing for want of a save;
        // one that was saved, or one the query shows, has been deleted since.
        ui::information(parent, job.caption,
                        job.fromEditor && job.listId == 0 ? QStringLiteral("此播出编排尚未保存,请先保存再打印!")
                                                          : QStringLiteral("此播出编排已不存在(已被删除),无法打印!"));
        return;
    }
    // The print is logged as it starts: the row stands whatever the workbook does.
    core::WriteLog(job.programId, job.listId > 0 ? QString::number(job.listId) : QString(), QStringLiteral("打印"),
                   job.logText.isEmpty() ? rundownPrintLogText(job.mediaId, job.showDate) : job.logText, parent);
    RundownSheet sheet(job, **header);
    // The job's single key is the medium and day joined by "|". The output is named after both:
    // medium M1 gives "ad_List_M1_" followed by the yyyymmdd day.
    output::RunWithProgress(sheet, {job.mediaId + QLatin1Char('|') + job.showDate}, output::OutputOptions{}, job.caption,
                            QStringLiteral("ad_List_") + job.mediaId + QLatin1Char('_') + job.showDate);
}

} // namespace k7::airing
