#pragma once
// A forward-only read on a PostgreSQL connection straight through libpq:
// values travel as parameters of the protocol and rows arrive one at a
// time (Qt's prepared statements on this driver fetch the whole result
// before the first row, so a list of a million rows waited for all of it).
// A query is read through a declared cursor, fetched in batches (a small
// first one for the first screen): a cursor is planned for its first rows,
// where a plain statement is planned for the whole result (a sort or hash
// join of every row before the first one comes). Other statements (a write
// returning rows) run as they stand, their rows one at a time.
#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <vector>

struct pg_conn;
struct pg_result;

namespace k7 {

struct FieldView;

class PgRows {
public:
    // `connection` is the driver's PGconn; it must do nothing else until
    // this read is closed.
    explicit PgRows(pg_conn* connection) : m_conn(connection) {}
    ~PgRows();
    PgRows(const PgRows&) = delete;
    PgRows& operator=(const PgRows&) = delete;

    // Sends the statement ("?" marks its values) and waits for the first
    // row, or with `whole` for every row in one result (a bounded read
    // wanted in full: a result per row costs more than the rows). False
    // with the server's message and SQLSTATE on failure.
    // A query read row by row goes through a cursor; an idle connection gets
    // a transaction of the read's own for it, ended with the read. Inside a
    // transaction of the caller's the cursor is declared there and only the
    // cursor is closed.
    bool start(const QString& sql, const QVariantList& params, QString* error, QString* code, bool whole = false);
    const QSqlRecord& fields() const { return m_fields; }
    // False at the end or on a failure (then error() is set).
    bool next();
    // The value as the Qt driver of this connection gives it.
    QVariant value(int field) const;
    // The same value without a variant where it can (see Cursor::view).
    void view(int field, FieldView& out, std::vector<char16_t>& buffer) const;
    const QString& error() const { return m_error; }
    const QString& errorCode() const { return m_code; }
    // Whether the connection itself is gone (not only the statement).
    bool connectionBad() const;
    // Ends the statement: the rest is cancelled and read off the wire, so
    // the connection may serve again (and the read's own transaction ends).
    void close();

    // Rows of the first batch and of each batch after it.
    static constexpr int kFirstBatch = 200;
    static constexpr int kBatch = 5000;

private:
    void fail(pg_result* result);
    void drain();
    bool fetch(int rows);
    void endCursor();
    bool m_declared = false;         // the cursor exists on the server
    bool m_ahead = false;            // the next batch's FETCH is sent, its result not read
    int m_batch = 0;                 // rows the current batch asked for
    bool m_ownTransaction = false;   // the cursor's transaction is this read's
    QByteArray m_cursor;             // the declared cursor's name, empty when none
    pg_conn* m_conn;
    pg_result* m_row = nullptr;      // the current row
    pg_result* m_pending = nullptr;  // the first row, read by start()
    pg_result* m_whole = nullptr;    // every row at once (or a cursor's batch), m_at the current one
    int m_at = 0;
    QSqlRecord m_fields;
    std::vector<int> m_types;
    bool m_running = false;
    QString m_error, m_code;
};

// Decodes UTF-8 into `buffer` (grown as needed); a view of the result.
QStringView decodeUtf8(std::vector<char16_t>& buffer, const char* text, qsizetype bytes);

// "?" marks (outside quotes) numbered $1, $2, ... as PostgreSQL wants them.
QString pgNumberedParams(const QString& sql);

// Whether a cursor may be declared for the statement: a query (SELECT,
// VALUES, or WITH without a writing part).
bool pgCursorQuery(const QString& sql);

} // namespace k7
