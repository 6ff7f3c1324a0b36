#include "core/FilterClause.h"

#include "core/RowScopes.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace k7::core {

namespace {

const QString kEqual = QStringLiteral("等于");
const QString kRange = QStringLiteral("区间");
const QString kBegins = QStringLiteral("近似");
const QString kContains = QStringLiteral("包含");

bool isNumeric(const FilterRow& r)
{
    return r.fieldType == QLatin1String("NUMBER") || r.fieldType == QLatin1String("CURR");
}

bool isMulti(const FilterRow& r) { return !r.allowMulit.isEmpty() && r.allowMulit != QLatin1String("0"); }

// A whole number that any whole-number column takes as it is: a text field
// over such a column (a code, a flag) is compared with it as a number on
// both databases, as the column itself compares.
bool wholeNumber(const QString& v)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,9}$"));
    return number.match(v).hasMatch();
}

// Values of a text field that are not all such numbers are compared as text:
// a number column read as text never equals a word, where PostgreSQL would
// refuse the comparison and SQLite would answer by its own rules.
bool asText(const FilterRow& r, const QStringList& values)
{
    if (r.fieldType != QLatin1String("STRING"))
        return false;
    return !std::all_of(values.cbegin(), values.cend(), [](const QString& v) { return v.isEmpty() || wholeNumber(v); });
}

// The value of a comparison: a number on numeric rows, else the text with
// the dashes of a date removed.
QVariant valueOf(const FilterRow& r, const QString& v)
{
    if (isNumeric(r))
        return NumberValue(v);
    if (r.fieldType == QLatin1String("DATE")) {
        QString t = v;
        return t.remove(QLatin1Char('-'));
    }
    return v;
}

SqlFragment inList(const FilterRow& r, const QString& hidden, const QString& shown)
{
    SqlFragment list = MakeInList(hidden, isNumeric(r));
    if (list.isEmpty()) {
        // Values given as defaults have no picked list: take the shown ones.
        QString t = shown;
        list = MakeInList(t.replace(QLatin1Char(','), QLatin1Char('\t')), isNumeric(r));
    }
    return list;
}

// The values an IN list binds, as inList() takes them.
QStringList listValues(const QString& hidden, const QString& shown)
{
    QStringList out;
    for (const QString& piece : hidden.split(QLatin1Char('\t')))
        if (!piece.trimmed().isEmpty())
            out << piece;
    if (out.isEmpty())
        for (const QString& piece : QString(shown).replace(QLatin1Char(','), QLatin1Char('\t')).split(QLatin1Char('\t')))
            if (!piece.trimmed().isEmpty())
                out << piece;
    return out;
}

// The comparison of one column with the row's values. A text field may lie
// over a number column: it answers alike on both databases (see asText).
SqlFragment comparison(const FilterRow& r, const QString& F, DbDriver driver)
{
    const Dialect dialect(driver);
    const bool has1 = !r.filter1.isEmpty();
    const bool has2 = !r.filter2.isEmpty();
    const QString& V = has1 ? r.filter1 : r.filter2;
    SqlFragment c;
    if (r.filterType == kRange) {
        // Read as text on both: SQLite would put every number before every word.
        const QString field = asText(r, {r.filter1, r.filter2}) ? QStringLiteral("CAST(%1 AS TEXT)").arg(F) : F;
        if (has1 && has2)
            c.append(field + QStringLiteral(">=? And ") + field + QStringLiteral("<=?"),
                     {valueOf(r, r.filter1), valueOf(r, r.filter2)});
        else if (has1)
            c.append(field + QStringLiteral(">=?"), {valueOf(r, r.filter1)});
        else
            c.append(field + QStringLiteral("<=?"), {valueOf(r, r.filter2)});
    } else if (r.filterType == kBegins || r.filterType == kContains) {
        const QString lead = r.filterType == kContains ? QStringLiteral("%") : QString();
        // Any column is matched as its text; the user's % and _ keep their
        // wildcard meaning and the value stays bound.
        const QString match = dialect.textLike(F);
        auto pat = [&](const QString& v) { return QVariant(lead + v + QLatin1Char('%')); };
        const QString join = r.filterType == kContains && r.containsBoth ? QStringLiteral(" And ") : QStringLiteral(" OR ");
        if (has1 && has2)
            c.append(QLatin1Char('(') + match + join + match + QLatin1Char(')'), {pat(r.filter1), pat(r.filter2)});
        else
            c.append(match, {pat(V)});
    } else if (r.filterType == kEqual && isMulti(r)) {
        const QStringList all = listValues(r.value1, r.filter1) + listValues(r.value2, r.filter2);
        const QString field = asText(r, all) ? dialect.comparableText(F) : F;
        if (has1 && has2) {
            c.append(QLatin1Char('(') + field + QStringLiteral(" IN ("));
            c += inList(r, r.value1, r.filter1);
            c += QStringLiteral(") OR ") + field + QStringLiteral(" IN (");
            c += inList(r, r.value2, r.filter2);
            c += QStringLiteral("))");
        } else {
            c.append(field + QStringLiteral(" IN ("));
            c += has1 ? inList(r, r.value1, r.filter1) : inList(r, r.value2, r.filter2);
            c += QStringLiteral(")");
        }
    } else if (r.filterType == kEqual) {
        const QString field = asText(r, {r.filter1, r.filter2}) ? dialect.comparableText(F) : F;
        if (has1 && has2)
            c.append(QLatin1Char('(') + field + QStringLiteral("=? OR ") + field + QStringLiteral("=?)"),
                     {valueOf(r, r.filter1), valueOf(r, r.filter2)});
        else
            c.append(field + QStringLiteral("=?"), {valueOf(r, V)});
    }
    return c;
}

