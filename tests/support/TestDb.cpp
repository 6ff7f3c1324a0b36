#include "support/TestDb.h"

#include "platform/database/Migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace k7::test {

namespace {

struct Templates {
    std::map<QString, QString> built;  // backend+demo -> template name or file
    std::unique_ptr<QTemporaryDir> dir;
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
    const QString key = backend + (demo ? QStringLiteral("+demo") : QString());
    QString error;
    const int n = ++T.counter;

    if (backend == QLatin1String("sqlite")) {
        if (!T.dir)
            T.dir = std::make_unique<QTemporaryDir>();
        if (!T.built.count(key)) {
            const QString file = T.dir->filePath(QStringLiteral("template%1.db").arg(demo ? 1 : 0));
            Database db;
            ConnectionSettings s;
            s.database = file;
            s.createIfMissing = true;
            DbError e;
            if (!db.open(s, &e))
                throw std::runtime_error(e.text.toStdString());
            if (!buildSchema(db, demo, &error))
                throw std::runtime_error(error.toStdString());
            db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            db.close();
            T.built[key] = file;
        }
        const QString file = T.dir->filePath(QStringLiteral("test%1.db").arg(n));
        QFile::copy(T.built[key], file);
        t->m_dropName = file;
        t->m_settings.driver = DbDriver::Sqlite;
        t->m_settings.database = file;
    } else {
        Database admin;
        DbError e;
        if (!admin.open(pgSettings(QStringLiteral("postgres")), &e))
            throw std::runtime_error(("cannot reach test PostgreSQL: " + e.text).toStdString());
        if (!T.built.count(key)) {
            const QString tpl = QStringLiteral("k7tpl_%1_%2").arg(tag()).arg(demo ? 1 : 0);
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + tpl);
            if (!admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(tpl), {}, &e))
                throw std::runtime_error(e.text.toStdString());
            {
                Database db;
                if (!db.open(pgSettings(tpl), &e))
                    throw std::runtime_error(e.text.toStdString());
                if (!buildSchema(db, demo, &error))
                    throw std::runtime_error(error.toStdString());
            }
            T.built[key] = tpl;
        }
        const QString name = QStringLiteral("k7t_%1_%2").arg(tag()).arg(n);
        // A file copy and a checkpoint (cheap with fsync off) beat logging
        // every block of the template: half the cost of a test on PostgreSQL.
        if (!admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, T.built[key]), {}, &e))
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
    } else {
        Database admin;
        if (admin.open(pgSettings(QStringLiteral("postgres"))))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_dropName));
    }
}

void TemplateCleanup::TearDown()
{
    Templates& T = templates();
    for (auto& [key, name] : T.built) {
        if (key.startsWith(QLatin1String("postgres"))) {
            Database admin;
            if (admin.open(pgSettings(QStringLiteral("postgres"))))
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        }
    }
    T.built.clear();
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
