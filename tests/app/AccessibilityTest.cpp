// What a screen reader meets when it walks the program: every control it
// can act on has a name to speak, and nothing hidden from the eye is read out.
#include "bookings/BookingEditor.h"
#include "bookings/BookingList.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/SignIn.h"
#include "core/Startup.h"
#include "dialogs/FilterDialog.h"
#include "output/OutputDialogs.h"
#include "dialogs/PickList.h"
#include "lists/TemplateList.h"
#include "media/ResourceDialogs.h"
#include "media/ResourceMonthView.h"
#include "media/ResourceRecordLists.h"
#include "media/TimeSlotWindow.h"
#include "orders/OrderEditor.h"
#include "messages/MessageWindow.h"
#include "orderlist/OrderAuditDialog.h"
#include "orderlist/OrderContractDialog.h"
#include "orderlist/OrderGroupDialog.h"
#include "orderlist/OrderListWindow.h"
#include "platform/grid/Grid.h"
#include "purchase/OrderVendorDialog.h"
#include "purchase/PurchaseEditor.h"
#include "purchase/PurchaseOrderList.h"
#include "purchase/data/PurchaseGeneration.h"
#include "rates/PackageDialog.h"
#include "rates/QuotationPrint.h"
#include "rates/RatecardDialog.h"
#include "rates/SlotPicker.h"
#include "schedule/OrderSpots.h"
#include "schedule/Pickers.h"
#include "schedule/SpotGrid.h"
#include "shell/MainWindow.h"
#include "shell/Messaging.h"
#include "support/TestDb.h"
#include "vendors/VendorDialog.h"
#include "vendors/VendorWorkspace.h"
#include "vendors/WeeklyReportDialog.h"
#include "clients/ClientWorkspace.h"
#include "clients/WeeklyReportDialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <thread>

using namespace k7;

namespace {

// Roles of the controls a user acts on: each needs a name to be spoken.
bool actionable(QAccessible::Role r)
{
    // Containers such as Window, Dialog, Table, List, Tree and PageTab count too, so a window or
    // grid with no name is a fault just as an unnamed button is.
    switch (r) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
    case QAccessible::Link:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Window:
    case QAccessible::Dialog:
        return true;
    default:
        return false;
    }
}

// Only the grid's own table view yields a grid, because the view's parent widget must be a
// grid::Grid; any other object yields nullptr.
grid::Grid* gridOf(const QAccessibleInterface* iface)
{
    auto* view = qobject_cast<QTableView*>(iface->object());
    return view ? qobject_cast<grid::Grid*>(view->parentWidget()) : nullptr;
}

// Walks the tree from a window as a reader does and notes every fault.
struct Reader {
    // One line per problem found; an empty list means the walk passed.
    QStringList faults;
    // The role is written as Qt's QAccessible::Role value in hex, so "2b" is Button, "18" Table,
    // "9" Window, "2a" EditableText, "2c" CheckBox and "2e" ComboBox.
    QStringList named;  // "role:name" of every actionable control met
    // Stops a node reached twice from being walked twice, so a cycle in the tree cannot loop.
    QSet<const QAccessibleInterface*> seen;
    bool hiddenToo = false;  // as a desktop reader lists a bar: hidden items included

    // Builds a fault's location from the path, the role in hex and the object name when an object
    // exists.
    static QString where(const QAccessibleInterface* iface, const QString& path)
    {
        const QObject* o = iface->object();
        return path + " role 0x" + QString::number(int(iface->role()), 16) + (o ? " " + o->objectName() : QString());
    }

