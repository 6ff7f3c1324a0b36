#pragma once
#include "output/data/OutputRun.h"
#include "platform/store/Store.h"
#include "finance/data/FinanceLines.h"

#include <QDate>
#include <QStringList>

namespace k7::receivables {

// What the settings dialog of the payment reminder takes.
struct ReminderSettings {
    QString contact;
    QString tel;
    QString fax;
    QDate payDate;
};

// The payment date offered: the last day of the month before `today`'s,
// one month on (the 28th to the 31st of today's month; it may lie before today).
QDate defaultPaymentDate(const QDate& today);

// Why the settings cannot be taken: the message, and in `field` the entry to
// focus ("contact", "tel", "fax", "payDate"); empty when they can.
QString reminderSettingsProblem(const ReminderSettings& s, const QDate& today, QString* field = nullptr);

// The client's contacts and phone numbers the dialog starts from.
class ReminderStore : public Store {
public:
    using Store::Store;
    Result<QStringList> contacts(qint64 clientId) const;
    Result<ReminderSettings> clientPhones(qint64 clientId) const;
};

// Rows of the template that take the lines, and where the closing block starts.
inline constexpr int kReminderFirstRow = 14;
inline constexpr int kReminderLastRow = 38;

// Writes the reminder of one client's lines into the first sheet of the
// template "pay-1": the header, one row per line from row 14 (rows copied
// past 38) and the closing block under the last line.
class ReminderWriter : public output::SheetWriter {
public:
    ReminderWriter(const FinanceLineSelection& lines, ReminderSettings settings, QString userId, QDate today);
    QString templateName() const override { return QStringLiteral("pay-1"); }
    QString templateWhat() const override { return QStringLiteral("催款通知书"); }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;

private:
    const FinanceLineSelection& m_lines;
    ReminderSettings m_settings;
    QString m_userId;
    QDate m_today;
};

} // namespace k7::receivables
