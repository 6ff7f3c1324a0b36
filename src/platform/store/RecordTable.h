#pragma once
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"
#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"
#include "platform/session/UserContext.h"
#include "platform/store/Store.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QTime>
#include <array>
#include <functional>
#include <optional>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace k7 {

// A table of plain records declared once: its columns, the record member
// each maps to and how the value is stored. Statements, their bound values
// and the row -> record read are all made from that one list, so a column
// is never spelled out again in a store.
//
//     const RecordTable<Market>& marketTable()
//     {
//         static const RecordTable<Market> t(QStringLiteral("m_Market"), {
//             col(&Market::id, "Market_ID", Text(30)).key(),
//             col(&Market::name, "Market_Name", Text(30)),
//             col(&Market::active, "Is_Active", Flag()),
//         }, Stamps::ModifyAndCreate);
//         return t;
//     }

// How a column stores its value.
enum class ColumnKind {
    Text,      // text; written without leading and trailing blanks, never NULL
    Integer,   // whole number
    Real,      // floating point
    Amount,    // Money, exact
    Flag,      // yes/no stored 1/0
    Date,      // yyyymmdd text
    Time,      // hhmm text
    DateTime,  // a date-time value
};

struct ColumnType {
    ColumnKind kind = ColumnKind::Text;
    int width = 0;            // text: most characters the column holds (0: no limit)
    bool keepBlanks = false;  // text: written exactly as typed
    bool nullWhenEmpty = false;  // text, or a number kept as text: empty is stored as NULL
    bool zeroIsBlank = false;    // a number kept as text: 0 reads as the empty text
    // Integer and Amount: what the column holds (decimals and range).
    NumberRange range = NumberRange::amount();
    // Text: most characters a user may type into its box, where that is
    // fewer than the column holds (0: the width).
    int entry = 0;
    // Amount: the member is the percent of the fraction the column stores
    // (15 for 0.15), held to the percent's range.
    bool percent = false;
    // Text: a code of digits (a postcode) whose box takes full-width digits
    // as plain ones (ui::acceptDigits). Written so too, whatever put them in
    // the box; anything but digits is refused.
    bool digits = false;
    int typingWidth() const { return entry > 0 ? entry : width; }
};

inline ColumnType Text(int width = 0) { return {ColumnKind::Text, width}; }
// Text stored exactly as typed, blanks included (passwords, free text).
inline ColumnType RawText(int width = 0) { return {ColumnKind::Text, width, true}; }
// Text whose empty value is NULL (optional references).
inline ColumnType OptionalText(int width = 0) { return {ColumnKind::Text, width, false, true}; }
// INTEGER (or the range given: SMALLINT, BIGINT keys).
inline ColumnType Integer(NumberRange range = NumberRange::integer())
{
    return {ColumnKind::Integer, 0, false, false, false, range};
}
inline ColumnType Real() { return {ColumnKind::Real}; }
// A number kept as the text typed: blank is stored as 0 and 0 reads blank.
inline ColumnType NumberText() { return {ColumnKind::Real, 0, false, false, true}; }
// NUMERIC(precision, scale) held as Money, written with the column's
// decimals on either engine.
inline ColumnType Decimal(int precision, int scale)
{
    return {ColumnKind::Amount, 0, false, false, false, NumberRange::decimal(precision, scale)};
}
// NUMERIC(18, decimals).
inline ColumnType Amount(int decimals = 2) { return Decimal(18, decimals); }
// A fraction column NUMERIC(precision, scale) held as its percent
// (NumberRange::percentOf): written as the fraction, read back as the percent.
inline ColumnType Percent(int precision, int scale)
{
    ColumnType t = Decimal(precision, scale);
    t.range = NumberRange::percentOf(precision, scale);
    t.percent = true;
    return t;
}
// A text column of digits only (Text or RawText): see ColumnType::digits.
inline ColumnType Digits(ColumnType text)
{
    text.digits = true;
    return text;
}
inline ColumnType Flag() { return {ColumnKind::Flag}; }
inline ColumnType Date() { return {ColumnKind::Date}; }
inline ColumnType Time() { return {ColumnKind::Time}; }
inline ColumnType DateTime() { return {ColumnKind::DateTime}; }