    void walk(QAccessibleInterface* iface, const QString& path = QString())
    {
        // Stops at a depth of 60 path segments, as a second guard against runaway trees.
        if (!iface || seen.contains(iface) || path.count('/') > 60)
            return;
        seen.insert(iface);
        const bool menu = qobject_cast<QMenu*>(iface->object()) != nullptr;
        // Closed menus still hold commands a reader can reach.
        if (iface->state().invisible && !menu && !hiddenToo)
            return;
        const QString name = iface->text(QAccessible::Name).trimmed();
        // An unnamed actionable control is a fault but is still added to named, with an empty name
        // after the colon.
        if (actionable(iface->role())) {
            if (name.isEmpty())
                faults << "unnamed: " + where(iface, path);
            named << QString::number(int(iface->role()), 16) + ":" + name;
        }
        // Each path segment is the spoken name, or the object name when the control is unnamed, so
        // fault paths stay readable.
        const QString here = path + "/" + (name.isEmpty() && iface->object() ? iface->object()->objectName() : name);
        // A grid is checked by readGrid instead of plain recursion, because its first children are
        // cells that must match the visible grid.
        if (grid::Grid* g = gridOf(iface)) {
            readGrid(iface, g, here);
            return;
        }
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), here);
    }

    // The table must be the grid as seen: its visible columns in order, its
    // visible rows, cell by cell; then whatever stands on the cells.
    void readGrid(QAccessibleInterface* iface, const grid::Grid* g, const QString& path)
    {
        // Fails with a fault when the grid's view exposes no table interface.
        QAccessibleTableInterface* t = iface->tableInterface();
        if (!t) {
            faults << "grid without a table: " + path;
            return;
        }
        const QList<int> cols = g->visibleColumns();
        QList<int> rows;
        for (int r = 0; r < g->rowCount(); ++r)
            if (!g->isRowHidden(r))
                rows << r;
        // A size mismatch ends the check at once: 3 visible rows by 4 visible columns read as 3 x
        // 5 gives "reads 3 x 5, shows 3 x 4".
        if (t->columnCount() != cols.size() || t->rowCount() != rows.size()) {
            faults << QString("%1: reads %2 x %3, shows %4 x %5")
                          .arg(path).arg(t->rowCount()).arg(t->columnCount()).arg(rows.size()).arg(cols.size());
            return;
        }
        // Titles come from the last header row; a hidden column whose title is blank or matches a
        // shown one is skipped, since a match could not tell them apart.
        QSet<QString> shownTitles;
        for (int c : cols)
            shownTitles << g->headerText(g->headerRowCount() - 1, c).trimmed();
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString title = g->headerText(g->headerRowCount() - 1, c).trimmed();
            if (!g->isColumnHidden(c) || title.isEmpty() || shownTitles.contains(title))
                continue;
            for (int i = 0; i < t->columnCount(); ++i)
                if (t->columnDescription(i) == title)
                    faults << path + ": hidden column read out: " + title;
        }
        // At most the first 40 rows are compared; table cell (r, i) maps to grid row rows[r] and
        // column cols[i], so hidden rows and columns are skipped.
        for (int r = 0; r < rows.size() && r < 40; ++r)
            for (int i = 0; i < cols.size(); ++i) {
                QAccessibleInterface* cell = t->cellAt(r, i);
                const QString seenText = g->text(rows[r], cols[i]);
                if (!cell || cell->text(QAccessible::Name) != seenText)
                    faults << QString("%1: cell %2,%3 reads '%4', shows '%5'")
                                  .arg(path).arg(r).arg(i).arg(cell ? cell->text(QAccessible::Name) : "none", seenText);
            }
        // Child order is header cells, one per visible column when headers exist, then every body
        // cell; the rest are widgets on the cells. With a header, 2 columns and 3 rows, the first
        // widget is child 8.
        const int firstWidget = (g->headerRowCount() > 0 ? int(cols.size()) : 0) + int(rows.size() * cols.size());
        for (int i = firstWidget; i < iface->childCount(); ++i)
            walk(iface->child(i), path);
    }
};

} // namespace

// Signs in user rdr, whose group has every right on every program in sys_Program_List, and shows
// the main window before each test.
class Accessibility : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The app path and ini file point into the temporary dir, and the test database's
        // connection settings are written to that ini.
        session().strAppPath = dir.path() + "/";
        session().strIniFile = dir.filePath("config_R4.ini");
        core::WriteConnectionSettings(testDb().settings(), session().strIniFile);
        const QString today = QDate::currentDate().toString("yyyyMMdd");
        ASSERT_TRUE(db().exec("INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('RDR', '读屏组', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date) "
                              "VALUES ('rdr', '读屏', ?, 'RDR', 1, 1, ?)",
                              {core::HashPassword("pw"), today}));
        // Adds one Security_Group row per program with Change, Read, Print and Lock all 1; the two
        // quoted columns go through Dialect::quote.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                             "SELECT 'RDR', Program_ID, 1, 1, 1, 1 FROM sys_Program_List")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
        main = std::make_unique<shell::MainWindow>();
        core::SignIn s;
        // Setup stops unless the attempt reports signed in.
        ASSERT_TRUE(s.attempt("rdr", "pw", "x").signedIn);
        main->show();
    }
    void TearDown() override
    {
        // The main window is destroyed before the base teardown runs.
        main.reset();
        test::DbTest::TearDown();
    }
    // Starts a fresh Reader at the widget's own accessible interface.
    Reader read(QWidget* w)
    {
        Reader r;
        r.walk(QAccessible::queryAccessibleInterface(w));
        return r;
    }
    // The temporary dir holds the ini file and lives as long as the fixture.
    QTemporaryDir dir;
    std::unique_ptr<shell::MainWindow> main;
};
K7_DB_TEST_SUITE(Accessibility);

// The same fixture with the demo data loaded.
class AccessibilityDemo : public Accessibility {
protected:
    bool withDemo() const override { return true; }
};
K7_DB_TEST_SUITE(AccessibilityDemo);

