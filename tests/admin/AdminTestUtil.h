#pragma once
#include "platform/database/Database.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace k7::test {

// The first field of every row as text, in the order read.
inline QStringList column(Database& db, const QString& sql, const QVariantList& params = {})
{
    Recordset rs;
    EXPECT_TRUE(db.select(sql, params, rs)) << sql.toStdString();
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.text(r, 0);
    return out;
}

} // namespace k7::test
