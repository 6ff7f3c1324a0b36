#pragma once
// The daily and weekly sales reports: per medium, project and detail the
// booked length, the sale, the media cost and the profit of the spots that
// air in a period, one group of figures per day or per week.
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/ConditionForm.h"

#include <vector>

namespace k7::reports {

// One row of the statement: a medium, project and detail on one show date.
struct PeriodSalesRow {
    QString mediaId, mediaName, project, detail;
    QDate showDate;
    Money length, sale, media;
};

// The figures of one day or week.
struct PeriodFigures {
    Money length, sale, media;
    Money profit() const { return sale - media; }
};

// A grid line: one medium, project and detail; a bucket without spots is empty.
struct PeriodLine {
    QString mediaName, project, detail;
    std::vector<std::optional<PeriodFigures>> buckets;
};

enum class Bucket { Day, Week };

// The statement: spots from `c.from` to `c.to`, the dialog's keys and lists,
// the order-state rule and the user's row scopes, grouped by medium,
// project, detail and show date in that order.
SqlFragment PeriodSalesQuery(const ReportConditions& c, const UserContext& user);
// The same report's lines (rows of Kind 0, each ranked by its group) and
// their spot rows of the period (Kind 1), for a store that sums them itself.
SqlFragment PeriodSalesLinesAndSpots(const ReportConditions& c, const UserContext& user);

// Weeks run Monday to Sunday, numbered from 1 at the week holding `from`.
QDate WeekBase(const QDate& from);
int WeekNumber(const QDate& base, const QDate& d);
// The buckets of a period: its days, or its weeks.
int BucketCount(Bucket b, const QDate& from, const QDate& to);
// The bucket (from 0) of a show date.
int BucketOf(Bucket b, const QDate& from, const QDate& d);
// The header text of bucket `i`: the day as the program shows dates, or "第 n 周".
QString BucketCaption(Bucket b, const QDate& from, int i);
// The column key prefix of bucket `i`: "yyyyMMdd" or the week number.
QString BucketKey(Bucket b, const QDate& from, int i);

// The period a report window lays out before its first run: the seven days
// ending yesterday; the weeks from a month before today up to yesterday's.
struct OpeningPeriod {
    QDate from;
    int buckets = 0;
};
OpeningPeriod OpeningLayout(Bucket b, const QDate& today);

// Rows in statement order to grid lines: a new line where the medium key,
// project or detail changes (case ignored), figures summed per bucket.
std::vector<PeriodLine> BucketLines(const std::vector<PeriodSalesRow>& rows, Bucket b, const QDate& from,
                                    int bucketCount);

// The condition dialog of the daily (62 days at most) or the weekly report
// (six calendar months at most).
ConditionForm PeriodSalesForm(Bucket b);

class PeriodSalesStore : public Store {
public:
    using Store::Store;
    // The statement's rows; where the engine groups only by sorting, the
    // same rows summed by the store from the lines and their spot rows.
    Result<std::vector<PeriodSalesRow>> rows(const ReportConditions& c) const;
    Result<std::vector<PeriodSalesRow>> summedRows(const ReportConditions& c) const;
};

} // namespace k7::reports
