#include "platform/database/Migrations.h"
#include "platform/money/Money.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace k7 {

namespace {
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

int leadingNumber(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)_"));
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
} // namespace

std::vector<Migrations::Step> Migrations::steps() const
{
    std::map<int, Step> byVersion;
    const QDir schema(m_root + QStringLiteral("/schema"));
    for (const QString& f : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const int v = leadingNumber(f);
        if (v > 0)
            byVersion[v] = Step{v, schema.filePath(f), QString()};
    }
    const QDir seed(m_root + QStringLiteral("/seed"));
    for (const QString& f : seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const int v = leadingNumber(f);
        auto it = byVersion.find(v);
        if (it != byVersion.end())
            it->second.seedFile = seed.filePath(f);
    }
    std::vector<Step> out;
    for (auto& [v, s] : byVersion)
        out.push_back(s);
    return out;
}

int Migrations::targetVersion() const
{
    const auto s = steps();
    return s.empty() ? 0 : s.back().version;
}

int Migrations::currentVersion(Database& db)
{
    if (!db.tableExists(QStringLiteral("sys_Schema_Version")))
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM sys_Schema_Version")).toInt();
}

QStringList Migrations::splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!inQuote && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        for (QChar c : line)
            if (c == QLatin1Char('\''))
                inQuote = !inQuote;
        current += line;
        current += QLatin1Char('\n');
        if (!inQuote && line.trimmed().endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            if (!stmt.trimmed().isEmpty())
                out << stmt.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool Migrations::runScript(Database& db, const QString& script, DbError* error)
{
    const Dialect d = db.dialect();
    for (const QString& stmt : splitStatements(script)) {
        if (!db.exec(d.mapDdl(stmt), {}, error)) {
            if (error)
                error->text += QStringLiteral("\n") + stmt.left(300);
            return false;
        }
    }
    return true;
}

bool Migrations::ensureVersionTable(Database& db, DbError* error) const
{
    if (db.tableExists(QStringLiteral("sys_Schema_Version")))
        return true;
    return db.exec(QStringLiteral("CREATE TABLE sys_Schema_Version (Version INTEGER NOT NULL PRIMARY KEY, "
                                  "File_Name VARCHAR(200) NOT NULL DEFAULT '', Applied_At VARCHAR(19) NOT NULL DEFAULT '')"),
                   {}, error);
}

bool Migrations::runSteps(Database& db, int upTo, DbError* error) const
{
    const int current = currentVersion(db);
    for (const Step& s : steps()) {
        if (s.version <= current)
            continue;
        if (upTo >= 0 && s.version > upTo)
            break;
        if (!runScript(db, readText(s.schemaFile), error))
            return false;
        if (!s.seedFile.isEmpty() && !runScript(db, readText(s.seedFile), error))
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO sys_Schema_Version (Version, File_Name, Applied_At) VALUES (?, ?, ?)"),
                     {s.version, QFileInfo(s.schemaFile).fileName(),
                      fmt::dateTime(QDateTime::currentDateTime())},
                     error))
            return false;
    }
    return true;
}

bool Migrations::runDemo(Database& db, DbError* error) const
{
    const QDir demo(m_root + QStringLiteral("/demo"));
    for (const QString& f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!runScript(db, readText(demo.filePath(f)), error))
            return false;
    return true;
}

bool Migrations::apply(Database& db, DbError* error, int upTo) const
{
    // All pending versions in one transaction: a database is either brought
    // fully up to date or left exactly as it was.
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    if (!ensureVersionTable(db, error) || !runSteps(db, upTo, error))
        return false;
    return tx.commit(error);
}

bool Migrations::applyDemo(Database& db, DbError* error) const
{
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    if (!runDemo(db, error))
        return false;
    return tx.commit(error);
}

bool Migrations::applyWithin(Database& db, bool demo, DbError* error) const
{
    return ensureVersionTable(db, error) && runSteps(db, -1, error) && (!demo || runDemo(db, error));
}

} // namespace k7
