/*
 * Wraps one Qt SQL connection, SQLite or PostgreSQL, behind Database. open checks that the file or
 * server can really serve and be written, then tunes the session; exec, select, the insert family
 * and the transaction calls run on that connection, and each of their failures passes through
 * describe, which adds a lead in the program's words. Cursor streams rows without building a
 * record per row: on SQLite it steps the statement handle directly, and on PostgreSQL it reads
 * through PgRows on a separate reader connection leased from a pool that close shuts first. A
 * process-wide table keyed by connection name keeps who each PostgreSQL connection signed in as,
 * so refusals can be explained after the fact. Recordset and storedInt read stored values back as
 * text, numbers and flags.
 */
#include "platform/database/Database.h"
#include "platform/store/RecordTable.h"

#include "platform/database/PgRows.h"

#include <QAtomicInt>
#include <algorithm>
#include <bit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringDecoder>
#include <sqlite3.h>

namespace k7 {

namespace {
// Numbers every Database ever made in the process, so each gets its own Qt connection name
// (k7db_0, k7db_1, ...), even when made on different threads.
QAtomicInt g_counter;

// A null QString would bind as SQL NULL; the program means the empty text.
// A real NULL is bound as an invalid QVariant().
QVariant bindable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

// Who each open PostgreSQL connection signed in as, and the owner of the
// program's tables once a sign-in asked (tableRights), by connection name:
// a refused statement is told after its transaction failed, when nothing
// more can be asked on that connection.
QMutex g_signedInLock;
// Entries are added by open, tableRights and openCursor and removed by close under the same
// connection name; a missing name reads back as an empty TableRights.
QHash<QString, TableRights> g_signedIn;

// Merges rather than replaces: only non-empty parts overwrite what is kept. For example, open
// stores the role and schema, and a later tableRights call adds the owner without clearing them.
void rememberSignedIn(const QString& connection, const TableRights& who)
{
    QMutexLocker lock(&g_signedInLock);
    TableRights& kept = g_signedIn[connection];
    for (auto [part, known] : {std::pair{&kept.role, &who.role}, {&kept.schema, &who.schema}, {&kept.owner, &who.owner}})
        if (!known->isEmpty())
            *part = *known;
}

// Returns a copy taken under the lock, so the caller may use it after other threads change the
// table.
TableRights signedIn(const QString& connection)
{
    QMutexLocker lock(&g_signedInLock);
    return g_signedIn.value(connection);
}

void forgetSignedIn(const QString& connection)
{
    QMutexLocker lock(&g_signedInLock);
    g_signedIn.remove(connection);
}

// A statement the server refused for a right the role lacks (42501), in the
// program's words; empty when the text names nothing the program can tell.
QString missingRightLead(const QString& serverText, const TableRights& who, const QString& user)
{
    // Falls back to the connection's user name when no sign-in was remembered, so the message
    // still names a role.
    const QString role = who.role.isEmpty() ? user : who.role;
    static const QRegularExpression onTable(
        QStringLiteral("permission denied for (?:table|relation|view|materialized view) (\\S+)"));
    // For "permission denied for table stock" the capture is "stock", and the message is followed
    // by the GRANT statements TableGrants builds for the remembered schema and owner with the role
    // filled in.
    if (const QRegularExpressionMatch m = onTable.match(serverText); m.hasMatch()) {
        TableRights grant = who;
        grant.role = role;
        return QStringLiteral("数据库用户“%1”没有读写数据表 %2 的权限,这项操作没有完成。\n").arg(role, m.captured(1))
            + TableGrants(grant);
    }
    // Any other refusal, such as one for a schema or function, gets a general message without
    // GRANT statements.
    if (serverText.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
        return QStringLiteral("数据库用户“%1”没有这项操作所需的权限,这项操作没有完成。请联系系统管理员。").arg(role);
    return QString();
}

// Plain substring tests on the server's or driver's text, without case; used where no error code
// tells that the connection is gone.
bool looksLost(const QString& text)
{
    static const char* const marks[] = {
        "server closed the connection", "no connection to the server",
        "terminating connection", "could not connect", "connection refused",
        "connection to server", "SSL SYSCALL error", "could not send data",
        "could not receive data",
    };
    for (const char* m : marks)
        if (text.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

// The table is searched in order and the first mark found wins, so a known cause such as a wrong
// password is named before the general lost-connection lead is considered.
QString DbErrorLead(const QString& driverText, bool connectionLost)
{
    static const struct {
        const char* mark;
        const char* lead;
    } leads[] = {
        {"file is not a database", "数据库文件已损坏,或者不是数据库文件。"},
        {"database disk image is malformed", "数据库文件已损坏。"},
        {"attempt to write a readonly database", "数据库是只读的,不能保存任何修改。"},
        {"read-only transaction", "数据库是只读的,不能保存任何修改。"},
        {"unable to open database file", "无法打开数据库文件:文件夹不存在,或者没有访问权限。"},
        {"database or disk is full", "磁盘已满,数据没有保存。"},
        {"database is locked", "数据库正被其他程序占用,请稍后再试。"},
        // Told where the password is set, as when none is given.
        {"password authentication failed",
         "数据库的登录代号或密码错误。请在登录窗口中点击“设置...”改正登录代号和密码,"
         "或者改正环境变量 PGPASSWORD 或文件 ~/.pgpass 中的密码。"},
        // Nothing broke: the server wants a password and none was given.
        {"no password supplied",
         "数据库服务器要求输入密码,但没有提供密码。请在登录窗口中点击“设置...”填写密码,"
         "或者由环境变量 PGPASSWORD 或文件 ~/.pgpass 提供密码。"},
    };
    // Matching ignores case and looks anywhere in the text, so a mark inside a longer driver
    // message still counts.
    for (const auto& l : leads)
        if (driverText.contains(QLatin1String(l.mark), Qt::CaseInsensitive))
            return QString::fromUtf8(l.lead);
    if (connectionLost || looksLost(driverText))
        return QStringLiteral("与数据库服务器的连接已中断。");
    return QString();
}

// Puts the lead on its own line above the driver's text; the text is returned unchanged when there
// is no lead or it already begins with the lead, so explaining twice does not repeat it.
QString ExplainDbError(const QString& driverText, bool connectionLost)
{
    const QString lead = DbErrorLead(driverText, connectionLost);
    if (lead.isEmpty() || driverText.startsWith(lead))
        return driverText;
    return lead + QLatin1Char('\n') + driverText;
}

// PostgreSQL folds unquoted names to lower case, so only a name already in that form is left bare:
// "stock_day" stays as is, "Stock" becomes "Stock" in double quotes, and an embedded quote is
// doubled, a"b turning into "a""b" inside quotes.
QString SqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString TableGrants(const TableRights& rights)
{
    // A sign-in whose schema is not known is told to grant in public.
    const QString schema = SqlName(rights.schema.isEmpty() ? QStringLiteral("public") : rights.schema);
    const QString role = SqlName(rights.role);
    // The owner's name is shown in the message only when known; otherwise that place in the
    // sentence is left empty.
    const QString owner = rights.owner.isEmpty() ? QString() : QStringLiteral("“%1”").arg(rights.owner);
    return QStringLiteral("请由系统管理员以数据表的所有者%1在这个数据库中授予权限(后一句让以后升级新增的数据表也授予该用户):\n"
                          "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %2 TO %3;\n"
                          "ALTER DEFAULT PRIVILEGES IN SCHEMA %2 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %3;")
        .arg(owner, schema, role);
}

namespace {
// A relative file name is taken from baseDir when one is set, otherwise from the process's current
// directory as Qt resolves it.
QString sqliteFile(const ConnectionSettings& settings)
{
    QString path = settings.database.trimmed();
    if (QFileInfo(path).isRelative() && !settings.baseDir.isEmpty())
        path = QDir(settings.baseDir).filePath(path);
    return path;
}
} // namespace

// SQLite shows the absolute file path with the platform's separators; PostgreSQL shows
// "database@server", or just the database when no server is set.
QString DatabaseLocation(const ConnectionSettings& settings)
{
    if (settings.driver == DbDriver::Sqlite)
        return QDir::toNativeSeparators(QFileInfo(sqliteFile(settings)).absoluteFilePath());
    const QString server = settings.server.trimmed();
    return server.isEmpty() ? settings.database : settings.database + QLatin1Char('@') + server;
}

// Misses are cached too, as -1, so a field asked for by name on every row is looked up in the
// field list only once.
int Recordset::indexOf(const QString& name) const
{
    if (const auto it = m_index.constFind(name); it != m_index.cend())
        return *it;
    const int i = m_fields.indexOf(name);
    m_index.insert(name, i);
    return i;
}

QString Recordset::text(int row, const QString& field) const
{
    const QVariant v = value(row, field);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::text(int row, int field) const
{
    const QVariant v = value(row, field);
    return v.isNull() ? QString() : v.toString();
}

// True only when integer gives a value held and non-zero; text that is not a whole number gives
// false.
bool Recordset::flag(int row, const QString& field) const
{
    const Held<int> v = integer(row, field);
    return v.isHeld() && *v != 0;
}

// Null and blank text give the fallback; text or numbers that are not whole, or do not fit an int,
// give an unread value instead of a wrong number.
Held<int> storedInt(const QVariant& v, int fallback)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return fallback;
    std::optional<qlonglong> n = detail::storedWhole(v);
    if (!n && v.typeId() == QMetaType::QString) {
        // A decimal column hands back its scale too ("42.00").
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // Takes "42.00" as 42 and refuses "42.5"; the bound lets the int range check below make
        // the final decision on edge values.
        if (ok && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 2147483649.0)
            n = qlonglong(d);
    }
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return Held<int>::unread();
    return int(*n);
}

Held<int> Recordset::integer(int row, const QString& field, int fallback) const
{
    return storedInt(value(row, field), fallback);
}

// The name is fixed for the object's life and is reused by each open, since close removes it from
// Qt's list.
Database::Database()
    : m_name(QStringLiteral("k7db_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    close();
}

// Passing false asks Qt not to open the connection, so a closed one stays closed here.
QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Database::isOpen() const
{
    // Checks m_registered before asking Qt, so a closed Database never touches Qt's connection
    // list.
    return m_registered && handle().isOpen();
}

// Set when close ran in the middle of a transaction: writes and transaction calls then fail with a
// lost-connection error until rollback clears the mark, so work after the lost transaction is not
// committed on its own.
bool Database::refuseCutOff(DbError* error) const
{
    if (!m_cutOff)
        return false;
    if (error) {
        error->text = QStringLiteral("数据库连接已中断,未完成的操作已撤销");
        error->code.clear();
        error->connectionLost = true;
    }
    return true;
}

// The text is taken from the most specific source available: the server's text, then the driver's,
// then Qt's combined text, then a fixed fallback.
DbError Database::describe(const QSqlError& e, const QSqlDatabase& db)
{
    DbError out;
    out.code = e.nativeErrorCode();
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("数据库错误");
    out.text = text;
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // A local file is never "lost" but for I/O faults; Qt reports every
        // SQLite step failure as a connection error, so go by the code.
        bool ok = false;
        // SQLite's extended codes carry the primary code in the low byte, so 266 (0x10A) is read
        // as 10.
        const int code = out.code.toInt(&ok) & 0xFF;
        out.connectionLost = ok && (code == 10 || code == 14);
    } else {
        // Class 08 and the 57P01-57P03 codes are PostgreSQL's connection-failure and shutdown
        // states; a connection Qt no longer reports as open counts as lost too.
        out.connectionLost = e.type() == QSqlError::ConnectionError || out.code.startsWith(QLatin1String("08"))
            || out.code == QLatin1String("57P01") || out.code == QLatin1String("57P02")
            || out.code == QLatin1String("57P03") || looksLost(e.text())
            || (db.isValid() && !db.isOpen());
    }
    out.text = ExplainDbError(text, out.connectionLost);
    // A refused right gets the explanation only on PostgreSQL and only when missingRightLead
    // recognises the text; the server's own text is kept below it.
    if (out.code == QLatin1String("42501") && db.driverName() == QLatin1String("QPSQL"))
        if (const QString lead = missingRightLead(text, signedIn(db.connectionName()), db.userName()); !lead.isEmpty())
            out.text = lead + QStringLiteral("\n\n") + text;
    return out;
}

// Any previous connection is closed first, so calling open again switches databases. Every failure
// path removes the Qt registration and leaves the object closed.
bool Database::open(const ConnectionSettings& settings, DbError* error)
{
    close();
    m_settings = settings;
    auto fail = [&](const QString& text) {
        if (error) {
            error->text = text;
            error->code.clear();
            error->connectionLost = false;
        }
        // The name may not be registered yet when a check fails before addDatabase.
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
        m_registered = false;
        return false;
    };

    if (settings.driver == DbDriver::Sqlite) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            return fail(QStringLiteral("SQLite 数据库驱动未安装"));
        if (settings.database.trimmed().isEmpty())
            return fail(QStringLiteral("没有指定数据库文件"));
        const QString path = sqliteFile(settings);
        const int busyMs = busyTimeoutMs();
        const QString shown = DatabaseLocation(settings);
        // Refused at once: a file that is there but cannot serve. SQLite would
        // take an empty file for a new database, and a read-only one would
        // fail only at the first save.
        auto refuse = [&](const QString& why) {
            return fail(QStringLiteral("不能使用数据库文件 %1\n%2").arg(shown, why));
        };
        // A zero-byte file is allowed only when creating is asked for, in which case SQLite turns
        // it into a new database.
        if (const QFileInfo file(path); file.isFile() && file.size() == 0 && !settings.createIfMissing)
            return refuse(QStringLiteral("文件是空的(0 字节),不是数据库。"));
        if (!QFileInfo::exists(path)) {
            if (!settings.createIfMissing)
                return fail(QStringLiteral("数据库文件不存在: %1").arg(QDir::toNativeSeparators(path)));
            // Made owner-only before anything is written to it; SQLite gives
            // its journal files the same mode.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return fail(QStringLiteral("无法创建数据库文件: %1").arg(QDir::toNativeSeparators(path)));
        }
        {
            // Marked before addDatabase so that fail and close remove the registration even when
            // the open fails.
            m_registered = true;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
            if (!db.open()) {
                const DbError e = describe(db.lastError(), db);
                // Drops this handle before fail removes the connection, because Qt warns when a
                // connection is removed while a handle to it still exists.
                db = QSqlDatabase();
                return refuse(e.text);
            }
        }
        // A file that is not a database only shows itself on the first read.
        DbError probe;
        Recordset rs;
        // Also runs through select, so the file's header is read here and a non-database file is
        // refused during open rather than at the first query.
        if (!select(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, rs, &probe))
            return refuse(probe.text);
        // A file SQLite could open only for reading shows it at the first
        // page written: one write, rolled back. Without waiting: a write
        // lock another program holds answers "busy" and skips the probe.
        QString readOnly;
        {
            QSqlDatabase db = handle();
            QSqlQuery q(db);
            // Uses the low byte of the native code, the primary SQLite result code, as at the top
            // of describe.
            const auto isReadOnly = [&q] { return (q.lastError().nativeErrorCode().toInt() & 0xFF) == 8; };
            // With no busy wait, a write lock held by another program fails the BEGIN at once with
            // a non-read-only code, leaving readOnly empty and the open going on.
            q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                if (!q.exec(QStringLiteral("CREATE TABLE k7_write_probe (x INTEGER)")) && isReadOnly())
                    readOnly = describe(q.lastError(), db).text;
                // The probe table is never kept: the rollback undoes it whether or not the CREATE
                // succeeded.
                q.exec(QStringLiteral("ROLLBACK"));
            } else if (isReadOnly()) {
                readOnly = describe(q.lastError(), db).text;
            }
            // Restores the configured wait for the rest of the session.
            q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMs));
        }
        if (!readOnly.isEmpty())
            return refuse(readOnly);
        // Failures of these settings are ignored, so a setting SQLite refuses does not stop the
        // open.
        execSetting(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Reports read every spot row of a period: pages mapped instead of
        // copied through the kernel, and a cache that holds a report's sort
        // in memory (SQLite's defaults are no map and 2 MB).
        execSetting(QStringLiteral("PRAGMA mmap_size = %1").arg(qint64(kSqliteMapBytes)));
        // A negative cache_size is read by SQLite as kibibytes rather than pages, hence the
        // division by 1024.
        execSetting(QStringLiteral("PRAGMA cache_size = -%1").arg(kSqliteCacheBytes / 1024));
        optimize();
        return true;
    }

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(QStringLiteral("PostgreSQL 数据库驱动未安装"));
    {
        m_registered = true;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        QString host = settings.server.trimmed();
        int port = -1;
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        // Splits "host:5433" into host and port; a colon at the start, or text after the colon
        // that is not a number, leaves the whole string as the host.
        if (colon > 0) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host = host.left(colon);
            }
        }
        if (host.isEmpty() || host == QLatin1String("(local)"))
            host = QStringLiteral("localhost");
        db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        // A timeout of zero or less in the settings means the 15-second default.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1")
                                 .arg(settings.connectTimeoutSeconds > 0 ? settings.connectTimeoutSeconds : 15));
        if (!db.open()) {
            const DbError e = describe(db.lastError(), db);
            db = QSqlDatabase();
            return fail(e.text);
        }
        // High precision keeps numeric columns as text instead of rounding them to double, which
        // is why storedInt also parses decimal text.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    // A database the server keeps read-only (a standby, or read-only by
    // default) would fail only at the first save.
    Recordset who;
    const bool asked =
        select(QStringLiteral("SELECT current_setting('transaction_read_only'), current_user, current_schema()"), {},
               who)
        && !who.empty();
    // "on" means every transaction on this connection would be read-only, so the database is
    // refused before any work is done.
    if (asked && who.text(0, 0) == QLatin1String("on"))
        return fail(QStringLiteral("不能使用数据库 %1\n%2")
                        .arg(DatabaseLocation(settings), DbErrorLead(QStringLiteral("read-only transaction"))));
    if (asked) {
        TableRights role;
        role.role = who.text(0, 1);
        role.schema = who.text(0, 2);
        // Kept under this connection's name so a later refused statement can be explained after
        // its transaction has already failed.
        rememberSignedIn(m_name, role);
    }
    execSetting(QStringLiteral("SET client_min_messages TO WARNING"));
    // The lists' queries are short; compiling them costs seconds before the first row.
    execSetting(QStringLiteral("SET jit = off"));
    // A report's sums per day and key hold tens of thousands of groups: kept
    // in memory instead of spilled to disk at the server's default of 4 MB.
    execSetting(QStringLiteral("SET work_mem = '32MB'"));
    // Applied last, after the connection is registered and open, since setCommandTimeout does
    // nothing on a closed connection.
    setCommandTimeout(settings.commandTimeoutSeconds);
    return true;
}

