#include "platform/database/PgRows.h"

#include "platform/database/Database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <libpq-fe.h>

#include <algorithm>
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

PgRows::~PgRows()
{
    close();
}

bool PgRows::start(const QString& sql, const QVariantList& params, QString* error, QString* code, bool whole)
{
    close();
    const auto failed = [&](PGresult* result) {
        fail(result);
        if (error)
            *error = m_error;
        if (code)
            *code = m_code;
        return false;
    };
    // With a number with a fraction among the values, the statement is
    // prepared first, so each value can be written as the type the server
    // gave its place (such a number where a whole number goes is rounded, as
    // a literal would be). Any other value's text does not depend on its
    // place: then the statement goes with its values in one round trip.
    const QByteArray text = pgNumberedParams(sql).toUtf8();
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
        PQclear(m_whole);
        m_whole = nullptr;
        m_at = 0;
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
    default: return;  // decimals, dates, times, bytes: through value()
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
