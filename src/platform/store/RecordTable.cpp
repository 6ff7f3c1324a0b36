#include "platform/store/RecordTable.h"

#include <algorithm>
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

bool blankStored(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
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
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        ok = ok && n >= 0;
        break;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = v.toDouble();
        // 2^63 is the first double beyond qlonglong.
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0;
        n = ok ? static_cast<qlonglong>(d) : 0;
        break;
    }
    default:
        n = v.toString().trimmed().toLongLong(&ok);
        break;
    }
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// An amount as stored or about to be, held exactly, or nothing (NULL, an
// overflow, a value that cannot be held or read).
std::optional<Money> exactAmount(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const Money m = Money::fromVariant(v);
    return m.isHeld() ? std::optional<Money>(m) : std::nullopt;
}

// True when `stored` is a value the unread `member` could not hold either:
// what such a member stands for.
bool unreadOver(const ColumnType& type, const QVariant& member, const QVariant& stored)
{
    const UnreadValue u = member.value<UnreadValue>();
    const bool day = member.metaType() == QMetaType::fromType<UnreadValue>() && u.least == u.most;
    // NULL and blank are a number's 0 (a day's none reads as NULL or empty only).
    if (!day && blankStored(stored))
        return false;
    if (member.metaType() == QMetaType::fromType<Money>())
        return detail::storedAmount(stored, type).isUnread();
    if (member.typeId() == QMetaType::Double || member.typeId() == QMetaType::Float)
        return !detail::storedReal(stored);
    if (!day) {
        const std::optional<qlonglong> n = exactWhole(stored);
        return !n || *n < u.least || *n > u.most;
    }
    bool ok = false;
    switch (type.kind) {
    case ColumnKind::Time:
        detail::storedTime(stored, &ok);
        break;
    case ColumnKind::DateTime:
        detail::storedDateTime(stored, &ok);
        break;
    default:
        detail::storedDate(stored, &ok);
        break;
    }
    return !ok;
}

} // namespace

namespace detail {

std::optional<qlonglong> storedWhole(const QVariant& v)
{
    if (blankStored(v))
        return 0;
    return exactWhole(v);
}

std::optional<double> storedReal(const QVariant& v)
{
    if (blankStored(v))
        return 0.0;
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        d = v.toString().trimmed().toDouble(&ok);
        break;
    case QMetaType::QByteArray:
        ok = false;
        break;
    default:
        d = v.toDouble(&ok);
        break;
    }
    return ok && !std::isnan(d) ? std::optional<double>(d) : std::nullopt;
}

Money storedAmount(const QVariant& v, const ColumnType& type)
{
    const Money m = Money::fromVariant(v);
    if (!type.percent || !m.isHeld())
        return m.isHeld() ? m : (v.isNull() ? Money() : Money::unread());
    const Money percent = m * 100;
    return percent.isHeld() ? percent : Money::unread();
}

// A day or time member holds no blanks: a stored text with them (all
// blanks too) is no day it can hold, kept as stored (unread).
template <class T>
T storedMoment(const QVariant& v, const QString& format, bool* ok)
{
    *ok = true;
    if (v.metaType() == QMetaType::fromType<T>())
        return v.value<T>();
    if (v.isNull() || !v.isValid() || v.toString().isEmpty())
        return T();
    const T d = T::fromString(v.toString(), format);
    *ok = d.isValid();
    return d;
}

QDate storedDate(const QVariant& v, bool* ok)
{
    return storedMoment<QDate>(v, QStringLiteral("yyyyMMdd"), ok);
}

QTime storedTime(const QVariant& v, bool* ok)
{
    return storedMoment<QTime>(v, QStringLiteral("hhmm"), ok);
}

QDateTime storedDateTime(const QVariant& v, bool* ok)
{
    *ok = true;
    if (blankStored(v))
        return QDateTime();
    const QDateTime t = v.toDateTime();
    *ok = t.isValid();
    return t;
}

} // namespace detail

QString unreadRefusal(const QString& field)
{
    return QStringLiteral("%1%2,请重新输入!").arg(field, Money::unreadText());
}

QString unreadStateRefusal(const QString& field)
{
    return QStringLiteral("%1%2!").arg(field, Money::unreadText());
}

bool isUnread(const QVariant& member)
{
    if (member.metaType() == QMetaType::fromType<UnreadValue>())
        return true;
    if (member.metaType() == QMetaType::fromType<Money>())
        return member.value<Money>().isUnread();
    if (member.typeId() == QMetaType::Double || member.typeId() == QMetaType::Float)
        return std::isnan(member.toDouble());
    return false;
}

