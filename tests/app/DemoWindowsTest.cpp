// The demo's other saved windows, each used as the administrator: the time
// slots of every medium, the extensions, the system settings, the workflow,
// the media type classes, the lookup lists, and the schedule groups and
// contracts of the order list. With one remark-like field changed each
// saves with its own success text, and nothing in the database changes but
// that field, what the save keeps in step by rule and the activity log. A
// demo row that a window refuses, or that its save would quietly rewrite,
// fails here.
#include "admin/FlowEditor.h"
#include "admin/LookupCatalogue.h"
#include "admin/MediaTypeWindow.h"
#include "admin/SystemDialog.h"
#include "core/Rights.h"
#include "dialogs/SummariesEditor.h"
#include "media/ResourceDialogs.h"
#include "media/TimeSlotWindow.h"
#include "orderlist/OrderContractDialog.h"
#include "orderlist/OrderGroupDialog.h"
#include "platform/database/Dialect.h"
#include "platform/grid/Grid.h"
#include "support/DbSnapshot.h"
#include "support/DemoAdmin.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

namespace k7::test {
namespace {

const QString kTyped = QStringLiteral("已核");
const QString kSaved = QStringLiteral("修改保存成功!");

// Puts a whole date over what a date box holds, as typed on the keyboard.
void typeDate(QDateEdit* box, const QDate& date)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, date.toString(QStringLiteral("yyyyMMdd")));
}

// The grid row whose `key` column shows `value`; -1 when none does.
int rowOf(const grid::Grid& g, const QString& key, const QString& value)
{
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.text(r, key) == value)
            return r;
    return -1;
}

class DemoWindows : public AdminOnDemo {
protected:
    void SetUp() override
    {
        AdminOnDemo::SetUp();
        tables = snapshotTables(db());
        before = snapshotOf(db(), tables);
    }
    // The rights the menu command of `program` leaves for its window.
    void openedFrom(const char* program)
    {
        session().strRights = core::GetProgramRights(QString::fromLatin1(program));
        ASSERT_EQ(session().strRights, QStringLiteral("1111")) << program;
    }
    QString text(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toString();
    }
    // What changed since the last look beyond `column` of one row of
    // `table`, the columns kept in step by rule and the activity log.
    QStringList changedBesides(const char* table, const char* column, const std::vector<SnapshotStamp>& stamps = {})
    {
        DbSnapshot after = snapshotOf(db(), tables);
        QStringList out = unexpectedChanges(before, after, QString::fromLatin1(table), QString::fromLatin1(column), stamps);
        before = std::move(after);
        return out;
    }

    QStringList tables;
    DbSnapshot before;
};
K7_DB_TEST_SUITE(DemoWindows);

// Every slot and page of every medium, each saved alone with its remark
// cell changed. The save checks every row it shows (all of them, active or
// not) and rewrites the slot's row whole from its cells; a remark leaves its
// capacity per date as it is.
TEST_P(DemoWindows, EverySlotSavesWithOnlyItsRemarkChanged)
{
    openedFrom("Time");
    media::TimeSlotWindow w;
    w.show();
    w.filterBox()->setCurrentIndex(w.filterBox()->findText(QStringLiteral("全部")));
    grid::Grid* media = w.mediaList();
    const QStringList managed = rows("SELECT DISTINCT Media_ID FROM s_Daypart ORDER BY Media_ID");
    EXPECT_GT(managed.size(), 0) << "the demo holds no slots";
    for (const QString& medium : managed) {
        SCOPED_TRACE(medium.toStdString());
        const int m = rowOf(*media, QStringLiteral("Media_ID"), medium);
        ASSERT_GE(m, 0) << "not listed";
        media->setCurrentCell(m, media->columnByKey(QStringLiteral("Media_Name")));
        grid::Grid* g = w.slotGrid();
        const QStringList dayparts =
            rows("SELECT Daypart_ID FROM s_Daypart WHERE Media_ID = ? ORDER BY Daypart_ID", {medium});
        ASSERT_EQ(g->rowCount(), dayparts.size() + 1);  // and the blank entry row
        EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
        for (const QString& slot : dayparts) {
            SCOPED_TRACE(slot.toStdString());
            const int r = rowOf(*g, QStringLiteral("Daypart_ID"), slot);
            ASSERT_GE(r, 0);
            const QString remark = text("SELECT Remark FROM s_Daypart WHERE Daypart_ID = ?", {slot});
            ASSERT_TRUE(typeIntoCell(*g, r, QStringLiteral("Remark"), remark + kTyped));
            QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            seams.messages.clear();
            EXPECT_FALSE(w.hasChanges());
            EXPECT_EQ(text("SELECT Remark FROM s_Daypart WHERE Daypart_ID = ?", {slot}), remark + kTyped);
            EXPECT_EQ(changedBesides("s_Daypart", "Remark"), QStringList{});
        }
    }
}

