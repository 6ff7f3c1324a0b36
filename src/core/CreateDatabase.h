#pragma once
#include "platform/database/Database.h"
#include "platform/database/Migrations.h"

#include <QString>

namespace k7::core {

struct NewDatabase {
    bool ok = false;
    QString error;
    QString adminId;
    QString adminPassword;  // shown once to whoever made the database
    bool generated = false;
};

// Makes a new database (an empty PostgreSQL database or a new SQLite file):
// schema, seed rows, demo rows on request, and the first administrator's
// initial password — `adminPassword` when given, else a random one — stored
// only as a hash and marked initial so the first sign-in changes it. Demo
// users get the same initial password, each hashed with its own salt.
// All of it is one transaction: an interrupted run leaves no tables.
// The text of a failure to build or upgrade the schema: in the program's
// words when the database user may not create tables there (or, with the
// `rights` of an existing database, when it does not own them), else as given.
QString ExplainSchemaError(const DbError& error, const ConnectionSettings& settings, const TableRights& rights = {});

NewDatabase CreateDatabase(const ConnectionSettings& settings, bool demo, const QString& adminPassword,
                           const Migrations& migrations = Migrations());

} // namespace k7::core
