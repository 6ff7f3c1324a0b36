#pragma once
#include "core/Rights.h"

#include <QWidget>
#include <vector>

class QMdiArea;

namespace k7::core {

// The commands the toolbar sends to the active child window as keystrokes.
enum class ToolbarKey { New, Edit, Delete, Save, Filter, Find, Lock, Unlock, Forward, Back, Refresh, Print, Log };

struct ToolbarKeyDef {
    const char* tool;  // its button in band ToolBar
    ToolbarKey key;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The state position that allows it; Log is not governed by the state.
    int position;
};
const std::vector<ToolbarKeyDef>& ToolbarKeys();
const ToolbarKeyDef* FindToolbarKey(int qtKey, Qt::KeyboardModifiers modifiers);
const ToolbarKeyDef* FindToolbarTool(const QString& tool);

// The modal dialog open now, if any. While one is up no child window may
// close: the code that opened it (often a dialog on a window's stack) is
// still waiting in its event loop.
QWidget* OpenModalDialog();

// Base of every list, editing and report window shown inside the main
// window. It keeps its rights and toolbar state, puts the state on the
// toolbar while it is the active child, clears it when it stops being
// active or closes, and turns the toolbar keystrokes into commands that
// run only when its state allows them. Esc closes it.
//
// Its toolbar keys and Esc win over the shortcuts around it (the
// sub-window's Ctrl+W closes the window, for one), unless a control of the
// window itself claims the key. It refuses to close while a modal dialog is
// open, whatever asks it to.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);

    // On load: the rights of the menu command that opened the window.
    void initToolbar(const QString& mask);
    // On load: the rights of a window bound to a fixed program.
    void initToolbarForProgram(const QString& programId, const QString& mask);
    // When the window's mode changes what it supports; keeps the rights.
    void setToolbarMask(const QString& mask);
    // A window that takes no rights (every user has all its commands).
    void setToolbarState(const QString& state);

    const QString& rights() const { return m_rights; }
    const QString& toolbarState() const { return m_state; }
    bool allows(ToolbarCommand c) const { return StateAllows(m_state, c); }
    bool isReadOnly() const { return allows(ToolbarCommand::ReadOnly); }
    bool isActiveChild() const;

    // Called as the window becomes or stops being the active child.
    void activated();
    void deactivated();
    // Closes the window (its frame inside the main window when it has one).
    bool closeChild();

    // Makes the children of `area` follow the protocol as they are activated
    // and keeps each of its sub-windows open while a modal dialog is up.
    static void trackActivation(QMdiArea* area);

protected:
    // After its state went on the toolbar as it became the active child.
    virtual void becameActive() {}
    // A toolbar command that the state allows, typed or from the toolbar.
    virtual void runCommand(ToolbarKey) {}
    // The window's own closing rules; false keeps it open.
    virtual bool canClose() { return true; }
    // After the close was accepted (registers, filters).
    virtual void closed() {}

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyIfActive();
    bool ownsShortcut(const QKeySequence& keys) const;
    QString m_rights = kNoRights;
    QString m_state = kNoToolbar;
};

} // namespace k7::core
