#pragma once
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace k7::bench {

// Notes the time of the first paint of the widget it filters.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer& clock) : m_clock(clock) {}
    double paintedAt = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && paintedAt == 0)
            paintedAt = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

// Runs `action`, then paints `viewport` at once (not after the next idle
// batch of a list's feed): the milliseconds until then, or -1 when
// nothing was painted.
inline double timeToPaint(QWidget* viewport, const std::function<void()>& action)
{
    QElapsedTimer t;
    t.start();
    PaintWatch watch(t);
    viewport->installEventFilter(&watch);
    action();
    viewport->repaint();
    viewport->removeEventFilter(&watch);
    const double ms = t.nsecsElapsed() / 1e6;
    return watch.paintedAt == 0 ? -1 : ms;
}

} // namespace k7::bench
