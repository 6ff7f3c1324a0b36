/*
 * Analysis windows fill their grid from AnalysisLine vectors built by the data side (ProjectLines,
 * CompanyLines, BrandLines). Each query reads through the session store inside core::Reported.
 * When a read fails, query returns false and leaves the previous rows on screen. The company
 * window reads the client types once, while laying out, and builds a column group per type from
 * them. registerSalesAnalysisWindows maps the form names to factories, and each constructor calls
 * openReport itself.
 */
#include "reports/SalesAnalysisWindows.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QColor>

namespace k7::reports {

namespace {

// Fields not set here keep their ReportSpec defaults: one header row, no sorting, the condition
// dialog, and Filter alone at load.
ReportSpec analysisSpec(const char* form, const char* caption, const char* program, const char* frozenKey,
                        ReportSpec::Print print)
{
    ReportSpec s;
    // Form, program and key are taken as Latin-1, while the caption is decoded as UTF-8 because it
    // holds Chinese text.
    s.form = QLatin1String(form);
    s.caption = QString::fromUtf8(caption);
    s.programId = QLatin1String(program);
    s.frozenLastKey = QLatin1String(frozenKey);
    s.print = print;
    return s;
}

// A compact column description for oneHeaderColumns; the header is decoded as UTF-8.
struct AnalysisColumn {
    const char* key;
    const char* header;
    int twips;
    bool figure;  // right-aligned
};

// Columns under one header row.
std::vector<grid::Column> oneHeaderColumns(std::initializer_list<AnalysisColumn> columns)
{
    std::vector<grid::Column> cols;
    for (const AnalysisColumn& c : columns)
        cols.push_back(ReportColumn(QLatin1String(c.key), {QString::fromUtf8(c.header)}, c.twips, c.figure));
    return cols;
}

} // namespace

void AnalysisWindow::showLines(const std::vector<AnalysisLine>& lines)
{
    grid::Grid* g = grid();
    // The update block covers the whole fill, from clearing the rows to colouring the totals.
    grid::Grid::UpdateBlock bulk(g);
    g->clearRows();
    // One grid row per line, in the given order, so totals stay where the data side put them.
    g->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const AnalysisLine& l = lines[size_t(r)];
        for (auto it = l.cells.begin(); it != l.cells.end(); ++it)
            if (!it.value().isEmpty())
                g->setValue(r, it.key(), it.value());
        if (l.kind == LineKind::Subtotal)
            g->setRowKind(r, grid::RowKind::Subtotal);
        if (l.kind == LineKind::Total) {
            // Total rows get the Total kind, row data 1 and the light yellow also used by the
            // detail window's grand total.
            g->setRowKind(r, grid::RowKind::Total);
            g->setRowData(r, 1);
            g->setRowColors(r, QColor(255, 255, 192));
        }
    }
}

