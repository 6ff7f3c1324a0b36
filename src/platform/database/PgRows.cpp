#include "platform/database/PgRows.h"

#include "platform/database/Database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace k7 {

namespace {

// Type numbers of the server's catalogue.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kRegproc = 24, kInt4 = 23, kText = 25, kOid = 26,
    kXid = 28, kCid = 29, kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082,
    kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700,
};

// The same types the Qt driver gives the fields, so every reader sees the
// values it saw before.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool: return QMetaType::fromType<bool>();
    case kInt8: return QMetaType::fromType<qlonglong>();
    case kInt2: case kInt4: case kOid: case kRegproc: case kXid: case kCid: return QMetaType::fromType<int>();
    case kNumeric: case kFloat4: case kFloat8: return QMetaType::fromType<double>();
    case kAbstime: case kReltime: case kDate: return QMetaType::fromType<QDate>();
    case kTime: case kTimeTz: return QMetaType::fromType<QTime>();
    case kTimestamp: case kTimestampTz: return QMetaType::fromType<QDateTime>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// A value in the server's text form; a null QString binds as the empty text.
QByteArray textOf(const QVariant& v)
{
    switch (v.typeId()) {
    // 1 and 0 read as a boolean and as a number column's flag alike.
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::Double: case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default: return v.toString().toUtf8();
    }
}

} // namespace

QString pgNumberedParams(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        }
        out += ch;
    }
    return out;
}

bool pgCursorQuery(const QString& sql)
{
    // The first word, past blanks, comments and opening parentheses.
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (sql[i].isSpace() || sql[i] == u'(') {
            ++i;
        } else if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    const QStringView first = QStringView(sql).mid(i, j - i);
    if (first.compare(u"SELECT", Qt::CaseInsensitive) == 0 || first.compare(u"VALUES", Qt::CaseInsensitive) == 0)
        return true;
    if (first.compare(u"WITH", Qt::CaseInsensitive) != 0)
        return false;
    // A cursor cannot hold a WITH that writes.
    QChar quote;
    for (qsizetype k = j; k < n;) {
        const QChar ch = sql[k];
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            ++k;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            ++k;
        } else if (ch.isLetter() || ch == u'_') {
            qsizetype e = k;
            while (e < n && (sql[e].isLetterOrNumber() || sql[e] == u'_'))
                ++e;
            const QStringView word = QStringView(sql).mid(k, e - k);
            for (const char16_t* writing : {u"INSERT", u"UPDATE", u"DELETE", u"MERGE"})
                if (word.compare(QStringView(writing), Qt::CaseInsensitive) == 0)
                    return false;
            k = e;
        } else {
            ++k;
        }
    }
    return true;
}

PgRows::~PgRows()
{
    close();
}

