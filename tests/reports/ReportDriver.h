#pragma once
// Driving a report window as the keyboard does: a key press, and Ctrl+D
// with an action run inside the condition dialog's modal loop.
#include "reports/ReportConditionDialog.h"
#include "reports/ReportWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

namespace k7::test {

inline void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

inline void filterWith(reports::ReportWindow& w, const std::function<void(reports::ReportConditionDialog*)>& act)
{
    QTimer::singleShot(0, &w, [&w, act] { act(w.conditionDialog()); });
    press(&w, Qt::Key_D, Qt::ControlModifier);
}

} // namespace k7::test
