#pragma once
#include "core/FilterFields.h"
#include "finance/data/FinanceDocuments.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace k7::receivables {

struct WriteOffKind;

// One sum of money that changes hands with a party: a client's receipt
// (fa_Client_Balance) or a payment voucher to a vendor (fa_Vendor_Balance).
struct CashDocument {
    qint64 balanceId = 0;  // 0 until the first save numbers it
    qint64 partyId = 0;    // the client or the vendor; fixed once saved
    QString partyName;
    QString balanceDate;   // yyyymmdd
    QString accountKind, payKind;
    Money cost;            // the amount, above zero
    Money costBalance;     // 已核销金额: the sum of its write-off lines
    QString payUser, payUserName;
    QString documentNo, remark;
    Held<int> status = 0;  // as stored: one that cannot be read is no state
};
using Receipt = CashDocument;

// What differs between the two kinds of cash document.
struct CashDocumentKind {
    QString program;         // of the log rows: "Receive", "Pay"
    QString table;           // fa_Client_Balance
    QString lineTable;       // its write-off lines
    QString partyColumn;     // Client_ID, in the header
    QString partyTable;      // crm_Client, keyed by partyColumn
    QString partyNameColumn; // Client_Name
    QString logText;         // "入帐单号[%1] 客户名称[%2]"
    QString amountLabel;     // "收款金额": how a message names the amount
    QString dateLabel;       // "入帐日期": how a message names the date
    QString noParty, noAmount, noHandler;  // the check's messages
    QString belowWrittenOff;  // "...(%1)!": the amount under the lines' sum
    QString audited;          // the deletion's refusal of an audited document
    QStringList alsoDeleted;  // tables whose rows of the document go with it
};

const CashDocumentKind& receiptKind();

// The texts of a cash document a user types, as its table holds them: the
// accounting voucher number and the remark.
const DocumentText& cashDocumentNumber();
const DocumentText& cashRemark();

struct CashDocumentLoaded {
    CashDocument document;
    std::optional<StoreError> logError;  // the "浏览" row failed
};
using ReceiptLoaded = CashDocumentLoaded;

struct CashDocumentSaved {
    qint64 balanceId = 0;
    bool created = false;
    std::optional<StoreError> logError;
};
using ReceiptSaved = CashDocumentSaved;

// "入帐单号[n] 客户名称[name]": the description of the receipt's log rows.
QString receiptLogText(qint64 balanceId, const QString& clientName);

class CashDocumentStore : public Store {
public:
    CashDocumentStore(Database& db, UserContext user, const CashDocumentKind& kind)
        : Store(db, std::move(user)), m_kind(kind) {}

    // The document with its party's and handler's names; Missing when gone.
    Result<CashDocumentLoaded> load(qint64 balanceId) const;
    Result<QStringList> accountKinds() const;
    Result<QStringList> payKinds() const;

    // The first refused field in the dialog's order, Refused with the field's
    // column; none when the document may be saved. What the columns cannot
    // hold as given (a date that is no day, an amount with more than two
    // decimals or beyond what can be held, a text beyond its column) is
    // refused, never rounded or cut, unless the stored document holds it
    // unchanged: only what the user changed is held to its column.
    std::optional<StoreError> check(const CashDocument& r) const;
    // What a kind writes with its header inside the saving transaction
    // (a voucher's invoices), given the document's number.
    using Also = std::function<Status(Database& db, qint64 number)>;
    // Checks the document (check) inside the saving transaction, then
    // numbers a new document (yyyymm of the user's day and a serial of the
    // month, drawn inside the transaction), or updates an existing one whose
    // party stays. The written-off sum is taken from the lines, and the
    // amount may not go below it.
    Result<CashDocumentSaved> save(const CashDocument& r, const Also& also = {}) const;

    const CashDocumentKind& kind() const { return m_kind; }

private:
    // check() against `stored`, the document's stored row, whose judgement
    // the save's statement binds.
    std::optional<StoreError> check(const CashDocument& r, StoredOnce& stored) const;
    StoredOnce storedRow(const CashDocument& r) const;

    const CashDocumentKind& m_kind;
};

class ReceiptStore : public CashDocumentStore {
public:
    ReceiptStore(Database& db, UserContext user) : CashDocumentStore(db, std::move(user), receiptKind()) {}
    static const QString Program;  // "Receive"
};

// A cash document's deletion: the document with its write-off lines (and the
// kind's other rows) in one transaction, or Refused with the reason (an
// audited document stays, and so does one whose amounts hold a line within
// the write-off's limits). It reaches only its kind's tables.
Status deleteCashDocument(Database& db, const CashDocumentKind& kind, const WriteOffKind& lines, qint64 balanceId);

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
