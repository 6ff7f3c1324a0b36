/*
 * Builds the SQL text for the payables line picker and list over v_VendorPaymentDetail, and reads
 * their totals, filter choices and detail tabs. The amount expressions in the anonymous namespace
 * are shared by the select lists, the conditions and the totals, so each sum is written the same
 * way everywhere. listQuery joins listSelect with listCondition, or switches to a keyed subquery
 * when the user sees only some vendors and sorts by v.ID. Audit and unaudit both go through
 * setLinesAudit with the payables side from payableAudit. The readers pass their errors back
 * unchanged.
 */
#include "finance/data/PayableLines.h"

#include "core/DbHelpers.h"
#include "core/RowScopes.h"
#include "finance/data/FinanceDocuments.h"

namespace k7::receivables {

namespace {

// The amounts of a payable line, as the list, the picker and the totals name them.
const QString kPayable = QStringLiteral("(v.Cost+v.Cost_Alter)");
// The payable less what vouchers have written off: with Cost 1000, Cost_Alter -100 and
// Cost_Balance 600 it is 300.
const QString kUnpaid = QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_Balance)");
// The same payable less what is already applied for (Cost_App); the picker's rule uses both this
// and kUnpaid.
const QString kNotApplied = QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_App)");

} // namespace

QString PayableLines::pickerSelect()
{
    // Cost_Total and Cost_Left are the names under which kPayable and kUnpaid reach the picker's
    // columns.
    return QStringLiteral("Select v.Vendor_ID,v.Vendor_Name,v.ID,v.Purchase_ID,v.Start_Date,v.End_Date,v.Deadline,"
                          "v.Payment1,v.Remark,v.Order_Month,v.Order_ID,v.Vendor_No,")
        + kPayable + QStringLiteral(" As Cost_Total,v.Cost_Balance,") + kUnpaid
        + QStringLiteral(" As Cost_Left,v.Cost_App From v_VendorPaymentDetail v");
}

SqlFragment PayableLines::pickerCondition(const LinePickerRequest& request)
{
    // Only audited lines of the request's vendor are offered; withPickerRule adds the rest of the
    // request's rule over the two amounts.
    return withPickerRule(SqlFragment(QStringLiteral("Where v.Audit_Flag=1 And v.Vendor_ID=? "), {request.partyId}),
                          request, kUnpaid, kNotApplied);
}

Result<core::FilterFieldTable> PayableLines::pickerFilterFields() const
{
    // The payment items are read on each call. A failed read is returned before any field is
    // built.
    Result<QString> payments = core::ReadComboList(db(), QStringLiteral("Select Payment1 From t_Vendor_Payment1"));
    if (!payments)
        return payments.error();
    return core::FilterFieldTable{
        core::FilterFieldRow("v.Purchase_ID", "订单编号", "STRING"),
        core::FilterFieldRow("v.Start_Date", "开始日期", "DATE"),
        core::FilterFieldRow("v.End_Date", "结束日期", "DATE"),
        core::FilterFieldRow("v.Payment1", "付款项目", "STRING", payments.value()),
        core::FilterFieldRow("v.Deadline", "应付日期", "DATE"),
        core::FilterFieldRow("v.Order_ID", "客户单号", "STRING"),
        core::FilterFieldRow("v.Vendor_Name", "供应商", "STRING", {}, {}, "包含"),
    };
}

QString PayableLines::listSelect()
{
    return QStringLiteral("Select v.Company_ID,v.ID,v.Purchase_ID,v.Start_Date,v.End_Date,v.Deadline,v.Payment1,")
        + kPayable + QStringLiteral(" As Cost_Total,v.Remark,v.Pay_Remark,v.Order_Month,") + kUnpaid
        + QStringLiteral(" As Cost_Left,v.Date_Num,v.Cost_App,v.Vendor_Name,v.Vendor_ID,v.Cost_Balance,v.Audit_Flag,"
                         "v.Order_ID,v.Vendor_No From v_VendorPaymentDetail v ");
}

SqlFragment PayableLines::listCondition(const SqlFragment& base, PaymentState pay, AuditState audit)
{
    // An empty base becomes "Where 1=1 " and any other base gets a trailing space, so the state
    // clauses always join onto a Where clause. Payment state is judged on kUnpaid with ">".
    return withLineStates(base.isEmpty() ? SqlFragment("Where 1=1 ") : base + QStringLiteral(" "), kUnpaid, ">", pay,
                          audit);
}

