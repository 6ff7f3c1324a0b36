#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

#include <QDate>
#include <QDateTime>

#include <QString>
#include <vector>

namespace k7::messages {

struct LogProgram {
    QString id;
    QString name;
};

struct LogFilter {
    QString key;         // part of the key; empty for all
    QString programId;   // empty for all
    QString actionName;  // empty for all
    QString userId;      // empty for all
    QDate from, to;      // a null date drops its bound; `to` takes in its whole day
};

struct LogRow {
    QString programName;
    QString key;
    QString userId;
    QString actionName;
    QDateTime actionTime;
    QString description;
};

class LogStore : public Store {
public:
    using Store::Store;

    // The action list of the viewer, "所有" first.
    static QStringList actions();
    // The program catalogue in its order.
    Result<std::vector<LogProgram>> programs() const;
    // The read of the log rows of catalogued programs matching the filter,
    // newest first; its fields carry the viewer's column keys.
    static SqlFragment query(const LogFilter& filter);
    // Log rows of catalogued programs matching the filter, newest first.
    Result<std::vector<LogRow>> list(const LogFilter& filter) const;
};

} // namespace k7::messages
