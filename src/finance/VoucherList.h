#pragma once
// frm0613 付款单管理: the payment vouchers with their allocation onto payable
// lines ("BalanceVendor" rights) on the write-off list, and the voucher print.
#include "finance/WriteOffList.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

FinanceListConfig voucherListConfig();
WriteOffListConfig voucherLinesConfig();
// The payables picker behind 加入订单: the vendor's open audited lines not
// yet held; tests answer it directly.
WriteOffListConfig::Pick& voucherLinePicker();
WriteOffListFrame* makeVoucherList(QWidget* parent = nullptr);
void registerVoucherWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
