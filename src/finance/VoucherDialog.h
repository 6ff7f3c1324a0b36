#pragma once
// frmPay 付款单: the payment voucher's header on the cash document dialog,
// and on its second page the invoices the vendor gave with it.
#include "finance/CashDocumentDialog.h"
#include "finance/data/Vouchers.h"

#include <map>

namespace k7::grid {
class Grid;
}

namespace k7::receivables {

class VoucherDialog : public CashDocumentDialog {
    Q_OBJECT
public:
    // {Vendor_ID, name} of the vendor pick (every vendor of the user's
    // scope), nullopt when cancelled; tests answer it directly.
    using VendorPick = CashDialogConfig::PartyPick;
    static VendorPick& vendorPicker();

    VoucherDialog(const RecordRequest& request, QWidget* parent = nullptr);

    grid::Grid* invoiceGrid() const { return m_invoices; }
    QPushButton* deleteInvoiceButton() const { return m_deleteInvoice; }
    // 删除: the current invoice row goes (never the entry row).
    void deleteInvoice();

protected:
    Result<CashDocumentSaved> saveDocument(const CashDocument& document) override;

private:
    void showInvoices(const std::vector<VoucherInvoice>& invoices);
    // The invoice rows, or the refusal of an amount that does not read.
    Result<std::vector<VoucherInvoice>> gridInvoices() const;
    // Makes the invoice cell a refusal names current, on its page.
    void showInvoiceCell(const StoreError& e);
    void invoiceEdited(int row, int column);

    grid::Grid* m_invoices = nullptr;
    QPushButton* m_deleteInvoice = nullptr;
    int m_highestItem = 0;
    std::map<int, Money> m_storedCosts;  // the stored invoices' amounts as loaded, by item
    bool m_fillingInvoices = false;
};

RecordResult runVoucherDialog(QWidget* parent, const RecordRequest& request);

} // namespace k7::receivables
