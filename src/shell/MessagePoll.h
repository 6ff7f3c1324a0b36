#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

namespace k7::shell {

// The main window's message check: a tick a minute, a count every
// `intCheckMinute` ticks, the alert when the count changed and is above zero.
class MessagePoll : public QObject {
    Q_OBJECT
public:
    explicit MessagePoll(QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // Zero ticks (main window load, re-login).
    void resetTicks() { m_ticks = 0; }
    int ticks() const { return m_ticks; }

    void tick();
    // Counts now; true when the alert was opened.
    bool check();

    // Shows the alert modally (it reads the session's count); the default
    // opens MessageAlert over the active window.
    std::function<void()> showAlert;

private:
    QTimer m_timer;
    int m_ticks = 0;
};

} // namespace k7::shell