QVariant storedValue(const ColumnType& type, const QVariant& member)
{
    // An unread member has no stored form of its own: a statement binds the
    // row's (KeptValues), never a number made of its mark.
    if (isUnread(member))
        return QVariant();
    const int id = member.typeId();
    switch (type.kind) {
    case ColumnKind::Text: {
        QString t = cleanText(member.toString(), type.keepBlanks, type.nullWhenEmpty);
        if (type.digits)
            for (QChar& c : t)
                if (const char16_t digit = plainDigit(c))
                    c = QChar(digit);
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
            // A text check() refused (never bound) reads as 0 here.
            if (type.kind == ColumnKind::Integer) {
                const Held<int64_t> whole = r.value.wholePart();
                return whole.isHeld() ? QVariant(static_cast<qlonglong>(*whole)) : QVariant();
            }
            const Held<double> real = r.value.toDouble();
            return real.isHeld() ? QVariant(*real) : QVariant();
        }
        if (type.kind == ColumnKind::Integer)
            return QVariant(member.toLongLong());
        return QVariant(member.toDouble());
    }
    case ColumnKind::Amount: {
        // Written with the column's decimals, so both engines keep the same;
        // a percent as its fraction, two places further.
        // An overflow, which check() refuses, has none either.
        const Money m = Money::fromVariant(member);
        if (!m.isHeld())
            return QVariant();
        if (!type.percent)
            return m.toPlain(type.range.decimals);
        const Held<int64_t> percent = m.rounded(type.range.decimals).units();
        return percent.isHeld() ? QVariant(Money::fromUnits(*percent / 100).toPlain(type.range.decimals + 2)) : QVariant();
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
        if (const std::optional<qlonglong> n = exactWhole(stored))
            return QString::number(*n);
        break;
    case ColumnKind::Real:
        if (blankStored(stored))
            return type.zeroIsBlank ? QString() : QStringLiteral("0");
        if (const std::optional<double> d = detail::storedReal(stored))
            return *d == 0 && type.zeroIsBlank ? QString() : QString::number(*d, 'g', 15);
        break;
    case ColumnKind::Amount:
        if (const Money m = detail::storedAmount(stored, type); m.isHeld())
            return m.toPlain(2);
        break;
    case ColumnKind::Flag:
        return stored.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return stored.toString();
    }
    // A number its kind does not read (beyond what it holds, text): the
    // text as stored, so that it is seen and held as it is.
    return stored.toString();
}

QString refusalOf(const ColumnType& type, const QVariant& member, const QString& field)
{
    if (isUnread(member))
        return unreadRefusal(field);
    const bool typed = member.typeId() == QMetaType::QString;
    switch (type.kind) {
    case ColumnKind::Text: {
        const QString t = storedValue(type, member).toString();
        if (const QString why = textTooLong(t, type.width, field); !why.isEmpty())
            return why;
        if (type.digits && std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return QStringLiteral("%1必须是数字!").arg(field);
        return {};
    }
    case ColumnKind::Integer:
    case ColumnKind::Real:
    case ColumnKind::Amount: {
        if (type.kind == ColumnKind::Amount && !typed) {
            const Money m = Money::fromVariant(member);
            if (!m.isHeld())
                return QStringLiteral("%1超出了可以保存的范围!").arg(field);
            // More decimals than the column keeps round where it is written.
            // A bound that is no amount lets nothing past its side.
            const Money kept = m.rounded(type.range.decimals);
            if (!type.range.most.isHeld() || kept > type.range.most)
                return NumberReading{NumberReading::Fault::TooLarge, {}}.message(field, type.range);
            if (!type.range.least.isHeld() || kept < type.range.least)
                return NumberReading{NumberReading::Fault::TooSmall, {}}.message(field, type.range);
            return {};
        }
        if (typed) {
            const NumberRange range = typedRange(type);
            const NumberReading r = readNumber(member.toString(), range);
            return r.ok() || r.empty() ? QString() : r.message(field, range);
        }
        if (type.kind == ColumnKind::Integer) {
            // A bound that is no amount lets nothing past its side.
            const qlonglong v = member.toLongLong();
            const Held<int64_t> most = type.range.most.wholePart(), least = type.range.least.wholePart();
            if (most.isUnread() || v > *most)
                return NumberReading{NumberReading::Fault::TooLarge, {}}.message(field, type.range);
            if (least.isUnread() || v < *least)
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
    if (isUnread(member))
        return unreadOver(type, member, *at);
    switch (type.kind) {
    case ColumnKind::Integer: {
        // As typed: the text the member read from there.
        if (member.typeId() == QMetaType::QString)
            return member.toString() == storedText(type, *at);
        // Compared as whole numbers: as amounts, any two beyond 9.2 * 10^14
        // would be the same overflow.
        const std::optional<qlonglong> kept = exactWhole(*at);
        if (!kept)
            return false;
        const std::optional<qlonglong> written = exactWhole(storedValue(type, member));
        return written && *written == *kept;
    }
    case ColumnKind::Real:
    case ColumnKind::Amount: {
        if (member.typeId() == QMetaType::QString)
            return member.toString() == storedText(type, *at);
        // A value that cannot be read or held is never the stored one: an
        // overflow is written as no number at all.
        const std::optional<Money> kept = exactAmount(*at);
        if (!kept)
            return false;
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
    if (why.isEmpty() && !changesWhenWritten(type, value))
        return why;
    if (!m_db || m_where.isEmpty())
        return why;
    if (!m_row) {
        auto row = StoredRow::read(*m_db, m_table, m_columns, m_where);
        if (!row)
            return row.error();
        m_row = *row;
    }
    if (why.isEmpty()) {
        // A text or day the column writes otherwise than it stands (the
        // blanks around it go) is written back as the row holds it when the
        // row holds exactly it: a stored value with blanks, untouched,
        // keeps them.
        const QVariant stored = m_row->value(column);
        if (m_row->exists() && !stored.isNull() && stored.toString() == value.toString())
            m_kept.keep(column, stored);
        return why;
    }
    if (!m_row->holds(column, type, value))
        return why;
    // Passed as the row holds it: written back so, byte for byte.
    m_kept.keep(column, m_row->value(column));
    return QString();
}

bool StoredOnce::changesWhenWritten(const ColumnType& type, const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const bool trimmed = (type.kind == ColumnKind::Text && (!type.keepBlanks || type.digits))
                         || type.kind == ColumnKind::Date || type.kind == ColumnKind::Time;
    const QString text = value.toString();
    return trimmed && !text.isEmpty() && storedValue(type, value).toString() != text;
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
