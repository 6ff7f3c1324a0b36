/*
 * Routes menu, toolbar and status-bar tool presses to windows, dialogs and main-window actions,
 * using the command table. Other modules register window factories with setWindow, external
 * openers with setOpener and the generic-list maker with setGenericList. Each registration re-runs
 * updateAvailability, which enables or disables the matching tools. dispatch looks the pressed
 * tool up and checks isAvailable, then run chooses by the command's way. List windows are kept per
 * name in m_lists and reused, Modal windows are built fresh and run with exec, toolbar tools act
 * on the active MDI child, and named actions come from m_actions.
 */
#include "shell/CommandRouter.h"

#include "core/ChangePasswordDialog.h"
#include "core/ChildWindow.h"
#include "core/ConnectionDialog.h"
#include "core/WindowRegisters.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "shell/AboutDialog.h"
#include "shell/MainWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <optional>

namespace k7::shell {

CommandRouter::CommandRouter(MainWindow* main)
    : QObject(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("CommandRouter"));
    // These built-in dialogs exist before any module registers windows; a later setWindow with the
    // same name replaces them, because QHash::insert overwrites.
    m_factories.insert(QStringLiteral("frmConnection"), [](QWidget* p) { return new core::ConnectionDialog(p); });
    m_factories.insert(QStringLiteral("frmChangePW"), [](QWidget* p) { return new core::ChangePasswordDialog(p); });
    m_factories.insert(QStringLiteral("frmAbout"), [](QWidget* p) { return new AboutDialog(p); });

    m_actions.insert(QStringLiteral("Login"), [this] { m_main->relogin(); });
    m_actions.insert(QStringLiteral("Calculator"), [this] { startCalculator(); });
    m_actions.insert(QStringLiteral("Help"), [this] {
        ui::information(m_main, m_main->windowTitle(), QStringLiteral("不能显示帮助!\n请咨询系统供应商!"));
    });
    // Each arrangement name is captured by value, so every lambda keeps its own copy after the
    // loop variable goes away.
    for (const char* how : {"Cascade", "TileHorizontal", "TileVertical", "ArrangeIcons"}) {
        const QString h = QLatin1String(how);
        m_actions.insert(h, [this, h] { arrange(h); });
    }
    // Run once here so that tools whose targets are not yet registered start out disabled.
    updateAvailability();
}

void CommandRouter::setWindow(const QString& name, Factory make)
{
    // Registering a name again overwrites the earlier factory.
    m_factories.insert(name, std::move(make));
    updateAvailability();
}

void CommandRouter::setOpener(const QString& name, std::function<void()> open)
{
    m_openers.insert(name, std::move(open));
    updateAvailability();
}

void CommandRouter::setGenericList(std::function<QWidget*(const QString& programId)> make)
{
    // Kept in the core's shared factory table, the same table isAvailable reads for Generic
    // commands.
    core::windowFactories().templateWindow = std::move(make);
    updateAvailability();
}

QWidget* CommandRouter::owner() const { return m_main; }

// Null when the List window was never opened or has been destroyed, because m_lists holds QPointer
// values.
QWidget* CommandRouter::openWindow(const QString& name) const { return m_lists.value(name); }

bool CommandRouter::isAvailable(const Command& command) const
{
    const QString target = command.targetName();
    // Key and Close are always available; Log needs the log viewer; other actions need an entry in
    // m_actions.
    switch (command.way) {
    case Way::List:
    case Way::Modal:
        // Either a factory or an opener registered under the target name counts.
        return hasWindow(target);
    case Way::Generic:
        return static_cast<bool>(core::windowFactories().templateWindow);
    case Way::Action:
        if (target == QLatin1String("Key") || target == QLatin1String("Close"))
            return true;
        // Without a child window the log command opens the log viewer.
        if (target == QLatin1String("Log"))
            return hasWindow(QStringLiteral("frmViewLog"));
        return m_actions.contains(target);
    case Way::None:
        return false;
    }
    return false;
}

