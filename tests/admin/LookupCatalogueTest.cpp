// The two lookup catalogue windows over sys_T_Table, on both databases:
// each lists its own kind, a header sort survives F5, Open follows the
// rights into the summaries editor, and kind 1 logs where the editor does.
#include "admin/LookupCatalogue.h"
#include "admin/Registration.h"
#include "core/Hooks.h"
#include "core/WindowRegistry.h"
#include "dialogs/SummariesEditor.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::admin;

namespace {

// Keeps what a folder registers, as the command router would.
class Registry : public core::WindowRegistry {
public:
    // Only setWindow records anything, keyed by window name. The other registrations are ignored,
    // and owner is null.
    void setWindow(const QString& name, Factory make) override { factories.insert(name, std::move(make)); }
    void setOpener(const QString&, std::function<void()>) override {}
    void setGenericList(std::function<QWidget*(const QString&)>) override {}
    QWidget* owner() const override { return nullptr; }
    QHash<QString, Factory> factories;
};

// Collects each row's text under the column key, in the grid's current row order.
QStringList column(const grid::Grid* g, const QString& key)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

// What the editor showed when an action opened it (closed at once).
struct EditorSeen {
    // Set only when a SummariesEditor was the active modal widget as the timer fired.
    bool opened = false;
    bool readOnly = false;
    QString title;
    // The editor's non-empty texts in column 1, in row order.
    QStringList values;
};

// The timer is queued before the action. If the action opens a modal editor, the timer fires
// inside its loop, records what it shows, and clicks cancel so the action returns. The lambda
// holds a copy of the shared pointer, and the struct it fills is the one returned.
EditorSeen openEditor(const std::function<void()>& action)
{
    auto seen = std::make_shared<EditorSeen>();
    QTimer::singleShot(0, [seen] {
        auto* editor = qobject_cast<dialogs::SummariesEditor*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        seen->opened = true;
        seen->readOnly = editor->isReadOnly();
        seen->title = editor->windowTitle();
        for (int r = 0; r < editor->list()->rowCount(); ++r)
            if (!editor->list()->text(r, 1).isEmpty())
                seen->values << editor->list()->text(r, 1);
        editor->cancelButton()->click();
    });
    action();
    QApplication::processEvents();  // a timer left over when nothing opened
    return *seen;
}

} // namespace

// Three kind-0 catalogue rows and one kind-1 row. t_Client_Level gets two values and
// t_Client_Source is emptied.
class Catalogues : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        ASSERT_TRUE(db().exec("DELETE FROM sys_T_Table"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Remark, Kind) VALUES "
                              "('t_Client_Type', '客户类型', '', 0), ('t_Client_Level', '客户级别', '等级', 0), "
                              "('t_Client_Kind', '性质', 'x', 0), ('t_Client_Source', '客户来源', '来源', 1)"));
        ASSERT_TRUE(db().exec("DELETE FROM t_Client_Level"));
        ASSERT_TRUE(db().exec("DELETE FROM t_Client_Source"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Client_Level (Client_Level) VALUES ('A级'), ('B级')"));
    }
    void TearDown() override
    {
        // Clears the showLog hook so that a test's lambda, which captures its locals by reference,
        // is not called after the test ends.
        core::hooks().showLog = nullptr;
        test::DbTest::TearDown();
    }
    // Registers the windows into a fresh Registry and builds the named one with a null parent. The
    // caller owns the result.
    std::unique_ptr<LookupCatalogue> make(const char* name)
    {
        Registry registry;
        registerWindows(registry);
        auto* w = qobject_cast<LookupCatalogue*>(registry.factories.value(name)(nullptr));
        EXPECT_NE(w, nullptr) << name;
        return std::unique_ptr<LookupCatalogue>(w);
    }
    int logRows(const QString& program, const QString& key, const QString& action)
    {
        // The Key column name goes through Dialect::quote so the same query runs on both
        // databases.
        return db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID=? AND " + Dialect::quote("Key") +
                               "=? AND Action_Name=?",
                           {program, key, action}).toInt();
    }
};
K7_DB_TEST_SUITE(Catalogues);