TEST_P(Accessibility, MainWindowHomePageAndMessageBoxes)
{
    // Two messages from rdr to itself: id 1 with Read_Flag 0 and id 2 with Read_Flag 1, timed by
    // the dialect's current-time expression.
    for (int id : {1, 2})
        ASSERT_TRUE(db().exec(QString("INSERT INTO ass_Message (ID, Content, User_From, User_To, Send_Time, Show_Time, "
                                      "Show_Flag, Read_Flag) VALUES (?, ?, 'rdr', 'rdr', %1, %1, 1, ?)")
                                  .arg(db().dialect().now()),
                              {id, QString("消息%1").arg(id), id - 1}));
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    shell::Messaging messaging(main.get(), main->mdiArea());
    messaging.showHomePage();
    messaging.showMessageWindow();

    Reader inbox = read(main.get());
    EXPECT_TRUE(inbox.faults.isEmpty()) << inbox.faults.join("\n").toStdString();
    // The window, three tables and a button, each with its spoken name.
    for (const char* n : {"9:导航栏", "18:快捷入口", "18:系统消息和公告通知", "18:已接收消息", "2b:新建"})
        EXPECT_TRUE(inbox.named.contains(QString::fromUtf8(n))) << n;

    auto* window = main->findChild<messages::MessageWindow*>();
    ASSERT_NE(window, nullptr);
    // Tab 1 is the outbox; the walk is repeated because it shows a different grid.
    window->tabs()->setCurrentIndex(1);
    Reader outbox = read(main.get());
    EXPECT_TRUE(outbox.faults.isEmpty()) << outbox.faults.join("\n").toStdString();
    EXPECT_TRUE(outbox.named.contains("18:已发送消息"));

    // The outbox ticks are check boxes, not the text "0", and the times are
    // written as everywhere else in the program.
    grid::Grid* out = window->grid(messages::Box::Outbox);
    // The outbox grid holds the 2 messages sent from rdr.
    ASSERT_EQ(out->rowCount(), 2);
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(out->view())->tableInterface();
    QAccessibleInterface* tick = t->cellAt(0, 0);
    // The tick cell is checkable, unchecked and without text; selectAll then checks it.
    EXPECT_TRUE(tick->state().checkable);
    EXPECT_FALSE(tick->state().checked);
    EXPECT_EQ(tick->text(QAccessible::Name), "");
    window->selectAll(messages::Box::Outbox, true);
    EXPECT_TRUE(t->cellAt(0, 0)->state().checked);
    // Send times must read yyyy-MM-dd HH:mm:ss.
    const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
    EXPECT_TRUE(stamp.match(out->text(0, "SendTime")).hasMatch()) << out->text(0, "SendTime").toStdString();
}

// The toolbar's overflow button has a name; the status bar's read-only
// notice is read out only while it says something.
TEST_P(Accessibility, ToolbarAndStatusBarItemsSpeak)
{
    main->resize(240, 300);  // too narrow for every tool: the overflow button shows
    QApplication::processEvents();
    Reader narrow = read(main.get());
    EXPECT_TRUE(narrow.faults.isEmpty()) << narrow.faults.join("\n").toStdString();
    // "2c" is the CheckBox role the overflow button is exposed with.
    EXPECT_TRUE(narrow.named.contains(QStringLiteral("2c:更多工具"))) << narrow.named.join(",").toStdString();
    main->resize(1000, 700);

    // The twelfth character of the toolbar state, index 11, decides whether the read-only notice
    // is shown, as the check at the end of the test confirms.
    core::SetToolbarState(QStringLiteral("000000000001"));
    Reader readOnly = read(main.get());
    EXPECT_TRUE(readOnly.faults.isEmpty()) << readOnly.faults.join("\n").toStdString();
    EXPECT_TRUE(readOnly.named.contains(QStringLiteral("2b:您的权限被设定成只读")));
    core::SetToolbarState(QStringLiteral("000000000000"));
    Reader writable = read(main.get());
    EXPECT_TRUE(writable.faults.isEmpty()) << writable.faults.join("\n").toStdString();
    EXPECT_FALSE(writable.named.contains(QStringLiteral("2b:您的权限被设定成只读")));

    // The desktop's reader lists the status bar's hidden items as well: the
    // blank ones are named by what they are for.
    for (const char* state : {"000000000001", "000000000000"}) {
        core::SetToolbarState(QString::fromLatin1(state));
        Reader bar;
        // hiddenToo makes the walk enter hidden status-bar items, so each must still be named,
        // including blank ones.
        bar.hiddenToo = true;
        bar.walk(QAccessible::queryAccessibleInterface(main->statusBar()));
        EXPECT_TRUE(bar.faults.isEmpty()) << state << ": " << bar.faults.join("\n").toStdString();
        for (const char* n : {"2b:状态信息", "2b:当前组:读屏组", "2b:当前用户:读屏"})
            EXPECT_TRUE(bar.named.contains(QString::fromUtf8(n))) << state << " " << bar.named.join(",").toStdString();
        // With index 11 set the notice speaks its text; otherwise it is named by its purpose.
        EXPECT_TRUE(bar.named.contains(state[11] == '1' ? QStringLiteral("2b:您的权限被设定成只读")
                                                        : QStringLiteral("2b:只读提示")))
            << state << " " << bar.named.join(",").toStdString();
    }
}

