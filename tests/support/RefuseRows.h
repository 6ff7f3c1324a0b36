#pragma once
// A trigger that makes a write fail inside the database, to prove that a
// save rolls back what it wrote before the failure.
#include "platform/database/Database.h"

#include <QString>
#include <gtest/gtest.h>

namespace k7::test {

// Every `event` (INSERT, UPDATE) on `table` fails where `when` holds (a
// condition on NEW); `backend` is the suite's parameter.
inline void refuseRows(Database& db, const QString& backend, const QString& table, const QString& event,
                       const QString& when = "1=1")
{
    if (backend == "postgres") {
        ASSERT_TRUE(db.exec("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                            "END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(db.exec(QString("CREATE TRIGGER refuse_row BEFORE %1 ON %2 FOR EACH ROW WHEN (%3) "
                                    "EXECUTE FUNCTION refuse_row()")
                                .arg(event, table, when)));
    } else {
        ASSERT_TRUE(db.exec(QString("CREATE TRIGGER refuse_row BEFORE %1 ON %2 FOR EACH ROW WHEN %3 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(event, table, when)));
    }
}

} // namespace k7::test