// The value is stored even when closed, so the next open applies it. On PostgreSQL, zero or a
// negative value becomes statement_timeout 0, which turns the limit off; SQLite gets no limit.
void Database::setCommandTimeout(int seconds)
{
    m_settings.commandTimeoutSeconds = seconds;
    if (!isOpen())
        return;
    if (m_settings.driver == DbDriver::Postgres) {
        execSetting(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
    }
}

void Database::close()
{
    // Reader connections are closed first, along with any cursor streaming on them.
    for (const auto& r : m_readers)
        r->close();
    m_readers.clear();
    // Nothing of Qt's is touched once closed: a close at exit may come
    // after Qt's own connection list has gone.
    if (!m_registered)
        return;
    {
        QSqlDatabase db = handle();
        if (db.isOpen()) {
            // An open transaction is rolled back, never committed; optimize runs only when no
            // transaction is open.
            if (m_inTransaction)
                db.rollback();
            else
                optimize();
            db.close();
        }
    }
    // Remembers that work was lost, so the next write is refused until the caller calls rollback.
    if (m_inTransaction)
        m_cutOff = true;
    m_inTransaction = false;
    m_registered = false;
    // Removes the sign-in entry before the name is freed for a later open.
    forgetSignedIn(m_name);
    QSqlDatabase::removeDatabase(m_name);
}

namespace {
// An open connection, or false with the error a lost one gives.
bool usable(const QSqlDatabase& db, DbError* error)
{
    if (db.isValid() && db.isOpen())
        return true;
    if (error) {
        error->text = QStringLiteral("数据库连接未打开");
        error->connectionLost = true;
    }
    return false;
}

// Runs `sql` on `q`; statements without values run directly (DDL, SET).
bool run(QSqlQuery& q, const QString& sql, const QVariantList& params, bool prepareAlways)
{
    // Forward-only must be set before exec, and every row here is read once in order.
    q.setForwardOnly(true);
    // With prepareAlways, a statement with no values is still prepared, as openCursor and the last
    // insert chunk need.
    if (params.isEmpty() && !prepareAlways)
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : params)
        q.addBindValue(bindable(v));
    return q.exec();
}
} // namespace

