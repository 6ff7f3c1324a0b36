/*
 * While the step runs, a 1 ms timer calls poll(), which gives each new active modal widget to the
 * front answer when its name matches. Otherwise poll() lets the widget stay for the patience time,
 * then rejects or closes it and notes it; m_seen keeps any widget from being handled twice.
 */
#include "support/ModalCloser.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace k7::test {

ModalCloser& ModalCloser::expect(const QString& name, Answer answer)
{
    m_queue.push_back({name, std::move(answer)});
    return *this;
}

ModalCloser& ModalCloser::patience(std::chrono::milliseconds wait)
{
    m_patience = wait;
    return *this;
}

ModalCloser::Outcome ModalCloser::during(const std::function<void()>& step)
{
    // Each run starts with nothing seen, so state from an earlier run never leaks in.
    m_seen.clear();
    m_unexpected.clear();
    m_waitingOn = nullptr;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    timer.start();
    step();
    timer.stop();
    Outcome out;
    out.unexpected = std::move(m_unexpected);
    // Answers still queued never met their box; their names become missed.
    for (const Expected& e : m_queue)
        out.missed << e.name;
    m_queue.clear();
    return out;
}

void ModalCloser::poll()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w || m_seen.contains(w))
        return;
    if (!m_queue.empty() && (m_queue.front().name.isEmpty() || m_queue.front().name == w->objectName())) {
        Answer answer = std::move(m_queue.front().answer);
        m_queue.pop_front();
        m_seen << w;
        // Outside the timer's slot: a box the answer opens runs its own loop,
        // where the timer must keep polling.
        QTimer::singleShot(0, w, [w, answer = std::move(answer)] { answer(w); });
        return;
    }
    // A different box restarts the clock: with 50 ms patience, a box is closed once it has been
    // the active modal for 50 ms.
    if (m_waitingOn != w) {
        m_waitingOn = w;
        m_waited.start();
    }
    if (m_waited.elapsed() < m_patience.count())
        return;
    m_seen << w;
    m_unexpected << w->objectName() + QLatin1Char(' ') + w->windowTitle();
    if (auto* d = qobject_cast<QDialog*>(w))
        QTimer::singleShot(0, d, &QDialog::reject);
    else
        w->close();
}

} // namespace k7::test
