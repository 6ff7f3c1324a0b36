#include "platform/store/RecordTable.h"

#include <cmath>

namespace k7 {

namespace {

// The range a typed number is read against: a number kept as text takes
// four decimals unless its column says otherwise.
NumberRange typedRange(const ColumnType& type)
{
    return type.kind == ColumnKind::Real && !type.zeroIsBlank ? NumberRange::decimal(18, 4) : type.range;
}

QString cleanText(const QString& s, bool keepBlanks, bool nullWhenEmpty)
{
    const QString t = keepBlanks ? s : s.trimmed();
    if (t.isEmpty())
        return nullWhenEmpty ? QString() : QStringLiteral("");
    return t;
}

// A number as stored or about to be, read exactly, or nothing: text that
// names no number, a fraction or a value beyond 64 bits reads as none.
std::optional<qlonglong> exactWhole(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    qlonglong n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        ok = ok && n >= 0;
        break;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // 2^63 is the first double beyond qlonglong.
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0;
        n = ok ? static_cast<qlonglong>(d) : 0;
        break;
    }
    default:
        n = v.toString().toLongLong(&ok);
        break;
    }
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

std::optional<Money> exactAmount(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    Money m;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        m = v.value<Money>();
        return m.overflowed() ? std::nullopt : std::optional<Money>(m);
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const std::optional<qlonglong> n = exactWhole(v);
        if (!n)
            return std::nullopt;
        m = Money::fromInt(*n);
        return m.overflowed() ? std::nullopt : std::optional<Money>(m);
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || !Money::parse(QString::number(d, 'f', 4), &m))
            return std::nullopt;
        return m;
    }
    default:
        return Money::parse(v.toString(), &m) ? std::optional<Money>(m) : std::nullopt;
    }
}

} // namespace

QVariant storedValue(const ColumnType& type, const QVariant& member)
{
    const int id = member.typeId();
    switch (type.kind) {
    case ColumnKind::Text: {
        const QString t = cleanText(member.toString(), type.keepBlanks, type.nullWhenEmpty);
        return t.isNull() ? QVariant() : QVariant(t);
    }
    case ColumnKind::Integer:
    case ColumnKind::Real: {
        if (id == QMetaType::QString) {
            // A typed number: read whole (check() refused what cannot be);
            // blank is 0, or NULL where the column keeps none.
            const NumberReading r = readNumber(member.toString(), typedRange(type));
            if (r.empty() && type.nullWhenEmpty)
                return QVariant();
            if (type.kind == ColumnKind::Integer)
                return QVariant(static_cast<qlonglong>(r.value.wholePart()));
            return QVariant(r.value.toPlain(4).toDouble());
        }
        if (type.kind == ColumnKind::Integer)
            return QVariant(member.toLongLong());
        return QVariant(member.toDouble());
    }
    case ColumnKind::Amount: {
        // Written with the column's decimals, so both engines keep the same;
        // a percent as its fraction, two places further.
        const Money m = Money::fromVariant(member);
        if (!type.percent || m.overflowed())
            return m.toPlain(type.range.decimals);
        return Money::fromUnits(m.rounded(type.range.decimals).units() / 100).toPlain(type.range.decimals + 2);
    }
    case ColumnKind::Flag:
        return QVariant(member.toBool() ? 1 : 0);
    case ColumnKind::Date:
        if (id == QMetaType::QDate)
            return member.toDate().isValid() ? member.toDate().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("");
        return cleanText(member.toString(), false, false);
    case ColumnKind::Time:
        if (id == QMetaType::QTime)
            return member.toTime().isValid() ? member.toTime().toString(QStringLiteral("hhmm")) : QStringLiteral("");
        return cleanText(member.toString(), false, false);
    case ColumnKind::DateTime:
        return member.toDateTime().isValid() ? QVariant(member.toDateTime()) : QVariant();
    }
    return member;
}

QString storedText(const ColumnType& type, const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    switch (type.kind) {
    case ColumnKind::Integer:
        return QString::number(stored.toLongLong());
    case ColumnKind::Real: {
        const double d = stored.toDouble();
        return d == 0 && type.zeroIsBlank ? QString() : QString::number(d, 'g', 15);
    }
    case ColumnKind::Amount:
        return (type.percent ? Money::fromVariant(stored) * 100 : Money::fromVariant(stored)).toPlain(2);
    case ColumnKind::Flag:
        return stored.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return stored.toString();
    }
}

QString refusalOf(const ColumnType& type, const QVariant& member, const QString& field)
{
    const bool typed = member.typeId() == QMetaType::QString;
    switch (type.kind) {
    case ColumnKind::Text:
        return textTooLong(storedValue(type, member).toString(), type.width, field);
    case ColumnKind::Integer:
    case ColumnKind::Real:
    case ColumnKind::Amount: {
        if (type.kind == ColumnKind::Amount && !typed) {
            const Money m = Money::fromVariant(member);
            if (m.overflowed())
                return QStringLiteral("%1超出了可以保存的范围!").arg(field);
            // More decimals than the column keeps round where it is written.
            const Money kept = m.rounded(type.range.decimals);
            if (kept > type.range.most)
                return NumberReading{NumberReading::Fault::TooLarge, {}}.message(field, type.range);
            if (kept < type.range.least)
                return NumberReading{NumberReading::Fault::TooSmall, {}}.message(field, type.range);
            return {};
        }
        if (typed) {
            const NumberRange range = typedRange(type);
            const NumberReading r = readNumber(member.toString(), range);
            return r.ok() || r.empty() ? QString() : r.message(field, range);
        }
        if (type.kind == ColumnKind::Integer) {
            const qlonglong v = member.toLongLong();
            if (v > type.range.most.wholePart())
                return NumberReading{NumberReading::Fault::TooLarge, {}}.message(field, type.range);
            if (v < type.range.least.wholePart())
                return NumberReading{NumberReading::Fault::TooSmall, {}}.message(field, type.range);
        }
        return {};
    }
    case ColumnKind::Date:
        return notADate(storedValue(type, member).toString(), field);
    default:
        return {};
    }
}

