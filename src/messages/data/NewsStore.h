#pragma once
#include "platform/store/Store.h"

#include <QDate>
#include <QString>
#include <vector>

namespace k7::messages {

struct NewsItem {
    qint64 id = 0;
    QString title;
    QString body;
    QString startDate;  // yyyymmdd
    QString endDate;
    QString createDate;
    QString createUser;
};

// A news entry of the home page.
struct NewsHeadline {
    qint64 id = 0;
    QString title;
    QString createDate;
    bool read = false;
};

class NewsStore : public Store {
public:
    using Store::Store;

    // re_News.Title holds this many characters (the editor's box takes fewer).
    static constexpr int kTitleWidth = 200;
    enum class Check { Ok, TitleBlank, BodyBlank, StartAfterEnd };
    // Title, body and dates in the order the editor checks them.
    static Check check(const QString& title, const QString& body, const QDate& start, const QDate& end);
    static QString checkText(Check c);

    // Missing when the item is gone.
    Result<NewsItem> load(qint64 id) const;
    // id 0 inserts (a new key, created today by the store's user); otherwise
    // updates title, body and dates, missing when the item is gone. A title
    // beyond its column, or a date its column cannot hold, is refused naming
    // the field, unless the stored item holds it unchanged.
    Status save(qint64 id, const QString& title, const QString& body, const QDate& start, const QDate& end) const;
    // The user's read mark, written once per item.
    Status markRead(qint64 id) const;
    // Items valid on `today` (yyyymmdd), unread first, newest first within each part.
    Result<std::vector<NewsHeadline>> current(const QString& today) const;
};

} // namespace k7::messages