// Every extension saved with its length one more: the extension takes it,
// and the total of its slot and date (kept the sum of the date's extensions
// by every save) rises by one, the only other change.
TEST_P(DemoWindows, EveryExtensionSavesWithOnlyItsLengthChanged)
{
    const QString date = Dialect::quote(QStringLiteral("Date"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L.Daypart_ID, L.%1, L.Length_Append FROM s_Daypart_Length L "
                                  "WHERE L.Length_Append <> COALESCE((SELECT SUM(A.Length) FROM s_Daypart_Append A "
                                  "WHERE A.Daypart_ID = L.Daypart_ID AND A.%1 = L.%1), 0)")
                       .arg(date)),
              QStringList{})
        << "totals that are not the sums of their extensions";
    // The total of an extension's slot and date.
    const QString total = QStringLiteral("SELECT L.Length_Append FROM s_Daypart_Length L INNER JOIN s_Daypart_Append A "
                                         "ON A.Daypart_ID = L.Daypart_ID AND A.%1 = L.%1 WHERE A.ID = ?")
                              .arg(date);
    const QStringList ids = rows("SELECT ID FROM s_Daypart_Append ORDER BY ID");
    EXPECT_GT(ids.size(), 0) << "the demo holds no extensions";
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const qint64 length = text("SELECT Length FROM s_Daypart_Append WHERE ID = ?", {id}).toLongLong();
        const qint64 sum = text(total, {id}).toLongLong();
        seams.messages.clear();
        {
            media::ExtensionDialog d(RecordRequest::edit(id));
            d.show();
            EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
            d.lengthBox()->setFocus();
            d.lengthBox()->selectAll();
            typeText(d.lengthBox(), QString::number(length + 1));
            d.okButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(text("SELECT Length FROM s_Daypart_Append WHERE ID = ?", {id}).toLongLong(), length + 1);
        EXPECT_EQ(text(total, {id}).toLongLong(), sum + 1);
        const QByteArray raised = QByteArray::number(sum + 1);
        EXPECT_EQ(changedBesides("s_Daypart_Append", "Length", {{"s_Daypart_Length", "Length_Append", raised.constData()}}),
                  QStringList{});
    }
}

// The settings row saved with the caption of the clients' first own item
// changed: the other values go back as they were, the stored passwords kept.
TEST_P(DemoWindows, TheSettingsSaveWithOnlyACaptionChanged)
{
    openedFrom("System");
    const QString caption = text("SELECT P1 FROM sys_System");
    admin::SystemDialog d(session().strRights);
    d.show();
    EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
    ASSERT_TRUE(d.isEditable());
    typeAtEnd(d.field(0), kTyped);
    d.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("系统设置成功更改,请退出系统,以应用新的设置!")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(text("SELECT P1 FROM sys_System"), caption + kTyped);
    EXPECT_EQ(changedBesides("sys_System", "P1"), QStringList{});
}