TEST_P(Catalogues, EachMenuWindowListsItsOwnKind)
{
    // Rows come in Table_ID order, Kind, Level, Type, not in insert order; the remarks follow that
    // order.
    const struct { const char* name; const char* title; int kind; QStringList ids; QStringList remarks; } cases[] = {
        {"frm0803", "常用摘要", 0, {"t_Client_Kind", "t_Client_Level", "t_Client_Type"}, {"x", "等级", ""}},
        {"frm0804", "系统分类定义", 1, {"t_Client_Source"}, {"来源"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = make(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->kind(), c.kind);
        EXPECT_EQ(column(w->grid(), "Table_ID"), c.ids);
        EXPECT_EQ(column(w->grid(), "Remark"), c.remarks);
        EXPECT_EQ(w->grid()->headerText(0, w->grid()->columnByKey("Remark")), "备注");
    }
}

// In the main window the catalogue opens maximized, its first two columns a
// quarter and 30 % of the grid's width.
TEST_P(Catalogues, OpensMaximizedWithSharedColumns)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto w = make("frm0804");
    // Ownership passes to the MDI area, which reparents the widget into its subwindow.
    auto* window = w.release();
    QMdiSubWindow* frame = area.addSubWindow(window);
    frame->show();
    QApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
    const int width = window->grid()->width();
    // The grid must nearly fill the 1000-pixel maximized area before the shares are checked. For
    // example, at 960 the two columns are 240 and 288.
    EXPECT_GT(width, 900);
    EXPECT_EQ(window->grid()->columnWidth(window->grid()->columnByKey("Table_ID")), qRound(width * 0.25));
    EXPECT_EQ(window->grid()->columnWidth(window->grid()->columnByKey("Table_Name")), qRound(width * 0.3));
}

// A header click sorts the rows; F5 then reads in that order, new rows included.
TEST_P(Catalogues, HeaderSortThenRefreshKeepsTheOrder)
{
    auto w = make("frm0803");
    const struct { const char* key; Qt::SortOrder order; const char* sql; } cases[] = {
        {"Table_Name", Qt::DescendingOrder, "ORDER BY Table_Name DESC"},
        {"Remark", Qt::AscendingOrder, "ORDER BY Remark ASC"},
    };
    // One new row per case, so after the second case the window lists 3 + 2 rows.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        w->grid()->sortByColumn(w->grid()->columnByKey(c.key), c.order);
        ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Remark, Kind) VALUES (?, ?, ?, 0)",
                              {QString("t_New%1").arg(added), QString("新%1").arg(added), QString("备%1").arg(added)}));
        ++added;
        QTest::keyClick(w->grid()->view(), Qt::Key_F5);
        Recordset rs;
        // The database sorts with the same ORDER BY, so after F5 the grid must show exactly that
        // order, new row included.
        ASSERT_TRUE(db().select(QString("SELECT Table_ID FROM sys_T_Table WHERE Kind=0 ") + c.sql, {}, rs));
        QStringList expected;
        for (int i = 0; i < rs.size(); ++i)
            expected << rs.text(i, 0);
        EXPECT_EQ(column(w->grid(), "Table_ID"), expected);
        EXPECT_EQ(expected.size(), 3 + added);
    }
}

TEST_P(Catalogues, OpenFollowsTheRightsIntoTheEditor)
{
    // Rights digits are in Change, Read, Print, Lock order.
    const struct { const char* rights; bool opens; bool readOnly; } cases[] = {
        {"0100", true, true},    // Read alone: the editor only shows
        {"0110", true, true},
        {"1100", true, false},   // Change wins over Read
        {"1000", true, false},
        {"0010", false, false},  // Print alone opens nothing, silently
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        session().strRights = c.rights;
        auto w = make("frm0803");
        // Row 1 is t_Client_Level in Table_ID order.
        w->grid()->setCurrentCell(1, 1);
        ASSERT_EQ(w->currentKey(), "t_Client_Level");
        const EditorSeen seen = openEditor([&] { QTest::keyClick(w->grid()->view(), Qt::Key_O, Qt::ControlModifier); });
        EXPECT_EQ(seen.opened, c.opens);
        // No case shows a message, including the one with Print alone.
        EXPECT_TRUE(seams.messages.shown.empty());
        if (!c.opens)
            continue;
        EXPECT_EQ(seen.readOnly, c.readOnly);
        // The title is the window title, a dash, and the table's name.
        EXPECT_EQ(seen.title, "常用摘要-客户级别");
        // The editor lists the values stored in the lookup table.
        EXPECT_EQ(seen.values, (QStringList{"A级", "B级"}));
    }
}

