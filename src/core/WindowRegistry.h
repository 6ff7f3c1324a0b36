#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace k7::core {

// Where a folder registers the windows that the command table's routes name
// (`frm0301`, `frmViewLog` …). The shell's command router is the one the
// program uses; each folder offers a `registerWindows(WindowRegistry&)` that
// the program calls once, so no lower folder has to know the upper ones.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    virtual ~WindowRegistry() = default;
    // Makes the window `name`; a List route keeps one, a Modal route
    // (a QDialog) gets a fresh one per click.
    virtual void setWindow(const QString& name, Factory make) = 0;
    // A window whose one instance is kept elsewhere: only asked to show.
    virtual void setOpener(const QString& name, std::function<void()> open) = 0;
    // The window of every Generic route (and of OpenTemplateWindow), by program ID.
    virtual void setGenericList(std::function<QWidget*(const QString& programId)> make) = 0;
    // The main window: the parent of windows made outside a command.
    virtual QWidget* owner() const = 0;
};

} // namespace k7::core