TEST_P(AccessibilityDemo, ClientListAndItsFilterDialog)
{
    // The client list has a hidden Create_User column; the walk fails if a hidden column's title
    // is read out.
    auto* list = new lists::TemplateList("Client");
    main->mdiArea()->addSubWindow(list)->show();
    ASSERT_TRUE(list->isLoaded());
    list->RefreshList();
    grid::Grid* g = list->grid();
    ASSERT_GT(g->rowCount(), 0);
    const int owner = g->columnByKey("Create_User");
    ASSERT_GE(owner, 0);
    ASSERT_TRUE(g->isColumnHidden(owner));  // 业务员代号: the case that must stay unread
    Reader r = read(main.get());
    EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
    EXPECT_TRUE(r.named.contains("18:客户信息"));

    Reader shown, editing, choosing, picking;
    // FilterList opens a modal dialog and blocks, so the readings happen in a zero-delay timer run
    // inside that dialog's loop; the results are captured by reference and checked after
    // FilterList returns.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<dialogs::FilterDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        grid::Grid* fg = dlg->grid();
        ASSERT_TRUE(fg->isColumnHidden(fg->columnByKey("SQL_Help")));
        shown = read(dlg);
        const int value = fg->columnByKey("Filter1");
        // Puts the cell of the given row's Filter1 column into edit mode, so the editor widget
        // shows on the cell.
        auto edit = [&](int row) {
            fg->setCurrentCell(row, value);
            fg->view()->edit(fg->model()->index(row, value));
        };
        edit(0);  // 客户名称: typed text
        editing = read(dlg);
        edit(1);  // 所属公司: a drop-down list
        choosing = read(dlg);
        // A row whose values come from a pick list shows its "..." button on the cell.
        fg->setText(0, "SQL_Help", "SELECT Client_Level FROM t_Client_Level");
        fg->setCurrentCell(0, value);
        EXPECT_TRUE(dlg->pickButton()->isVisible());
        picking = read(dlg);
        // Rejecting the dialog ends its loop so that FilterList returns.
        dlg->reject();
    });
    list->FilterList();
    EXPECT_TRUE(shown.faults.isEmpty()) << shown.faults.join("\n").toStdString();
    EXPECT_TRUE(shown.named.contains("18:设定条件"));
    for (const Reader* r : {&editing, &choosing, &picking})
        EXPECT_TRUE(r->faults.isEmpty()) << r->faults.join("\n").toStdString();
    // Typed text is an EditableText (2a) and the drop-down a ComboBox (2e), both named after the
    // condition.
    EXPECT_TRUE(editing.named.contains("2a:条件1")) << editing.named.join(",").toStdString();
    EXPECT_TRUE(choosing.named.contains("2e:条件1")) << choosing.named.join(",").toStdString();
    EXPECT_TRUE(picking.named.contains("2b:选取")) << picking.named.join(",").toStdString();
}

// The grids' row menus reach a reader: the grid offers ShowMenu, and the
// menu it opens is a popup of the main window whose items all have names.
TEST_P(AccessibilityDemo, RowMenusOpenForAReader)
{
    const QString show = QAccessibleActionInterface::showMenuAction();
    // Returns nullptr when the view offers no ShowMenu action; otherwise it runs the action and
    // returns the popup that opened.
    const auto showMenu = [&](grid::Grid* g) -> QMenu* {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(g->view())->actionInterface();
        if (!actions || !actions->actionNames().contains(show))
            return nullptr;
        actions->doAction(show);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // Checks that the popup belongs to the main window, has no faults and has the PopupMenu role,
    // then collects the visible item names in order and hides the menu.
    const auto readMenu = [&](QMenu* menu) {
        EXPECT_EQ(menu->windowHandle()->transientParent(), main->windowHandle());
        Reader r = read(menu);
        EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
        QStringList items;
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        EXPECT_EQ(m->role(), QAccessible::PopupMenu);
        for (int i = 0; i < m->childCount(); ++i)
            if (QAccessibleInterface* item = m->child(i); item->role() == QAccessible::MenuItem && !item->state().invisible)
                items << item->text(QAccessible::Name);
        menu->hide();
        return items;
    };

    auto* list = new lists::TemplateList("Client");
    main->mdiArea()->addSubWindow(list)->show();
    list->RefreshList();
    ASSERT_GT(list->grid()->rowCount(), 0);
    // A current cell is set first so the menu has a row to act on.
    list->grid()->setCurrentCell(0, 1);
    QMenu* menu = showMenu(list->grid());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "menuGrid");
    const QStringList listItems = readMenu(menu);
    for (const char* item : {"新增...", "打开...", "删除", "过滤", "刷新"})
        EXPECT_TRUE(listItems.contains(QString::fromUtf8(item))) << item << " " << listItems.join(",").toStdString();

    auto* order = new orders::OrderEditor(orders::OrderOpen{});
    main->mdiArea()->addSubWindow(order)->show();
    auto* lines = order->findChild<grid::Grid*>("vsgDetail");
    ASSERT_NE(lines, nullptr);
    lines->setCurrentCell(0, 1);
    menu = showMenu(lines);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "menuDetail");
    // The order detail's menu must list exactly these items, in this order.
    EXPECT_EQ(readMenu(menu), (QStringList{"加入时段", "加入套播", "复制行", "粘贴行", "插入行", "删除行", "设为固定列"}));
}

