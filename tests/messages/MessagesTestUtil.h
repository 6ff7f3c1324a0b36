#pragma once
#include "core/StoreCalls.h"
#include "messages/data/MessageStore.h"
#include "messages/data/NewsStore.h"
#include "support/StoreResults.h"
#include "support/TestDb.h"

#include <QDate>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>

namespace k7::test {

// A second signed-in user on the same database, on a connection of its own.
class OtherUser {
public:
    OtherUser(const ConnectionSettings& settings, const QString& userId)
    {
        m_session.newDb().open(settings);
        m_session.strUserID = userId;
        m_session.strToday = QDate::currentDate().toString("yyyyMMdd");
    }
    Session& session() { return m_session; }

private:
    Session m_session;
};

// The stores of whoever is the current session.
inline messages::MessageStore messageStore() { return core::SessionStore<messages::MessageStore>(); }
inline messages::NewsStore newsStore() { return core::SessionStore<messages::NewsStore>(); }

// Runs `body` with `s` as the current session, then restores `back`.
inline void as(Session& s, Session& back, const std::function<void()>& body)
{
    Session::install(&s);
    body();
    Session::install(&back);
}

// The server clock must pass a message's show time before it is shown.
inline void letClockPass()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Acts on the next modal dialog once it is shown.
template <class Dialog>
void onModal(std::function<void(Dialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        act(d);
    });
}

} // namespace k7::test
