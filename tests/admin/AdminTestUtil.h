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

// The catalogue's Include column, for databases made before it came.
inline void ensureIncludeColumn(Database& db)
{
    if (!db.columnExists(QStringLiteral("sys_Program_List"), QStringLiteral("Include"))) {
        ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE sys_Program_List ADD COLUMN Include VARCHAR(4) NOT NULL DEFAULT '1111'")));
    }
}

} // namespace k7::test
