#pragma once
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace k7::messages {

struct UserChoice {
    QString id;
    QString name;
};

// Call points into the main window and the shared pick lists, set by the
// shell; tests set their own.
struct MessageHooks {
    // The main window whose Enabled state the alert tests; nullptr counts as enabled.
    std::function<QWidget*()> mainWindow;
    // Shows the one message window in front (opening it when closed).
    std::function<void()> showMessageWindow;
    // Users picked by `caption` from the query's rows; empty when cancelled.
    std::function<std::vector<UserChoice>(QWidget* parent, const QString& caption, bool activeOnly,
                                          bool multiple)>
        pickUsers;
};

MessageHooks& messageHooks();

// The default picker: users of sys_User in a list with tick boxes.
std::vector<UserChoice> PickUsers(QWidget* parent, const QString& caption, bool activeOnly, bool multiple);

} // namespace k7::messages
