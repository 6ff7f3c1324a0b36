/*
 * Fits the shared FinanceLinesWindow to payable lines and supplies the payable-specific reads and
 * writes it calls back into. The constructor sets the columns, totals, query, order, two detail
 * tabs and three command buttons, then loads once with the loading flag raised around it.
 * listQuery, readTotals, writeAudit and readFilterFields each build a fresh PayableLines from the
 * current session through store(), so the window keeps no store of its own. applyForPayment checks
 * the ticked lines, then hands them to the follow-up editors as a new payment application.
 */
#include "finance/PayablesWindow.h"

#include "core/Rights.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "finance/FinanceLineRows.h"
#include "finance/FollowUpEditors.h"

#include <QPushButton>
#include <QTabWidget>

namespace k7::receivables {

namespace {

// The ORDER BY expression of a header key; every key is a column of the view
// except the two amounts the statement computes.
QString payableOrderField(const QString& key)
{
    // For example, key Cost_Total orders by (v.Cost+v.Cost_Alter) and key Vendor_Name by
    // v.Vendor_Name. Cost_App and Cost_Balance fall through to the view's own columns.
    if (key == QLatin1String("Cost_Total"))
        return QStringLiteral("(v.Cost+v.Cost_Alter)");
    if (key == QLatin1String("Cost_Left"))
        return QStringLiteral("(v.Cost+v.Cost_Alter-v.Cost_Balance)");
    return QStringLiteral("v.") + key;
}

grid::Column payableMonthColumn(const char* key, const char* header, int twips)
{
    grid::Column c = textColumn(key, header, twips);
    c.format = QStringLiteral("####-##");
    return c;
}

} // namespace

PayablesWindow::PayablesWindow(QWidget* parent) : FinanceLinesWindow(parent)
{
    setObjectName(QStringLiteral("frm0608"));
    setWindowTitle(QStringLiteral("供应商应付款信息"));
    setProgramId(QStringLiteral("PayQuery"));
    setPrintTitle(QStringLiteral("开发应付款信息"));
    setAuditNoun(QStringLiteral("应付款"));
    setLineColumns({textColumn("ID", "", 900, true),
                    textColumn("Vendor_ID", "", 900, true),
                    textColumn("Company_ID", "分公司", 1005),
                    textColumn("Purchase_ID", "订单编号", 1200),
                    payableMonthColumn("Order_Month", "订单月份", 900),
                    textColumn("Vendor_Name", "供应商", 1560),
                    dateColumn("Start_Date", "开始日期", 1155),
                    dateColumn("End_Date", "结束日期", 1155),
                    textColumn("Order_ID", "客户单号", 1140),
                    dateColumn("Deadline", "应付日期", 1110),
                    textColumn("Payment1", "付款项目", 1275),
                    checkColumn("Audit_Flag", "审核", 540),
                    moneyColumn("Cost_Total", "应付金额", 1140),
                    moneyColumn("Cost_App", "已申请金额", 1080),
                    moneyColumn("Cost_Balance", "已付金额", 1185),
                    moneyColumn("Cost_Left", "未付金额", 1080),
                    textColumn("Date_Num", "欠款天数", 900),
                    textColumn("Vendor_No", "媒体合同号", 1335),
                    textColumn("Pay_Remark", "付款备注", 1830),
                    textColumn("Remark", "订单备注", 2130)});
    // Date_Num is a text column but holds the days outstanding, so it is right-aligned here. The
    // lookup is by key, so the key must match the one given in setLineColumns above.
    grid()->changeColumn(grid()->columnByKey(QStringLiteral("Date_Num")),
                         [](grid::Column& c) { c.alignment = Qt::AlignRight | Qt::AlignVCenter; });
    tabs()->setTabText(0, QStringLiteral("应付款信息"));
    // The totals sit under Company_ID. readTotals returns its amounts in this same order, with
    // Cost_App paired with costInvoice, so the two lists must stay in step.
    setTotalsColumns(QStringLiteral("Company_ID"), {QStringLiteral("Cost_Total"), QStringLiteral("Cost_App"),
                                                    QStringLiteral("Cost_Balance"), QStringLiteral("Cost_Left")});
    // The store's scopeCondition becomes the window's starting condition. The payment and audit
    // state options are added on top of it in listQuery and readTotals.
    setQuery(PayableLines::listSelect(), store().scopeCondition());
    setOrder(QStringLiteral("ID"));
    setFilterFields(std::nullopt, QStringLiteral("应付款信息查询"));

    // details turns a PayableLines member-function pointer into a per-line reader. Each call
    // builds a new store, so a tab reads under the current session. For example,
    // details(&PayableLines::applications)(42) calls store().applications(42).
    const auto details = [this](auto read) {
        return [this, read](qint64 line) { return (store().*read)(line); };
    };
    addDetailTab({QStringLiteral("付款申请信息"), QStringLiteral("vsgApply"),
                  {textColumn("App_ID", "申请单号", 1755), dateColumn("Pay_Date", "付款日期", 1410),
                   moneyColumn("Cost", "申请金额", 1470), textColumn("Create_User", "申请人员", 1770),
                   dateColumn("Create_Date", "申请日期", 1500), checkColumn("Status", "审核状态", 900),
                   textColumn("Remark", "备注", 3000)},
                  QStringLiteral("App_ID"), details(&PayableLines::applications)});
    addDetailTab({QStringLiteral("付款核销信息"), QStringLiteral("vsgBalance"),
                  {textColumn("Balance_ID", "付帐单号", 1575), dateColumn("Date1", "付款日期", 1365),
                   moneyColumn("Cost", "付款金额", 1470), textColumn("Document_No", "凭证号码", 1515),
                   textColumn("Pay_User", "经办人员", 1500), dateColumn("Balance_Date", "核销日期", 1410),
                   moneyColumn("Voucher_Cost", "核销金额", 1305), textColumn("Remark", "备注", 3000)},
                  QStringLiteral("Balance_ID"), details(&PayableLines::voucherAllocations)});

    // Both tabs follow the current line: a tab shown reads nothing.
    setDetailsFollowRow(true);
    addStateOptions();
    addCommandButton(QStringLiteral("cmdAudit"), QStringLiteral("标记审核"), [this] { auditTicked(true); });
    addCommandButton(QStringLiteral("cmdCancel"), QStringLiteral("取消审核"), [this] { auditTicked(false); });
    addCommandButton(QStringLiteral("cmdPay"), QStringLiteral("付款申请"), [this] { applyForPayment(); });

    // VendorApply rights are read once, here. updateButtons uses them for cmdPay, so a change of
    // rights during the window's life is not seen.
    m_applyRights = core::GetProgramRights(QStringLiteral("VendorApply"), this);
    setLoading(true);
    load();
    // The columns are frozen up to Vendor_Name only after the first load, while the loading flag
    // is still up.
    grid()->setFrozenColumns(grid()->columnByKey(QStringLiteral("Vendor_Name")));
    setLoading(false);
}

PayableLines PayablesWindow::store() const
{
    return PayableLines(Session::current().db(), UserContext::fromSession(Session::current()));
}

SqlFragment PayablesWindow::listQuery() const
{
    // A header click on the tick column has no field: the order stays as it was.
    const QString field = payableOrderField(orderKey().isEmpty() ? QStringLiteral("ID") : orderKey());
    return store().listQuery(condition(), paymentState(), auditState(), field, orderDescending());
}

Result<std::pair<qint64, QList<Money>>> PayablesWindow::readTotals() const
{
    // The totals use the same condition as the list (the base condition plus payment and audit
    // state) but with no order.
    Result<LineTotals> t = store().totals(PayableLines::listCondition(condition(), paymentState(), auditState()));
    if (!t)
        return t.error();
    // The amounts are listed in the order of the keys given to setTotalsColumns in the
    // constructor.
    return std::pair<qint64, QList<Money>>{t->count, {t->cost, t->costInvoice, t->costBalance, t->costLeft}};
}

Status PayablesWindow::writeAudit(const QList<FinanceLine>& lines, bool audited) const
{
    return audited ? store().audit(lines) : store().unaudit(lines);
}

Result<core::FilterFieldTable> PayablesWindow::readFilterFields() const
{
    return store().listFilterFields();
}

void PayablesWindow::loaded(bool)
{
    core::WriteLog(programId(), QString(), QStringLiteral("浏览"), QStringLiteral("查看应付款数据"), this);
}

void PayablesWindow::updateButtons(bool hasRows)
{
    // Here the first character of the window's rights is the Change right. Audit and cancel need
    // it and at least one row.
    const bool change = rights().startsWith(QLatin1Char('1'));
    // An application is written under its own program's Change right.
    const bool apply = hasRows && m_applyRights.startsWith(QLatin1Char('1'));
    const std::pair<const char*, bool> states[] = {
        {"cmdAudit", hasRows && change},
        {"cmdCancel", hasRows && change},
        {"cmdPay", apply},
    };
    // A button not found by object name is skipped silently.
    for (const auto& [name, on] : states)
        if (auto* b = findChild<QPushButton*>(QLatin1String(name)))
            b->setEnabled(on);
}

void PayablesWindow::applyForPayment()
{
    const QList<FinanceLine> ticked = tickedLineList();
    QString problem;
    // The first ticked line that fails stops the check. A line with nothing left to apply for is
    // reported before an unaudited one. For example, cost 500 with 500 applied gives the zero
    // message even if the line is also unaudited.
    for (const FinanceLine& line : ticked) {
        if ((line.cost - line.costApplied).isZero())
            problem = QStringLiteral("未申请付款金额不能为0!");
        else if (!line.audited)
            problem = QStringLiteral("应付款未审核!");
        if (!problem.isEmpty())
            break;
    }
    // An empty tick list passes the loop untouched, so it is reported here, after the line checks.
    if (problem.isEmpty() && ticked.isEmpty())
        problem = QStringLiteral("付款协议选择不能为空!");
    if (!problem.isEmpty()) {
        ui::critical(this, caption(), problem);
        showListTab();
        return;
    }
    FinanceLineSelection selection;
    selection.addMissing(ticked);
    FollowUpEditors* editors = followUpEditors();
    // followUpEditors may be null. The list is refreshed only when openNew returns true.
    if (editors && editors->openNew(FollowUpKind::PaymentApplication, selection, this))
        refresh();
}

void registerPayablesWindows(core::WindowRegistry& registry)
{
    // The factory is stored under the window's object name, frm0608.
    registry.setWindow(QStringLiteral("frm0608"), [](QWidget* p) { return new PayablesWindow(p); });
}

} // namespace k7::receivables
