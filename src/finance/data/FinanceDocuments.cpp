/*
 * Defines the finance document kinds that move amounts on receivable and payable lines (receivable
 * adjustments, bad debts, invoice applications, payment applications and vendor adjustments) and
 * the store that loads, checks, saves, changes the status of and deletes them. Each kind is a
 * DocumentKind value built once. Its rule decides which open amount a line is checked against, and
 * its limits list per-line SQL excess expressions that are re-checked after writing. A save runs
 * in one transaction: checks against the stored row, a header lock, ascending-ID locks on every
 * finance line touched, a re-read and re-check under those locks, the header and line writes, then
 * checkLineLimits on lines whose sums moved. Deletion takes locks in the same order and ends with
 * the same limit check.
 */
#include "finance/data/FinanceDocuments.h"

#include "core/AccessStore.h"
#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"
#include "platform/store/RecordTable.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace k7::receivables {

namespace {

// The base kind that every other factory copies and then overrides. Fields a copy does not set
// keep these receivable values.
DocumentKind makeAdjustment()
{
    DocumentKind k;
    k.programId = QStringLiteral("Alter");
    k.table = QStringLiteral("fa_Client_Alter");
    k.detailTable = QStringLiteral("fa_Client_Alter_Detail");
    k.keyColumn = QStringLiteral("Alter_ID");
    k.dateColumn = QStringLiteral("Alter_Date");
    k.kindColumn = QStringLiteral("Alter_Kind");
    k.kindListSql = QStringLiteral("Select Alter_Type From t_PaymentAlterType");
    k.numberLabel = QStringLiteral("调帐单号");
    k.dateLabel = QStringLiteral("调帐日期");
    k.kindLabel = QStringLiteral("调帐类型");
    k.amountLabel = QStringLiteral("调帐金额");
    k.lineAmountHeader = QStringLiteral("调整金额");
    k.openHeader = QStringLiteral("未收金额");
    k.caption = QStringLiteral("应收款调帐");
    k.listCaption = QStringLiteral("手工调帐");
    k.filterCaption = QStringLiteral("调帐信息查询");
    k.noClient = QStringLiteral("调整客户不能不空!");
    k.zeroAmount = QStringLiteral("调整金额不能为0!");
    k.overLimit = QStringLiteral("调整后余额不能小于0!");
    // Adjust rule: a line's amount may be negative or positive, but added to the line's open
    // amount it may not leave it below zero.
    k.rule = LineRule::Adjust;
    k.partyColumn = QStringLiteral("Client_ID");
    k.partyLabel = QStringLiteral("客户名称");
    k.partyNameSql = QStringLiteral("Select Client_Name From crm_Client Where Client_ID = ?");
    k.lineView = QStringLiteral("v_OrderPaymentDetail");
    k.lineSource = QStringLiteral("ad_Order_Payment");
    k.appliedColumn = QStringLiteral("Cost_Invoice");
    k.lineLabel = QStringLiteral("应收款明细");
    k.partyMismatch = QStringLiteral("所选订单客户必须一致!");
    // An adjustment moves what a line owes: lowered, the line may be left
    // received or invoiced beyond it; raised, a line owing less than nothing
    // may be left with more paid back than it owes.
    k.limits = {
        {reversed(receivableOutstandingLimit()), k.overLimit, QStringLiteral("移除订单后应收款余额将小于0,不能保存!"),
         QStringLiteral("删除后应收款余额将小于0,不能删除该调帐单!")},
        {reversed(receivableInvoicedLimit()), QStringLiteral("调整后开票金额将大于应收金额,不能保存!"),
         QStringLiteral("移除订单后开票金额将大于应收金额,不能保存!"),
         QStringLiteral("删除后开票金额将大于应收金额,不能删除该调帐单!")},
        {reversed(receivableReceivedFloor()), QStringLiteral("调整后已收金额将超出应收金额范围,不能保存!"),
         QStringLiteral("移除订单后已收金额将超出应收金额范围,不能保存!"),
         QStringLiteral("删除后已收金额将超出应收金额范围,不能删除该调帐单!")},
    };
    // Each limit entry pairs a LineLimit with three messages. checkLineLimits picks among them:
    // one for a line still on the document, one for a line taken off it, and one for a line left
    // behind by deletion.
    return k;
}

DocumentKind makeBadDebt()
{
    // Copies the adjustment, so the party columns, line view, source table and openHeader stay the
    // receivable ones.
    DocumentKind k = makeAdjustment();
    k.programId = QStringLiteral("BadAccount");
    k.table = QStringLiteral("fa_Client_Bad");
    k.detailTable = QStringLiteral("fa_Client_Bad_Detail");
    k.keyColumn = QStringLiteral("Bad_ID");
    k.dateColumn = QStringLiteral("Bad_Date");
    k.kindColumn = QStringLiteral("Bad_Kind");
    k.kindListSql = QStringLiteral("Select Bad_Type From t_PaymentBadType");
    k.numberLabel = QStringLiteral("坏帐单号");
    k.dateLabel = QStringLiteral("坏帐日期");
    k.kindLabel = QStringLiteral("坏帐类型");
    k.amountLabel = QStringLiteral("坏帐金额");
    k.lineAmountHeader = QStringLiteral("坏帐金额");
    k.caption = QStringLiteral("坏帐处理");
    k.listCaption = QStringLiteral("坏帐处理");
    k.filterCaption = QStringLiteral("坏帐信息查询");
    k.noClient = QStringLiteral("坏帐客户不能不空!");
    k.zeroAmount = QStringLiteral("坏帐金额不能为0!");
    k.overLimit = QStringLiteral("坏帐金额不能大于未付金额!");
    // A negative amount is taken as entered; what the line owes still bounds
    // what is written off and received on it together. One taken back raises
    // what a line owes: a line owing less than nothing may be left with more
    // paid back than it owes.
    k.rule = LineRule::WriteOff;
    // Unlike the adjustment, these limits are not reversed: bad debts add to what is written off
    // on a line.
    k.limits = {
        {receivableOutstandingLimit(), k.overLimit, QStringLiteral("移除订单后应收款余额将小于0,不能保存!"),
         QStringLiteral("删除后应收款余额将小于0,不能删除该坏帐单!")},
        {receivableReceivedFloor(), QStringLiteral("坏帐后已收金额将超出应收金额范围,不能保存!"),
         QStringLiteral("移除订单后已收金额将超出应收金额范围,不能保存!"),
         QStringLiteral("删除后已收金额将超出应收金额范围,不能删除该坏帐单!")},
    };
    return k;
}

DocumentKind makeInvoice()
{
    // An empty dateColumn makes the document's date go into Create_Date, through dateColumnOf,
    // load and save.
    DocumentKind k = makeAdjustment();
    k.programId = QStringLiteral("ClientInvoice");
    k.table = QStringLiteral("fa_Client_Invoice");
    k.detailTable = QStringLiteral("fa_Client_Invoice_Detail");
    k.keyColumn = QStringLiteral("Invoice_ID");
    k.dateColumn = QString();
    k.kindColumn = QStringLiteral("Invoice_Type");
    k.kindListSql = QStringLiteral("Select Invoice_Type From t_Invoice_Type");
    k.numberLabel = QStringLiteral("申请单号");
    k.dateLabel = QStringLiteral("申请日期");
    k.kindLabel = QStringLiteral("发票类型");
    k.amountLabel = QStringLiteral("发票金额");
    k.lineAmountHeader = QStringLiteral("本期开票金额");
    k.openHeader = QStringLiteral("未开票金额");
    k.caption = QStringLiteral("客户发票管理");
    k.listCaption = QStringLiteral("客户发票申请管理");
    k.filterCaption = QStringLiteral("客户发票信息查询");
    k.noClient = QStringLiteral("发票客户不能不空!");
    k.zeroAmount = QStringLiteral("发票金额不能为0!");
    k.overLimit = QStringLiteral("发票金额不能大于未开票金额!");
    // A negative amount is taken as entered; no line may end invoiced above what it owes.
    k.rule = LineRule::Invoice;
    k.limits = {{receivableInvoicedLimit(), k.overLimit, QStringLiteral("移除订单后开票金额将大于应收金额,不能保存!"),
                 QStringLiteral("删除后开票金额将大于应收金额,不能删除该申请单!")}};
    k.statusLocked = QStringLiteral("该申请单已开票,不能修改!");
    // Extra header columns are length-checked by typedEntriesFit, loaded into doc.extra and
    // written by save.
    k.extraColumns = {{QStringLiteral("Summary"), 200, QStringLiteral("发票摘要")}};
    return k;
}

// What every kind over the vendors' payable lines shares.
void onPayableSide(DocumentKind& k)
{
    // Overwrites the party and line-source fields of a kind copied from a receivable one.
    // partyLabel is set by each caller afterwards, because it differs per kind.
    k.side = LineSide::Payable;
    k.partyColumn = QStringLiteral("Vendor_ID");
    k.partyNameSql = QStringLiteral("Select Vendor_Name From sms_Vendor Where Vendor_ID = ?");
    k.lineView = QStringLiteral("v_VendorPaymentDetail");
    k.lineSource = QStringLiteral("ad_Purchase_Payment");
    k.appliedColumn = QStringLiteral("Cost_App");
    k.lineLabel = QStringLiteral("应付款明细");
    k.partyMismatch = QStringLiteral("所选订单供应商必须一致!");
}

DocumentKind makePaymentApplication()
{
    // Built from the invoice kind, so it keeps the Invoice rule, the header-status lock on editing
    // and the open-amount check against a line's remaining amount.
    DocumentKind k = makeInvoice();
    k.programId = QStringLiteral("VendorApply");
    k.table = QStringLiteral("fa_Vendor_App");
    k.detailTable = QStringLiteral("fa_Vendor_App_Detail");
    k.keyColumn = QStringLiteral("App_ID");
    k.dateColumn = QStringLiteral("Pay_Date");
    k.kindColumn = QStringLiteral("Pay_Kind");
    k.kindListSql = QStringLiteral("Select Pay_Kind From t_Pay_Kind");
    k.numberLabel = QStringLiteral("申请单号");
    k.dateLabel = QStringLiteral("付款日期");
    k.kindLabel = QStringLiteral("付款类型");
    k.amountLabel = QStringLiteral("付款金额");
    k.lineAmountHeader = QStringLiteral("本期申请金额");
    k.openHeader = QStringLiteral("未申请金额");
    k.caption = QStringLiteral("付款申请管理");
    k.listCaption = QStringLiteral("付款申请管理");
    k.filterCaption = QStringLiteral("付款申请信息查询");
    k.noClient = QStringLiteral("供应商不能为空!");
    k.zeroAmount = QStringLiteral("付款金额不能为0!");
    k.zeroLine = QStringLiteral("申请金额不能为0!");
    k.overLimit = QStringLiteral("申请金额不能大于未申请金额!");
    // documentChecks refuses a negative line only while `negative` is non-empty.
    k.negative.clear();  // a negative line is taken as entered
    k.statusLocked = QStringLiteral("该申请单已审核,不能修改!");
    k.extraColumns = {{QStringLiteral("Account_Name"), 50, QStringLiteral("开户名称")},
                      {QStringLiteral("Account_ID"), 50, QStringLiteral("银行帐号")},
                      {QStringLiteral("Bank_Name"), 50, QStringLiteral("开户银行")}};
    onPayableSide(k);
    k.partyLabel = QStringLiteral("供应商");
    k.limits = {{payableAppliedLimit(), k.overLimit, QStringLiteral("移除订单后已申请金额将大于应付金额,不能保存!"),
                 QStringLiteral("删除后已申请金额将大于应付金额,不能删除该付款申请单!")}};
    return k;
}

// Vendor adjustments: the receivable adjustment's rule over payable lines.
DocumentKind makePayableAdjustment()
{
    // Keeps the adjustment's Alter_ID key, date and kind columns and messages, and swaps only the
    // tables, captions, party and limits.
    DocumentKind k = makeAdjustment();
    k.programId = QStringLiteral("PayAlter");
    k.table = QStringLiteral("fa_Vendor_Alter");
    k.detailTable = QStringLiteral("fa_Vendor_Alter_Detail");
    k.openHeader = QStringLiteral("未付金额");
    k.caption = QStringLiteral("应付款调账");
    k.listCaption = k.caption;
    k.noClient = QStringLiteral("调整供应商不能不空!");
    onPayableSide(k);
    k.partyLabel = QStringLiteral("供应商名称");
    // Lowering what a line owes may not leave it paid or applied for beyond it.
    k.limits = {
        {reversed(payablePaidLimit()), k.overLimit, QStringLiteral("移除订单后应付款余额将小于0,不能保存!"),
         QStringLiteral("删除后应付款余额将小于0,不能删除该调帐单!")},
        {reversed(payableAppliedLimit()), QStringLiteral("调整后已申请金额将大于应付金额,不能保存!"),
         QStringLiteral("移除订单后已申请金额将大于应付金额,不能保存!"),
         QStringLiteral("删除后已申请金额将大于应付金额,不能删除该调帐单!")},
    };
    return k;
}

// Gives n comma-joined placeholders: 3 gives "?,?,?", and 0 gives an empty string. Callers guard
// against an empty ID list.
QString idList(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Binds the IDs in the same order as the placeholders from idList.
QVariantList idParams(const std::vector<qint64>& ids)
{
    QVariantList p;
    for (qint64 id : ids)
        p << id;
    return p;
}

// The columns a document line shows of its finance line.
QString lineColumns(const DocumentKind& kind)
{
    // Each side lists only its own view's columns. fillLine reads the union of both sides' columns
    // for every line.
    if (kind.side == LineSide::Payable)
        return QStringLiteral("v.ID, v.Order_ID, v.Purchase_ID, v.Order_Month, v.Vendor_No, v.Start_Date, v.End_Date, "
                              "v.Payment1, v.Deadline, v.Vendor_ID, v.Cost, v.Cost_Alter, v.Cost_Balance, v.Cost_App");
    return QStringLiteral("v.ID, v.Order_ID, v.Start_Date, v.End_Date, v.Payment1, v.Deadline, v.Project_Code, "
                          "v.Client_Code, v.Client_ID, v.Cost, v.Cost_Alter, v.Cost_Bad, v.Cost_Balance, v.Cost_Invoice");
}

// The order of a document's lines.
QString lineOrder(const DocumentKind& kind)
{
    // Adjustments go by their order, applications by due date alone.
    if (kind.side == LineSide::Payable)
        return kind.rule == LineRule::Adjust ? QStringLiteral("v.Purchase_ID, v.Deadline, D.ID")
                                             : QStringLiteral("v.Deadline, D.ID");
    // Receivable lines go by order, due date, then line ID.
    return QStringLiteral("v.Order_ID, v.Deadline, D.ID");
}

// receivable = cost + alter − bad, outstanding = receivable − balance, and notInvoiced =
// receivable − invoice. Example: cost 100, alter −10 and bad 5 give 85; with balance 30,
// outstanding is 55; with invoice 40, notInvoiced is 45.
struct ViewAmounts {
    Money cost, alter, bad, balance, invoice;
    Money receivable() const { return cost + alter - bad; }
    Money outstanding() const { return receivable() - balance; }
    Money notInvoiced() const { return receivable() - invoice; }
};

// The payables view has no bad debts: Cost_Bad reads as 0 there.
ViewAmounts amountsOf(const Recordset& rs, int r, const QString& applied = QStringLiteral("Cost_Invoice"))
{
    return {Money::fromVariant(rs.value(r, QStringLiteral("Cost"))),
            Money::fromVariant(rs.value(r, QStringLiteral("Cost_Alter"))),
            Money::fromVariant(rs.value(r, QStringLiteral("Cost_Bad"))),
            Money::fromVariant(rs.value(r, QStringLiteral("Cost_Balance"))),
            Money::fromVariant(rs.value(r, applied))};
}

// The amount a line of this kind is checked against, the view's sums
// counting `own` (this document's stored amount on the line) as absent.
Money openBefore(LineRule rule, const ViewAmounts& a, Money own)
{
    switch (rule) {
    case LineRule::Adjust: return a.outstanding() - own;
    case LineRule::WriteOff: return a.outstanding() + own;
    case LineRule::Invoice: return a.notInvoiced() + own;
    }
    // Reached only for a rule outside the three cases, and gives zero.
    return {};
}

// Fills a line from view row r. The open amount is computed with `own` counted as absent.
void fillLine(DocumentLine& l, const Recordset& rs, int r, const DocumentKind& kind, Money own)
{
    const LineRule rule = kind.rule;
    l.id = rs.value(r, QStringLiteral("ID")).toLongLong();
    l.orderId = rs.text(r, QStringLiteral("Order_ID"));
    l.startDate = rs.text(r, QStringLiteral("Start_Date"));
    l.endDate = rs.text(r, QStringLiteral("End_Date"));
    l.payment1 = rs.text(r, QStringLiteral("Payment1"));
    l.deadline = rs.text(r, QStringLiteral("Deadline"));
    l.projectCode = rs.text(r, QStringLiteral("Project_Code"));
    l.clientCode = rs.text(r, QStringLiteral("Client_Code"));
    l.purchaseId = rs.text(r, QStringLiteral("Purchase_ID"));
    l.orderMonth = rs.text(r, QStringLiteral("Order_Month"));
    l.vendorNo = rs.text(r, QStringLiteral("Vendor_No"));
    const ViewAmounts a = amountsOf(rs, r, kind.appliedColumn);
    l.receivable = a.receivable();
    // For invoices the shown invoiced amount leaves out this document's own share.
    l.invoiced = rule == LineRule::Invoice ? a.invoice - own : a.invoice;
    l.open = openBefore(rule, a, own);
}

Status failed(const DbError& e) { return StoreError::database(e); }

// Locks the header row and gives its status; Missing when it is gone.
Result<int> lockHeader(Database& db, const DocumentKind& kind, qint64 number)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select Status From %1 Where %2 = ?%3")
                       .arg(kind.table, kind.keyColumn, db.dialect().forUpdate()),
                   {number}, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    return rs.value(0, 0).toInt();
}

// Each kind is made once, on first use.
template <DocumentKind (*make)()>
const DocumentKind& kindOnce()
{
    static const DocumentKind k = make();
    return k;
}

} // namespace