// Best effort: no error is reported, the cut-off mark is not checked, and false means the
// connection is not open or the statement failed.
bool Database::execSetting(const QString& sql)
{
    QSqlDatabase db = handle();
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    return q.exec(sql);
}

// rowsAffected is filled only on success, with whatever count the driver reports.
bool Database::exec(const QString& sql, const QVariantList& params, DbError* error, int* rowsAffected)
{
    if (refuseCutOff(error))
        return false;
    QSqlDatabase db = handle();
    if (!usable(db, error))
        return false;
    QSqlQuery q(db);
    if (!run(q, sql, params, false)) {
        if (error)
            *error = describe(q.lastError(), db);
        return false;
    }
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

namespace {
// A short row would shift every value after it into the wrong column.
bool fitsColumns(const QString& table, const QVariantList& row, qsizetype width, DbError* error)
{
    // The error names the table and both counts, for example "a row of 2 values for 3 columns".
    if (row.size() == width)
        return true;
    if (error)
        *error = DbError{QStringLiteral("INSERT INTO %1: a row of %2 values for %3 columns")
                             .arg(table).arg(row.size()).arg(width), {}, false};
    return false;
}

// The rows of a list one after the other.
Database::RowSource rowsOf(const std::vector<QVariantList>& rows)
{
    // The source holds a reference to rows, so it may be called only while that list lives, as in
    // insertListed.
    return [&rows, at = size_t(0)](QVariantList& row) mutable {
        if (at == rows.size())
            return false;
        row = rows[at++];
        return true;
    };
}
} // namespace

bool Database::insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                          DbError* error, int valuesPerStatement)
{
    return insertListed(table, columns, rows, error, valuesPerStatement, QString());
}