TEST_P(AccessibilityDemo, ExtensionAndMaintenanceListsWithTheirDialogs)
{
    // All four rights characters set, and all media and media types visible.
    session().strRights = "1111";
    session().blnAllMedia = session().blnAllMediaTypes = true;
    // Each list is added in turn and the main window walked, and each list's window title must
    // name a Table (18).
    for (QWidget* w : std::initializer_list<QWidget*>{new media::ExtensionList, new media::MaintenanceList}) {
        main->mdiArea()->addSubWindow(w)->show();
        Reader r = read(main.get());
        EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
        EXPECT_TRUE(r.named.contains(QStringLiteral("18:") + w->windowTitle())) << r.named.join(",").toStdString();
    }
    // Both dialogs are opened for a new record.
    media::ExtensionDialog extension(RecordRequest::newRecord(), main.get());
    extension.show();
    Reader e = read(&extension);
    EXPECT_TRUE(e.faults.isEmpty()) << e.faults.join("\n").toStdString();
    EXPECT_TRUE(e.named.contains(QStringLiteral("2b:时段查询"))) << e.named.join(",").toStdString();
    media::MaintenanceDialog maintenance(RecordRequest::newRecord(), true, main.get());
    maintenance.show();
    Reader m = read(&maintenance);
    EXPECT_TRUE(m.faults.isEmpty()) << m.faults.join("\n").toStdString();
    EXPECT_TRUE(m.named.contains(QStringLiteral("34:维护周期开始"))) << m.named.join(",").toStdString();
}

// The pick list's filter box is named by its label, which follows the column it filters.
TEST_P(Accessibility, PickListFilterBoxTakesItsLabel)
{
    dialogs::PickList pick;
    // Loads two labelled columns; the filter box at first takes the first column's label.
    pick.load(QStringLiteral("用户"), SqlFragment("SELECT User_ID AS 用户代号, User_Name AS 用户名称 FROM sys_User"), "", false);
    pick.show();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(pick.filterBox());
    EXPECT_EQ(box->text(QAccessible::Name), "用户代号");
    // Sorting by column index 2 moves the label, and the box's spoken name with it, to the user
    // name column.
    pick.list()->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(pick.columnLabel()->text(), "用户名称");
    EXPECT_EQ(box->text(QAccessible::Name), "用户名称");
    Reader r = read(&pick);
    EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
    EXPECT_TRUE(r.named.contains("18:用户"));
}

TEST_P(Accessibility, OrderAndPurchaseOutputDialogs)
{
    output::OrderOutputDialog order({"O1"}, "TV");
    output::PurchaseOutputDialog purchase({"P1"}, "NP");
    // Each dialog is shown, walked and hidden in turn.
    for (QDialog* dlg : std::initializer_list<QDialog*>{&order, &purchase}) {
        dlg->show();
        Reader r = read(dlg);
        EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
        dlg->hide();
    }
}

// The program carries its own icon on every window, not the toolkit's.
TEST_P(Accessibility, ProgramIconOnEveryWindow)
{
    const QIcon before = QApplication::windowIcon();
    core::InstallProgramIcon(*qApp);
    const QIcon icon = QApplication::windowIcon();
    // A changed cache key shows the installed icon replaced the toolkit's.
    EXPECT_NE(icon.cacheKey(), before.cacheKey());
    for (int size : {16, 32, 48}) {
        const QImage img = icon.pixmap(size).toImage();
        ASSERT_EQ(img.width(), size);
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                colours << img.pixel(x, y);
        EXPECT_GT(colours.size(), 2) << size;  // drawn, not a blank square
    }
    EXPECT_EQ(main->windowIcon().cacheKey(), icon.cacheKey());
    // Restores the previous icon so later tests start from it.
    QApplication::setWindowIcon(before);
}

