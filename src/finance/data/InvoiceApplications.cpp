/*
 * Issues an invoice on a stored invoice application and takes the issue back, both as status
 * changes run through FinanceDocumentStore with the invoice kind. The Lock right, the transaction
 * and the log row therefore come from that store. save checks only what the user changed inside
 * the change's transaction, and clearIssue blanks every issue column and sets the status back to
 * 0. receiptLines lists a receipt's lines that are still left to invoice.
 */
#include "finance/data/InvoiceApplications.h"

#include "finance/data/FinanceDocuments.h"

namespace k7::receivables {

namespace {

const QString kNoLock = QStringLiteral("您没有开票的权限!");

// The issue dialog's log row, whether it issued or took the issue back.
QString issueLogText(qint64 invoiceId, const QString& invoiceNo)
{
    // Both the issue and its clearing through save log the number the caller passed.
    return QStringLiteral("申请单号:%1,发票号码:%2").arg(invoiceId).arg(invoiceNo);
}

// The issue is a status change of the application document.
FinanceDocumentStore invoiceDocuments(Database& db, const UserContext& user)
{
    return FinanceDocumentStore(db, user, invoiceKind());
}

} // namespace

Result<bool> InvoiceIssueStore::hasLock() const
{
    return invoiceDocuments(db(), user()).hasLock();
}

Result<InvoiceIssue> InvoiceIssueStore::load(qint64 invoiceId) const
{
    auto rs = readOne(QStringLiteral("Select Invoice_No, Invoice_Date, Invoice_Remark, Audit_User, Audit_Date, Status "
                                     "From fa_Client_Invoice Where Invoice_ID = ?"),
                      {invoiceId});
    if (!rs)
        return rs.error();
    InvoiceIssue i;
    // Only status 1 loads as issued, and any other status loads as not issued.
    i.issued = rs->value(0, QStringLiteral("Status")).toInt() == 1;
    i.invoiceNo = rs->text(0, QStringLiteral("Invoice_No"));
    i.invoiceDate = rs->text(0, QStringLiteral("Invoice_Date"));
    i.remark = rs->text(0, QStringLiteral("Invoice_Remark"));
    i.auditUser = rs->text(0, QStringLiteral("Audit_User"));
    i.auditDate = rs->text(0, QStringLiteral("Audit_Date"));
    return i;
}

const DocumentText& issuedInvoiceNumber()
{
    // save holds typed text to these widths through textTooLong and RawText: 50 for the number,
    // 500 for the remark.
    static const DocumentText t{QStringLiteral("Invoice_No"), 50, QStringLiteral("发票号码")};
    return t;
}

const DocumentText& issuedInvoiceRemark()
{
    static const DocumentText t{QStringLiteral("Invoice_Remark"), 500, QStringLiteral("发票说明")};
    return t;
}

Status InvoiceIssueStore::save(qint64 invoiceId, const InvoiceIssue& issue) const
{
    if (issue.issued && issue.invoiceNo.isEmpty())
        return StoreError::refused(QStringLiteral("发票号码不能为空!"), QStringLiteral("Invoice_No"));
    // Saving as not issued takes the clearing path with the edit log action instead of the status
    // change below.
    if (!issue.issued)
        return clearIssue(invoiceId, QStringLiteral("编辑"), issueLogText(invoiceId, issue.invoiceNo));
    StatusChange c;
    c.columns = {QStringLiteral("Invoice_No"), QStringLiteral("Invoice_Date"), QStringLiteral("Status"),
                 QStringLiteral("Audit_User"), QStringLiteral("Audit_Date"), QStringLiteral("Invoice_Remark")};
    // Values pair with columns by position, so status 1 is third, and the check replaces the dates
    // at indexes 1 and 4 before the write.
    c.values = {issue.invoiceNo, issue.invoiceDate, 1, issue.auditUser, issue.auditDate, issue.remark};
    c.noLock = kNoLock;
    c.logAction = QStringLiteral("编辑");
    c.logText = issueLogText(invoiceId, issue.invoiceNo);
    // Inside the change's transaction: a value the application holds
    // unchanged passes, only what the user changed is held to its column.
    c.check = [&]() -> Status {
        // The lambda captures c, issue and invoiceId by reference, so it relies on changeStatus
        // calling it before save returns, and the dates it binds land in the c.values the change
        // writes.
        StoredOnce stored(db(), QStringLiteral("fa_Client_Invoice"),
                          {issuedInvoiceNumber().column, QStringLiteral("Invoice_Date"), QStringLiteral("Audit_Date"),
                           issuedInvoiceRemark().column},
                          SqlFragment(QStringLiteral("Invoice_ID = ?"), {invoiceId}));
        // Each row holds a refusal worked out in advance with its column, type and typed value,
        // and stored.refuse decides from the stored value whether that refusal stands.
        const struct {
            QString why, column;
            ColumnType type;
            const QString* value;
        } checks[] = {
            {textTooLong(issue.invoiceNo, issuedInvoiceNumber().width, issuedInvoiceNumber().field),
             issuedInvoiceNumber().column, RawText(issuedInvoiceNumber().width), &issue.invoiceNo},
            {refusalOf(Date(), issue.invoiceDate, QStringLiteral("发票日期")), QStringLiteral("Invoice_Date"), Date(),
             &issue.invoiceDate},
            {refusalOf(Date(), issue.auditDate, QStringLiteral("经办日期")), QStringLiteral("Audit_Date"), Date(),
             &issue.auditDate},
            {textTooLong(issue.remark, issuedInvoiceRemark().width, issuedInvoiceRemark().field),
             issuedInvoiceRemark().column, RawText(issuedInvoiceRemark().width), &issue.remark},
        };
        // The first refusal stops the loop, so the number is judged before the dates and the
        // remark.
        for (const auto& check : checks)
            if (Status s = stored.refuse(check.why, check.column, check.type, *check.value); !s)
                return s;
        // The days as judged, which the change then writes: without the
        // blanks around them, or as the application holds them.
        c.values[1] = stored.bound(QStringLiteral("Invoice_Date"), Date(), issue.invoiceDate);
        c.values[4] = stored.bound(QStringLiteral("Audit_Date"), Date(), issue.auditDate);
        return ok();
    };
    return invoiceDocuments(db(), user()).changeStatus(invoiceId, c);
}

Status InvoiceIssueStore::takeBack(qint64 invoiceId) const
{
    return clearIssue(invoiceId, QStringLiteral("改变状态"), QStringLiteral("取消开具发票信息"));
}

Status InvoiceIssueStore::clearIssue(qint64 invoiceId, const QString& logAction, const QString& logText) const
{
    StatusChange c;
    c.columns = {QStringLiteral("Invoice_No"), QStringLiteral("Invoice_Date"), QStringLiteral("Audit_User"),
                 QStringLiteral("Audit_Date"), QStringLiteral("Invoice_Remark"), QStringLiteral("Status")};
    // Every issue column is cleared to an empty string and the status set to 0, with no check
    // attached.
    c.values = {QString(), QString(), QString(), QString(), QString(), 0};
    c.noLock = kNoLock;
    c.logAction = logAction;
    c.logText = logText;
    return invoiceDocuments(db(), user()).changeStatus(invoiceId, c);
}

Result<ReceiptInvoiceLines> InvoiceIssueStore::receiptLines(qint64 balanceId) const
{
    ReceiptInvoiceLines out;
    auto head = read(QStringLiteral("Select C.Client_ID, C.Client_Name From crm_Client C Inner Join fa_Client_Balance B "
                                    "On C.Client_ID = B.Client_ID Where B.Balance_ID = ?"),
                     {balanceId});
    if (!head)
        return head.error();
    // An unknown receipt gives an empty result rather than an error.
    if (head->empty())
        return out;
    out.clientId = head->value(0, 0).toInt();
    out.clientName = head->text(0, 1);
    // A line qualifies while Cost + Cost_Alter - Cost_Bad - Cost_Invoice is above 0. For example,
    // 1000 + 0 - 100 - 900 = 0 drops the line, while 1000 - 100 - 800 = 100 keeps it.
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