// A period contains a value: start <= value <= end, for either value.
SqlFragment periodCondition(const FilterRow& r)
{
    const QStringList pq = r.fieldId.split(QLatin1Char('\t'));
    if (pq.size() != 2)
        return {};
    const auto contains = [&](const QString& v) {
        return SqlFragment(QLatin1Char('(') + pq[0] + QStringLiteral("<=? And ") + pq[1] + QStringLiteral(">=?)"),
                           {valueOf(r, v), valueOf(r, v)});
    };
    if (!r.filter1.isEmpty() && !r.filter2.isEmpty())
        return SqlFragment(QStringLiteral("(")) + contains(r.filter1) + QStringLiteral(" Or ") + contains(r.filter2)
               + QStringLiteral(")");
    return contains(r.filter1.isEmpty() ? r.filter2 : r.filter1);
}

SqlFragment condition(const FilterRow& r, DbDriver driver)
{
    SqlFragment c;
    if (r.fieldType == kPeriodFieldType) {
        c = periodCondition(r);
        if (c.isEmpty())
            return c;
    } else {
        c = comparison(r, r.fieldId, driver);
        if (!r.orFieldId.isEmpty())
            c = SqlFragment(QStringLiteral("((")) + c + QStringLiteral(") OR (") + r.orGuard + QStringLiteral(" And (")
                + comparison(r, r.orFieldId, driver) + QStringLiteral(")))");
    }
    if (!r.sqlExists.isEmpty())
        c = SqlFragment(r.sqlExists) + c + QStringLiteral(")");
    c += QStringLiteral(" ");
    return c;
}

} // namespace

bool IsFilterDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()
        || QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

QVariant NumberValue(const QString& text)
{
    const double d = LeadingNumber(text);
    if (std::floor(d) == d && std::fabs(d) < 9e15)
        return QVariant(static_cast<qlonglong>(d));
    return QVariant(d);
}

SqlFragment MakeInList(const QString& list, bool numeric)
{
    SqlFragment out;
    for (const QString& piece : list.split(QLatin1Char('\t'))) {
        if (piece.trimmed().isEmpty())
            continue;
        if (!out.isEmpty())
            out.text += QLatin1Char(',');
        out.append(QStringLiteral("?"), {numeric ? NumberValue(piece) : QVariant(piece)});
    }
    return out;
}

FilterCheck CheckFilterValues(const std::vector<FilterRow>& rows)
{
    const QString date = QStringLiteral("日期格式错误!");
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const FilterRow& r = rows[static_cast<size_t>(i)];
        if (r.fieldType == QLatin1String("DATE")) {
            if (!r.filter1.isEmpty() && !IsFilterDate(r.filter1))
                return {false, i, QStringLiteral("Filter1"), date};
            if (!r.filter2.isEmpty() && !IsFilterDate(r.filter2))
                return {false, i, QStringLiteral("Filter2"), date};
        }
        if (r.allowEmpty != QLatin1String("1"))
            continue;
        const QString missing = r.fieldName + QStringLiteral(" 不能为空!");
        if ((r.filterType == kBegins || r.filterType == kContains || r.filterType == kEqual) && r.filter1.isEmpty()
            && r.filter2.isEmpty())
            return {false, i, QStringLiteral("Filter1"), missing};
        if (r.filterType != kRange || (!r.filter1.isEmpty() && !r.filter2.isEmpty()))
            continue;
        // The focus ends on the last empty value.
        return {false, i, r.filter2.isEmpty() ? QStringLiteral("Filter2") : QStringLiteral("Filter1"), missing};
    }
    return {};
}

SqlFragment BuildFilterSQL(const std::vector<FilterRow>& rows, const SqlFragment& oldFilter, DbDriver driver)
{
    SqlFragment joined;
    for (const FilterRow& r : rows) {
        if (r.filter1.isEmpty() && r.filter2.isEmpty())
            continue;
        if (r.filterType != kEqual && r.filterType != kRange && r.filterType != kBegins && r.filterType != kContains)
            continue;
        const SqlFragment c = condition(r, driver);
        if (c.isEmpty())
            continue;
        joined += QStringLiteral("And ");
        joined += c;
    }
    if (!oldFilter.isEmpty()) {
        // A base condition from a definition may end without a blank.
        if (!joined.isEmpty() && !oldFilter.text.endsWith(QLatin1Char(' ')))
            joined.text.prepend(QLatin1Char(' '));
        return oldFilter + joined;
    }
    if (joined.isEmpty())
        return SqlFragment();
    joined.text = QStringLiteral("Where ") + joined.text.mid(3);
    return joined;
}

} // namespace k7::core
