/*
 * Builds the payable side's LinePickerSetup and runs the shared LinePicker with it.
 * payablePickerSetup fills in the object name, frozen-column count, captions, columns and
 * statement pieces from PayableLines, plus a reader for the filter fields. pickPayableLines builds
 * a LinePicker on the stack from that setup, hands it to dialogs::runPicker and returns that
 * result as it comes.
 */
#include "finance/PayablePicker.h"

#include "platform/session/Session.h"
#include "finance/FinanceLineRows.h"
#include "finance/data/PayableLines.h"

namespace k7::receivables {

namespace {

// A text column whose only difference is the ####-## display format. PayablesWindow.cpp builds the
// same column in its own payableMonthColumn, so a change to one is not seen by the other.
grid::Column monthColumn(const char* key, const char* header, int twips)
{
    grid::Column c = textColumn(key, header, twips);
    c.format = QStringLiteral("####-##");
    return c;
}

} // namespace

LinePickerSetup payablePickerSetup(const LinePickerRequest& request)
{
    LinePickerSetup s;
    s.objectName = QStringLiteral("frmPayQuery");
    s.frozenColumns = 4;  // up to the vendor's name
    s.caption = QStringLiteral("应付款查询");
    s.filterTitle = QStringLiteral("应付款信息查询");
    s.columns = {textColumn("ID", "", 900, true),
                 textColumn("Purchase_ID", "订单编号", 1350),
                 monthColumn("Order_Month", "订单月份", 1050),
                 textColumn("Vendor_Name", "供应商", 1815),
                 textColumn("Order_ID", "客户单号", 1125),
                 dateColumn("Start_Date", "开始日期", 1125),
                 dateColumn("End_Date", "结束日期", 1140),
                 dateColumn("Deadline", "应付日期", 1110),
                 textColumn("Payment1", "付款项目", 1020),
                 moneyColumn("Cost_Total", "应付金额", 1080),
                 moneyColumn("Cost_Balance", "已付金额", 1185),
                 moneyColumn("Cost_Left", "未付金额", 1080),
                 moneyColumn("Cost_App", "已申请金额", 1080),
                 textColumn("Vendor_No", "媒体合同号", 1200),
                 textColumn("Remark", "备注", 1800),
                 // The lines' party, for the callers.
                 textColumn("Vendor_ID", "", 900, true)};
    s.select = PayableLines::pickerSelect();
    // The request goes into PayableLines' own condition builder. The order string starts with a
    // space, so it can be joined straight after that condition.
    s.condition = PayableLines::pickerCondition(request);
    s.order = QStringLiteral(" Order By v.Purchase_ID,v.ID");
    // The filter fields are read lazily. Each call builds a fresh PayableLines from the session
    // current at that moment, not the one in force when the setup was made.
    s.filterFields = [] {
        const PayableLines store(Session::current().db(), UserContext::fromSession(Session::current()));
        return store.pickerFilterFields();
    };
    return s;
}

std::optional<QList<FinanceLine>> pickPayableLines(const LinePickerRequest& request, QWidget* parent)
{
    LinePicker picker(payablePickerSetup(request), parent);
    return dialogs::runPicker(picker);
}

} // namespace k7::receivables
