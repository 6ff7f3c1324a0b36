/*
 * ReceiptStore reads, checks, saves and deletes client receipts in fa_Client_Balance, and after
 * each load, save or delete writes one log row under the "Receive" program. A failed log write
 * never fails the call: it is handed back in logError beside the result. save() runs check()
 * first. It then works inside one transaction: a new receipt gets a monthly number and is
 * inserted, while an existing one is locked, updated and has its written-off sum rebuilt from its
 * detail lines. remove() locks and checks the row through receiptDeletionIssue() before deleting
 * the lines and then the receipt. listQuery() builds the list statement under the user's client
 * scope.
 */
#include "receivables/data/Receipts.h"

#include "core/RowScopes.h"
#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"

namespace k7::receivables {

const QString ReceiptStore::Program = QStringLiteral("Receive");

QString receiptLogText(qint64 balanceId, const QString& clientName)
{
    return QStringLiteral("入帐单号[%1] 客户名称[%2]").arg(balanceId).arg(clientName);
}

Result<ReceiptLoaded> ReceiptStore::load(qint64 balanceId) const
{
    auto rs = readOne(QStringLiteral("SELECT B.Balance_ID, B.Client_ID, B.Balance_Date, B.Cost, B.Cost_Balance, "
                                     "B.Pay_User, B.Pay_Kind, B.Account_Kind, B.Document_No, B.Remark, B.Status, "
                                     "C.Client_Name, U.User_Name FROM fa_Client_Balance B "
                                     "LEFT JOIN crm_Client C ON C.Client_ID = B.Client_ID "
                                     "LEFT JOIN sys_User U ON U.User_ID = B.Pay_User WHERE B.Balance_ID = ?"),
                      {balanceId});
    if (!rs)
        return rs.error();
    ReceiptLoaded out;
    Receipt& r = out.receipt;
    // Balance_ID is read as a 64-bit value, matching the qint64 key; the other ids go through
    // integer().
    r.balanceId = rs->value(0, QStringLiteral("Balance_ID")).toLongLong();
    r.clientId = rs->integer(0, QStringLiteral("Client_ID"));
    r.clientName = rs->text(0, QStringLiteral("Client_Name"));
    r.balanceDate = rs->text(0, QStringLiteral("Balance_Date"));
    r.cost = Money::fromVariant(rs->value(0, QStringLiteral("Cost")));
    r.costBalance = Money::fromVariant(rs->value(0, QStringLiteral("Cost_Balance")));
    r.payUser = rs->text(0, QStringLiteral("Pay_User"));
    r.payUserName = rs->text(0, QStringLiteral("User_Name"));
    r.payKind = rs->text(0, QStringLiteral("Pay_Kind"));
    r.accountKind = rs->text(0, QStringLiteral("Account_Kind"));
    r.documentNo = rs->text(0, QStringLiteral("Document_No"));
    r.remark = rs->text(0, QStringLiteral("Remark"));
    r.status = rs->integer(0, QStringLiteral("Status"));
    // The browse log is written after the fields are filled, so the receipt is returned even when
    // only logging failed.
    if (Status logged = writeLog(Program, QString::number(balanceId), QStringLiteral("浏览"),
                                 receiptLogText(balanceId, r.clientName));
        !logged)
        out.logError = logged.error();
    return out;
}

Result<QStringList> ReceiptStore::accountKinds() const
{
    return readColumn(QStringLiteral("SELECT Account_Kind FROM t_Account_Kind"));
}

Result<QStringList> ReceiptStore::payKinds() const
{
    return readColumn(QStringLiteral("SELECT Pay_Kind FROM t_Pay_Kind"));
}

std::optional<StoreError> ReceiptStore::check(const Receipt& r) const
{
    // The checks run in the dialog's field order and only the first failure is returned. A receipt
    // with a client id but a blank or all-space name is refused like one with no client.
    if (r.clientId == 0 || r.clientName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("收款客户不能为空!"), QStringLiteral("Client_ID"));
    if (r.accountKind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("记帐类型不能为空!"), QStringLiteral("Account_Kind"));
    if (r.payKind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("付款方式不能为空!"), QStringLiteral("Pay_Kind"));
    // The amount is judged after rounding to cents. For example, 0.001 rounds to 0.00 and is
    // refused, while 0.01 passes.
    if (r.cost.rounded(2) <= Money())
        return StoreError::refused(QStringLiteral("收款金额必须大于0!"), QStringLiteral("Cost"));
    if (r.payUser.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("收款人员不能为空!"), QStringLiteral("Pay_User"));
    return std::nullopt;
}

Result<ReceiptSaved> ReceiptStore::save(const Receipt& r) const
{
    if (auto issue = check(r))
        return *issue;
    Database& d = db();
    DbError e;
    ReceiptSaved out;
    // A zero id means the receipt has never been saved, so it is inserted rather than updated.
    out.created = r.balanceId == 0;
    // The same rounded amount is both stored and compared with the written-off sum below, so the
    // two always agree.
    const Money cost = r.cost.rounded(2);
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        if (out.created) {
            KeyAllocator keys(d);
            // The number is drawn on the same connection inside the open transaction and is based
            // on the user's current day, not on the receipt's Balance_Date.
            const auto number = keys.monthlyNumber(QStringLiteral("fa_Client_Balance"), QStringLiteral("Balance_ID"),
                                                   user().today, &e);
            if (!number)
                return StoreError::database(e);
            out.balanceId = *number;
            // A new receipt starts with Cost_Balance 0 and Status 0, since it has no write-off
            // lines yet. The text fields are stored trimmed.
            if (!d.exec(QStringLiteral("INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, "
                                       "Cost_Balance, Pay_User, Pay_Kind, Account_Kind, Document_No, Remark, Status, "
                                       "Create_User, Create_Date) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?)"),
                        {out.balanceId, r.clientId, r.balanceDate, cost.toVariant(), r.payUser.trimmed(),
                         r.payKind.trimmed(), r.accountKind.trimmed(), r.documentNo.trimmed(), r.remark.trimmed(),
                         user().userId, user().today},
                        &e))
                return StoreError::database(e);
        } else {
            out.balanceId = r.balanceId;
            // Locked until the commit: a write-off save of this receipt waits, and so does this one for it.
            Recordset current;
            // The dialect's row-lock suffix holds this row until commit, so concurrent saves of
            // the same receipt run one after the other.
            if (!d.select(QStringLiteral("SELECT Client_ID FROM fa_Client_Balance WHERE Balance_ID = ?") +
                              d.dialect().forUpdate(),
                          {out.balanceId}, current, &e))
                return StoreError::database(e);
            // Another session deleted the row between load and save.
            if (current.empty())
                return StoreError::missing();
            // The client stays the stored one: its lines were written off for it.
            if (!d.exec(QStringLiteral("UPDATE fa_Client_Balance SET Balance_Date = ?, Cost = ?, Pay_User = ?, "
                                       "Pay_Kind = ?, Account_Kind = ?, Document_No = ?, Remark = ?, "
                                       "Cost_Balance = COALESCE((SELECT SUM(D.Cost) FROM fa_Client_Balance_Detail D "
                                       "WHERE D.Balance_ID = fa_Client_Balance.Balance_ID), 0) WHERE Balance_ID = ?"),
                        {r.balanceDate, cost.toVariant(), r.payUser.trimmed(), r.payKind.trimmed(),
                         r.accountKind.trimmed(), r.documentNo.trimmed(), r.remark.trimmed(), out.balanceId},
                        &e))
                return StoreError::database(e);
            // The sum the UPDATE just rebuilt from the lines is read back. With no lines, COALESCE
            // makes it 0.
            const Money writtenOff = Money::fromVariant(
                d.scalar(QStringLiteral("SELECT Cost_Balance FROM fa_Client_Balance WHERE Balance_ID = ?"),
                         {out.balanceId}, &e));
            // scalar() reports failure only through e, so e is tested before the value is used.
            if (e.isSet())
                return StoreError::database(e);
            // For example, an amount of 500 against lines summing to 800 is refused. The return
            // comes before commit, so the update is not committed.
            if (cost < writtenOff)
                return StoreError::refused(
                    QStringLiteral("收款金额不能小于已核销金额(%1)!").arg(fmt::money(writtenOff)),
                    QStringLiteral("Cost"));
        }
        if (!tx.commit(&e))
            return StoreError::database(e);
    }
    // The log is written only after a successful commit, as 新增 for an insert and 编辑 for an update.
    if (Status logged = writeLog(Program, QString::number(out.balanceId),
                                 out.created ? QStringLiteral("新增") : QStringLiteral("编辑"),
                                 receiptLogText(out.balanceId, r.clientName));
        !logged)
        out.logError = logged.error();
    return out;
}

