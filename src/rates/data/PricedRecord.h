#pragma once
// Steps rate cards and packages share: their common header fields, the
// first header checks and the claim-or-clear step of a save.
#include "platform/database/KeyAllocator.h"
#include "platform/store/Store.h"
#include "platform/store/RecordTable.h"
#include "rates/data/PricedLines.h"

#include <QSet>
#include <optional>
#include <tuple>
#include <vector>

namespace k7::rates {

// The first checks of a header, in their order.
template <class Header>
std::optional<LineIssue> headerIssue(const Header& h)
{
    if (!h.startDate.isEmpty() && !h.endDate.isEmpty() && h.startDate > h.endDate)
        return LineIssue{QStringLiteral("开始日期不能大于结束日期!"), QStringLiteral("dtpDate_0")};
    if (h.mediaName.trimmed().isEmpty())
        return LineIssue{QStringLiteral("媒体代号不能为空!"), QStringLiteral("txtField_0")};
    if (h.vendorName.trimmed().isEmpty())
        return LineIssue{QStringLiteral("供应商不能不空!"), QStringLiteral("txtField_1")};
    return std::nullopt;
}

// Refuses header texts longer than their columns (VARCHAR(300) both) and
// dates that are no days, unless the stored header (`table` by `idColumn`;
// none for a new record) holds the value unchanged: only what the user
// changed is held to its column. `more` are further texts of the kind:
// {member, column, width, field}; `amounts` further amounts {member,
// column, type, field}. What passed only because the stored header holds it
// comes back: the statement binds each value through it (KeptValues::bound,
// a date or text as checked, without the blanks around it).
struct HeaderText {
    const QString* text;
    QString column;
    int width;
    QString field;
};
struct HeaderAmount {
    const Money* amount;
    QString column;
    ColumnType type;
    QString field;
};
template <class Header>
Result<KeptValues> checkHeaderColumns(Database& db, const QString& table, const QString& idColumn, bool isNew,
                                      const Header& h, const std::vector<HeaderText>& more = {},
                                      const std::vector<HeaderAmount>& amounts = {})
{
    std::vector<HeaderText> texts = {{&h.materialRemark, QStringLiteral("Material_Remark"), 300, QStringLiteral("规格说明")},
                                     {&h.remark, QStringLiteral("Remark"), 300, QStringLiteral("备注")}};
    texts.insert(texts.end(), more.begin(), more.end());
    QStringList columns{QStringLiteral("Start_Date"), QStringLiteral("End_Date")};
    for (const HeaderText& t : texts)
        columns << t.column;
    for (const HeaderAmount& a : amounts)
        columns << a.column;
    StoredOnce stored(db, table, columns, isNew ? SqlFragment() : SqlFragment(idColumn + QStringLiteral("=?"), {h.id}));
    for (const auto& [date, column, field] : {std::tuple{&h.startDate, QStringLiteral("Start_Date"), QStringLiteral("开始日期")},
                                              std::tuple{&h.endDate, QStringLiteral("End_Date"), QStringLiteral("结束日期")}})
        if (Status s = stored.check(column, Date(), *date, field); !s)
            return s.error();
    // Counted without the blanks around them, as they are written.
    for (const HeaderText& t : texts) {
        const Result<QString> why =
            stored.refusal(refusalOf(Text(t.width), *t.text, t.field), t.column, Text(t.width), *t.text);
        if (!why)
            return why.error();
        if (!why->isEmpty())
            return StoreError::refused(*why);
    }
    for (const HeaderAmount& a : amounts)
        if (Status s = stored.check(a.column, a.type, QVariant::fromValue(*a.amount), a.field); !s)
            return s.error();
    return stored.kept();
}

// The stored row a line was read from: the row of its record under the
// line's Item, the hidden key its grid row carries through moves, inserts
// and deletes. A new record, or a line added in the editor, has none: no
// stored line lends it a value.
inline SqlFragment lineReadFrom(const QString& idColumn, bool isNew, const QString& id, const PricedLine& line)
{
    const qint64 item = qint64(line.number(QStringLiteral("Item")));
    if (isNew || item <= 0)
        return {};
    return SqlFragment(idColumn + QStringLiteral("=? And Item=?"), {id, item});
}

// Inside the saving transaction: the lengths a record's rows are written
// under (a package's prices, a rate card's lines) are lengths of its medium
// as the window read them. One the medium no longer holds (taken off
// meanwhile, its number perhaps another medium's now) refuses the save as
// changed. They stay held until the commit: a medium's save that takes one
// off waits, then sees it used.
inline Status holdMediumLengths(Database& db, const QString& mediaId, const QSet<qint64>& lengthIds)
{
    if (lengthIds.isEmpty())
        return ok();
    QStringList marks;
    QVariantList params{mediaId};
    for (qint64 id : lengthIds) {
        marks << QStringLiteral("?");
        params << id;
    }
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select Length_ID From m_Media_Length Where Media_ID=? And Length_ID In (%1)")
                           .arg(marks.join(QLatin1Char(',')))
                       + db.dialect().forUpdate(),
                   params, rs, &e))
        return StoreError::database(e);
    if (rs.size() != lengthIds.size())
        return StoreError::changed();
    return ok();
}

// Fills the header fields both kinds store from row 0 of `rs`.
template <class Header>
void readHeader(Header& h, const Recordset& rs, const QString& idColumn)
{
    h.id = rs.text(0, idColumn);
    h.mediaId = rs.text(0, QStringLiteral("Media_ID"));
    h.mediaName = rs.text(0, QStringLiteral("Media_Name"));
    h.vendorId = rs.integer(0, QStringLiteral("Vendor_ID"));
    h.vendorName = rs.text(0, QStringLiteral("Vendor_Name"));
    h.startDate = rs.text(0, QStringLiteral("Start_Date"));
    h.endDate = rs.text(0, QStringLiteral("End_Date"));
    h.materialRemark = rs.text(0, QStringLiteral("Material_Remark"));
    h.remark = rs.text(0, QStringLiteral("Remark"));
    h.active = rs.flag(0, QStringLiteral("Is_Active"));  // a tick the editor shows and writes back
}

// Inside the saving transaction: a new record draws its daily number into
// `id`; an existing one must still be there (another user may have deleted
// it since it was opened: never bring it back) and loses its rows in
// `tables`, all keyed by `idColumn`, before they are written again.
inline std::optional<StoreError> claimOrClear(Database& db, const UserContext& user, bool isNew,
                                              const QString& table, const QString& idColumn, const QString& prefix,
                                              const QStringList& tables, QString& id, DbError& err)
{
    if (isNew) {
        KeyAllocator keys(db);
        const auto number = keys.dailyNumber(table, idColumn, prefix, user.today, &err);
        if (!number)
            return StoreError::database(err);
        id = *number;
        return std::nullopt;
    }
    Recordset rs;
    if (!db.select(QStringLiteral("Select %1 From %2 Where %1=?").arg(idColumn, table), {id}, rs, &err))
        return StoreError::database(err);
    if (rs.empty())
        return StoreError::missing();
    for (const QString& t : tables)
        if (!db.exec(QStringLiteral("Delete From %1 Where %2=?").arg(t, idColumn), {id}, &err))
            return StoreError::database(err);
    return std::nullopt;
}

} // namespace k7::rates
