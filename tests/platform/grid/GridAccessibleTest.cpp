// The grid as a screen reader walks it: the columns and rows the user sees,
// in the order seen, nothing hidden, the cell editor within reach.
#include "platform/grid/Grid.h"
#include "platform/grid/GridAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QWindow>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace k7::grid;

namespace {

class GridReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowTitle("客户信息");
        auto* lay = new QVBoxLayout(&window);
        grid = new Grid;
        lay->addWidget(grid);
        window.resize(600, 400);
        grid->setColumns({
            {.key = "Name", .headers = {"名称"}, .width = 100},
            {.key = "Owner_ID", .headers = {"业务员代号"}, .width = 80, .hidden = true},
            {.key = "Tel", .headers = {"电话"}, .width = 100},
            {.key = "Active", .headers = {"有效"}, .width = 40, .type = DataType::Boolean},
        });
        const char* names[] = {"丁", "甲", "丙", "乙"};
        for (int i = 0; i < 4; ++i) {
            const int r = grid->addRow();
            grid->setText(r, "Name", names[i]);
            grid->setText(r, "Owner_ID", QString("secret%1").arg(i));
            grid->setText(r, "Tel", QString("tel%1").arg(i));
            grid->setValue(r, "Active", i % 2);
        }
        window.show();
    }

    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(grid->view()); }
    QAccessibleTableInterface* tableIf() const { return table()->tableInterface(); }

    // What a reader gets, row by row: the header names, then each row's cell texts.
    QList<QStringList> readOut() const
    {
        QList<QStringList> out;
        QAccessibleTableInterface* t = tableIf();
        QStringList header;
        for (int c = 0; c < t->columnCount(); ++c)
            header << t->columnDescription(c);
        out << header;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columnCount(); ++c)
                row << t->cellAt(r, c)->text(QAccessible::Name);
            out << row;
        }
        return out;
    }

    // Every child reached by index leads back to the same index, and none
    // carries a hidden column's header or value.
    void expectChildrenConsistent() const
    {
        QAccessibleInterface* t = table();
        for (int i = 0; i < t->childCount(); ++i) {
            QAccessibleInterface* child = t->child(i);
            ASSERT_NE(child, nullptr) << i;
            EXPECT_EQ(t->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), t) << i;
            EXPECT_FALSE(child->text(QAccessible::Name).startsWith("secret")) << i;
            EXPECT_NE(child->text(QAccessible::Name), "业务员代号") << i;
        }
        EXPECT_EQ(t->child(t->childCount()), nullptr);
    }

    QWidget window;
    Grid* grid = nullptr;
};

TEST_F(GridReader, NamedAfterItsWindowUnlessGivenAName)
{
    EXPECT_EQ(table()->role(), QAccessible::Table);
    EXPECT_EQ(table()->text(QAccessible::Name), "客户信息");
    grid->setAccessibleName("已发送消息");
    EXPECT_EQ(table()->text(QAccessible::Name), "已发送消息");
}

TEST_F(GridReader, HiddenColumnsAndRowsAreNotReadOut)
{
    using Rows = QList<QStringList>;
    EXPECT_EQ(readOut(), (Rows{{"名称", "电话", "有效"},
                               {"丁", "tel0", ""},
                               {"甲", "tel1", ""},
                               {"丙", "tel2", ""},
                               {"乙", "tel3", ""}}));
    expectChildrenConsistent();

    grid->setRowHidden(1, true);
    EXPECT_EQ(readOut(), (Rows{{"名称", "电话", "有效"}, {"丁", "tel0", ""}, {"丙", "tel2", ""}, {"乙", "tel3", ""}}));
    expectChildrenConsistent();

    // The user's column order and a sort are read as seen.
    grid->moveColumn("Tel", 0);
    grid->sortByColumn(grid->columnByKey("Name"), Qt::AscendingOrder);
    QStringList seen;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r))
            seen << grid->text(r, "Tel");
    const Rows rows = readOut();
    EXPECT_EQ(rows.first(), (QStringList{"电话", "名称", "有效"}));
    QStringList read;
    for (int i = 1; i < rows.size(); ++i)
        read << rows[i].first();
    EXPECT_EQ(read, seen);
    expectChildrenConsistent();

    grid->setColumnHidden(grid->columnByKey("Owner_ID"), false);
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowHidden(r, false);
    EXPECT_EQ(tableIf()->columnCount(), 4);
    EXPECT_EQ(tableIf()->rowCount(), 4);
}

