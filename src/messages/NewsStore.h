#pragma once
#include "platform/database/Database.h"

#include <QDate>
#include <QString>
#include <vector>

class QWidget;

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

class NewsStore {
public:
    enum class Check { Ok, TitleBlank, BodyBlank, StartAfterEnd };
    // Title, body and dates in the order the editor checks them.
    static Check check(const QString& title, const QString& body, const QDate& start, const QDate& end);
    static QString checkText(Check c);

    // false when unreadable or gone.
    static bool load(qint64 id, NewsItem& item, QWidget* parent = nullptr);
    // id 0 inserts (key max + 1, created today by the signed-in user);
    // otherwise updates title, body and dates. `rows` gets the rows changed.
    static bool save(qint64 id, const QString& title, const QString& body, const QDate& start, const QDate& end,
                     DbError* error, int* rows = nullptr);
    // The signed-in user's read mark, written once per item.
    static bool markRead(qint64 id, DbError* error = nullptr);
    // Items valid on `today` (yyyymmdd), unread first, newest first within each part.
    static bool current(const QString& today, std::vector<NewsHeadline>& out, QWidget* parent = nullptr);
};

} // namespace k7::messages
