#pragma once
// Two users on one database. User A's window read a record; user B then
// deleted one of its rows and saved another record, which may have drawn
// the deleted row's number; A saves what the window still shows. The save
// is refused (or, for a deletion, told the row is gone) and the record B
// saved is left byte for byte as it was.
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "orders/data/OrderDocument.h"
#include "platform/store/Store.h"
#include "purchase/data/PurchaseStore.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace k7::test::stale {

// The two users' connections to the demo database, and who they are.
struct Users {
    Database& a;
    Database& b;
    UserContext userA;
    UserContext userB;
};

// What is left of one story once A's window has read its record.
struct Story {
    // B deletes the row A's window shows and saves another record that
    // draws the number the deletion freed (or takes it some other way).
    std::function<void()> removeAndRedraw;
    // The rows of B's record (and any other A's save must not reach), read
    // by B; compared before and after A's save.
    std::function<QStringList()> otherRows;
    // A saves what the window still shows.
    std::function<Status()> save;
    // How the save is refused.
    StoreError::Kind refusedAs = StoreError::Kind::Changed;
};

struct Case {
    const char* name;
    // Sets up what the case needs and lets A's window read its record.
    std::function<Story(Users&)> begin;
};

// Every row of `sql` run on `db`, each value with its type, fields joined by
// "|": two reads compare equal only when the rows are the same byte for byte.
QStringList rowsOf(Database& db, const QString& sql, const QVariantList& params = {});

// A copy of demo order `sourceId` saved anew by `db`'s user, read back:
// its lines take the highest line numbers.
orders::OrderDocument newOrder(Database& db, const UserContext& user,
                               const QString& sourceId = QStringLiteral("BK261201001"));

// Row `from` of `table` moved to the freed number `to`, with the rows of
// other tables that carry its number (`carriedBy`: table, column): what a
// database may hold that a version which drew deleted numbers again made.
// A new record never draws a freed number; this gives B's record one, so
// the story meets what the window's save must not reach. Fails the test
// unless `to` is free and `from` was drawn above it.
void takeNumber(Database& db, const QString& table, const QString& column, const QVariant& from, const QVariant& to,
                const std::vector<std::pair<QString, QString>>& carriedBy = {});

// A purchase order editor's fields as it loaded `r`, nothing changed.
purchase::PurchaseEdit purchaseEditOf(const purchase::PurchaseRecord& r);

// The cases of each part of the program.
std::vector<Case> orderCases();     // the order window
std::vector<Case> purchaseCases();  // purchase orders, the order list, schedule groups, bookings
std::vector<Case> airingCases();    // run-downs, page make-up, audit, monitoring
std::vector<Case> partyCases();     // clients and vendors: contacts, contact records, files, opportunities
std::vector<Case> financeCases();   // receivables and payables
std::vector<Case> mediaCases();     // media, slots, materials, rate cards, packages, administration

} // namespace k7::test::stale