bool Database::insertRowsFrom(const QString& table, const QStringList& columns, const RowSource& next, DbError* error,
                              int valuesPerStatement)
{
    return insertChunks(table, columns, next, error, valuesPerStatement, QString());
}

bool Database::insertRowsSkippingDuplicates(const QString& table, const QStringList& columns,
                                            const std::vector<QVariantList>& rows, DbError* error,
                                            int valuesPerStatement)
{
    return insertListed(table, columns, rows, error, valuesPerStatement, QStringLiteral(" ON CONFLICT DO NOTHING"));
}

// tail is appended to every statement, so " ON CONFLICT DO NOTHING" applies to every chunk.
bool Database::insertListed(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                            DbError* error, int valuesPerStatement, const QString& tail)
{
    if (rows.empty())
        return true;
    // A list with a short row is refused whole before any of it is written.
    for (const QVariantList& row : rows)
        if (!fitsColumns(table, row, columns.size(), error))
            return false;
    return insertChunks(table, columns, rowsOf(rows), error, valuesPerStatement, tail);
}

bool Database::insertChunks(const QString& table, const QStringList& columns, const RowSource& next,
                            DbError* error, int valuesPerStatement, const QString& tail)
{
    // Only one chunk of rows is held at a time, whatever the source gives.
    QVariantList row;
    // An empty source succeeds without touching the connection.
    if (!next(row))
        return true;
    if (refuseCutOff(error))
        return false;
    QSqlDatabase db = handle();
    if (!usable(db, error))
        return false;
    const qsizetype width = columns.size();
    // With 3 columns and 100 rows per statement, 250 rows go as two 100-row statements through the
    // one prepared query, then one 50-row statement prepared for the remainder.
    const qsizetype perStatement = dialect().rowsPerInsert(int(width), valuesPerStatement);
    const QString one = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    auto statement = [&](qsizetype n) { return head + QStringList(n, one).join(QLatin1Char(',')) + tail; };
    auto fail = [&](const QSqlQuery& q) {
        if (error)
            *error = describe(q.lastError(), db);
        return false;
    };

    QSqlQuery full(db);
    full.setForwardOnly(true);
    bool prepared = false;
    std::vector<QVariantList> pending;
    pending.reserve(size_t(perStatement));
    do {
        // A streamed source is checked row by row, so rows already sent stay written unless the
        // caller's transaction is rolled back.
        if (!fitsColumns(table, row, width, error))
            return false;
        pending.push_back(std::move(row));
        // Resets the moved-from list before next fills it again.
        row = QVariantList();
        if (qsizetype(pending.size()) < perStatement)
            continue;
        // A full chunk goes through the one prepared statement.
        if (!prepared && !full.prepare(statement(perStatement)))
            return fail(full);
        prepared = true;
        for (const QVariantList& r : pending)
            for (const QVariant& v : r)
                full.addBindValue(bindable(v));
        if (!full.exec())
            return fail(full);
        pending.clear();
    } while (next(row));
    // The source ended exactly on a chunk boundary: nothing is left to send.
    if (pending.empty())
        return true;
    QVariantList params;
    for (const QVariantList& r : pending)
        params += r;
    QSqlQuery q(db);
    // The remainder has its own row count, so it cannot reuse the full statement and is prepared
    // on its own.
    if (!run(q, statement(qsizetype(pending.size())), params, true))
        return fail(q);
    return true;
}

