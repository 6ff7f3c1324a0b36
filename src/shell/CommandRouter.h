#pragma once
#include "core/WindowRegistry.h"
#include "shell/Commands.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace k7 {
class Tool;
}

namespace k7::shell {

class MainWindow;

// Turns tool clicks into windows and actions by the command table. A command whose window has
// not been registered stays disabled.
class CommandRouter : public QObject, public core::WindowRegistry {
    Q_OBJECT
public:
    explicit CommandRouter(MainWindow* main);

    // Makes the window `name` of the command table, with the main window as
    // parent for dialogs. Re-enables the commands that open it.
    void setWindow(const QString& name, Factory make) override;
    // A window whose one instance is kept by someone else (messages, home
    // page): the router only asks for it to be shown.
    void setOpener(const QString& name, std::function<void()> open) override;
    void setGenericList(std::function<QWidget*(const QString& programId)> make) override;
    QWidget* owner() const override;
    bool hasWindow(const QString& name) const { return m_factories.contains(name) || m_openers.contains(name); }
    // The open window of a List route, if any.
    QWidget* openWindow(const QString& name) const;

    bool isAvailable(const Command& command) const;
    // Enables each routed command whose target can be opened (the toolbar's
    // governed buttons follow the toolbar state instead).
    void updateAvailability();

    // The home page, when there is one.
    void openHomePage();

public slots:
    void dispatch(k7::Tool* tool);

private:
    void run(const Command& command);
    QWidget* openList(const QString& name);
    void openModal(const QString& name);
    void toolbarCommand(const QString& tool);
    void arrange(const QString& how);
    void startCalculator();

    MainWindow* m_main;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_lists;
    QHash<QString, std::function<void()>> m_actions;
    QHash<QString, std::function<void()>> m_openers;
};

} // namespace k7::shell