TEST_F(GridReader, FrozenColumnsAreReadOnce)
{
    grid->setFrozenColumns(1);
    EXPECT_EQ(readOut().first(), (QStringList{"名称", "电话", "有效"}));
    expectChildrenConsistent();
    // The overlay that keeps the frozen column in view answers as the one table.
    for (QTableView* v : grid->view()->findChildren<QTableView*>())
        EXPECT_EQ(QAccessible::queryAccessibleInterface(v)->object(), grid->view());
}

TEST_F(GridReader, TickCellsAreCheckBoxesThatToggle)
{
    grid->setEditable(true);
    QAccessibleInterface* cell = tableIf()->cellAt(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->state().checkable);
    EXPECT_TRUE(cell->state().checked);
    EXPECT_FALSE(tableIf()->cellAt(0, 2)->state().checked);
    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(grid->value(1, "Active").toInt(), 0);
    grid->setEditable(false);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(grid->value(1, "Active").toInt(), 0);  // a read-only grid keeps its ticks
}

TEST_F(GridReader, TheOpenCellEditorIsAChildNamedAfterItsColumn)
{
    grid->setEditable(true);
    const int before = table()->childCount();
    grid->setCurrentCell(2, grid->columnByKey("Tel"));
    grid->view()->edit(grid->model()->index(2, grid->columnByKey("Tel")));
    ASSERT_EQ(table()->childCount(), before + 1);
    QAccessibleInterface* editor = table()->child(before);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->text(QAccessible::Name), "电话");
    EXPECT_EQ(editor->text(QAccessible::Value), "tel2");
    EXPECT_EQ(table()->indexOfChild(editor), before);
    // Walking up from the editor meets the same table.
    EXPECT_EQ(editor->parent()->object(), grid->view());
    EXPECT_EQ(editor->parent()->tableInterface()->columnCount(), 3);
}

// Focus notices carry the child number of the current cell: a hidden column
// before it must not shift the number.
TEST_F(GridReader, FocusNoticesCountOnlyWhatIsShown)
{
    auto* acc = dynamic_cast<GridAccessible*>(table());
    ASSERT_NE(acc, nullptr);
    grid->setRowHidden(0, true);
    const int child = acc->childIndex(grid->model()->index(3, grid->columnByKey("Tel")));
    ASSERT_GE(child, 0);
    EXPECT_EQ(table()->child(child)->text(QAccessible::Name), "tel3");
    EXPECT_EQ(acc->childIndex(grid->model()->index(0, grid->columnByKey("Tel"))), -1);
    EXPECT_EQ(acc->childIndex(grid->model()->index(3, grid->columnByKey("Owner_ID"))), -1);
}

// A grid with a row menu offers it to a reader as ShowMenu, on the table (at
// the current cell) and on each cell (which becomes current); the menu pops
// up as a window of its own that lists its named commands.
TEST_F(GridReader, TheRowMenuIsAShowMenuAction)
{
    const QString show = QAccessibleActionInterface::showMenuAction();
    EXPECT_FALSE(table()->actionInterface()->actionNames().contains(show));
    EXPECT_FALSE(tableIf()->cellAt(0, 0)->actionInterface()->actionNames().contains(show));

    QMenu menu(&window);
    menu.addAction(QStringLiteral("插入行"));
    menu.addAction(QStringLiteral("删除行"));
    grid->setRowMenuProvider([&](int, int) { return &menu; });
    ASSERT_TRUE(table()->actionInterface()->actionNames().contains(show));
    EXPECT_EQ(table()->actionInterface()->keyBindingsForAction(show), (QStringList{"Menu", "Shift+F10"}));

    grid->setCurrentCell(1, grid->columnByKey("Tel"));
    table()->actionInterface()->doAction(show);
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    QStringList items;
    for (int i = 0; i < popup->childCount(); ++i)
        items << popup->child(i)->text(QAccessible::Name);
    EXPECT_EQ(items, (QStringList{"插入行", "删除行"}));
    EXPECT_EQ(menu.windowHandle()->transientParent(), window.windowHandle());
    menu.hide();

    // Hidden columns and rows do not shift which cell it is.
    grid->setRowHidden(0, true);
    QAccessibleInterface* cell = tableIf()->cellAt(2, 1);  // 乙's 电话
    ASSERT_TRUE(cell->actionInterface()->actionNames().contains(show));
    cell->actionInterface()->doAction(show);
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(grid->currentColumn(), grid->columnByKey("Tel"));
    menu.hide();
}

} // namespace
