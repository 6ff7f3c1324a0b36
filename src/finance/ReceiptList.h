#pragma once
// frm0605 入帐单管理: the receipts with their write-off lines ("BalanceClient"
// rights) on the write-off list, with 申请发票 over the receipt's stored lines.
#include "finance/WriteOffList.h"

namespace k7::core {
class WindowRegistry;
}

namespace k7::receivables {

class ReceiptList : public WriteOffListFrame {
    Q_OBJECT
public:
    explicit ReceiptList(QWidget* parent = nullptr);

    void applyForInvoice();
    void printReceipt() { printDocument(); }

protected:
    void setButtons() override;

private:
    QPushButton* m_invoice = nullptr;
    QString m_invoiceRights = QStringLiteral("0000");
};

FinanceListConfig receiptListConfig();
WriteOffListConfig receiptLinesConfig();
void registerReceiptWindows(core::WindowRegistry& registry);

} // namespace k7::receivables
