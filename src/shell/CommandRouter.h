#pragma once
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

// How a command opens what it opens.
enum class Way {
    List,     // one child window of its kind, brought to the front when open
    Modal,    // a fresh dialog each time (a QDialog)
    Generic,  // the generic list of a program (target: the program ID)
    Action,   // a command of the main window itself (target: its name)
    None,     // chosen, does nothing
};

// One routed command: the band (= the tool's category), the tool's name,
// the way and the target (a window name, a program ID or an action).
struct Route {
    const char* band;
    const char* tool;
    Way way;
    const char* target;
};

// Every command of the menu bar, toolbar and status bar.
const std::vector<Route>& Routes();
const Route* FindRoute(const QString& band, const QString& tool);

// Turns tool clicks into windows and actions. A command whose window has
// not been registered stays disabled.
class CommandRouter : public QObject {
    Q_OBJECT
public:
    explicit CommandRouter(MainWindow* main);

    // Makes the window `name` of the route table, with the main window as
    // parent for dialogs. Re-enables the commands that open it.
    using Factory = std::function<QWidget*(QWidget* parent)>;
    void setWindow(const QString& name, Factory make);
    // A window whose one instance is kept by someone else (messages, home
    // page, log viewer): the router only asks for it to be shown.
    void setOpener(const QString& name, std::function<void()> open);
    bool hasWindow(const QString& name) const { return m_factories.contains(name) || m_openers.contains(name); }
    // The open window of a List route, if any.
    QWidget* openWindow(const QString& name) const;

    bool isAvailable(const Route& route) const;
    // Enables each routed command whose target can be opened (the toolbar's
    // governed buttons follow the toolbar state instead).
    void updateAvailability();

    // The home page, when there is one.
    void openHomePage();

public slots:
    void dispatch(k7::Tool* tool);

private:
    void run(const Route& route);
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
