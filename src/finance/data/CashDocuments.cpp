/*
 * Keeps cash documents, the sums that change hands with a party such as a client's receipt, and
 * the receipt list's query, order and filter fields. CashDocumentStore is driven by a
 * CashDocumentKind that names the header table, the line table, the party columns and the
 * messages, and receiptKind supplies the client-receipt one. save runs check against a StoredOnce
 * read of the stored row inside its transaction and writes each value as that check judged it. It
 * then either numbers and inserts a new document, or locks, updates and re-sums an existing one.
 * deleteCashDocument locks the header, refuses an audited document, locks the finance lines its
 * write-offs touch, deletes, and checks the write-off limits before it commits.
 */
#include "finance/data/CashDocuments.h"
#include "finance/data/FinanceLists.h"
#include "finance/data/WriteOff.h"

#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"
#include "platform/store/RecordTable.h"

namespace k7::receivables {

// Receipt log rows are written under this name, and receiptKind copies it into its program field,
// so the store's log rows and ReceiptStore::Program agree.
const QString ReceiptStore::Program = QStringLiteral("Receive");

const CashDocumentKind& receiptKind()
{
    // Built once on the first call. CashDocumentStore keeps only a reference to its kind, so the
    // kind has to outlive every store, and a function-local static does. alsoDeleted is left
    // empty, so deleting a receipt removes rows only from the line table and the header table.
    static const CashDocumentKind kind{
        .program = ReceiptStore::Program,
        .table = QStringLiteral("fa_Client_Balance"),
        .lineTable = QStringLiteral("fa_Client_Balance_Detail"),
        .partyColumn = QStringLiteral("Client_ID"),
        .partyTable = QStringLiteral("crm_Client"),
        .partyNameColumn = QStringLiteral("Client_Name"),
        .logText = QStringLiteral("入帐单号[%1] 客户名称[%2]"),
        .amountLabel = QStringLiteral("收款金额"),
        .dateLabel = QStringLiteral("入帐日期"),
        .noParty = QStringLiteral("收款客户不能为空!"),
        .noAmount = QStringLiteral("收款金额必须大于0!"),
        .noHandler = QStringLiteral("收款人员不能为空!"),
        .belowWrittenOff = QStringLiteral("收款金额不能小于已核销金额(%1)!"),
        .audited = QStringLiteral("入帐单已审核,不能删除!"),
    };
    // The same object is returned on every call, so callers may keep the reference.
    return kind;
}

const DocumentText& cashDocumentNumber()
{
    // The column, the width in characters that check holds the typed text to through Text(width),
    // and the label a refusal message names the field by.
    static const DocumentText t{QStringLiteral("Document_No"), 50, QStringLiteral("凭证编号")};
    return t;
}

const DocumentText& cashRemark()
{
    // Same shape as the document number, with 500 characters allowed.
    static const DocumentText t{QStringLiteral("Remark"), 500, QStringLiteral("备注")};
    return t;
}

// The balance number fills %1 and the client name fills %2, in that order: balance 5 and client
// "A" give the log text with 5 and A in place.
QString receiptLogText(qint64 balanceId, const QString& clientName)
{
    return receiptKind().logText.arg(balanceId).arg(clientName);
}

Result<CashDocumentLoaded> CashDocumentStore::load(qint64 balanceId) const
{
    // The party column and the tables come from m_kind, so one query serves every kind. The LEFT
    // JOINs keep the document even when its party row or its pay user's row is gone, and the name
    // then reads empty.
    auto rs = readOne(QStringLiteral("SELECT B.Balance_ID, B.%1 AS Party_ID, B.Balance_Date, B.Cost, B.Cost_Balance, "
                                     "B.Pay_User, B.Pay_Kind, B.Account_Kind, B.Document_No, B.Remark, B.Status, "
                                     "C.%2 AS Party_Name, U.User_Name FROM %3 B "
                                     "LEFT JOIN %4 C ON C.%1 = B.%1 "
                                     "LEFT JOIN sys_User U ON U.User_ID = B.Pay_User WHERE B.Balance_ID = ?")
                          .arg(m_kind.partyColumn, m_kind.partyNameColumn, m_kind.table, m_kind.partyTable),
                      {balanceId});
    // A failed read comes back with its error unchanged and nothing is logged.
    if (!rs)
        return rs.error();
    CashDocumentLoaded out;
    CashDocument& r = out.document;
    r.balanceId = rs->value(0, QStringLiteral("Balance_ID")).toLongLong();
    r.partyId = rs->value(0, QStringLiteral("Party_ID")).toLongLong();
    r.partyName = rs->text(0, QStringLiteral("Party_Name"));
    r.balanceDate = rs->text(0, QStringLiteral("Balance_Date"));
    r.cost = Money::fromVariant(rs->value(0, QStringLiteral("Cost")));
    r.costBalance = Money::fromVariant(rs->value(0, QStringLiteral("Cost_Balance")));
    r.payUser = rs->text(0, QStringLiteral("Pay_User"));
    r.payUserName = rs->text(0, QStringLiteral("User_Name"));
    r.payKind = rs->text(0, QStringLiteral("Pay_Kind"));
    r.accountKind = rs->text(0, QStringLiteral("Account_Kind"));
    r.documentNo = rs->text(0, QStringLiteral("Document_No"));
    r.remark = rs->text(0, QStringLiteral("Remark"));
    // Read as Held<int>, so a Status that cannot be read stays unread instead of turning into 0.
    r.status = rs->integer(0, QStringLiteral("Status"));
    // The browse row is written after the read succeeds. If writing it fails, the load still
    // succeeds and carries the failure in logError.
    if (Status logged = writeLog(m_kind.program, QString::number(balanceId), QStringLiteral("浏览"),
                                 m_kind.logText.arg(balanceId).arg(r.partyName));
        !logged)
        out.logError = logged.error();
    return out;
}

Result<QStringList> CashDocumentStore::accountKinds() const
{
    return readColumn(QStringLiteral("SELECT Account_Kind FROM t_Account_Kind"));
}

Result<QStringList> CashDocumentStore::payKinds() const
{
    return readColumn(QStringLiteral("SELECT Pay_Kind FROM t_Pay_Kind"));
}

// Only the four columns whose typed values check can refuse are read. A new document (balanceId 0)
// gets an empty filter, so nothing stored is consulted and every value is held to its column.
StoredOnce CashDocumentStore::storedRow(const CashDocument& r) const
{
    return StoredOnce(db(), m_kind.table,
                      {QStringLiteral("Balance_Date"), QStringLiteral("Cost"), cashDocumentNumber().column,
                       cashRemark().column},
                      r.balanceId == 0 ? SqlFragment() : SqlFragment(QStringLiteral("Balance_ID = ?"), {r.balanceId}));
}

// This public overload reads the stored row on its own, outside any transaction. save uses the
// private overload instead, so the check and the write see the same read.
std::optional<StoreError> CashDocumentStore::check(const CashDocument& r) const
{
    StoredOnce stored = storedRow(r);
    return check(r, stored);
}

// Checks run in the dialog's order: date, party, account kind, pay kind, amount, handler, then the
// two texts. The first failure is returned.
std::optional<StoreError> CashDocumentStore::check(const CashDocument& r, StoredOnce& stored) const
{
    // What the columns cannot hold, unless the stored document holds it so.
    const auto refused = [&stored](const QString& why, const QString& column, const ColumnType& type,
                                   const QVariant& value) -> std::optional<StoreError> {
        // refuse fails only when `why` is non-empty and the stored row does not already hold the
        // same value. The lambda turns that Status into the optional error the caller returns.
        if (Status s = stored.refuse(why, column, type, value); !s)
            return s.error();
        return std::nullopt;
    };
    // The day as it is written, without the blanks around it.
    if (auto date = refused(refusalOf(Date(), r.balanceDate, m_kind.dateLabel), QStringLiteral("Balance_Date"), Date(),
                            r.balanceDate))
        return date;
    // A party needs both a non-zero id and a name that is not blank.
    if (r.partyId == 0 || r.partyName.trimmed().isEmpty())
        return StoreError::refused(m_kind.noParty, m_kind.partyColumn);
    if (r.accountKind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("记帐类型不能为空!"), QStringLiteral("Account_Kind"));
    if (r.payKind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("付款方式不能为空!"), QStringLiteral("Pay_Kind"));
    // Taken to the cent: 0.004 is no amount. A stored amount that cannot be
    // read is no amount either way: its column's check keeps it as stored
    // or refuses it, saying so.
    if (r.cost.isHeld() && r.cost.rounded(2) <= Money())
        return StoreError::refused(m_kind.noAmount, QStringLiteral("Cost"));
    // An empty string means the amount fits what an Amount column can hold.
    QString why = refusalOf(Amount(), QVariant::fromValue(r.cost), m_kind.amountLabel);
    // More than two decimals is refused only after the range check passed, e.g. 12.345. It is
    // never rounded to 12.35.
    if (why.isEmpty() && !r.cost.hasAtMostDecimals(2))
        why = NumberReading{NumberReading::Fault::Decimals, {}}.message(m_kind.amountLabel, NumberRange::amount());
    // Passed through refused, so an unchanged stored amount that fails these rules is still
    // accepted.
    if (auto cost = refused(why, QStringLiteral("Cost"), Amount(), QVariant::fromValue(r.cost)))
        return cost;
    if (r.payUser.trimmed().isEmpty())
        return StoreError::refused(m_kind.noHandler, QStringLiteral("Pay_User"));
    // Written trimmed, counted so.
    for (const auto& [text, column] : {std::pair{r.documentNo, &cashDocumentNumber()}, std::pair{r.remark, &cashRemark()}})
        if (auto tooLong = refused(refusalOf(Text(column->width), text, column->field), column->column,
                                   Text(column->width), text))
            return tooLong;
    return std::nullopt;
}

// When the document is saved the statements run in this order: check, number or lock, write, read
// back the written-off sum, then the caller's Also, and commit.
Result<CashDocumentSaved> CashDocumentStore::save(const CashDocument& r, const Also& also) const
{
    Database& d = db();
    DbError e;
    CashDocumentSaved out;
    // Decided before the transaction from balanceId 0. It chooses between insert and update and
    // picks the log action.
    out.created = r.balanceId == 0;
    {
        // Each early return inside this block leaves it before tx.commit is reached.
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        // Against the stored document as this transaction reads it; each
        // value written as it was judged.
        StoredOnce stored = storedRow(r);
        if (auto issue = check(r, stored))
            return *issue;
        // bound gives each value as check judged it: the stored value where it passed only because
        // the row already held it, otherwise the typed one.
        const QVariant date = stored.bound(QStringLiteral("Balance_Date"), Date(), r.balanceDate);
        const QVariant cost = stored.bound(QStringLiteral("Cost"), Amount(), QVariant::fromValue(r.cost));
        const QVariant documentNo =
            stored.bound(cashDocumentNumber().column, Text(cashDocumentNumber().width), r.documentNo);
        const QVariant remark = stored.bound(cashRemark().column, Text(cashRemark().width), r.remark);
        if (out.created) {
            KeyAllocator keys(d);
            // Drawn inside the transaction from the user's day, so a failed save does not keep a
            // number it never wrote.
            const auto number = keys.monthlyNumber(m_kind.table, QStringLiteral("Balance_ID"), user().today, &e);
            if (!number)
                return StoreError::database(e);
            out.balanceId = *number;
            // A new document starts with Cost_Balance 0 because it has no write-off lines yet, and
            // with Status 0, not audited. The party column is written only here, never by the
            // update.
            if (!d.exec(QStringLiteral("INSERT INTO %1 (Balance_ID, %2, Balance_Date, Cost, "
                                       "Cost_Balance, Pay_User, Pay_Kind, Account_Kind, Document_No, Remark, Status, "
                                       "Create_User, Create_Date) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?)")
                            .arg(m_kind.table, m_kind.partyColumn),
                        {out.balanceId, r.partyId, date, cost, r.payUser.trimmed(), r.payKind.trimmed(),
                         r.accountKind.trimmed(), documentNo, remark, user().userId, user().today},
                        &e))
                return StoreError::database(e);
        } else {
            // An existing document keeps the number it was loaded with.
            out.balanceId = r.balanceId;
            // Locked until the commit: a write-off save of this document waits, and so does this one for it.
            Recordset current;
            // The dialect supplies the row-lock suffix for this SELECT.
            if (!d.select(QStringLiteral("SELECT Balance_ID FROM %1 WHERE Balance_ID = ?").arg(m_kind.table) +
                              d.dialect().forUpdate(),
                          {out.balanceId}, current, &e))
                return StoreError::database(e);
            // The row was deleted after it was loaded.
            if (current.empty())
                return StoreError::missing();
            // The party stays the stored one: its lines were written off for it.
            if (!d.exec(QStringLiteral("UPDATE %1 SET Balance_Date = ?, Cost = ?, Pay_User = ?, "
                                       "Pay_Kind = ?, Account_Kind = ?, Document_No = ?, Remark = ?, "
                                       "Cost_Balance = COALESCE((SELECT SUM(D.Cost) FROM %2 D "
                                       "WHERE D.Balance_ID = %1.Balance_ID), 0) WHERE Balance_ID = ?")
                            .arg(m_kind.table, m_kind.lineTable),
                        {date, cost, r.payUser.trimmed(), r.payKind.trimmed(), r.accountKind.trimmed(), documentNo,
                         remark, out.balanceId},
                        &e))
                return StoreError::database(e);
            // Reads back the sum the UPDATE just recomputed from the line table; COALESCE gives 0
            // when there are no lines. Example: lines of 30 and 20 give 50, so an amount of 40 is
            // refused with 50 in the message. That return comes before the commit.
            const Money writtenOff = Money::fromVariant(
                d.scalar(QStringLiteral("SELECT Cost_Balance FROM %1 WHERE Balance_ID = ?").arg(m_kind.table),
                         {out.balanceId}, &e));
            // scalar reports a failure only through e, so e is tested here.
            if (e.isSet())
                return StoreError::database(e);
            // An amount kept as stored because it cannot be read is not compared.
            if (r.cost.isHeld() && r.cost.rounded(2) < writtenOff)
                return StoreError::refused(m_kind.belowWrittenOff.arg(fmt::money(writtenOff)),
                                           QStringLiteral("Cost"));
        }
        // Runs after the header row exists, in the same transaction, with the final number, so a
        // new document's number can be used. A failing Also returns before the commit.
        if (also) {
            if (Status more = also(d, out.balanceId); !more)
                return more.error();
        }
        // The commit comes only after every check and write in this block has passed.
        if (!tx.commit(&e))
            return StoreError::database(e);
    }
    // Written after the commit. A failed log row does not undo the save and is reported in
    // logError. The description uses r.partyName as the caller passed it.
    if (Status logged = writeLog(m_kind.program, QString::number(out.balanceId),
                                 out.created ? QStringLiteral("新增") : QStringLiteral("编辑"),
                                 m_kind.logText.arg(out.balanceId).arg(r.partyName));
        !logged)
        out.logError = logged.error();
    return out;
}

// Deletes the document and its rows in one transaction. Every refusal and every failure returns
// before tx.commit.
Status deleteCashDocument(Database& db, const CashDocumentKind& kind, const WriteOffKind& lines, qint64 balanceId)
{
    DbError e;
    Transaction tx(db, &e);
    if (!tx.started())
        return StoreError::database(e);
    Recordset rs;
    // The header row is locked first, as save does, so a concurrent save or write-off of this
    // document waits.
    if (!db.select(QStringLiteral("SELECT Status FROM %1 WHERE Balance_ID = ?").arg(kind.table) +
                       db.dialect().forUpdate(),
                   {balanceId}, rs, &e))
        return StoreError::database(e);
    // The document is already gone.
    if (rs.empty())
        return StoreError::missing();
    // A status that cannot be read is neither audited nor free to delete.
    const Held<int> status = rs.integer(0, QStringLiteral("Status"));
    if (status.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("审核状态")), QStringLiteral("Status"));
    // Any non-zero status counts as audited.
    if (*status != 0)
        return StoreError::refused(kind.audited);
    // The stored write-off amounts per finance line, summed when a line appears twice. They are
    // the "before" for the limit check, and their IDs are the lines locked next, in ascending
    // order.
    auto before = storedLineAmounts(db, lines.lineTable, lines.documentKey, balanceId);
    if (!before)
        return before.error();
    // Its lines hold still while their sums lose its amounts.
    if (!lockFinanceLines(db, lines.sourceTable, std::vector<qint64>(before->keyBegin(), before->keyEnd()), &e))
        return StoreError::database(e);
    // The kind's extra tables go first, then the line table, then the header last.
    for (const QString& table : kind.alsoDeleted + QStringList{kind.lineTable, kind.table})
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE Balance_ID = ?").arg(table), {balanceId}, &e))
            return StoreError::database(e);
    // Taking its amounts away may leave a line beyond what it may have written off.
    if (Status held = checkLineLimits(db, lines.limits, *before, {}, true, {}); !held)
        return held;
    // Reached only when every write-off limit holds on the lines the deleted amounts were taken
    // from. The limit check compares "before" with an empty "after".
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Status deleteReceipt(Database& db, qint64 balanceId)
{
    // receiptWriteOff supplies the line table, the document key, the source table to lock and the
    // limits.
    return deleteCashDocument(db, receiptKind(), receiptWriteOff(), balanceId);
}

SqlFragment receiptListSelect()
{
    // The Cost_Invoice subquery sums the view's invoiced amounts over the finance lines this
    // receipt's detail rows point at. It yields NULL when the receipt has no lines. The inner join
    // drops a receipt whose client row is missing.
    return SqlFragment(QStringLiteral(
        "Select P.Client_ID, P.Balance_ID, C.Client_Name, P.Balance_Date, P.Cost, P.Cost_Balance, "
        "(Select Sum(V.Cost_Invoice) From v_OrderPaymentDetail V Inner Join fa_Client_Balance_Detail D "
        "ON V.ID = D.ID Where D.Balance_ID = P.Balance_ID) As Cost_Invoice, "
        "P.Pay_Kind, P.Document_No, P.Pay_User, P.Remark, P.Status "
        "From fa_Client_Balance P Inner Join crm_Client C ON P.Client_ID = C.Client_ID "));
}

QHash<QString, QString> receiptListOrderBy()
{
    // Plain columns are prefixed with "P."; Client_Name sorts by C.Client_Name.
    return listOrderBy(QStringLiteral("P."),
                       {"Client_ID", "Balance_ID", "Balance_Date", "Cost", "Cost_Balance", "Pay_Kind", "Document_No",
                        "Pay_User", "Remark"},
                       {{QStringLiteral("Client_Name"), QStringLiteral("C.Client_Name")}});
}

core::FilterFieldTable receiptFilterFields()
{
    // The lookup query for both user filters below, with column captions as aliases.
    const QString users = QStringLiteral(
        "Select User_ID As [人员代号],User_Name As [人员名称],Dept_ID As [所属部门],Remark As [备注] From Sys_User");
    using core::FilterFieldRow;
    core::FilterFieldTable t;
    // Numbers are compared as numbers, the written-off sum included.
    t << FilterFieldRow(QStringLiteral("P.Client_ID"), QStringLiteral("客户代号"), QStringLiteral("NUMBER"));
    t << FilterFieldRow(QStringLiteral("C.Client_Name"), QStringLiteral("客户名称"), QStringLiteral("STRING"), {}, {},
                        QStringLiteral("包含"));
    t << FilterFieldRow(QStringLiteral("P.Balance_Date"), QStringLiteral("入帐日期"), QStringLiteral("DATE"));
    t << FilterFieldRow(QStringLiteral("P.Cost"), QStringLiteral("入帐金额"), QStringLiteral("CURR"));
    t << FilterFieldRow(QStringLiteral("P.Cost_Balance"), QStringLiteral("结算金额"), QStringLiteral("CURR"));
    t << FilterFieldRow(QStringLiteral("P.Status"), QStringLiteral("审核状态"), QStringLiteral("NUMBER"), QStringLiteral(" |0|1|"),
                        {}, QStringLiteral("1"));
    t << FilterFieldRow(QStringLiteral("P.Create_User"), QStringLiteral("建立人员"), QStringLiteral("STRING"), {}, users);
    t << FilterFieldRow(QStringLiteral("P.Audit_User"), QStringLiteral("审核人员"), QStringLiteral("STRING"), {}, users);
    t << FilterFieldRow(QStringLiteral("P.Document_No"), QStringLiteral("凭证编号"), QStringLiteral("STRING"));
    return t;
}

} // namespace k7::receivables
