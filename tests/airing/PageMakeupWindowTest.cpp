// Page make-up as a user drives it: query, merge, drop, save, take off, print.
#include "PageFixture.h"
#include "ReadBack.h"
#include "airing/PageGrid.h"
#include "airing/PageMakeupWindow.h"
#include "output/data/OutputRun.h"
#include "platform/grid/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::airing;

// A RunProgress that shows nothing and never reports a cancel, so a print runs to the end without
// a dialog.
class SilentProgress : public output::RunProgress {
public:
    void show(const QString&, int, const QString&) override {}
    void setTitle(const QString&) override {}
    void setValue(int) override {}
    bool cancelled() const override { return false; }
};

class PageWindow : public PageTest {
protected:
    // Exports go to the temporary folder, and the window's print builds its progress through the
    // shared factory set here.
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        PageMakeupWindow::progressFactory() = [] { return new SilentProgress; };
    }
    void TearDown() override
    {
        // The factory is static and shared, so it is reset before the next test starts.
        PageMakeupWindow::progressFactory() = nullptr;
        PageTest::TearDown();
    }
    // The newspaper's page `page` of 2027-02-06, queried.
    void query(PageMakeupWindow& w, int page = 0)
    {
        // The first medium is checked by name. setCurrentIndex does not emit activated, so the
        // signal is sent by hand for the window to fill the page box before a page is chosen.
        ASSERT_EQ(w.mediaBox()->itemText(1), "日报");
        w.mediaBox()->setCurrentIndex(1);
        emit w.mediaBox()->activated(1);
        w.pageBox()->setCurrentIndex(page);
        w.dateBox()->setDate(QDate(2027, 2, 6));
        w.queryButton()->click();
    }
    // The modules as rows of their texts ("." free).
    static QString picture(PageMakeupWindow& w)
    {
        // Module coordinates are 1-based up to pageRows and pageCols. The rows are joined with
        // "/".
        QStringList rows;
        for (int r = 1; r <= w.pageGrid()->pageRows(); ++r) {
            QString line;
            for (int c = 1; c <= w.pageGrid()->pageCols(); ++c) {
                const QString t = w.pageGrid()->module(r, c);
                line += t.isEmpty() ? QStringLiteral(".") : t;
            }
            rows << line;
        }
        return rows.join(QLatin1Char('/'));
    }
    static void select(PageMakeupWindow& w, int top, int left, int bottom, int right)
    {
        w.pageGrid()->clearSelection();
        // Converts 1-based module corners to the 0-based table range.
        w.pageGrid()->setRangeSelected(QTableWidgetSelectionRange(top - 1, left - 1, bottom - 1, right - 1), true);
    }
    // Drops the ad of list row `adRow` on block n's label as the mouse would.
    static void drop(PageMakeupWindow& w, int adRow, int n)
    {
        // A drag is simulated as an enter followed by a drop on the block's label, both carrying
        // the list row's mime data. No QDrag takes the mime data, so the unique_ptr frees it.
        PageBlockLabel* label = w.pageGrid()->blockLabel(n);
        ASSERT_TRUE(label) << n;
        std::unique_ptr<QMimeData> data(w.dragData(adRow));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(label, &enter);
        QDropEvent dropped(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(label, &dropped);
    }
    static QString cell(PageMakeupWindow& w, int row, const char* key)
    {
        // A null list value reads as an empty string, which is how an unplaced ad's corners show.
        const QVariant v = w.adList()->value(row, QLatin1String(key));
        return v.isNull() ? QString() : v.toString();
    }
    QTemporaryDir tmp;
};