bool Database::select(const QString& sql, const QVariantList& params, Recordset& out, DbError* error)
{
    // Cleared first, so a failed select leaves an empty Recordset and not the previous rows.
    out.clear();
    QSqlDatabase db = handle();
    if (!usable(db, error))
        return false;
    QSqlQuery q(db);
    // Without values the statement runs as it stands: on PostgreSQL one
    // round trip instead of three (prepare, execute, release).
    if (!run(q, sql, params, false)) {
        if (error)
            *error = describe(q.lastError(), db);
        return false;
    }
    // Each row is a copy of the fields read once, with its values set: the
    // PostgreSQL driver builds a record's fields (names, types) anew at every
    // call, which cost more than the values on large reads.
    const QSqlRecord fields = q.record();
    out.setFields(fields);
    const int width = fields.count();
    while (q.next()) {
        QSqlRecord row = fields;
        for (int f = 0; f < width; ++f)
            row.setValue(f, q.value(f));
        out.append(row);
    }
    // A failure while fetching shows only after the loop; rows read before it stay in out, but
    // false is returned.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) {
        if (error)
            *error = describe(q.lastError(), db);
        return false;
    }
    return true;
}

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

namespace {
DbError describePg(const PgRows& rows, const QString& text, const QString& code, const QString& connection)
{
    // Wraps the text and code from PgRows in a QSqlError so PostgreSQL cursor errors take the same
    // path through describe as the driver's errors.
    const QSqlError e(QStringLiteral("Unable to execute statement"), text,
                      rows.connectionBad() ? QSqlError::ConnectionError : QSqlError::StatementError, code);
    return Database::describe(e, QSqlDatabase::database(connection, false));
}
} // namespace