const DocumentKind& adjustmentKind() { return kindOnce<makeAdjustment>(); }
const DocumentKind& badDebtKind() { return kindOnce<makeBadDebt>(); }
const DocumentKind& invoiceKind() { return kindOnce<makeInvoice>(); }
const DocumentKind& payableAdjustmentKind() { return kindOnce<makePayableAdjustment>(); }
const DocumentKind& paymentApplicationKind() { return kindOnce<makePaymentApplication>(); }

// The header remark is up to 500 characters.
const DocumentText& headerRemark()
{
    static const DocumentText t{QStringLiteral("Remark"), 500, QStringLiteral("备注")};
    return t;
}

const DocumentText& lineRemark()
{
    // A line remark is up to 200 characters and shares the column name with the header remark.
    static const DocumentText t{QStringLiteral("Remark"), 200, QStringLiteral("备注")};
    return t;
}

// Reads the typed amount text within the amount range.
NumberReading lineReading(const DocumentLine& line)
{
    return readNumber(line.amountText, NumberRange::amount());
}

// *out is written even when the reading fails. The return value tells whether the text read.
bool lineAmount(const DocumentLine& line, Money* out)
{
    const NumberReading r = lineReading(line);
    *out = r.value;
    return r.ok();
}

// Adds every line's reading value, whether or not its text read, so a failed reading contributes
// whatever value it carries.
Money lineTotal(const std::vector<DocumentLine>& lines)
{
    Money sum;
    for (const DocumentLine& l : lines) {
        Money m;
        lineAmount(l, &m);
        sum += m;
    }
    return sum;
}

