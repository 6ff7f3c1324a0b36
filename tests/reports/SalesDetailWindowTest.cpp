// The sales detail window and its builder as the user meets them, on both
// databases: Filter alone at first, the builder's 确定, 关闭 and close box,
// digits alone in number rows, order nodes that collapse and expand, the
// grand total last after a header sort, every amount whatever the price
// switches, closing.
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "platform/grid/Grid.h"
#include "reports/ConditionBuilderDialog.h"
#include "reports/SalesDetailWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::reports;

namespace {

// Ctrl+D with `act` run inside the builder's modal loop.
void buildWith(SalesDetailWindow& w, const std::function<void(ConditionBuilderDialog*)>& act)
{
    // A zero-delay timer fires only once an event loop runs, here the builder's modal loop that
    // Ctrl+D enters, so `act` gets the open builder and must end by confirming or closing it for
    // the key press to return.
    QTimer::singleShot(0, &w, [&w, act] { act(w.builder()); });
    test::press(&w, Qt::Key_D, Qt::ControlModifier);
}

// Scans the builder's grid for the row whose Field_Name equals the caption, or gives -1 when no
// row has it.
int fieldRow(const ConditionBuilderDialog* b, const char* caption)
{
    for (int r = 0; r < b->grid()->rowCount(); ++r)
        if (b->grid()->text(r, "Field_Name") == QString::fromUtf8(caption))
            return r;
    return -1;
}

} // namespace

// Two orders with the market and product they need: A1 with two lines and B2 with one. The window
// shows these as six rows: each order's subtotal row followed by its lines, then the grand total.
class SalesDetailWindows : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        insert("m_Market", {{"Market_ID", "SH"}, {"Market_Name", "上海"}});
        insert("m_Product", {{"Product_ID", 2}, {"Client_ID", 2}, {"Product_Name", "产品乙"}});
        order({"A1"});
        order({.id = "B2", .client = 2});
        // ASSERT_TRUE in SetUp only returns from SetUp, so a failed update stops the rest of the
        // data being written.
        ASSERT_TRUE(db().exec("UPDATE ad_Order SET Product_ID=2 WHERE Order_ID='B2'"));
        line({.item = 1, .order = "A1"}, {{"20240304", 2}});
        line({.item = 2, .order = "A1", .detail = "x", .length = 15, .price = 300}, {{"20240305", 1}});
        line({.item = 3, .order = "B2", .price = 50}, {{"20240306", 1}});
        // The update has no WHERE, so every line gets the same prices and discounts, overriding
        // the prices given to items 2 and 3 above; item 2 keeps its own detail and length.
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Price=120, Discount=0.85, Price_Media=80, Discount_Media=0.75"));
    }
};
K7_DB_TEST_SUITE(SalesDetailWindows);