TEST_P(AccessibilityDemo, TimeSlotWindowWithItsEditors)
{
    // A media row with Daypart_Flag 1 and one daypart for it give the slot grid rows to read.
    ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag) VALUES ('A11Y', '读屏台', '电视', 1)"));
    ASSERT_TRUE(db().exec("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, Program_Name) "
                          "VALUES (9001, 'A11Y', 0, '20260101', '20261231', '早间')"));
    session().strRights = "1111";
    session().blnAllMedia = session().blnAllMediaTypes = true;
    auto* w = new media::TimeSlotWindow;
    main->mdiArea()->addSubWindow(w)->show();
    grid::Grid* media = w->mediaList();
    // Selecting the A11Y media row fills the slot grid, which must then hold at least 2 rows.
    for (int r = 0; r < media->rowCount(); ++r)
        if (media->text(r, "Media_ID") == "A11Y")
            media->setCurrentCell(r, media->columnByKey("Media_Name"));
    ASSERT_GE(w->slotGrid()->rowCount(), 2);
    Reader r = read(main.get());
    EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
    EXPECT_TRUE(r.named.contains(QStringLiteral("18:广告时段/版面管理"))) << r.named.join(",").toStdString();

    auto* month = new media::ResourceMonthView;
    main->mdiArea()->addSubWindow(month)->show();
    Reader view = read(main.get());
    EXPECT_TRUE(view.faults.isEmpty()) << view.faults.join("\n").toStdString();
    EXPECT_TRUE(view.named.contains(QStringLiteral("18:广告资源管理"))) << view.named.join(",").toStdString();
    // Makes the first sub-window active again so the slot grid's editor opens in the active
    // window.
    main->mdiArea()->setActiveSubWindow(main->mdiArea()->subWindowList().first());

    // An open weekday picker speaks its boxes.
    grid::Grid* g = w->slotGrid();
    // Opens the weekday editor on row 0; its "all" box is a CheckBox (2c).
    g->setCurrentCell(0, g->columnByKey("Dayofweek"));
    g->view()->edit(g->view()->currentIndex());
    Reader editing = read(main.get());
    EXPECT_TRUE(editing.faults.isEmpty()) << editing.faults.join("\n").toStdString();
    EXPECT_TRUE(editing.named.contains(QStringLiteral("2c:全部"))) << editing.named.join(",").toStdString();
}

TEST_P(Accessibility, RateCardAndPackageWindowsSpeak)
{
    // Both cost flags are set so that the cost controls are present in the windows read.
    session().blnCostShowClient = session().blnCostShowVendor = true;
    rates::RatecardDialog card(RecordRequest::newRecord());
    card.show();
    rates::PackageDialog package(RecordRequest::newRecord());
    package.show();
    // The slot picker works on the card's lines, for media TV1, 7 and 2026.
    rates::SlotPicker picker(db(), *card.lines(), "TV1", 7, 2026);
    picker.show();
    rates::QuotationPrint print("RA261213001");
    print.show();
    // Each window must read with no faults and at least one named control.
    for (QWidget* w : std::initializer_list<QWidget*>{&card, &package, &picker, &print}) {
        Reader r = read(w);
        EXPECT_TRUE(r.faults.isEmpty()) << w->objectName().toStdString() << ": " << r.faults.join("\n").toStdString();
        EXPECT_FALSE(r.named.isEmpty()) << w->objectName().toStdString();
    }
}

TEST_P(AccessibilityDemo, OrderListItsTabsAndDialogs)
{
    // The order is linked to rdr through ad_Order_User so it appears in rdr's list.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Market_ID, Media_Type) "
                          "VALUES ('BK_A11Y', 1, 1, 'BJ', '电视')"));
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_User (Order_ID, \"row\", Item, User_ID) VALUES ('BK_A11Y', 1, 0, 'rdr')"));
    session().strRights = "1111";
    session().intDisplayMode = 0;
    session().blnAllClients = session().blnAllMarkets = session().blnAllMediaTypes = true;
    auto* w = new orderlist::OrderListWindow(2);
    main->mdiArea()->addSubWindow(w)->show();
    ASSERT_GE(w->grid()->rowCount(), 1);
    // Each of the three tabs is walked after it is made current.
    for (int tab = 0; tab < 3; ++tab) {
        w->tabs()->setCurrentIndex(tab);
        Reader r = read(main.get());
        EXPECT_TRUE(r.faults.isEmpty()) << tab << ": " << r.faults.join("\n").toStdString();
    }
    w->tabs()->setCurrentIndex(0);
    // The test order is made current before the three dialogs for it are opened.
    for (int i = 0; i < w->grid()->rowCount(); ++i)
        if (w->grid()->text(i, "Order_ID") == "BK_A11Y")
            w->grid()->setCurrentCell(i, w->grid()->columnByKey("Order_ID"));

    orderlist::OrderAuditDialog audit("BK_A11Y", orderlist::FlowAction::Approve, main.get());
    audit.show();
    Reader a = read(&audit);
    EXPECT_TRUE(a.faults.isEmpty()) << a.faults.join("\n").toStdString();
    orderlist::OrderContractDialog contract("BK_A11Y", main.get());
    contract.show();
    Reader c = read(&contract);
    EXPECT_TRUE(c.faults.isEmpty()) << c.faults.join("\n").toStdString();
    orderlist::OrderGroupDialog group(false, "BK_A11Y", main.get());
    group.show();
    Reader g = read(&group);
    EXPECT_TRUE(g.faults.isEmpty()) << g.faults.join("\n").toStdString();
}