TEST_P(PageWindow, QueryDrawsTheModulesAndTheStoredAdsAsLabelledBlocks)
{
    PageMakeupWindow w;
    // Before a query, only one toolbar position is on, and the grid has no page.
    EXPECT_EQ(w.toolbarState(), "000000000100");
    EXPECT_EQ(w.pageGrid()->pageRows(), 0);
    query(w);
    ASSERT_EQ(w.pageGrid()->pageRows(), 4);
    ASSERT_EQ(w.pageGrid()->pageCols(), 5);
    QStringList down, across;
    for (int r = 0; r < 4; ++r)
        down << w.pageGrid()->verticalHeaderItem(r)->text();
    for (int c = 0; c < 5; ++c)
        across << w.pageGrid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(down, QStringList({"A1", "A2", "A3", "A4"}));
    EXPECT_EQ(across, QStringList({"1", "2", "3", "4", "5"}));

    ASSERT_EQ(w.adList()->rowCount(), 3);
    // The stored spot of item 1 (rows 1..2, columns 1..3) is drawn as block 1. The spot partly off
    // the page gets no block.
    EXPECT_EQ(picture(w), "111../111../...../.....");
    PageBlockLabel* label = w.pageGrid()->blockLabel(1);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "江景苑\n开盘篇\n半版\n彩色");
    // The label lies exactly over its modules.
    const QRect covered = w.pageGrid()->visualItemRect(w.pageGrid()->item(0, 0))
                              .united(w.pageGrid()->visualItemRect(w.pageGrid()->item(1, 2)));
    EXPECT_EQ(label->geometry(), covered);
    EXPECT_EQ(cell(w, 0, "c3") + "," + cell(w, 0, "c4"), "2,3");
    EXPECT_TRUE(cell(w, 2, "c1").isEmpty());  // a stored block partly off the page is not placed
    EXPECT_EQ(w.pageGrid()->blockLabel(2), nullptr);
    EXPECT_EQ(w.toolbarState()[5], '1');   // Find
    EXPECT_EQ(w.toolbarState()[10], '1');  // Print
    EXPECT_EQ(w.toolbarState()[3], '0');   // Save
}

TEST_P(PageWindow, BlocksStayOverTheirModulesAsTheGridScrolls)
{
    // The page grows to 60 × 60, and the block moves to rows 20..22 and columns 20..24. At 700 ×
    // 400 it starts out of view, so a scroll has to move the label.
    ASSERT_TRUE(db().exec("UPDATE s_Daypart SET n_Field1 = 60, n_Field2 = 60 WHERE Daypart_ID = 10"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET C1 = 20, C2 = 20, C3 = 22, C4 = 24 WHERE Item = 1 AND ID = 1 "
                          "AND Show_Date = '20270206'"));
    PageMakeupWindow w;
    w.resize(700, 400);
    w.show();
    query(w);
    PageGrid* g = w.pageGrid();
    PageBlockLabel* label = g->blockLabel(1);
    ASSERT_TRUE(label);
    auto covered = [&] {
        return g->visualRect(g->model()->index(19, 19)).united(g->visualRect(g->model()->index(21, 23)));
    };
    const QRect before = label->geometry();
    g->scrollTo(g->model()->index(21, 23), QAbstractItemView::PositionAtTop);
    // Lets the label reposition after the scroll before its geometry is read.
    QApplication::processEvents();
    EXPECT_NE(label->geometry(), before);
    EXPECT_EQ(label->geometry(), covered());
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(label->geometry(), covered());
}

TEST_P(PageWindow, MergingMakesAnEmptyNumberedBlockOnlyOverFreeModules)
{
    PageMakeupWindow w;
    query(w);
    select(w, 3, 1, 4, 3);
    // prepareMenu(0) is the menu with no block under it; only then is merge offered.
    w.prepareMenu(0);
    ASSERT_TRUE(w.mergeAction()->isEnabled());
    w.mergeAction()->trigger();
    EXPECT_TRUE(seams.messages.shown.empty());
    // Modules 3..4 × 1..3 are free, so they become block 2. The block holds no ad, so nothing is
    // marked to save.
    EXPECT_EQ(picture(w), "111../111../222../222..");
    ASSERT_TRUE(w.pageGrid()->blockLabel(2));
    EXPECT_TRUE(w.pageGrid()->blockLabel(2)->text().isEmpty());
    EXPECT_FALSE(w.hasChanges());  // an empty block is nothing to save

    // This selection takes in modules of both blocks, so the merge is refused with a message and
    // the block count stays at 2.
    select(w, 2, 3, 3, 4);  // takes in modules of blocks 1 and 2
    w.mergeAction()->trigger();
    ASSERT_EQ(seams.messages.texts(), QStringList{"选择错误,不能合并当前选定区域!"});
    EXPECT_EQ(seams.messages.shown[0].title, "广告划版管理");
    EXPECT_EQ(picture(w), "111../111../222../222..");
    EXPECT_EQ(w.board().blockCount(), 2);

    // Block 2 is empty, so only cancel merge applies to it.
    w.prepareMenu(2);
    EXPECT_TRUE(w.cancelMergeAction()->isEnabled());
    EXPECT_FALSE(w.deleteAction()->isEnabled());
    EXPECT_FALSE(w.mergeAction()->isEnabled());
    w.cancelMergeAction()->trigger();
    EXPECT_EQ(picture(w), "111../111../...../.....");
    EXPECT_EQ(w.pageGrid()->blockLabel(2), nullptr);
}

