/*
 * Describes the payables analysis frm0610 as a GroupedAnalysisSpec and registers a factory that
 * builds a GroupedAnalysisWindow from a fresh spec each time. The spec gives the filter layout
 * with company and payment-item lists and a vendor pick, the PayableFields catalogue, the log
 * text, the columns shown before the first run, and PayableAnalysisReport as the report builder.
 */
#include "analysis/FinanceAnalysisWindows.h"

#include "analysis/data/FinanceAnalysis.h"
#include "core/WindowRegistry.h"

namespace k7::analysis {

GroupedAnalysisSpec PayableAnalysisSpec()
{
    GroupedAnalysisSpec spec;
    spec.form = QStringLiteral("frm0610");
    ConditionLayout& l = spec.layout;
    l.form = QStringLiteral("frm0610_Filter");
    l.caption = QStringLiteral("开发应付款统计");
    l.periodLabel = QStringLiteral("应付日期:");
    // This filter has no place or owner boxes.
    l.places = false;
    l.owner = false;
    l.lists = {{ConditionList::Company, QStringLiteral("公司名称:")},
               {ConditionList::VendorPayment, QStringLiteral("付款项目:")}};
    l.vendor = true;
    // A cancelled pick keeps the vendor; Delete or Backspace in its box drops it.
    l.followUpKeys = true;
    l.cancelKeepsPick = true;
    spec.catalogue = PayableFields();
    spec.viewDescription = QStringLiteral("查看项目开发应付款统计分析报表");
    const struct {
        const char* key;
        const char* header;
        int twips;
    } first[] = {{"Company_ID", "分公司", 1005}, {"Purchase_ID", "订单编号", 1350}, {"Vendor_Name", "供应商", 1560},
                 {"Order_ID", "客户单号", 1185},  {"Start_Date", "开始日期", 1155},  {"End_Date", "结束日期", 1155},
                 {"Deadline", "应付日期", 1110},  {"Payment_Kind", "付款项目", 1020}};
    // The hidden ID column of 900 twips comes first, then the eight fields at their set widths,
    // then Cost and Cost_Left with two decimals, Date_Num as a whole number, and Remark as a plain
    // field.
    spec.firstColumns = {AnalysisColumn(QStringLiteral("ID"), QString(), false, QString(), 900, true)};
    for (const auto& f : first)
        spec.firstColumns.push_back(
            AnalysisColumn(QLatin1String(f.key), QString::fromUtf8(f.header), false, QString(), f.twips));
    spec.firstColumns.push_back(AnalysisColumn(QStringLiteral("Cost"), QStringLiteral("应付金额"), true,
                                               QStringLiteral("#,##0.00"), 1140));
    spec.firstColumns.push_back(AnalysisColumn(QStringLiteral("Cost_Left"), QStringLiteral("未付金额"), true,
                                               QStringLiteral("#,##0.00"), 1080));
    spec.firstColumns.push_back(AnalysisColumn(QStringLiteral("Date_Num"), QStringLiteral("欠款天数"), true, QString(), 900));
    spec.firstColumns.push_back(AnalysisColumn(QStringLiteral("Remark"), QStringLiteral("备注"), false, QString(), 1800));
    spec.report = PayableAnalysisReport;
    return spec;
}

void registerPayableAnalysis(core::WindowRegistry& registry)
{
    // Each opening builds a new spec, so no window shares its layout or catalogue with another.
    registry.setWindow(QStringLiteral("frm0610"),
                       [](QWidget* p) { return new GroupedAnalysisWindow(PayableAnalysisSpec(), p); });
}

} // namespace k7::analysis
