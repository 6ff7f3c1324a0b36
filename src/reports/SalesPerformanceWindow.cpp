/*
 * Builds the salesperson performance report. performanceSpec configures the base window, and
 * initLayout turns the eleven entries of kPerformanceColumns into grid columns. query reads rows
 * from a SalesPerformanceStore, groups them through PerformanceLines and writes one grid row per
 * line: lines that carry a row fill the text columns, and the rest become subtotal or total rows.
 * exportRows reads the grid back through the same column table, and printReport gives those rows,
 * with the condition dates, to a PerformanceExportWriter. A print therefore shows what the last
 * query left on screen.
 */
#include "reports/SalesPerformanceWindow.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "reports/ReportConditionDialog.h"
#include "reports/data/MonthlySales.h"

#include <QColor>

namespace k7::reports {

namespace {

ReportSpec performanceSpec()
{
    ReportSpec s;
    s.form = QStringLiteral("frm0718");
    s.caption = QStringLiteral("销售员业绩分析统计表");
    s.programId = QStringLiteral("SalesPerformanceAnylysis");
    s.frozenLastKey = QStringLiteral("Order_ID");
    s.print = ReportSpec::Print::Own;
    return s;
}

// One column: its key, header text, width in twips, and whether it holds an amount. Amounts become
// number columns on screen and four-decimal plain text in the export.
struct PerformanceColumn {
    const char* key;
    const char* header;
    int twips;
    bool amount;
};
// Both initLayout and exportRows walk this table, so adding or reordering an entry changes the
// grid and the export together.
const PerformanceColumn kPerformanceColumns[] = {
    {"Month", "月份", 825, false},         {"User_Name", "业务人员", 960, false},
    {"Order_ID", "订单编号", 1200, false},  {"Client_Name", "客户名称", 1545, false},
    {"Product_Name", "产品名称", 1680, false}, {"Media_Name", "媒体", 1275, false},
    {"Period", "广告周期", 1440, false},   {"Budget", "收入", 1170, true},
    {"Cost_Media", "支出", 1170, true},    {"Cost", "利润", 1170, true},
    {"Remark", "备注", 600, false},
};

} // namespace

SalesPerformanceWindow::SalesPerformanceWindow(QWidget* parent) : ReportWindow(performanceSpec(), parent)
{
    openReport();
}

void SalesPerformanceWindow::initLayout()
{
    std::vector<grid::Column> cols;
    for (const PerformanceColumn& p : kPerformanceColumns) {
        const QString key = QLatin1String(p.key), header = QString::fromUtf8(p.header);
        cols.push_back(p.amount ? NumberColumn(key, {header}, p.twips) : ReportColumn(key, {header}, p.twips));
    }
    grid()->setHeaderRowCount(1);
    setListColumns(std::move(cols));
    grid()->setStretchLastColumn(true);
}

bool SalesPerformanceWindow::query(const ReportConditions& c)
{
    const auto store = core::SessionStore<SalesPerformanceStore>();
    const auto rows = core::Reported(this, [&] { return store.rows(c); });
    // A failed read keeps what the grid showed.
    if (!rows)
        return false;
    const std::vector<PerformanceLine> lines = PerformanceLines(*rows);
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    // Emptying the grid before resizing it means no cell from an earlier, longer run is left in
    // the new rows.
    g->setRowCount(0);
    g->setRowCount(int(lines.size()));
    // The "Cost" column, headed 利润, holds the line's profit. Its index is looked up once and
    // serves both the red mark and the value below.
    const int costColumn = g->columnByKey(QStringLiteral("Cost"));
    for (int r = 0; r < int(lines.size()); ++r) {
        const PerformanceLine& l = lines[size_t(r)];
        if (l.row) {
            const PerformanceRow& p = *l.row;
            const std::pair<const char*, const QString*> cells[] = {
                {"Month", &p.month},         {"User_Name", &p.userName},   {"Order_ID", &p.orderId},
                {"Client_Name", &p.clientName}, {"Product_Name", &p.productName}, {"Media_Name", &p.mediaName},
                {"Remark", &p.remark}};
            for (const auto& [key, text] : cells)
                g->setValue(r, QLatin1String(key), *text);
            g->setValue(r, QStringLiteral("Period"), AiringPeriod(p.startDate, p.endDate));
            // Only data lines are checked, so a negative subtotal or total is never marked red.
            if (l.profit().isNegative())
                g->setCellColors(r, costColumn, QColor(255, 0, 0));
        } else {
            // A line without a row is a subtotal unless its kind says Total. Both kinds get the
            // pale yellow fill and a label in the Month column.
            const bool total = l.kind == PerformanceLine::Kind::Total;
            g->setRowKind(r, total ? grid::RowKind::Total : grid::RowKind::Subtotal);
            g->setRowColors(r, QColor(255, 255, 192));
            g->setValue(r, QStringLiteral("Month"), total ? QStringLiteral("合计:") : QStringLiteral("小计:"));
        }
        // Amounts are written for every line, data and summary alike.
        g->setValue(r, QStringLiteral("Budget"), l.budget.shownValue());
        g->setValue(r, QStringLiteral("Cost_Media"), l.costMedia.shownValue());
        g->setValue(r, costColumn, l.profit().shownValue());
    }
    return true;
}

QString SalesPerformanceWindow::stateAfterRun() const
{
    // Subtotal and total rows count: one order gives three rows and may be printed.
    const QString x = grid()->rowCount() > 1 ? QStringLiteral("1") : QStringLiteral("0");
    // x fills the sixth and eleventh places. Three rows (one order) give "000011000110"; an empty
    // grid gives "000010000100".
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

std::vector<PerformanceExportWriter::Row> SalesPerformanceWindow::exportRows() const
{
    const grid::Grid* g = grid();
    std::vector<PerformanceExportWriter::Row> rows;
    rows.reserve(size_t(g->rowCount()));
    for (int r = 0; r < g->rowCount(); ++r) {
        PerformanceExportWriter::Row row;
        for (const PerformanceColumn& p : kPerformanceColumns) {
            const QVariant v = g->value(r, QLatin1String(p.key));
            // Null cells are left out of the row, so a subtotal row exports only its label and its
            // three amounts.
            if (v.isNull())
                continue;
            row.insert(QLatin1String(p.key), p.amount ? Money::fromVariant(v).toPlain(4) : v.toString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SalesPerformanceWindow::printReport()
{
    // Without a condition dialog, the writer gets the dates of a default ReportConditions.
    const ReportConditions c = conditionDialog() ? conditionDialog()->conditions() : ReportConditions();
    PerformanceExportWriter writer(c.from, c.to, exportRows());
    printTemplate(writer, writer.rowCount() > 0, QString(), writer.templateName());
}

void registerPerformanceWindow(core::WindowRegistry& registry)
{
    // The registry creates this window under "frm0718" with the parent it is given.
    registry.setWindow(QStringLiteral("frm0718"), [](QWidget* p) { return new SalesPerformanceWindow(p); });
}

} // namespace k7::reports
