#pragma once
// What invoice applications add to the line documents: the issue record
// (number, date, remark, handler) written only with the Lock right, and
// the lines of a receipt an application starts from.
#include "platform/store/Store.h"
#include "finance/data/FinanceDocuments.h"

#include <QString>
#include <vector>

namespace k7::receivables {

struct InvoiceIssue {
    bool issued = false;
    QString invoiceNo, invoiceDate, remark, auditUser, auditDate;  // dates yyyymmdd
};

// The lines of a receipt an application is made over: its client and the
// receivable lines it wrote off that still have something not invoiced.
struct ReceiptInvoiceLines {
    int clientId = 0;
    QString clientName;
    std::vector<qint64> lineIds;
};

// The issue's texts as the application's table holds them.
const DocumentText& issuedInvoiceNumber();
const DocumentText& issuedInvoiceRemark();

class InvoiceIssueStore : public Store {
public:
    using Store::Store;
    // The group holds the Lock right of "ClientInvoice".
    Result<bool> hasLock() const;
    Result<InvoiceIssue> load(qint64 invoiceId) const;
    // Issues (or, with `issued` false, takes back) under the Lock right;
    // the application must still exist. A text beyond its column or a date
    // that is no day is refused, unless the application holds it unchanged.
    // Logs "编辑" either way, as the issue dialog saves it.
    Status save(qint64 invoiceId, const InvoiceIssue& issue) const;
    // 取消确认: empties the issue and sets the application applied again. Logs "改变状态".
    Status takeBack(qint64 invoiceId) const;
    Result<ReceiptInvoiceLines> receiptLines(qint64 balanceId) const;

private:
    Status clearIssue(qint64 invoiceId, const QString& logAction, const QString& logText) const;
};

} // namespace k7::receivables