namespace {

// The column a kind writes the document's date into.
QString dateColumnOf(const DocumentKind& kind)
{
    // Kinds without a date column of their own keep the date in Create_Date.
    return kind.dateColumn.isEmpty() ? QStringLiteral("Create_Date") : kind.dateColumn;
}

// What was typed that the document's columns cannot hold as typed. With a
// database, a value the stored document holds unchanged passes: only what
// the user changed is held to its column.
Status typedEntriesFit(const DocumentKind& kind, const FinanceDocument& doc, Database* db, KeptValues* kept)
{
    // Without a database, or for a new document, nothing is stored yet.
    Database* stored = doc.isNew() ? nullptr : db;
    const QString dateColumn = dateColumnOf(kind);
    QStringList columns{dateColumn, headerRemark().column};
    for (const DocumentText& t : kind.extraColumns)
        columns << t.column;
    // The stored header is keyed by the document number. The column list is the date, the remark
    // and the kind's extra columns.
    StoredOnce header(stored, kind.table, columns, SqlFragment(QStringLiteral("%1 = ?").arg(kind.keyColumn), {doc.number}));
    // The day as it is written, without the blanks around it.
    if (Status s = header.refuse(refusalOf(Date(), doc.date, kind.dateLabel), dateColumn, Date(), doc.date); !s)
        return s;
    // Each text is held to its DocumentText width, passing only where the stored row holds the
    // same text.
    const auto tooLong = [&](const QString& text, const DocumentText& t) {
        return header.refuse(textTooLong(text, t.width, t.field), t.column, RawText(t.width), text);
    };
    if (Status s = tooLong(doc.remark, headerRemark()); !s)
        return s;
    for (const DocumentText& t : kind.extraColumns)
        if (Status s = tooLong(doc.extra.value(t.column), t); !s)
            return s;
    // Each line is checked in order and named "line:i".
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const DocumentLine& l = doc.lines[i];
        const QString line = QStringLiteral("line:%1").arg(i);
        // An empty amount text is not refused here. It fails later in documentChecks as a zero
        // line.
        if (const NumberReading r = lineReading(l); !r.ok() && !r.empty())
            return StoreError::refused(r.message(kind.lineAmountHeader, NumberRange::amount()), line);
        // The stored line is keyed by document number and finance line ID, so its remark passes
        // unchanged even when longer than the column.
        StoredOnce storedLine(stored, kind.detailTable, {lineRemark().column},
                              SqlFragment(QStringLiteral("%1 = ? AND ID = ?").arg(kind.keyColumn), {doc.number, l.id}));
        if (Status s = storedLine.refuse(textTooLong(l.remark, lineRemark().width, lineRemark().field),
                                         lineRemark().column, RawText(lineRemark().width), l.remark,
                                         line + QLatin1Char(':') + lineRemark().column);
            !s)
            return s;
    }
    // Every line may be held and their sum not: the header is refused, not wrapped.
    if (const QString why = refusalOf(Amount(), QVariant::fromValue(lineTotal(doc.lines)), kind.amountLabel);
        !why.isEmpty())
        return StoreError::refused(why);
    // kept receives what the header passed only because it was stored; save binds the date from
    // it.
    if (kept)
        *kept = header.kept();
    return ok();
}

