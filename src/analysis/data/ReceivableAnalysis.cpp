/*
 * Builds the receivable analysis: a catalogue of groupable fields and a grouped report that sums
 * the money still owed in each group. ReceivableFields hands out one catalogue, built on first
 * use. ReceivableAnalysisReport turns the user's client scope and the chosen conditions into
 * ANDed, parameterised fragments and passes them to OpenMoneyReport. OpenMoneyReport adds the
 * positive-amount, audited and due-date conditions, then fills the report's from clause, aggregate
 * and field list. The catalogue's expressions name the aliases v, C and P, which only the from
 * clause of ReceivableAnalysisReport sets up.
 */
#include "analysis/data/FinanceAnalysis.h"

#include "platform/session/UserContext.h"

namespace k7::analysis {

namespace {

// Keys and SQL expressions are taken as Latin-1 and display names as UTF-8. A field is hidden by
// default unless shown is true, and an empty format means the value is shown as read.
FieldDef receivableField(const char* key, const char* name, const char* expression, bool shown = false,
                         const char* format = "")
{
    return {QLatin1String(key), QString::fromUtf8(name), QLatin1String(expression), shown, QLatin1String(format)};
}

FieldCatalogue receivableCatalogue()
{
    FieldCatalogue c;
    c.programName = QStringLiteral("frm0607_Filter");
    c.kindDropDown = true;
    // The quarter expression uses integer division on the month digits: month 01 gives (1+2)/3 =
    // 1, month 08 gives 10/3 = 3, and month 12 gives 14/3 = 4. A Deadline that is not eight
    // characters long gives NULL.
    c.fields = {
        receivableField("Deadline_Year", "欠款年份", "substr(v.Deadline,1,4)"),
        // The quarter from the "yyyymmdd" text itself, the same on every engine.
        receivableField("Deadline_qq", "欠款季度",
                        "CASE WHEN LENGTH(v.Deadline)=8 THEN (CAST(substr(v.Deadline,5,2) AS INTEGER)+2)/3 END"),
        receivableField("Deadline_Month", "欠款月份", "substr(v.Deadline,1,6)", true, "####-##"),
        receivableField("Client_Name", "客户名称", "C.Client_Name", true),
        receivableField("Product_Name", "产品名称", "P.Product_Name", true),
        receivableField("Start_Date", "开始日期", "v.Start_Date", false, "####-##-##"),
        receivableField("End_Date", "结束日期", "v.End_Date", false, "####-##-##"),
        receivableField("Order_ID", "订单代号", "v.Order_ID", true),
        receivableField("Contract_No", "合同编号", "v.Contract_No", true),
        receivableField("Contract_Date", "合同日期", "v.Contract_Date", true, "####-##-##"),
        receivableField("Contract_Type", "合同类型", "v.Contract_Type"),
        receivableField("Payment1", "付款类型", "v.Payment1", true),
        receivableField("Deadline", "应付日期", "v.Deadline", true, "####-##-##"),
        receivableField("Date_Num", "帐龄", "v.Date_Num"),
        receivableField("Client_Level", "客户等级", "C.Client_Level"),
        receivableField("Client_Source", "客户来源", "C.Client_Source"),
        receivableField("Client_Type", "客户类型", "C.Client_Type"),
        receivableField("Client_Kind", "客户性质", "C.Client_Kind"),
        receivableField("Client_Trade", "所属行业", "C.Client_Trade"),
    };
    return c;
}

} // namespace

// The function-local static is built once, on the first call, and every later caller gets a
// reference to that same catalogue.
const FieldCatalogue& ReceivableFields()
{
    static const FieldCatalogue catalogue = receivableCatalogue();
    return catalogue;
}

// amount is SQL text, and it is pasted both into the positive-amount condition and into the SUM,
// so it must be a valid expression over the from clause. from and to are formatted as yyyyMMdd;
// fixed-width digit texts compare as text in date order, which is why the bounds are plain text
// comparisons.
GroupedReport OpenMoneyReport(const QString& from, const QString& amount, const QString& name, const SqlFragment& more,
                              const AnalysisConditions& c, const FieldList& fields)
{
    // Only audited rows whose open amount is above zero are counted. Settled and overpaid rows
    // drop out before grouping.
    SqlFragment where(amount + QStringLiteral(">0 AND v.Audit_Flag=1"));
    // Due dates are "yyyymmdd" texts; both bounds count.
    if (c.from)
        where = where.andWith(SqlFragment(QStringLiteral("v.Deadline>=?"), {c.from->toString(QStringLiteral("yyyyMMdd"))}));
    if (c.to)
        where = where.andWith(SqlFragment(QStringLiteral("v.Deadline<=?"), {c.to->toString(QStringLiteral("yyyyMMdd"))}));
    GroupedReport r;
    r.from = from;
    // The caller's extra conditions are ANDed after the report's own conditions and the due-date
    // bounds.
    r.where = where.andWith(more);
    // The sum is reported under the key "Cost" with two decimals and thousands separators,
    // whatever amount expression is summed.
    r.aggregate = QStringLiteral("SUM(") + amount + QLatin1Char(')');
    r.aggregateKey = QStringLiteral("Cost");
    r.aggregateName = name;
    r.aggregateFormat = QStringLiteral("#,##0.00");
    r.fields = fields;
    return r;
}

// Each condition is added only when its value is set, and every value is bound as a parameter
// instead of being pasted into the SQL.
GroupedReport ReceivableAnalysisReport(const UserContext& user, const AnalysisConditions& c, const FieldList& fields)
{
    SqlFragment more;
    // add captures more by reference, so each call ANDs one more fragment onto the same
    // accumulating condition.
    const auto add = [&](const QString& text, const QVariant& value) {
        more = more.andWith(SqlFragment(text, {value}));
    };
    // The scope is the clients granted to the user one by one.
    if (!user.allClients)
        add(QStringLiteral("EXISTS (SELECT 1 FROM Security_Client S WHERE S.Client_ID=v.Client_ID AND S.User_ID=?)"),
            user.userId);
    // An empty area, a missing province or city, and an empty owner each mean no filter on that
    // column.
    if (!c.area.isEmpty())
        add(QStringLiteral("C.Client_Area=?"), c.area);
    if (c.province)
        add(QStringLiteral("C.Province=?"), *c.province);
    if (c.city)
        add(QStringLiteral("C.City=?"), *c.city);
    if (!c.ownerId.isEmpty())
        add(QStringLiteral("C.Create_User=?"), c.ownerId);
    // A condition-list kind present in c.lists adds one equality on its client column. Kinds that
    // are absent add nothing.
    const std::pair<ConditionList, const char*> lists[] = {
        {ConditionList::ClientLevel, "C.Client_Level=?"}, {ConditionList::ClientType, "C.Client_Type=?"},
        {ConditionList::ClientTrade, "C.Client_Trade=?"}, {ConditionList::ClientKind, "C.Client_Kind=?"},
        {ConditionList::ClientSource, "C.Client_Source=?"}};
    for (const auto& [list, condition] : lists)
        if (const auto it = c.lists.find(list); it != c.lists.end())
            add(QLatin1String(condition), it->second);
    // A chosen client narrows the report to that one client, on top of the scope conditions above.
    if (c.clientId)
        add(QStringLiteral("v.Client_ID=?"), *c.clientId);
    // The open amount of a row is v.Cost plus v.Cost_Alter, less v.Cost_Bad and v.Cost_Balance.
    // The joins require a matching client and product for each payment row.
    return OpenMoneyReport(QStringLiteral("v_OrderPaymentDetail v INNER JOIN crm_Client C ON v.Client_ID=C.Client_ID "
                                          "INNER JOIN m_Product P ON v.Product_ID=P.Product_ID"),
                           QStringLiteral("v.Cost+v.Cost_Alter-v.Cost_Bad-v.Cost_Balance"), QStringLiteral("应收金额"),
                           more, c, fields);
}

} // namespace k7::analysis