// The row is locked with the dialect's FOR UPDATE suffix. The lock only lasts as long as the
// caller's transaction, so this must be called inside one, as remove() does. A missing row and any
// non-zero Status both stop the deletion.
std::optional<StoreError> receiptDeletionIssue(Database& db, qint64 balanceId)
{
    DbError e;
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT Status FROM fa_Client_Balance WHERE Balance_ID = ?") +
                       db.dialect().forUpdate(),
                   {balanceId}, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    if (rs.integer(0, QStringLiteral("Status")) != 0)
        return StoreError::refused(QStringLiteral("入帐单已审核,不能删除!"));
    return std::nullopt;
}

Result<ReceiptSaved> ReceiptStore::remove(qint64 balanceId, const QString& clientName) const
{
    Database& d = db();
    DbError e;
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        if (auto issue = receiptDeletionIssue(d, balanceId))
            return *issue;
        // The lines go first, then the receipt. The || chain stops at the first failing step, and
        // e holds that step's error.
        if (!d.exec(QStringLiteral("DELETE FROM fa_Client_Balance_Detail WHERE Balance_ID = ?"), {balanceId}, &e) ||
            !d.exec(QStringLiteral("DELETE FROM fa_Client_Balance WHERE Balance_ID = ?"), {balanceId}, &e) ||
            !tx.commit(&e))
            return StoreError::database(e);
    }
    ReceiptSaved out;
    out.balanceId = balanceId;
    // The row is already gone, so the log text uses the client name the caller passed in.
    if (Status logged = writeLog(Program, QString::number(balanceId), QStringLiteral("删除"),
                                 receiptLogText(balanceId, clientName));
        !logged)
        out.logError = logged.error();
    return out;
}