SqlFragment PayableLines::listQuery(const SqlFragment& base, PaymentState pay, AuditState audit,
                                    const QString& orderField, bool descending) const
{
    // orderField goes into the text as it stands, not as a bound value, so it must be an
    // expression over the view's fields.
    const QString order =
        QStringLiteral("Order By ") + orderField + (descending ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    // Users who see all vendors, and any sort other than v.ID, get the plain select with the
    // conditions inline.
    if (user().allVendors || orderField != QLatin1String("v.ID"))
        return SqlFragment(listSelect()) + listCondition(base, pay, audit) + order;
    // Within the user's vendors the lines are found through the vendors, so
    // every one of them is sorted before the first comes: only the keys under
    // `base` are sorted (read from the indexes), and the states, the sums and
    // the overdue days are worked out for the rows fetched. Distinct makes the
    // key set unique, so the server can walk it in order instead of hashing
    // it and sorting whole rows again.
    const SqlFragment keys = SqlFragment(QStringLiteral("Select Distinct v.ID From v_VendorPaymentDetail v "))
        + listCondition(base, PaymentState::All, AuditState::All) + order;
    // The key subquery applies base with both states set to All. The payment and audit states are
    // then applied once, on the outer query over the fetched rows.
    const SqlFragment inKeys = SqlFragment(QStringLiteral("Where v.ID IN (")) + keys + QStringLiteral(") ");
    // The order is repeated outside, because IN does not carry the subquery's order to the outer
    // rows.
    return SqlFragment(listSelect()) + withLineStates(inKeys, kUnpaid, ">", pay, audit) + order;
}

SqlFragment PayableLines::scopeCondition() const
{
    // A user who sees all vendors gets no vendor clause; "Where 1=1" still gives the filter a
    // Where clause to join onto.
    if (user().allVendors)
        return SqlFragment(QStringLiteral("Where 1=1"));
    // VendorScopeSQL's text follows IN directly, so it must give the user's vendor set in a form
    // IN accepts.
    return SqlFragment(QStringLiteral("Where 1=1 And v.Vendor_ID IN ")) + core::VendorScopeSQL(user(), false);
}

Result<LineTotals> PayableLines::totals(const SqlFragment& condition) const
{
    // condition.text follows the From clause, so it must start with Where, as listCondition and
    // scopeCondition do; its params bind in order. lineTotalsOf receives five columns in this
    // order: count, payable, unpaid, applied and written off.
    const QString sql = QStringLiteral("Select Count(*),Sum(") + kPayable + QStringLiteral("),Sum(") + kUnpaid
        + QStringLiteral("),Sum(v.Cost_App),Sum(v.Cost_Balance) From v_VendorPaymentDetail v ") + condition.text;
    Result<Recordset> rs = read(sql, condition.params);
    if (!rs)
        return rs.error();
    return lineTotalsOf(*rs);
}

Result<core::FilterFieldTable> PayableLines::listFilterFields() const
{
    // Both combo lists are read before any field is built, and the first failure is returned.
    Result<QString> companies = core::ReadComboList(db(), QStringLiteral("Select Company_ID,Company_Name From m_Company"));
    if (!companies)
        return companies.error();
    Result<QString> payments = core::ReadComboList(db(), QStringLiteral("Select Payment1 From t_Vendor_Payment1"));
    if (!payments)
        return payments.error();
    return core::FilterFieldTable{
        core::FilterFieldRow("v.Company_ID", "公司代号", "STRING", companies.value()),
        core::FilterFieldRow("v.Vendor_Name", "供应商名称", "STRING", {}, {}, "包含"),
        core::FilterFieldRow("v.Start_Date", "开始日期", "DATE"),
        core::FilterFieldRow("v.End_Date", "结束日期", "DATE"),
        core::FilterFieldRow("v.Purchase_ID", "媒介单号", "STRING"),
        core::FilterFieldRow("v.Order_ID", "客户单号", "STRING"),
        core::FilterFieldRow("v.Deadline", "应付日期", "DATE"),
        core::FilterFieldRow("v.Payment1", "付款项目", "STRING", payments.value()),
    };
}

const LineAudit& payableAudit()
{
    // The static is built on first use. Each pair names a table checked on unaudit and the message
    // returned when a line appears in that table.
    static const LineAudit side{
        QStringLiteral("ad_Purchase_Payment"),
        QStringLiteral("Purchase_ID"),
        &FinanceLine::purchaseId,
        {{QStringLiteral("fa_Vendor_Alter_Detail"), QStringLiteral("所选应付款存在调整数据,不能取消审核!")},
         {QStringLiteral("fa_Vendor_Balance_Detail"), QStringLiteral("所选应付款存在销帐数据,不能取消审核!")}},
    };
    return side;
}

Status PayableLines::audit(const QList<FinanceLine>& lines) const
{
    // Audit and unaudit share the same side description and differ only in the flag.
    return setLinesAudit(db(), payableAudit(), lines, true);
}

Status PayableLines::unaudit(const QList<FinanceLine>& lines) const
{
    return setLinesAudit(db(), payableAudit(), lines, false);
}

Result<Recordset> PayableLines::applications(qint64 lineId) const
{
    // Ordered by App_ID, so one line's applications list in number order.
    return read(QStringLiteral("Select A.Pay_Date,A.App_ID,A.Create_User,A.Create_Date,D.Cost,D.Remark,A.Status"
                               " From fa_Vendor_App A Inner Join fa_Vendor_App_Detail D ON A.App_ID=D.App_ID"
                               " Where D.ID=? Order By A.App_ID"),
                {lineId});
}

Result<Recordset> PayableLines::voucherAllocations(qint64 lineId) const
{
    // The voucher's own date, document number and amount fill the columns
    // beside the allocation's.
    return read(QStringLiteral("Select B.Balance_ID,B.Balance_Date,D.Remark,D.Cost,B.Pay_User,B.Status,"
                               "B.Balance_Date As Date1,B.Document_No,B.Cost As Voucher_Cost"
                               " From fa_Vendor_Balance B Inner Join fa_Vendor_Balance_Detail D"
                               " ON B.Balance_ID=D.Balance_ID Where D.ID=? Order By B.Balance_ID"),
                {lineId});
}

bool deletePayableAdjustment(Database& db, const QVariant& key, DbError* error)
{
    // The key is read as a 64-bit number. The Status error is copied into the DbError only when
    // the caller passed one.
    const Status s = deletePayableAdjustmentInTransaction(db, key.toLongLong());
    if (!s && error) {
        error->text = s.error().text;
        error->connectionLost = s.error().connectionLost;
    }
    return s.ok();
}

} // namespace k7::receivables