// Every step of the workflow saved with its remark changed: the save
// replaces the steps and their participant lists with what it read.
TEST_P(DemoWindows, EveryWorkflowStepSavesWithOnlyItsRemarkChanged)
{
    openedFrom("Flow");
    const QStringList steps = rows("SELECT Item FROM sys_Flow ORDER BY Item");
    EXPECT_GT(steps.size(), 1) << "the demo's workflow";
    for (int r = 0; r < steps.size(); ++r) {
        SCOPED_TRACE(steps[r].toStdString());
        const QString remark = text("SELECT Remark FROM sys_Flow WHERE Item = ?", {steps[r]});
        seams.messages.clear();
        {
            admin::FlowEditor d(session().strRights);
            d.show();
            EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
            ASSERT_EQ(d.stepGrid()->rowCount(), steps.size());
            ASSERT_TRUE(typeIntoCell(*d.stepGrid(), r, QStringLiteral("Remark"), remark + kTyped));
            d.okButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(text("SELECT Remark FROM sys_Flow WHERE Item = ?", {steps[r]}), remark + kTyped);
        EXPECT_EQ(changedBesides("sys_Flow", "Remark"), QStringList{});
    }
}

// Every media type, class and page category saved with its name changed,
// each on its own page under the entries above it.
TEST_P(DemoWindows, EveryMediaTypeClassSavesWithOnlyItsNameChanged)
{
    struct Level {
        const char* table;
        const char* key;
        const char* name;
        const char* parent;  // the column naming the entry above
    };
    const Level levels[3] = {
        {"m_Media_Type1", "Media_Type1", "Media_Type_Name1", nullptr},
        {"m_Media_Type2", "Media_Type2", "Media_Type_Name2", "Media_Type1"},
        {"m_Media_Type3", "Media_Type3", "Media_Type_Name3", "Media_Type2"},
    };
    admin::MediaTypeWindow w;
    w.show();
    // Makes `key` of `level` the current entry, the entries above it chosen
    // page by page as a user does.
    const std::function<int(int, const QString&)> show = [&](int level, const QString& key) -> int {
        if (level > 0) {
            const Level& l = levels[level];
            const QString up = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                        .arg(QLatin1String(l.parent), QLatin1String(l.table), QLatin1String(l.key)),
                                    {key});
            const int above = show(level - 1, up);
            if (above < 0)
                return -1;
        }
        w.tabs()->setCurrentIndex(level);
        grid::Grid* g = w.levelGrid(level);
        const int r = rowOf(*g, QLatin1String(levels[level].key), key);
        if (r >= 0)
            g->setCurrentCell(r, g->columnByKey(QLatin1String(levels[level].name)));
        return r;
    };
    int entries = 0;
    for (int level = 0; level < 3; ++level) {
        const Level& l = levels[level];
        const QStringList keys =
            rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(l.key), QLatin1String(l.table)));
        entries += int(keys.size());
        for (const QString& key : keys) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(l.table), key).toStdString());
            const QString where = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(QLatin1String(l.name), QLatin1String(l.table), QLatin1String(l.key));
            const QString name = text(where, {key});
            w.tabs()->setCurrentIndex(0);
            const int r = show(level, key);
            ASSERT_GE(r, 0) << "not shown";
            EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
            ASSERT_TRUE(typeIntoCell(*w.levelGrid(level), r, QLatin1String(l.name), name + kTyped));
            w.saveButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            seams.messages.clear();
            EXPECT_FALSE(w.isChanged());
            EXPECT_EQ(text(where, {key}), name + kTyped);
            EXPECT_EQ(changedBesides(l.table, l.name), QStringList{});
        }
    }
    EXPECT_GT(entries, 0) << "the demo holds no media type classes";
}

