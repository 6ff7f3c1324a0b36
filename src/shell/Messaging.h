#pragma once
#include "shell/MessagePoll.h"

#include <QObject>
#include <QPointer>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace k7::messages {
class MessageWindow;
class NewsReader;
}

namespace k7::shell {

class HomePage;

// The message poll and the windows of messages, news, the activity log and
// the home page inside the main window. The command routing calls these:
// Message, 导航栏, Log, the user name in the status bar.
class Messaging : public QObject {
    Q_OBJECT
public:
    Messaging(QMainWindow* main, QMdiArea* mdi);
    ~Messaging() override;

    MessagePoll& poll() { return m_poll; }
    // The one message window in front; opened when closed, else its box reloaded.
    void showMessageWindow();
    // The home page, loaded anew when it was closed.
    void showHomePage();
    // The reminder settings of the signed-in user.
    void showReminderSettings();
    // The one news reader on an item.
    void openNews(qint64 id);

private:
    QMdiSubWindow* addChild(QWidget* w);

    QMainWindow* m_main;
    QMdiArea* m_mdi;
    MessagePoll m_poll;
    QPointer<messages::MessageWindow> m_messages;
    QPointer<messages::NewsReader> m_reader;
    QPointer<HomePage> m_home;
};

} // namespace k7::shell
