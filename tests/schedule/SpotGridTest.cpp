// The spot grid as the user meets it: headers, typing, keys, the menu's
// entries and the weekday pop-up's refusals.
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "schedule/SpotGrid.h"
#include "schedule/WeekdayEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace k7;
using namespace k7::schedule;

namespace {

class SpotGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(800, 300);
        SpotModel* m = grid.model();
        m->setPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
        m->insertLines(0, 3);
        SpotLine mwf;
        mwf.mask = "一.三.五..";
        m->setLine(0, mwf);
        SpotLine all;
        all.mask = "一二三四五六日";
        all.daypartId = 8;
        all.daypartFlag = 1;
        all.selfApproving = true;
        m->setLine(1, all);
        SpotLine header;
        header.packageId = "PK";
        m->setLine(2, header);
        grid.setMessageTitle("广告订单管理");
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    int col(int day) const { return SpotModel::dayColumn(grid.model()->sheet().dayOf(QDate(2026, 12, day))); }
    QModelIndex at(int row, int day) const { return grid.model()->index(row, col(day)); }
    QString shown(int row, int day) const { return at(row, day).data().toString(); }

    ui::ScopedSeams seams;
    SpotGrid grid;
};

} // namespace

TEST_F(SpotGridTest, HeadersColoursAndTyping)
{
    SpotModel* m = grid.model();
    ASSERT_EQ(m->columnCount(), 32);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "星期\n合计");
    EXPECT_EQ(m->headerData(col(5), Qt::Horizontal).toString(), "六\n5");
    EXPECT_EQ(m->headerData(col(5), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->headerData(col(7), Qt::Horizontal, Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->headerData(col(7), Qt::Horizontal, Qt::ToolTipRole).toString(), "2026-12-07");
    EXPECT_EQ(at(0, 7).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_EQ(at(0, 8).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(at(2, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    QSignalSpy changed(&grid, &SpotGrid::spotsChanged);
    EXPECT_TRUE(m->setData(at(1, 7), "3"));
    EXPECT_EQ(shown(1, 7), "3");
    EXPECT_EQ(m->index(1, 0).data().toString(), "3");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<SpotChange>().approvalReset, std::vector<int>({1}));
    EXPECT_FALSE(m->setData(at(1, 7), "-2"));
    EXPECT_FALSE(m->setData(at(0, 8), "1"));  // closed
    EXPECT_FALSE(at(0, 8).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(at(1, 7), "0"));
    EXPECT_EQ(shown(1, 7), "");
    EXPECT_EQ(m->index(1, 0).data().toString(), "");

    // Typing through the view: keys open the editor on an open cell.
    grid.view()->setFocus();
    grid.setCurrentCell(1, col(9) - 1);
    QTest::keyClicks(grid.view(), "4");
    ASSERT_NE(QApplication::focusWidget(), grid.view());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shown(1, 9), "4");
    // Enter ends the edit on the next day, and moves on outside an edit.
    EXPECT_EQ(grid.view()->currentIndex().column(), col(10));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(grid.view()->currentIndex().column(), col(11));

    grid.setReadOnly(true);
    EXPECT_FALSE(m->setData(at(1, 10), "1"));
    EXPECT_FALSE(grid.isEditableHere());
}

namespace {

// The warnings Qt prints while alive.
class QtWarnings {
public:
    QtWarnings() { s_texts.clear(), m_before = qInstallMessageHandler(&QtWarnings::take); }
    ~QtWarnings() { qInstallMessageHandler(m_before); }
    QStringList texts() const { return s_texts; }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg) s_texts << text;
    }
    static inline QStringList s_texts;
    QtMessageHandler m_before = nullptr;
};

} // namespace

// Enter in a cell's editor commits the count once, through the grid, on
// every day up to the last; the view never hears of an editor it let go.
TEST_F(SpotGridTest, EnterInTheEditorCommitsOnceWithoutWarnings)
{
    struct Case {
        int day;
        int nextColumn;
    };
    for (const Case& c : {Case{9, col(10)}, Case{31, col(31)}}) {
        SCOPED_TRACE(c.day);
        QSignalSpy changed(&grid, &SpotGrid::spotsChanged);
        QtWarnings warnings;
        grid.view()->setFocus();
        grid.setCurrentCell(1, col(c.day) - 1);
        QTest::keyClicks(grid.view(), "2");
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid.view());
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shown(1, c.day), "2");
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(grid.view()->currentIndex().column(), c.nextColumn);
        EXPECT_EQ(grid.view()->indexWidget(grid.view()->currentIndex()), nullptr);
        EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join(" / ").toStdString();
    }
}

