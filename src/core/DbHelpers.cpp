/*
 * Helpers that run small reads and writes on the session's connection and hand back any failure as
 * a Result error. Existence checks and single-field reads go through ReadShared with bound values.
 * Key numbers come from a KeyAllocator built on the session's database. Drop-down list text is
 * built from a Recordset read with Database::select. Log rows are written through InsertLogRow
 * under the signed-in user's ID.
 */
#include "core/DbHelpers.h"

#include "core/Connection.h"
#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"
#include "platform/store/LogRow.h"
#include "platform/session/Session.h"

#include <QRegularExpression>

namespace k7::core {

QString SqlQuote(const QString& text)
{
    QString out = text;
    // Each apostrophe is doubled, so O'Neil becomes O''Neil. Other characters pass unchanged.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

bool IsPlainIdentifier(const QString& name)
{
    // The pattern is compiled once. The first character must be a letter or an underscore, so
    // "_x1" passes while "1abc" and the empty string fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

Result<bool> RecordExists(const QString& field, const QString& table, const QString& value, const QString& kind)
{
    // Both names go into the statement text unbound. Any other name gives false without running a
    // query, not an error.
    if (!IsPlainIdentifier(field) || !IsPlainIdentifier(table))
        return false;
    QVariant bound = value;
    // The kind is compared without regard to case. Any kind other than NUMBER binds the text
    // unchanged.
    if (kind.compare(QLatin1String("NUMBER"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        // The value is trimmed first: " 12.5 " binds 12.5. A value such as "abc" does not parse
        // and answers false without a query.
        const double d = value.trimmed().toDouble(&ok);
        if (!ok)
            return false;
        bound = d;
    }
    // The table name goes in as given and the field goes through Dialect::quote. LIMIT 1 stops at
    // the first match.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, Dialect::quote(field));
    const auto read = ReadShared(sql, {bound});
    if (!read)
        return read.error();
    return !read->empty();
}

Result<QString> GetFieldValue(const QString& sql, const QVariantList& params, int index)
{
    const auto read = ReadShared(sql, params);
    if (!read)
        return read.error();
    const Recordset& rs = read.value();
    // No row, or an index outside the fields, gives an empty string rather than an error. With 3
    // fields, index 3 gives "".
    if (rs.empty() || index < 0 || index >= rs.fieldCount())
        return QString();
    // Only the first row is read; any later rows are ignored.
    return rs.text(0, index);
}

qint64 NextID(const QString& table, const QString& field, DbError* error)
{
    KeyAllocator keys(Session::current().db());
    // A failed allocation comes back as 0, and the allocator fills `error`.
    return keys.nextKey(table, field, error).value_or(0);
}

namespace {

QString comboListText(const Recordset& rs, int displayCol, bool withBlank)
{
    // An empty recordset gives "", even when a blank choice was asked for.
    if (rs.empty())
        return QString();
    const int fields = rs.fieldCount();
    QString out = withBlank ? QStringLiteral("|") : QString();
    for (int r = 0; r < rs.size(); ++r) {
        // A single field gives the values joined by "|". Rows A and B give "A|B", or "|A|B" with a
        // blank choice.
        if (fields == 1) {
            if (r > 0)
                out += QLatin1Char('|');
            out += rs.text(r, 0);
            continue;
        }
        QStringList cells;
        for (int c = 0; c < fields; ++c)
            cells << rs.text(r, c);
        // With several fields, the first row carries the display column as "#1*d;" and each later
        // row starts "|#n;" with its 1-based number. Two rows (a,b) and (c,d) with displayCol 1
        // give "#1*1;a\tb|#2;c\td".
        if (r == 0)
            out += QStringLiteral("#1*%1;").arg(displayCol);
        else
            out += QStringLiteral("|#%1;").arg(r + 1);
        out += cells.join(QLatin1Char('\t'));
    }
    return out;
}

} // namespace

Result<QString> BuildComboList(const QString& sql, const QVariantList& params, int displayCol, bool withBlank)
{
    return ReadComboList(Session::current().db(), sql, params, displayCol, withBlank);
}

Result<QString> ReadComboList(Database& db, const QString& sql, const QVariantList& params, int displayCol,
                              bool withBlank)
{
    Recordset rs;
    DbError e;
    // A failed select comes back as a StoreError built from the database error. No list text is
    // built in that case.
    if (!db.select(sql, params, rs, &e))
        return StoreError::database(e);
    return comboListText(rs, displayCol, withBlank);
}

Status AppendLog(const QString& programId, const QString& key, const QString& actionName,
                 const QString& description)
{
    Session& s = Session::current();
    DbError e;
    if (!InsertLogRow(s.db(), s.strUserID, programId, key, actionName, description, &e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::core
