#pragma once
#include "platform/money/Money.h"
#include "platform/store/Store.h"
#include "reports/data/SalesGoals.h"

#include <array>
#include <optional>
#include <vector>

namespace k7::reports {

// One target line of an attainment report: a holder's twelve monthly
// targets beside the sales of the orders signed in each month.
struct AttainmentLine {
    QString key, name, remark;
    std::array<Money, 12> target{}, actual{};
};

// Targets of one kind and year beside the active, not cancelled orders of
// their salespeople (a department's or company's: its users' orders).
class AttainmentStore : public Store {
public:
    using Store::Store;
    // `only`: a salesperson's key, or a department's or company's name;
    // empty for every holder with a target.
    Result<std::vector<AttainmentLine>> lines(GoalKind kind, const QString& year, const QString& only) const;
    // The names a department or company report offers, as the database gives them.
    Result<QStringList> holderNames(GoalKind kind) const;
};

// Actual over target as shown in their cells (two decimals); none when the
// shown target is not above 0, unread when either cannot be read.
std::optional<Held<double>> AttainmentRatio(const Money& target, const Money& actual);

} // namespace k7::reports