// A record member that cannot hold the value its column stores: a whole
// number beyond the member's type or text in a number column read into a
// Held<int>, a day or time that is none read into a Held<QDate> or
// Held<QTime> (Held<T>::unread()). (A Money member is Money::unread(), a
// Held<double> travels as NaN, a QString one is the stored text itself.)
// As a QVariant it travels as this, with the least and most a whole number
// member holds (both 0 for a day or time). It is refused as it stands
// (refusalOf) and passes only over a stored value the member cannot hold
// either (StoredRow::holds), which the statement then binds as the row
// holds it.
struct UnreadValue {
    qint64 least = 0;
    qint64 most = 0;
};

// The value of `v` as stored for a column of `type`, from the member's own
// form (QString, bool, qint64, double, Money, QDate, QTime, QDateTime). A
// number kept as text loses its thousands separators; blank is 0.
QVariant storedValue(const ColumnType& type, const QVariant& member);
// The text a QString member reads from a stored value; NULL is empty. A
// number that does not read as one of its column's kind is its stored text.
QString storedText(const ColumnType& type, const QVariant& stored);
// True when `member` is the mark of a value its member could not hold
// (UnreadValue, Money::unread(), a double NaN).
bool isUnread(const QVariant& member);
// Why a value that cannot be read is refused where it counts, naming `field`
// ("折让金额无法读取,请重新输入!"): the member itself, or a figure that had
// to be made of it.
QString unreadRefusal(const QString& field);
// Why an action is refused when a stored value it depends on (a status,
// a lock, an audit mark, a length to give back) cannot be read, naming
// `field` ("锁定状态无法读取!"): nothing the user types anew mends it.
QString unreadStateRefusal(const QString& field);
// Why a member's value cannot be stored in a column of `type` as given,
// naming `field`: a text beyond the column's width, a typed number that is
// not one or has more decimals or lies beyond the column's range, an
// amount beyond what can be held, a member that could not hold what was
// stored (isUnread). Empty when it can.
QString refusalOf(const ColumnType& type, const QVariant& member, const QString& field);

// What one row holds now, read in the saving transaction. A value the user
// did not change is written back as it is: one stored earlier beyond what
// the column or a store takes today (by hand, or by an older version) does
// not block the save of what the user did change, while the same value
// typed anew is refused.
class StoredRow {
public:
    StoredRow() = default;
    // The `columns` of the row of `table` that `where` names; an empty
    // condition or no such row holds nothing.
    static Result<StoredRow> read(Database& db, const QString& table, const QStringList& columns,
                                  const SqlFragment& where);
    // Row `row` of `rs`, whose fields are `columns` in that order.
    static StoredRow of(const Recordset& rs, int row, const QStringList& columns);
    bool exists() const { return m_exists; }
    // True when the row holds `member` in `column` unchanged: the member as
    // it was read from there, or as it would be written. An unread member
    // (isUnread) is held by a stored value it could not hold either.
    bool holds(const QString& column, const ColumnType& type, const QVariant& member) const;
    // The row's own value of `column`, as read (invalid when not read).
    QVariant value(const QString& column) const { return m_values.value(column.toLower()); }

private:
    bool m_exists = false;
    QHash<QString, QVariant> m_values;  // by lower-case column name
};

// What a check kept of a stored row: for each column whose value it let
// pass only because the row holds it unchanged, the row's own value as it
// was read. A statement binds that value, byte for byte, never the member
// read anew: what was judged unchanged is what is written back.
class KeptValues {
public:
    bool empty() const { return m_values.isEmpty(); }
    bool keeps(const QString& column) const { return m_values.contains(column.toLower()); }
    // The stored value kept for `column`, else `judged`.
    QVariant valueOr(const QString& column, const QVariant& judged) const
    {
        if (m_values.isEmpty())
            return judged;
        const auto at = m_values.constFind(column.toLower());
        return at == m_values.constEnd() ? judged : *at;
    }
    // The stored value kept for `column`, else the member as the column
    // stores it (storedValue).
    QVariant bound(const QString& column, const ColumnType& type, const QVariant& member) const
    {
        if (!m_values.isEmpty())
            if (const auto at = m_values.constFind(column.toLower()); at != m_values.constEnd())
                return *at;
        return storedValue(type, member);
    }
    void keep(const QString& column, const QVariant& stored) { m_values.insert(column.toLower(), stored); }

private:
    QHash<QString, QVariant> m_values;  // by lower-case column name
};

