#pragma once
// Invoice applications on the document dialog and the list frame: the
// application dialog (summary, applicant, the issue shown, 设置金额, the
// Lock right), the issue dialog and the application list with its buttons.
#include "finance/FinanceDocumentDialog.h"
#include "finance/FinanceListFrame.h"
#include "finance/data/InvoiceApplications.h"

class QCheckBox;

namespace k7::receivables {

class InvoiceApplicationDialog : public FinanceDocumentDialog {
    Q_OBJECT
public:
    InvoiceApplicationDialog(const RecordRequest& request, QWidget* parent = nullptr,
                             std::optional<DocumentPrefill> prefill = std::nullopt);
    QLineEdit* summaryBox() const { return m_summary; }
    QPushButton* setAmountsButton() const { return m_setAmounts; }
    QLineEdit* issueBox(int i) const { return m_issue[i]; }  // number, date, handling date, handler
    bool hasLock() const { return m_lock; }

protected:
    void buildExtraHeader(QVBoxLayout* layout) override;
    void fillExtra(const FinanceDocument& doc) override;
    void collectExtra(FinanceDocument& doc) const override;
    bool newPartyEmptiesLines() const override { return true; }

private:
    bool m_lock = false;
    QLineEdit* m_applicant = nullptr;
    QLineEdit* m_summary = nullptr;
    QLineEdit* m_issue[4] = {};
    QPushButton* m_setAmounts = nullptr;
};

// Opens an application: an issued one always read-only.
RecordResult runInvoiceApplication(QWidget* parent, const RecordRequest& request,
                                   std::optional<DocumentPrefill> prefill = std::nullopt);
// A new application over the written-off lines of a receipt, each with its
// whole not-invoiced amount (the receipt list's 申请发票).
RecordResult runInvoiceApplicationForReceipt(QWidget* parent, qint64 balanceId);
// What that application starts from: the receipt's client and lines (none
// when the receipt is gone; a failed read is reported).
DocumentPrefill receiptPrefill(QWidget* parent, qint64 balanceId);

// frmInvoiceClientInfo: issues an application (mode Issue) or shows and
// changes its issue (mode Information); true when it saved.
class InvoiceIssueDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    enum class Mode { Issue, Information };
    InvoiceIssueDialog(qint64 invoiceId, Mode mode, QWidget* parent = nullptr);
    QCheckBox* issuedBox() const { return m_issued; }
    QLineEdit* numberBox() const { return m_number; }
    QPlainTextEdit* remarkBox() const { return m_remark; }

protected:
    bool saveRecord(QString& savedKey) override;
    QWidget* firstField() const override;

private:
    qint64 m_id;
    QCheckBox* m_issued = nullptr;
    QLineEdit* m_number = nullptr;
    ui::DateEdit* m_date = nullptr;
    QLineEdit* m_auditDate = nullptr;
    QString m_auditDay;  // as stored ("yyyymmdd"), shown in m_auditDate
    QLineEdit* m_auditUser = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    QWidget* m_frame = nullptr;
};

// frm0611: the application list with 确认开票, 取消确认 and 发票信息.
class InvoiceApplicationList : public FinanceListFrame {
    Q_OBJECT
public:
    explicit InvoiceApplicationList(QWidget* parent = nullptr);
    QPushButton* issueButton() const { return m_buttons[0]; }
    QPushButton* takeBackButton() const { return m_buttons[1]; }
    QPushButton* infoButton() const { return m_buttons[2]; }
    void updateIssueButtons();
    void issue(InvoiceIssueDialog::Mode mode);
    void takeBack();
    // The current application on its form; the grid is not exported.
    void printApplication();

protected:
    void runCommand(core::ToolbarKey key) override;
    QString stateMask(bool hasRows) const override;
    bool currentAlwaysReadOnly() const override { return currentIssued(); }

private:
    bool currentIssued() const;
    QPushButton* m_buttons[3] = {};
};

FinanceListConfig invoiceListConfig();

} // namespace k7::receivables
