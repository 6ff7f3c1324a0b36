/*
 * Runs every stale-save case on every backend and checks that user A's out-of-date save fails with
 * the expected error kind and leaves the rows B saved exactly as they were. Each case's begin has
 * A's window read a record, and its removeAndRedraw has B delete a row and save another record.
 * The test then snapshots B's rows, lets A save, and reads the rows again. rowsOf turns rows into
 * comparable text, takeNumber gives B's record the number A's window still shows, and newOrder
 * saves a copy of a demo order as new. The cases are collected once into one static list, and both
 * the suite's parameters and the test body index into that list.
 */
#include "app/stale/StaleRows.h"
#include "orders/data/OrderStore.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace k7;
using namespace k7::test;
using namespace k7::test::stale;

namespace k7::test::stale {

// Each field becomes "typeName:value", with NULL written out, so an int 5 and a string "5", or a
// NULL and an empty string, compare unequal. If the select fails, the test is marked failed and an
// empty list is returned, which the caller's non-empty check then stops on.
QStringList rowsOf(Database& db, const QString& sql, const QVariantList& params)
{
    Recordset rs;
    DbError e;
    if (!db.select(sql, params, rs, &e)) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.text.toStdString();
        return {};
    }
    QStringList out;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList fields;
        for (int f = 0; f < rs.fieldCount(); ++f) {
            const QVariant v = rs.value(r, f);
            fields << QString::fromLatin1(v.typeName()) + u':' + (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << fields.join(u'|');
    }
    return out;
}

// The count lambda formats table and column names straight into SQL, so they must be plain
// identifiers. String keys are compared as text and other keys as 64-bit integers: from 7 and to 5
// pass. The main row moves before any carrier table. Its ASSERTs return only from this helper, so
// callers must check HasFatalFailure.
void takeNumber(Database& db, const QString& table, const QString& column, const QVariant& from, const QVariant& to,
                const std::vector<std::pair<QString, QString>>& carriedBy)
{
    const auto count = [&](const QString& t, const QString& c, const QVariant& v) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t, c), {v}).toInt();
    };
    EXPECT_EQ(count(table, column, to), 0) << "the freed number is free";
    ASSERT_EQ(count(table, column, from), 1) << "the new record's row";
    // Keys drawn anew are never a freed one: what B saved lies above it.
    if (from.typeId() == QMetaType::QString)
        EXPECT_GT(from.toString(), to.toString());
    else
        EXPECT_GT(from.toLongLong(), to.toLongLong());
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column), {to, from}));
    for (const auto& [t, c] : carriedBy)
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(t, c), {to, from}));
}

// Clearing the order id, line items and payment ids makes save draw fresh numbers, and payments
// are saved as not audited. On any failure it returns a default document, whose empty orderId the
// test checks.
orders::OrderDocument newOrder(Database& db, const UserContext& user, const QString& sourceId)
{
    orders::OrderStore store(db, user);
    auto source = store.load(sourceId);
    if (!source.ok()) {
        ADD_FAILURE() << source.error().text.toStdString();
        return {};
    }
    orders::OrderDocument doc = *source;
    doc.header.orderId.clear();
    // Group-copy lines are dropped before saving, so the read-back check expects exactly the
    // remaining lines.
    std::erase_if(doc.lines, [](const orders::OrderLine& l) { return l.isGroupCopy(); });
    for (orders::OrderLine& l : doc.lines)
        l.item = 0;
    for (orders::OrderPayment& p : doc.payments) {
        p.id = 0;
        p.audited = false;
    }
    doc.removedPaymentIds.clear();
    doc.purchaseLocks.clear();
    auto saved = store.save(doc, orders::FlowSteps{});
    if (!saved.ok()) {
        ADD_FAILURE() << saved.error().text.toStdString();
        return {};
    }
    auto again = store.load(saved->orderId);
    if (!again.ok()) {
        ADD_FAILURE() << again.error().text.toStdString();
        return {};
    }
    // Only its own spots, whatever rows earlier orders left.
    EXPECT_EQ(again->lines.size(), doc.lines.size());
    // Compares spots line by line only up to the shorter list, so a size mismatch never reads past
    // either vector. Leftover rows under a reused line number would show up here as extra spots.
    for (size_t i = 0; i < std::min(doc.lines.size(), again->lines.size()); ++i)
        EXPECT_EQ(again->lines[i].spots, doc.lines[i].spots) << "line " << i + 1;
    return *again;
}

} // namespace k7::test::stale

