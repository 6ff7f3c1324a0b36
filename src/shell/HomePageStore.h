#pragma once
#include "platform/database/Database.h"

#include <QString>
#include <QVariantList>
#include <array>
#include <vector>

class QWidget;

namespace k7::shell {

// The six reminder switches of sys_User, in the order of their codes 1..6.
using ReminderSwitches = std::array<int, 6>;

struct Reminder {
    int code = 0;  // 1..6
    QString text;  // caption + count + unit
};

class HomePageStore {
public:
    static const QStringList& switchColumns();
    static const QStringList& switchCaptions();

    // Look-ahead days of the first and last airing reminders; 0 when unreadable.
    static void readLookAhead(int& startDays, int& endDays, QWidget* parent = nullptr);
    // The signed-in user's switches; all 0 when unreadable.
    static ReminderSwitches readSwitches(QWidget* parent = nullptr);
    static bool writeSwitches(const ReminderSwitches& sw, DbError* error);

    // "yyyymmdd" plus calendar days.
    // The group's rights on the program behind a menu tool ("" when none).
    static QString toolRights(const QString& band, const QString& tool, QWidget* parent = nullptr);
    static QString addDays(const QString& yyyymmdd, int days);
    // The count of one kind; -1 when the query failed (it was reported).
    static long count(int code, const QString& today, int startDays, int endDays, QWidget* parent = nullptr);
    static QString entryText(int code, long count);
    // The entries of the switched-on kinds, in code order; failed counts left out.
    static std::vector<Reminder> reminders(const ReminderSwitches& sw, const QString& today, int startDays,
                                           int endDays, QWidget* parent = nullptr);
};

} // namespace k7::shell
