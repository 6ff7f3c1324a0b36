/*
 * Asks for the settings of one client's payment reminder and then writes the reminder. The
 * constructor builds a single tab of contact, phone, fax and payment-date fields and fills them
 * from the reminder store for the client. settings() reads the fields back, and confirm() accepts
 * only when reminderSettingsProblem finds nothing; otherwise it shows the problem and focuses the
 * field it names. runReminder ties these together: it takes today from the session, runs the
 * dialog modally, and on acceptance hands the settings and the selection to a ReminderWriter run
 * under a progress output.
 */
#include "finance/ReminderDialog.h"

#include "core/StoreCalls.h"
#include "output/OutputDialogs.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

ReminderDialog::ReminderDialog(qint64 clientId, const QDate& today, QWidget* parent)
    : QDialog(parent), m_today(today), m_contact(new QComboBox(this)), m_tel(nullptr), m_fax(nullptr),
      m_date(new ui::DateEdit(this))
{
    setObjectName(QStringLiteral("frmBalance_Setting"));
    setWindowTitle(QStringLiteral("催款通知书导出设定"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("参数设定"));
    auto* form = new QFormLayout(page);

    m_contact->setObjectName(QStringLiteral("cboField"));
    m_contact->setEditable(true);
    auto* contactLabel = new QLabel(QStringLiteral("联系人员："), page);
    contactLabel->setBuddy(m_contact);
    m_contact->setAccessibleName(QStringLiteral("联系人员"));
    form->addRow(contactLabel, m_contact);
    auto* telLabel = new QLabel(QStringLiteral("电话："), page);
    m_tel = ui::labelledEdit(page, QStringLiteral("txtField0"), telLabel);
    form->addRow(telLabel, m_tel);
    auto* faxLabel = new QLabel(QStringLiteral("传真："), page);
    m_fax = ui::labelledEdit(page, QStringLiteral("txtField1"), faxLabel);
    form->addRow(faxLabel, m_fax);
    m_date->setObjectName(QStringLiteral("dtpField"));
    auto* dateLabel = new QLabel(QStringLiteral("付款日期："), page);
    dateLabel->setBuddy(m_date);
    m_date->setAccessibleName(QStringLiteral("付款日期"));
    form->addRow(dateLabel, m_date);

    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    auto* close = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ReminderDialog::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(ui::buttonRow({ok, close}));
    ui::FieldBehaviour::install(page);

    // The store is built from the current session's database and user. A failed read of contacts
    // or phones is reported, but the dialog still opens with whatever it has.
    const ReminderStore store(Session::current().db(), UserContext::fromSession(Session::current()));
    Result<QStringList> contacts = store.contacts(clientId);
    if (contacts)
        m_contact->addItems(contacts.value());
    else
        core::ReportReadError(this, contacts.error());
    // No contact is chosen at first, so the editable combo starts blank even when the client has
    // contacts; the user picks one or types one.
    m_contact->setCurrentIndex(-1);
    m_contact->setEditText(QString());
    Result<ReminderSettings> phones = store.clientPhones(clientId);
    if (phones) {
        m_tel->setText(phones->tel);
        m_fax->setText(phones->fax);
    } else {
        core::ReportReadError(this, phones.error());
    }
    // The default payment date comes from the today passed in, not from the clock, so it agrees
    // with the m_today that confirm() checks against.
    m_date->setDate(defaultPaymentDate(today));
}

ReminderSettings ReminderDialog::settings() const
{
    return {m_contact->currentText(), m_tel->text(), m_fax->text(), m_date->date()};
}

void ReminderDialog::confirm()
{
    QString field;
    // field receives the name of the offending field; an empty problem means every check passed.
    const QString problem = reminderSettingsProblem(settings(), m_today, &field);
    if (problem.isEmpty()) {
        accept();
        return;
    }
    ui::critical(this, windowTitle(), problem);
    // Any field name other than contact, tel or fax, including an empty one, puts the focus on the
    // date edit.
    QWidget* focus = field == QLatin1String("contact") ? static_cast<QWidget*>(m_contact)
                   : field == QLatin1String("tel")     ? static_cast<QWidget*>(m_tel)
                   : field == QLatin1String("fax")     ? static_cast<QWidget*>(m_fax)
                                                       : static_cast<QWidget*>(m_date);
    focus->setFocus();
}

void runReminder(const FinanceLineSelection& lines, QWidget* parent)
{
    Session& s = Session::current();
    // The session's yyyyMMdd text is used when it parses as a valid date; an empty or malformed
    // value falls back to the system date.
    const QDate today = QDate::fromString(s.strToday, QStringLiteral("yyyyMMdd")).isValid()
                            ? QDate::fromString(s.strToday, QStringLiteral("yyyyMMdd"))
                            : QDate::currentDate();
    ReminderSettings settings;
    {
        // The dialog lives in its own scope, so it is destroyed before the reminder is written.
        // Cancelling returns without any output.
        ReminderDialog dialog(lines.partyId, today, parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        settings = dialog.settings();
    }
    ReminderWriter writer(lines, settings, s.strUserID, today);
    // The client id is the only key handed to the output run, and default output options are used.
    output::RunWithProgress(writer, {QString::number(lines.partyId)}, output::OutputOptions{},
                            QStringLiteral("客户催款通知书"), QStringLiteral("客户催款通知书"));
}

} // namespace k7::receivables
