#pragma once
#include "platform/database/Dialect.h"
#include "platform/money/Held.h"

#include <QSqlDatabase>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
struct sqlite3_stmt;

namespace k7 {

struct ConnectionSettings {
    DbDriver driver = DbDriver::Sqlite;
    QString server;    // PostgreSQL: host[:port]
    QString database;  // SQLite: the file (relative to baseDir); PostgreSQL: the database
    QString user;
    QString password;
    QString baseDir;   // where a relative SQLite file lives
    int connectTimeoutSeconds = 0;  // 0: the driver's default
    int commandTimeoutSeconds = 0;  // 0: no limit
    bool createIfMissing = false;   // SQLite: make a new file instead of refusing
};

// The Chinese sentence shown before a driver's own (English) text for the
// faults a user can act on: a damaged or read-only file, a full disk, a lost
// server. Empty for any other text.
QString DbErrorLead(const QString& driverText, bool connectionLost = false);
// The driver's text with its lead sentence first when there is one.
QString ExplainDbError(const QString& driverText, bool connectionLost = false);
// Where a connection leads, for messages: the SQLite file's full path, or
// the PostgreSQL database and its server.
QString DatabaseLocation(const ConnectionSettings& settings);

struct DbError {
    // What the user is shown: the driver's text behind its lead sentence.
    QString text;
    QString code;           // the driver's native code (SQLSTATE on PostgreSQL)
    bool connectionLost = false;
    bool isSet() const { return !text.isEmpty(); }
};

// What the signed-in database role may do with the program's tables: those
// of the current schema that share the owner of one table of the program.
// A PostgreSQL server gives a role rights per table; an SQLite file has no
// roles, and there every field stays empty.
struct TableRights {
    QString role;         // the role signed in (current_user)
    QString owner;        // the tables' owner; empty when the table is not there
    QString schema;       // the current schema
    bool actsAsOwner = false;  // the role is the owner or has its privileges
    // Tables the role may not read, insert, update and delete in (views:
    // not read), by name.
    QStringList lacking;
};

// A name as PostgreSQL's statements take it: plain when it is one of lower
// case letters, digits and underscores, else in double quotes.
QString SqlName(const QString& name);

// What the owner of the program's tables runs so that `rights.role` may
// read and write them, those of later upgrades too: a sentence naming the
// owner, then the two statements, one a line.
QString TableGrants(const TableRights& rights);

// Rows fetched whole, like a client-side static cursor. Field lookups by
// name ignore case, so PostgreSQL's folded names read the same.
// A stored whole number as Recordset::integer() reads it.
Held<int> storedInt(const QVariant& stored, int fallback = 0);

class Recordset {
public:
    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    int fieldCount() const { return m_fields.count(); }
    QString fieldName(int i) const { return m_fields.fieldName(i); }
    // Each name is looked up once: stores read dozens of fields by name on
    // every row, and the record's own look-up walks every field each time.
    int indexOf(const QString& name) const;
    const QSqlRecord& row(int i) const { return m_rows.at(static_cast<size_t>(i)); }
    QVariant value(int row, int field) const { return m_rows.at(static_cast<size_t>(row)).value(field); }
    QVariant value(int row, const QString& field) const
    {
        const QSqlRecord& r = m_rows.at(static_cast<size_t>(row));
        const int f = indexOf(field);
        return f < 0 ? QVariant() : r.value(f);
    }
    // Text of a value; NULL reads as the empty text.
    QString text(int row, const QString& field) const;
    QString text(int row, int field) const;
    // A whole number as stored: NULL and blank are `fallback`; a fraction,
    // text that names no number or a value beyond int is unread, never a
    // number (each caller says what unread means there).
    Held<int> integer(int row, const QString& field, int fallback = 0) const;
    // A 0/1 mark shown or copied as a tick: any other whole number ticks it,
    // one that cannot be read ticks nothing. Not for a state an action
    // depends on: read that with integer() and refuse an unread one.
    bool flag(int row, const QString& field) const;

