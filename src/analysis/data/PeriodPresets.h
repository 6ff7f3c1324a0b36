#pragma once
// The eleven period presets of the analysis condition dialogs, computed from
// today: weeks run Monday to Sunday, quarters are calendar quarters.
#include <QDate>
#include <QStringList>
#include <optional>

namespace k7::analysis {

enum class Period { All, Today, ThisWeek, ThisMonth, ThisQuarter, ThisYear, LastMonth, LastWeek, LastQuarter,
                    LastYear, Custom };

// "全部" … "自定义", in the order of Period.
const QStringList& PeriodNames();
constexpr int kDefaultPeriod = int(Period::ThisMonth);

// Both ends of a preset; an empty end sets no bound ("全部" has neither).
struct PeriodRange {
    std::optional<QDate> from, to;
    bool operator==(const PeriodRange&) const = default;
};

// The range of `preset` on `today`; nullopt for "自定义" (the dates stay) and
// for an index outside the list.
std::optional<PeriodRange> PeriodDates(int preset, const QDate& today);

// Today from the session's "yyyymmdd"; the clock's date when it is not one.
QDate TodayOf(const QString& yyyymmdd);

} // namespace k7::analysis
