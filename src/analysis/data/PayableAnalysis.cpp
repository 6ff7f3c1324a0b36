/*
 * Defines the payables analysis: the catalogue of fields its condition dialog offers, built once
 * and kept in a static, and the report that sums the unpaid money of v_VendorPaymentDetail lines
 * through OpenMoneyReport. To the shared open-money conditions it adds the user's market scope and
 * the dialog's company, payment item and vendor, each with its value bound as a parameter.
 */
#include "analysis/data/FinanceAnalysis.h"

#include "core/RowScopes.h"
#include "platform/session/UserContext.h"

namespace k7::analysis {

namespace {

FieldDef payableField(const char* key, const char* name, const char* expression, bool shown,
                      const char* format = "")
{
    // Captions are read as UTF-8 because they hold Chinese text; keys, expressions and formats are
    // Latin-1.
    return {QLatin1String(key), QString::fromUtf8(name), QLatin1String(expression), shown, QLatin1String(format)};
}

FieldCatalogue payableCatalogue()
{
    FieldCatalogue c;
    c.programName = QStringLiteral("frm0610_Filter");
    c.kindDropDown = true;
    // The grid's default order; Pay_Month is the first six characters of Deadline, shown through
    // "####-##" so "123456" reads "1234-56".
    c.fields = {
        payableField("Pay_Month", "应付月份", "substr(v.Deadline,1,6)", true, "####-##"),
        payableField("Company_ID", "公司代号", "v.Company_ID", true),
        payableField("Purchase_ID", "订单编号", "v.Purchase_ID", true),
        payableField("Vendor_Name", "供应商", "v.Vendor_Name", true),
        payableField("Start_Date", "开始日期", "v.Start_Date", true, "####-##-##"),
        payableField("End_Date", "结束日期", "v.End_Date", false, "####-##-##"),
        payableField("Order_ID", "客户单号", "v.Order_ID", true),
        payableField("Deadline", "应付日期", "v.Deadline", true, "####-##-##"),
        payableField("Payment1", "付款项目", "v.Payment1", true),
        payableField("Date_Num", "欠款天数", "v.Date_Num", true),
    };
    return c;
}

} // namespace

const FieldCatalogue& PayableFields()
{
    static const FieldCatalogue catalogue = payableCatalogue();
    return catalogue;
}

GroupedReport PayableAnalysisReport(const UserContext& user, const AnalysisConditions& c, const FieldList& fields)
{
    // A payable line belongs to the market of the order its purchase serves,
    // as the purchase and order lists scope them.
    SqlFragment more;
    const SqlFragment market = core::MarketScopeCondition(user, QStringLiteral("O.Market_ID"));
    // When the market condition is empty, no EXISTS test is added and the scope step leaves more
    // empty.
    if (!market.isEmpty())
        more = QStringLiteral("EXISTS (SELECT 1 FROM ad_Order O WHERE O.Order_ID=v.Order_ID AND ") + market +
               QStringLiteral(")");
    // Each set condition is joined onto more with AND, its value bound as the fragment's single
    // parameter.
    const auto add = [&](const QString& text, const QVariant& value) {
        more = more.andWith(SqlFragment(text, {value}));
    };
    // A list the dialog left out of c.lists adds no condition.
    if (const auto it = c.lists.find(ConditionList::Company); it != c.lists.end())
        add(QStringLiteral("v.Company_ID=?"), it->second);
    if (const auto it = c.lists.find(ConditionList::VendorPayment); it != c.lists.end())
        add(QStringLiteral("v.Payment1=?"), it->second);
    if (c.vendorId)
        add(QStringLiteral("v.Vendor_ID=?"), *c.vendorId);
    // The outstanding amount is cost plus alteration minus balance; OpenMoneyReport keeps only
    // lines where it is above 0 and sums it as Cost.
    return OpenMoneyReport(QStringLiteral("v_VendorPaymentDetail v"), QStringLiteral("v.Cost+v.Cost_Alter-v.Cost_Balance"),
                           QStringLiteral("应付金额"), more, c, fields);
}

} // namespace k7::analysis