// The row a save would overwrite, read only when a check first refuses a
// value, so that a save of values that fit costs no read. An empty
// condition (a new record or line), or no database, holds nothing. What
// its checks let pass only because the row holds it is kept (kept()), and
// bound() gives the value a statement binds for a column it checked.
class StoredOnce {
public:
    StoredOnce(Database& db, QString table, QStringList columns, SqlFragment where)
        : StoredOnce(&db, std::move(table), std::move(columns), std::move(where))
    {
    }
    StoredOnce(Database* db, QString table, QStringList columns, SqlFragment where)
        : m_db(db), m_table(std::move(table)), m_columns(std::move(columns)), m_where(std::move(where))
    {
    }
    // `why` (a refusal of `value` in `column`, or empty) unless the row
    // holds the value unchanged; a failed read is its error. A value that
    // passes only so is kept (bound() gives the row's own), and so is a
    // text or day with blanks around it that the row holds exactly (its
    // column would write it without them: read only then).
    Result<QString> refusal(const QString& why, const QString& column, const ColumnType& type, const QVariant& value);
    // The same as a Status: refused with `why` and `focus` (the column when
    // empty) as its field, or the failed read.
    Status refuse(const QString& why, const QString& column, const ColumnType& type, const QVariant& value,
                  const QString& focus = {});
    // refusalOf `value` naming `field`, unless the row holds it unchanged in
    // `column`: refused with the column named, or the failed read.
    Status check(const QString& column, const ColumnType& type, const QVariant& value, const QString& field);
    // What a statement binds for `column` after its check passed `value`:
    // the row's own value where only the row held it, else `value` as the
    // column stores it.
    QVariant bound(const QString& column, const ColumnType& type, const QVariant& value) const
    {
        return m_kept.bound(column, type, value);
    }
    // True when a check let `column`'s value pass only because the row holds it.
    bool keeps(const QString& column) const { return m_kept.keeps(column); }
    const KeptValues& kept() const { return m_kept; }

private:
    // A text or day its column writes otherwise than it stands: with blanks
    // around it, which go, or full-width digits in a text of digits.
    static bool changesWhenWritten(const ColumnType& type, const QVariant& value);

    Database* m_db;
    QString m_table;
    QStringList m_columns;
    SqlFragment m_where;
    std::optional<StoredRow> m_row;
    KeptValues m_kept;
};

template <class R>
struct RecordColumn {
    enum Role : unsigned {
        Key = 1,         // names the row in an update
        InsertOnly = 2,  // written by an insert, never changed by an update
        ReadOnly = 4,    // read, never written (the store writes it itself)
    };

    QString name;  // as in the table, unquoted
    ColumnType type;
    unsigned roles = 0;
    QString caption;  // how a message names the field; the name when empty
    // The member in its own form, as a QVariant, and back.
    std::function<QVariant(const R&)> get;
    std::function<void(R&, const QVariant&)> put;
    // The member from a stored value.
    std::function<void(R&, const QVariant&)> read;

    bool is(Role r) const { return (roles & r) != 0; }
    QVariant stored(const R& record) const { return storedValue(type, get(record)); }
    const QString& field() const { return caption.isEmpty() ? name : caption; }

    RecordColumn key() const { return with(Key); }
    RecordColumn insertOnly() const { return with(InsertOnly); }
    RecordColumn readOnly() const { return with(ReadOnly); }
    // A box that takes fewer characters than the column holds; what is
    // stored longer is still shown and saved whole.
    RecordColumn typedAtMost(int characters) const
    {
        RecordColumn c = *this;
        c.type.entry = characters;
        return c;
    }
    // The field's name in messages ("备注").
    RecordColumn named(const char16_t* shown) const
    {
        RecordColumn c = *this;
        c.caption = QString::fromUtf16(shown);
        return c;
    }

private:
    RecordColumn with(Role r) const
    {
        RecordColumn c = *this;
        c.roles |= r;
        return c;
    }
};