    void clear()
    {
        m_rows.clear();
        m_fields = QSqlRecord();
        m_index.clear();
    }
    void setFields(const QSqlRecord& r)
    {
        m_fields = r;
        m_index.clear();
    }
    void append(const QSqlRecord& r) { m_rows.push_back(r); }
    const std::vector<QSqlRecord>& rows() const { return m_rows; }

private:
    QSqlRecord m_fields;
    std::vector<QSqlRecord> m_rows;
    mutable QHash<QString, int> m_index;
};

class Database;
class PgRows;

// How much of an SQLite file a connection maps into memory, and its page
// cache (which also holds a sort before it spills to temporary files).
constexpr qint64 kSqliteMapBytes = qint64(1) << 30;
constexpr int kSqliteCacheBytes = 64 << 20;

// A field's value as the engine holds it, for a reader that keeps values
// its own way (the grid's column stores): no variant, and a text is a view
// of the cursor's own buffer instead of a string of its own. The kind is the
// type value() would give; Other means: read value(). Decimal is an exact
// decimal the engine sends as text (PostgreSQL's numeric), in `text`;
// value() gives that text as a string.
struct FieldView {
    enum Kind : std::uint8_t { Other, NullText, Int, LongLong, ULongLong, Double, Bool, Text, Decimal };
    Kind kind = Other;
    std::uint64_t bits = 0;  // Int, LongLong, ULongLong, Bool: the number; Double: its bits
    QStringView text;        // valid until the cursor moves or views another field
};

// A forward-only read: rows come one at a time straight from the driver and
// nothing is kept, so a list or an export holds only what it stores itself.
// Field lookups by name ignore case, as in Recordset.
class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;

    bool isOpen() const { return m_query != nullptr || m_pg != nullptr; }
    // Moves to the next row; false at the end or on a read error (see error()).
    bool next();
    bool atEnd() const { return m_atEnd; }
    int fieldCount() const { return m_fields.count(); }
    QString fieldName(int i) const { return m_fields.fieldName(i); }
    int indexOf(const QString& name) const { return m_fields.indexOf(name); }
    QVariant value(int field) const;
    // The same value without a variant where the engine allows it.
    FieldView view(int field) const;
    // Text of a value; NULL reads as the empty text.
    QString text(int field) const;
    const DbError& error() const { return m_error; }
    void close();

private:
    friend class Database;
    std::shared_ptr<Database> m_lease;  // the read connection it holds; outlives m_query
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<PgRows> m_pg;  // PostgreSQL: rows straight from libpq
    // SQLite: the driver's statement, stepped here after the driver's first
    // row (the driver turns every field of every row into a variant).
    sqlite3_stmt* m_stmt = nullptr;
    bool m_started = false;
    mutable std::vector<char16_t> m_buffer;  // texts handed out by view()
    QSqlRecord m_fields;
    QString m_connection;
    DbError m_error;
    bool m_atEnd = false;
};

