#pragma once
// What the condition dialogs of the resource queries offer, read without
// widgets: the pick lists, the workflow step entries and the opening period.
#include "platform/store/Store.h"

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

namespace k7::airing {

struct ConditionMedium {
    QString id, name, typeSys;  // Media_ID, Media_Name, Media_Type_SYS
};

struct ConditionCompany {
    QString id, name;
};

// One entry of the step list: its text and the step number it stands for.
struct ConditionStep {
    QString text;
    int number = 0;
};

// The whole of the calendar month after the month of `today` (yyyymmdd).
std::pair<QDate, QDate> nextMonthPeriod(const QString& today);

// "最后状态" (no condition, number 0), then "<n>-<title>" for each workflow
// step, the list of titles being indexed by step number.
std::vector<ConditionStep> stepEntries(const QStringList& flowTitles);

// "包括以后" makes sense for a step with a later one: neither the first entry
// (no condition) nor the last step.
bool includeLaterAllowed(int index, int entryCount);

class ConditionListStore : public Store {
public:
    using Store::Store;
    Result<QStringList> projects() const;
    Result<QStringList> projectDetails() const;
    Result<QStringList> spotTypes() const;
    // Active media with managed slots or pages, within the user's media and
    // media type scopes, in the database's order.
    Result<std::vector<ConditionMedium>> media() const;
    Result<std::vector<ConditionCompany>> companies() const;
};

} // namespace k7::airing