namespace detail {

// A stored value as an exact whole number of 64 bits, or none: NULL and
// blank text are 0; a fraction, text that names no number or a value
// beyond 64 bits is none.
std::optional<qlonglong> storedWhole(const QVariant& v);
// A stored value as a floating-point number, or none (text that names no
// number, NaN); NULL and blank text are 0.
std::optional<double> storedReal(const QVariant& v);
// A stored amount as the member holds it: a percent column's fraction a
// hundred times; unread when it cannot be held.
Money storedAmount(const QVariant& v, const ColumnType& type);
// A stored day, time or date-time; null when NULL or blank, `ok` false
// when it is none of its kind.
QDate storedDate(const QVariant& v, bool* ok);
QTime storedTime(const QVariant& v, bool* ok);
QDateTime storedDateTime(const QVariant& v, bool* ok);

template <class M>
constexpr bool isWhole = std::is_integral_v<M> && !std::is_same_v<M, bool>;
// The member `m` of a record from a stored value of `kind`. A value the
// member cannot hold is unread (Money::unread(), Held<T>::unread()), never 0.
template <class M>
M fromStored(const QVariant& v, [[maybe_unused]] const ColumnType& type)
{
    if constexpr (std::is_same_v<M, QString>) {
        return storedText(type, v);
    } else if constexpr (std::is_same_v<M, bool>) {
        return v.toInt() != 0;
    } else if constexpr (std::is_same_v<M, Money>) {
        return storedAmount(v, type);
    } else if constexpr (!IsHeld<M>::value) {
        static_assert(IsHeld<M>::value, "a whole number, floating-point number or day member is declared as Held<T>");
        return M();
    } else {
        using T = typename IsHeld<M>::Type;
        bool ok = false;
        if constexpr (std::is_same_v<T, QDate>) {
            const QDate d = storedDate(v, &ok);
            return ok ? M(d) : M::unread();
        } else if constexpr (std::is_same_v<T, QTime>) {
            const QTime t = storedTime(v, &ok);
            return ok ? M(t) : M::unread();
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            const QDateTime t = storedDateTime(v, &ok);
            return ok ? M(t) : M::unread();
        } else if constexpr (std::is_floating_point_v<T>) {
            const std::optional<double> d = storedReal(v);
            return d ? M(static_cast<T>(*d)) : M::unread();
        } else {
            static_assert(isWhole<T> && std::is_signed_v<T>, "a record member of a kind the table cannot store");
            const std::optional<qlonglong> n = storedWhole(v);
            if (n && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max())
                return M(static_cast<T>(*n));
            return M::unread();
        }
    }
}

template <class M>
QVariant toVariant(const M& m)
{
    // Money travels as itself: an overflow must reach check() as one.
    if constexpr (std::is_same_v<M, Money>) {
        return QVariant::fromValue(m);
    } else if constexpr (IsHeld<M>::value) {
        using T = typename IsHeld<M>::Type;
        if (m.isHeld()) {
            if constexpr (isWhole<T>)
                return QVariant(static_cast<qlonglong>(*m));
            else
                return QVariant::fromValue(*m);
        }
        // Unread: a double as NaN, a whole number with the range its member
        // holds, a day or time as a mark of its own.
        if constexpr (std::is_floating_point_v<T>)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        else if constexpr (isWhole<T>)
            return QVariant::fromValue(UnreadValue{std::numeric_limits<T>::min(), std::numeric_limits<T>::max()});
        else
            return QVariant::fromValue(UnreadValue{});
    } else {
        return QVariant::fromValue(m);
    }
}

// The member from a control's or a cell's value (or back from toVariant):
// text is read as a stored value is, so a number a box cannot show as one
// (an unread mark) stays unread, never 0.
template <class M>
M fromVariant(const QVariant& v)
{
    if constexpr (std::is_same_v<M, Money>) {
        return Money::fromVariant(v);
    } else if constexpr (std::is_same_v<M, QString>) {
        return v.toString();
    } else if constexpr (std::is_same_v<M, bool>) {
        return v.toBool();
    } else if constexpr (IsHeld<M>::value) {
        using T = typename IsHeld<M>::Type;
        if (v.metaType() == QMetaType::fromType<UnreadValue>())
            return M::unread();
        // Controls hand dates as yyyymmdd and times as hhmm, as stored.
        if constexpr (std::is_floating_point_v<T> || isWhole<T>)
            return fromStored<M>(v, ColumnType{});
        else
            return v.typeId() == QMetaType::QString ? fromStored<M>(v, ColumnType{}) : M(v.value<T>());
    } else {
        return v.value<M>();
    }
}

} // namespace detail

