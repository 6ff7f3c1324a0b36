#pragma once
#include "platform/database/Database.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Readable test names and messages for QString parameters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace k7::test {

// "sqlite" always; "postgres" when K7_TEST_PG holds a connection string
// ("host=... port=... user=... password=... dbname=...").
QStringList backends();

// A fresh database (schema + seed, demo rows on request), copied from a
// template built once per test process. Dropped when the object dies.
class TestDb {
public:
    static std::unique_ptr<TestDb> create(const QString& backend, bool demo = false);
    ~TestDb();
    // Settings that open another connection to the same database (a second user).
    const ConnectionSettings& settings() const { return m_settings; }
    // A session whose shared connection is open on this database.
    Session& session() { return m_session; }
    Database& db() { return m_session.db(); }

private:
    TestDb() = default;
    QString m_backend;
    QString m_dropName;  // the PostgreSQL database or the SQLite file
    ConnectionSettings m_settings;
    Session m_session;
};

// Settings of the PostgreSQL server of K7_TEST_PG for database `dbname`.
ConnectionSettings pgSettings(const QString& dbname);

class TemplateCleanup : public ::testing::Environment {
public:
    void TearDown() override;
};

// Base fixture: parameterised by backend, installs the session and the
// recording seams, the database has schema + seed.
class DbTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool withDemo() const { return false; }
    Session& session() { return m_db->session(); }
    Database& db() { return m_db->db(); }
    TestDb& testDb() { return *m_db; }
    // Every row of a query, its fields joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {});
    ui::ScopedSeams seams;

private:
    std::unique_ptr<TestDb> m_db;
};

#define K7_DB_TEST_SUITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::k7::test::backends()), \
                             [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); })

} // namespace k7::test
