/*
 * Builds the month picker's choices, expands a month into its days, and loads one medium's active
 * slots with their daily capacity for a month. loadMonthCapacity reads slot rows joined with their
 * day-length rows, ordered so that each slot's rows are adjacent. It folds them into one MonthSlot
 * per slot and puts each row's length at the day its date names. sellsTimeSlots decides which of
 * the slot's fields are filled.
 */
#include "media/data/MonthCapacity.h"

#include "media/data/Resources.h"
#include "platform/database/Dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace k7::media {

// Anchoring on day 1 keeps addMonths from clamping a day such as the 31st; i runs from -12 to 12,
// giving 25 entries.
QStringList monthChoices(const QDate& today)
{
    QStringList out;
    const QDate first(today.year(), today.month(), 1);
    for (int i = -12; i <= 12; ++i)
        out << first.addMonths(i).toString(QStringLiteral("yyyy-MM"));
    return out;
}

std::vector<QDate> monthDays(const QString& month)
{
    QString m = month;
    m.remove(QLatin1Char('-'));
    std::vector<QDate> out;
    // Dashes are removed first, so both "yyyy-MM" and "yyyyMM" parse; the size check rejects any
    // other length of text.
    const QDate first = QDate::fromString(m + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (m.size() != 6 || !first.isValid())
        return out;
    // The loop steps one day at a time until the month changes, giving 28 to 31 dates.
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1))
        out.push_back(d);
    return out;
}

bool loadMonthCapacity(Database& db, const QString& mediaId, const QString& systemType, const QString& month,
                       std::vector<MonthSlot>& out, DbError* error)
{
    out.clear();
    // Outdoor media succeed with an empty list.
    if (systemType == QLatin1String("OD"))
        return true;
    QString ym = month;
    ym.remove(QLatin1Char('-'));
    const bool timed = sellsTimeSlots(systemType);
    const QString date = Dialect::quote(QStringLiteral("Date"));
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    const QString sql =
        QStringLiteral("Select D.Daypart_ID, L.%1, L.Length, M.Media_Name, D.Start_Time, D.End_Time, D.Start_Date, "
                       "D.End_Date, D.Program_Name, D.Position, D.Program_Type, D.Project, D.Project_Detail, "
                       "D.Dayofweek From s_Daypart D Inner Join s_Daypart_Length L ON L.Daypart_ID=D.Daypart_ID "
                       "Inner Join m_Media M ON M.Media_ID=D.Media_ID "
                       "Where D.Is_Active=1 And D.Media_ID=? And L.%1>=? And L.%1<=? "
                       "Order By D.Media_ID, D.Start_Time, D.Daypart_ID, L.%1")
            .arg(date);
    if (!q.prepare(sql)) {
        if (error)
            *error = Database::describe(q.lastError(), db.handle());
        return false;
    }
    q.addBindValue(mediaId);
    // The bounds are day 01 and day 31 of the month, which cover every day of any month.
    q.addBindValue(ym + QStringLiteral("01"));
    q.addBindValue(ym + QStringLiteral("31"));
    if (!q.exec()) {
        if (error)
            *error = Database::describe(q.lastError(), db.handle());
        return false;
    }
    auto text = [&](int i) { return q.isNull(i) ? QString() : q.value(i).toString(); };
    qint64 current = -1;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // Rows come sorted by start time, then slot, so one slot's rows are adjacent, and a new
        // Daypart_ID starts a new MonthSlot.
        if (out.empty() || id != current) {
            current = id;
            MonthSlot s;
            s.daypartId = id;
            s.timeSlot = timed;
            s.mediaName = text(3);
            s.startDate = text(6);
            s.endDate = text(7);
            s.programName = text(8);
            s.dayofweek = text(13);
            if (timed) {
                s.startTime = text(4);
                s.endTime = text(5);
                s.position = text(9);
                s.programType = text(10);
            } else {
                s.project = text(11);
                s.projectDetail = text(12);
            }
            out.push_back(std::move(s));
        }
        const QString d = text(1);
        // The day is the last two characters of the date text. A day outside 1..31 is ignored, and
        // a null length stores -1, the same as no row.
        const int day = d.right(2).toInt();
        if (day >= 1 && day <= 31)
            out.back().length[static_cast<size_t>(day - 1)] = q.isNull(2) ? -1 : q.value(2).toInt();
    }
    // An error found while stepping through the rows returns false, and out keeps the slots read
    // so far.
    if (q.lastError().isValid()) {
        if (error)
            *error = Database::describe(q.lastError(), db.handle());
        return false;
    }
    return true;
}

} // namespace k7::media