// Every lookup list of both catalogues opened from its catalogue and saved
// with its first value changed: the list is written again as it stood. A
// list the editor cannot rewrite without losing columns opens read-only.
TEST_P(DemoWindows, EveryLookupListSavesWithOnlyOneValueChanged)
{
    const struct {
        int kind;
        const char* program;
    } catalogues[] = {{0, "Summary"}, {1, "Summary1"}};
    int edited = 0;
    for (const auto& c : catalogues) {
        SCOPED_TRACE(c.program);
        openedFrom(c.program);
        admin::LookupCatalogue w(c.kind);
        w.show();
        QTest::keyClick(w.grid()->view(), Qt::Key_F5);
        const QStringList listed = rows("SELECT Table_ID FROM sys_T_Table WHERE Kind = ? ORDER BY Table_ID", {c.kind});
        ASSERT_EQ(w.grid()->rowCount(), listed.size());
        for (const QString& table : listed) {
            SCOPED_TRACE(table.toStdString());
            Recordset values;
            ASSERT_TRUE(db().select(QStringLiteral("SELECT * FROM %1").arg(table), {}, values));
            const bool whole = values.fieldCount() == 1;
            const QString column = values.fieldName(0);
            const QString first = values.empty() ? QString() : values.text(0, 0);
            const int listedAt = rowOf(*w.grid(), QStringLiteral("Table_ID"), table);
            ASSERT_GE(listedAt, 0);
            w.grid()->setCurrentCell(listedAt, 1);
            seams.messages.clear();
            bool opened = false, readOnly = false;
            QTimer::singleShot(0, [&] {
                auto* editor = qobject_cast<dialogs::SummariesEditor*>(QApplication::activeModalWidget());
                if (!editor)
                    return;
                opened = true;
                readOnly = editor->isReadOnly();
                grid::Grid* list = editor->list();
                if (readOnly || first.isEmpty() || list->text(0, 1) != first) {
                    editor->cancelButton()->click();
                    return;
                }
                EXPECT_TRUE(typeIntoCell(*list, 0, QStringLiteral("Value"), first + kTyped));
                editor->okButton()->click();
                // A refused save keeps it open: closed without the question.
                if (editor->isVisible())
                    editor->done(QDialog::Rejected);
            });
            QTest::keyClick(w.grid()->view(), Qt::Key_O, Qt::ControlModifier);
            QApplication::processEvents();
            ASSERT_TRUE(opened);
            if (!whole) {
                // Its further columns would be lost: read, never rewritten.
                EXPECT_TRUE(readOnly);
                EXPECT_EQ(changedBesides("", ""), QStringList{});
                continue;
            }
            EXPECT_FALSE(readOnly);
            if (first.isEmpty()) {
                EXPECT_EQ(changedBesides("", ""), QStringList{}) << "an empty list";
                continue;
            }
            ++edited;
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {first + kTyped}),
                      QStringLiteral("1"));
            EXPECT_EQ(changedBesides(table.toLatin1().constData(), column.toLatin1().constData()), QStringList{});
        }
    }
    EXPECT_GT(edited, 0) << "no lookup list holds a value";
}

// Every schedule group saved with its period one day longer: the group
// takes it, and the copies of its members' lines come out as they were.
TEST_P(DemoWindows, EveryScheduleGroupSavesWithOnlyItsPeriodChanged)
{
    const QStringList groups = rows("SELECT Group_ID FROM ad_Group ORDER BY Group_ID");
    EXPECT_GT(groups.size(), 0) << "the demo holds no schedule groups";
    for (const QString& id : groups) {
        SCOPED_TRACE(id.toStdString());
        const QDate end = QDate::fromString(text("SELECT End_Date FROM ad_Group WHERE Group_ID = ?", {id}),
                                            QStringLiteral("yyyyMMdd"));
        ASSERT_TRUE(end.isValid());
        seams.messages.clear();
        {
            orderlist::OrderGroupDialog d(true, id);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
            EXPECT_EQ(d.members()->rowCount(),
                      text("SELECT COUNT(*) FROM ad_Order WHERE Group_ID = ?", {id}).toInt());
            typeDate(d.endBox(), end.addDays(1));
            d.okButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("排期组信息设置成功!")});
            EXPECT_TRUE(d.saved());
        }
        const QByteArray later = end.addDays(1).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        EXPECT_EQ(text("SELECT End_Date FROM ad_Group WHERE Group_ID = ?", {id}), QString::fromLatin1(later));
        EXPECT_EQ(changedBesides("ad_Group", "End_Date"), QStringList{});
    }
}

// Every order's contract saved with its remark changed: the milestones and
// their dates go back as they were.
TEST_P(DemoWindows, EveryOrderContractSavesWithOnlyItsRemarkChanged)
{
    const QStringList orders = rows("SELECT Order_ID FROM ad_Order ORDER BY Order_ID");
    EXPECT_GT(orders.size(), 0) << "the demo holds no orders";
    for (const QString& id : orders) {
        SCOPED_TRACE(id.toStdString());
        const QString remark = text("SELECT Contract_Remark FROM ad_Order WHERE Order_ID = ?", {id});
        seams.messages.clear();
        {
            orderlist::OrderContractDialog d(id);
            d.show();
            EXPECT_EQ(seams.messages.texts(), QStringList{}) << "on opening";
            typeAtEnd(d.remarkBox(), kTyped);
            d.okButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{kSaved});
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(text("SELECT Contract_Remark FROM ad_Order WHERE Order_ID = ?", {id}), remark + kTyped);
        EXPECT_EQ(changedBesides("ad_Order", "Contract_Remark"), QStringList{});
    }
}

} // namespace
} // namespace k7::test
