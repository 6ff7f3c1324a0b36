/*
 * Builds the SQL text and bound values for the receivable line list, its line picker and their
 * totals, all over the lines view joined to orders, clients, products and users, and carries out
 * audit and unaudit of those lines. The list starts from scopeCondition, listCondition adds active
 * orders and the two states, and the same fragment feeds totals. The picker's condition comes from
 * a LinePickerRequest instead. Every statement takes its amounts from the same three expressions,
 * so the list, picker and totals compute them alike. setLinesAudit runs in one transaction: lock
 * the lines, update them record by record in chunks, check documents on unaudit, then commit.
 */
#include "finance/data/ReceivableLines.h"

#include "core/DbHelpers.h"
#include "core/RowScopes.h"
#include "finance/data/FinanceDocuments.h"

#include <QMap>

namespace k7::receivables {

namespace {

// The four amounts of a line, as the list, the picker and the totals name them.
const QString kReceivable = QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_Bad)");
// The amount still unpaid: the receivable less what receipts have written off. For example, Cost
// 1000, Cost_Alter 50, Cost_Bad 100 and Cost_Balance 600 give 350.
const QString kOutstanding = QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_Bad-v.Cost_Balance)");
// The amount still to invoice: the same receivable less Cost_Invoice. With Cost_Invoice 900, the
// example above gives 50.
const QString kNotInvoiced = QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_Bad-v.Cost_Invoice)");

// "yyyymmdd" shown as "yyyy-mm-dd": the order's period in one text.
QString maskedDate(const QString& column)
{
    // All three %1 are the same placeholder, so one arg() fills every SUBSTR with the same column.
    return QStringLiteral("SUBSTR(%1,1,4)||'-'||SUBSTR(%1,5,2)||'-'||SUBSTR(%1,7,2)").arg(column);
}

// The inner joins drop any line whose order, client or product row is missing. The leading and
// trailing spaces let this sit between a select list and a condition's text.
QString linesFrom()
{
    return QStringLiteral(" From v_OrderPaymentDetail v Inner Join ad_Order O ON v.Order_ID=O.Order_ID"
                          " Inner Join crm_Client C ON C.Client_ID=O.Client_ID"
                          " Inner Join m_Product P ON O.Product_ID=P.Product_ID Left Join sys_User U ON O.AE=U.User_ID ");
}

// The columns both line grids show, the period's days joined by `join` and
// the receivable named `receivableAs`; `extra` adds a grid's own. Lines whose
// order has no salesperson row are listed too.
QString linesSelect(const char* join, const char* receivableAs, const char* extra)
{
    // `join` goes between the two masked dates as a literal: "/" in the list, "-" in the picker.
    // `extra` is appended right after O.Remark, so a non-empty one must start with a comma.
    return QStringLiteral("Select v.ID,C.Client_ID,O.Order_ID,C.Client_Name,P.Product_Name,")
        + maskedDate(QStringLiteral("O.Start_Date")) + QStringLiteral("||'%1'||").arg(QLatin1String(join))
        + maskedDate(QStringLiteral("O.End_Date"))
        + QStringLiteral(" As Period,O.Start_Date,O.End_Date,U.User_Name,v.Deadline,v.Payment1,v.Audit_Flag,") + kReceivable
        + QStringLiteral(" As %1,v.Cost_Balance,").arg(QLatin1String(receivableAs)) + kOutstanding
        + QStringLiteral(" As Cost_Left,v.Cost_Invoice,O.Create_Date,O.Project_Code,O.Client_Code,"
                         "v.Remark As Payment_Remark,O.Remark")
        + QLatin1String(extra) + linesFrom();
}

} // namespace

// The values come out in the same order as `ids`, to bind after placeholders(ids.size()).
QVariantList boundIds(const QList<qint64>& ids)
{
    QVariantList out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        out.append(id);
    return out;
}