bool PgRows::start(const QString& sql, const QVariantList& params, QString* error, QString* code, bool whole)
{
    close();
    const auto report = [&] {
        endCursor();
        if (error)
            *error = m_error;
        if (code)
            *code = m_code;
        return false;
    };
    const auto failed = [&](PGresult* result) {
        fail(result);
        return report();
    };
    QByteArray text = pgNumberedParams(sql).toUtf8();
    const bool cursor = !whole && pgCursorQuery(sql);
    if (cursor) {
        // A cursor lives in a transaction: the caller's if there is one (its
        // writes seen, it stays open), else one of this read's own.
        if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
            PGresult* begun = PQexec(m_conn, "BEGIN");
            if (PQresultStatus(begun) != PGRES_COMMAND_OK)
                return failed(begun);
            PQclear(begun);
            m_ownTransaction = true;
        }
        static std::atomic<quint64> serial{0};
        m_cursor = "k7_rows_" + QByteArray::number(++serial);
        text = "DECLARE " + m_cursor + " NO SCROLL CURSOR FOR " + text;
    }
    // With a number with a fraction among the values, the statement is
    // prepared first, so each value can be written as the type the server
    // gave its place (such a number where a whole number goes is rounded, as
    // a literal would be). Any other value's text does not depend on its
    // place: then the statement goes with its values in one round trip.
    const bool fractions = std::any_of(params.begin(), params.end(), [](const QVariant& v) {
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    });
    std::vector<Oid> types(size_t(params.size()), 0);
    if (fractions) {
        PGresult* prepared = PQprepare(m_conn, "", text.constData(), 0, nullptr);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            return failed(prepared);
        PQclear(prepared);
        PGresult* described = PQdescribePrepared(m_conn, "");
        if (PQresultStatus(described) != PGRES_COMMAND_OK)
            return failed(described);
        for (int i = 0; i < std::min(int(params.size()), PQnparams(described)); ++i)
            types[size_t(i)] = PQparamtype(described, i);
        PQclear(described);
    }

    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    texts.reserve(size_t(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const bool null = !v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString);
        const bool whole = types[size_t(i)] == kInt2 || types[size_t(i)] == kInt4 || types[size_t(i)] == kInt8;
        if (null)
            texts.emplace_back();
        else if (v.typeId() == QMetaType::QByteArray)
            texts.push_back(v.toByteArray());
        else if (whole && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
            texts.push_back(QByteArray::number(std::llround(v.toDouble())));
        else
            texts.push_back(textOf(v));
        values.push_back(null ? nullptr : texts.back().constData());
        lengths.push_back(int(texts.back().size()));
        formats.push_back(v.typeId() == QMetaType::QByteArray ? 1 : 0);  // bytes go as they are
    }
    if (cursor) {
        PGresult* declared = fractions
            ? PQexecPrepared(m_conn, "", int(values.size()), values.data(), lengths.data(), formats.data(), 0)
            : PQexecParams(m_conn, text.constData(), int(values.size()), nullptr, values.data(), lengths.data(),
                           formats.data(), 0);
        if (PQresultStatus(declared) != PGRES_COMMAND_OK)
            return failed(declared);
        PQclear(declared);
        m_declared = true;
        if (!fetch(kFirstBatch))
            return report();
        for (int f = 0; f < PQnfields(m_whole); ++f) {
            const Oid type = PQftype(m_whole, f);
            m_fields.append(QSqlField(QString::fromUtf8(PQfname(m_whole, f)), metaTypeOf(type)));
            m_types.push_back(int(type));
        }
        return true;
    }
    const int sent = fractions
        ? PQsendQueryPrepared(m_conn, "", int(values.size()), values.data(), lengths.data(), formats.data(), 0)
        : PQsendQueryParams(m_conn, text.constData(), int(values.size()), nullptr, values.data(), lengths.data(),
                            formats.data(), 0);
    if (sent != 1)
        return failed(nullptr);
    m_running = true;
    if (!whole)
        PQsetSingleRowMode(m_conn);
    PGresult* first = PQgetResult(m_conn);
    const ExecStatusType status = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
        drain();
        return failed(first);
    }
    for (int f = 0; f < PQnfields(first); ++f) {
        const Oid type = PQftype(first, f);
        m_fields.append(QSqlField(QString::fromUtf8(PQfname(first, f)), metaTypeOf(type)));
        m_types.push_back(int(type));
    }
    if (status == PGRES_SINGLE_TUPLE) {
        m_pending = first;
    } else if (whole) {
        m_whole = first;
        m_at = -1;
        drain();
    } else {
        PQclear(first);
        drain();
    }
    return true;
}

bool PgRows::fetch(int rows)
{
    // A batch comes as one result: the server makes the whole batch before
    // it sends the first row of it (so a failure inside a batch loses the
    // rows of the batch before it), and one result costs less than a result
    // per row.
    const QByteArray sql = "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + m_cursor;
    PGresult* r = nullptr;
    if (m_ahead) {
        r = PQgetResult(m_conn);
        while (PGresult* rest = PQgetResult(m_conn))
            PQclear(rest);
        m_ahead = false;
    } else {
        r = PQexec(m_conn, sql.constData());
    }
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        fail(r);
        return false;
    }
    m_whole = r;
    m_at = -1;
    m_batch = rows;
    // A full batch: the server makes the next one while this one is read.
    if (PQntuples(r) >= rows && rows == kBatch)
        m_ahead = PQsendQuery(m_conn, sql.constData()) == 1;
    return true;
}

