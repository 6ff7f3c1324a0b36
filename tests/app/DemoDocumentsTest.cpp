// Every demo order and purchase order opens in its own window as the
// administrator, and with only its remark changed Ctrl+S saves it:
// "数据保存成功!", and nothing in the database changes but that remark, what
// every save stamps by rule and the activity log. A demo row that a window's
// checks refuse, or that a save would quietly change, fails here. A record
// whose window opens read-only takes no typing, and Ctrl+S says and writes
// nothing.
#include "core/DocumentWindow.h"
#include "core/PurchaseHooks.h"
#include "orders/OrderEditor.h"
#include "purchase/PurchaseEditor.h"
#include "purchase/data/PurchaseGeneration.h"
#include "schedule/OrderSpots.h"
#include "support/DbSnapshot.h"
#include "support/DemoAdmin.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace k7::test {
namespace {

using OpenDocument = std::function<std::unique_ptr<core::DocumentWindow>(const QString& key)>;

// A kind of document: the rows of its table that the demo holds, the window
// that opens one, and the column its remark box writes.
struct DocumentKind {
    const char* name;
    const char* table;
    const char* key;
    const char* remark;
    const char* caption;  // the remark box's name
    OpenDocument open;
    // Columns a save writes by its own rule besides the remark.
    std::vector<SnapshotStamp> stamps;
    // The records whose window opens read-only: a condition on the table,
    // the number of the last workflow step bound to each "?".
    const char* readOnly;
};

bool isReadOnlyTextBox(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->isReadOnly();
    return static_cast<const QPlainTextEdit*>(box)->isReadOnly();
}

class DemoDocuments : public AdminOnDemo {
protected:
    void SetUp() override
    {
        AdminOnDemo::SetUp();
        // As the program wires its windows: the spot grid and the totals in
        // the order window, the purchase orders following an order's save.
        m_purchaseHooks = core::purchaseHooks();
        schedule::plugIntoOrderWindows();
        purchase::installPurchaseHooks();
    }
    void TearDown() override
    {
        orders::OrderEditor::scheduleHook() = nullptr;
        orders::OrderEditor::totalsHook() = nullptr;
        core::purchaseHooks() = m_purchaseHooks;
        AdminOnDemo::TearDown();
    }

private:
    core::PurchaseHooks m_purchaseHooks;
};
K7_DB_TEST_SUITE(DemoDocuments);

TEST_P(DemoDocuments, EveryDocumentSavesWithOnlyItsRemarkChanged)
{
    const DocumentKind kinds[] = {
        // An order is read-only while locked or no longer active. Its save
        // stamps who saved it and when, and from the step before the slot
        // audit on approves the unaudited lines on slots that need no audit
        // or that audit themselves while they have room.
        {"广告订单", "ad_Order", "Order_ID", "Remark", "注意事项",
         [](const QString& key) { return std::make_unique<orders::OrderEditor>(orders::OrderOpen{key}); },
         {{"ad_Order", "Modify_User", "admin"}, {"ad_Order", "Modify_Date", "20261215"},
          {"ad_Order_Detail", "Daypart_Flag", "1"}},
         "Lock_Status <> 0 OR Is_Active = 0"},
        // A purchase order is read-only while its order is no longer active
        // or stands at the last step; its save stamps nothing.
        {"媒介订单", "ad_Purchase", "Purchase_ID", "Remark", "备注",
         [](const QString& key) { return std::make_unique<purchase::PurchaseEditor>(key, 0); },
         {},
         "Order_ID IN (SELECT Order_ID FROM ad_Order WHERE Is_Active = 0 OR Order_Status = ?)"},
    };
    const int lastStep = int(session().strFlowTitle.size()) - 1;
    ASSERT_GT(lastStep, 0) << "the demo has no workflow";
    const QString typed = QStringLiteral("已核");
    const QStringList names = snapshotTables(db());
    DbSnapshot before = snapshotOf(db(), names);
    for (const DocumentKind& k : kinds) {
        Recordset keys;
        ASSERT_TRUE(db().select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(k.key, k.table), {}, keys));
        EXPECT_GT(keys.size(), 0) << k.name << ": the demo holds none";
        int readOnlyCount = 0;
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = keys.text(i, 0);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(k.name), key).toStdString());
            const QString where = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.remark, k.table, k.key);
            const QString remark = db().scalar(where, {keys.value(i, 0)}).toString();
            QVariantList params{keys.value(i, 0)};
            params.append(QVariantList(QString::fromLatin1(k.readOnly).count(u'?'), lastStep));
            const QString readOnlyWhere = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND (%3)");
            const bool readOnly = db().scalar(readOnlyWhere.arg(k.table, k.key, k.readOnly), params).toInt() > 0;
            readOnlyCount += readOnly ? 1 : 0;
            seams.messages.clear();
            {
                std::unique_ptr<core::DocumentWindow> w = k.open(key);
                w->show();
                EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
                EXPECT_EQ(w->isDocumentReadOnly(), readOnly);
                QWidget* box = textBoxNamed(*w, QString::fromUtf8(k.caption));
                if (!box) {
                    ADD_FAILURE() << "no " << k.caption;
                    continue;
                }
                EXPECT_EQ(isReadOnlyTextBox(box), readOnly);
                // An input method commits only into a box that takes one:
                // a read-only box takes none.
                EXPECT_EQ(box->testAttribute(Qt::WA_InputMethodEnabled), !readOnly);
                if (box->testAttribute(Qt::WA_InputMethodEnabled))
                    typeAtEnd(box, typed);
                else
                    box->setFocus();
                QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(seams.messages.texts(), readOnly ? QStringList{} : QStringList{"数据保存成功!"});
                EXPECT_FALSE(w->isChanged());
            }
            DbSnapshot after = snapshotOf(db(), names);
            if (readOnly) {
                EXPECT_EQ(unexpectedChanges(before, after, {}, {}, {}), QStringList{}) << "a read-only window wrote";
                before = std::move(after);
                continue;
            }
            EXPECT_EQ(db().scalar(where, {keys.value(i, 0)}).toString(), remark + typed);
            EXPECT_EQ(unexpectedChanges(before, after, QString::fromLatin1(k.table), QString::fromLatin1(k.remark),
                                        k.stamps),
                      QStringList{});
            before = std::move(after);
        }
        // Both states stand in the demo, so both paths are walked.
        EXPECT_GT(readOnlyCount, 0) << k.name << ": none opens read-only";
        EXPECT_LT(readOnlyCount, keys.size()) << k.name << ": none can be saved";
    }
}

