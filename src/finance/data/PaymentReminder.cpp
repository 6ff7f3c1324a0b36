/*
 * Supports the payment reminder: a default pay date, checks on the settings dialog's entries,
 * reads of a client's contacts and phones, and ReminderWriter. The writer fills the template's
 * first sheet with a header, one row per selected line, and a closing block placed below the last
 * line row. It keeps a reference to the caller's line selection, so that selection must outlive
 * the writer. Cancelling skips the header or stops the line loop, but the closing block is still
 * written and writeKey still returns true.
 */
#include "finance/data/PaymentReminder.h"

#include "platform/database/Database.h"
#include "platform/workbook/Workbook.h"

#include <QLocale>

namespace k7::receivables {

namespace {

QString dashedDate(const QString& yyyymmdd)
{
    return output::formatDate8(yyyymmdd, QLatin1Char('-'));
}

} // namespace

QDate defaultPaymentDate(const QDate& today)
{
    // Going back by today's day number lands on the last day of the previous month. After a 30-day
    // month, today's month gives the 30th; after a 28-day month, it gives the 28th.
    const QDate lastOfPrevious = today.addDays(-today.day());
    return lastOfPrevious.addMonths(1);
}

QString reminderSettingsProblem(const ReminderSettings& s, const QDate& today, QString* field)
{
    // The entry name is stored only when the caller passed a pointer.
    const auto fail = [field](const char* name, const char* message) {
        if (field)
            *field = QLatin1String(name);
        return QString::fromUtf8(message);
    };
    // The checks run in this order and stop at the first problem. Entries holding only whitespace
    // count as empty.
    if (s.contact.trimmed().isEmpty())
        return fail("contact", "联系人员不能不空!");
    if (s.tel.trimmed().isEmpty())
        return fail("tel", "电话不能不空!");
    if (s.fax.trimmed().isEmpty())
        return fail("fax", "传真不能不空!");
    // An invalid date fails with the same message as a date before today.
    if (!s.payDate.isValid() || s.payDate < today)
        return fail("payDate", "付款日期不能小于当天日期!");
    return {};
}

Result<QStringList> ReminderStore::contacts(qint64 clientId) const
{
    return readColumn(QStringLiteral("Select Linkman From crm_Contact Where Client_ID=? Order By ID"), {clientId});
}

Result<ReminderSettings> ReminderStore::clientPhones(qint64 clientId) const
{
    Result<Recordset> rs = read(QStringLiteral("Select Tel,Fax From crm_Client Where Client_ID=?"), {clientId});
    if (!rs)
        return rs.error();
    ReminderSettings s;
    // An unknown client gives empty phone numbers rather than an error; contact and payDate always
    // stay at their defaults.
    if (!rs->empty()) {
        s.tel = rs->text(0, 0);
        s.fax = rs->text(0, 1);
    }
    return s;
}

ReminderWriter::ReminderWriter(const FinanceLineSelection& lines, ReminderSettings settings, QString userId, QDate today)
    : m_lines(lines), m_settings(std::move(settings)), m_userId(std::move(userId)), m_today(today)
{
}

bool ReminderWriter::writeKey(xl::Workbook& wb, const QString&, int, output::RunContext& ctx)
{
    Recordset client, user;
    // The client's company supplies the name and bank details of the closing block. A failed read
    // returns false before anything is written.
    if (!ctx.select(QStringLiteral("Select Cl.Client_Name,Co.Company_Name,Co.Account_ID As CoAccountID,"
                                   "Co.Bank_Name As CoBankName From crm_Client Cl Inner Join m_Company Co"
                                   " ON Cl.Company_ID=Co.Company_ID Where Cl.Client_ID=?"),
                    {m_lines.partyId}, client))
        return false;
    if (!ctx.select(QStringLiteral("Select U.User_Name,C.Tel,C.Fax From sys_User U Inner Join m_Company C"
                                   " ON C.Company_ID=U.Company_ID Where U.User_ID=?"),
                    {m_userId}, user))
        return false;
    // A missing client or user row gives empty texts instead of a failure.
    const auto field = [](const Recordset& rs, const char* name) {
        return rs.empty() ? QString() : rs.text(0, QLatin1String(name));
    };
    const QString company = field(client, "Company_Name");
    const QString today = m_today.toString(QStringLiteral("yyyy-MM-dd"));
    xl::Worksheet s = wb.sheet(0);
    const auto text = [&s](int row, const char* col, const QString& value) { s.setText(row, output::colOf(col), value); };

    // A stop requested before this point leaves the header unwritten.
    if (!ctx.cancelled()) {
        text(1, "A", company);
        text(3, "B", m_settings.contact);
        text(4, "B", m_settings.tel);
        text(5, "B", m_settings.fax);
        text(9, "B", field(client, "Client_Name"));
        text(10, "B", company);
        text(3, "F", field(user, "User_Name"));
        text(4, "F", field(user, "Tel"));
        text(5, "F", field(user, "Fax"));
        text(6, "F", today);
        ctx.setProgress(2);
    }
    // Starting one row above kReminderFirstRow lets the increment put the first line on row 14.
    int row = kReminderFirstRow - 1;
    for (int i = 0; i < m_lines.lines.size() && !ctx.cancelled(); ++i) {
        const FinanceLine& line = m_lines.lines[i];
        ++row;
        // 25 lines fill rows 14 to 38. The 26th line lands on row 39, so row 38 is copied once
        // before it is written.
        if (row > kReminderLastRow)
            s.insertRowCopies(row - 1, 1, 1);
        text(row, "A", line.orderId);
        text(row, "B", line.productName);
        text(row, "C", line.payment1);
        text(row, "D", dashedDate(line.startDate));
        text(row, "E", dashedDate(line.endDate));
        // A zero cost leaves the cell blank.
        text(row, "F", line.cost.isZero() ? QString() : line.cost.toPlain(2));
        text(row, "G", dashedDate(line.deadline));
        // The 64-bit product keeps the multiplication from overflowing; progress runs from 2 to
        // 100.
        ctx.setProgress(2 + int(qint64(i + 1) * 98 / m_lines.lines.size()));
    }
    // The closing block is filled even after a stop.
    const int last = std::max(row, kReminderLastRow);
    // The template's own text in that row is read back, and its placeholder is replaced with the
    // pay date in the system's short format.
    QString payText = s.text(last + 3, 1);
    payText.replace(QStringLiteral("%付款日期%"), QLocale::system().toString(m_settings.payDate, QLocale::ShortFormat));
    text(last + 3, "A", payText);
    text(last + 6, "B", company);
    text(last + 7, "B", field(client, "CoAccountID"));
    text(last + 8, "B", field(client, "CoBankName"));
    text(last + 10, "E", company);
    text(last + 11, "G", today);
    return true;
}

} // namespace k7::receivables
