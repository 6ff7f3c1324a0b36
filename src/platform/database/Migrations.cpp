/*
 * Brings a database's schema up to date from numbered SQL files. steps pairs each schema script
 * with the seed script of the same number. runSteps runs, in order, the steps above the version
 * recorded in sys_Schema_Version and records each one. runScript splits a script into statements
 * and runs them, carrying out two ALTER TABLE forms SQLite lacks by rebuilding the table there.
 * apply and applyDemo wrap this in one transaction and refresh planner statistics afterwards,
 * while applyWithin runs inside the caller's transaction; after new rows arrive,
 * KeyAllocator::countStoredKeys raises the key counters above them.
 */
#include "platform/database/Migrations.h"
#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>

namespace k7 {

namespace {
QString readText(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty script, which splits into no statements and so runs
    // nothing.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

int leadingNumber(const QString& name)
{
    // Only names that start with digits followed by an underscore have a version: "012_orders.sql"
    // gives 12, and any other name gives -1.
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
        // Version 0 and unnumbered files are ignored. When two files share a number, the later one
        // by name wins.
        if (v > 0)
            byVersion[v] = Step{v, schema.filePath(f), QString()};
    }
    const QDir seed(m_root + QStringLiteral("/seed"));
    for (const QString& f : seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const int v = leadingNumber(f);
        // A seed file is attached only when a schema file has the same number; a seed without one
        // is never run.
        auto it = byVersion.find(v);
        if (it != byVersion.end())
            it->second.seedFile = seed.filePath(f);
    }
    std::vector<Step> out;
    // std::map keeps versions in numeric order, whereas name order would put "10_" before "9_".
    for (auto& [v, s] : byVersion)
        out.push_back(s);
    return out;
}

int Migrations::targetVersion() const
{
    const auto s = steps();
    // With no schema files the target version is 0.
    return s.empty() ? 0 : s.back().version;
}

int Migrations::currentVersion(Database& db)
{
    // A database without the version table counts as version 0, so every step runs.
    if (!db.tableExists(QStringLiteral("sys_Schema_Version")))
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM sys_Schema_Version")).toInt();
}

QStringList Migrations::splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    // A statement ends at a line whose trimmed text ends in ; outside a quote. A semicolon in the
    // middle of a line does not split.
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Whole-line -- comments outside a quote are dropped. A comment after code on the same
        // line stays in the statement.
        if (!inQuote && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        // Each single quote toggles the quote state, so a doubled '' inside a string toggles twice
        // and leaves the state unchanged.
        for (QChar c : line)
            if (c == QLatin1Char('\''))
                inQuote = !inQuote;
        current += line;
        current += QLatin1Char('\n');
        if (!inQuote && line.trimmed().endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            // Only the final ; is removed, and a statement that was nothing but ; is dropped.
            stmt.chop(1);
            if (!stmt.trimmed().isEmpty())
                out << stmt.trimmed();
            current.clear();
        }
    }
    // Text after the last ; still forms a statement.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

namespace {

// Fills a non-null error with its own message, clears the code and the connection-lost flag, and
// returns false.
bool failWith(DbError* error, const QString& text)
{
    if (error) {
        error->text = text;
        error->code.clear();
        error->connectionLost = false;
    }
    return false;
}

// Values that a whole-number column could not take; the change must not
// silently turn them into 0.
bool checkWholeNumbers(Database& db, const QString& table, const QString& column, DbError* error)
{
    // Optional spaces and a minus sign are allowed around the digits: " 12 " and "-3" pass, while
    // "1.5" and an empty text fail.
    static const QRegularExpression whole(QStringLiteral("^\\s*-?\\d+\\s*$"));
    Recordset rs;
    // DISTINCT reads each value only once. The first value that is not a whole number stops the
    // change, and that value is named in the message.
    if (!db.select(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(column, table), {}, rs, error))
        return false;
    for (int i = 0; i < rs.size(); ++i) {
        const QVariant v = rs.value(i, 0);
        if (!v.isNull() && !whole.match(v.toString()).hasMatch())
            return failWith(error, QStringLiteral("%1.%2 的值 \"%3\" 不是整数").arg(table, column, v.toString()));
    }
    return true;
}

// SQLite cannot change a table's columns or storage in place: the table is
// made again under a new name from its definition as `change` edits it (or
// says why it cannot), the rows copied (`value` gives each column's select
// expression), the old table dropped and the new one renamed; its indexes
// are made again after.
bool rebuildTable(Database& db, const QString& table, const std::function<QString(QString&)>& change,
                  const std::function<QString(const QString&)>& value, DbError* error)
{
    Recordset rs;
    // The definition is looked up case-insensitively in sqlite_master; a missing table fails the
    // rebuild.
    if (!db.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                   {table}, rs, error))
        return false;
    if (rs.empty())
        return failWith(error, QStringLiteral("没有表 %1").arg(table));
    QString create = rs.text(0, 0);
    // change edits the CREATE text in place. A non-empty return gives the reason it cannot, and
    // the rebuild stops before anything is written.
    if (const QString why = change(create); !why.isEmpty())
        return failWith(error, why);
    const QString temp = QStringLiteral("k7_rebuild_") + table;
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!head.match(create).hasMatch())
        return failWith(error, QStringLiteral("%1: 表定义无法识别").arg(table));
    // Only the table name after CREATE TABLE is swapped for the temporary name; the rest of the
    // edited definition is kept.
    create.replace(head, QStringLiteral("CREATE TABLE ") + temp);

