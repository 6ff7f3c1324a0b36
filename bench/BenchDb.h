#pragma once
// The PostgreSQL server a benchmark uses: K7_BENCH_PG holds "host=… port=… user=… password=…".
#include "platform/database/Database.h"

#include <QString>

namespace k7::bench {

inline k7::ConnectionSettings pgFromEnv(const QString& dbname)
{
    ConnectionSettings s;
    s.driver = k7::DbDriver::Postgres;
    QString host = "127.0.0.1", port;
    for (const QString& part : qEnvironmentVariable("K7_BENCH_PG").split(' ', Qt::SkipEmptyParts)) {
        const QString k = part.section('=', 0, 0), v = part.section('=', 1);
        if (k == "host") host = v;
        else if (k == "port") port = v;
        else if (k == "user") s.user = v;
        else if (k == "password") s.password = v;
    }
    s.server = port.isEmpty() ? host : host + ":" + port;
    s.database = dbname;
    return s;
}

} // namespace k7::bench