// One column: the member, the column's name and how it is stored.
template <class R, class M>
RecordColumn<R> col(M R::*member, const char* name, ColumnType type)
{
    RecordColumn<R> c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.get = [member](const R& r) { return detail::toVariant(r.*member); };
    c.put = [member](R& r, const QVariant& v) { r.*member = detail::fromVariant<M>(v); };
    c.read = [member, type](R& r, const QVariant& v) { r.*member = detail::fromStored<M>(v, type); };
    return c;
}

// One element of an array member (c_Field1..c_Field5 from cField[0..4]).
template <class R, class M, size_t N>
RecordColumn<R> col(M (R::*array)[N], size_t index, const char* name, ColumnType type)
{
    RecordColumn<R> c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.get = [array, index](const R& r) { return detail::toVariant((r.*array)[index]); };
    c.put = [array, index](R& r, const QVariant& v) { (r.*array)[index] = detail::fromVariant<M>(v); };
    c.read = [array, index, type](R& r, const QVariant& v) { (r.*array)[index] = detail::fromStored<M>(v, type); };
    return c;
}

// One element of a std::array member (cField[0..4] of a line).
template <class R, class M, size_t N>
RecordColumn<R> col(std::array<M, N> R::*array, size_t index, const char* name, ColumnType type)
{
    RecordColumn<R> c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.get = [array, index](const R& r) { return detail::toVariant((r.*array)[index]); };
    c.put = [array, index](R& r, const QVariant& v) { (r.*array)[index] = detail::fromVariant<M>(v); };
    c.read = [array, index, type](R& r, const QVariant& v) { (r.*array)[index] = detail::fromStored<M>(v, type); };
    return c;
}

// Who changed a row and when, from the user's context (user id, today as
// yyyymmdd): Modify_User/Modify_Date on every write, Create_User/Create_Date
// on an insert too.
enum class Stamps { None, Modify, ModifyAndCreate };

// A column written by the store itself, with its value (codes it draws,
// keys from the allocator).
struct ColumnValue {
    QString name;
    QVariant value;
};

class RecordTableBase {
public:
    const QString& table() const { return m_table; }

protected:
    RecordTableBase(QString table, Stamps stamps) : m_table(std::move(table)), m_stamps(stamps) {}
    // The statements from names and values already in stored form.
    SqlFragment selectOf(const QStringList& names, const SqlFragment& where) const;
    SqlFragment insertOf(std::vector<ColumnValue> values, const UserContext& user) const;
    SqlFragment updateOf(std::vector<ColumnValue> sets, const std::vector<ColumnValue>& keys,
                         const UserContext& user) const;
    // Indexes of `names` among the fields of a row (-1 when absent).
    static std::vector<int> indexesIn(const QStringList& names, const std::function<int(const QString&)>& indexOf);

    QString m_table;
    Stamps m_stamps;
};

template <class R>
class RecordTable;

// A record as its table judged it for a save (RecordTable::judge): the
// statements and values made from it bind each written column as the
// judgement passed it, the stored row's own value where only that row held
// it, else the member as its column stores it (storedValue). It refers to
// the record, which outlives it.
template <class R>
class Judged {
public:
    const R& record() const { return *m_record; }
    const KeptValues& kept() const { return m_kept; }
    // What a statement binds for `column` (named in the declaration).
    QVariant valueOf(const QString& column) const
    {
        const RecordColumn<R>* c = m_table->column(column);
        Q_ASSERT(c);
        return m_kept.bound(c->name, c->type, c->get(*m_record));
    }
    // The same for the column at `index` of the declaration (a store that
    // writes many rows looks each name up once: RecordTable::indexOf).
    QVariant valueAt(int index) const
    {
        const RecordColumn<R>& c = m_table->columns()[static_cast<size_t>(index)];
        return m_kept.bound(c.name, c.type, c.get(*m_record));
    }
    // INSERT of every written column, the stamps and `extra`.
    SqlFragment insert(const UserContext& user, std::vector<ColumnValue> extra = {}) const
    {
        return m_table->insertOf(*m_record, m_kept, user, std::move(extra));
    }
    // UPDATE of the written columns but the key and insert-only ones, the
    // modify stamps and `extra`, for the record's key.
    SqlFragment update(const UserContext& user, std::vector<ColumnValue> extra = {}) const
    {
        return m_table->updateOf(*m_record, m_kept, user, std::move(extra));
    }

private:
    friend class RecordTable<R>;
    Judged(const RecordTable<R>& table, const R& record, KeptValues kept)
        : m_table(&table), m_record(&record), m_kept(std::move(kept))
    {
    }
    const RecordTable<R>* m_table;
    const R* m_record;
    KeptValues m_kept;
};

