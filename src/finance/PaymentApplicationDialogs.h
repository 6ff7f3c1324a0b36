#pragma once
// Payment applications on the document dialog and the list frame: the
// application dialog (applicant, dates, the account, 设置金额, the Lock
// right over the finance fields) and the list with its audit toggle and form.
#include "finance/FinanceDocumentDialog.h"
#include "finance/FinanceListFrame.h"

namespace k7::receivables {

class PaymentApplicationDialog : public FinanceDocumentDialog {
    Q_OBJECT
public:
    PaymentApplicationDialog(const RecordRequest& request, QWidget* parent = nullptr,
                             std::optional<DocumentPrefill> prefill = std::nullopt);
    // The vendor pick list of an application: every active vendor, audited
    // or not, whatever the user's vendor scope.
    static ClientPicker& activeVendorPicker();
    QPushButton* setAmountsButton() const { return m_setAmounts; }
    QLineEdit* applicantBox() const { return m_applicant; }
    ui::DateEdit* createdBox() const { return m_created; }
    QLineEdit* accountBox(int i) const { return m_account[i]; }  // name, number, bank
    bool hasLock() const { return m_lock; }

protected:
    void buildExtraHeader(QVBoxLayout* layout) override;
    void fillExtra(const FinanceDocument& doc) override;
    void collectExtra(FinanceDocument& doc) const override;
    const ClientPicker& partyPicker() const override { return activeVendorPicker(); }

private:
    bool m_lock = false;
    QLineEdit* m_applicant = nullptr;
    ui::DateEdit* m_created = nullptr;
    QLineEdit* m_account[3] = {};
    QPushButton* m_setAmounts = nullptr;
};

RecordResult runPaymentApplication(QWidget* parent, const RecordRequest& request,
                                   std::optional<DocumentPrefill> prefill = std::nullopt);

// frm0612: the application list with 审核通过 / 取消审核 and the form print.
class PaymentApplicationList : public FinanceListFrame {
    Q_OBJECT
public:
    explicit PaymentApplicationList(QWidget* parent = nullptr);
    QPushButton* auditButton() const { return m_audit; }
    void updateAuditButton();
    void toggleAudit();
    // The current application on its form; without a current row a message.
    void printApplication();

protected:
    void runCommand(core::ToolbarKey key) override;
    QString stateMask(bool hasRows) const override;
    bool currentAlwaysReadOnly() const override { return currentStatus() != 0; }

private:
    int currentStatus() const;
    QPushButton* m_audit = nullptr;
};

FinanceListConfig paymentApplicationListConfig();

} // namespace k7::receivables
