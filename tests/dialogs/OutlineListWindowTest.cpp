// The outline query frame over a small shelf window on both databases: its
// key table, the detail that follows the current row, nodes read once on
// their first expansion and the outline folded to a level.
#include "core/Hooks.h"
#include "dialogs/OutlineListWindow.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace k7;
using namespace k7::dialogs;

namespace {

using K = core::ToolbarKey;

// Tables of kind 0 are the top rows; each node reads the tables of the next
// kind as its children: kind 1 rows are nodes again, kind 2 rows are leaves.
class Shelf : public OutlineListWindow {
public:
    // The default window leaves plain Delete unbound and counts its detail as shown, so a row
    // change loads the detail at once. load() runs last, after columns, query, order and key
    // columns are set, and it ends in readList below, which is why the placeholders exist as soon
    // as the constructor returns.
    explicit Shelf(bool ownDelete = false, bool detailOnView = true) : m_detailOnView(detailOnView)
    {
        setWindowTitle(QStringLiteral("书架"));
        setProgramId(QStringLiteral("Shelf"));
        using grid::twips;
        setListColumns({{.key = "Table_ID", .headers = {QStringLiteral("表代号")}, .width = twips(1200)},
                        {.key = "Table_Name", .headers = {QStringLiteral("表名称")}, .width = twips(1500)}});
        grid()->setOutlineColumn(1);
        // The top query lists only kind 0 tables, which with the fixture's rows are A and B; every
        // deeper row comes from readChildren.
        setQuery(SqlFragment("Select Table_ID, Table_Name From sys_T_Table"), SqlFragment("Where Kind=? ", {0}));
        setOrderBy({{"Table_ID", "Table_ID"}});
        setOrder(QStringLiteral("Table_ID"));
        setKeyColumn(QStringLiteral("Table_ID"));
        // Log lookups pass the name rather than the key, so Ctrl+L on B hands the hook 乙, not B.
        setLogKeyColumn(QStringLiteral("Table_Name"));
        // Plain Delete is bound only on request, so the default Shelf shows that a key missing
        // from the window's table does nothing.
        if (ownDelete)
            addKey({Qt::Key_Delete, KeyTable::Plain, {3}, KeyAction::Command, K::Delete});
        load();
    }
    // Every command that reached runCommand, in order, including those not passed on to the base.
    QList<K> commands;
    QStringList reads;       // the key of each node read
    QList<int> detailLoads;  // the row of each detail load
    bool deleted = false;

protected:
    // Every position on, so that only the key table decides.
    QString stateMask(bool) const override { return QStringLiteral("111111111111"); }
    // Only records that a delete ran; the grid and the table are left as they are.
    void deleteRecord() override { deleted = true; }
    // Only Refresh, Log and Delete go on to the base; Find, Filter and Print are recorded only, so
    // nothing opens during the tests.
    void runCommand(K key) override
    {
        commands << key;
        if (key == K::Refresh || key == K::Log || key == K::Delete)
            OutlineListWindow::runCommand(key);
    }
    bool readList() override
    {
        // If the base read fails, no nodes are added and the failure is passed on.
        if (!OutlineListWindow::readList())
            return false;
        // Walked from the bottom up because each addNode leaves a hidden placeholder under its
        // row; walking downwards, the next index would land on that placeholder instead of the
        // next real row.
        for (int r = grid()->rowCount() - 1; r >= 0; --r)
            addNode(r, 0);
        return true;
    }
    // Runs when a node is first expanded: it inserts right under the node the rows of the next
    // kind whose name starts with the node's key, so A gets A1 and A2, and A1 gets A1x.
    int readChildren(int row) override
    {
        const QString key = grid()->text(row, "Table_ID");
        reads << key;
        const int level = grid()->rowLevel(row);
        Recordset rs;
        // A failed select adds no rows and reports zero.
        if (!session().db().select(QStringLiteral("SELECT Table_ID, Table_Name FROM sys_T_Table "
                                                  "WHERE Kind=? AND Table_Name LIKE ? ORDER BY Table_ID"),
                                   {level + 1, key + QStringLiteral("%")}, rs))
            return 0;
        int at = row + 1;
        for (int i = 0; i < rs.size(); ++i) {
            grid()->insertRow(at);
            grid()->setText(at, "Table_ID", rs.text(i, 0));
            grid()->setText(at, "Table_Name", rs.text(i, 1));
            grid()->setRowOutline(at, level + 1);
            // Only kind 1 children become nodes again; kind 2 rows are leaves and take a single
            // row.
            if (level + 1 < 2) {
                addNode(at, level + 1);
                // Steps past the child and the placeholder that addNode put under it.
                at += 2;
            } else {
                at += 1;
            }
        }
        // Rows inserted, placeholders included: for A at row 0, A1 and A2 each take two rows, so
        // at ends at 5 and 5 - 0 - 1 = 4.
        return at - row - 1;
    }
    bool detailShown() const override { return m_detailOnView; }
    void loadDetail(int row) override { detailLoads << row; }

private:
    static Session& session() { return Session::current(); }
    bool m_detailOnView;
};

// Keys of the rows a user sees, top to bottom; hidden placeholders and folded children drop out.
QStringList visibleKeys(const grid::Grid* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        if (!g->isRowHidden(r))
            out << g->text(r, "Table_ID");
    return out;
}

// First row holding the key, or -1; looked up afresh because reading children inserts rows and
// shifts later indices.
int rowOf(const grid::Grid* g, const QString& key)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->text(r, "Table_ID") == key)
            return r;
    return -1;
}

} // namespace

