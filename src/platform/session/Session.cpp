/*
 * Holds one program-wide Session and, optionally, an installed one that current() prefers. The
 * Database is made on first use and afterwards only closed, never replaced, so references stay
 * valid.
 */
#include "platform/session/Session.h"

namespace k7 {

namespace {
Session g_programSession;
Session* g_session = nullptr;
} // namespace

Session& Session::current()
{
    return g_session ? *g_session : g_programSession;
}

void Session::install(Session* session)
{
    g_session = session;
}

Database& Session::db()
{
    if (!m_db)
        m_db = std::make_unique<Database>();
    return *m_db;
}

Database& Session::newDb()
{
    Database& d = db();
    d.close();
    return d;
}

void Session::dropDb()
{
    if (m_db)
        m_db->close();
}

} // namespace k7
