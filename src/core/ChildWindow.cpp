/*
 * Turns toolbar keystrokes into commands and keeps the toolbar in step with whichever child window
 * of the area is active. Each ChildWindow holds a rights string and a toolbar state; it puts the
 * state on the toolbar only while its sub-window is active and clears it when it stops being
 * active or closes. trackActivation joins this to the area: it remembers the previously active
 * sub-window, so that deactivated runs on the old window before activated runs on the new one.
 * Keys pass two stages: event() claims protocol keys at ShortcutOverride so surrounding shortcuts
 * cannot take them, then keyPressEvent runs a command only when the state allows it.
 */
#include "core/ChildWindow.h"

#include "core/MainFrame.h"
#include "platform/session/Session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace k7::core {

const std::vector<ToolbarKeyDef>& ToolbarKeys()
{
    // Built once on first call and returned by reference, so pointers handed out by the Find
    // functions stay valid for the life of the program. Lock and Unlock share position 7, so one
    // state position governs both. Lookups return the first match, so a second entry with the same
    // key combination would never be found.
    static const std::vector<ToolbarKeyDef> keys = {
        {"mnuNew", ToolbarKey::New, Qt::Key_N, Qt::ControlModifier, 1},
        {"mnuEdit", ToolbarKey::Edit, Qt::Key_O, Qt::ControlModifier, 2},
        {"mnuDelete", ToolbarKey::Delete, Qt::Key_Delete, Qt::NoModifier, 3},
        {"mnuSave", ToolbarKey::Save, Qt::Key_S, Qt::ControlModifier, 4},
        {"mnuFilter", ToolbarKey::Filter, Qt::Key_D, Qt::ControlModifier, 5},
        {"mnuFind", ToolbarKey::Find, Qt::Key_F, Qt::ControlModifier, 6},
        {"mnuLock", ToolbarKey::Lock, Qt::Key_K, Qt::ControlModifier, 7},
        {"mnuUnlock", ToolbarKey::Unlock, Qt::Key_U, Qt::ControlModifier, 7},
        {"mnuForward", ToolbarKey::Forward, Qt::Key_W, Qt::ControlModifier, 8},
        {"mnuBack", ToolbarKey::Back, Qt::Key_B, Qt::ControlModifier, 9},
        {"mnuRefresh", ToolbarKey::Refresh, Qt::Key_F5, Qt::NoModifier, 10},
        {"mnuPrint", ToolbarKey::Print, Qt::Key_P, Qt::ControlModifier, 11},
        {"mnuLog", ToolbarKey::Log, Qt::Key_L, Qt::ControlModifier, 0},
    };
    return keys;
}

const ToolbarKeyDef* FindToolbarKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad and shift do not change the command.
    const Qt::KeyboardModifiers m = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const auto& k : ToolbarKeys())
        if (k.qtKey == qtKey && k.modifiers == m)
            return &k;
    return nullptr;
}

const ToolbarKeyDef* FindToolbarTool(const QString& tool)
{
    for (const auto& k : ToolbarKeys())
        if (tool == QLatin1String(k.tool))
            return &k;
    return nullptr;
}

QWidget* OpenModalDialog() { return QApplication::activeModalWidget(); }