Result<StoredRow> StoredRow::read(Database& db, const QString& table, const QStringList& columns,
                                  const SqlFragment& where)
{
    StoredRow row;
    if (where.isEmpty() || columns.isEmpty())
        return row;
    QStringList cols;
    for (const QString& c : columns)
        cols << Dialect::quote(c);
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(cols.join(QStringLiteral(", ")), table) + where.text,
                   where.params, rs, &e))
        return StoreError::database(e);
    return rs.empty() ? row : of(rs, 0, columns);
}

StoredRow StoredRow::of(const Recordset& rs, int row, const QStringList& columns)
{
    StoredRow r;
    r.m_exists = true;
    for (int f = 0; f < columns.size(); ++f)
        r.m_values.insert(columns[f].toLower(), rs.value(row, f));
    return r;
}

bool StoredRow::holds(const QString& column, const ColumnType& type, const QVariant& member) const
{
    const auto at = m_values.constFind(column.toLower());
    if (!m_exists || at == m_values.constEnd())
        return false;
    switch (type.kind) {
    case ColumnKind::Integer: {
        // Compared as whole numbers: as amounts, any two beyond 9.2 * 10^14
        // would be the same overflow.
        const std::optional<qlonglong> kept = exactWhole(*at);
        if (!kept)
            return false;
        if (member.typeId() == QMetaType::QString)
            return member.toString() == QString::number(*kept);
        const std::optional<qlonglong> written = exactWhole(storedValue(type, member));
        return written && *written == *kept;
    }
    case ColumnKind::Real:
    case ColumnKind::Amount: {
        // A value that cannot be read or held is never the stored one: an
        // overflow is written as no number at all.
        const std::optional<Money> kept = exactAmount(*at);
        if (!kept)
            return false;
        if (member.typeId() == QMetaType::QString)
            return member.toString() == storedText(type, *at);
        const std::optional<Money> written = exactAmount(storedValue(type, member));
        return written && *written == *kept;
    }
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Time: {
        const QString stored = storedText(type, *at);
        return member.toString() == stored || storedValue(type, member).toString() == stored;
    }
    default:
        return false;
    }
}

Result<QString> StoredOnce::refusal(const QString& why, const QString& column, const ColumnType& type,
                                    const QVariant& value)
{
    if (why.isEmpty())
        return why;
    if (!m_db)
        return why;
    if (!m_row) {
        auto row = StoredRow::read(*m_db, m_table, m_columns, m_where);
        if (!row)
            return row.error();
        m_row = *row;
    }
    return m_row->holds(column, type, value) ? QString() : why;
}

Status StoredOnce::refuse(const QString& why, const QString& column, const ColumnType& type, const QVariant& value,
                          const QString& focus)
{
    const Result<QString> r = refusal(why, column, type, value);
    if (!r)
        return r.error();
    if (!r->isEmpty())
        return StoreError::refused(*r, focus.isEmpty() ? column : focus);
    return ok();
}

Status StoredOnce::check(const QString& column, const ColumnType& type, const QVariant& value, const QString& field)
{
    return refuse(refusalOf(type, value, field), column, type, value);
}

SqlFragment RecordTableBase::selectOf(const QStringList& names, const SqlFragment& where) const
{
    QStringList cols;
    for (const QString& n : names)
        cols << Dialect::quote(n);
    SqlFragment s(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table);
    if (!where.isEmpty())
        s += QStringLiteral(" WHERE ") + where;
    return s;
}

SqlFragment RecordTableBase::insertOf(std::vector<ColumnValue> values, const UserContext& user) const
{
    if (m_stamps != Stamps::None) {
        values.push_back({QStringLiteral("Modify_User"), user.userId});
        values.push_back({QStringLiteral("Modify_Date"), user.today});
    }
    if (m_stamps == Stamps::ModifyAndCreate) {
        values.push_back({QStringLiteral("Create_User"), user.userId});
        values.push_back({QStringLiteral("Create_Date"), user.today});
    }
    QStringList cols, marks;
    QVariantList params;
    for (const ColumnValue& v : values) {
        cols << Dialect::quote(v.name);
        marks << QStringLiteral("?");
        params << v.value;
    }
    return SqlFragment(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       params);
}

SqlFragment RecordTableBase::updateOf(std::vector<ColumnValue> sets, const std::vector<ColumnValue>& keys,
                                      const UserContext& user) const
{
    if (m_stamps != Stamps::None) {
        sets.push_back({QStringLiteral("Modify_User"), user.userId});
        sets.push_back({QStringLiteral("Modify_Date"), user.today});
    }
    QStringList assigns, where;
    QVariantList params;
    for (const ColumnValue& v : sets) {
        assigns << Dialect::quote(v.name) + QStringLiteral(" = ?");
        params << v.value;
    }
    for (const ColumnValue& k : keys) {
        where << Dialect::quote(k.name) + QStringLiteral(" = ?");
        params << k.value;
    }
    return SqlFragment(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(m_table, assigns.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                       params);
}

std::vector<int> RecordTableBase::indexesIn(const QStringList& names, const std::function<int(const QString&)>& indexOf)
{
    std::vector<int> at;
    at.reserve(static_cast<size_t>(names.size()));
    for (const QString& n : names)
        at.push_back(indexOf(n));
    return at;
}

} // namespace k7
