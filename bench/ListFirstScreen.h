#pragma once
#include "dialogs/ListFeed.h"
#include "dialogs/ListWindow.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

namespace k7::bench {

// The first screen of a list: the window reads its first batch and paints
// it; the rest, read while idle, is stopped before the next round.
inline double firstScreen(dialogs::ListWindow& w)
{
    QElapsedTimer t;
    t.start();
    w.refresh();
    w.grid()->view()->viewport()->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    w.feed()->stop();
    QApplication::processEvents();
    return ms;
}

} // namespace k7::bench
