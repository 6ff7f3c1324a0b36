#pragma once
// The weekday pop-up of a grid cell as a user meets it: where it opens and
// whether each of its boxes can be clicked where it is drawn.
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace k7::test {

struct WeekdayPopupCheck {
    bool below = true;       // opens under the cell (else above it, for want of room)
    bool rightAlign = false;  // its right edge on the cell's right edge
};

// Resizes the grid's window until its viewport, scrolled to the left, ends
// `margin` pixels right of the column `key`.
inline void fitViewportTo(grid::Grid* g, const char* key, int margin)
{
    QWidget* window = g->window();
    QTableView* view = g->view();
    const int c = g->columnByKey(QString::fromLatin1(key));
    view->horizontalScrollBar()->setValue(0);
    int want = 0;
    for (int i = 0; i < 6; ++i) {
        want = view->columnViewportPosition(c) + view->columnWidth(c) + margin;
        const int delta = want - view->viewport()->width();
        if (delta == 0)
            break;
        window->resize(window->width() + delta, window->height());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(view->viewport()->width(), want) << key;
}

// Opens the pop-up of (row, key) with F2 and checks it; its "关闭" closes it again.
inline void expectWeekdayPopupReachable(grid::Grid* g, int row, const char* key, WeekdayPopupCheck want = {})
{
    g->setCurrentCell(row, g->columnByKey(QString::fromLatin1(key)));
    QTableView* view = g->view();
    const QRect cell = view->visualRect(view->currentIndex());
    QTest::keyClick(view, Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* popup = view->findChild<grid::WeekdayMaskEditor*>(QStringLiteral("cellEditor"));
    ASSERT_NE(popup, nullptr) << key;
    ASSERT_TRUE(popup->isVisible());
    const QRect placed = popup->geometry();  // in the viewport, like the cell
    if (want.below)
        EXPECT_EQ(placed.top(), cell.bottom() + 1);
    else
        EXPECT_EQ(placed.bottom(), cell.top() - 1);
    if (want.rightAlign)
        EXPECT_EQ(placed.right(), cell.right());
    else
        EXPECT_EQ(placed.left(), cell.left());
    QWidget* window = g->window();
    for (int i = 0; i < 8; ++i) {
        QCheckBox* box = popup->box(i);
        const QPoint centre = box->mapTo(window, box->rect().center());
        EXPECT_TRUE(window->rect().contains(centre)) << box->text().toStdString();
        // What a click there reaches: the box itself, not the frozen columns or whatever lies beyond the viewport.
        EXPECT_EQ(window->childAt(centre), box) << box->text().toStdString();
    }
    // "关闭" can be clicked where it is drawn; it puts the boxes away and
    // gives the grid the keys again.
    QPushButton* close = popup->closeButton();
    EXPECT_EQ(close->text(), "关闭");
    const QPoint at = close->mapTo(window, close->rect().center());
    ASSERT_EQ(window->childAt(at), close) << key;
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->findChild<grid::WeekdayMaskEditor*>(QStringLiteral("cellEditor")), nullptr) << key;
    EXPECT_EQ(window->focusWidget(), view) << key;
    EXPECT_EQ(view->currentIndex().row(), row) << key;
    EXPECT_EQ(g->columnKey(view->currentIndex().column()), QLatin1String(key));
}

} // namespace k7::test