// Every order the window may save, its lines and spots written anew as a
// change of them writes them: the demo holds them as the editor writes them,
// so the rows come out as they were.
TEST_P(DemoDocuments, EveryOrdersLinesAndSpotsAreStoredAsTheEditorWritesThem)
{
    QStringList names = snapshotTables(db());
    // The spots pass through a work table keyed by a number the allocator
    // counts anew at each save.
    names.removeAll(QStringLiteral("sys_key_counter"));
    DbSnapshot before = snapshotOf(db(), names);
    const QStringList ids = rows("SELECT Order_ID FROM ad_Order WHERE Lock_Status = 0 AND Is_Active = 1 ORDER BY Order_ID");
    EXPECT_GT(ids.size(), 0);
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        seams.messages.clear();
        {
            orders::OrderEditor w(orders::OrderOpen{id});
            w.show();
            ASSERT_FALSE(w.isDocumentReadOnly());
            w.markLinesChanged();
            w.markSpotsChanged();
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(seams.messages.texts(), QStringList{"数据保存成功!"});
        }
        DbSnapshot after = snapshotOf(db(), names);
        EXPECT_EQ(unexpectedChanges(before, after, {}, {},
                                    {{"ad_Order", "Modify_User", "admin"}, {"ad_Order", "Modify_Date", "20261215"},
                                     {"ad_Order_Detail", "Daypart_Flag", "1"}}),
                  QStringList{});
        before = std::move(after);
    }
}

} // namespace
} // namespace k7::test