    Recordset cols, indexes;
    // Column names are read in declared order, and the index SQL is read before the drop, since
    // dropping the table drops its indexes. Automatic indexes have NULL sql and come back from the
    // new definition itself.
    if (!db.select(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}, cols, error)
        || !db.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = lower(?) "
                                     "AND sql IS NOT NULL"),
                      {table}, indexes, error))
        return false;
    QStringList names, values;
    for (int i = 0; i < cols.size(); ++i) {
        names << Dialect::quote(cols.text(i, 0));
        values << value(cols.text(i, 0));
    }
    // Create, copy and drop run in that order, and any failure stops the rebuild at that step.
    if (!db.exec(create, {}, error)
        || !db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                        .arg(temp, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), table),
                    {}, error)
        || !db.exec(QStringLiteral("DROP TABLE %1").arg(table), {}, error))
        return false;
    // The views that read the table name it as before; the legacy rename
    // leaves them alone instead of refusing because the old table is gone.
    if (!db.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"), {}, error))
        return false;
    const bool renamed = db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, table), {}, error);
    // legacy_alter_table is switched back off whatever the rename's result.
    db.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    if (!renamed)
        return false;
    // Each index is made again from its saved SQL, which names the original table, now the renamed
    // one.
    for (int i = 0; i < indexes.size(); ++i)
        if (!db.exec(indexes.text(i, 0), {}, error))
            return false;
    return true;
}

bool rebuildWithColumnType(Database& db, const QString& table, const QString& column, const QString& type,
                           DbError* error)
{
    // Matches the column's name after a ( or , followed by one type word and an optional size: in
    // ", Qty VARCHAR(20)" the ", Qty" part is kept and the type is replaced.
    const QRegularExpression col(QStringLiteral("([(,]\\s*)(\"?%1\"?)\\s+\\w+(\\s*\\([0-9, ]*\\))?")
                                     .arg(QRegularExpression::escape(column)),
                                 QRegularExpression::CaseInsensitiveOption);
    const auto retype = [&](QString& create) {
        int found = 0;
        // Exactly one match is required; none or several refuse the rebuild instead of guessing
        // which place to edit.
        for (auto it = col.globalMatch(create); it.hasNext(); it.next())
            ++found;
        if (found != 1)
            return QStringLiteral("%1.%2: 字段定义无法识别").arg(table, column);
        // Groups 1 and 2 keep the separator and the name as written; the old type and size give
        // way to the new type.
        create.replace(col, QStringLiteral("\\1\\2 ") + type);
        return QString();
    };
    const auto cast = [&](const QString& name) {
        const QString n = Dialect::quote(name);
        // Only the changed column is cast while copying; the other columns are copied as they are.
        return name.compare(column, Qt::CaseInsensitive) == 0 ? QStringLiteral("CAST(%1 AS %2)").arg(n, type) : n;
    };
    return rebuildTable(db, table, retype, cast, error);
}