void CommandRouter::updateAvailability()
{
    CommandBar* bar = m_main->commandBar();
    for (const Command& c : Commands()) {
        // Key tools are skipped, so their enabled state is left to the toolbar state; tools that
        // the bar lacks are ignored.
        if (c.way == Way::Action && qstrcmp(c.target, "Key") == 0)
            continue;  // the toolbar state decides
        if (Tool* t = bar->tool(c.bandName(), c.toolName()))
            t->setEnabled(isAvailable(c));
    }
}

void CommandRouter::dispatch(Tool* tool)
{
    // A modal dialog blocks the mouse and keys, not a screen reader's
    // actions: a tool pressed under it must not act on the windows below,
    // whose code waits in that dialog's loop.
    if (core::OpenModalDialog())
        return;
    // The session rights are set from the tool's tag, or "0000" when it is empty, on every press
    // outside a modal dialog, even when the command then proves unavailable.
    Session::current().strRights = tool->tag().isEmpty() ? QStringLiteral("0000") : tool->tag();
    const Command* command = FindCommand(tool->category(), tool->name());
    // Tools that are absent from the table, or whose target is unregistered, do nothing.
    if (!command || !isAvailable(*command))
        return;
    run(*command);
}

void CommandRouter::run(const Command& command)
{
    const QString band = command.bandName();
    const QString target = command.targetName();
    // The busy cursor lives until run returns and is used only for the master and finance menus.
    std::optional<ui::BusyCursor> busy;
    if (band == QLatin1String("menuMaster") || band == QLatin1String("menuFinance"))
        busy.emplace();
    // Toolbar tools go by tool name, not by way: even the List tools mnuMessage and mnuNavig are
    // handled in toolbarCommand.
    if (band == QLatin1String("ToolBar")) {
        toolbarCommand(command.toolName());
        return;
    }
    switch (command.way) {
    case Way::List:
        openList(target);
        break;
    case Way::Modal:
        openModal(target);
        break;
    case Way::Generic:
        core::OpenTemplateWindow(target);
        break;
    case Way::Action:
        // Log reuses the toolbar's handling. It opens the log viewer only when no child window is
        // active; otherwise it goes on as a key to that child.
        if (target == QLatin1String("Log")) {
            toolbarCommand(QStringLiteral("mnuLog"));
        } else if (auto it = m_actions.constFind(target); it != m_actions.constEnd()) {
            (*it)();
        }
        break;
    case Way::None:
        break;
    }
}

QWidget* CommandRouter::openList(const QString& name)
{
    // An opener takes precedence over a factory; the window it shows is not tracked here, so
    // nullptr is returned.
    if (const auto opener = m_openers.value(name)) {
        opener();
        return nullptr;
    }
    // While a window is alive, a second press brings it to the front instead of creating another.
    if (QWidget* open = m_lists.value(name)) {
        core::BringChildToFront(open);
        return open;
    }
    const auto make = m_factories.value(name);
    if (!make)
        return nullptr;
    QWidget* w = make(m_main);
    if (!w)
        return nullptr;
    // Once the widget is destroyed its QPointer turns null, and the next press builds a new one.
    m_lists.insert(name, w);
    core::ShowChildWindow(w);
    return w;
}

void CommandRouter::openModal(const QString& name)
{
    if (const auto opener = m_openers.value(name)) {
        opener();
        return;
    }
    const auto make = m_factories.value(name);
    if (!make)
        return;
    // The unique_ptr deletes the widget when openModal returns, after exec has finished; a widget
    // that is not a QDialog is built and deleted without being shown.
    std::unique_ptr<QWidget> w(make(m_main));
    if (auto* dlg = qobject_cast<QDialog*>(w.get()))
        dlg->exec();
}

void CommandRouter::openHomePage()
{
    // Without a registration for frmView, nothing is opened.
    if (hasWindow(QStringLiteral("frmView")))
        openList(QStringLiteral("frmView"));
}

