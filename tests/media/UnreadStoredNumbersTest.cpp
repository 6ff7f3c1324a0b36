// A stored extension length the program cannot read: shown as unread, and a
// save or a deletion that must give it back to its date's total is refused
// naming it, with nothing written.
#include "MediaFixture.h"
#include "media/data/ExtensionStore.h"
#include "platform/database/Dialect.h"
#include "platform/store/RecordTable.h"
#include "support/StoredValues.h"

#include <functional>

namespace k7::test {
namespace {

using namespace k7::media;

// Each test starts from one extension of 20 saved through the store for slot 1 on 20261214, so
// there is a stored length for the edit and delete cases to give back to that date's total.
class UnreadExtensionLength : public MediaDbTest {
protected:
    void SetUp() override
    {
        MediaDbTest::SetUp();
        addSlot(1, "TV1", "20261201", "20261231", "", 30);
        addCapacity(1, "20261214", 30);
        const ExtensionSaveResult r = ExtensionStore(db(), user()).save(0, 0, {"1", "20261214", "20"});
        // A failed ASSERT here ends only SetUp; the message prefers the save's issue text and
        // falls back to the error text.
        ASSERT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
        m_id = r.id;
    }
    QStringList everything()
    {
        // Both tables are read in a fixed order so that two snapshots compare equal unless a row
        // in either table was added, removed or changed.
        return rows("SELECT ID, Daypart_ID, \"date\", Length FROM s_Daypart_Append ORDER BY ID")
               + rows("SELECT Daypart_ID, \"date\", Length_Append FROM s_Daypart_Length ORDER BY Daypart_ID, \"date\"");
    }
    qint64 m_id = 0;
};

TEST_P(UnreadExtensionLength, ShownAsUnreadAndNeverGivenBackAsANumber)
{
    const QString refusal = unreadStateRefusal(QStringLiteral("扩版长度"));
    struct Case {
        const char* what;
        std::function<QString()> act;  // the message shown, empty when none
        QString expected;
    } cases[] = {
        {"shown",
         [&] {
             Extension e;
             // A failed load returns its own text, so it fails the comparison instead of passing
             // by chance.
             return ExtensionStore(db(), user()).load(m_id, e) ? heldText(e.length) : QStringLiteral("not loaded");
         },
         Money::unreadText()},
        {"edited",
         [&] {
             const ExtensionSaveResult r = ExtensionStore(db(), user()).save(m_id, 1, {"1", "20261214", "10"});
             if (r.saved)
                 return QString();
             // Only an issue on the Length field returns its message; an issue on any other field
             // falls back to the error text, which does not equal the refusal.
             return r.issue && r.issue->field == ExtensionField::Length ? r.issue->message : r.error.text;
         },
         refusal},
        {"deleted",
         [&] {
             DbError e;
             // A removal that succeeds returns an empty string, which never equals the refusal.
             return ExtensionStore(db(), user()).remove(m_id, 1, &e) ? QString() : e.text;
         },
         refusal},
    };
    // Every case runs inside eachUnreadWhole for this row's Length. Each case takes its own
    // snapshot first, so a refused edit or deletion that wrote anything fails the second check.
    eachUnreadWhole(db(), "s_Daypart_Append", "Length", QStringLiteral("ID = %1").arg(m_id), [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QStringList before = everything();
            EXPECT_EQ(c.act(), c.expected);
            EXPECT_EQ(everything(), before);
        }
    });
}

K7_DB_TEST_SUITE(UnreadExtensionLength);

} // namespace
} // namespace k7::test
