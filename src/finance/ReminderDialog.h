#pragma once
#include "finance/data/PaymentReminder.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace k7::receivables {

// 催款通知书导出设定 (frmBalance_Setting): the client's contact, phone and fax
// and the payment date asked of the client, checked on 确定.
class ReminderDialog : public QDialog {
    Q_OBJECT
public:
    ReminderDialog(qint64 clientId, const QDate& today, QWidget* parent = nullptr);

    ReminderSettings settings() const;
    QComboBox* contactBox() const { return m_contact; }
    QLineEdit* telBox() const { return m_tel; }
    QLineEdit* faxBox() const { return m_fax; }
    QDateEdit* dateBox() const { return m_date; }
    // 确定: the checks in their order; accepted when all pass.
    void confirm();

private:
    QDate m_today;
    QComboBox* m_contact;
    QLineEdit* m_tel;
    QLineEdit* m_fax;
    QDateEdit* m_date;
};

// 催款单 for the checked lines of one client: the settings, then the
// reminder written from its template and opened.
void runReminder(const FinanceLineSelection& lines, QWidget* parent);

} // namespace k7::receivables