// One connection. Every value travels as a bound parameter; SQL text comes
// only from the program itself. A null QString binds as the empty text;
// bind QVariant() for NULL.
//
// Reopening (a reconnect) keeps this object, so references held by stores
// and transactions stay valid. A transaction cut off by a reopen or close is
// lost with its connection: until its owner rolls it back, exec(), begin()
// and commit() refuse, so nothing meant for it is written on its own.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const ConnectionSettings& settings, DbError* error = nullptr);
    void close();
    bool isOpen() const;
    const ConnectionSettings& settings() const { return m_settings; }
    DbDriver driver() const { return m_settings.driver; }
    Dialect dialect() const { return Dialect(m_settings.driver); }
    QSqlDatabase handle() const;
    QString connectionName() const { return m_name; }

    // Changes the command time-out of an open connection (0: none).
    void setCommandTimeout(int seconds);

    bool exec(const QString& sql, const QVariantList& params = {}, DbError* error = nullptr,
              int* rowsAffected = nullptr);
    bool select(const QString& sql, const QVariantList& params, Recordset& out,
                DbError* error = nullptr);
    // Opens a forward-only read; the cursor stays valid while the connection
    // is open. On PostgreSQL each open cursor reads on a read connection of
    // its own (a statement on a connection ends the row-by-row read of any
    // other), so other work may run while a list is still reading; it sees
    // what is committed.
    //
    // Fetch::Whole is for a bounded read wanted in full (an order's spots):
    // on PostgreSQL its rows then arrive in one result instead of one
    // result per row, which costs more than the rows themselves; the first
    // row waits for the last. SQLite steps row by row either way.
    enum class Fetch { RowByRow, Whole };
    bool openCursor(Cursor& cursor, const QString& sql, const QVariantList& params, DbError* error = nullptr,
                    Fetch fetch = Fetch::RowByRow);
    // Calls `row` for each row until it returns false; nothing is stored.
    bool forEachRow(const QString& sql, const QVariantList& params, const std::function<bool(const Cursor&)>& row,
                    DbError* error = nullptr, Fetch fetch = Fetch::RowByRow);
    // Inserts rows of `columns` (names as written in SQL, quoted where they
    // need it) through one prepared statement reused for every full chunk.
    // PostgreSQL takes many rows to a statement, about `valuesPerStatement`
    // values each, since every statement is a round trip; SQLite has no round
    // trip and binds a one-row statement fastest, so there a chunk is one row.
    // Stops at the first failing statement; the caller's transaction decides
    // what stays.
    bool insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                    DbError* error = nullptr, int valuesPerStatement = 100);
    // The same, but a row whose key is already there (written by another
    // session meanwhile) is left out instead of failing the statement.
    bool insertRowsSkippingDuplicates(const QString& table, const QStringList& columns,
                                      const std::vector<QVariantList>& rows, DbError* error = nullptr,
                                      int valuesPerStatement = 100);
    // As insertRows, for rows made one at a time: `next` puts the next row into
    // its argument and returns false when there is none. Only one chunk is
    // held, so what the rows take does not grow with their number; a row of
    // the wrong width stops the insert there.
    using RowSource = std::function<bool(QVariantList& row)>;
    bool insertRowsFrom(const QString& table, const QStringList& columns, const RowSource& next,
                        DbError* error = nullptr, int valuesPerStatement = 100);
    // First field of the first row; invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {}, DbError* error = nullptr);

    // On SQLite the write lock is taken at once (BEGIN IMMEDIATE), so a
    // read of max + 1 inside the transaction cannot race another writer.
    bool begin(DbError* error = nullptr);
    bool commit(DbError* error = nullptr);
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // Changes at every begin: tells one transaction from the next.
    quint64 transactionSerial() const { return m_transactionSerial; }
    // A transaction was begun on a connection since closed or reopened and
    // not yet rolled back by its owner.
    bool transactionCutOff() const { return m_cutOff; }

    // The planner's statistics. analyze() gathers them for every table:
    // after a database is made or upgraded and after a bulk load. On SQLite
    // it reads a sample of each index, so a large file costs milliseconds.
    // optimize() refreshes them on SQLite where they are missing or stale:
    // tables filled since they were analysed, small ones grown tenfold, and
    // those this connection's statements relied on (PRAGMA optimize). It
    // runs at open and close, and a long-lived connection should call it
    // now and then. PostgreSQL's autovacuum keeps them there. Neither waits
    // for another writer: busy, it is skipped.
    bool analyze(DbError* error = nullptr);
    void optimize();

    // Whether the current schema holds the table, whatever the role may do
    // with it.
    bool tableExists(const QString& table);
    // The rights of the signed-in role on the tables owned by the owner of
    // `table` (see TableRights). False when the catalogue cannot be read.
    // The role and the owner found are kept for the messages of a statement
    // the server refuses for a right the role lacks (describe).
    bool tableRights(const QString& table, TableRights& out, DbError* error = nullptr);
    bool columnExists(const QString& table, const QString& column);
    // The most characters a text column holds as the table declares it
    // (VARCHAR(n)); 0 for a column of another kind or none of that name.
    int textWidth(const QString& table, const QString& column);
    // The tables of the current schema whose primary key is one whole-number
    // column, with that column, names in lower case. False when the
    // catalogue cannot be read.
    bool wholeNumberKeys(std::vector<std::pair<QString, QString>>& out, DbError* error = nullptr);

    // The error as the user is shown it. A right the server finds missing
    // (PostgreSQL 42501) is told in the program's words: the role, the
    // table and what the administrator grants (TableGrants), the server's
    // own text below.
    static DbError describe(const QSqlError& e, const QSqlDatabase& db);

private:
    bool refuseCutOff(DbError* error) const;
    // SQLite: tables whose statistics are missing though they hold rows,
    // or that call them small while they grew many times over.
    QStringList staleTables();
    int busyTimeoutMs() const;
    // Connection settings (SET, PRAGMA): they write nothing, so they run
    // even while a cut-off transaction waits for its rollback.
    bool execSetting(const QString& sql);
    bool insertListed(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows,
                      DbError* error, int valuesPerStatement, const QString& tail);
    bool insertChunks(const QString& table, const QStringList& columns, const RowSource& next, DbError* error,
                      int valuesPerStatement, const QString& tail);

    QString m_name;
    ConnectionSettings m_settings;
    bool m_registered = false;  // a Qt connection of this name exists
    bool m_inTransaction = false;
    // Read connections for cursors (PostgreSQL); a cursor holds one while open.
    std::vector<std::shared_ptr<Database>> m_readers;
    quint64 m_transactionSerial = 0;
    bool m_cutOff = false;
};

// Rolls back unless commit() was called; every multi-statement save uses one.
class Transaction {
public:
    explicit Transaction(Database& db, DbError* error = nullptr) : m_db(db) { m_ok = db.begin(error); }
    ~Transaction() { if (m_ok && !m_done) m_db.rollback(); }
    bool started() const { return m_ok; }
    bool commit(DbError* error = nullptr)
    {
        m_done = true;
        if (!m_db.commit(error)) {
            m_db.rollback();
            return false;
        }
        return true;
    }

private:
    Database& m_db;
    bool m_ok = false;
    bool m_done = false;
};

} // namespace k7