namespace {

// Built on first call by moving the cases out of each part's returned vector. Parameters made at
// instantiation and lookups made at run time then see the same order.
const std::vector<Case>& allCases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> all;
        for (auto part : {orderCases, purchaseCases, airingCases, partyCases, financeCases, mediaCases})
            for (Case& c : part())
                all.push_back(std::move(c));
        return all;
    }();
    return cases;
}

// Both users are in the Admin group with every all-scope and cost flag set.
UserContext demoUser(const char* id, const char* name)
{
    UserContext u;
    u.userId = QString::fromUtf8(id);
    u.userName = QString::fromUtf8(name);
    u.groupId = QStringLiteral("Admin");
    u.today = QStringLiteral("20261217");
    u.allClients = u.allMarkets = u.allVendors = u.allMedia = u.allMediaTypes = u.allDayparts = true;
    u.costShowClient = u.costShowVendor = u.costChangeClient = u.costChangeVendor = true;
    return u;
}

class StaleRowsTest : public ::testing::TestWithParam<std::tuple<QString, size_t>> {
protected:
    ui::ScopedSeams seams;
};

// The steps run in order: begin, removeAndRedraw, snapshot, save, snapshot again. A fatal ASSERT
// inside a std::function returns only from that function, hence the HasFatalFailure checks. The
// closing newOrder by B shows that a new order still saves after the refused one.
TEST_P(StaleRowsTest, AStaleSaveReachesNoOtherRecord)
{
    const auto& [backend, index] = GetParam();
    const Case& c = allCases()[index];
    const std::unique_ptr<TestDb> data = TestDb::create(backend, true);
    // B opens a second connection with the TestDb's settings, so the two users work over separate
    // connections to the same data.
    Database other;
    ASSERT_TRUE(other.open(data->settings()));
    Users users{data->db(), other, demoUser("zhangwei", "张伟"), demoUser("lina", "李娜")};

    Story story = c.begin(users);
    if (HasFatalFailure())
        return;
    story.removeAndRedraw();
    if (HasFatalFailure())
        return;
    const QStringList before = story.otherRows();
    ASSERT_FALSE(before.isEmpty()) << "the other record has rows to compare";
    const Status saved = story.save();
    ASSERT_FALSE(saved.ok()) << "a stale save succeeded";
    // The kinds are compared as ints so gtest can print them, and the store's error text is shown
    // on a mismatch.
    EXPECT_EQ(int(saved.error().kind), int(story.refusedAs)) << saved.error().text.toStdString();
    EXPECT_EQ(story.otherRows(), before);
    // The next new order saves, showing only its own spots.
    const orders::OrderDocument next = newOrder(users.b, users.userB);
    EXPECT_FALSE(next.header.orderId.isEmpty());
}

// Makes one parameter per backend and case index: two backends and 30 cases would give 60 tests.
std::vector<std::tuple<QString, size_t>> params()
{
    std::vector<std::tuple<QString, size_t>> out;
    for (const QString& backend : backends())
        for (size_t i = 0; i < allCases().size(); ++i)
            out.emplace_back(backend, i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Db, StaleRowsTest, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<std::tuple<QString, size_t>>& i) {
                             // Test names join the backend and the case name with "_", so case
                             // names must be unique and valid in a gtest name.
                             return std::get<0>(i.param).toStdString() + "_" + allCases()[std::get<1>(i.param)].name;
                         });

} // namespace