// n = 3 gives "?,?,?" and n = 0 gives an empty string. Two characters per value cover the comma
// and the mark.
QString placeholders(qsizetype n)
{
    QString out;
    out.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

QString ReceivableLines::listSelect()
{
    // The list names the receivable Cost and adds the date number, the contract number and the
    // bad-debt amount.
    return linesSelect("/", "Cost", ",v.Date_Num,O.Contract_No,v.Cost_Bad");
}

SqlFragment ReceivableLines::listCondition(const SqlFragment& base, PaymentState pay, AuditState audit)
{
    // An empty base starts its own Where, while a non-empty base must already hold one. The
    // trailing space lets the states append "And …" directly.
    SqlFragment c = base.isEmpty() ? SqlFragment("Where O.Is_Active=1 ") : base + QStringLiteral(" And O.Is_Active=1 ");
    // The list takes any non-zero outstanding amount as unpaid, so overpaid lines with a negative
    // amount count as unpaid too.
    return withLineStates(c, kOutstanding, "<>", pay, audit);
}

SqlFragment withLineStates(SqlFragment c, const QString& unpaid, const char* unpaidOp, PaymentState pay,
                           AuditState audit)
{
    // Each piece begins with "And " and ends with a space, so the pieces chain onto any condition
    // ending in a space.
    switch (pay) {
    case PaymentState::Unpaid: c += QStringLiteral("And ") + unpaid + QLatin1String(unpaidOp) + QStringLiteral("0 "); break;
    // Paid means exactly zero outstanding, whatever unpaidOp is.
    case PaymentState::Paid: c += QStringLiteral("And ") + unpaid + QStringLiteral("=0 "); break;
    case PaymentState::All: break;
    }
    switch (audit) {
    case AuditState::Audited: c += QStringLiteral("And v.Audit_Flag=1 "); break;
    case AuditState::NotAudited: c += QStringLiteral("And v.Audit_Flag=0 "); break;
    case AuditState::All: break;
    }
    return c;
}

LineTotals lineTotalsOf(const Recordset& rs)
{
    LineTotals t;
    // An empty recordset leaves the default LineTotals. The columns are read by position: count,
    // receivable, outstanding, invoiced, written off.
    if (!rs.empty()) {
        t.count = rs.value(0, 0).toLongLong();
        t.cost = Money::fromVariant(rs.value(0, 1));
        t.costLeft = Money::fromVariant(rs.value(0, 2));
        t.costInvoice = Money::fromVariant(rs.value(0, 3));
        t.costBalance = Money::fromVariant(rs.value(0, 4));
    }
    return t;
}

SqlFragment ReceivableLines::scopeCondition() const
{
    // A user who sees all clients gets an empty fragment, and listCondition then supplies the
    // Where itself.
    if (user().allClients)
        return {};
    // On SQLite an expression (+0), not the client index: it would otherwise
    // read every line of the scope's clients and sort them before the first
    // screen; walking the orders by number stops after it. PostgreSQL plans
    // the scope itself, better with the index.
    const QString client = db().driver() == DbDriver::Postgres ? QStringLiteral("O.Client_ID") : QStringLiteral("O.Client_ID+0");
    // The scope's own text and values follow the IN, so they bind after nothing else.
    return SqlFragment(QStringLiteral("Where ") + client + QStringLiteral(" IN ")) + core::ClientScopeSQL(user(), false);
}

Result<LineTotals> ReceivableLines::totals(const SqlFragment& condition) const
{
    // The joins and amount expressions match listSelect, so the totals cover the same lines the
    // list shows under the same condition. The condition's text is appended unchanged and its
    // params are bound.
    const QString sql = QStringLiteral("Select Count(*),Sum(") + kReceivable + QStringLiteral("),Sum(") + kOutstanding
        + QStringLiteral("),Sum(v.Cost_Invoice),Sum(v.Cost_Balance)") + linesFrom() + condition.text;
    Result<Recordset> rs = read(sql, condition.params);
    if (!rs)
        return rs.error();
    return lineTotalsOf(*rs);
}

QString ReceivableLines::pickerSelect()
{
    // The picker names the receivable Cost_Total, joins the period with a dash and adds no
    // columns.
    return linesSelect("-", "Cost_Total", "");
}

SqlFragment ReceivableLines::pickerCondition(const LinePickerRequest& request)
{
    // The party id is the first bound value, ahead of any taken ids that withPickerRule appends.
    return withPickerRule(SqlFragment(QStringLiteral("Where v.Audit_Flag=1 And O.Client_ID=? And O.Is_Active=1 "),
                                      {request.partyId}),
                          request, kOutstanding, kNotInvoiced);
}

SqlFragment withPickerRule(SqlFragment c, const LinePickerRequest& request, const QString& outstanding,
                           const QString& notInvoiced)
{
    // OutstandingAboveZero leaves out overpaid lines and OutstandingNotZero keeps them.
    // NotInvoicedAboveZero judges by the amount left to invoice instead.
    switch (request.rule) {
    case LineAmountRule::OutstandingAboveZero: c += QStringLiteral("And ") + outstanding + QStringLiteral(">0 "); break;
    case LineAmountRule::OutstandingNotZero: c += QStringLiteral("And ") + outstanding + QStringLiteral("<>0 "); break;
    case LineAmountRule::NotInvoicedAboveZero: c += QStringLiteral("And ") + notInvoiced + QStringLiteral(">0 "); break;
    }
    // With nothing taken the clause is left out, since placeholders(0) would give an empty IN
    // list.
    if (!request.takenIds.isEmpty())
        c.append(QStringLiteral("And v.ID Not IN (") + placeholders(request.takenIds.size()) + QStringLiteral(") "),
                 boundIds(request.takenIds));
    return c;
}

Result<core::FilterFieldTable> ReceivableLines::listFilterFields() const
{
    QStringList lists;
    // The lists are read in this order, and lists[0] to lists[4] below follow it: company, level,
    // kind, contract type, payment item. The first read that fails returns its error and no table.
    for (const char* sql : {"Select Company_ID,Company_Name From m_Company", "Select Client_Level From t_Client_Level",
                            "Select Client_Kind From t_Client_Kind", "Select Contract_Type From t_Contract_Type",
                            "Select Payment1 From t_Client_Payment1"}) {
        Result<QString> list = core::ReadComboList(db(), QString::fromLatin1(sql));
        if (!list)
            return list.error();
        lists.append(list.value());
    }
    return core::FilterFieldTable{
        core::FilterFieldRow("C.Company_ID", "所属公司", "STRING", lists[0]),
        core::FilterFieldRow("C.Client_Name", "客户名称", "STRING", {}, {}, "包含"),
        core::FilterFieldRow("C.Client_Group", "客户所属集团", "STRING", {}, {}, "包含"),
        core::FilterFieldRow("C.Client_Level", "客户级别", "STRING", lists[1]),
        core::FilterFieldRow("C.Client_Kind", "客户性质", "STRING", lists[2]),
        core::FilterFieldRow("v.Order_ID", "订单代号", "STRING"),
        core::FilterFieldRow("v.Start_Date", "开始日期", "DATE"),
        core::FilterFieldRow("v.End_Date", "结束日期", "DATE"),
        core::FilterFieldRow("v.Contract_No", "合同编号", "STRING"),
        core::FilterFieldRow("v.Contract_Type", "合同类型", "STRING", lists[3]),
        core::FilterFieldRow("v.Project", "项目编号", "STRING"),
        core::FilterFieldRow("v.Payment1", "付款项目", "STRING", lists[4]),
        core::FilterFieldRow("v.Cost_Bad", "坏帐金额", "CURR"),
        core::FilterFieldRow("v.Deadline", "截止日期", "DATE"),
    };
}

Result<core::FilterFieldTable> ReceivableLines::pickerFilterFields(qint64 partyId) const
{
    // The product list is narrowed to the party's own products.
    Result<QString> products =
        core::ReadComboList(db(), QStringLiteral("Select Product_ID,Product_Name From m_Product Where Client_ID=?"), {partyId});
    if (!products)
        return products.error();
    Result<QString> payments = core::ReadComboList(db(), QStringLiteral("Select Payment1 From t_Client_Payment1"));
    if (!payments)
        return payments.error();
    return core::FilterFieldTable{
        core::FilterFieldRow("P.Product_ID", "广告产品", "STRING", products.value()),
        core::FilterFieldRow("O.Start_Date", "开始日期", "DATE"),
        core::FilterFieldRow("O.End_Date", "结束日期", "DATE"),
        core::FilterFieldRow("O.Order_ID", "订单编号", "STRING"),
        core::FilterFieldRow("O.Contract_No", "合同编号", "STRING"),
        core::FilterFieldRow("v.Payment1", "付款项目", "STRING", payments.value()),
        core::FilterFieldRow("v.Deadline", "应付日期", "DATE"),
        core::FilterFieldRow("O.AE", "业务人员", "STRING"),
        core::FilterFieldRow("O.Contract_Type", "合同类型", "STRING"),
    };
}

const LineAudit& receivableAudit()
{
    // Built once on first call and shared by audit and unaudit. The lines are written in
    // ad_Order_Payment under their Order_ID, as FinanceLine::orderId holds it. On unaudit, the
    // four detail tables are checked in this order, and the first holding a line gives its
    // message.
    static const LineAudit side{
        QStringLiteral("ad_Order_Payment"),
        QStringLiteral("Order_ID"),
        &FinanceLine::orderId,
        {{QStringLiteral("fa_Client_Alter_Detail"), QStringLiteral("所选应收款存在调整数据,不能取消审核!")},
         {QStringLiteral("fa_Client_Bad_Detail"), QStringLiteral("所选应收款存在坏帐数据,不能取消审核!")},
         {QStringLiteral("fa_Client_Invoice_Detail"), QStringLiteral("所选应收款存在发票申请数据,不能取消审核!")},
         {QStringLiteral("fa_Client_Balance_Detail"), QStringLiteral("所选应收款存在销帐数据,不能取消审核!")}},
    };
    return side;
}

Status ReceivableLines::audit(const QList<FinanceLine>& lines) const
{
    // audited = true writes Audit_Flag 1, and the document check is skipped.
    return setLinesAudit(db(), receivableAudit(), lines, true);
}

Status ReceivableLines::unaudit(const QList<FinanceLine>& lines) const
{
    return setLinesAudit(db(), receivableAudit(), lines, false);
}

Status setLinesAudit(Database& db, const LineAudit& side, const QList<FinanceLine>& lines, bool audited)
{
    // No lines means success without opening a transaction.
    if (lines.isEmpty())
        return ok();
    // The lines by the record each was read under, in key order.
    QMap<QString, QList<qint64>> byRecord;
    std::vector<qint64> ids;
    for (const FinanceLine& l : lines) {
        byRecord[l.*side.record].append(l.id);
        ids.push_back(l.id);
    }
    DbError e;
    Transaction tx(db, &e);
    // Every early return below leaves before commit.
    if (!tx.started())
        return StoreError::database(e);
    // Holding the lines keeps a document from taking one between the check and the update.
    if (!lockFinanceLines(db, side.table, ids, &e))
        return StoreError::database(e);
    // Each IN list holds at most 500 ids. For example, 1200 lines under one order give updates of
    // 500, 500 and 200.
    constexpr qsizetype chunk = 500;
    for (auto it = byRecord.cbegin(); it != byRecord.cend(); ++it) {
        for (qsizetype from = 0; from < it->size(); from += chunk) {
            const QList<qint64> part = it->mid(from, chunk);
            // The values bind in placeholder order: the flag, the record key, then the chunk's
            // ids. The heldBy match means a line now under another record changes no row.
            const SqlFragment update(QStringLiteral("Update %1 Set Audit_Flag=? Where %2=? And ID IN (%3)")
                                         .arg(side.table, side.heldBy, placeholders(part.size())),
                                     QVariantList{audited ? 1 : 0, it.key()} + boundIds(part));
            // writeHeld is given the chunk's size as the count of rows the update should change.
            // Any failing status ends the change before commit.
            if (Status s = writeHeld(db, update, part.size()); !s)
                return s;
        }
    }
    // Only an unaudit checks the documents, after the updates and while the lines are still
    // locked, inside the same transaction. The first table that holds any chunk's ID refuses with
    // its message, uncommitted.
    if (!audited) {
        for (const auto& [table, message] : side.documents) {
            for (qsizetype from = 0; from < qsizetype(ids.size()); from += chunk) {
                // The chunk is sliced from the vector with the same 500-id bound.
                const QList<qint64> part(ids.begin() + from, ids.begin() + std::min(qsizetype(ids.size()), from + chunk));
                Recordset rs;
                if (!db.select(QStringLiteral("Select ID From %1 Where ID IN (%2)").arg(table, placeholders(part.size())),
                               boundIds(part), rs, &e))
                    return StoreError::database(e);
                if (!rs.empty())
                    return StoreError::refused(message);
            }
        }
    }
    // A failed commit is reported as a database error, not as success.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Result<Recordset> ReceivableLines::adjustments(qint64 lineId) const
{
    // The adjustment headers and their share of this line, in Alter_ID order.
    return read(QStringLiteral("Select A.Alter_ID,A.Alter_Date,A.Create_User,A.Audit_User,A.Audit_Date,A.Status,D.Cost,"
                               "D.Remark,A.Alter_Kind From fa_Client_Alter A Inner Join fa_Client_Alter_Detail D"
                               " ON A.Alter_ID=D.Alter_ID Where D.ID=? Order By A.Alter_ID"),
                {lineId});
}

Result<Recordset> ReceivableLines::invoiceApplications(qint64 lineId) const
{
    // The invoice's own total comes back as Cost_Invoice, and this line's share as Cost.
    return read(QStringLiteral("Select v.Invoice_No,v.Invoice_Type,v.Invoice_ID,v.Invoice_Date,d.Cost,D.Remark,v.Status,"
                               "v.Cost As Cost_Invoice,v.Summary From fa_Client_Invoice v Inner Join"
                               " fa_Client_Invoice_Detail d on v.Invoice_ID=d.Invoice_ID Where D.ID=? Order By v.Invoice_ID"),
                {lineId});
}

// Balance_Date is returned twice, the second time as Date1.
Result<Recordset> ReceivableLines::receiptWriteOffs(qint64 lineId) const
{
    // The receipt's voucher number is kept in Document_No.
    return read(QStringLiteral("Select B.Balance_ID,D.Balance_Date,D.Remark,D.Cost,B.Document_No As Invoice_No,B.Pay_Kind,"
                               "D.User_ID,D.Balance_Date As Date1 From fa_Client_Balance B Inner Join"
                               " fa_Client_Balance_Detail D ON B.Balance_ID=D.Balance_ID Where D.ID=? Order By B.Balance_ID"),
                {lineId});
}

} // namespace k7::receivables
