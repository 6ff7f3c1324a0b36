#pragma once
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
};

Hooks& hooks();

} // namespace k7::core