// The order schedule's spot grid and its two pickers.
TEST_P(Accessibility, SpotGridAndPickersSpeak)
{
    auto* spots = new schedule::SpotGrid;
    spots->setWindowTitle(QStringLiteral("广告订单管理"));
    // A three-day period with two empty lines; row 0, column 1 is put into edit mode before the
    // walk.
    spots->model()->setPeriod(QDate(2026, 12, 1), QDate(2026, 12, 3));
    spots->model()->insertLines(0, 2);
    main->mdiArea()->addSubWindow(spots)->show();
    spots->view()->setCurrentIndex(spots->model()->index(0, 1));
    spots->view()->edit(spots->view()->currentIndex());
    Reader grid = read(main.get());
    EXPECT_TRUE(grid.faults.isEmpty()) << grid.faults.join("\n").toStdString();
    EXPECT_TRUE(grid.named.contains(QStringLiteral("18:广告排期"))) << grid.named.join(",").toStdString();

    schedule::PickerContext ctx;
    ctx.filter.orderStart = QDate(2026, 12, 1);
    // A single 15-second version gives the pickers something to price.
    ctx.versions = {{.version = "A", .materialId = 1, .materialName = "春节", .lengthName = "15秒", .length = 15}};
    schedule::RatecardPicker ratecards(db(), ctx, main.get());
    ratecards.show();
    Reader r = read(&ratecards);
    EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
    EXPECT_TRUE(r.named.contains(QStringLiteral("18:广告价格表"))) << r.named.join(",").toStdString();

    schedule::PackagePicker packages(db(), ctx, main.get());
    packages.show();
    // The ratecard box is checked before reading so the related-ratecard controls are present.
    packages.ratecardBox()->setChecked(true);
    Reader p = read(&packages);
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join("\n").toStdString();
    for (const char* n : {"18:套播", "18:套播价格", "2c:选择价目表", "25:相关价目表"})
        EXPECT_TRUE(p.named.contains(QString::fromUtf8(n))) << n << " " << p.named.join(",").toStdString();
}

TEST_P(AccessibilityDemo, VendorWorkspaceItsPagesAndDialogs)
{
    session().strRights = "1111";
    session().blnAllVendors = true;
    session().blnCostShowVendor = true;
    auto* w = new vendors::VendorWorkspace;
    main->mdiArea()->addSubWindow(w)->show();
    // Clicking the today box and then the all button fills the grid, which must not be empty.
    w->todayBox()->click();
    w->allButton()->click();
    ASSERT_GT(w->grid()->rowCount(), 0);
    // Every tab page is walked after it is made current.
    for (int page = 0; page < w->tabs()->count(); ++page) {
        w->tabs()->setCurrentIndex(page);
        Reader r = read(main.get());
        EXPECT_TRUE(r.faults.isEmpty()) << page << r.faults.join("\n").toStdString();
    }
    EXPECT_TRUE(read(main.get()).named.contains(QStringLiteral("2d:我的供应商")));

    const QString vendor = QString::number(w->selectedVendor());
    // The dialogs are owned by unique_ptr and destroyed at the end of the test.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new vendors::VendorDialog(RecordRequest::edit(vendor)));
    dialogs.emplace_back(new vendors::WeeklyReportDialog(vendors::vendorWorkspaceTables(), w->selectedVendor()));
    dialogs.emplace_back(new clients::ContactDialog(vendors::vendorContactKind(), RecordRequest::newRecord(vendor)));
    dialogs.emplace_back(new clients::VisitDialog(vendors::vendorVisitKind(), RecordRequest::newRecord(vendor), 0, nullptr,
                                                  clients::VisitForm{true}));
    dialogs.emplace_back(new clients::DocumentDialog(vendors::vendorDocumentKind(), RecordRequest::newRecord(vendor)));
    for (auto& d : dialogs) {
        d->show();
        auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("tabMain"));
        // A dialog with a tabMain widget is read once per page; one without is read once.
        for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
            if (tabs)
                tabs->setCurrentIndex(page);
            Reader r = read(d.get());
            EXPECT_TRUE(r.faults.isEmpty()) << d->objectName().toStdString() << page << r.faults.join("\n").toStdString();
        }
    }
}

TEST_P(AccessibilityDemo, ClientWorkspaceItsTabsAndReportDialog)
{
    session().strRights = "1111";
    session().strUserID = "zhangwei";
    // Each of the client workspace's tab pages is walked, then its weekly report dialog.
    auto* w = new clients::ClientWorkspace;
    main->mdiArea()->addSubWindow(w)->show();
    w->todayBox()->click();
    ASSERT_GT(w->grid()->rowCount(), 0);
    for (int page = 0; page < w->tabs()->count(); ++page) {
        w->tabs()->setCurrentIndex(page);
        Reader r = read(main.get());
        EXPECT_TRUE(r.faults.isEmpty()) << page << r.faults.join("\n").toStdString();
    }
    clients::WeeklyReportDialog d(clients::clientWorkspaceTables(), w->selectedClient());
    d.show();
    Reader r = read(&d);
    EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
}

