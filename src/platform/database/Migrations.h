#pragma once
#include "platform/database/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace k7 {

// Applies db/schema/NNNN_*.sql in order, each followed by db/seed/NNNN_*.sql
// of the same number, and records each version in sys_Schema_Version. Files are read from the resources the program
// carries (":/db"), or from another folder for tests.
class Migrations {
public:
    explicit Migrations(QString root = QStringLiteral(":/db")) : m_root(std::move(root)) {}

    // The highest version the program knows.
    int targetVersion() const;
    // The version the database holds; 0 for a database never migrated.
    static int currentVersion(Database& db);
    // Brings the database up to targetVersion(). Nothing of a failed
    // version stays: its transaction is rolled back. After a change the
    // planner's statistics are gathered again (Database::analyze).
    bool apply(Database& db, DbError* error = nullptr, int upTo = -1) const;
    // The demo rows (db/demo/*.sql), in one transaction; statistics after.
    bool applyDemo(Database& db, DbError* error = nullptr) const;
    // Every version, then the demo rows on request, inside the caller's
    // transaction: for a new database made whole or not at all.
    bool applyWithin(Database& db, bool demo, DbError* error = nullptr) const;

    // Statements of a script: split at ";" ending a line outside quotes,
    // "--" comment lines dropped.
    static QStringList splitStatements(const QString& script);
    // Runs each statement. "ALTER TABLE t ALTER COLUMN c TYPE type" is done
    // portably: converted in place on PostgreSQL, the table rebuilt on SQLite
    // (indexes kept); a value that a whole-number type cannot hold stops it.
    // "ALTER TABLE t SET WITHOUT ROWID" makes an SQLite table keep its rows
    // in the order of its primary key (rebuilt WITHOUT ROWID, indexes kept);
    // PostgreSQL, which has no rowid, leaves the table as it is.
    static bool runScript(Database& db, const QString& script, DbError* error);

private:
    struct Step {
        int version;
        QString schemaFile;
        QString seedFile;
    };
    std::vector<Step> steps() const;
    bool ensureVersionTable(Database& db, DbError* error) const;
    bool runSteps(Database& db, int upTo, DbError* error) const;
    bool runDemo(Database& db, DbError* error) const;
    QString m_root;
};

} // namespace k7