// The checks in their order; `kept` takes what the header's passed only
// because the stored document holds it (the save binds the date so).
Status documentChecks(const DocumentKind& kind, const FinanceDocument& doc, Database* db, KeptValues* kept = nullptr)
{
    // The party check comes first, under the field "client".
    if (doc.clientId == 0 || doc.clientName.trimmed().isEmpty())
        return StoreError::refused(kind.noClient, QStringLiteral("client"));
    if (Status typed = typedEntriesFit(kind, doc, db, kept); !typed)
        return typed;
    // Rounded to cents before testing: lines of 10 and −10, or a single 0.004, count as no amount.
    if (lineTotal(doc.lines).rounded(2).isZero())
        return StoreError::refused(kind.zeroAmount);
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const DocumentLine& l = doc.lines[i];
        const QString field = QStringLiteral("line:%1").arg(i);
        Money m;
        // A line that does not read, or reads as zero, is refused. The kind's zeroLine message is
        // used when it has one, otherwise zeroAmount.
        if (!lineAmount(l, &m) || m.isZero())
            return StoreError::refused(kind.zeroLine.isEmpty() ? kind.zeroAmount : kind.zeroLine, field);
        // Example: open 45 with m −50 gives −5, which is refused; m −40 leaves 5, which passes.
        if (kind.rule == LineRule::Adjust) {
            if ((l.open + m).isNegative())
                return StoreError::refused(kind.overLimit, field);
        } else {
            // For the other rules a line may not exceed its open amount: open 45 with m 50 is
            // refused. A negative m passes that test whenever open is not negative.
            if (m.isNegative() && !kind.negative.isEmpty())
                return StoreError::refused(kind.negative, field);
            if (m > l.open)
                return StoreError::refused(kind.overLimit, field);
        }
    }
    return ok();
}

} // namespace

// Without a database nothing stored is consulted, so every value is held to its column.
Status checkDocument(const DocumentKind& kind, const FinanceDocument& doc)
{
    return documentChecks(kind, doc, nullptr);
}

// With the database, values the stored document holds unchanged pass.
Status checkDocument(const DocumentKind& kind, const FinanceDocument& doc, Database& db)
{
    return documentChecks(kind, doc, &db);
}

// Returns true without locking when the dialect has no row-lock suffix or there are no IDs. IDs
// are sorted and deduplicated, so every caller locks in ascending order. The lock statements go in
// chunks of 500: 1200 IDs give chunks of 500, 500 and 200. ids is taken by value because it is
// sorted here.
bool lockFinanceLines(Database& db, const QString& table, std::vector<qint64> ids, DbError* error)
{
    const QString lock = db.dialect().forUpdate();
    if (lock.isEmpty() || ids.empty())
        return true;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    Recordset rs;
    for (size_t from = 0; from < ids.size(); from += 500) {
        const std::vector<qint64> part(ids.begin() + qint64(from), ids.begin() + qint64(std::min(ids.size(), from + 500)));
        if (!db.select(QStringLiteral("Select ID From %1 Where ID IN (%2) Order By ID%3")
                           .arg(table, idList(int(part.size())), lock),
                       idParams(part), rs, error))
            return false;
    }
    return true;
}

// Receivable finance lines live in ad_Order_Payment.
bool lockReceivableLines(Database& db, std::vector<qint64> ids, DbError* error)
{
    return lockFinanceLines(db, QStringLiteral("ad_Order_Payment"), std::move(ids), error);
}

// Payable finance lines live in ad_Purchase_Payment.
bool lockPayableLines(Database& db, std::vector<qint64> ids, DbError* error)
{
    return lockFinanceLines(db, QStringLiteral("ad_Purchase_Payment"), std::move(ids), error);
}

