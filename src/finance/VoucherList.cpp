/*
 * Configures the payment voucher list frm0613 and its write-off lines, and registers the window.
 * voucherListConfig fills the shared write-off document list with the voucher query, order,
 * filters, dialog opener, delete and vendor scope. voucherLinesConfig describes the allocation
 * grid, the line pick, printing and the statement. makeVoucherList pairs the two configs in one
 * WriteOffListFrame, and the line pick goes through the replaceable voucherLinePicker static when
 * a pick happens.
 */
#include "finance/VoucherList.h"

#include "core/RowScopes.h"
#include "core/WindowRegistry.h"
#include "platform/session/Session.h"
#include "finance/FinanceLineRows.h"
#include "finance/PayablePicker.h"
#include "finance/VoucherDialog.h"
#include "finance/data/Vouchers.h"

namespace k7::receivables {

namespace {

// Builds a left-aligned text column from C strings, with the key read as Latin-1, the header as
// UTF-8, and the width given in twips.
grid::Column voucherText(const char* key, const char* header, int width)
{
    return {.key = QString::fromLatin1(key), .headers = {QString::fromUtf8(header)}, .width = grid::twips(width),
            .alignment = Qt::AlignLeft | Qt::AlignVCenter};
}

// A read-only number column with the grouped #,###.## picture, aligned right.
grid::Column voucherAmount(const char* key, const char* header, int width)
{
    grid::Column c = voucherText(key, header, width);
    c.type = grid::DataType::Number;
    c.format = QStringLiteral("#,###.##");
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.editable = false;
    return c;
}

WriteOffGrid::Layout allocationLayout()
{
    // Every column except Remark_Balance and Cost_Balance goes through fixed or voucherAmount and
    // so is read-only. Those two keep their own editable setting.
    const auto fixed = [](grid::Column c) {
        c.editable = false;
        return c;
    };
    grid::Column month = fixed(voucherText("Order_Month", "订单月份", 945));
    month.format = QStringLiteral("####-##");
    grid::Column remark = voucherText("Remark_Balance", "核销备注", 1365);
    // The remark's length limit is taken from the allocation kind's remark width.
    remark.maxLength = voucherAllocation().remark.width;
    // The ID column is keyed but hidden, and it is placed last in the layout.
    grid::Column id = fixed(voucherText("ID", "", 1050));
    id.hidden = true;
    // The three summary boxes show the amount paid, the amount written off and the amount not yet
    // written off.
    return {.columns = {fixed(voucherText("", "", 330)), fixed(voucherText("Purchase_ID", "订单编号", 1200)), month,
                        fixed(voucherText("Payment1", "付款项目", 1455)),
                        fixed(voucherText("Vendor_No", "媒体合同号", 1200)),
                        fixed(voucherText("Order_ID", "客户单号", 1200)),
                        fixed(voucherText("Deadline", "截止日期", 1170)), voucherAmount("Cost", "应付金额", 1185),
                        voucherAmount("Cost_Pay", "累计核销", 1155), voucherAmount("Cost_App", "已申请金额", 1125),
                        typedAmountColumn(QStringLiteral("Cost_Balance"), QStringLiteral("本期核销"), 1140), remark,
                        fixed(voucherText("User_ID", "核销人员", 1380)),
                        fixed(voucherText("Balance_Date", "核销日期", 1305)),
                        fixed(voucherText("Remark_Payment", "付款备注", 1605)), id},
            .boxCaptions = {QStringLiteral("付款金额"), QStringLiteral("已销金额"), QStringLiteral("未销金额")}};
}

} // namespace

FinanceListConfig voucherListConfig()
{
    // The shared config is built from these keys and headers. The voucher select, order and filter
    // fields then overwrite its own.
    FinanceListConfig c = writeOffDocumentListConfig(
        {.objectName = QStringLiteral("frm0613"), .caption = QStringLiteral("付款单管理"), .programId = VoucherStore::Program,
         .partyKey = "Vendor_ID", .partyNameKey = "Vendor_Name", .partyHeader = "供应商",
         .numberHeader = "付款单号", .dateHeader = "付款日期", .costHeader = "付款金额",
         .appliedKey = "Cost_App", .appliedHeader = "已申请金额",
         .filterCaption = QStringLiteral("付款单信息查询")});
    c.select = voucherListSelect();
    c.orderBy = voucherListOrderBy();
    c.filterFields = voucherFilterFields();
    c.openDialog = [](QWidget* parent, const RecordRequest& request) { return runVoucherDialog(parent, request); };
    c.remove = [](Database& db, qint64 number) { return deleteVoucher(db, number); };
    c.partyNameColumn = QStringLiteral("Vendor_Name");
    c.partyLabel = QStringLiteral("供应商名称");
    // The user's vendor scope on B.Vendor_ID becomes a leading Where clause. When the scope
    // condition is empty, no Where clause is added.
    c.scope = [](const UserContext& user) {
        const SqlFragment scope = core::VendorScopeCondition(user, QStringLiteral("B.Vendor_ID"));
        return scope.isEmpty() ? SqlFragment() : SqlFragment(QStringLiteral("Where ")) + scope + QStringLiteral(" ");
    };
    return c;
}

WriteOffListConfig::Pick& voucherLinePicker()
{
    // The vendor's audited lines with something unpaid, negative ones included.
    static WriteOffListConfig::Pick p = [](QWidget* parent, qint64 vendor,
                                           const std::vector<qint64>& held) {
        // pickPayableLines performs the query, and pickLineIds applies the vendor, the held ids
        // and the OutstandingNotZero rule.
        return pickLineIds(&pickPayableLines, vendor, held, LineAmountRule::OutstandingNotZero, parent);
    };
    return p;
}

WriteOffListConfig voucherLinesConfig()
{
    WriteOffListConfig c;
    c.kind = &voucherAllocation();
    c.layout = allocationLayout();
    c.rightsProgram = QStringLiteral("BalanceVendor");
    c.listTab = QStringLiteral("付款单信息");
    c.partyColumn = QStringLiteral("Vendor_ID");
    // The pick calls voucherLinePicker() each time, so a replaced picker takes effect.
    c.pick = [](QWidget* parent, qint64 vendor, const std::vector<qint64>& held) {
        return voucherLinePicker()(parent, vendor, held);
    };
    c.printDialogName = QStringLiteral("frm0613_Print");
    c.listPrintName = QStringLiteral("付款单");
    c.noCurrentPrint = QStringLiteral("请选择要打印报表的付款单!");
    c.statementTitle = QStringLiteral("付款核销明细单");
    c.statement = &voucherStatement();
    // The voucher list is reloaded after each save of the lines.
    c.reloadListAfterSave = true;
    // The statement is limited by the same vendor condition as the list, taken from the session
    // when the statement runs.
    c.statementScope = [] {
        return core::VendorScopeCondition(UserContext::fromSession(Session::current()), QStringLiteral("B.Vendor_ID"));
    };
    return c;
}

WriteOffListFrame* makeVoucherList(QWidget* parent)
{
    return new WriteOffListFrame(voucherListConfig(), voucherLinesConfig(), parent);
}

void registerVoucherWindows(core::WindowRegistry& registry)
{
    // The frm0613 command opens the frame that makeVoucherList builds.
    registry.setWindow(QStringLiteral("frm0613"), [](QWidget* p) { return makeVoucherList(p); });
}

} // namespace k7::receivables
