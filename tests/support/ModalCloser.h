#pragma once
// Runs a step that opens modal boxes without letting any of them block it.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>

namespace k7::test {

// A timer watches the active modal widget while the step runs. Each new box
// goes to the next answer when it is the box that answer waits for; any other
// box is rejected (a dialog) or closed, and noted.
class ModalCloser {
public:
    using Answer = std::function<void(QWidget*)>;
    struct Outcome {
        QStringList unexpected;  // "objectName title" of every box no answer took
        QStringList missed;      // the names the answers left over waited for
    };

    // The next answer, for the next box of that object name; an empty name
    // takes whichever box comes.
    ModalCloser& expect(const QString& name, Answer answer);
    // How long a box no answer waits for may stay before it is closed: a box
    // still to be named, or one an answer is about to take.
    ModalCloser& patience(std::chrono::milliseconds wait);
    // Runs the step; answers it did not use are dropped into `missed`.
    Outcome during(const std::function<void()>& step);

private:
    struct Expected {
        QString name;
        Answer answer;
    };
    void poll();
    std::deque<Expected> m_queue;
    std::chrono::milliseconds m_patience{0};
    QList<QPointer<QWidget>> m_seen;
    QPointer<QWidget> m_waitingOn;  // the box the patience runs for
    QElapsedTimer m_waited;
    QStringList m_unexpected;
};

// Runs `step`, closing every modal box it opens.
inline void closingModalBoxes(const std::function<void()>& step)
{
    ModalCloser().during(step);
}

} // namespace k7::test
