/*
 * Reads and writes news items in re_News and per-user read marks in re_News_User for the user
 * given by user(). check and checkText validate editor input without touching the database. load
 * fills a NewsItem from one row, and save inserts or updates inside one transaction after column
 * checks. markRead records that the user opened an item, and current lists the headlines valid on
 * a day with the user's read state, sorted for display. Dates travel as eight-digit yyyymmdd text
 * in both directions.
 */
#include "messages/data/NewsStore.h"

#include "platform/database/KeyAllocator.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"

#include <algorithm>
#include <optional>

namespace k7::messages {

// The tests run in a fixed order and the first failure wins: a blank title with the start after
// the end reports TitleBlank only. trimmed() makes a title of spaces count as blank, and equal
// start and end dates pass.
NewsStore::Check NewsStore::check(const QString& title, const QString& body, const QDate& start, const QDate& end)
{
    if (title.trimmed().isEmpty())
        return Check::TitleBlank;
    if (body.trimmed().isEmpty())
        return Check::BodyBlank;
    if (start > end)
        return Check::StartAfterEnd;
    return Check::Ok;
}

// Ok breaks out of the switch to the final return, so it maps to an empty string.
QString NewsStore::checkText(Check c)
{
    switch (c) {
    case Check::TitleBlank: return QStringLiteral("标题不能不空!");
    case Check::BodyBlank: return QStringLiteral("内容不能为空!");
    case Check::StartAfterEnd: return QStringLiteral("开始日期不能大于结束日期!");
    case Check::Ok: break;
    }
    return QString();
}

Result<NewsItem> NewsStore::load(qint64 id) const
{
    // Only row 0 is read, and the dates come back as the stored text, not as QDate.
    auto rs = readOne(QStringLiteral("SELECT * FROM re_News WHERE News_ID = ?"), {id});
    if (!rs)
        return rs.error();
    NewsItem item;
    item.id = rs->value(0, "News_ID").toLongLong();
    item.title = rs->text(0, "Title");
    item.body = rs->text(0, "Body");
    item.startDate = rs->text(0, "Start_Date");
    item.endDate = rs->text(0, "End_Date");
    item.createDate = rs->text(0, "Create_Date");
    item.createUser = rs->text(0, "Create_User");
    return item;
}

Status NewsStore::save(qint64 id, const QString& title, const QString& body, const QDate& start,
                       const QDate& end) const
{
    // Both dates become eight digits of year, month and day, the text form that current() compares
    // and that the column checks judge.
    const QString from = start.toString(QStringLiteral("yyyyMMdd"));
    const QString to = end.toString(QStringLiteral("yyyyMMdd"));
    DbError e;
    // Every return before commit leaves the transaction uncommitted, so a refused field or a
    // failed statement writes neither the update nor the insert.
    Transaction t(db(), &e);
    if (!t.started())
        return StoreError::database(e);
    // Both engines store the same or nothing: a title beyond its column, or
    // a date its column cannot hold, is refused; what the stored item holds
    // unchanged was not typed now.
    struct Held {
        const char* column;
        ColumnType type;
        QString caption, value;
    };
    // Each entry gives the column, the type it is judged against, the caption shown in a refusal
    // and the value typed now. Body is not in this table.
    const Held held[] = {
        {"Title", RawText(kTitleWidth), QStringLiteral("标题"), title},
        {"Start_Date", Date(), QStringLiteral("开始日期"), from},
        {"End_Date", Date(), QStringLiteral("结束日期"), to},
    };
    // An update filters the stored row by News_ID; an insert passes an empty SqlFragment instead.
    StoredOnce stored(db(), QStringLiteral("re_News"),
                      {QStringLiteral("Title"), QStringLiteral("Start_Date"), QStringLiteral("End_Date")},
                      id != 0 ? SqlFragment(QStringLiteral("News_ID = ?"), {id}) : SqlFragment());
    // The first refusal returns at once, naming that field, and later fields are not judged.
    for (const Held& h : held)
        if (Status s = stored.check(QLatin1String(h.column), h.type, h.value, h.caption); !s)
            return s.error();
    // Each as judged: what only the stored item held is written back so.
    const QVariant title_ = stored.bound(QStringLiteral("Title"), held[0].type, title);
    const QVariant from_ = stored.bound(QStringLiteral("Start_Date"), Date(), from);
    const QVariant to_ = stored.bound(QStringLiteral("End_Date"), Date(), to);
    int rows = 0;
    // id 0 is the insert case; any other id updates that row.
    if (id != 0) {
        if (!db().exec(QStringLiteral("UPDATE re_News SET Title = ?, Body = ?, Start_Date = ?, End_Date = ? "
                                      "WHERE News_ID = ?"),
                       {title_, body, from_, to_, id}, &e, &rows))
            return StoreError::database(e);
        // Another user deleted the item meanwhile: nothing is saved.
        if (rows == 0)
            return StoreError::missing();
    } else {
        const std::optional<qint64> next =
            KeyAllocator(db()).nextKey(QStringLiteral("re_News"), QStringLiteral("News_ID"), &e);
        // Create_Date and Create_User are written only here, from the store's user, so an update
        // never changes who created the item.
        if (!next
            || !db().exec(QStringLiteral("INSERT INTO re_News (News_ID, Title, Body, Start_Date, End_Date, "
                                         "Create_Date, Create_User) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {*next, title_, body, from_, to_, user().today, user().userId}, &e))
            return StoreError::database(e);
    }
    // Nothing is stored until this commit succeeds.
    if (!t.commit(&e))
        return StoreError::database(e);
    return ok();
}

Status NewsStore::markRead(qint64 id) const
{
    // Test and insert in one statement: a second opening writes nothing.
    DbError e;
    // Parameters bind in placeholder order: id and user id for the inserted row, then the same
    // pair for the NOT EXISTS test.
    if (!db().exec(QStringLiteral("INSERT INTO re_News_User (News_ID, User_ID) SELECT CAST(? AS INTEGER), ? "
                                  "WHERE NOT EXISTS (SELECT 1 FROM re_News_User WHERE News_ID = ? AND User_ID = ?)"),
                   {id, user().userId, id, user().userId}, &e))
        return StoreError::database(e);
    return ok();
}

Result<std::vector<NewsHeadline>> NewsStore::current(const QString& today) const
{
    // Both bounds are inclusive and compared as text, so an item whose start and end equal today
    // is listed. The subquery counts only this user's marks.
    auto rs = read(QStringLiteral("SELECT N.News_ID, N.Title, N.Create_Date, "
                                  "(SELECT COUNT(*) FROM re_News_User R WHERE R.News_ID = N.News_ID "
                                  "AND R.User_ID = ?) AS Read_Count FROM re_News N "
                                  "WHERE N.Start_Date <= ? AND N.End_Date >= ?"),
                   {user().userId, today, today});
    if (!rs)
        return rs.error();
    std::vector<NewsHeadline> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->value(i, "News_ID").toLongLong(), rs->text(i, "Title"), rs->text(i, "Create_Date"),
                       // The engine's own count.
                       rs->value(i, "Read_Count").toLongLong() > 0});
    // When the flags differ the comparator is true only for an unread a, so unread items come
    // first. Within each part, createDate strings sort descending, which puts the newest first for
    // same-width yyyymmdd text. stable_sort keeps the query's order among equal dates.
    std::stable_sort(out.begin(), out.end(), [](const NewsHeadline& a, const NewsHeadline& b) {
        if (a.read != b.read)
            return !a.read;
        return a.createDate > b.createDate;
    });
    return out;
}

} // namespace k7::messages
