#include "core/ChildWindow.h"

#include "core/MainFrame.h"
#include "platform/session/Session.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace k7::core {

const std::vector<ToolbarKeyDef>& ToolbarKeys()
{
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

ChildWindow::ChildWindow(QWidget* parent)
    : QWidget(parent)
{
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

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeChild();
        return;
    }
    const ToolbarKeyDef* def = FindToolbarKey(event->key(), event->modifiers());
    if (!def) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool allowed = def->position == 0
        || StateAllows(m_state, static_cast<ToolbarCommand>(def->position));
    if (allowed)
        runCommand(def->key);
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (!canClose()) {
        event->ignore();
        return;
    }
    // Only the active child owns the toolbar; closing a window behind it
    // must not wipe the state of the one in front.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || !frame->mdiArea() || isActiveChild() || !frame->mdiArea()->activeSubWindow())
        ClearToolbar();
    closed();
    event->accept();
}

void ChildWindow::trackActivation(QMdiArea* area)
{
    auto previous = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [previous](QMdiSubWindow* now) {
        if (*previous == now)
            return;
        if (*previous)
            if (auto* old = qobject_cast<ChildWindow*>((*previous)->widget()))
                old->deactivated();
        *previous = now;
        auto* child = now ? qobject_cast<ChildWindow*>(now->widget()) : nullptr;
        if (child)
            child->activated();
        else
            ClearToolbar();
    });
}

} // namespace k7::core