void CommandRouter::toolbarCommand(const QString& tool)
{
    // Focus moves to the active child only when it is enabled; a disabled child receives neither
    // focus nor keys.
    QMdiSubWindow* frame = m_main->mdiArea()->activeSubWindow();
    QWidget* child = frame ? frame->widget() : nullptr;
    const bool usable = child && child->isEnabled();
    if (usable)
        child->setFocus();

    // Close closes the active child window; with no child, it asks before closing the main window.
    if (tool == QLatin1String("mnuClose")) {
        if (frame) {
            frame->close();
        } else if (ui::question(m_main, m_main->windowTitle(), QStringLiteral("您确定要离开系统吗?"), ui::Buttons::YesNo,
                                ui::Answer::Yes)
                   == ui::Answer::Yes) {
            m_main->close();
        }
        return;
    }
    if (tool == QLatin1String("mnuMessage")) {
        openList(QStringLiteral("frmMessage"));
        return;
    }
    if (tool == QLatin1String("mnuNavig")) {
        // arrange may have hidden the home page's frame, so it is shown again before being raised.
        // When an opener handles frmView, openList returns nullptr and nothing more happens here.
        if (QWidget* home = openList(QStringLiteral("frmView"))) {
            if (auto* f = qobject_cast<QMdiSubWindow*>(home->parentWidget()))
                f->show();
            core::BringChildToFront(home);
        }
        return;
    }
    // With an active child, mnuLog goes on as a key, like the governed buttons.
    if (tool == QLatin1String("mnuLog") && !frame) {
        openModal(QStringLiteral("frmViewLog"));
        return;
    }
    const core::ToolbarKeyDef* key = core::FindToolbarTool(tool);
    // Tools without a key definition, or without an enabled active child, do nothing.
    if (!key || !usable)
        return;
    // The same key event the user would type: the window's own handling decides.
    QKeyEvent press(QEvent::KeyPress, key->qtKey, key->modifiers);
    // sendEvent delivers synchronously to the child itself, so the press and its release arrive as
    // a pair.
    QCoreApplication::sendEvent(child, &press);
    QKeyEvent release(QEvent::KeyRelease, key->qtKey, key->modifiers);
    QCoreApplication::sendEvent(child, &release);
}

void CommandRouter::arrange(const QString& how)
{
    QMdiArea* area = m_main->mdiArea();
    // The home page takes no part in the arrangement.
    if (QWidget* home = m_lists.value(QStringLiteral("frmView")))
        if (auto* f = qobject_cast<QMdiSubWindow*>(home->parentWidget()))
            f->hide();
    if (how == QLatin1String("Cascade")) {
        area->cascadeSubWindows();
    } else if (how == QLatin1String("ArrangeIcons")) {
        // Minimised windows in a row along the bottom edge.
        int x = 0;
        // Each visible minimised window sits with its bottom on the viewport's bottom edge, left
        // to right in creation order; two 160-wide windows go to x 0 and x 160.
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
            if (!w->isMinimized() || !w->isVisible())
                continue;
            w->move(x, area->viewport()->height() - w->height());
            x += w->width();
        }
    } else {
        // Tiling in rows (horizontally) or in columns (vertically).
        const auto windows = area->subWindowList(QMdiArea::CreationOrder);
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* w : windows)
            if (w->isVisible() && !w->isMinimized())
                shown << w;
        // Nothing is tiled when every window is hidden or minimised; this also keeps n above zero
        // for the divisions below.
        if (shown.isEmpty())
            return;
        const QRect r = area->viewport()->rect();
        const bool rows = how == QLatin1String("TileHorizontal");
        // Edges come from integer division of the full size, so the pieces cover the viewport
        // without gaps. With height 100 and 3 windows, the tops are 0, 33 and 66 and the heights
        // 33, 33 and 34.
        const int n = static_cast<int>(shown.size());
        for (int i = 0; i < n; ++i) {
            // showNormal comes first so that a maximised or minimised window takes the new
            // geometry.
            shown[i]->showNormal();
            if (rows)
                shown[i]->setGeometry(0, r.height() * i / n, r.width(), r.height() * (i + 1) / n - r.height() * i / n);
            else
                shown[i]->setGeometry(r.width() * i / n, 0, r.width() * (i + 1) / n - r.width() * i / n, r.height());
        }
    }
}

void CommandRouter::startCalculator()
{
    // The desktop's own calculator; none found or not started is ignored.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        // Only the first calculator found on PATH is tried; a later candidate is never reached.
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty()) {
            ui::desktop().startProgram(path, {});
            return;
        }
    }
}

} // namespace k7::shell
