/*
 * Builds the signed-in user's weekly work report. The date helpers pick the default week and its
 * title. WeeklyReportStore::read gathers two counts and the contact-record lines for seven days
 * from the start date, using the table names of the WorkspaceTables it was given.
 * writeWeeklyReport then fills a template sheet with them, and it relies on read's party-first
 * line order to group consecutive lines of one party.
 */
#include "clients/data/WeeklyReport.h"

#include "platform/money/Money.h"

#include <QDateTime>
#include <cmath>

namespace k7::clients {

namespace {

constexpr int kFirstLine = 7;
constexpr int kPreparedLast = 18;

// 1 Sunday … 7 Saturday.
int weekday(const QDate& d)
{
    // Qt numbers Monday 1 to Sunday 7. The modulo turns Sunday into 0, so this gives Sunday 1,
    // Monday 2 and Saturday 7.
    return d.dayOfWeek() % 7 + 1;
}

} // namespace

QDate weeklyDefaultStart(const QDate& today)
{
    // On a Wednesday (4) this steps back 9 days, to the Monday of the week before. On a Sunday (1)
    // it steps back 6 days.
    return today.addDays(-(weekday(today) + 5));
}

int weekOfMonth(const QDate& d, WeekNumbering rule)
{
    const int first = weekday(QDate(d.year(), d.month(), 1));
    // In a month that starts on a Wednesday (first = 4), day 4, a Saturday, gives (4+2)/7+1 = 1,
    // and day 5, the Sunday after it, gives 2.
    if (rule == WeekNumbering::SundayWeeks)
        return (d.day() + first - 2) / 7 + 1;
    const int firstSaturday = 8 - first;
    if (d.day() < firstSaturday)
        return 1;
    // With the first Saturday on day 4, day 7 gives 2 + lround(3/7) = 2 and day 10 gives 2 +
    // lround(6/7) = 3. The quotient is never an exact half, so rounding has no ties.
    return 2 + static_cast<int>(std::lround((d.day() - firstSaturday) / 7.0));
}

QString weeklyTitle(const QDate& start, WeekNumbering rule)
{
    return QStringLiteral("%1 年 %2 月第 %3 周").arg(start.year()).arg(start.month()).arg(weekOfMonth(start, rule));
}

Result<WeeklyReportData> WeeklyReportStore::read(const QDate& start) const
{
    // The same seven days for parties (text dates) and contact records
    // (date and time, up to the start of the eighth day).
    const WorkspaceTables& t = m_tables;
    // Party dates are compared as yyyyMMdd text, so the last day, start plus 6, is included.
    const QString first = start.toString(QStringLiteral("yyyyMMdd"));
    const QString last = start.addDays(6).toString(QStringLiteral("yyyyMMdd"));
    const QString from = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString until = start.addDays(7).toString(QStringLiteral("yyyy-MM-dd"));
    const QString me = user().userId;
    WeeklyReportData out;
    auto parties = Store::read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Create_Date >= ? AND Create_Date <= ? "
                                              "AND Create_User = ?").arg(t.party),
                               {first, last, me});
    if (!parties)
        return parties.error();
    out.newParties = parties->value(0, 0).toInt();
    auto valid = Store::read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Visit_Date >= ? AND Visit_Date < ? "
                                            "AND User_ID = ? AND Flag = 1").arg(t.visit),
                             {from, until, me});
    if (!valid)
        return valid.error();
    out.validVisits = valid->value(0, 0).toInt();
    // The inner joins drop a record whose party or contact row is missing. Ordering by party keeps
    // each party's records together, which the writer's grouping needs.
    auto lines = Store::read(QStringLiteral("SELECT V.ID, V.%1 AS Party_ID, C.%2 AS Party_Name, C.Date1, Con.Linkman, "
                                            "V.Visit_Type, V.Visit_Date, V.Remark FROM %3 V "
                                            "INNER JOIN %4 C ON C.%1 = V.%1 "
                                            "INNER JOIN %5 Con ON Con.ID = V.Linkman "
                                            "WHERE V.Visit_Date >= ? AND V.Visit_Date < ? AND V.User_ID = ? "
                                            "ORDER BY V.%1, V.Visit_Date, V.ID")
                                 .arg(t.key, t.name, t.visit, t.party, t.contact),
                             {from, until, me});
    if (!lines)
        return lines.error();
    for (int i = 0; i < lines->size(); ++i) {
        WeeklyLine l;
        l.party = lines->value(i, QStringLiteral("Party_ID")).toLongLong();
        l.partyName = lines->text(i, QStringLiteral("Party_Name"));
        l.nextContact = lines->text(i, QStringLiteral("Date1"));
        l.linkman = lines->text(i, QStringLiteral("Linkman"));
        l.visitType = lines->text(i, QStringLiteral("Visit_Type"));
        l.remark = lines->text(i, QStringLiteral("Remark"));
        const QVariant when = lines->value(i, QStringLiteral("Visit_Date"));
        const QDateTime at = when.toDateTime();
        // A value that reads as a date and time goes through fmt::date. Any other value keeps its
        // first 10 characters.
        l.visitDate = at.isValid() ? fmt::date(at.date()) : when.toString().left(10);
        out.lines.push_back(std::move(l));
    }
    return out;
}