class OutlineFrame : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        // Emptied first so that only the eight rows below exist: two of kind 0, three of kind 1,
        // three of kind 2.
        ASSERT_TRUE(db().exec("DELETE FROM sys_T_Table"));
        // A child's name starts with its parent's key.
        ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES "
                              "('A', '甲', 0), ('B', '乙', 0), "
                              "('A1', 'A-1', 1), ('A2', 'A-2', 1), ('B1', 'B-1', 1), "
                              "('A1x', 'A1-x', 2), ('A2x', 'A2-x', 2), ('B1x', 'B1-x', 2)"));
    }
    void TearDown() override
    {
        // Reset because the tests set it to lambdas that capture their locals by reference; a
        // later call would otherwise reach variables already gone.
        core::hooks().showLog = nullptr;
        test::DbTest::TearDown();
    }
};
K7_DB_TEST_SUITE(OutlineFrame);

// Exactly Ctrl selects the Ctrl table, every other shift state the plain one;
// a key outside the window's table does nothing even where the state allows it.
TEST_P(OutlineFrame, KeyTableOfTheWindow)
{
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const auto alt = Qt::AltModifier;
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool ownDelete;
        QList<K> ran;
        bool deleted;
    } cases[] = {
        {"F5", Qt::Key_F5, {}, false, {K::Refresh}, false},
        {"Shift+F5", Qt::Key_F5, shift, false, {K::Refresh}, false},
        {"Alt+F5", Qt::Key_F5, alt, false, {K::Refresh}, false},
        {"Ctrl+F5", Qt::Key_F5, ctrl, false, {}, false},
        {"Ctrl+Shift+F", Qt::Key_F, ctrl | shift, false, {}, false},
        {"Ctrl+F", Qt::Key_F, ctrl, false, {K::Find}, false},
        {"Ctrl+D", Qt::Key_D, ctrl, false, {K::Filter}, false},
        {"Ctrl+P", Qt::Key_P, ctrl, false, {K::Print}, false},
        {"Ctrl+L", Qt::Key_L, ctrl, false, {K::Log}, false},
        {"Del", Qt::Key_Delete, {}, false, {}, false},
        {"Shift+Del", Qt::Key_Delete, shift, false, {}, false},
        {"Ctrl+N", Qt::Key_N, ctrl, false, {}, false},
        {"Ctrl+O", Qt::Key_O, ctrl, false, {}, false},
        {"Ctrl+S", Qt::Key_S, ctrl, false, {}, false},
        {"Ctrl+K", Qt::Key_K, ctrl, false, {}, false},
        {"Del in a window that binds it", Qt::Key_Delete, {}, true, {K::Delete}, true},
        {"Ctrl+Del there", Qt::Key_Delete, ctrl, true, {}, false},
    };
    int logs = 0;
    // Only Ctrl+L reaches the base Log command, so across all cases the hook counts exactly one
    // call.
    core::hooks().showLog = [&](QWidget*, const QString&, const QString&) { ++logs; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so a refresh or delete in one case cannot carry into the next.
        Shelf w(c.ownDelete);
        w.grid()->setCurrentCell(0, 1);
        // Cleared after construction so that only the key click is compared.
        w.commands.clear();
        QTest::keyClick(w.grid()->view(), c.key, c.mods);
        EXPECT_EQ(w.commands, c.ran);
        EXPECT_EQ(w.deleted, c.deleted);
    }
    EXPECT_EQ(logs, 1);
}