TEST_F(SpotGridTest, InputDeleteAndPasteOverARange)
{
    SpotModel* m = grid.model();
    QStringList answers{"2", "abc", "-1"};
    grid.setCountPrompt([&](QWidget*, const QString& title, const QString& prompt, const QString& def)
                            -> std::optional<QString> {
        EXPECT_EQ(title, "广告订单管理");
        EXPECT_EQ(prompt, "请输入档次:");
        EXPECT_EQ(def, "1");
        return answers.takeFirst();
    });
    grid.view()->selectionModel()->select(QItemSelection(at(0, 7), at(1, 8)), QItemSelectionModel::ClearAndSelect);
    grid.view()->selectionModel()->setCurrentIndex(at(0, 7), QItemSelectionModel::NoUpdate);
    grid.inputSpots();
    EXPECT_EQ(shown(0, 7), "2");
    EXPECT_EQ(shown(0, 8), "");  // closed
    EXPECT_EQ(shown(1, 8), "2");
    EXPECT_EQ(m->sheet().line(1).daypartFlag, 0);
    grid.inputSpots();
    grid.inputSpots();
    EXPECT_EQ(seams.messages.texts(), QStringList({"档次请输入整数!", "档次不能小于0!"}));
    EXPECT_EQ(m->sheet().total(0) + m->sheet().total(1), 6);

    // Delete through the key: open cells only.
    m->sheet().setSpots(0, {{QDate(2026, 12, 8), 5}});  // a loaded count on a closed Tuesday
    grid.view()->setFocus();
    grid.view()->selectionModel()->select(QItemSelection(at(0, 7), at(1, 8)), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(m->sheet().total(0), 5);
    EXPECT_EQ(m->sheet().total(1), 0);

    // A block from the clipboard: closed cells are skipped, not shifted into.
    QApplication::clipboard()->setText("1\t2\t3\r\n4\t5\t6\r\n");
    grid.setCurrentCell(0, m->sheet().dayOf(QDate(2026, 12, 7)));
    grid.pasteSpots();
    EXPECT_EQ(shown(0, 7), "1");
    EXPECT_EQ(shown(0, 8), "5");
    EXPECT_EQ(shown(0, 9), "3");
    EXPECT_EQ(shown(1, 8), "5");
    // A block with a cell that is no count, or a count read only in part, is refused whole.
    for (const char* block : {"1\t2.5\r\n", "1\t1e3\r\n", "7 spots\r\n", "1\t40000\r\n", "1\t3000000000\r\n",
                              "12345678901234567890\r\n"}) {
        seams.messages.clear();
        QApplication::clipboard()->setText(QString::fromUtf8(block));
        grid.pasteSpots();
        EXPECT_EQ(seams.messages.texts(), QStringList{"剪贴板中未含表格以及档次内容!"}) << block;
        EXPECT_EQ(shown(0, 7), "1") << block;
    }
    // Full-width digits as a Chinese input method types them are counts.
    QApplication::clipboard()->setText(QStringLiteral("２\t\t４\r\n"));
    grid.pasteSpots();
    EXPECT_EQ(shown(0, 7), "2");
    EXPECT_EQ(shown(0, 9), "4");

    // Pasted into a cell's open editor, a count is read whole: one no cell
    // holds is refused naming 次数, never cut to one it holds.
    const int total = m->sheet().total(0);
    for (const char* pasted : {"3000000000", "12345678901234567890"}) {
        seams.messages.clear();
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        grid.view()->setFocus();
        grid.setCurrentCell(0, m->sheet().dayOf(QDate(2026, 12, 7)));
        QTest::keyClick(grid.view(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keySequence(editor, QKeySequence::Paste);
        EXPECT_EQ(editor->text(), QString::fromUtf8(pasted));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(seams.messages.texts(), QStringList{"次数不能大于32,767!"}) << pasted;
        EXPECT_EQ(shown(0, 7), "2") << pasted;
        EXPECT_EQ(m->sheet().total(0), total) << pasted;
    }
}

// The menu "次数" opens at the current cell from the Menu key and Shift+F10,
// and over the open editor instead of the editor's own menu (keeping the
// count being typed); a closed day offers nothing.
TEST_F(SpotGridTest, MenuOpensFromTheKeysAndOverTheOpenEditor)
{
    const auto popped = [] {
        QStringList items;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            items << menu->title();
            for (QAction* a : menu->actions())
                items << a->text();
            menu->hide();
        }
        return items;
    };
    const QStringList spotMenu{"次数", "输入档次", "粘贴"};
    const SpotSheet& sheet = grid.model()->sheet();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& [key, mods] : keys) {
        grid.setCurrentCell(1, sheet.dayOf(QDate(2026, 12, 7)));
        QTest::keyClick(grid.view(), key, mods);
        EXPECT_EQ(popped(), spotMenu) << key;
    }
    grid.setCurrentCell(0, sheet.dayOf(QDate(2026, 12, 8)));
    QTest::keyClick(grid.view(), Qt::Key_Menu);
    EXPECT_EQ(popped(), QStringList());

    grid.setCurrentCell(1, sheet.dayOf(QDate(2026, 12, 9)));
    QTest::keyClick(grid.view(), Qt::Key_4);
    auto* edit = grid.view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &e);
    EXPECT_EQ(popped(), spotMenu);
    EXPECT_EQ(shown(1, 9), "4");
}

TEST_F(SpotGridTest, WeekdayPopUpKeepsDaysWithSpots)
{
    SpotModel* m = grid.model();
    const QString all = "一二三四五六日";
    m->setMask(0, all);
    m->setData(at(0, 7), "1");   // Monday
    m->setData(at(0, 11), "2");  // Friday
    grid::WeekdayMaskEditor popup(nullptr);
    popup.setValue(all);
    // "全部" cleared: every free day goes, Monday and Friday stay with a message each.
    popup.box(0)->setChecked(false);
    const QString kept = acceptWeekdayMask(&grid, "广告订单管理", m, 0, all, "", &popup);
    EXPECT_EQ(kept, "一...五..");
    EXPECT_EQ(popup.value(), "一...五..");
    EXPECT_EQ(seams.messages.texts(),
              QStringList(2, QStringLiteral("已经输入广告档次,不能修改当前状态!")));
    EXPECT_FALSE(m->sheet().isOpen(0, m->sheet().dayOf(QDate(2026, 12, 8))));
    // Ticking a day opens it; the last free day off gives the empty mask.
    EXPECT_EQ(acceptWeekdayMask(&grid, "", m, 0, kept, "一.三.五..", nullptr), "一.三.五..");
    EXPECT_TRUE(m->sheet().isOpen(0, m->sheet().dayOf(QDate(2026, 12, 9))));
    EXPECT_EQ(acceptWeekdayMask(&grid, "", m, 1, all, "", nullptr), "");
    EXPECT_FALSE(m->sheet().isOpen(1, 0));
}
