#pragma once
// The line documents over finance lines (adjustments, bad debts, invoice
// applications over receivable lines; payment applications over payable
// lines): one store for every kind, told apart by a DocumentKind.
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace k7::receivables {

// What a finance line may hold of one kind of document amount: `excess`,
// an expression over the line's row v of `view`, may not be left above 0
// by a save or delete that moved a document's amount on the line towards
// it. `sign` tells how a document's amounts move it: +1 they add to it
// (paid, applied for, written off), -1 they take from it (an adjustment
// raises what the line owes).
struct LineLimit {
    QString source;  // the lines' own table, locked while they are checked
    QString view;    // the lines with their sums (alias v)
    QString excess;  // over v: "v.Cost_App - (v.Cost + v.Cost_Alter)"
    int sign = 1;

    bool isEmpty() const { return excess.isEmpty(); }
};

// A limit a kind of document holds its lines to, with the refusal of a line
// the change left beyond it: a line the document holds, one a save took
// out of it, one its deletion took away.
struct HeldLimit {
    LineLimit limit;
    QString held;
    QString removed;
    QString deleted;
};

// What a line amount is checked against, and how.
enum class LineRule {
    Adjust,    // signed; the outstanding amount after it may not fall below 0
    WriteOff,  // 0 < amount <= outstanding
    Invoice,   // 0 < amount <= not invoiced
};

// Which lines a kind stands on: the client's receivable lines or the
// vendor's payable lines.
enum class LineSide { Receivable, Payable };

// A text column of a document that a user types into: the characters it
// holds, and how a message names it.
struct DocumentText {
    QString column;  // "Remark"
    int width = 0;
    QString field;   // "备注"
};

// The header's remark and a line's, as every kind's tables hold them.
const DocumentText& headerRemark();
const DocumentText& lineRemark();

// Everything that differs between the kinds of line document.
struct DocumentKind {
    QString programId;     // rights, log, log viewer
    QString table;         // header table
    QString detailTable;   // line table
    QString keyColumn;     // the number, yyyymm + four digits
    QString dateColumn;    // the document's date; empty: the creation date stands for it
    QString kindColumn;    // the kind stored with the header
    QString kindListSql;   // the drop-down list of kinds
    QString numberLabel;   // "调帐单号" (log descriptions, labels)
    QString dateLabel;     // "调帐日期"
    QString kindLabel;     // "调帐类型"
    QString amountLabel;   // "调帐金额" (header)
    QString lineAmountHeader;  // "调整金额" (the grid's amount column)
    QString openHeader;    // "未收金额" (the grid's amount the line is checked against)
    QString caption;       // the dialog's caption
    QString listCaption;   // the list window's caption
    QString filterCaption;  // the list's filter dialog caption
    QString noClient;      // "调整客户不能不空!"
    QString zeroAmount;    // "调整金额不能为0!"
    QString zeroLine;      // a line without an amount; empty: zeroAmount
    QString overLimit;     // "调整后余额不能小于0!"
    QString negative;      // a line amount below 0; empty: allowed
    LineRule rule = LineRule::Adjust;
    // Refuses the save of a stored document whose status is not 0 (empty:
    // the status does not matter).
    QString statusLocked;
    // Further text columns of the header, written on insert and update.
    std::vector<DocumentText> extraColumns;

    // The side: party, lines view and the table the lines are locked by.
    LineSide side = LineSide::Receivable;
    QString partyColumn;    // Client_ID
    QString partyLabel;     // "客户名称"
    QString partyNameSql;   // the party's name by key
    QString lineView;       // v_OrderPaymentDetail
    QString lineSource;     // ad_Order_Payment
    QString appliedColumn;  // what the Invoice rule subtracts: Cost_Invoice
    QString lineLabel;      // "应收款明细" (messages on a line gone)
    QString partyMismatch;  // "所选订单客户必须一致!"

    // Every limit the kind's amounts move, checked by every save and delete
    // once its rows are written (checkLineLimits).
    std::vector<HeldLimit> limits;
};

const DocumentKind& adjustmentKind();
const DocumentKind& badDebtKind();
const DocumentKind& invoiceKind();
// Payment applications (fa_Vendor_App) over payable lines.
const DocumentKind& paymentApplicationKind();
// Vendor adjustments (fa_Vendor_Alter) over payable lines.
const DocumentKind& payableAdjustmentKind();

// One line of a document: the receivable line, what the dialog shows of it,
// and the amount entered.
struct DocumentLine {
    qint64 id = 0;  // ad_Order_Payment.ID (ad_Purchase_Payment.ID on the payables side)
    // The order the line was read under, which the save holds a receivable
    // line to (a payable line to its purchase order); empty: only the
    // party holds it.
    QString orderId;
    QString startDate, endDate, payment1, deadline, projectCode, clientCode;
    QString purchaseId, orderMonth, vendorNo;  // payable lines only
    Money open;            // outstanding (not invoiced) before this document
    Money receivable;      // Cost + Cost_Alter - Cost_Bad (invoice lines show it)
    Money invoiced;        // Cost_Invoice (Cost_App) without this document
    QString amountText;    // the amount as typed: read whole (blank is 0) or refused
    QString remark;
    bool missing = false;  // the receivable line has left the view
};

// Header fields that only applications carry.
struct InvoiceFields {
    QString invoiceNo, invoiceDate, invoiceRemark, auditUser, auditDate;
    QString createUser, createDate;
};

struct FinanceDocument {
    qint64 number = 0;  // 0 until the first save
    int clientId = 0;
    QString clientName;
    QString date;   // yyyymmdd
    QString kind;   // the kind list's text
    Money cost;     // the stored total (a loaded document until retotalled)
    QString remark;
    int status = 0;
    InvoiceFields invoice;
    QHash<QString, QString> extra;  // the kind's extraColumns by name
    std::vector<DocumentLine> lines;

    bool isNew() const { return number == 0; }
};

// The amount typed into a line, read whole as an amount column holds it.
NumberReading lineReading(const DocumentLine& line);
// The exact total of the lines' amounts (what does not read counts as 0);
// the overflow value when it cannot be held.
Money lineTotal(const std::vector<DocumentLine>& lines);
// The amount of a line; false, and 0, when it is blank or does not read.
bool lineAmount(const DocumentLine& line, Money* out);

// The checks of a document as shown in the dialog, in their order. A refusal
// names the field: "client", a header column ("Remark"), "line:<index>" for
// a line's amount cell or "line:<index>:<column>" for another of its cells.
// What was typed comes first: a date that is no day, an amount that does
// not read whole, a text beyond its column, a total beyond what can be held.
Status checkDocument(const DocumentKind& kind, const FinanceDocument& doc);
// The same, but a value the stored document (its header, or its line of the
// same receivable line) holds unchanged passes: only what the user changed
// is held to its column. The save checks so; a dialog before it too.
Status checkDocument(const DocumentKind& kind, const FinanceDocument& doc, Database& db);

// Serialises writes that depend on the amounts of these finance lines:
// locks their rows of `table` (the lines' own table) until the transaction
// ends, in key order, so that two saves over shared lines cannot deadlock.
// SQLite's write lock already serialises every save.
bool lockFinanceLines(Database& db, const QString& table, std::vector<qint64> ids, DbError* error);

// What a receivable line is held to. Owed is Cost + Cost_Alter - Cost_Bad.
// Written off as bad and received together, no more than Cost + Cost_Alter.
LineLimit receivableOutstandingLimit();
// Invoiced, no more than owed.
LineLimit receivableInvoicedLimit();
// Received between 0 and what is owed, whichever sign that has: no more
// than owed (0 on a line owing less than nothing) ...
LineLimit receivableReceivedLimit();
// ... and no less than 0 (than what is owed, on a line owing less than
// nothing). Received amounts take from it: its sign is -1.
LineLimit receivableReceivedFloor();
// What a payable line is held to: applied for, no more than owed ...
LineLimit payableAppliedLimit();
// ... and paid, no more than owed.
LineLimit payablePaidLimit();
// A limit that a kind's amounts move the other way.
LineLimit reversed(LineLimit limit);

// A document's amounts by line, as stored (a line held twice is summed).
using LineAmounts = QHash<qint64, Money>;
Result<LineAmounts> storedLineAmounts(Database& db, const QString& lineTable, const QString& keyColumn, qint64 number);

// The check of any save or delete of a document's lines, inside its
// transaction once its rows are written: the first line (by key) whose
// amount the change moved towards the limit and that now stands beyond
// it, 0 when none. `before` is what the document held, `after` what it
// holds now (empty after a delete). The whole line counts, every other
// document's amounts included, so a negative amount on one document can
// never carry another one's past what the line owes. The lines it reads
// are locked as lockFinanceLines locks them (a caller that locked both
// sets before writing keeps its locks in key order). A line the change
// moved away from its limit passes even while it stands beyond it.
Result<qint64> lineBeyondLimit(Database& db, const LineLimit& limit, const LineAmounts& before, const LineAmounts& after);

// The one check of every save and delete of a finance document, inside its
// transaction once its rows are written: each of the kind's limits in turn
// (lineBeyondLimit), refused with the limit's text for the first line left
// beyond it. `fieldOf` names a line the document holds after the change
// (empty: it holds it no more); a line it no longer holds is refused with
// the text of a save taking it out or, when `deleted`, of the deletion.
// The caller holds every line of `before` and `after` already (locked in
// key order before its writes), so no limit takes a lock out of that order.
Status checkLineLimits(Database& db, const std::vector<HeldLimit>& limits, const LineAmounts& before,
                       const LineAmounts& after, bool deleted, const std::function<QString(qint64)>& fieldOf);

// Receivable lines (ad_Order_Payment): every document kind and the
// receipts' write-offs take this lock.
bool lockReceivableLines(Database& db, std::vector<qint64> ids, DbError* error);
// Payable lines (ad_Purchase_Payment): their audit, adjustments and vouchers.
bool lockPayableLines(Database& db, std::vector<qint64> ids, DbError* error);

// A change of a stored document's status (an audit, an issue and its
// taking back): the header columns set, and what else goes with it.
struct StatusChange {
    QStringList columns;        // header columns set ...
    QVariantList values;        // ... to these values
    int onlyFrom = -1;          // >= 0: the header changes only while its status is this
    int lineStatus = -1;        // >= 0: the lines take this status
    QString noLock;             // the refusal without the Lock right
    QString logAction, logText;
    // Run inside the transaction once the header is locked, before anything
    // changes: what it refuses (or a read that fails) stops the change.
    std::function<Status()> check;
};

class FinanceDocumentStore : public Store {
public:
    FinanceDocumentStore(Database& db, UserContext user, const DocumentKind& kind)
        : Store(db, std::move(user)), m_kind(kind) {}
    const DocumentKind& kind() const { return m_kind; }

    // The kind list; a stored kind missing from it is the dialog's to keep.
    Result<QStringList> kinds() const;
    Result<QString> clientName(int clientId) const;
    // The Lock right of the kind's program (the finance fields of an application).
    Result<bool> hasLock() const;
    // The document with its lines, ordered by order and due date; lines
    // whose receivable line left the view come last, marked missing.
    Result<FinanceDocument> load(qint64 number) const;
    // The receivable lines with these IDs as a new line of this kind shows
    // them (open amounts from the view), in the given order.
    Result<std::vector<DocumentLine>> receivableLines(const std::vector<qint64>& ids) const;

    // Checks, numbers (a new one) and writes header and lines in one
    // transaction; the open amounts are read again there under the lines'
    // lock, and a line whose ID names another order's line than the one it
    // was read under is Changed. Returns the number. The log row follows
    // the commit.
    Result<qint64> save(const FinanceDocument& doc) const;
    // Under the Lock right, in one transaction: a document gone meanwhile is
    // Missing with nothing written. The log row follows the commit.
    Status changeStatus(qint64 number, const StatusChange& change) const;
    // The log row of an opened document ("浏览").
    Status logOpened(const FinanceDocument& doc) const;

    QString logDescription(qint64 number, const QString& clientName) const;

private:
    const DocumentKind& m_kind;
};

// The deletion of one document of each kind with its check, one
// transaction each; a refusal comes back as StoreError::refused. Every one
// checks the kind's limits under the lines' lock.
Status deleteAdjustment(Database& db, qint64 number);
Status deleteBadDebt(Database& db, qint64 number);
Status deleteInvoiceApplication(Database& db, qint64 number);
Status deletePaymentApplication(Database& db, qint64 number);
// The deletion routine of a kind.
Status deleteDocument(const DocumentKind& kind, Database& db, qint64 number);
// The deletion of a payables adjustment inside the caller's transaction
// (the generic list's delete): refused while audited or beyond a limit; a
// document gone already is no refusal.
Status deletePayableAdjustmentInTransaction(Database& db, qint64 number);

} // namespace k7::receivables
