// The list-window base over a small catalogue window, on both databases:
// toolbar states from rights and rows, keys, popup menu, header sort into
// the next read, filter, print, log, copy, and rows streamed in batches.
#include "core/Hooks.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/ListFeed.h"
#include "dialogs/ListWindow.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::dialogs;

namespace {

// A catalogue list of one kind, as the later windows declare theirs.
class Catalogue : public ListWindow {
public:
    // load() comes last, so the first read uses the query, the kind condition, the order and the
    // batch sizes set above. When nameOnServer is false, Table_Name has no server order, so
    // sorting on it must read every row first.
    explicit Catalogue(int kind, int firstBatch = 200, bool nameOnServer = true)
    {
        setWindowTitle(QStringLiteral("常用摘要"));
        setProgramId(QStringLiteral("Summary"));
        using grid::twips;
        setListColumns({{.key = "Table_ID", .headers = {QStringLiteral("表代号")}, .width = twips(1200)},
                        {.key = "Table_Name", .headers = {QStringLiteral("表名称")}, .width = twips(1500)}});
        setQuery(SqlFragment("Select * From sys_T_Table"), SqlFragment("Where Kind=? ", {kind}));
        if (nameOnServer)
            setOrderBy({{"Table_ID", "Table_ID"}, {"Table_Name", "Table_Name"}});
        else
            setOrderBy({{"Table_ID", "Table_ID"}});
        setOrder(QStringLiteral("Table_ID"));
        setKeyColumn(QStringLiteral("Table_ID"));
        core::FilterFieldTable fields;
        // Each field is a list of FilterSlotCount strings, with only the id, name and type slots
        // filled.
        for (const auto& [id, name] : {std::pair{"Table_ID", "表代号"}, std::pair{"Table_Name", "表名称"}}) {
            QStringList f(core::FilterSlotCount);
            f[core::SlotFieldId] = QString::fromUtf8(id);
            f[core::SlotFieldName] = QString::fromUtf8(name);
            f[core::SlotFieldType] = QStringLiteral("STRING");
            fields << f;
        }
        setFilterFields(fields, QStringLiteral("摘要信息查询"));
        // Both batch sizes are equal, so each later fetch adds as many rows as the first, e.g. 50,
        // then 100.
        feed()->setFirstBatch(firstBatch);
        feed()->setBatch(firstBatch);
        load();
    }
    // Holds the key of each record the window opened, in order.
    QStringList opened;
    // Gives each column a share of the grid's width: a quarter and three tenths.
    void shareColumns() { setColumnShares({{QStringLiteral("Table_ID"), 0.25}, {QStringLiteral("Table_Name"), 0.3}}); }

protected:
    void openRecord() override
    {
        // A record opens only when the state allows editing or read-only access.
        if (!allows(core::ToolbarCommand::Edit) && !allows(core::ToolbarCommand::ReadOnly))
            return;
        opened << currentKey();
    }
};

QStringList column(const grid::Grid* g, const QString& key)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

// 1-based positions set in a 12-position state.
QList<int> positions(const QString& state)
{
    QList<int> out;
    // The positions count from 1, e.g. "010010000000" gives {2, 5}.
    for (int i = 0; i < state.size(); ++i)
        if (state[i] == QLatin1Char('1'))
            out << i + 1;
    return out;
}

} // namespace

class ListBase : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // With display mode 0 the window reads when it is built. Each test may override these
        // rights.
        session().strUserID = "me";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        ASSERT_TRUE(db().exec("DELETE FROM sys_T_Table"));
        // The rows are inserted out of ID order, and their names run counter to their IDs. Only
        // the three rows of kind 0 belong to the default list.
        ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES "
                              "('t_B', '乙', 0), ('t_A', '丙', 0), ('t_C', '甲', 0), ('t_X', '其他', 1)"));
    }
    void TearDown() override
    {
        // The hook is cleared, so a lambda that captured a test's locals is not called after that
        // test ends.
        core::hooks().showLog = nullptr;
        test::DbTest::TearDown();
    }
    // IDs are padded to five digits, so their text order is their numeric order. Names count down,
    // e.g. i = 0 gives "n01000" when n is 1000, so name order runs opposite to ID order.
    void addRows(int n)
    {
        Transaction t(db());
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES (?, ?, 2)",
                                  {QString("r%1").arg(i, 5, 10, QChar('0')), QString("n%1").arg(n - i, 5, 10, QChar('0'))}));
        ASSERT_TRUE(t.commit());
    }
};
K7_DB_TEST_SUITE(ListBase);

