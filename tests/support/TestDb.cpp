#include "support/TestDb.h"

#include "platform/database/Migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace k7::test {

namespace {

struct Templates {
    std::map<QString, QString> built;  // backend+demo -> template name or file
    std::set<QString> shared;          // keys whose template other programs use too
    std::unique_ptr<QTemporaryDir> dir;
    // One server connection for every database made and dropped: a
    // connection costs the server a process start, tens of milliseconds.
    std::unique_ptr<Database> admin;
    // Databases of finished tests, dropped a test later: the server process
    // of a closed connection may still be ending, and a drop would wait a
    // tenth of a second for it.
    QStringList toDrop;
    int counter = 0;
};

Templates& templates()
{
    static Templates t;
    return t;
}

QString tag()
{
    return QString::number(QCoreApplication::applicationPid());
}

bool buildSchema(Database& db, bool demo, QString* error)
{
    Migrations m;
    DbError e;
    if (!m.apply(db, &e) || (demo && !m.applyDemo(db, &e))) {
        *error = e.text;
        return false;
    }
    return true;
}

// Runs a statement on the server's maintenance database. The kept
// connection serves the main thread only (a connection belongs to the
// thread that opened it); a lost one is opened again once.
bool adminExec(const QString& sql, DbError* error)
{
    Templates& T = templates();
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        Database once;
        return once.open(pgSettings(QStringLiteral("postgres")), error) && once.exec(sql, {}, error);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!T.admin || !T.admin->isOpen()) {
            T.admin = std::make_unique<Database>();
            if (!T.admin->open(pgSettings(QStringLiteral("postgres")), error))
                return false;
        }
        DbError e;
        if (T.admin->exec(sql, {}, &e))
            return true;
        if (error)
            *error = e;
        if (!e.connectionLost)
            return false;
        T.admin.reset();
    }
    return false;
}

// Builds the template of `key` once for every test program of a run when
// K7_TEST_SHARED names a folder (the test command gives one per run, beside
// its throw-away server): the first program builds it under a file lock,
// the others wait for it and copy it. Without the folder each program
// builds its own.
class SharedTemplate {
public:
    explicit SharedTemplate(const QString& key)
    {
        const QString dir = qEnvironmentVariable("K7_TEST_SHARED");
        if (dir.isEmpty() || !QDir().mkpath(dir))
            return;
        m_folder = dir;
        m_marker = QDir(dir).filePath(key + QStringLiteral(".done"));
        m_fd = ::open(QFile::encodeName(QDir(dir).filePath(key + QStringLiteral(".lock"))).constData(),
                      O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        // The kernel lets the lock go with its holder, even one that crashed.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SharedTemplate()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    bool active() const { return m_fd >= 0; }
    QString folder() const { return m_folder; }
    // The template another program built, or empty.
    QString built() const
    {
        QFile f(m_marker);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void markBuilt(const QString& name) const
    {
        QSaveFile f(m_marker);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(name.toUtf8());
            f.commit();
        }
    }

private:
    QString m_folder, m_marker;
    int m_fd = -1;
};

void dropFinished(qsizetype keep)
{
    Templates& T = templates();
    while (T.toDrop.size() > keep)
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(T.toDrop.takeFirst()), nullptr);
}

} // namespace

QStringList backends()
{
    QStringList out{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("K7_TEST_PG"))
        out << QStringLiteral("postgres");
    return out;
}

ConnectionSettings pgSettings(const QString& dbname)
{
    ConnectionSettings s;
    s.driver = DbDriver::Postgres;
    const QString conn = qEnvironmentVariable("K7_TEST_PG");
    QString host = QStringLiteral("127.0.0.1"), port;
    for (const QString& part : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString k = part.left(eq), v = part.mid(eq + 1);
        if (k == QLatin1String("host")) host = v;
        else if (k == QLatin1String("port")) port = v;
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
    }
    s.server = port.isEmpty() ? host : host + QLatin1Char(':') + port;
    s.database = dbname;
    return s;
}

