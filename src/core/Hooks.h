#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace k7::core {

// Call points into later parts of the program (the shell, the message
// poll), set by the application; tests set their own or leave them empty.
struct Hooks {
    // Shows the reconnect dialog modally (after a lost connection).
    std::function<void(QWidget* parent)> reconnect;
    // Ends the program at once (the reconnect dialog's quit).
    std::function<void()> quit;
    // Starts and stops the main window's message poll.
    std::function<void()> startMessageTimer;
    std::function<void()> stopMessageTimer;
    // Shows the password change dialog modally.
    std::function<void(QWidget* parent)> changePassword;
    // Shows the activity log viewer modally on a program (empty: all) and a key.
    std::function<void(QWidget* parent, const QString& programId, const QString& key)> showLog;
};

Hooks& hooks();

} // namespace k7::core
