#pragma once
#include "core/FilterFields.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace k7::receivables {

// One sum of money received from a client (fa_Client_Balance).
struct Receipt {
    qint64 balanceId = 0;  // 0 until the first save numbers it
    int clientId = 0;
    QString clientName;
    QString balanceDate;   // yyyymmdd
    QString accountKind, payKind;
    Money cost;            // 收款金额, above zero
    Money costBalance;     // 已核销金额: the sum of its write-off lines
    QString payUser, payUserName;
    QString documentNo, remark;
    int status = 0;
};

struct ReceiptLoaded {
    Receipt receipt;
    std::optional<StoreError> logError;  // the "浏览" row failed
};

struct ReceiptSaved {
    qint64 balanceId = 0;
    bool created = false;
    std::optional<StoreError> logError;
};

// "入帐单号[n] 客户名称[name]": the description of the receipt's log rows.
QString receiptLogText(qint64 balanceId, const QString& clientName);

class ReceiptStore : public Store {
public:
    using Store::Store;
    static const QString Program;  // "Receive"

    // The receipt with its client's and handler's names; Missing when gone.
    Result<ReceiptLoaded> load(qint64 balanceId) const;
    Result<QStringList> accountKinds() const;
    Result<QStringList> payKinds() const;

    // The first refused field in the dialog's order, Refused with the field's
    // column; none when the receipt may be saved.
    std::optional<StoreError> check(const Receipt& r) const;
    // Numbers a new receipt (yyyymm of the user's day and a serial of the
    // month, drawn inside the transaction), or updates an existing one whose
    // client stays. The written-off sum is taken from the lines, and the
    // amount may not go below it.
    Result<ReceiptSaved> save(const Receipt& r) const;
};

// The receipt list's deletion: the receipt and its write-off lines in one
// transaction, or Refused with the reason (an audited receipt stays).
// Own to receipts: a payment voucher of the same number is never touched.
Status deleteReceipt(Database& db, qint64 balanceId);

// The receipt list: one row per receipt (alias P, its client C) with the
// whole invoiced amounts of the lines it wrote off; the list frame adds the
// client scope, the filter and the order.
SqlFragment receiptListSelect();
QHash<QString, QString> receiptListOrderBy();
core::FilterFieldTable receiptFilterFields();

} // namespace k7::receivables