// The Cost_Invoice subquery adds up the invoiced amounts of the order lines this receipt wrote
// off, joined on ID. A receipt with no lines gets NULL there, because SUM over no rows gives NULL.
// The INNER JOIN to crm_Client leaves out receipts whose client row is missing.
SqlFragment ReceiptStore::listQuery(const SqlFragment& condition, const QString& order) const
{
    SqlFragment q(QStringLiteral(
        "SELECT B.Client_ID, B.Balance_ID, C.Client_Name, B.Balance_Date, B.Cost, B.Cost_Balance, "
        "(SELECT SUM(V.Cost_Invoice) FROM v_OrderPaymentDetail V INNER JOIN fa_Client_Balance_Detail D "
        "ON V.ID = D.ID WHERE D.Balance_ID = B.Balance_ID) AS Cost_Invoice, "
        "B.Pay_Kind, B.Document_No, B.Pay_User, B.Remark, B.Status "
        "FROM fa_Client_Balance B INNER JOIN crm_Client C ON B.Client_ID = C.Client_ID"));
    // The user's client scope on B.Client_ID is ANDed with the caller's condition. WHERE is added
    // only when the combined condition is non-empty.
    const SqlFragment where = core::ClientScopeCondition(user(), QStringLiteral("B.Client_ID")).andWith(condition);
    if (!where.isEmpty())
        q += QStringLiteral(" WHERE ") + where;
    // The caller's order text is inserted as it stands. Without one, the list is ordered by
    // receipt number.
    q += QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QStringLiteral("B.Balance_ID") : order);
    return q;
}

} // namespace k7::receivables