TEST_P(Catalogues, EnterDoubleClickAndMenuOpenTheCurrentRowOnly)
{
    auto w = make("frm0803");
    // Row 2 is t_Client_Type.
    w->grid()->setCurrentCell(2, 1);
    EXPECT_TRUE(openEditor([&] { QTest::keyClick(w->grid()->view(), Qt::Key_Return); }).title.endsWith("客户类型"));
    w->show();
    QTableView* view = w->grid()->view();
    const QPoint second = view->visualRect(view->model()->index(1, 1)).center();
    EXPECT_TRUE(openEditor([&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second); }).title.endsWith("客户级别"));
    QMenu* menu = w->gridMenu();
    w->grid()->setCurrentCell(0, 1);
    EXPECT_TRUE(openEditor([&] { menu->findChild<QAction*>("mnuEdit")->trigger(); }).title.endsWith("性质"));

    // No current row: a message, no editor.
    w->grid()->view()->setCurrentIndex(QModelIndex());
    ASSERT_LT(w->grid()->currentRow(), 0);
    EXPECT_FALSE(openEditor([&] { menu->findChild<QAction*>("mnuEdit")->trigger(); }).opened);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "请选择要编辑的记录!");
    // The message carries the window's title and an information icon.
    EXPECT_EQ(seams.messages.shown[0].title, "常用摘要");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Information);

    // A kind without rows: Ctrl+O does nothing at all.
    seams.messages.clear();
    // The kind-1 window now opens with no rows.
    ASSERT_TRUE(db().exec("DELETE FROM sys_T_Table WHERE Kind=1"));
    auto empty = make("frm0804");
    EXPECT_FALSE(openEditor([&] { QTest::keyClick(empty->grid()->view(), Qt::Key_O, Qt::ControlModifier); }).opened);
    EXPECT_TRUE(seams.messages.shown.empty());
}

// The editor logs under "Summary"; the system categories' print row and
// log viewer use that program too, so the viewer lists the editor's rows.
TEST_P(Catalogues, SystemCategoriesLogWhereTheEditorDoes)
{
    QString viewed, viewedKey;
    // Stands in for the log viewer by recording the program and key it is asked to show.
    core::hooks().showLog = [&](QWidget*, const QString& program, const QString& key) {
        viewed = program;
        viewedKey = key;
    };
    ASSERT_TRUE(db().exec("INSERT INTO t_Client_Source (Client_Source) VALUES ('展会')"));
    auto w = make("frm0804");
    w->grid()->setCurrentCell(0, 1);
    const EditorSeen seen = openEditor([&] { QTest::keyClick(w->grid()->view(), Qt::Key_O, Qt::ControlModifier); });
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.values, QStringList{"展会"});
    // Opening the editor logs one "浏览" row under Summary, keyed by the table.
    EXPECT_EQ(logRows("Summary", "t_Client_Source", "浏览"), 1);

    // Ctrl+L asks the log viewer for the Summary program, keyed by the current table.
    QTest::keyClick(w->grid()->view(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(viewed, "Summary");
    EXPECT_EQ(viewedKey, "t_Client_Source");

    QTest::keyClick(w->grid()->view(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P logs its print row under Summary with an empty key, and nothing under Summary1.
    EXPECT_EQ(logRows("Summary", "", "打印"), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID='Summary1'").toInt(), 0);
}