template <class R>
class RecordTable : public RecordTableBase {
public:
    RecordTable(QString table, std::initializer_list<RecordColumn<R>> columns, Stamps stamps = Stamps::None)
        : RecordTable(std::move(table), std::vector<RecordColumn<R>>(columns), stamps)
    {
    }
    RecordTable(QString table, std::vector<RecordColumn<R>> columns, Stamps stamps = Stamps::None)
        : RecordTableBase(std::move(table), stamps), m_columns(std::move(columns))
    {
        for (const RecordColumn<R>& c : m_columns)
            m_names << c.name;
    }

    // The same columns in another table of the same shape (a client's and a
    // vendor's contacts).
    RecordTable in(const QString& table) const
    {
        RecordTable t = *this;
        t.m_table = table;
        return t;
    }

    // The same columns with one field named otherwise in messages (a label
    // that differs between two tables of the same shape).
    RecordTable named(const QString& column, const QString& caption) const
    {
        RecordTable t = *this;
        for (RecordColumn<R>& c : t.m_columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                c.caption = caption;
        return t;
    }

    const std::vector<RecordColumn<R>>& columns() const { return m_columns; }
    // The column of that name (case ignored), or null.
    const RecordColumn<R>* column(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_columns[static_cast<size_t>(i)];
    }
    // Its place in the declaration, or -1.
    int indexOf(const QString& name) const
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }

    // The value of `column` (named in the declaration) as a check judges
    // it with no stored row: a text or day without the blanks around it.
    // For a value a store derives from the record (a spot's day from its
    // line's); a statement binds its columns through judge().
    QVariant storedValueOf(const R& record, const QString& column) const
    {
        const RecordColumn<R>* c = this->column(column);
        Q_ASSERT(c);
        return c->stored(record);
    }

    // The record judged for a save: each written column's value refused
    // when its column cannot hold it as it stands (refusalOf, naming the
    // field and its column), or passed. A store judges before it writes, so
    // both engines store the same or nothing, and makes its statements
    // from the judgement (Judged), which binds what was judged.
    //
    // A new record is held to its columns whole. With a database, a value
    // the row of the record's key (or the row `row` names) holds unchanged
    // passes (StoredRow): only what the user typed or changed is held to
    // its column, and such a value is written back as that row holds it.
    // The row is read in the saving transaction, once a value is refused;
    // a failed read is its error. No database or an empty condition holds
    // nothing.
    Result<Judged<R>> judge(const R& record) const { return judge(record, nullptr, SqlFragment()); }
    Result<Judged<R>> judge(const R& record, Database& db) const { return judge(record, &db, whereKey(record)); }
    Result<Judged<R>> judge(const R& record, Database& db, const SqlFragment& row) const
    {
        return judge(record, &db, row);
    }
    Result<Judged<R>> judge(const R& record, Database* db, const SqlFragment& row) const
    {
        StoredOnce stored(db, m_table, m_names, row);
        for (const RecordColumn<R>& c : m_columns)
            if (!c.is(RecordColumn<R>::ReadOnly))
                if (Status s = stored.check(c.name, c.type, c.get(record), c.field()); !s)
                    return s.error();
        return Judged<R>(*this, record, stored.kept());
    }
    // A judgement refers to its record: never to a temporary's.
    Result<Judged<R>> judge(const R&&) const = delete;
    Result<Judged<R>> judge(const R&&, Database&) const = delete;
    Result<Judged<R>> judge(const R&&, Database&, const SqlFragment&) const = delete;
    Result<Judged<R>> judge(const R&&, Database*, const SqlFragment&) const = delete;
    // The judgement alone, where nothing is written (a window's check).
    Status check(const R& record) const { return statusOf(judge(record)); }
    Status check(const R& record, Database& db) const { return statusOf(judge(record, db)); }
    Status check(const R& record, Database& db, const SqlFragment& row) const { return statusOf(judge(record, db, row)); }

