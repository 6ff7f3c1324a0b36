#pragma once
// Statements the benchmarks compare and fill with.
#include "platform/database/SqlFragment.h"

#include <QString>
#include <QVariant>

namespace k7::bench {

// The statement with each ? replaced by its value as a literal: the raw
// side a program's bound statement is measured against.
inline SqlFragment inlined(const SqlFragment& q)
{
    QString text;
    int p = 0;
    for (const QChar ch : q.text) {
        if (ch != QLatin1Char('?')) {
            text += ch;
            continue;
        }
        const QVariant v = q.params.value(p++);
        text += v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                    ? v.toString()
                    : QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return SqlFragment(text);
}

// A row source "n" of the numbers i = 1 .. count, to select fill rows from.
inline QString numberRows(bool pg, qint64 count)
{
    return pg ? QStringLiteral("(SELECT generate_series(1, %1) AS i) n").arg(count)
              : QStringLiteral("(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                               "SELECT i FROM s) n")
                    .arg(count);
}

} // namespace k7::bench