TEST_P(PageWindow, ADroppedAdIsSavedWithCtrlSAndRedrawnByTheNextQuery)
{
    PageMakeupWindow w;
    query(w);
    select(w, 3, 1, 4, 3);
    w.mergeAction()->trigger();
    // Block 1 already holds an ad and refuses the drop. List row 1 (item 1, spot 2) then lands on
    // empty block 2, and its Flag marks it unsaved.
    drop(w, 1, 1);  // a block with an ad refuses
    EXPECT_FALSE(w.hasChanges());
    drop(w, 1, 2);
    EXPECT_TRUE(w.hasChanges());
    EXPECT_EQ(w.pageGrid()->blockLabel(2)->text(), "江景苑\n开盘篇\n半版\n彩色");
    EXPECT_EQ(cell(w, 1, "Flag"), "1");
    EXPECT_EQ(w.toolbarState()[3], '1');

    // The print refuses while a placement is unsaved.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"请先保存修改!"});
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    seams.messages.clear();

    // The date box moves to 2027-02-13, but the save still writes to the loaded 20270206. The
    // 13th's spot keeps zeros, and the untouched stored spot keeps 1,1,2,3.
    w.dateBox()->setDate(QDate(2027, 2, 13));  // saves to the date that was loaded
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_EQ(blockOf(1, "20270206", 2), "3,1,4,3");
    EXPECT_EQ(blockOf(1, "20270213", 1), "0,0,0,0");
    EXPECT_EQ(blockOf(1, "20270206", 1), "1,1,2,3");  // unchanged rows are left alone
    EXPECT_FALSE(w.hasChanges());
    EXPECT_EQ(w.toolbarState()[3], '0');

    seams.messages.clear();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);  // nothing to save: no message
    EXPECT_TRUE(seams.messages.shown.empty());

    query(w);
    EXPECT_EQ(picture(w), "111../111../222../222..");
    ASSERT_TRUE(w.pageGrid()->blockLabel(2));
    EXPECT_EQ(w.pageGrid()->blockLabel(2)->text(), "江景苑\n开盘篇\n半版\n彩色");

    // Saved: the print merges and frames each placed ad.
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject b = readBack(seams.desktop.opened[0]);
    const QString s = QStringLiteral("日报-A1要闻");
    // The sheet named after medium and page merges A1:C2 for block 1 (rows 1..2, columns 1..3) and
    // A3:C4 for block 2. Page rows become sheet rows, and page columns become column letters.
    EXPECT_EQ(b["data"][s]["merges"].toArray(), QJsonArray({"A1:C2", "A3:C4"}));
    EXPECT_EQ(cellOf(b, s, "A3")["v"].toString(), "江景苑\n开盘篇\n半版\n彩色");
}

TEST_P(PageWindow, TakingAnAdOffStoresZerosAndLeavesItListed)
{
    PageMakeupWindow w;
    query(w);
    // Block 1 holds an ad, so delete is offered and cancel merge is not. Taking the ad off frees
    // its modules and clears the list row's corners.
    w.prepareMenu(1);
    EXPECT_TRUE(w.deleteAction()->isEnabled());
    EXPECT_FALSE(w.cancelMergeAction()->isEnabled());
    w.deleteAction()->trigger();
    EXPECT_EQ(picture(w), "...../...../...../.....");
    EXPECT_EQ(w.pageGrid()->blockLabel(1), nullptr);
    EXPECT_TRUE(cell(w, 0, "c1").isEmpty());
    EXPECT_TRUE(w.hasChanges());
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(blockOf(1, "20270206", 1), "0,0,0,0");
    // The save writes only the spot it changed. Item 2's block, never placed on this page, keeps
    // its stored corners.
    EXPECT_EQ(blockOf(2, "20270206", 1), "3,4,9,5");  // never placed here, never written
    query(w);
    EXPECT_EQ(w.adList()->rowCount(), 3);
    EXPECT_EQ(picture(w), "...../...../...../.....");
}

