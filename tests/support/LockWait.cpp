#include "support/LockWait.h"

namespace k7::test {

namespace {

// A backend stuck behind a lock the test forgot to release ends with an
// error instead of hanging the run.
constexpr auto kLockTimeout = "SET lock_timeout = '30s'";

} // namespace

QString advisoryLock(qint64 key)
{
    return QStringLiteral("advisory:") + QString::number(key);
}

QString waitUntilWaitingOnLock(Database& observer, qint64 pid, const std::function<bool()>& finished,
                               std::chrono::milliseconds within)
{
    if (pid <= 0)
        return {};
    // A one-bigint advisory key is split into classid (high half) and objid
    // (low half) with objsubid 1.
    const QString sql = QStringLiteral(
        "SELECT l.locktype, CASE WHEN l.locktype = 'advisory' AND l.objsubid = 1 "
        "THEN (l.classid::bigint << 32) | l.objid::bigint END "
        "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
        "WHERE l.pid = ? AND NOT l.granted AND a.wait_event_type = 'Lock'");
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        Recordset rs;
        if (!observer.select(sql, {pid}, rs))
            return {};
        if (!rs.empty())
            return rs.text(0, 0) == QLatin1String("advisory") && !rs.value(0, 1).isNull()
                ? advisoryLock(rs.value(0, 1).toLongLong())
                : rs.text(0, 0);
        if (finished && finished())
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

SecondConnection::SecondConnection(ConnectionSettings settings, std::function<void(Database&)> work)
    : m_settings(std::move(settings)), m_pid(m_pidPromise.get_future())
{
    m_thread = std::thread([this, work = std::move(work)] {
        Database db;
        DbError e;
        if (!db.open(m_settings, &e)) {
            m_openError = e.text.isEmpty() ? QStringLiteral("cannot connect") : e.text;
            m_pidPromise.set_value(0);
            m_finished = true;
            return;
        }
        db.exec(QString::fromLatin1(kLockTimeout));
        m_pidPromise.set_value(db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        work(db);
        db.close();
        m_finished = true;
    });
}

SecondConnection::~SecondConnection()
{
    // A test that stopped early may still hold what the work waits for:
    // cancel the wait rather than join a thread that cannot end.
    if (!finished() && backendPid(std::chrono::seconds(10)) > 0) {
        Database observer;
        if (observer.open(m_settings))
            observer.exec(QStringLiteral("SELECT pg_cancel_backend(?)"), {m_backendPid});
    }
    join();
}

QString SecondConnection::waitUntilWaitingOnLock(std::chrono::milliseconds within)
{
    if (backendPid(within) <= 0)
        return {};
    Database observer;
    if (!observer.open(m_settings))
        return {};
    return test::waitUntilWaitingOnLock(observer, m_backendPid, [this] { return finished(); }, within);
}

qint64 SecondConnection::backendPid(std::chrono::milliseconds within)
{
    if (m_backendPid < 0 && m_pid.wait_for(within) == std::future_status::ready)
        m_backendPid = m_pid.get();
    return m_backendPid;
}

void SecondConnection::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace k7::test