std::unique_ptr<TestDb> TestDb::create(const QString& backend, bool demo)
{
    std::unique_ptr<TestDb> t(new TestDb);
    t->m_backend = backend;
    Templates& T = templates();
    const bool sqlite = backend == QLatin1String("sqlite");
    const QString key = backend + (demo ? QStringLiteral("_demo") : QString());
    const int n = ++T.counter;
    if (!T.dir)
        T.dir = std::make_unique<QTemporaryDir>();

    if (!T.built.count(key)) {
        // Held until the template is there: another program waits for it.
        SharedTemplate shared(key);
        if (const QString done = shared.active() ? shared.built() : QString(); !done.isEmpty()) {
            T.built[key] = done;
        } else {
            QString error;
            DbError e;
            QString name;
            if (sqlite) {
                const QString folder = shared.active() ? shared.folder() : T.dir->path();
                name = QDir(folder).filePath(QStringLiteral("template%1.db").arg(demo ? 1 : 0));
                QFile::remove(name);
                Database db;
                ConnectionSettings s;
                s.database = name;
                s.createIfMissing = true;
                if (!db.open(s, &e))
                    throw std::runtime_error(e.text.toStdString());
                if (!buildSchema(db, demo, &error))
                    throw std::runtime_error(error.toStdString());
                db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
                db.close();
            } else {
                name = QStringLiteral("k7tpl_%1_%2")
                           .arg(shared.active() ? QStringLiteral("run") : tag())
                           .arg(demo ? 1 : 0);
                if (!adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + name, &e)
                    || !adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name), &e))
                    throw std::runtime_error(("cannot reach test PostgreSQL: " + e.text).toStdString());
                Database db;
                if (!db.open(pgSettings(name), &e))
                    throw std::runtime_error(e.text.toStdString());
                if (!buildSchema(db, demo, &error))
                    throw std::runtime_error(error.toStdString());
            }
            T.built[key] = name;
            if (shared.active())
                shared.markBuilt(name);
        }
        if (shared.active())
            T.shared.insert(key);
    }

    if (sqlite) {
        const QString file = T.dir->filePath(QStringLiteral("test%1.db").arg(n));
        QFile::copy(T.built[key], file);
        t->m_dropName = file;
        t->m_settings.driver = DbDriver::Sqlite;
        t->m_settings.database = file;
    } else {
        const QString name = QStringLiteral("k7t_%1_%2").arg(tag()).arg(n);
        // A file copy and a checkpoint (cheap with fsync off) beat logging
        // every block of the template: half the cost of a test on PostgreSQL.
        dropFinished(1);
        DbError e;
        if (!adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, T.built[key]), &e))
            throw std::runtime_error(e.text.toStdString());
        t->m_dropName = name;
        t->m_settings = pgSettings(name);
    }
    DbError e;
    if (!t->m_session.db().open(t->m_settings, &e))
        throw std::runtime_error(e.text.toStdString());
    t->m_session.strUserID = QStringLiteral("admin");
    t->m_session.strToday = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    return t;
}

TestDb::~TestDb()
{
    m_session.dropDb();
    if (m_backend == QLatin1String("sqlite")) {
        QFile::remove(m_dropName);
        QFile::remove(m_dropName + QStringLiteral("-wal"));
        QFile::remove(m_dropName + QStringLiteral("-shm"));
    } else if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        templates().toDrop << m_dropName;
    } else {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dropName), nullptr);
    }
}

void TemplateCleanup::TearDown()
{
    dropFinished(0);
    Templates& T = templates();
    // Shared templates stay for the other programs; the run's server goes with them.
    for (auto& [key, name] : T.built)
        if (key.startsWith(QLatin1String("postgres")) && !T.shared.count(key))
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), nullptr);
    T.built.clear();
    T.shared.clear();
    T.admin.reset();
    T.dir.reset();
}

QStringList DbTest::rows(const QString& sql, const QVariantList& params)
{
    Recordset rs;
    EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
    QStringList out;
    for (int i = 0; i < rs.size(); ++i) {
        QStringList fields;
        for (int f = 0; f < rs.fieldCount(); ++f)
            fields << rs.text(i, f);
        out << fields.join('|');
    }
    return out;
}

void DbTest::SetUp()
{
    m_db = TestDb::create(GetParam(), withDemo());
    Session::install(&m_db->session());
}

void DbTest::TearDown()
{
    Session::install(nullptr);
    m_db.reset();
}

} // namespace k7::test
