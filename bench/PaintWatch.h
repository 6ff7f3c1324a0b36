#pragma once
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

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

} // namespace k7::bench