TEST_P(Accessibility, OrderWindowBothTabs)
{
    auto* w = new orders::OrderEditor(orders::OrderOpen{});
    main->mdiArea()->addSubWindow(w)->show();
    Reader general = read(main.get());
    EXPECT_TRUE(general.faults.isEmpty()) << general.faults.join("\n").toStdString();
    auto* tabs = w->findChild<QTabWidget*>("tabMain");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    Reader schedule = read(main.get());
    EXPECT_TRUE(schedule.faults.isEmpty()) << schedule.faults.join("\n").toStdString();

    // With the schedule plugged in: the spot grid beside the lines.
    schedule::plugIntoOrderWindows();
    auto* plugged = new orders::OrderEditor(orders::OrderOpen{});
    main->mdiArea()->addSubWindow(plugged)->show();
    plugged->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    Reader spots = read(main.get());
    orders::OrderEditor::scheduleHook() = nullptr;
    orders::OrderEditor::totalsHook() = nullptr;
    EXPECT_TRUE(spots.faults.isEmpty()) << spots.faults.join("\n").toStdString();
    EXPECT_TRUE(spots.named.contains(QStringLiteral("18:广告排期"))) << spots.named.join(",").toStdString();
}

TEST_P(Accessibility, PurchaseListEditorAndVendorDialog)
{
    session().blnAllClients = session().blnAllMarkets = session().blnAllVendors = session().blnAllMediaTypes = true;
    session().blnCostShowVendor = session().blnCostChangeVendor = true;
    session().intDisplayMode = 0;
    // One client, product, media, audited vendor, order, detail and spot: just enough for one
    // purchase order to be generated.
    for (const char* sql : {
             "INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '读屏客户')",
             "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (2, 1, '产品')",
             "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一套', '电视')",
             "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '东方广告', 1)",
             "INSERT INTO ad_Order (Order_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date) "
             "VALUES ('BK1', 1, 2, '电视', '20261201', '20261231')",
             "INSERT INTO ad_Order_Detail (Item, Order_ID, Kind, Media_ID, Vendor_ID, Price_Net_Media) "
             "VALUES (1, 'BK1', 1, 'TV1', 7, 100)",
             "INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) VALUES (1, '20261205', 1, 2)",
         })
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    UserContext u = UserContext::fromSession(session());
    // Today is fixed so the generated purchase order does not depend on the run date.
    u.today = "20261214";
    auto made = purchase::GeneratePurchaseOrders(db(), u, "BK1");
    ASSERT_TRUE(made.ok() && made->created.size() == 1);

    auto* list = new purchase::PurchaseOrderList;
    main->mdiArea()->addSubWindow(list)->show();
    // View button 2 shows exactly the one generated order.
    list->viewButton(2)->setChecked(true);
    ASSERT_EQ(list->grid()->rowCount(), 1);
    Reader l = read(main.get());
    EXPECT_TRUE(l.faults.isEmpty()) << l.faults.join("\n").toStdString();

    // The editor opens on the generated order; its second tab is walked as well.
    auto* editor = new purchase::PurchaseEditor(made->created.first(), 0);
    main->mdiArea()->addSubWindow(editor)->show();
    Reader general = read(main.get());
    EXPECT_TRUE(general.faults.isEmpty()) << general.faults.join("\n").toStdString();
    EXPECT_TRUE(general.named.contains(QStringLiteral("2a:媒体合同号:"))) << general.named.join(",").toStdString();
    editor->findChild<QTabWidget*>("tabMain")->setCurrentIndex(1);
    Reader schedule = read(main.get());
    EXPECT_TRUE(schedule.faults.isEmpty()) << schedule.faults.join("\n").toStdString();

    purchase::OrderVendorDialog dialog("BK1");
    dialog.show();
    Reader vendor = read(&dialog);
    EXPECT_TRUE(vendor.faults.isEmpty()) << vendor.faults.join("\n").toStdString();
    EXPECT_TRUE(vendor.named.contains(QStringLiteral("2b:设置"))) << vendor.named.join(",").toStdString();
}

TEST_P(AccessibilityDemo, BookingListAndEditorSpeak)
{
    session().intDisplayMode = 0;
    auto* list = new bookings::BookingList;
    main->mdiArea()->addSubWindow(list)->show();
    Reader l = read(main.get());
    EXPECT_TRUE(l.faults.isEmpty()) << l.faults.join("\n").toStdString();
    // The names are joined before searching, so the text may appear inside any one control's name.
    EXPECT_TRUE(l.named.join(",").contains(QStringLiteral("设定已审核"))) << l.named.join(",").toStdString();
    bookings::BookingEditor editor(RecordRequest::newRecord());
    editor.show();
    Reader e = read(&editor);
    EXPECT_TRUE(e.faults.isEmpty()) << e.faults.join("\n").toStdString();
    EXPECT_TRUE(e.named.join(",").contains(QStringLiteral("加入时段"))) << e.named.join(",").toStdString();
}