void PgRows::endCursor()
{
    if (m_ahead) {
        // The next batch is on its way: in the read's own transaction the
        // server is asked to stop; a caller's transaction must not be
        // aborted, there the batch is read off.
        if (m_ownTransaction) {
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char message[256];
                PQcancel(cancel, message, sizeof message);
                PQfreeCancel(cancel);
            }
        }
        while (PGresult* r = PQgetResult(m_conn))
            PQclear(r);
        m_ahead = false;
    }
    if (!m_cursor.isEmpty() && PQstatus(m_conn) == CONNECTION_OK) {
        const PGTransactionStatusType state = PQtransactionStatus(m_conn);
        QByteArray end;
        if (m_ownTransaction) {
            if (state == PQTRANS_INTRANS)
                end = "COMMIT";
            else if (state == PQTRANS_INERROR)
                end = "ROLLBACK";
        } else if (m_declared && state == PQTRANS_INTRANS) {
            end = "CLOSE " + m_cursor;  // the caller's transaction goes on
        }
        if (!end.isEmpty())
            PQclear(PQexec(m_conn, end.constData()));
    }
    m_cursor.clear();
    m_ownTransaction = m_declared = false;
    m_batch = 0;
}

void PgRows::fail(PGresult* result)
{
    m_error = QString::fromUtf8(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    m_code = QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    if (m_error.isEmpty())
        m_error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    if (result)
        PQclear(result);
}

bool PgRows::next()
{
    if (m_whole) {
        if (++m_at < PQntuples(m_whole))
            return true;
        // A full batch may have more behind it; a short one was the last.
        const bool more = !m_cursor.isEmpty() && PQntuples(m_whole) >= m_batch;
        PQclear(m_whole);
        m_whole = nullptr;
        m_at = 0;
        if (more && fetch(kBatch)) {
            if (++m_at < PQntuples(m_whole))
                return true;
            PQclear(m_whole);
            m_whole = nullptr;
            m_at = 0;
        }
        endCursor();
        return false;
    }
    if (m_row) {
        PQclear(m_row);
        m_row = nullptr;
    }
    if (m_pending) {
        m_row = m_pending;
        m_pending = nullptr;
        return true;
    }
    if (!m_running)
        return false;
    PGresult* r = PQgetResult(m_conn);
    if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
        m_row = r;
        return true;
    }
    if (!r || PQresultStatus(r) == PGRES_TUPLES_OK) {
        if (r)
            PQclear(r);
    } else {
        fail(r);
    }
    drain();
    return false;
}

void PgRows::drain()
{
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
    m_running = false;
}

bool PgRows::connectionBad() const
{
    return PQstatus(m_conn) == CONNECTION_BAD;
}

void PgRows::close()
{
    if (m_row)
        PQclear(m_row);
    if (m_pending)
        PQclear(m_pending);
    if (m_whole)
        PQclear(m_whole);
    m_row = m_pending = m_whole = nullptr;
    m_at = 0;
    if (m_running) {
        // Rows still coming: ask the server to stop rather than read them all.
        if (PGcancel* cancel = PQgetCancel(m_conn)) {
            char message[256];
            PQcancel(cancel, message, sizeof message);
            PQfreeCancel(cancel);
        }
        drain();
    }
    endCursor();
    m_fields.clear();
    m_types.clear();
}

