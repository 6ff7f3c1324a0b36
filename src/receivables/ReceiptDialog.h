#pragma once
// frmReceive: the header of one receipt (number, date, client, booking type,
// payment method, amount, written-off sum, handler, voucher number, remark).
// Its write-off lines are edited on the receipt list's second tab.
#include "platform/store/RecordRequest.h"
#include "platform/widgets/RecordDialog.h"
#include "receivables/data/Receipts.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace k7::ui {
class DateEdit;
}

namespace k7::receivables {

class ReceiptDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // {User_ID, name} of the handler pick, nullopt when cancelled; the
    // program's pick list by default, tests answer it directly. The client
    // is picked through FinanceDocumentDialog::clientPicker().
    using Pick = std::function<std::optional<std::pair<QString, QString>>(QWidget* parent)>;
    static Pick& handlerPick();

    ReceiptDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* clientBox() const { return m_client; }
    QLineEdit* amountBox() const { return m_amount; }
    QLineEdit* writtenOffBox() const { return m_writtenOff; }
    QLineEdit* handlerBox() const { return m_handler; }
    QComboBox* accountBox() const { return m_account; }
    QComboBox* payKindBox() const { return m_payKind; }
    QPushButton* clientButton() const { return m_pickClient; }
    QPushButton* handlerButton() const { return m_pickHandler; }

    void pickClient();
    void pickHandler();
    Receipt collect() const;

protected:
    bool saveRecord(QString& savedKey) override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    ReceiptStore store() const;

    Receipt m_loaded;
    int m_clientId = 0;
    QString m_handlerId;
    QLineEdit* m_number = nullptr;
    ui::DateEdit* m_date = nullptr;
    QLineEdit* m_client = nullptr;
    QPushButton* m_pickClient = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_payKind = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_writtenOff = nullptr;
    QLineEdit* m_handler = nullptr;
    QPushButton* m_pickHandler = nullptr;
    QLineEdit* m_documentNo = nullptr;
    QPlainTextEdit* m_remark = nullptr;
};

RecordResult runReceiptDialog(QWidget* parent, const RecordRequest& request);

} // namespace k7::receivables
