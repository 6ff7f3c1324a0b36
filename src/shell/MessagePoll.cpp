#include "shell/MessagePoll.h"

#include "core/StoreCalls.h"
#include "messages/MessageAlert.h"
#include "messages/data/MessageStore.h"
#include "platform/session/Session.h"

#include <QApplication>

namespace k7::shell {

MessagePoll::MessagePoll(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &MessagePoll::tick);
}

void MessagePoll::start()
{
    m_timer.start();
}

void MessagePoll::stop()
{
    m_timer.stop();
}

void MessagePoll::tick()
{
    if (++m_ticks >= Session::current().intCheckMinute) {
        m_ticks = 0;
        check();
    }
}

bool MessagePoll::check()
{
    Session& s = Session::current();
    const auto unread = core::Reported(QApplication::activeWindow(),
                                       [] { return core::SessionStore<messages::MessageStore>().countUnread(); });
    const long n = unread ? unread.value() : 0;
    if (n == s.lngMessageCount)
        return false;
    s.lngMessageCount = n;
    if (n <= 0)
        return false;
    if (showAlert) {
        showAlert();
    } else {
        messages::MessageAlert alert(QApplication::activeWindow());
        alert.exec();
    }
    return true;
}

} // namespace k7::shell