QString AnalysisWindow::stateAfterRun() const
{
    // Any data comes with its subtotal and total lines.
    const QString x = grid()->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

// ---- project

ProjectSalesWindow::ProjectSalesWindow(QWidget* parent)
    : AnalysisWindow(analysisSpec("frm0714", "项目销售统计分析表", "SalesProjectAnalysis", "Project",
                                  ReportSpec::Print::GridWithLog),
                     parent)
{
    openReport();
}

void ProjectSalesWindow::initLayout()
{
    // The header row count is set before the columns so that they take a single header row.
    grid()->setHeaderRowCount(1);
    // The price per minute, the share and the two plan columns stand left.
    setListColumns(oneHeaderColumns({{"Project", "项目名称", 2340, false},
                                     {"Company_Name", "公司名称", 1980, false},
                                     {"Cost", "销售金额", 1500, true},
                                     {"Length", "销售时间", 1200, true},
                                     {"Length_Date", "日平均时间", 1080, true},
                                     {"Cost_Date", "平均价格(分钟)", 1440, false},
                                     {"Ratio", "比例", 960, false},
                                     {"Plan_Length", "计划时间", 1410, false},
                                     {"Plan_Ratio", "完成率", 1170, false}}));
}

bool ProjectSalesWindow::query(const ReportConditions& c)
{
    const auto store = core::SessionStore<SalesAnalysisStore>();
    // core::Reported yields an empty result on failure, which the check below relies on.
    const auto rows = core::Reported(this, [&] { return store.projectRows(c); });
    // A failed read keeps the previous report.
    if (!rows)
        return false;
    // The day count of the period from c.from to c.to goes to ProjectLines for the daily-average
    // column.
    showLines(ProjectLines(*rows, PeriodDays(c.from, c.to)));
    return true;
}

// ---- company

CompanySalesWindow::CompanySalesWindow(QWidget* parent)
    : AnalysisWindow(analysisSpec("frm0715", "公司销售统计分析表", "SalesCompanyAnalysis", "Month",
                                  ReportSpec::Print::GridWithoutLog),
                     parent)
{
    openReport();
}

void CompanySalesWindow::initLayout()
{
    // One column group per client type, read once when the window opens.
    const auto store = core::SessionStore<SalesAnalysisStore>();
    // When the read fails, m_types stays empty, leaving only Month and each group's total and
    // ratio columns.
    if (const auto types = core::Reported(this, [&] { return store.clientTypes(); }))
        m_types = *types;
    std::vector<grid::Column> cols;
    grid::Column month = ReportColumn(QStringLiteral("Month"), {QStringLiteral("月份")}, 1320, false);
    // Month is the only column here with merge set.
    month.merge = true;
    cols.push_back(month);
    const std::pair<const char*, const char*> groups[] = {
        {"Client", "销售情况"}, {"Media", "投放情况"}, {"Profit", "利润"}};
    // Each of the three groups holds one column per client type, then a total and a completion
    // ratio, all under the group caption. Example: two types give 4 columns per group, 12 in all,
    // plus 2 gross-margin columns and Month, 15 columns.
    for (const auto& [measure, caption] : groups) {
        const QString top = QString::fromUtf8(caption);
        for (size_t n = 0; n < m_types.size(); ++n)
            cols.push_back(ReportColumn(TypeColumnPattern(n).arg(QLatin1String(measure)), {top, m_types[n].header},
                                          1425, true));
        cols.push_back(ReportColumn(QStringLiteral("Cost_%1_Total").arg(QLatin1String(measure)),
                                      {top, QStringLiteral("合计")}, 1425, true));
        cols.push_back(ReportColumn(QStringLiteral("Cost_%1_Ratio").arg(QLatin1String(measure)),
                                      {top, QStringLiteral("完成比例")}, 1005, true));
    }
    // The gross-margin columns have one column per type but no total or ratio.
    for (size_t n = 0; n < m_types.size(); ++n)
        cols.push_back(ReportColumn(TypeColumnPattern(n).arg(QLatin1String("Ratio")),
                                      {QStringLiteral("毛利率"), m_types[n].header}, 1425, true));
    grid::Grid* g = grid();
    g->setHeaderRowCount(2);
    setListColumns(std::move(cols));
    // The group captions in header row 0 merge across their columns; column 0 is not blanked,
    // since setReportColumns is not used here.
    g->setHeaderRowMerge(0, true);
}

bool CompanySalesWindow::query(const ReportConditions& c)
{
    const auto store = core::SessionStore<SalesAnalysisStore>();
    // A goal read that fails leaves the completion columns empty.
    const auto goals = core::Reported(this, [&] { return store.companyGoals(c.key(LookupKind::Company), c.from); });
    const auto rows = core::Reported(this, [&] { return store.companyMonths(c); });
    if (!rows)
        return false;
    showLines(CompanyLines(*rows, m_types, goals ? *goals : std::nullopt));
    return true;
}

// ---- brand

BrandSalesWindow::BrandSalesWindow(QWidget* parent)
    : AnalysisWindow(analysisSpec("frm0717", "品牌业务统计分析表", "SalesClientAnalysis", "Client_Name",
                                  ReportSpec::Print::GridWithoutLog),
                     parent)
{
    openReport();
}

void BrandSalesWindow::initLayout()
{
    grid()->setHeaderRowCount(1);
    setListColumns(oneHeaderColumns({{"Client_Type", "客户类型", 1485, false},
                                     {"Client_Name", "客户名称", 2880, false},
                                     {"Cost", "业务量", 1590, true},
                                     {"Ratio", "占总量比", 1230, true},
                                     {"Cost_Profit", "毛利", 1620, true},
                                     {"Ratio_Profit", "毛利率", 1290, true}}));
}

bool BrandSalesWindow::query(const ReportConditions& c)
{
    const auto store = core::SessionStore<SalesAnalysisStore>();
    const auto rows = core::Reported(this, [&] { return store.brandRows(c); });
    // As in the other reports, a failed read returns false before the grid is touched.
    if (!rows)
        return false;
    showLines(BrandLines(*rows));
    return true;
}

void registerSalesAnalysisWindows(core::WindowRegistry& registry)
{
    // Each factory hands its parent widget to a new window, which opens itself in its constructor.
    registry.setWindow(QStringLiteral("frm0714"), [](QWidget* p) { return new ProjectSalesWindow(p); });
    registry.setWindow(QStringLiteral("frm0715"), [](QWidget* p) { return new CompanySalesWindow(p); });
    registry.setWindow(QStringLiteral("frm0717"), [](QWidget* p) { return new BrandSalesWindow(p); });
}

} // namespace k7::reports
