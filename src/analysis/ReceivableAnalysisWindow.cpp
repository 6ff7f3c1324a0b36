/*
 * Builds the settings of the client receivable grouped analysis (frm0607) and registers a factory
 * that opens a GroupedAnalysisWindow with them. The spec carries the condition dialog's layout
 * (date period, area, five client lists, client picker), the field catalogue, the leading list
 * columns and the report function that the window runs. The factory builds a fresh spec for every
 * window it makes.
 */
#include "analysis/FinanceAnalysisWindows.h"

#include "analysis/data/FinanceAnalysis.h"
#include "core/WindowRegistry.h"

namespace k7::analysis {

GroupedAnalysisSpec ReceivableAnalysisSpec()
{
    GroupedAnalysisSpec spec;
    spec.form = QStringLiteral("frm0607");
    // The layout is edited in place through this reference, so the spec carries every setting
    // below.
    ConditionLayout& l = spec.layout;
    l.form = QStringLiteral("frm0607_Filter");
    l.caption = QStringLiteral("客户应收款统计");
    l.periodLabel = QStringLiteral("应收日期:");
    l.area = true;
    l.lists = {{ConditionList::ClientLevel, QStringLiteral("客户级别:")},
               {ConditionList::ClientType, QStringLiteral("客户类型:")},
               {ConditionList::ClientTrade, QStringLiteral("客户行业:")},
               {ConditionList::ClientKind, QStringLiteral("客户性质:")},
               {ConditionList::ClientSource, QStringLiteral("客户来源:")}};
    l.client = true;
    l.enterMovesOn = true;
    spec.catalogue = ReceivableFields();
    spec.viewDescription = QStringLiteral("查看客户应收款统计分析报表");
    // One row per leading column: field key, header and width in twips, which is 1/1440 inch.
    const struct {
        const char* key;
        const char* header;
        int twips;
    } first[] = {{"Deadline_Month", "欠款月份", 1110}, {"Client_Name", "客户名称", 2205},
                 {"Product_Name", "产品名称", 1875},   {"Order_ID", "订单代号", 1260},
                 {"Contract_No", "合同编号", 1200},    {"Contract_Date", "合同日期", 1200},
                 {"Deadline", "应付日期", 1350},       {"Payment1", "付款项目", 1200}};
    // A column keyed "Hidden" with no header comes ahead of the eight below; it is the only one
    // whose last argument is true.
    spec.firstColumns = {AnalysisColumn(QStringLiteral("Hidden"), QString(), false, QString(), 900, true)};
    for (const auto& f : first)
        spec.firstColumns.push_back(
            AnalysisColumn(QLatin1String(f.key), QString::fromUtf8(f.header), false, QString(), f.twips));
    // The unpaid amount closes the leading columns and is the only one here given true and a
    // number format.
    spec.firstColumns.push_back(AnalysisColumn(QStringLiteral("Cost"), QStringLiteral("未付金额"), true,
                                               QStringLiteral("#,##0.00"), 1200));
    spec.report = ReceivableAnalysisReport;
    return spec;
}

void registerReceivableAnalysis(core::WindowRegistry& registry)
{
    // Each call of the factory builds the spec again, so no window shares its settings with
    // another.
    registry.setWindow(QStringLiteral("frm0607"),
                       [](QWidget* p) { return new GroupedAnalysisWindow(ReceivableAnalysisSpec(), p); });
}

} // namespace k7::analysis