TEST_P(SalesDetailWindows, BuilderConfirmsClosesAndKeepsItsRows)
{
    SalesDetailWindow w;
    EXPECT_EQ(w.toolbarState(), "000010000000");
    // F5 before any condition has been confirmed runs nothing, which the browse log confirms with
    // no row.
    test::press(&w, Qt::Key_F5);
    EXPECT_EQ(logRows("SalesDetailAnalysis", "浏览"), 0);
    // 确定 on an empty builder: every line of the base condition.
    buildWith(w, [](ConditionBuilderDialog* b) {
        EXPECT_EQ(b->windowTitle(), "广告销售明细分析统计表查询");
        EXPECT_FALSE(b->taxBox()->isChecked());
        b->okButton()->click();
    });
    const grid::Grid* g = w.grid();
    // Rows: 0 is A1's subtotal, 1 and 2 its lines, 3 B2's subtotal, 4 its line, 5 the grand total;
    // a subtotal row shows 合计: under Order_ID and the order's id under Project_Code.
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->text(0, "Order_ID"), "合计:");
    EXPECT_EQ(g->text(0, "Project_Code"), "A1");
    EXPECT_EQ(g->text(0, "Cost_Total"), "500.00");
    EXPECT_EQ(g->text(3, "Project_Code"), "B2");
    EXPECT_EQ(g->text(5, "Order_ID"), "总计:");
    EXPECT_EQ(g->text(5, "Cost_Total"), "550.00");
    EXPECT_EQ(g->rowData(5).toInt(), 1);
    // Exactly one browse log row per confirmed query.
    EXPECT_EQ(logRows("SalesDetailAnalysis", "浏览"), 1);

    // A value typed, then the close box and 关闭: nothing reruns, the value stays.
    const SqlFragment before = w.condition();
    // Way 0 uses the dialog's close box and way 1 its 关闭 button; either must leave the condition
    // and the grid as they were.
    for (int way = 0; way < 2; ++way) {
        buildWith(w, [way](ConditionBuilderDialog* b) {
            b->grid()->setValue(fieldRow(b, "客户名称"), "Filter1", "客户乙");
            if (way == 0)
                b->close();
            else
                b->cancelButton()->click();
        });
        // The builder is hidden rather than destroyed, so the next Ctrl+D gets the same dialog
        // with the value typed here, as checked below.
        EXPECT_TRUE(w.builder()->isHidden());
        EXPECT_EQ(w.condition(), before);
        EXPECT_EQ(g->rowCount(), 6);
    }
    // Still one browse log row: neither close box nor 关闭 queried anything.
    EXPECT_EQ(logRows("SalesDetailAnalysis", "浏览"), 1);
    // The next 确定 applies what was left.
    buildWith(w, [](ConditionBuilderDialog* b) {
        EXPECT_EQ(b->grid()->text(fieldRow(b, "客户名称"), "Filter1"), "客户乙");
        b->okButton()->click();
    });
    // The name 客户乙 keeps only B2: its subtotal, its line and the grand total.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(0, "Project_Code"), "B2");
    // One line found, with its subtotal and total rows: Find and Print are on.
    EXPECT_EQ(w.toolbarState(), "000011000110");

    // Closing the window ends its builder.
    w.close();
    // Once the window closes, it no longer hands out a builder.
    EXPECT_EQ(w.builder(), nullptr);
}