bool writeWeeklyReport(xl::Worksheet& sheet, const QString& userName, const QDate& start, WeekNumbering weeks,
                       const WeeklyReportData& data, LogoPlace logo, const QString& logoPath,
                       const WeeklyProgress& progress)
{
    const auto stop = [&] { return progress.cancelled && progress.cancelled(); };
    const auto advance = [&](int n) {
        if (progress.advance)
            progress.advance(n);
    };
    if (stop())
        return false;
    sheet.setText(3, 2, userName);
    sheet.setText(3, 4, weeklyTitle(start, weeks));
    sheet.setText(4, 3, QString::number(data.newParties));
    sheet.setText(4, 5, QString::number(data.validVisits));
    advance(2);
    if (stop())
        return false;
    if (logo != LogoPlace::None) {
        // Any chosen place advances by 2, even with no file to insert.
        if (!logoPath.isEmpty())
            sheet.insertPicture(1, logo == LogoPlace::Left ? 1 : 11, logoPath, 75, 34);
        advance(2);
    }
    if (stop())
        return false;
    if (progress.title)
        progress.title(QStringLiteral("正在导出数据......"));
    // A group is a run of consecutive lines of one party. Its next-contact date goes only in
    // column 11 of its last row, and an empty date leaves that cell alone.
    qint64 groupParty = 0;
    QString groupDate;
    bool inGroup = false;
    const auto closeGroup = [&](int row) {
        if (!groupDate.isEmpty())
            sheet.setText(row, 11, groupDate);
    };
    const int count = static_cast<int>(data.lines.size());
    for (int i = 0; i < count; ++i) {
        const WeeklyLine& l = data.lines[static_cast<size_t>(i)];
        const int r = kFirstLine + i;
        // The 13th line, on row 19, first copies row 18.
        if (r > kPreparedLast)
            sheet.insertRowCopies(r - 1);
        sheet.setText(r, 1, QString::number(i + 1));
        sheet.setText(r, 2, l.partyName);
        sheet.setText(r, 4, l.visitDate);
        sheet.setText(r, 5, l.linkman);
        sheet.setText(r, 6, l.visitType);
        sheet.setText(r, 8, l.remark);
        if (!inGroup) {
            inGroup = true;
            groupParty = l.party;
            groupDate = fmt::date(l.nextContact);
        } else if (l.party != groupParty) {
            closeGroup(r - 1);
            groupParty = l.party;
            groupDate = fmt::date(l.nextContact);
        }
        if (i == count - 1)
            closeGroup(r);
        advance(1);
    }
    return true;
}

} // namespace k7::clients
