#pragma once
#include "platform/store/Store.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace k7::shell {

// The six reminder switches of sys_User, in the order of their codes 1..6.
using ReminderSwitches = std::array<int, 6>;

struct Reminder {
    int code = 0;  // 1..6
    QString text;  // caption + count + unit
};

// Look-ahead days of the first and last airing reminders.
struct LookAhead {
    int startDays = 0;
    int endDays = 0;
};

// The home page of the store's user: reminder switches and counts.
class HomePageStore : public Store {
public:
    using Store::Store;

    static const QStringList& switchColumns();
    static const QStringList& switchCaptions();
    // "yyyymmdd" plus calendar days.
    static QString addDays(const QString& yyyymmdd, int days);
    static QString entryText(int code, long count);

    // The system's look-ahead; zeros without a settings row.
    Result<LookAhead> lookAhead() const;
    // The user's switches; missing when the user is gone.
    Result<ReminderSwitches> switches() const;
    Status writeSwitches(const ReminderSwitches& sw) const;
    // The program behind a menu command; empty when none.
    Result<QString> programOfTool(const QString& band, const QString& tool) const;
    // The count of one kind (1..6), within the user's client and vendor scope.
    Result<long> count(int code, const QString& today, int startDays, int endDays) const;

    // The entries of the switched-on kinds, in code order; a kind whose
    // `count(code)` fails is left out.
    template <class Count>
    static std::vector<Reminder> remindersOf(const ReminderSwitches& sw, Count count)
    {
        std::vector<Reminder> out;
        for (int code = 1; code <= 6; ++code) {
            if (sw[size_t(code - 1)] != 1)
                continue;
            const Result<long> n = count(code);
            if (n)
                out.push_back({code, entryText(code, n.value())});
        }
        return out;
    }
    std::vector<Reminder> reminders(const ReminderSwitches& sw, const QString& today, int startDays,
                                    int endDays) const;
};

} // namespace k7::shell