TEST_P(SalesDetailWindows, DigitsAloneInNumberRows)
{
    SalesDetailWindow w;
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // Number rows keep digits alone, dropping letters and the minus sign; the text row 客户名称 keeps
    // whatever is typed.
    const Case cases[] = {{"订单状态", "1a2-", "12"}, {"供应商代号", "x7", "7"}, {"客户名称", "a1", "a1"}};
    buildWith(w, [&](ConditionBuilderDialog* b) {
        grid::Grid* bg = b->grid();
        for (const Case& c : cases) {
            const int row = fieldRow(b, c.field);
            bg->setCurrentCell(row, bg->columnByKey("Filter1"));
            // F2 opens the cell's editor. Posted deferred deletes are sent so that an editor
            // closed by an earlier case is gone before findChild looks for the one named
            // cellEditor.
            QTest::keyClick(bg->view(), Qt::Key_F2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* le = qobject_cast<QLineEdit*>(bg->view()->findChild<QWidget*>(QStringLiteral("cellEditor")));
            ASSERT_NE(le, nullptr) << c.field;
            QTest::keyClicks(le, c.typed);
            EXPECT_EQ(le->text(), c.kept) << c.field;
            // Escape drops the typed text, so no case leaves a value behind for the next.
            QTest::keyClick(le, Qt::Key_Escape);
        }
        b->cancelButton()->click();
    });
}

TEST_P(SalesDetailWindows, EnterInAValueGoesToTheNextRowsKind)
{
    SalesDetailWindow w;
    buildWith(w, [&](ConditionBuilderDialog* b) {
        grid::Grid* bg = b->grid();
        const int kind = bg->columnByKey("Filter_Type");
        // Opens the value editor of a row's Filter1 cell and presses Return in it; gives the
        // editor, or null when none opened.
        const auto enterIn = [&](int row) -> QLineEdit* {
            bg->setCurrentCell(row, bg->columnByKey("Filter1"));
            QTest::keyClick(bg->view(), Qt::Key_F2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* le = qobject_cast<QLineEdit*>(bg->view()->findChild<QWidget*>(QStringLiteral("cellEditor")));
            if (le)
                QTest::keyClick(le, Qt::Key_Return);
            return le;
        };
        const int name = fieldRow(b, "客户名称");
        ASSERT_NE(enterIn(name), nullptr);
        EXPECT_EQ(bg->currentRow(), name + 1);
        EXPECT_EQ(bg->currentColumn(), kind);
        // From the last row to the first.
        const int last = bg->rowCount() - 1;
        // The wrap from the last row to the first is checked only for a text row, since Return in
        // a number row does not move, as shown next.
        if (b->grid()->text(last, "Field_Type") != "NUMBER") {
            ASSERT_NE(enterIn(last), nullptr);
            EXPECT_EQ(bg->currentRow(), 0);
            EXPECT_EQ(bg->currentColumn(), kind);
        }
        // A number row keeps its editor open.
        const int number = fieldRow(b, "订单状态");
        QLineEdit* le = enterIn(number);
        ASSERT_NE(le, nullptr);
        EXPECT_EQ(bg->currentRow(), number);
        EXPECT_EQ(bg->currentColumn(), bg->columnByKey("Filter1"));
        QTest::keyClick(le, Qt::Key_Escape);
        b->cancelButton()->click();
    });
}

TEST_P(SalesDetailWindows, OrderNodesFoldAndTheTotalStaysLast)
{
    SalesDetailWindow w;
    // The first read ends after A1, the second brings B2.
    w.setFirstScreenOrders(1);
    int firstShown = 0;
    QObject::connect(&w, &SalesDetailWindow::firstRowsShown, [&] {
        ++firstShown;
        EXPECT_EQ(w.grid()->rowCount(), 3);
    });
    buildWith(w, [](ConditionBuilderDialog* b) { b->okButton()->click(); });
    EXPECT_EQ(firstShown, 1);
    grid::Grid* g = w.grid();
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->text(3, "Project_Code"), "B2");
    EXPECT_EQ(g->text(5, "Cost_Total"), "550.00");
    for (int r : {1, 2})
        EXPECT_FALSE(g->isRowHidden(r));
    // Collapsing A1's node at row 0 hides its two lines only; B2's subtotal and line stay visible,
    // and expanding shows the lines again.
    g->setCollapsed(0, true);
    EXPECT_TRUE(g->isRowHidden(1));
    EXPECT_TRUE(g->isRowHidden(2));
    EXPECT_FALSE(g->isRowHidden(3));
    EXPECT_FALSE(g->isRowHidden(4));
    g->setCollapsed(0, false);
    EXPECT_FALSE(g->isRowHidden(1));
    EXPECT_FALSE(g->isRowHidden(2));
    // A sort on an amount or on the order id, in either direction, still leaves 总计: as the last
    // row.
    for (const char* key : {"Cost_Total", "Order_ID"})
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            g->sortByColumn(g->columnByKey(key), order);
            EXPECT_EQ(g->text(g->rowCount() - 1, "Order_ID"), "总计:") << key;
        }
}

// Every price, discount and amount shows to whoever may open the report,
// whatever the user's price switches.
TEST_P(SalesDetailWindows, EveryAmountShowsWhateverThePriceSwitches)
{
    // The cells checked: a line of A1, A1's subtotal and the grand total, each with the same text
    // for every user.
    const struct {
        int row;
        const char* key;
        const char* text;
    } cells[] = {
        {1, "Price", "120.00"},         {1, "Discount", "85"},         {1, "Cost", "100.00"},
        {1, "Price_Media", "80.00"},    {1, "Discount_Media", "75"},   {1, "Cost_Media", "60.00"},
        {1, "Cost_Total", "200.00"},    {1, "Cost_Media1", "120.00"},  {0, "Cost_Total", "500.00"},
        {0, "Cost_Media1", "180.00"},   {5, "Cost_Total", "550.00"},   {5, "Cost_Media1", "240.00"},
    };
    const struct {
        bool client, vendor;
    } users[] = {{true, false}, {false, true}, {false, false}};
    // The user may see client prices only, vendor prices only, or neither; a new window is opened
    // and queried for each combination after its switches are set.
    for (const auto& u : users) {
        session().blnCostShowClient = u.client;
        session().blnCostShowVendor = u.vendor;
        SalesDetailWindow w;
        buildWith(w, [](ConditionBuilderDialog* b) { b->okButton()->click(); });
        const grid::Grid* g = w.grid();
        ASSERT_EQ(g->rowCount(), 6);
        for (const auto& c : cells)
            EXPECT_EQ(g->text(c.row, QLatin1String(c.key)), QLatin1String(c.text))
                << c.row << " " << c.key << " client " << u.client << " media " << u.vendor;
    }
}