bool Cursor::next()
{
    // PostgreSQL rows come through PgRows; once the end is reached, later calls return false
    // without asking it again.
    if (m_pg) {
        if (m_atEnd)
            return false;
        if (m_pg->next())
            return true;
        m_atEnd = true;
        if (!m_pg->error().isEmpty())
            m_error = describePg(*m_pg, m_pg->error(), m_pg->errorCode(), m_connection);
        return false;
    }
    if (!m_query || m_atEnd)
        return false;
    // The first row is fetched through Qt, which runs the statement; every later row steps the
    // same SQLite statement handle directly, skipping the driver's per-row work.
    if (m_stmt && m_started) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        m_atEnd = true;
        if (rc == SQLITE_DONE) {
            // Resets the finished statement so it holds no read lock on the database file.
            sqlite3_reset(m_stmt);
            return false;
        }
        // As the driver reports it: a generic failure's own code comes from the reset.
        int code = rc;
        // For these two codes the reset returns the more specific code, which describe then
        // reduces to its low byte.
        if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
            code = sqlite3_reset(m_stmt);
        const QString text = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
        if (rc != SQLITE_ERROR && rc != SQLITE_CONSTRAINT)
            sqlite3_reset(m_stmt);
        m_error = Database::describe(QSqlError(QStringLiteral("Unable to fetch row"), text,
                                               QSqlError::ConnectionError, QString::number(code)),
                                     QSqlDatabase::database(m_connection, false));
        return false;
    }
    // Marks the Qt fetch as done; from here on, next and value use the statement handle when there
    // is one.
    m_started = true;
    if (m_query->next())
        return true;
    m_atEnd = true;
    const QSqlError e = m_query->lastError();
    if (e.isValid() && e.type() != QSqlError::NoError)
        m_error = Database::describe(e, QSqlDatabase::database(m_connection, false));
    return false;
}

namespace {
// The driver's types: whole numbers 64-bit, NULL a null text.
QVariant sqliteValue(sqlite3_stmt* stmt, int field)
{
    // Mirrors what the driver would return, so value reads the same whichever path fetched the
    // row.
    switch (sqlite3_column_type(stmt, field)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, field)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, field));
    // SQL NULL becomes a null QString variant rather than an invalid QVariant.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, field)),
                          sqlite3_column_bytes(stmt, field));
    default:
        // Text and any other type are read as UTF-16 and copied into a QString.
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(stmt, field)),
                       sqlite3_column_bytes16(stmt, field) / qsizetype(sizeof(QChar)));
    }
}
} // namespace

QVariant Cursor::value(int field) const
{
    if (m_pg)
        return m_pg->value(field);
    // Before the first row or after the end, the Qt query answers on its own.
    if (!m_query || !m_started || m_atEnd)
        return m_query ? m_query->value(field) : QVariant();
    if (m_stmt && field >= 0 && field < m_fields.count())
        return sqliteValue(m_stmt, field);
    return m_query->value(field);
}

// The returned view points into buffer and stays valid only until the buffer is next written or
// resized.
QStringView decodeUtf8(std::vector<char16_t>& buffer, const char* text, qsizetype bytes)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    if (buffer.size() < size_t(bytes) + 1)
        buffer.resize(size_t(bytes) + 1);
    // Stateless: each value is decoded on its own, with no partial sequence carried over from the
    // previous one.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* begin = reinterpret_cast<QChar*>(buffer.data());
    const QChar* end = decode.appendToBuffer(begin, QByteArrayView(text, bytes));
    return QStringView(buffer.data(), end - begin);
}

// A view that gets no kind set here, such as a blob or a call outside a row, is returned as built
// by FieldView's default.
FieldView Cursor::view(int field) const
{
    FieldView v;
    if (m_pg) {
        m_pg->view(field, v, m_buffer);
        return v;
    }
    if (!m_stmt || !m_query || !m_started || m_atEnd || field < 0 || field >= m_fields.count())
        return v;
    switch (sqlite3_column_type(m_stmt, field)) {
    case SQLITE_INTEGER:
        v.kind = FieldView::LongLong;
        // The bits of the integer, or below the bits of the double, are kept in one 64-bit field;
        // kind tells which it is.
        v.bits = std::uint64_t(sqlite3_column_int64(m_stmt, field));
        break;
    case SQLITE_FLOAT: {
        v.kind = FieldView::Double;
        v.bits = std::bit_cast<std::uint64_t>(sqlite3_column_double(m_stmt, field));
        break;
    }
    case SQLITE_NULL: v.kind = FieldView::NullText; break;
    case SQLITE_TEXT: {
        // The stored UTF-8 as it lies; the driver would have SQLite make a
        // UTF-16 copy, then a string of it, then a variant.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, field));
        v.kind = FieldView::Text;
        // The view borrows m_buffer, so it is replaced by the next view call on this cursor.
        v.text = decodeUtf8(m_buffer, text, sqlite3_column_bytes(m_stmt, field));
        break;
    }
    default: break;
    }
    return v;
}