TEST_P(ListBase, StateFollowsRightsAndRows)
{
    const struct { const char* rights; int kind; QList<int> on; } cases[] = {
        {"1111", 0, {2, 5, 6, 10, 11}},
        {"1000", 0, {2, 5, 6, 10}},
        {"0100", 0, {5, 6, 10, 12}},
        {"0110", 0, {5, 6, 10, 11, 12}},
        {"1100", 0, {2, 5, 6, 10}},  // Read counts only without Change
        {"1111", 7, {5, 10}},        // a kind without rows
        {"0000", 7, {5, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        session().strRights = c.rights;
        Catalogue w(c.kind);
        EXPECT_EQ(positions(w.toolbarState()), c.on);
    }
    // In display mode 1 the window reads nothing when built, and Shift+F5 reads the rows in ID
    // order.
    session().intDisplayMode = 1;
    Catalogue w(0);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(positions(w.toolbarState()), (QList<int>{5, 10}));
    QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(column(w.grid(), "Table_ID"), (QStringList{"t_A", "t_B", "t_C"}));
}

TEST_P(ListBase, KeysActOnlyWithCtrlAloneAndAsTheStateAllows)
{
    int logs = 0;
    QString logProgram, logKey;
    core::hooks().showLog = [&](QWidget*, const QString& program, const QString& key) {
        ++logs;
        logProgram = program;
        logKey = key;
    };
    Catalogue w(0);
    w.grid()->setCurrentCell(1, 1);
    // Ctrl with Shift, and an unmapped Ctrl key, both do nothing.
    QTest::keyClick(w.grid()->view(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.grid()->view(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(w.opened.isEmpty());
    QTest::keyClick(w.grid()->view(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(w.grid()->view(), Qt::Key_Return);
    // Row 1 in ID order is t_B. Ctrl+O and Return each open it.
    EXPECT_EQ(w.opened, (QStringList{"t_B", "t_B"}));

    QTest::keyClick(w.grid()->view(), Qt::Key_L, Qt::ControlModifier);
    // Ctrl+L passes the program ID and the current key to the log hook.
    EXPECT_EQ(logs, 1);
    EXPECT_EQ(logProgram, "Summary");
    EXPECT_EQ(logKey, "t_B");

    // Ctrl+F5 does nothing; F5 with Shift reads again.
    ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES ('t_0', '零', 0)"));
    QTest::keyClick(w.grid()->view(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(w.grid()->rowCount(), 3);
    QTest::keyClick(w.grid()->view(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(w.grid()->rowCount(), 4);

    // The whole grid, header row included, goes on the clipboard.
    QTest::keyClick(w.grid()->view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), grid::gridText(*w.grid()));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("表代号")));
}

TEST_P(ListBase, PopupItemsFollowTheState)
{
    session().strRights = "0100";
    Catalogue w(0);
    // Under "0100" the popup allows opening and finding but not new, delete or print.
    QMenu* menu = w.gridMenu();
    const auto enabled = [menu](const char* name) { return menu->findChild<QAction*>(name)->isEnabled(); };
    EXPECT_FALSE(enabled("mnuNew"));
    EXPECT_TRUE(enabled("mnuEdit"));  // read-only opens
    EXPECT_FALSE(enabled("mnuDelete"));
    EXPECT_TRUE(enabled("mnuFind"));
    EXPECT_FALSE(enabled("mnuPrint"));
    EXPECT_TRUE(enabled("mnuAutoSize"));
    w.grid()->setCurrentCell(2, 1);
    menu->findChild<QAction*>("mnuEdit")->trigger();
    EXPECT_EQ(w.opened, QStringList{"t_C"});

    session().strRights = "1111";
    // In a list with no rows, the edit item is off and refresh stays on.
    Catalogue empty(7);
    QMenu* none = empty.gridMenu();
    EXPECT_FALSE(none->findChild<QAction*>("mnuEdit")->isEnabled());
    EXPECT_TRUE(none->findChild<QAction*>("mnuRefresh")->isEnabled());
}

// A right click over a data row opens the popup there, frozen columns
// included; over the header nothing. The window system's event is sent as it
// comes: to the viewport under the pointer.
TEST_P(ListBase, RightClickOverARowShowsThePopup)
{
    Catalogue w(0);
    w.resize(500, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView* view = w.grid()->view();
    QMenu* menu = w.gridMenu();
    // The event goes straight to the viewport, in that viewport's coordinates, with the matching
    // global point.
    const auto rightClick = [](QWidget* viewport, QPoint at) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &e);
    };

    rightClick(view->viewport(), view->visualRect(view->model()->index(1, 2)).center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(w.grid()->currentRow(), 1);
    menu->hide();

    w.grid()->setFrozenColumns(1);
    QTableView* frozen = nullptr;
    // The frozen columns live in a child table view, and the visible one is the one that takes the
    // click.
    for (QTableView* t : view->findChildren<QTableView*>())
        if (t->isVisible())
            frozen = t;
    ASSERT_NE(frozen, nullptr);
    rightClick(frozen->viewport(), frozen->visualRect(frozen->model()->index(2, 1)).center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(w.grid()->currentRow(), 2);
    menu->hide();

    QHeaderView* header = view->horizontalHeader();
    // A point inside the third header section is over no row, so no menu opens.
    rightClick(header->viewport(), QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_FALSE(menu->isVisible());
}

// The popup opens from the keyboard too, at the current row: the Menu key and
// Shift+F10, for users who work without a mouse or with a screen reader.
TEST_P(ListBase, MenuKeysShowThePopupAtTheCurrentRow)
{
    Catalogue w(0);
    w.resize(500, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QMenu* menu = w.gridMenu();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, mods] : keys) {
        w.grid()->setCurrentCell(2, 1);
        QTest::keyClick(w.grid()->view(), key, mods);
        EXPECT_TRUE(menu->isVisible()) << key;
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << key;
        EXPECT_EQ(w.grid()->currentRow(), 2);
        menu->hide();
    }
    menu->findChild<QAction*>("mnuEdit")->trigger();
    EXPECT_EQ(w.opened, QStringList{"t_C"});
}

// A header click sorts what is shown and the next read comes in that order.
TEST_P(ListBase, HeaderSortGoesIntoTheNextRead)
{
    Catalogue w(0);
    w.grid()->sortByColumn(w.grid()->columnByKey("Table_Name"), Qt::DescendingOrder);
    // The header click becomes the window's order, which the next read uses.
    EXPECT_EQ(w.orderKey(), "Table_Name");
    EXPECT_TRUE(w.orderDescending());
    // Every row was read: the grid sorted them itself.
    QStringList shown = column(w.grid(), "Table_Name");
    QStringList expected = shown;
    std::sort(expected.begin(), expected.end(), std::greater<QString>());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 3);
    ASSERT_TRUE(db().exec("INSERT INTO sys_T_Table (Table_ID, Table_Name, Kind) VALUES ('t_Z', 'zz', 0), ('t_Y', 'aa', 0)"));
    QTest::keyClick(&w, Qt::Key_F5);
    const QStringList names = column(w.grid(), "Table_Name");
    ASSERT_EQ(names.size(), 5);
    // F5 reads again with the header's order written into the SQL.
    EXPECT_TRUE(w.listQuery().text.endsWith("Order By Table_Name Desc"));
    // The rows came from the server in its descending order.
    Recordset rs;
    ASSERT_TRUE(db().select("SELECT Table_Name FROM sys_T_Table WHERE Kind=0 ORDER BY Table_Name DESC", {}, rs));
    for (int i = 0; i < rs.size(); ++i)
        EXPECT_EQ(names[i], rs.text(i, 0));
}

TEST_P(ListBase, FilterKeepsTheKindAndCancelLeavesTheList)
{
    Catalogue w(0);
    // Ctrl+D opens the filter dialog modally, so a zero-delay timer fills the first row's value
    // and presses OK or Cancel.
    auto run = [&](const QString& id, bool ok) {
        QTimer::singleShot(0, [id, ok] {
            auto* dlg = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), "摘要信息查询");
            dlg->grid()->setText(0, "Filter1", id);
            (ok ? dlg->okButton() : dlg->cancelButton())->click();
        });
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    };
    // The kind condition stays in the base, so a filter naming a row of kind 1 reads nothing, and
    // only positions 5 and 10 remain.
    run("t_X", true);  // the other kind's row stays out
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(positions(w.toolbarState()), (QList<int>{5, 10}));
    run("t_A", false);
    EXPECT_EQ(w.grid()->rowCount(), 0);
    // An empty value adds no clause, so all three rows of kind 0 come back.
    run("", true);
    EXPECT_EQ(column(w.grid(), "Table_ID"), (QStringList{"t_A", "t_B", "t_C"}));
}

TEST_P(ListBase, PrintExportsAndLogs)
{
    Catalogue w(0);
    // Printing opens one exported file through the desktop seam and writes one log row.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Log WHERE Program_ID='Summary' AND Action_Name='打印'").toInt(), 1);
    session().strRights = "1000";
    // Under rights "1000" Ctrl+P does nothing, so the count of opened files stays at 1.
    Catalogue noPrint(0);
    QTest::keyClick(&noPrint, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 1);
}

TEST_P(ListBase, FailedReadKeepsTheRowsButDropsTheRowCommands)
{
    Catalogue w(0);
    ASSERT_EQ(w.grid()->rowCount(), 3);
    // With the table renamed the read fails: an error message shows, the rows already read stay,
    // and only positions 5 and 10 remain.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_T_Table RENAME TO sys_T_Gone"));
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(positions(w.toolbarState()), (QList<int>{5, 10}));
    // The table gets its name back so the fixture's later steps find it.
    ASSERT_TRUE(db().exec("ALTER TABLE sys_T_Gone RENAME TO sys_T_Table"));
}

// A long list shows its first batch at once and reads the rest as asked,
// also while other statements run on the same connection in between.
TEST_P(ListBase, RowsStreamInBatchesAroundOtherWork)
{
    addRows(1000);
    // Kind 2 holds the 1000 added rows, read in batches of 50.
    Catalogue w(2, 50);
    EXPECT_EQ(w.grid()->rowCount(), 50);
    EXPECT_FALSE(w.feed()->isComplete());
    EXPECT_TRUE(w.grid()->model()->canFetchMore(QModelIndex()));
    // A list that is only partly read still shows the same positions as a full one.
    EXPECT_EQ(positions(w.toolbarState()), (QList<int>{2, 5, 6, 10, 11}));

    // Other work on the connection while the read is open.
    ASSERT_TRUE(db().exec("INSERT INTO Log (Program_ID, " + Dialect::quote("Key") +
                          ", User_ID, Action_Name, Action_Time, Description) VALUES ('X', 'k', 'me', 'a', '2026-01-01', '')"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sys_T_Table WHERE Kind=2").toInt(), 1000);

    // One fetch adds one batch, 50 rows, bringing the total to 100.
    w.grid()->model()->fetchMore(QModelIndex());
    EXPECT_EQ(w.grid()->rowCount(), 100);
    w.feed()->fetchAll();
    ASSERT_EQ(w.grid()->rowCount(), 1000);
    EXPECT_TRUE(w.feed()->isComplete());
    // Every 111th row is checked against its padded ID, to confirm the order held across batches.
    for (int r = 0; r < 1000; r += 111)
        EXPECT_EQ(w.grid()->text(r, "Table_ID"), QString("r%1").arg(r, 5, 10, QChar('0')));
    EXPECT_TRUE(seams.messages.shown.empty());
}

// Before every row is read a header click asks the server for the order.
TEST_P(ListBase, HeaderSortOfAPartlyReadListReadsInTheNewOrder)
{
    addRows(300);
    Catalogue w(2, 40);
    ASSERT_EQ(w.grid()->rowCount(), 40);
    // The list is only 40 of 300 rows read, so the sort goes to the server. Row 299 has the name
    // "n00001" and comes first.
    w.grid()->sortByColumn(w.grid()->columnByKey("Table_Name"), Qt::AscendingOrder);
    w.feed()->fetchAll();
    ASSERT_EQ(w.grid()->rowCount(), 300);
    // Names run opposite to the IDs, so the first row is the last ID.
    EXPECT_EQ(w.grid()->text(0, "Table_ID"), "r00299");
    EXPECT_EQ(w.grid()->text(299, "Table_ID"), "r00000");

    // A column without an ORDER BY reads everything first, then sorts it.
    Catalogue plain(2, 40, false);
    ASSERT_EQ(plain.grid()->rowCount(), 40);
    // With no server order for this column, the sort reads all 300 rows before sorting them.
    plain.grid()->sortByColumn(plain.grid()->columnByKey("Table_Name"), Qt::AscendingOrder);
    ASSERT_EQ(plain.grid()->rowCount(), 300);
    EXPECT_EQ(plain.grid()->text(0, "Table_ID"), "r00299");
    EXPECT_EQ(plain.grid()->text(299, "Table_ID"), "r00000");
}

// The idle reader finishes the list without being asked.
TEST_P(ListBase, IdleBatchesCompleteTheList)
{
    addRows(500);
    Catalogue w(2, 60);
    ASSERT_EQ(w.grid()->rowCount(), 60);
    // The check waits up to 5000 ms for the idle reads to finish.
    QTRY_VERIFY_WITH_TIMEOUT(w.feed()->isComplete(), 5000);
    EXPECT_EQ(w.grid()->rowCount(), 500);
}

// Shared columns follow the grid's width on every resize; the last one fills the rest.
TEST_P(ListBase, SharedColumnsFollowTheWidth)
{
    Catalogue w(0);
    w.shareColumns();
    w.show();
    for (const int width : {800, 1200, 600}) {
        SCOPED_TRACE(width);
        // Each width is laid out before the shares are compared against the grid's own width.
        w.resize(width, 400);
        QApplication::processEvents();
        const int gridWidth = w.grid()->width();
        ASSERT_GT(gridWidth, 0);
        EXPECT_EQ(w.grid()->columnWidth(w.grid()->columnByKey("Table_ID")), qRound(gridWidth * 0.25));
        EXPECT_EQ(w.grid()->columnWidth(w.grid()->columnByKey("Table_Name")), qRound(gridWidth * 0.3));
    }
    // The last section stretches to fill the rest of the width, and the user may move the
    // sections.
    EXPECT_TRUE(w.grid()->view()->horizontalHeader()->stretchLastSection());
    EXPECT_TRUE(w.grid()->view()->horizontalHeader()->sectionsMovable());
}

// Inside the main window: minimizing keeps the widths, restoring lays out again.
TEST_P(ListBase, MinimizedSubWindowKeepsItsLayout)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    auto* w = new Catalogue(0);
    w->shareColumns();
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->resize(800, 400);
    sub->show();
    QApplication::processEvents();
    const int id = w->grid()->columnByKey("Table_ID");
    const int before = w->grid()->columnWidth(id);
    ASSERT_EQ(before, qRound(w->grid()->width() * 0.25));
    // Minimizing must not recompute the shares, so the width taken before is kept.
    sub->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(w->grid()->columnWidth(id), before);
    sub->showNormal();
    sub->resize(600, 400);
    QApplication::processEvents();
    // Restoring to a new size lays the shares out again against the new grid width.
    EXPECT_EQ(w->grid()->columnWidth(id), qRound(w->grid()->width() * 0.25));
    EXPECT_NE(w->grid()->columnWidth(id), before);
}
