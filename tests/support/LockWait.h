#pragma once
#include "platform/database/Database.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace k7::test {

// How pg_locks names an advisory lock taken with one bigint key, as the
// KeyAllocator takes them: "advisory:<key>".
QString advisoryLock(qint64 key);

// Polls pg_locks and pg_stat_activity from `observer` (a connection of its
// own) until the backend `pid` waits for a lock it has not been granted.
// Returns what it waits on: advisoryLock(key) for an advisory lock, else
// pg_locks.locktype ("transactionid" for a row another transaction holds,
// "relation", ...). Empty when `within` passes first, or as soon as
// `finished` says the other side is done (it never waited).
QString waitUntilWaitingOnLock(Database& observer, qint64 pid, const std::function<bool()>& finished = {},
                               std::chrono::milliseconds within = std::chrono::seconds(10));

// A second user on PostgreSQL: opens its own connection in a thread of its
// own and runs `work` on it, so the test can hold a lock, prove that the
// work waits for it and then let it go.
class SecondConnection {
public:
    SecondConnection(ConnectionSettings settings, std::function<void(Database&)> work);
    ~SecondConnection();
    SecondConnection(const SecondConnection&) = delete;
    SecondConnection& operator=(const SecondConnection&) = delete;

    // What the work's backend waits on, seen from a third connection; empty
    // when it finished without waiting or did not wait within `within`.
    QString waitUntilWaitingOnLock(std::chrono::milliseconds within = std::chrono::seconds(10));
    bool finished() const { return m_finished.load(); }
    void join();
    // Why the connection could not be opened; empty when it was.
    const QString& openError() const { return m_openError; }

private:
    // The server process of the work's connection, once it is open.
    qint64 backendPid(std::chrono::milliseconds within);

    ConnectionSettings m_settings;
    std::promise<qint64> m_pidPromise;
    std::future<qint64> m_pid;
    qint64 m_backendPid = -1;
    std::atomic<bool> m_finished{false};
    QString m_openError;
    std::thread m_thread;
};

} // namespace k7::test