void PgRows::view(int field, FieldView& out, std::vector<char16_t>& buffer) const
{
    out = FieldView();
    const PGresult* row = m_whole ? m_whole : m_row;
    const int at = m_whole ? m_at : 0;
    if (!row || at < 0 || field < 0 || field >= int(m_types.size()))
        return;
    const Oid type = Oid(m_types[size_t(field)]);
    const int meta = metaTypeOf(type).id();
    if (PQgetisnull(row, at, field)) {
        // A null of another type is a typed null variant: value() makes it.
        if (meta == QMetaType::QString)
            out.kind = FieldView::NullText;
        return;
    }
    const char* val = PQgetvalue(row, at, field);
    const int length = PQgetlength(row, at, field);
    switch (meta) {
    case QMetaType::QString:
        out.kind = FieldView::Text;
        out.text = decodeUtf8(buffer, val, length);
        return;
    case QMetaType::Bool:
        out.kind = FieldView::Bool;
        out.bits = val[0] == 't' ? 1 : 0;
        return;
    case QMetaType::Int:
        out.kind = FieldView::Int;
        out.bits = std::uint64_t(std::int64_t(std::atoi(val)));
        return;
    case QMetaType::LongLong: {
        // As value(): a number above zero reads unsigned.
        bool ok = false;
        if (val[0] == '-') {
            out.bits = std::uint64_t(QByteArray::fromRawData(val, length).toLongLong(&ok));
            out.kind = FieldView::LongLong;
        } else {
            out.bits = QByteArray::fromRawData(val, length).toULongLong(&ok);
            out.kind = FieldView::ULongLong;
        }
        if (!ok)
            out = FieldView();
        return;
    }
    case QMetaType::Double:
        if (type == kNumeric) {
            out.kind = FieldView::Decimal;
            out.text = decodeUtf8(buffer, val, length);
        }
        return;  // floating point: through value()
    default: return;  // dates, times, bytes: through value()
    }
}

QVariant PgRows::value(int field) const
{
    const PGresult* row = m_whole ? m_whole : m_row;
    const int at = m_whole ? m_at : 0;
    if (!row || at < 0 || field < 0 || field >= int(m_types.size()))
        return QVariant();
    const Oid type = Oid(m_types[size_t(field)]);
    const QMetaType meta = metaTypeOf(type);
    if (PQgetisnull(row, at, field))
        return QVariant(meta, nullptr);
    const char* val = PQgetvalue(row, at, field);
    const int length = PQgetlength(row, at, field);
    switch (meta.id()) {
    case QMetaType::Bool: return QVariant(val[0] == 't');
    case QMetaType::QString: return QString::fromUtf8(val, length);
    case QMetaType::LongLong:
        // As the Qt driver does: a count or key above zero reads unsigned.
        if (val[0] == '-')
            return QByteArray::fromRawData(val, length).toLongLong();
        return QByteArray::fromRawData(val, length).toULongLong();
    case QMetaType::Int: return std::atoi(val);
    case QMetaType::Double: {
        if (type == kNumeric)
            return QString::fromLatin1(val, length);  // exact decimals stay texts
        bool ok = false;
        double d = QByteArray::fromRawData(val, length).toDouble(&ok);
        if (!ok) {
            const QByteArray t = QByteArray(val, length).toLower();
            if (t == "nan")
                d = std::numeric_limits<double>::quiet_NaN();
            else if (t == "infinity")
                d = std::numeric_limits<double>::infinity();
            else if (t == "-infinity")
                d = -std::numeric_limits<double>::infinity();
            else
                return QVariant();
        }
        return d;
    }
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(val, length), Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(val, length), Qt::ISODate);
    case QMetaType::QDateTime: {
        const QString t = QString::fromLatin1(val, length);
        const QStringView time = QStringView(t).mid(11);
        if (time.contains(u'-') || time.contains(u'+') || time.endsWith(u'Z'))
            return QDateTime::fromString(t, Qt::ISODate);
        return QDateTime::fromString(t + u'Z', Qt::ISODate);
    }
    case QMetaType::QByteArray: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &n);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return out;
    }
    default: return QVariant();
    }
}

} // namespace k7
