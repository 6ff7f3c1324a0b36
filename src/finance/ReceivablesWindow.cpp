/*
 * Fits the shared FinanceLinesWindow to receivable lines. The constructor sets the columns, blanks
 * zero amounts in two columns, adds three detail tabs and six command buttons, then loads once.
 * The overrides supply the statement, totals, audit writes, filter fields and a row mark for lines
 * carrying a bad-debt amount. Follow-up commands go through checkedSelection, which checks the
 * ticked lines for a purpose. When they pass, it hands a FinanceLineSelection to the follow-up
 * editors or the reminder dialog.
 */
#include "finance/ReceivablesWindow.h"

#include "core/Rights.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "finance/FinanceLineRows.h"
#include "finance/ReminderDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

namespace k7::receivables {

namespace {

// These are the totals columns, in the order readTotals returns its amounts: cost, costLeft,
// costInvoice, costBalance.
const QStringList kAmountKeys = {QStringLiteral("Cost"), QStringLiteral("Cost_Left"), QStringLiteral("Cost_Invoice"),
                                 QStringLiteral("Cost_Balance")};

// The ORDER BY field of a header key.
QString receivableOrderField(const QString& key)
{
    static const QStringList orderFields = {QStringLiteral("Order_ID"), QStringLiteral("Create_Date"),
                                            QStringLiteral("Remark")};
    static const QStringList lineFields = {QStringLiteral("ID"), QStringLiteral("Payment1"), QStringLiteral("Deadline"),
                                           QStringLiteral("Date_Num")};
    // For example, Order_ID gives O.Order_ID, Deadline gives v.Deadline and Payment_Remark gives
    // v.Remark. Period sorts by O.Start_Date, and any key not listed, such as Client_Name, is
    // returned without a prefix.
    if (orderFields.contains(key))
        return QStringLiteral("O.") + key;
    if (lineFields.contains(key))
        return QStringLiteral("v.") + key;
    if (key == QLatin1String("Payment_Remark"))
        return QStringLiteral("v.Remark");
    if (key == QLatin1String("Period"))
        return QStringLiteral("O.Start_Date");
    if (key == QLatin1String("User_Name"))
        return QStringLiteral("U.User_Name");
    return key;
}

QVariant blankWhenZero(const QVariant& v)
{
    // A zero amount shows as an empty cell; any non-zero value passes through unchanged.
    return Money::fromVariant(v).isZero() ? QVariant() : v;
}

bool changeRight(const QString& rights)
{
    // The first character of a rights string is read as that program's Change right.
    return rights.startsWith(QLatin1Char('1'));
}

} // namespace

ReceivablesWindow::ReceivablesWindow(QWidget* parent) : FinanceLinesWindow(parent)
{
    setObjectName(QStringLiteral("frm0602"));
    setWindowTitle(QStringLiteral("客户应收款信息"));
    setProgramId(QStringLiteral("ReceiveQuery"));
    setAuditNoun(QStringLiteral("应收款"));
    setLineColumns({textColumn("ID", "", 900, true),
                    textColumn("Client_ID", "客户代号", 1050, true),
                    textColumn("Order_ID", "订单编号", 1350),
                    textColumn("Client_Name", "客户名称", 1815),
                    textColumn("Product_Name", "产品名称", 1620),
                    textColumn("Period", "广告周期", 2070),
                    textColumn("User_Name", "业务人员", 1125),
                    dateColumn("Deadline", "应收日期", 1110),
                    textColumn("Payment1", "付款项目", 1020),
                    checkColumn("Audit_Flag", "审核", 540),
                    moneyColumn("Cost", "应收金额"),
                    moneyColumn("Cost_Balance", "已收金额"),
                    moneyColumn("Cost_Left", "未收金额"),
                    moneyColumn("Cost_Invoice", "已开票金额"),
                    textColumn("Date_Num", "欠款天数", 900),
                    dateColumn("Create_Date", "登记日期", 1065),
                    textColumn("Project_Code", "项目代号", 1200),
                    textColumn("Client_Code", "客户单号", 1380),
                    textColumn("Contract_No", "合同编号", 1500),
                    textColumn("Payment_Remark", "收款备注", 1800),
                    textColumn("Remark", "订单备注", 1800),
                    textColumn("Start_Date", "开始日期", 900, true),
                    textColumn("End_Date", "结束日期", 900, true),
                    moneyColumn("Cost_Bad", "坏帐金额")});
    // Cost_Bad is loaded but hidden. rowMarked reads it to mark lines whose bad-debt amount is
    // above zero.
    grid()->setColumnHidden(grid()->columnByKey(QStringLiteral("Cost_Bad")), true);
    grid()->changeColumn(grid()->columnByKey(QStringLiteral("Date_Num")),
                         [](grid::Column& c) { c.alignment = Qt::AlignRight | Qt::AlignVCenter; });
    tabs()->setTabText(0, QStringLiteral("应收款信息"));
    // Only Cost and Cost_Left are blanked at zero; the other amount columns still show 0.
    feed()->setConverter(QStringLiteral("Cost"), blankWhenZero);
    feed()->setConverter(QStringLiteral("Cost_Left"), blankWhenZero);
    setTotalsColumns(QStringLiteral("Order_ID"), kAmountKeys);
    setQuery(ReceivableLines::listSelect(), store().scopeCondition());
    setOrder(QStringLiteral("Order_ID"));
    setFilterFields(std::nullopt, QStringLiteral("客户应收款信息查询"));
    setPrintLogText(QStringLiteral("打印应收款数据"));

    // details turns a ReceivableLines member-function pointer into a per-line reader. Each call
    // builds a fresh store from the current session.
    const auto details = [this](auto read) {
        return [this, read](qint64 line) { return (store().*read)(line); };
    };
    addDetailTab({QStringLiteral("调整信息"), QStringLiteral("vsgAlter"),
                  {textColumn("Alter_ID", "调整单号", 1665), moneyColumn("Cost", "调整金额", 1650),
                   textColumn("Alter_Kind", "调整类型", 1425), dateColumn("Alter_Date", "调整日期", 1485),
                   textColumn("Create_User", "调整人员", 1500), textColumn("Remark", "备注", 2205)},
                  QStringLiteral("Alter_ID"), details(&ReceivableLines::adjustments)});
    addDetailTab({QStringLiteral("发票信息"), QStringLiteral("vsgInvoice"),
                  {textColumn("Invoice_ID", "申请单号", 1365), checkColumn("Status", "开具状态", 900),
                   textColumn("Invoice_No", "发票号码", 1755), dateColumn("Invoice_Date", "发票日期", 1410),
                   textColumn("Invoice_Type", "发票类型", 1275), textColumn("Summary", "发票摘要", 1560),
                   moneyColumn("Cost_Invoice", "发票金额", 1305), moneyColumn("Cost", "明细金额", 1440),
                   textColumn("Remark", "备注", 3000)},
                  QStringLiteral("Invoice_No"), details(&ReceivableLines::invoiceApplications)});
    addDetailTab({QStringLiteral("核销明细"), QStringLiteral("vsgBalance"),
                  {textColumn("Balance_ID", "入帐单号", 1755), dateColumn("Balance_Date", "入帐日期", 1410),
                   textColumn("Pay_Kind", "付款方式", 1200), textColumn("Invoice_No", "凭证号码", 1650),
                   moneyColumn("Cost", "核销金额", 1305), textColumn("User_ID", "核销人员", 1770),
                   textColumn("Date1", "核销日期", 1440), textColumn("Remark", "备注", 3000)},
                  QStringLiteral("Balance_ID"), details(&ReceivableLines::receiptWriteOffs)});

    addStateOptions();
    addCommandButton(QStringLiteral("cmdBalance"), QStringLiteral("催款单"), [this] { sendReminder(); });
    addCommandButton(QStringLiteral("cmdAlter"), QStringLiteral("新建调整"), [this] { startDocument(FollowUpKind::Adjustment); });
    addCommandButton(QStringLiteral("cmdBad"), QStringLiteral("新建坏帐"), [this] { startDocument(FollowUpKind::BadDebt); });
    addCommandButton(QStringLiteral("cmdAudit"), QStringLiteral("标记审核"), [this] { auditTicked(true); });
    addCommandButton(QStringLiteral("cmdCancel"), QStringLiteral("取消审核"), [this] { auditTicked(false); });
    addCommandButton(QStringLiteral("cmdInvoice"), QStringLiteral("申请发票"),
                     [this] { startDocument(FollowUpKind::InvoiceApplication); });

    // The three follow-up programs' rights are read once, here. updateButtons checks each one's
    // first character.
    m_badRights = core::GetProgramRights(QStringLiteral("BadAccount"), this);
    m_alterRights = core::GetProgramRights(QStringLiteral("Alter"), this);
    m_invoiceRights = core::GetProgramRights(QStringLiteral("ClientInvoice"), this);
    setLoading(true);
    load();
    // The columns are frozen up to Product_Name after the first load, while the loading flag is
    // still up.
    grid()->setFrozenColumns(grid()->columnByKey(QStringLiteral("Product_Name")));
    setLoading(false);
}

ReceivableLines ReceivablesWindow::store() const
{
    return ReceivableLines(Session::current().db(), UserContext::fromSession(Session::current()));
}

SqlFragment ReceivablesWindow::listQuery() const
{
    // A header click on the tick column has no field: the order stays as it was.
    const QString field = orderKey().isEmpty() ? QStringLiteral("v.Order_ID") : receivableOrderField(orderKey());
    // The statement is joined here rather than by the store: select, then listCondition, then
    // Order By with the mapped field and direction. For example, key Deadline, descending, ends in
    // "Order By v.Deadline Desc".
    return SqlFragment(ReceivableLines::listSelect()) + ReceivableLines::listCondition(condition(), paymentState(), auditState())
        + QStringLiteral("Order By ") + field + (orderDescending() ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
}

Result<std::pair<qint64, QList<Money>>> ReceivablesWindow::readTotals() const
{
    // The totals use the list's condition without the order. Their amounts are returned in
    // kAmountKeys order.
    Result<LineTotals> t = store().totals(ReceivableLines::listCondition(condition(), paymentState(), auditState()));
    if (!t)
        return t.error();
    return std::pair<qint64, QList<Money>>{t->count, {t->cost, t->costLeft, t->costInvoice, t->costBalance}};
}

bool ReceivablesWindow::rowMarked(int row) const
{
    return Money::fromVariant(grid()->value(row, QStringLiteral("Cost_Bad"))) > Money();
}

Status ReceivablesWindow::writeAudit(const QList<FinanceLine>& lines, bool audited) const
{
    return audited ? store().audit(lines) : store().unaudit(lines);
}

Result<core::FilterFieldTable> ReceivablesWindow::readFilterFields() const
{
    return store().listFilterFields();
}

void ReceivablesWindow::loaded(bool)
{
    core::WriteLog(programId(), QString(), QStringLiteral("浏览"), QStringLiteral("查看应收款数据"), this);
}

void ReceivablesWindow::updateButtons(bool hasRows)
{
    // Audit and cancel need the fourth character of this window's rights to be '1', whereas
    // PayablesWindow uses the first.
    const bool lock = rights().size() >= 4 && rights().at(3) == QLatin1Char('1');
    const std::pair<const char*, bool> states[] = {
        {"cmdBalance", true},
        {"cmdBad", changeRight(m_badRights)},
        {"cmdInvoice", changeRight(m_invoiceRights)},
        {"cmdAlter", changeRight(m_alterRights)},
        {"cmdAudit", lock},
        {"cmdCancel", lock},
    };
    // Every button also needs at least one row; cmdBalance needs nothing else.
    for (const auto& [name, on] : states)
        if (auto* b = findChild<QPushButton*>(QLatin1String(name)))
            b->setEnabled(hasRows && on);
}

std::optional<FinanceLineSelection> ReceivablesWindow::checkedSelection(SelectionPurpose purpose)
{
    const QList<FinanceLine> ticked = tickedLineList();
    // selectionProblem returns an empty string when the ticked lines suit the purpose. Otherwise
    // its message is shown and the list tab is brought forward.
    const QString problem = selectionProblem(ticked, purpose);
    if (!problem.isEmpty()) {
        ui::critical(this, caption(), problem);
        showListTab();
        return std::nullopt;
    }
    FinanceLineSelection selection;
    selection.addMissing(ticked);
    return selection;
}

void ReceivablesWindow::startDocument(FollowUpKind kind)
{
    // Invoice applications check the lines for invoicing; adjustments and bad debts check them as
    // outstanding.
    const auto selection = checkedSelection(kind == FollowUpKind::InvoiceApplication ? SelectionPurpose::Invoice
                                                                                      : SelectionPurpose::Outstanding);
    if (!selection)
        return;
    FollowUpEditors* editors = followUpEditors();
    // followUpEditors may be null. The list is refreshed only when openNew returns true.
    if (editors && editors->openNew(kind, *selection, this))
        refresh();
}

void ReceivablesWindow::sendReminder()
{
    const auto selection = checkedSelection(SelectionPurpose::Outstanding);
    // A reminder never refreshes the list, whatever runReminder does.
    if (selection)
        runReminder(*selection, this);
}

void registerLinesWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0602"), [](QWidget* p) { return new ReceivablesWindow(p); });
}

} // namespace k7::receivables