// "ALTER TABLE t SET WITHOUT ROWID": SQLite keeps the rows in the order of
// the primary key (the table made again WITHOUT ROWID, once); PostgreSQL
// has no rowid and keeps its table.
bool dropRowid(Database& db, const QString& table, DbError* error)
{
    if (db.driver() == DbDriver::Postgres)
        return true;
    static const QRegularExpression without(QStringLiteral("\\bWITHOUT\\s+ROWID\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                   {table}, rs, error))
        return false;
    // A table whose definition already ends in WITHOUT ROWID is left alone, so running the
    // statement twice rebuilds the table only once.
    if (!rs.empty() && without.match(rs.text(0, 0).trimmed()).hasMatch())
        return true;
    return rebuildTable(
        db, table,
        [&table](QString& create) {
            // SQLite needs a primary key for WITHOUT ROWID, so a table without one fails with its
            // name.
            if (!key.match(create).hasMatch())
                return QStringLiteral("%1: 没有主键").arg(table);
            create = create.trimmed() + QStringLiteral(" WITHOUT ROWID");
            return QString();
        },
        [](const QString& name) { return Dialect::quote(name); }, error);
}

// "ALTER TABLE t ALTER COLUMN c TYPE type": run on PostgreSQL with the cast
// of every value, rebuilt on SQLite.
bool changeColumnType(Database& db, const QRegularExpressionMatch& m, DbError* error)
{
    // The captures of alterType are the table, the column, and the type with any size.
    const QString table = m.captured(1), column = m.captured(2), type = m.captured(3).trimmed();
    static const QRegularExpression integral(QStringLiteral("^(SMALLINT|INTEGER|BIGINT)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only a change to an integer type checks the existing values first, so no text is silently
    // turned into a number.
    if (integral.match(type).hasMatch() && !checkWholeNumbers(db, table, column, error))
        return false;
    // PostgreSQL alters the column in place, and USING applies the cast to every stored value.
    if (db.driver() == DbDriver::Postgres)
        return db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING CAST(%2 AS %3)")
                           .arg(table, column, type),
                       {}, error);
    return rebuildWithColumnType(db, table, column, type, error);
}

} // namespace

bool Migrations::runScript(Database& db, const QString& script, DbError* error)
{
    const Dialect d = db.dialect();
    // Both ALTER forms must match the whole statement. Anything else goes through mapDdl and runs
    // as written.
    static const QRegularExpression noRowid(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+SET\\s+WITHOUT\\s+ROWID\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alterType(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+COLUMN\\s+(\\w+)\\s+TYPE\\s+(\\w+(?:\\s*\\([0-9, ]*\\))?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& stmt : splitStatements(script)) {
        if (const auto m = noRowid.match(stmt); m.hasMatch()) {
            // The first 300 characters of the failing statement are appended to the error text
            // after a newline.
            if (!dropRowid(db, m.captured(1), error)) {
                if (error)
                    error->text += QStringLiteral("\n") + stmt.left(300);
                return false;
            }
            continue;
        }
        const auto typeChange = alterType.match(stmt);
        if (typeChange.hasMatch()) {
            if (!changeColumnType(db, typeChange, error)) {
                if (error)
                    error->text += QStringLiteral("\n") + stmt.left(300);
                return false;
            }
            continue;
        }
        // Statements that are neither special form are only mapped by the dialect (BLOB to BYTEA
        // on PostgreSQL) and then run.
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
    // Created on the first run, inside the same transaction as the steps, so a failed first run
    // leaves no version table behind.
    return db.exec(QStringLiteral("CREATE TABLE sys_Schema_Version (Version INTEGER NOT NULL PRIMARY KEY, "
                                  "File_Name VARCHAR(200) NOT NULL DEFAULT '', Applied_At VARCHAR(19) NOT NULL DEFAULT '')"),
                   {}, error);
}

bool Migrations::runSteps(Database& db, int upTo, DbError* error) const
{
    // current is read once, before the loop. Steps at or below it are skipped, and any negative
    // upTo means no upper limit.
    const int current = currentVersion(db);
    for (const Step& s : steps()) {
        if (s.version <= current)
            continue;
        if (upTo >= 0 && s.version > upTo)
            break;
        if (!runScript(db, readText(s.schemaFile), error))
            return false;
        // The seed runs after its schema script and before the version row is written, so a step
        // counts as applied only once both are done.
        if (!s.seedFile.isEmpty() && !runScript(db, readText(s.seedFile), error))
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO sys_Schema_Version (Version, File_Name, Applied_At) VALUES (?, ?, ?)"),
                     {s.version, QFileInfo(s.schemaFile).fileName(),
                      fmt::dateTime(QDateTime::currentDateTime())},
                     error))
            return false;
    }
    // Rows that came with a step took no key from the allocator.
    return currentVersion(db) == current || KeyAllocator::countStoredKeys(db, error);
}

bool Migrations::runDemo(Database& db, DbError* error) const
{
    const QDir demo(m_root + QStringLiteral("/demo"));
    // Demo scripts run in name order with no version check, and the counters are raised once,
    // after all of them.
    for (const QString& f : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!runScript(db, readText(demo.filePath(f)), error))
            return false;
    return KeyAllocator::countStoredKeys(db, error);
}

bool Migrations::apply(Database& db, DbError* error, int upTo) const
{
    // All pending versions in one transaction: a database is either brought
    // fully up to date or left exactly as it was.
    const int before = currentVersion(db);
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    // Any failure returns before commit, and the version table itself is created inside the
    // transaction.
    if (!ensureVersionTable(db, error) || !runSteps(db, upTo, error))
        return false;
    // before was read ahead of the transaction, so statistics are refreshed only when at least one
    // step ran.
    if (!tx.commit(error))
        return false;
    // New tables, indexes and rows: the planner's statistics follow them
    // (a failure there costs speed, not data).
    if (currentVersion(db) != before)
        db.analyze();
    return true;
}

bool Migrations::applyDemo(Database& db, DbError* error) const
{
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    if (!runDemo(db, error) || !tx.commit(error))
        return false;
    // After a demo load, analyze runs unconditionally.
    db.analyze();
    return true;
}

bool Migrations::applyWithin(Database& db, bool demo, DbError* error) const
{
    // No transaction or analyze here: the caller's transaction holds the work, and demo data
    // follows the steps only when demo is set.
    return ensureVersionTable(db, error) && runSteps(db, -1, error) && (!demo || runDemo(db, error));
}

} // namespace k7
