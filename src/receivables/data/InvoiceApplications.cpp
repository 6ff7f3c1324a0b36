/*
 * Issues and takes back invoices on client invoice applications, and gathers a receipt's lines
 * that can still be invoiced. `save` and `takeBack` first check the fourth character of the
 * "ClientInvoice" rights through `hasLock`. They then update fa_Client_Invoice by id, report
 * missing when no row changed, and write a log entry. `load` reads the issue fields;
 * `receiptLines` reads the receipt's client and then its lines that are still open.
 */
#include "receivables/data/InvoiceApplications.h"

#include "core/AccessStore.h"

namespace k7::receivables {

namespace {
const QString kProgram = QStringLiteral("ClientInvoice");
}

Result<bool> InvoiceIssueStore::hasLock() const
{
    auto r = core::AccessStore(db(), user()).programRights(kProgram);
    if (!r)
        return r.error();
    // Rights shorter than four characters give no lock. For example, "1101" gives true from its
    // '1', and "110" gives false.
    return r->size() >= 4 && r->at(3) != QLatin1Char('0');
}

Result<InvoiceIssue> InvoiceIssueStore::load(qint64 invoiceId) const
{
    auto rs = readOne(QStringLiteral("Select Invoice_No, Invoice_Date, Invoice_Remark, Audit_User, Audit_Date, Status "
                                     "From fa_Client_Invoice Where Invoice_ID = ?"),
                      {invoiceId});
    if (!rs)
        return rs.error();
    InvoiceIssue i;
    // Only a Status of 1 counts as issued.
    i.issued = rs->value(0, QStringLiteral("Status")).toInt() == 1;
    i.invoiceNo = rs->text(0, QStringLiteral("Invoice_No"));
    i.invoiceDate = rs->text(0, QStringLiteral("Invoice_Date"));
    i.remark = rs->text(0, QStringLiteral("Invoice_Remark"));
    i.auditUser = rs->text(0, QStringLiteral("Audit_User"));
    i.auditDate = rs->text(0, QStringLiteral("Audit_Date"));
    return i;
}

Status InvoiceIssueStore::save(qint64 invoiceId, const InvoiceIssue& issue) const
{
    auto lock = hasLock();
    if (!lock)
        return lock.error();
    if (!*lock)
        return StoreError::refused(QStringLiteral("您没有开票的权限!"));
    // An issue without a number is refused before any write, and the refusal names the Invoice_No
    // field.
    if (issue.issued && issue.invoiceNo.isEmpty())
        return StoreError::refused(QStringLiteral("发票号码不能为空!"), QStringLiteral("Invoice_No"));
    DbError e;
    int n = 0;
    // Issuing writes every field and sets Status 1. Not issuing blanks them and sets Status 0, as
    // `takeBack` does.
    const bool ok = issue.issued
                        ? db().exec(QStringLiteral("Update fa_Client_Invoice Set Invoice_No = ?, Invoice_Date = ?, Status = 1, "
                                                   "Audit_User = ?, Audit_Date = ?, Invoice_Remark = ? Where Invoice_ID = ?"),
                                    {issue.invoiceNo, issue.invoiceDate, issue.auditUser, issue.auditDate, issue.remark,
                                     invoiceId},
                                    &e, &n)
                        : db().exec(QStringLiteral("Update fa_Client_Invoice Set Invoice_No = '', Invoice_Date = '', "
                                                   "Audit_User = '', Audit_Date = '', Invoice_Remark = '', Status = 0 "
                                                   "Where Invoice_ID = ?"),
                                    {invoiceId}, &e, &n);
    if (!ok)
        return StoreError::database(e);
    // No changed row means no application with that id.
    if (n == 0)
        return StoreError::missing();
    (void)writeLog(kProgram, QString::number(invoiceId), QStringLiteral("编辑"),
                   QStringLiteral("申请单号:%1,发票号码:%2").arg(invoiceId).arg(issue.invoiceNo));
    // The log result is discarded above, so the call succeeds even when logging fails.
    return k7::ok();
}

Status InvoiceIssueStore::takeBack(qint64 invoiceId) const
{
    auto lock = hasLock();
    if (!lock)
        return lock.error();
    if (!*lock)
        return StoreError::refused(QStringLiteral("您没有开票的权限!"));
    DbError e;
    int n = 0;
    if (!db().exec(QStringLiteral("Update fa_Client_Invoice Set Invoice_No = '', Invoice_Date = '', Audit_User = '', "
                                  "Audit_Date = '', Invoice_Remark = '', Status = 0 Where Invoice_ID = ?"),
                   {invoiceId}, &e, &n))
        return StoreError::database(e);
    if (n == 0)
        return StoreError::missing();
    (void)writeLog(kProgram, QString::number(invoiceId), QStringLiteral("改变状态"), QStringLiteral("取消开具发票信息"));
    return k7::ok();
}

Result<ReceiptInvoiceLines> InvoiceIssueStore::receiptLines(qint64 balanceId) const
{
    ReceiptInvoiceLines out;
    auto head = read(QStringLiteral("Select C.Client_ID, C.Client_Name From crm_Client C Inner Join fa_Client_Balance B "
                                    "On C.Client_ID = B.Client_ID Where B.Balance_ID = ?"),
                     {balanceId});
    if (!head)
        return head.error();
    // A receipt that is not found, or whose client is not found, gives an empty result without an
    // error.
    if (head->empty())
        return out;
    out.clientId = head->value(0, 0).toInt();
    out.clientName = head->text(0, 1);
    // Only this receipt's detail lines still open are kept. For example, Cost 1000, Alter 0, Bad 0
    // and Invoice 1000 gives 0 and is left out. Lines run by order, then deadline.
    auto lines = read(QStringLiteral("Select v.ID From v_OrderPaymentDetail v Where Exists (Select * From "
                                     "fa_Client_Balance_Detail D Where D.Balance_ID = ? And D.ID = v.ID) "
                                     "And v.Cost+v.Cost_Alter-v.Cost_Bad-v.Cost_Invoice > 0 Order By v.Order_ID, v.Deadline"),
                      {balanceId});
    if (!lines)
        return lines.error();
    for (int r = 0; r < lines->size(); ++r)
        out.lineIds.push_back(lines->value(r, 0).toLongLong());
    return out;
}

} // namespace k7::receivables