QString Cursor::text(int field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

// Leaves the cursor ready for openCursor again; the error of the last read is kept until
// openCursor resets it.
void Cursor::close()
{
    m_query.reset();
    m_pg.reset();  // before the lease: it ends the statement on that connection
    m_lease.reset();
    m_fields = QSqlRecord();
    m_atEnd = false;
    m_stmt = nullptr;
    m_started = false;
}

bool Database::openCursor(Cursor& cursor, const QString& sql, const QVariantList& params, DbError* error,
                          Fetch fetch)
{
    // Any earlier statement is closed and its lease returned before the new one starts.
    cursor.close();
    cursor.m_error = DbError();
    QSqlDatabase db = handle();
    if (!usable(db, error))
        return false;
    std::shared_ptr<Database> lease;
    // PostgreSQL reads go on a separate reader connection, so a long streamed read does not occupy
    // the connection used for writes and transactions.
    if (m_settings.driver == DbDriver::Postgres) {
        // A reader is free when m_readers holds the only reference, meaning no cursor holds it as
        // a lease.
        for (const auto& r : m_readers)
            if (r.use_count() == 1 && r->isOpen()) {
                lease = r;
                break;
            }
        if (!lease) {
            lease = std::make_shared<Database>();
            if (!lease->open(m_settings, error))
                return false;
            // The new reader inherits this connection's sign-in, so a refusal on it is explained
            // the same way.
            rememberSignedIn(lease->m_name, signedIn(m_name));
            m_readers.push_back(lease);
        }
        db = lease->handle();
        const QVariant native = db.driver()->handle();
        // PgRows is used only when the driver exposes libpq's connection handle; otherwise the
        // read falls through to a Qt query on the same lease.
        if (native.isValid() && qstrcmp(native.typeName(), "pg_conn*") == 0) {
            auto rows = std::make_unique<PgRows>(*static_cast<pg_conn* const*>(native.constData()));
            QString text, code;
            if (!rows->start(sql, params, &text, &code, fetch == Fetch::Whole)) {
                const DbError e = describePg(*rows, text, code, db.connectionName());
                if (error)
                    *error = e;
                // A lost reader is dropped from the pool, so it is not offered again; the cursor
                // never held it.
                if (e.connectionLost)
                    std::erase(m_readers, lease);
                return false;
            }
            cursor.m_fields = rows->fields();
            cursor.m_connection = db.connectionName();
            cursor.m_pg = std::move(rows);
            cursor.m_lease = std::move(lease);
            return true;
        }
    }
    auto q = std::make_unique<QSqlQuery>(db);
    if (!run(*q, sql, params, true)) {
        const DbError e = describe(q->lastError(), db);
        if (error)
            *error = e;
        // A read connection that was lost is not offered again.
        if (lease && e.connectionLost)
            std::erase(m_readers, lease);
        return false;
    }
    cursor.m_fields = q->record();
    cursor.m_connection = db.connectionName();
    // Qt's SQLite driver runs on the system's SQLite library, the one linked here.
    if (m_settings.driver == DbDriver::Sqlite && q->result()) {
        const QVariant native = q->result()->handle();
        if (native.isValid() && qstrcmp(native.typeName(), "sqlite3_stmt*") == 0)
            cursor.m_stmt = *static_cast<sqlite3_stmt* const*>(native.constData());
    }
    cursor.m_lease = std::move(lease);
    cursor.m_query = std::move(q);
    return true;
}

// True when every row was read or row returned false to stop early; false only for an open or
// fetch error.
bool Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<bool(const Cursor&)>& row, DbError* error, Fetch fetch)
{
    Cursor c;
    if (!openCursor(c, sql, params, error, fetch))
        return false;
    while (c.next())
        if (!row(c))
            return true;
    // A fetch error ends the loop just like the end of the rows, so it is checked only here.
    if (c.error().isSet()) {
        if (error)
            *error = c.error();
        return false;
    }
    return true;
}

// An invalid QVariant means an error, no rows or no columns; only error tells them apart.
QVariant Database::scalar(const QString& sql, const QVariantList& params, DbError* error)
{
    Recordset rs;
    if (!select(sql, params, rs, error) || rs.empty() || rs.fieldCount() == 0)
        return QVariant();
    return rs.value(0, 0);
}

bool Database::begin(DbError* error)
{
    if (refuseCutOff(error))
        return false;
    QSqlDatabase db = handle();
    if (!usable(db, error))
        return false;
    if (m_settings.driver == DbDriver::Sqlite) {
        QSqlQuery q(db);
        // IMMEDIATE takes SQLite's write lock at the start, so a database busy with another writer
        // is reported here rather than at the first write.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            if (error)
                *error = describe(q.lastError(), db);
            return false;
        }
    } else if (!db.transaction()) {
        if (error)
            *error = describe(db.lastError(), db);
        return false;
    }
    m_inTransaction = true;
    // Counts transactions begun on this object, and goes up only when the begin succeeded.
    ++m_transactionSerial;
    return true;
}

bool Database::commit(DbError* error)
{
    if (refuseCutOff(error))
        return false;
    QSqlDatabase db = handle();
    // A commit with no begin is reported as a closed connection.
    if (!m_inTransaction || !isOpen()) {
        if (error) {
            error->text = QStringLiteral("数据库连接未打开");
            error->code.clear();
            error->connectionLost = true;
        }
        return false;
    }
    const bool ok = db.commit();
    if (!ok && error)
        *error = describe(db.lastError(), db);
    // A failed commit leaves the transaction marked open, so the caller must still call rollback.
    if (ok)
        m_inTransaction = false;
    return ok;
}

