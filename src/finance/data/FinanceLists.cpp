/*
 * Builds the SQL pieces the finance document lists share, chosen by the kind. Payable kinds read
 * fa_Vendor_App joined to sms_Vendor, invoice-rule kinds read fa_Client_Invoice, and every other
 * kind reads its own header table through the kind's column names. The select, the scope
 * condition, the order keys and the filter rows are built separately but use the same aliases, P
 * for the document and C for the party. An order key or filter column therefore has to name a
 * column under those aliases.
 */
#include "finance/data/FinanceLists.h"

#include "core/RowScopes.h"

namespace k7::receivables {

namespace {

// The user picker offered by every creating-user and auditing-user filter row, shared by all
// kinds.
const QString kUserPick = QStringLiteral(
    "Select User_ID As 人员代号,User_Name As 人员名称,Dept_ID As 所属部门,Remark As 备注 From sys_User");

} // namespace

SqlFragment financeListSelect(const DocumentKind& kind)
{
    // Side is tested before rule, so a payable kind takes this select whatever its rule.
    if (kind.side == LineSide::Payable)
        return SqlFragment(QStringLiteral(
            "Select P.App_ID, P.Create_Date, P.Cost, P.Pay_Kind, P.Status, P.Remark, C.Vendor_Name, P.Create_User, "
            "P.Pay_Date From fa_Vendor_App P Inner Join sms_Vendor C ON P.Vendor_ID=C.Vendor_ID "));
    if (kind.rule == LineRule::Invoice)
        return SqlFragment(QStringLiteral(
            "Select P.Invoice_ID, P.Invoice_Date, P.Cost, P.Invoice_Type, P.Status, P.Remark, C.Client_Name, "
            "P.Create_User, P.Create_Date, P.Invoice_No, P.Summary "
            "From fa_Client_Invoice P Inner Join crm_Client C ON P.Client_ID=C.Client_ID "));
    // The kind's names fill the placeholders in order: %1 the key column, %2 the date column, %3
    // the kind column, %4 the header table.
    return SqlFragment(QStringLiteral("Select P.%1, P.%2, P.Cost, P.%3, P.Remark, C.Client_Name, P.Create_User, "
                                      "P.Create_Date From %4 P Inner Join crm_Client C ON P.Client_ID=C.Client_ID ")
                           .arg(kind.keyColumn, kind.dateColumn, kind.kindColumn, kind.table));
}

SqlFragment financeListCondition(const UserContext& user)
{
    const SqlFragment scope = core::ClientScopeCondition(user, QStringLiteral("P.Client_ID"));
    // With no scope the fragment stays empty rather than a bare "Where "; otherwise it ends in a
    // space so more text can follow.
    if (scope.isEmpty())
        return {};
    return SqlFragment(QStringLiteral("Where ")) + scope + QStringLiteral(" ");
}

QHash<QString, QString> financeListOrderBy(const DocumentKind& kind)
{
    // Fixed column names sort under P, and Vendor_Name sorts by the joined vendor table.
    if (kind.side == LineSide::Payable)
        return listOrderBy(QStringLiteral("P."),
                           {"App_ID", "Cost", "Pay_Date", "Pay_Kind", "Create_Date", "Create_User", "Status", "Remark"},
                           {{QStringLiteral("Vendor_Name"), QStringLiteral("C.Vendor_Name")}});
    // Invoice-rule lists sort by fixed invoice columns, and other kinds take their key, date and
    // kind column names from the kind, matching what financeListSelect reads.
    const QStringList own = kind.rule == LineRule::Invoice
                                ? QStringList{kind.keyColumn, QStringLiteral("Create_Date"), QStringLiteral("Cost"),
                                              QStringLiteral("Invoice_Type"), QStringLiteral("Summary"),
                                              QStringLiteral("Status"), QStringLiteral("Invoice_No"),
                                              QStringLiteral("Invoice_Date"), QStringLiteral("Create_User"),
                                              QStringLiteral("Remark")}
                                : QStringList{kind.keyColumn, kind.dateColumn, QStringLiteral("Cost"), kind.kindColumn,
                                              QStringLiteral("Create_User"), QStringLiteral("Create_Date"),
                                              QStringLiteral("Remark")};
    return listOrderBy(QStringLiteral("P."), own, {{QStringLiteral("Client_Name"), QStringLiteral("C.Client_Name")}});
}

// Own columns are inserted first and the `other` pairs after them, so a key present in both ends
// up with the `other` expression. For example, prefix "P." with own {"Cost"} gives Cost ->
// "P.Cost".
QHash<QString, QString> listOrderBy(const QString& prefix, const QStringList& own,
                                    const QList<std::pair<QString, QString>>& other)
{
    QHash<QString, QString> o;
    for (const QString& c : own)
        o.insert(c, prefix + c);
    for (const auto& [key, expression] : other)
        o.insert(key, expression);
    return o;
}

core::FilterFieldTable financeFilterFields(const DocumentKind& kind)
{
    using core::FilterFieldRow;
    core::FilterFieldTable t;
    if (kind.side == LineSide::Payable) {
        t << FilterFieldRow(QStringLiteral("P.Vendor_ID"), QStringLiteral("供应商代号"), QStringLiteral("STRING"));
        t << FilterFieldRow(QStringLiteral("C.Vendor_Name"), QStringLiteral("供应商"), QStringLiteral("STRING"), {}, {},
                            QStringLiteral("包含"));
        t << FilterFieldRow(QStringLiteral("P.Pay_Date"), QStringLiteral("付款日期"), QStringLiteral("DATE"));
        t << FilterFieldRow(QStringLiteral("P.Cost"), QStringLiteral("申请金额"), QStringLiteral("CURR"));
        t << FilterFieldRow(QStringLiteral("P.Pay_Kind"), QStringLiteral("付款方式"), QStringLiteral("STRING"));
        t << FilterFieldRow(QStringLiteral("P.Status"), QStringLiteral("审核状态"), QStringLiteral("NUMBER"),
                            QStringLiteral(" |0|1|"));
        t << FilterFieldRow(QStringLiteral("P.Create_User"), QStringLiteral("申请人员"), QStringLiteral("STRING"), {}, kUserPick);
        t << FilterFieldRow(QStringLiteral("P.Audit_User"), QStringLiteral("审核人员"), QStringLiteral("STRING"), {}, kUserPick);
        return t;
    }
    // The client key is filtered as a number, while the payable vendor key above is a string.
    t << FilterFieldRow(QStringLiteral("P.Client_ID"), QStringLiteral("客户代号"), QStringLiteral("NUMBER"));
    t << FilterFieldRow(QStringLiteral("C.Client_Name"), QStringLiteral("客户名称"), QStringLiteral("STRING"), {}, {},
                        QStringLiteral("包含"));
    // Invoice-rule kinds return here, so the date, amount and kind rows below belong only to the
    // remaining kinds.
    if (kind.rule == LineRule::Invoice) {
        t << FilterFieldRow(QStringLiteral("P.Invoice_Date"), QStringLiteral("发票日期"), QStringLiteral("DATE"));
        t << FilterFieldRow(QStringLiteral("P.Cost"), QStringLiteral("发票金额"), QStringLiteral("CURR"));
        t << FilterFieldRow(QStringLiteral("P.Invoice_Type"), QStringLiteral("发票类型"), QStringLiteral("STRING"));
        t << FilterFieldRow(QStringLiteral("P.Status"), QStringLiteral("审核状态"), QStringLiteral("NUMBER"),
                            QStringLiteral(" |0|1|"));
        t << FilterFieldRow(QStringLiteral("P.Create_User"), QStringLiteral("建立人员"), QStringLiteral("STRING"), {}, kUserPick);
        t << FilterFieldRow(QStringLiteral("P.Audit_User"), QStringLiteral("审核人员"), QStringLiteral("STRING"), {}, kUserPick);
        return t;
    }
    // Both lists call the date row 调整日期.
    t << FilterFieldRow(QStringLiteral("P.") + kind.dateColumn, QStringLiteral("调整日期"), QStringLiteral("DATE"));
    // The amount and kind labels come from the kind, unlike the fixed date label above.
    t << FilterFieldRow(QStringLiteral("P.Cost"), kind.amountLabel, QStringLiteral("CURR"));
    t << FilterFieldRow(QStringLiteral("P.") + kind.kindColumn, kind.kindLabel, QStringLiteral("STRING"));
    // Only WriteOff kinds get a status row here, and unlike the other status rows it also passes
    // an operator argument.
    if (kind.rule == LineRule::WriteOff)
        t << FilterFieldRow(QStringLiteral("P.Status"), QStringLiteral("审核状态"), QStringLiteral("NUMBER"),
                            QStringLiteral(" |0|1|"), {}, QStringLiteral("等于"));
    t << FilterFieldRow(QStringLiteral("P.Create_User"), QStringLiteral("建立人员"), QStringLiteral("STRING"), {}, kUserPick);
    t << FilterFieldRow(QStringLiteral("P.Audit_User"), QStringLiteral("审核人员"), QStringLiteral("STRING"), {}, kUserPick);
    return t;
}

} // namespace k7::receivables
