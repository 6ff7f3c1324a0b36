#pragma once
// The header of one cash document, a receipt (frmReceive) or a payment
// voucher (frmPay): number, date, party, booking type, payment method,
// amount, written-off sum, handler, accounting voucher number, remark. Its
// write-off lines are edited on its list's second tab.
#include "platform/store/RecordRequest.h"
#include "platform/widgets/RecordDialog.h"
#include "finance/data/CashDocuments.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::ui {
class DateEdit;
}

namespace k7::receivables {

// What differs between the dialogs of a receipt and of a payment voucher.
struct CashDialogConfig {
    const CashDocumentKind* kind = nullptr;
    QString objectName, title;
    QString numberLabel, dateLabel, partyLabel, amountLabel;  // "入帐单号:*" ...
    QString partyButtonName;  // spoken name of the party's "..." button
    // {key, name} of the party picked, nullopt when cancelled.
    using PartyPick = std::function<std::optional<std::pair<qint64, QString>>(QWidget* parent)>;
    PartyPick pickParty;
};

class CashDocumentDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // {User_ID, name} of the handler pick, nullopt when cancelled; the
    // program's pick list by default, tests answer it directly.
    using Pick = std::function<std::optional<std::pair<QString, QString>>(QWidget* parent)>;
    static Pick& handlerPick();

    CashDocumentDialog(CashDialogConfig config, const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* partyBox() const { return m_party; }
    QLineEdit* amountBox() const { return m_amount; }
    QLineEdit* writtenOffBox() const { return m_writtenOff; }
    QLineEdit* handlerBox() const { return m_handler; }
    QComboBox* accountBox() const { return m_account; }
    QComboBox* payKindBox() const { return m_payKind; }
    QPushButton* partyButton() const { return m_pickParty; }
    QTabWidget* pages() const { return m_pages; }

    void pickParty();
    void pickHandler();
    CashDocument collect() const;

protected:
    bool saveRecord(QString& savedKey) override;
    QWidget* firstField() const override;
    // Reads the stored document into the fields; false when it is gone.
    bool load();
    // The header's save; a kind that writes more with it saves that too.
    virtual Result<CashDocumentSaved> saveDocument(const CashDocument& document);
    CashDocumentStore store() const;
    const CashDocument& loaded() const { return m_loaded; }
    // The stored document's amount as loaded: while the box still shows it
    // so, it is handed on as it is. None for a new document.
    std::optional<StoredNumber> storedAmount() const;

private:
    CashDialogConfig m_config;
    CashDocument m_loaded;
    qint64 m_partyId = 0;
    QString m_handlerId;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_number = nullptr;
    ui::DateEdit* m_date = nullptr;
    QLineEdit* m_party = nullptr;
    QPushButton* m_pickParty = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_payKind = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_writtenOff = nullptr;
    QLineEdit* m_handler = nullptr;
    QPushButton* m_pickHandler = nullptr;
    QLineEdit* m_documentNo = nullptr;
    QPlainTextEdit* m_remark = nullptr;
};

// frmReceive: the receipt's header; the client is picked through
// FinanceDocumentDialog::clientPicker().
class ReceiptDialog : public CashDocumentDialog {
    Q_OBJECT
public:
    ReceiptDialog(const RecordRequest& request, QWidget* parent = nullptr);
};

RecordResult runReceiptDialog(QWidget* parent, const RecordRequest& request);

} // namespace k7::receivables