void Database::rollback()
{
    // Safe to call at any time: it also clears the cut-off mark that close sets, letting writes
    // resume.
    if (m_inTransaction && isOpen())
        handle().rollback();
    m_inTransaction = false;
    m_cutOff = false;
}

bool Database::tableExists(const QString& table)
{
    Recordset rs;
    // The catalogue, not information_schema: that shows a role only the
    // tables it has some right on, and a role without any would take a
    // database full of tables for an empty one.
    if (driver() == DbDriver::Postgres)
        return select(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c "
                                     "INNER JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'f') "
                                     "AND lower(c.relname) = lower(?)"),
                      {table}, rs) && !rs.empty();
    // SQLite compares names without case too, and counts only tables and views.
    return select(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
                  {table}, rs) && !rs.empty();
}

bool Database::tableRights(const QString& table, TableRights& out, DbError* error)
{
    // On SQLite nothing is asked: empty rights and success.
    out = TableRights{};
    if (driver() != DbDriver::Postgres)
        return true;
    Recordset rs;
    // The left joins hang off a one-row select, so one row always comes back: a missing table
    // gives an empty owner, and pg_has_role on a null owner gives null, read as false.
    if (!select(QStringLiteral("SELECT current_user, current_schema(), pg_get_userbyid(c.relowner), "
                               "pg_has_role(c.relowner, 'USAGE') FROM (SELECT 1) one "
                               "LEFT JOIN pg_catalog.pg_namespace n ON n.nspname = current_schema() "
                               "LEFT JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid "
                               "AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower(?)"),
                {table}, rs, error)
        || rs.empty())
        return false;
    out.role = rs.text(0, 0);
    out.schema = rs.text(0, 1);
    out.owner = rs.text(0, 2);
    out.actsAsOwner = rs.value(0, 3).toBool();
    // Keeps the owner for later refusal messages on this connection.
    rememberSignedIn(m_name, out);
    // With no owner, the table does not exist yet and lacking stays empty.
    if (out.owner.isEmpty())
        return true;
    // has_table_privilege with a list answers whether any one is held: each
    // right is asked on its own.
    if (!select(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                               "INNER JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v') "
                               "AND pg_get_userbyid(c.relowner) = ? "
                               "AND NOT (has_table_privilege(c.oid, 'SELECT') AND (c.relkind = 'v' "
                               "OR (has_table_privilege(c.oid, 'INSERT') AND has_table_privilege(c.oid, 'UPDATE') "
                               "AND has_table_privilege(c.oid, 'DELETE')))) "
                               "ORDER BY c.relname"),
                {out.owner}, rs, error))
        return false;
    // Tables of the same owner that lack SELECT, or, for tables other than views, lack any of
    // INSERT, UPDATE or DELETE, sorted by name.
    for (int i = 0; i < rs.size(); ++i)
        out.lacking << rs.text(i, 0);
    return true;
}

bool Database::columnExists(const QString& table, const QString& column)
{
    Recordset rs;
    if (driver() == DbDriver::Postgres)
        return select(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)"),
                      {table, column}, rs) && !rs.empty();
    return select(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                  {table, column}, rs) && !rs.empty();
}

// Lists tables whose primary key is a single whole-number column, as lower-case table and column
// names sorted by table; out is replaced only on success.
bool Database::wholeNumberKeys(std::vector<std::pair<QString, QString>>& out, DbError* error)
{
    Recordset rs;
    const bool read = driver() == DbDriver::Postgres
        ? select(QStringLiteral("SELECT lower(c.relname), lower(a.attname) FROM pg_index i "
                                "JOIN pg_class c ON c.oid = i.indrelid "
                                "JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = current_schema() "
                                "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] "
                                "WHERE i.indisprimary AND i.indnatts = 1 "
                                "AND a.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype) "
                                "ORDER BY 1"),
                 {}, rs, error)
        : select(QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m, pragma_table_info(m.name) p "
                                "WHERE m.type = 'table' AND p.pk = 1 AND upper(p.type) IN ('INTEGER', 'BIGINT', 'SMALLINT') "
                                "AND NOT EXISTS (SELECT 1 FROM pragma_table_info(m.name) q WHERE q.pk > 1) "
                                "ORDER BY 1"),
                 {}, rs, error);
    if (!read)
        return false;
    out.clear();
    for (int i = 0; i < rs.size(); ++i)
        out.emplace_back(rs.text(i, 0), rs.text(i, 1));
    return true;
}

int Database::textWidth(const QString& table, const QString& column)
{
    Recordset rs;
    // A column with no declared length gives NULL, which toInt reads as 0, the same as a missing
    // column.
    if (driver() == DbDriver::Postgres)
        return select(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND lower(table_name) = lower(?) "
                                     "AND lower(column_name) = lower(?)"),
                      {table, column}, rs)
                && !rs.empty()
            ? rs.value(0, 0).toInt()
            : 0;
    if (!select(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column},
                rs)
        || rs.empty())
        return 0;
    // SQLite keeps the declared type as written: "VARCHAR(50)".
    static const QRegularExpression sized(QStringLiteral("^\\s*(?:varchar|character varying|char)\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // "VARCHAR(50)" gives 50; "TEXT", "INTEGER" or a type with no length gives 0.
    const QRegularExpressionMatch m = sized.match(rs.text(0, 0));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace k7