// The window read O1's line 1; it was deleted since and its number went to
// a line of O2. The save is refused with the re-read message, never a
// success, and the placement stays unsaved.
TEST_P(PageWindow, ASaveReachingAnotherOrdersSpotIsRefusedAndThePlacementStays)
{
    PageMakeupWindow w;
    query(w);
    select(w, 3, 1, 4, 3);
    w.mergeAction()->trigger();
    drop(w, 1, 2);
    ASSERT_TRUE(w.hasChanges());
    // Item 1's line now belongs to O2. The save must be refused, the database must keep zeros for
    // spot 2, and the unsaved mark and Flag must stay.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Order_ID = 'O2' WHERE Item = 1"));
    seams.messages.clear();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被更新,请重新查询!"});
    EXPECT_EQ(blockOf(1, "20270206", 2), "0,0,0,0");
    EXPECT_TRUE(w.hasChanges());
    EXPECT_EQ(cell(w, 1, "Flag"), "1");
}

TEST_P(PageWindow, AQueryDropsUnsavedPlacementsAndADropOnFreeModulesPlacesNothing)
{
    PageMakeupWindow w;
    query(w);
    std::unique_ptr<QMimeData> data(w.dragData(1));
    // The drop lands on the grid's viewport over free module row 4, column 5, not on a block
    // label. Nothing is placed.
    QDropEvent onFree(QPointF(w.pageGrid()->visualRect(w.pageGrid()->model()->index(3, 4)).center()), Qt::CopyAction,
                      data.get(), Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.pageGrid()->viewport(), &onFree);
    EXPECT_FALSE(w.hasChanges());
    EXPECT_TRUE(cell(w, 1, "c1").isEmpty());

    w.takeOff(1);
    ASSERT_TRUE(w.hasChanges());
    // A new query throws away the unsaved take-off without asking. The print then runs, and the
    // store still holds 1,1,2,3.
    query(w);  // no question, the placement is gone
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_FALSE(w.hasChanges());
    EXPECT_EQ(picture(w), "111../111../...../.....");
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);  // printing needs no save now
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(blockOf(1, "20270206", 1), "1,1,2,3");
}

TEST_P(PageWindow, WithoutTheChangeRightPlacementsCannotBeSaved)
{
    // Without the Change right, Save stays off and Ctrl+S does nothing. Calling SavePageLayout
    // directly is refused with the read-only message, and the changes are kept.
    session().strRights = "0111";
    PageMakeupWindow w;
    query(w);
    w.takeOff(1);
    EXPECT_TRUE(w.hasChanges());
    EXPECT_EQ(w.toolbarState()[3], '0');
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(blockOf(1, "20270206", 1), "1,1,2,3");
    EXPECT_FALSE(w.SavePageLayout());  // the store refuses as well
    EXPECT_EQ(seams.messages.texts(), QStringList{"您的权限被设定成只读"});
    EXPECT_EQ(blockOf(1, "20270206", 1), "1,1,2,3");
    EXPECT_TRUE(w.hasChanges());
}

TEST_P(PageWindow, APageOfSizeZeroIsRefusedWithAMessage)
{
    PageMakeupWindow w;
    // Page index 1 is daypart 12, which has zero module rows. The query shows one message naming
    // n_Field1, draws no grid, lists no ads and turns Print off.
    query(w, 1);
    ASSERT_EQ(w.pageBox()->currentText(), "C3生活");
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_TRUE(seams.messages.shown[0].text.contains("模块行数(n_Field1)")) << seams.messages.shown[0].text.toStdString();
    EXPECT_EQ(w.pageGrid()->pageRows(), 0);
    EXPECT_EQ(w.adList()->rowCount(), 0);
    EXPECT_EQ(w.toolbarState()[10], '0');
}

K7_DB_TEST_SUITE(PageWindow);

} // namespace
} // namespace k7::test
