// The demo rows took no key from the allocator: their keys are counted, so
// the highest of them deleted before anything new is saved is not given to
// the next new record.
#include "platform/database/KeyAllocator.h"
#include "support/TestDb.h"

namespace k7::test {
namespace {

class DemoKeys : public DbTest {
protected:
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(DemoKeys);

TEST_P(DemoKeys, EveryTableKeyedByOneNumberIsCountedUpToItsHighestRow)
{
    std::vector<std::pair<QString, QString>> keys;
    ASSERT_TRUE(db().wholeNumberKeys(keys));
    int counted = 0;
    for (const auto& [table, column] : keys) {
        const qint64 top =
            db().scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Dialect::quote(column), table)).toLongLong();
        if (top <= 0 || table == "sys_key_counter")
            continue;
        ++counted;
        EXPECT_GE(db().scalar("SELECT Last_Key FROM sys_Key_Counter WHERE Table_Name = ? AND Column_Name = ?",
                              {table, column})
                      .toLongLong(),
                  top)
            << table.toStdString() << "." << column.toStdString();
    }
    EXPECT_GT(counted, 10) << "the demo's tables keyed by one number";
    // The highest opportunity deleted: the next one takes a number of its own.
    const qint64 top = db().scalar("SELECT MAX(ID) FROM crm_Client_Chance").toLongLong();
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client_Chance WHERE ID = ?", {top}));
    Transaction tx(db());
    EXPECT_EQ(KeyAllocator(db()).nextKey("crm_Client_Chance", "ID", nullptr), top + 1);
}

} // namespace
} // namespace k7::test