// A key whose position is off does nothing; the refresh really reads again.
TEST_P(OutlineFrame, KeysFollowTheStateAndRefreshReads)
{
    Shelf w;
    ASSERT_EQ(visibleKeys(w.grid()), (QStringList{"A", "B"}));
    ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES ('C', '丙', 0)"));
    // C was added behind the open window; Ctrl+F5 is not in the Ctrl table, so the two old rows
    // stay, while Shift+F5 falls to the plain table, refreshes and shows C.
    QTest::keyClick(w.grid()->view(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(visibleKeys(w.grid()), (QStringList{"A", "B"}));
    QTest::keyClick(w.grid()->view(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(visibleKeys(w.grid()), (QStringList{"A", "B", "C"}));

    // With every rights flag off, Ctrl+P, which records Print under 1111, records nothing even
    // though the state mask is all on.
    session().strRights = "0000";
    Shelf none;
    none.commands.clear();
    for (Qt::Key k : {Qt::Key_P})
        QTest::keyClick(none.grid()->view(), k, Qt::ControlModifier);
    EXPECT_TRUE(none.commands.isEmpty());
}

// The log viewer gets the log key column of the current row, not the key column.
TEST_P(OutlineFrame, LogKeyComesFromTheLogColumn)
{
    QString program, key;
    core::hooks().showLog = [&](QWidget*, const QString& p, const QString& k) { program = p, key = k; };
    Shelf w;
    // B rather than the first row, so the name sent can only come from the current row.
    w.grid()->setCurrentCell(rowOf(w.grid(), "B"), 1);
    QTest::keyClick(w.grid()->view(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(program, "Shelf");
    EXPECT_EQ(key, QStringLiteral("乙"));
}

TEST_P(OutlineFrame, PopupCaptions)
{
    Shelf w;
    QStringList texts;
    // Separators are skipped, so only captions are compared.
    for (QAction* a : w.gridMenu()->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("新增..."), QStringLiteral("打开..."), QStringLiteral("删除"),
                                  QStringLiteral("过滤"), QStringLiteral("查找"), QStringLiteral("刷新"),
                                  QStringLiteral("打印"), QStringLiteral("自动调整列宽")}));
}

TEST_P(OutlineFrame, ARowChangeByKeyboardReloadsTheDetail)
{
    Shelf w;
    w.grid()->setCurrentCell(0, 1);
    w.detailLoads.clear();
    // Right keeps the row, so no detail load is expected.
    QTest::keyClick(w.grid()->view(), Qt::Key_Right);  // same row: the detail stays
    EXPECT_TRUE(w.detailLoads.isEmpty());
    QTest::keyClick(w.grid()->view(), Qt::Key_Down);
    EXPECT_EQ(w.detailLoads, QList<int>{w.grid()->currentRow()});
    EXPECT_NE(w.grid()->currentRow(), 0);
    EXPECT_FALSE(w.detailStale());

    // A detail off view is only marked, and loads once it is asked for.
    Shelf tabbed(false, false);
    // detailShown is false here, so moving down loads nothing and only marks the detail stale.
    tabbed.grid()->setCurrentCell(0, 1);
    tabbed.detailLoads.clear();
    QTest::keyClick(tabbed.grid()->view(), Qt::Key_Down);
    EXPECT_TRUE(tabbed.detailLoads.isEmpty());
    EXPECT_TRUE(tabbed.detailStale());
    // Two calls but one load: after the first, the detail is no longer stale and the second has
    // nothing to do.
    tabbed.reloadDetail();
    tabbed.reloadDetail();
    EXPECT_EQ(tabbed.detailLoads, QList<int>{tabbed.grid()->currentRow()});
}

TEST_P(OutlineFrame, ANodeIsReadOnce)
{
    Shelf w;
    grid::Grid* g = w.grid();
    const int a = rowOf(g, "A");
    EXPECT_FALSE(w.nodeRead(a));
    // Before any expansion, A has only a hidden placeholder under it.
    EXPECT_TRUE(w.isPlaceholder(a + 1));
    EXPECT_TRUE(g->isRowHidden(a + 1));
    EXPECT_EQ(visibleKeys(g), (QStringList{"A", "B"}));

    // Two rounds of expand and fold: the second expansion shows the same children without calling
    // readChildren, so reads keeps one entry.
    for (int round = 0; round < 2; ++round) {
        g->setCollapsed(rowOf(g, "A"), false);
        EXPECT_EQ(visibleKeys(g), (QStringList{"A", "A1", "A2", "B"}));
        g->setCollapsed(rowOf(g, "A"), true);
        EXPECT_EQ(visibleKeys(g), (QStringList{"A", "B"}));
    }
    EXPECT_EQ(w.reads, QStringList{"A"});
    EXPECT_TRUE(w.nodeRead(rowOf(g, "A")));
    EXPECT_FALSE(w.nodeRead(rowOf(g, "B")));
}

TEST_P(OutlineFrame, CollapseToALevel)
{
    // Level 1 reads each top node to show kind 1; level 2 also reads each kind 1 node, in list
    // order, to show the leaves; level 0 reads nothing.
    const struct {
        int level;
        QStringList visible;
        QStringList reads;
    } cases[] = {
        {1, {"A", "A1", "A2", "B", "B1"}, {"A", "B"}},
        {2, {"A", "A1", "A1x", "A2", "A2x", "B", "B1", "B1x"}, {"A", "A1", "A2", "B", "B1"}},
        {0, {"A", "B"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A fresh window per level, so reads counts from zero.
        Shelf w;
        w.collapseToLevel(c.level);
        EXPECT_EQ(visibleKeys(w.grid()), c.visible);
        EXPECT_EQ(w.reads, c.reads);
    }
    // Folding back after a full read reads nothing again.
    Shelf w;
    // Level 2 reads all five nodes; folding to 1 hides the leaves without reading, and unfolding
    // to 2 again reuses rows already there, so the count stays 5.
    w.collapseToLevel(2);
    w.collapseToLevel(1);
    EXPECT_EQ(visibleKeys(w.grid()), (QStringList{"A", "A1", "A2", "B", "B1"}));
    w.collapseToLevel(2);
    EXPECT_EQ(w.reads.size(), 5);
}