// Each LineLimit names the table to lock, the view to read and an excess expression; an excess
// above zero means the line is beyond the limit. This one: bad + received − (cost + alter) above
// zero means more was written off and received than the line owes.
LineLimit receivableOutstandingLimit()
{
    return {QStringLiteral("ad_Order_Payment"), QStringLiteral("v_OrderPaymentDetail"),
            QStringLiteral("v.Cost_Bad + v.Cost_Balance - (v.Cost + v.Cost_Alter)")};
}

// The excess is the invoiced amount above what the line owes after bad debts.
LineLimit receivableInvoicedLimit()
{
    return {QStringLiteral("ad_Order_Payment"), QStringLiteral("v_OrderPaymentDetail"),
            QStringLiteral("v.Cost_Invoice - (v.Cost + v.Cost_Alter - v.Cost_Bad)")};
}

namespace {

// What a receivable line owes, over v.
const QString kReceivableOwed = QStringLiteral("(v.Cost + v.Cost_Alter - v.Cost_Bad)");

} // namespace

// The excess is the amount received above the positive part of what the line owes. When the line
// owes nothing or less, any positive receipt counts as excess.
LineLimit receivableReceivedLimit()
{
    return {QStringLiteral("ad_Order_Payment"), QStringLiteral("v_OrderPaymentDetail"),
            QStringLiteral("v.Cost_Balance - CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(kReceivableOwed)};
}

// Positive when the received amount falls below a negative owed amount. Example: owed −20 and
// received −30 give −20 − (−30) = 10. The sign −1 makes lineBeyondLimit check lines whose document
// amount went down.
LineLimit receivableReceivedFloor()
{
    return {QStringLiteral("ad_Order_Payment"), QStringLiteral("v_OrderPaymentDetail"),
            QStringLiteral("CASE WHEN %1 < 0 THEN %1 ELSE 0 END - v.Cost_Balance").arg(kReceivableOwed), -1};
}

// Flips which direction of change gets checked, so that a change in that direction can push the
// line's excess up.
LineLimit reversed(LineLimit limit)
{
    limit.sign = -limit.sign;
    return limit;
}

LineLimit payableAppliedLimit()
{
    // The excess is the amount applied for above what the vendor line owes.
    return {QStringLiteral("ad_Purchase_Payment"), QStringLiteral("v_VendorPaymentDetail"),
            QStringLiteral("v.Cost_App - (v.Cost + v.Cost_Alter)")};
}

// The excess is the amount paid above what the vendor line owes.
LineLimit payablePaidLimit()
{
    return {QStringLiteral("ad_Purchase_Payment"), QStringLiteral("v_VendorPaymentDetail"),
            QStringLiteral("v.Cost_Balance - (v.Cost + v.Cost_Alter)")};
}

// Sums the document's stored line amounts per finance line ID; += merges repeated IDs.
Result<LineAmounts> storedLineAmounts(Database& db, const QString& lineTable, const QString& keyColumn, qint64 number)
{
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select ID, Cost From %1 Where %2 = ?").arg(lineTable, keyColumn), {number}, rs, &e))
        return StoreError::database(e);
    LineAmounts out;
    for (int r = 0; r < rs.size(); ++r)
        out[rs.value(r, 0).toLongLong()] += Money::fromVariant(rs.value(r, 1));
    return out;
}

// Checks only the lines whose document amount moved in the limit's direction. A line taken off
// counts as moved to 0. With sign 1, before 10 and after 15 is checked, while a line of 10 taken
// off is not. Returns the lowest such ID whose excess is above zero, or 0 when none.
Result<qint64> lineBeyondLimit(Database& db, const LineLimit& limit, const LineAmounts& before, const LineAmounts& after)
{
    // A line missing from a map reads as zero there.
    const auto towards = [&](qint64 id) {
        const Money change = after.value(id) - before.value(id);
        return limit.sign < 0 ? change.isNegative() : change > Money();
    };
    std::vector<qint64> moved;
    // Lines only in `before`, i.e. taken off; lines present in both maps are handled by the second
    // loop, so none is added twice.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) && towards(it.key()))
            moved.push_back(it.key());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (towards(it.key()))
            moved.push_back(it.key());
    if (moved.empty())
        return qint64(0);
    // The same ascending order as every other lock in this file.
    std::sort(moved.begin(), moved.end());
    DbError e;
    if (!lockFinanceLines(db, limit.source, moved, &e))
        return StoreError::database(e);
    // The excess is read in chunks of 500 IDs in ascending order, so the first hit is the lowest
    // ID.
    for (size_t from = 0; from < moved.size(); from += 500) {
        const std::vector<qint64> part(moved.begin() + qint64(from),
                                       moved.begin() + qint64(std::min(moved.size(), from + 500)));
        Recordset rs;
        if (!db.select(QStringLiteral("Select v.ID, %1 As Excess From %2 v Where v.ID IN (%3) Order By v.ID")
                           .arg(limit.excess, limit.view, idList(int(part.size()))),
                       idParams(part), rs, &e))
            return StoreError::database(e);
        for (int r = 0; r < rs.size(); ++r)
            if (Money::fromVariant(rs.value(r, 1)) > Money())
                return rs.value(r, 0).toLongLong();
    }
    return qint64(0);
}

// Tries the limits in the kind's order and stops at the first one a line exceeds. A line still on
// the document is refused with its own message and its field from fieldOf. Any other line is
// refused with the deletion or removal message, chosen by `deleted`.
Status checkLineLimits(Database& db, const std::vector<HeldLimit>& limits, const LineAmounts& before,
                       const LineAmounts& after, bool deleted, const std::function<QString(qint64)>& fieldOf)
{
    for (const HeldLimit& held : limits) {
        const auto beyond = lineBeyondLimit(db, held.limit, before, after);
        if (!beyond)
            return beyond.error();
        if (*beyond == 0)
            continue;
        if (after.contains(*beyond))
            return StoreError::refused(held.held, fieldOf ? fieldOf(*beyond) : QString());
        return StoreError::refused(deleted ? held.deleted : held.removed);
    }
    return ok();
}

// Runs the kind's own query for its type column.
Result<QStringList> FinanceDocumentStore::kinds() const
{
    return readColumn(m_kind.kindListSql);
}

// Gives an empty name when no party row matches, instead of Missing.
Result<QString> FinanceDocumentStore::clientName(int clientId) const
{
    auto rs = read(m_kind.partyNameSql, {clientId});
    if (!rs)
        return rs.error();
    return rs->empty() ? QString() : rs->text(0, 0);
}

// The lock right is the fourth character of the program's rights. A shorter string, or a '0'
// there, means no right.
Result<bool> FinanceDocumentStore::hasLock() const
{
    auto r = core::AccessStore(db(), user()).programRights(m_kind.programId);
    if (!r)
        return r.error();
    return r->size() >= 4 && r->at(3) != QLatin1Char('0');
}

// Loads the header with every column, the party's name and the lines joined to their finance
// lines.
Result<FinanceDocument> FinanceDocumentStore::load(qint64 number) const
{
    auto head = readOne(QStringLiteral("Select * From %1 Where %2 = ?").arg(m_kind.table, m_kind.keyColumn), {number});
    if (!head)
        return head.error();
    const Recordset& h = *head;
    FinanceDocument doc;
    doc.number = h.value(0, m_kind.keyColumn).toLongLong();
    doc.clientId = h.value(0, m_kind.partyColumn).toInt();
    doc.remark = h.text(0, QStringLiteral("Remark"));
    doc.kind = h.text(0, m_kind.kindColumn);
    // The date column follows the same rule as dateColumnOf.
    doc.date = h.text(0, m_kind.dateColumn.isEmpty() ? QStringLiteral("Create_Date") : m_kind.dateColumn);
    doc.cost = Money::fromVariant(h.value(0, QStringLiteral("Cost")));
    doc.status = h.value(0, QStringLiteral("Status")).toInt();
    // Only invoice-rule kinds fill the invoice fields, which include the payment application kind.
    if (m_kind.rule == LineRule::Invoice) {
        InvoiceFields& f = doc.invoice;
        f.invoiceNo = h.text(0, QStringLiteral("Invoice_No"));
        f.invoiceDate = h.text(0, QStringLiteral("Invoice_Date"));
        f.invoiceRemark = h.text(0, QStringLiteral("Invoice_Remark"));
        f.auditUser = h.text(0, QStringLiteral("Audit_User"));
        f.auditDate = h.text(0, QStringLiteral("Audit_Date"));
        f.createUser = h.text(0, QStringLiteral("Create_User"));
        f.createDate = h.text(0, QStringLiteral("Create_Date"));
    }
    for (const DocumentText& c : m_kind.extraColumns)
        doc.extra.insert(c.column, h.text(0, c.column));
    // A failed name lookup fails the whole load.
    auto name = clientName(doc.clientId);
    if (!name)
        return name.error();
    doc.clientName = *name;

    // A left join: a line whose receivable line is gone is shown, marked.
    auto rs = read(QStringLiteral("Select D.ID As Line_ID, D.Cost As Line_Cost, D.Remark As Line_Remark, %1 "
                                  "From %2 D Left Join %3 v On D.ID = v.ID Where D.%4 = ? Order By %5")
                       .arg(lineColumns(m_kind), m_kind.detailTable, m_kind.lineView, m_kind.keyColumn,
                            lineOrder(m_kind)),
                   {number});
    if (!rs)
        return rs.error();
    // Lines whose finance line is gone (a NULL view ID) are kept apart and appended after the
    // present lines, each group in query order.
    std::vector<DocumentLine> gone;
    for (int r = 0; r < rs->size(); ++r) {
        DocumentLine l;
        const Money own = Money::fromVariant(rs->value(r, QStringLiteral("Line_Cost")));
        if (rs->value(r, QStringLiteral("ID")).isNull()) {
            l.id = rs->value(r, QStringLiteral("Line_ID")).toLongLong();
            l.missing = true;
        } else {
            fillLine(l, *rs, r, m_kind, own);
        }
        // Shown as the stored amount with two decimals, so a save of unchanged lines writes back
        // the same amounts.
        l.amountText = own.toPlain(2);
        l.remark = rs->text(r, QStringLiteral("Line_Remark"));
        (l.missing ? gone : doc.lines).push_back(l);
    }
    doc.lines.insert(doc.lines.end(), gone.begin(), gone.end());
    return doc;
}

// Returns new lines in the order of `ids`. An ID the view does not have comes back marked missing.
Result<std::vector<DocumentLine>> FinanceDocumentStore::receivableLines(const std::vector<qint64>& ids) const
{
    std::vector<DocumentLine> out;
    if (ids.empty())
        return out;
    auto rs = read(QStringLiteral("Select %1 From %2 v Where v.ID IN (%3)")
                       .arg(lineColumns(m_kind), m_kind.lineView, idList(int(ids.size()))),
                   idParams(ids));
    if (!rs)
        return rs.error();
    QHash<qint64, int> rowOf;
    for (int r = 0; r < rs->size(); ++r)
        rowOf.insert(rs->value(r, QStringLiteral("ID")).toLongLong(), r);
    for (qint64 id : ids) {
        DocumentLine l;
        if (const auto it = rowOf.constFind(id); it != rowOf.constEnd()) {
            // own is zero because these lines are not yet on a stored document.
            fillLine(l, *rs, *it, m_kind, Money());
        } else {
            l.id = id;
            l.missing = true;
        }
        out.push_back(l);
    }
    return out;
}

// Builds the text as numberLabel[number] partyLabel[name].
QString FinanceDocumentStore::logDescription(qint64 number, const QString& clientName) const
{
    return m_kind.numberLabel + QLatin1Char('[') + QString::number(number) + QStringLiteral("] ") + m_kind.partyLabel
           + QLatin1Char('[') + clientName + QLatin1Char(']');
}

Status FinanceDocumentStore::logOpened(const FinanceDocument& doc) const
{
    // The browse log row, written as its own call.
    return writeLog(m_kind.programId, QString::number(doc.number), QStringLiteral("浏览"),
                    logDescription(doc.number, doc.clientName));
}

// Returns the document's number, newly drawn for a new document.
Result<qint64> FinanceDocumentStore::save(const FinanceDocument& doc) const
{
    Database& d = db();
    DbError e;
    Transaction tx(d, &e);
    if (!tx.started())
        return StoreError::database(e);
    // Against the stored document as this transaction reads it.
    KeptValues kept;
    // Checked against the stored row as this transaction reads it. kept records the values that
    // passed only because they were stored.
    if (auto c = documentChecks(m_kind, doc, &d, &kept); !c)
        return c.error();
    // The day as judged.
    const QString dateColumn = dateColumnOf(m_kind);
    const QVariant date = kept.bound(dateColumn, Date(), doc.date);
    // A line whose finance line is gone is refused before any lock is taken.
    for (const DocumentLine& l : doc.lines)
        if (l.missing)
            return StoreError::refused(QStringLiteral("%1 %2 已不存在,请删除该行!").arg(m_kind.lineLabel).arg(l.id));
    // Each finance line may appear only once on a document.
    QSet<qint64> seen;
    for (const DocumentLine& l : doc.lines) {
        if (seen.contains(l.id))
            return StoreError::refused(QStringLiteral("%1 %2 重复!").arg(m_kind.lineLabel).arg(l.id));
        seen.insert(l.id);
    }

    qint64 number = doc.number;
    int status = 0;
    LineAmounts own;
    // An existing header is locked before any line, and its stored line amounts become `own`.
    if (!doc.isNew()) {
        auto st = lockHeader(d, m_kind, number);
        if (!st)
            return st.error();
        status = *st;
        // Only kinds with a statusLocked message refuse an edit once the status is not 0.
        if (!m_kind.statusLocked.isEmpty() && status != 0)
            return StoreError::refused(m_kind.statusLocked);
        auto stored = storedLineAmounts(d, m_kind.detailTable, m_kind.keyColumn, number);
        if (!stored)
            return stored.error();
        own = *stored;
    }

    // Lines first, then the number: every save takes its locks in this order.
    // The lines it takes out are held too: their sums move with the save.
    std::vector<qint64> ids;
    // Typed amounts per finance line, compared with `own` by the limit check.
    LineAmounts after;
    for (const DocumentLine& l : doc.lines) {
        ids.push_back(l.id);
        Money m;
        lineAmount(l, &m);
        after[l.id] += m;
    }
    // Lines taken off the document are locked too, since their sums change when their old rows are
    // deleted.
    std::vector<qint64> held = ids;
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        held.push_back(it.key());
    if (!lockFinanceLines(d, m_kind.lineSource, held, &e))
        return StoreError::database(e);

    // The amounts the checks stand on, read again under the lock.
    if (!ids.empty()) {
        Recordset rs;
        if (!d.select(QStringLiteral("Select %1 From %2 v Where v.ID IN (%3)")
                          .arg(lineColumns(m_kind), m_kind.lineView, idList(int(ids.size()))),
                      idParams(ids), rs, &e))
            return StoreError::database(e);
        QHash<qint64, int> rowOf;
        for (int r = 0; r < rs.size(); ++r)
            rowOf.insert(rs.value(r, QStringLiteral("ID")).toLongLong(), r);
        // A copy whose open amounts are read under the lock. The typed document is left untouched
        // for writing.
        FinanceDocument now = doc;
        for (DocumentLine& l : now.lines) {
            const auto it = rowOf.constFind(l.id);
            if (it == rowOf.constEnd())
                return StoreError::refused(QStringLiteral("%1 %2 已不存在,请删除该行!").arg(m_kind.lineLabel).arg(l.id));
            // Each line only under the order (purchase order) it was read
            // under: its ID may name another order's line since.
            const bool payable = m_kind.side == LineSide::Payable;
            // An empty order ID skips the comparison, so lines without one are not tested against
            // their order.
            const QString& readUnder = payable ? l.purchaseId : l.orderId;
            if (!readUnder.isEmpty()
                && rs.text(*it, payable ? QStringLiteral("Purchase_ID") : QStringLiteral("Order_ID")) != readUnder)
                return StoreError::changed();
            // Every line must belong to the document's party as the view now reads it.
            if (rs.value(*it, m_kind.partyColumn).toInt() != doc.clientId)
                return StoreError::refused(m_kind.partyMismatch);
            // Recomputed with this document's stored amount counted as absent, as in fillLine.
            l.open = openBefore(m_kind.rule, amountsOf(rs, *it, m_kind.appliedColumn), own.value(l.id));
        }
        // The whole check runs again on the fresh open amounts, including typedEntriesFit.
        if (auto c = checkDocument(m_kind, now, d); !c)
            return c.error();
    }

    // The checks refused a total that is not held; typed lines always are.
    const Held<QVariant> total = lineTotal(doc.lines).toVariant();
    // A total the checks passed but that cannot be held is still refused before any write.
    if (total.isUnread())
        return StoreError::refused(refusalOf(Amount(), QVariant::fromValue(lineTotal(doc.lines)), m_kind.amountLabel));
    const QString today = user().today;
    if (doc.isNew()) {
        // The number is drawn only after every check and lock, inside the transaction.
        const auto n = KeyAllocator(d).monthlyNumber(m_kind.table, m_kind.keyColumn, today, &e);
        if (!n)
            return StoreError::database(e);
        number = *n;
        QStringList cols{m_kind.keyColumn, m_kind.partyColumn, QStringLiteral("Cost"), m_kind.kindColumn,
                         QStringLiteral("Status"), QStringLiteral("Create_User"), QStringLiteral("Create_Date"),
                         QStringLiteral("Audit_User"), QStringLiteral("Audit_Date"), QStringLiteral("Remark")};
        // A kind without a date of its own dates the document by its creation.
        const QVariant created = m_kind.dateColumn.isEmpty() && !date.toString().isEmpty() ? date : QVariant(today);
        // A new document starts with Status 0 and empty audit fields.
        QVariantList vals{number, doc.clientId, *total, doc.kind, 0, user().userId, created,
                          QString(), QString(), doc.remark};
        if (!m_kind.dateColumn.isEmpty()) {
            cols << m_kind.dateColumn;
            vals << date;
        }
        for (const DocumentText& c : m_kind.extraColumns) {
            cols << c.column;
            vals << doc.extra.value(c.column);
        }
        // One placeholder for each column, matching the order of vals.
        if (!d.exec(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(m_kind.table, cols.join(QLatin1Char(',')), idList(int(cols.size()))),
                    vals, &e))
            return StoreError::database(e);
    } else {
        // The update is built as column = ? pairs that follow vals in order. The number goes last
        // for the WHERE.
        QString set = QStringLiteral("Cost = ?, %1 = ?, Remark = ?").arg(m_kind.kindColumn);
        QVariantList vals{*total, doc.kind, doc.remark};
        if (!m_kind.dateColumn.isEmpty()) {
            set += QStringLiteral(", %1 = ?").arg(m_kind.dateColumn);
            vals << date;
        } else if (!date.toString().isEmpty()) {
            set += QStringLiteral(", Create_Date = ?");
            vals << date;
        }
        // The party of a stored document can change while it has no lines.
        set += QStringLiteral(", %1 = ?").arg(m_kind.partyColumn);
        vals << doc.clientId;
        for (const DocumentText& c : m_kind.extraColumns) {
            set += QStringLiteral(", %1 = ?").arg(c.column);
            vals << doc.extra.value(c.column);
        }
        vals << number;
        // The lines are deleted and written again below, not updated in place.
        if (!d.exec(QStringLiteral("Update %1 Set %2 Where %3 = ?").arg(m_kind.table, set, m_kind.keyColumn), vals, &e)
            || !d.exec(QStringLiteral("Delete From %1 Where %2 = ?").arg(m_kind.detailTable, m_kind.keyColumn), {number},
                       &e))
            return StoreError::database(e);
    }
    // Every line is re-read from its text and written with the header's status: 0 for a new
    // document, the locked status for an existing one.
    std::vector<QVariantList> rows;
    for (const DocumentLine& l : doc.lines) {
        Money m;
        lineAmount(l, &m);
        const Held<QVariant> amount = m.toVariant();
        if (amount.isUnread())
            return StoreError::refused(refusalOf(Amount(), QVariant::fromValue(m), m_kind.lineAmountHeader));
        rows.push_back({number, l.id, *amount, l.remark, status});
    }
    if (!rows.empty()
        && !d.insertRows(m_kind.detailTable,
                         {m_kind.keyColumn, QStringLiteral("ID"), QStringLiteral("Cost"), QStringLiteral("Remark"),
                          QStringLiteral("Status")},
                         rows, &e))
        return StoreError::database(e);
    // Maps a finance line ID back to its "line:i" field, or to an empty string.
    const auto fieldOf = [&doc](qint64 id) {
        for (size_t i = 0; i < doc.lines.size(); ++i)
            if (doc.lines[i].id == id)
                return QStringLiteral("line:%1").arg(i);
        return QString();
    };
    // Compares the stored amounts with the typed ones, after the writes, so the view's sums
    // already include them.
    if (auto held = checkLineLimits(d, m_kind.limits, own, after, false, fieldOf); !held)
        return held.error();
    if (!tx.commit(&e))
        return StoreError::database(e);
    // The save stands whatever becomes of its log row.
    (void)writeLog(m_kind.programId, QString::number(number), doc.isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"),
                   logDescription(number, doc.clientName));
    // Only the committed save's number is returned.
    return number;
}

// The rights check runs before the transaction. Under the header lock, change.check runs before
// any write.
Status FinanceDocumentStore::changeStatus(qint64 number, const StatusChange& change) const
{
    auto lock = hasLock();
    if (!lock)
        return lock.error();
    if (!*lock)
        return StoreError::refused(change.noLock);
    Database& d = db();
    DbError e;
    Transaction tx(d, &e);
    if (!tx.started())
        return failed(e);
    if (auto st = lockHeader(d, m_kind, number); !st)
        return st.error();
    if (change.check)
        if (Status s = change.check(); !s)
            return s;
    QStringList set;
    for (const QString& c : change.columns)
        set << c + QStringLiteral(" = ?");
    QVariantList vals = change.values;
    vals << number;
    QString where = QStringLiteral("%1 = ?").arg(m_kind.keyColumn);
    // With onlyFrom, the update touches the header only while its status is still onlyFrom.
    // Otherwise it matches no row and the change still commits without error.
    if (change.onlyFrom >= 0) {
        // Another user's change the same way stays as that user stored it.
        where += QStringLiteral(" And Status = ?");
        vals << change.onlyFrom;
    }
    if (!d.exec(QStringLiteral("Update %1 Set %2 Where %3").arg(m_kind.table, set.join(QStringLiteral(", ")), where), vals,
                &e))
        return failed(e);
    // A lineStatus of 0 or more copies the status onto every line of the document.
    if (change.lineStatus >= 0
        && !d.exec(QStringLiteral("Update %1 Set Status = ? Where %2 = ?").arg(m_kind.detailTable, m_kind.keyColumn),
                   {change.lineStatus, number}, &e))
        return failed(e);
    if (!tx.commit(&e))
        return failed(e);
    (void)writeLog(m_kind.programId, QString::number(number), change.logAction, change.logText);
    return ok();
}

namespace {

// Deletes header and lines inside the caller's transaction: the header
// locked first (refused with `settled`, when given, once its status left 0),
// then every line it held, and the kind's limits checked on what the
// deletion leaves them.
Status deleteLocked(Database& db, const DocumentKind& kind, qint64 number, const QString& settled)
{
    auto st = lockHeader(db, kind, number);
    if (!st)
        return st.error();
    // Without a settled message, any status may be deleted.
    if (!settled.isEmpty() && *st != 0)
        return StoreError::refused(settled);
    auto before = storedLineAmounts(db, kind.detailTable, kind.keyColumn, number);
    if (!before)
        return before.error();
    DbError e;
    // Finance lines are locked in ascending order after the header, matching save.
    if (!lockFinanceLines(db, kind.lineSource, std::vector<qint64>(before->keyBegin(), before->keyEnd()), &e))
        return failed(e);
    if (!db.exec(QStringLiteral("Delete From %1 Where %2 = ?").arg(kind.detailTable, kind.keyColumn), {number}, &e)
        || !db.exec(QStringLiteral("Delete From %1 Where %2 = ?").arg(kind.table, kind.keyColumn), {number}, &e))
        return failed(e);
    return checkLineLimits(db, kind.limits, *before, {}, true, {});
}

// Runs deleteLocked in its own transaction and commits only when it returns ok.
Status deleteWithCheck(Database& db, const DocumentKind& kind, qint64 number, const QString& settled = {})
{
    DbError e;
    Transaction tx(db, &e);
    if (!tx.started())
        return failed(e);
    if (Status s = deleteLocked(db, kind, number, settled); !s)
        return s;
    if (!tx.commit(&e))
        return failed(e);
    return ok();
}

} // namespace

// Adjustments are deleted whatever their status.
Status deleteAdjustment(Database& db, qint64 number)
{
    return deleteWithCheck(db, adjustmentKind(), number);
}

Status deleteBadDebt(Database& db, qint64 number)
{
    return deleteWithCheck(db, badDebtKind(), number, QStringLiteral("坏帐单已审核,不能删除!"));
}

Status deleteInvoiceApplication(Database& db, qint64 number)
{
    return deleteWithCheck(db, invoiceKind(), number, QStringLiteral("申请单已开票,不能删除!"));
}

Status deletePaymentApplication(Database& db, qint64 number)
{
    return deleteWithCheck(db, paymentApplicationKind(), number, QStringLiteral("付款申请单已审核,不能删除!"));
}

// Runs inside the caller's transaction; a document that is already missing counts as deleted.
Status deletePayableAdjustmentInTransaction(Database& db, qint64 number)
{
    const Status s = deleteLocked(db, payableAdjustmentKind(), number, QStringLiteral("该记录已被使用,不能删除!"));
    // Gone already: there is nothing left to delete.
    if (!s && s.error().kind == StoreError::Kind::Missing)
        return ok();
    return s;
}

// Picks by the kind's address. Any kind not matched here, adjustmentKind among them, is deleted as
// a receivable adjustment.
Status deleteDocument(const DocumentKind& kind, Database& db, qint64 number)
{
    if (&kind == &paymentApplicationKind())
        return deletePaymentApplication(db, number);
    if (&kind == &badDebtKind())
        return deleteBadDebt(db, number);
    if (&kind == &invoiceKind())
        return deleteInvoiceApplication(db, number);
    if (&kind == &payableAdjustmentKind())
        return deleteWithCheck(db, kind, number, QStringLiteral("该记录已被使用,不能删除!"));
    return deleteAdjustment(db, number);
}

} // namespace k7::receivables