namespace {

QKeySequence sequenceOf(const QKeyEvent* event)
{
    // Only the keypad flag is dropped and Shift is kept, so the sequence compares with an action's
    // shortcut as it would be registered.
    return QKeySequence(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
}

bool isProtocolKey(const QKeyEvent* event)
{
    // Esc counts only with no modifier at all, while toolbar keys ignore Shift: Shift+Esc is not a
    // protocol key, but Ctrl+Shift+S is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return true;
    return FindToolbarKey(event->key(), event->modifiers()) != nullptr;
}

// Keeps every sub-window of the area open while a modal dialog is up, also
// one whose widget is no child window (the home page): the sub-window's
// close button, its system menu and Ctrl+F4 all come through here.
class SubWindowCloseGuard : public QObject {
public:
    // The guard is parented to the area and is deleted with it. Sub-windows added later become
    // children of the viewport, and its ChildPolished event puts the filter on them.
    explicit SubWindowCloseGuard(QMdiArea* area)
        : QObject(area)
    {
        area->viewport()->installEventFilter(this);
        for (QMdiSubWindow* w : area->subWindowList())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                frame->installEventFilter(this);
        } else if (event->type() == QEvent::Close && qobject_cast<QMdiSubWindow*>(watched) && OpenModalDialog()) {
            // Swallowing the close event means the sub-window never handles it and stays open.
            // Every other event passes on because false is returned.
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

ChildWindow::ChildWindow(QWidget* parent)
    : QWidget(parent)
{
    // The window itself must be able to take focus, or key presses meant for the protocol never
    // reach it.
    setFocusPolicy(Qt::StrongFocus);
}

void ChildWindow::initToolbar(const QString& mask)
{
    m_rights = Session::current().strRights;
    setToolbarMask(mask);
}

void ChildWindow::initToolbarForProgram(const QString& programId, const QString& mask)
{
    m_rights = GetProgramRights(programId, this);
    setToolbarMask(mask);
}

void ChildWindow::setToolbarMask(const QString& mask)
{
    // The state is derived from mask and rights; while the window is in the background it waits
    // until activated() puts it on the toolbar.
    m_state = ToolbarStateFor(mask, m_rights);
    applyIfActive();
}

void ChildWindow::setToolbarState(const QString& state)
{
    m_state = state;
    applyIfActive();
}

bool ChildWindow::isActiveChild() const
{
    // A window that is not inside a sub-window of an area is never the active child, so
    // applyIfActive never puts its state on the toolbar.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || !frame->mdiArea())
        return false;
    return frame->mdiArea()->activeSubWindow() == frame;
}

void ChildWindow::applyIfActive()
{
    if (isActiveChild())
        SetToolbarState(m_state);
}

void ChildWindow::activated()
{
    // This runs unconditionally because trackActivation calls it only for the sub-window now
    // active. becameActive runs after the toolbar is set, so overrides already see it.
    SetToolbarState(m_state);
    becameActive();
}

void ChildWindow::deactivated() { ClearToolbar(); }

bool ChildWindow::closeChild()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame->close();
    return close();
}

bool ChildWindow::ownsShortcut(const QKeySequence& keys) const
{
    const QWidget* focus = QApplication::focusWidget();
    QList<const QWidget*> widgets{this};
    for (const QWidget* w : findChildren<QWidget*>())
        widgets << w;
    // Qt's shortcut contexts are followed: a widget shortcut counts only when that widget has
    // focus, and a widget-with-children shortcut counts when focus is on the widget or inside it.
    // Any other context counts as soon as the widget is visible. Hidden widgets and disabled
    // actions never count.
    for (const QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        for (const QAction* a : w->actions()) {
            if (!a->isEnabled() || !a->shortcuts().contains(keys))
                continue;
            switch (a->shortcutContext()) {
            case Qt::WidgetShortcut:
                if (focus == w)
                    return true;
                break;
            case Qt::WidgetWithChildrenShortcut:
                if (focus && (focus == w || w->isAncestorOf(focus)))
                    return true;
                break;
            default:
                return true;
            }
        }
    }
    return false;
}

bool ChildWindow::event(QEvent* event)
{
    // Asked before a key press becomes a shortcut: the keys of the protocol
    // stay with the window (and reach keyPressEvent), unless one of its own
    // controls has a shortcut on that key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isProtocolKey(key) && !ownsShortcut(sequenceOf(key))) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress to this
            // window instead of firing a shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The key is consumed even when closeChild is refused by a modal dialog or canClose.
        closeChild();
        return;
    }
    const ToolbarKeyDef* def = FindToolbarKey(event->key(), event->modifiers());
    if (!def) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the state forbids the command, so a disallowed key does not reach the
    // parent widgets.
    event->accept();
    // Positions other than 0 are cast directly to ToolbarCommand, so they must match its values.
    // For example, Ctrl+K finds Lock at position 7 and runs only if StateAllows(m_state,
    // ToolbarCommand(7)).
    const bool allowed = def->position == 0
        || StateAllows(m_state, static_cast<ToolbarCommand>(def->position));
    if (allowed)
        runCommand(def->key);
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // Closing now would delete the window (and a dialog it holds on its
    // stack) inside that dialog's event loop.
    if (OpenModalDialog() || !canClose()) {
        event->ignore();
        return;
    }
    // Only the active child owns the toolbar; closing a window behind it
    // must not wipe the state of the one in front.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The toolbar is cleared when there is no frame or area, when this is the active window, or
    // when nothing is active. Closing a background window while another is in front leaves the
    // toolbar alone.
    if (!frame || !frame->mdiArea() || isActiveChild() || !frame->mdiArea()->activeSubWindow())
        ClearToolbar();
    // closed() runs only after every reason to refuse has passed.
    closed();
    event->accept();
}

void ChildWindow::trackActivation(QMdiArea* area)
{
    new SubWindowCloseGuard(area);
    // The shared_ptr lets every copy of the lambda share one remembered pointer. The QPointer
    // becomes null if that sub-window is destroyed, so deactivated is never called on a deleted
    // window.
    auto previous = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [previous](QMdiSubWindow* now) {
        // Repeated signals for the same sub-window are ignored, so the state is not cleared and
        // reapplied.
        if (*previous == now)
            return;
        if (*previous)
            if (auto* old = qobject_cast<ChildWindow*>((*previous)->widget()))
                old->deactivated();
        *previous = now;
        // now may be null or may hold a widget that is no ChildWindow, such as the home page;
        // either way the toolbar is cleared.
        auto* child = now ? qobject_cast<ChildWindow*>(now->widget()) : nullptr;
        if (child)
            child->activated();
        else
            ClearToolbar();
    });
}

} // namespace k7::core