    // SELECT of every declared column, with an optional condition
    // ("Is_Active = ?" and its values; ORDER BY may follow it).
    SqlFragment select(const SqlFragment& where = {}) const { return selectOf(m_names, where); }
    // WHERE of the key columns, for the record's key.
    SqlFragment whereKey(const R& record) const
    {
        SqlFragment w;
        for (const ColumnValue& k : keyValues(record))
            w = w.andWith(SqlFragment(quoted(k.name) + QStringLiteral(" = ?"), {k.value}));
        return w;
    }
    // The members of the declared columns present in the row; the others
    // stay as they are.
    void read(const Recordset& rs, int row, R& record) const
    {
        const std::vector<int> at = indexesIn(m_names, [&](const QString& n) { return rs.indexOf(n); });
        readRow(at, [&](int f) { return rs.value(row, f); }, record);
    }
    R read(const Recordset& rs, int row) const
    {
        R r;
        read(rs, row, r);
        return r;
    }
    // Every row, each field looked up once.
    std::vector<R> readAll(const Recordset& rs) const
    {
        const std::vector<int> at = indexesIn(m_names, [&](const QString& n) { return rs.indexOf(n); });
        std::vector<R> out(static_cast<size_t>(rs.size()));
        for (int row = 0; row < rs.size(); ++row)
            readRow(at, [&](int f) { return rs.value(row, f); }, out[static_cast<size_t>(row)]);
        return out;
    }
    // Reads the rows of one record set into records, each field looked up
    // once (for a store that fills the rest of each record itself).
    class Reader {
    public:
        void read(int row, R& record) const
        {
            m_table->readRow(m_at, [&](int f) { return m_rs->value(row, f); }, record);
        }

    private:
        friend class RecordTable;
        Reader(const RecordTable& table, const Recordset& rs)
            : m_table(&table), m_rs(&rs),
              m_at(indexesIn(table.m_names, [&](const QString& n) { return rs.indexOf(n); }))
        {
        }
        const RecordTable* m_table;
        const Recordset* m_rs;
        std::vector<int> m_at;
    };
    Reader reader(const Recordset& rs) const { return Reader(*this, rs); }
    void read(const Cursor& cursor, R& record) const
    {
        const std::vector<int> at = indexesIn(m_names, [&](const QString& n) { return cursor.indexOf(n); });
        readRow(at, [&](int f) { return cursor.value(f); }, record);
    }

    // The column name as written in statements.
    static QString quoted(const QString& name) { return Dialect::quote(name); }

private:
    friend class Judged<R>;
    // INSERT of every written column, the stamps and `extra`.
    SqlFragment insertOf(const R& record, const KeptValues& kept, const UserContext& user,
                         std::vector<ColumnValue> extra) const
    {
        std::vector<ColumnValue> values;
        for (const RecordColumn<R>& c : m_columns)
            if (!c.is(RecordColumn<R>::ReadOnly))
                values.push_back({c.name, kept.bound(c.name, c.type, c.get(record))});
        for (ColumnValue& v : extra)
            values.push_back(std::move(v));
        return RecordTableBase::insertOf(std::move(values), user);
    }
    // UPDATE of the written columns but the key and insert-only ones, the
    // modify stamps and `extra`, for the record's key.
    SqlFragment updateOf(const R& record, const KeptValues& kept, const UserContext& user,
                         std::vector<ColumnValue> extra) const
    {
        std::vector<ColumnValue> sets;
        for (const RecordColumn<R>& c : m_columns)
            if (!c.is(RecordColumn<R>::ReadOnly) && !c.is(RecordColumn<R>::Key) && !c.is(RecordColumn<R>::InsertOnly))
                sets.push_back({c.name, kept.bound(c.name, c.type, c.get(record))});
        for (ColumnValue& v : extra)
            sets.push_back(std::move(v));
        return RecordTableBase::updateOf(std::move(sets), keyValues(record), user);
    }
    std::vector<ColumnValue> keyValues(const R& record) const
    {
        std::vector<ColumnValue> keys;
        for (const RecordColumn<R>& c : m_columns)
            if (c.is(RecordColumn<R>::Key))
                keys.push_back({c.name, c.stored(record)});
        return keys;
    }
    template <class Value>
    void readRow(const std::vector<int>& at, const Value& value, R& record) const
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (at[i] >= 0)
                m_columns[i].read(record, value(at[i]));
    }

    std::vector<RecordColumn<R>> m_columns;
    QStringList m_names;
};

} // namespace k7
