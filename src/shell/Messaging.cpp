#include "shell/Messaging.h"

#include "core/Hooks.h"
#include "messages/MessageHooks.h"
#include "messages/MessageWindow.h"
#include "messages/NewsEditor.h"
#include "shell/HomePage.h"
#include "shell/ReminderSettingsDialog.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace k7::shell {

Messaging::Messaging(QMainWindow* main, QMdiArea* mdi)
    : m_main(main)
    , m_mdi(mdi)
{
    core::hooks().startMessageTimer = [this] {
        m_poll.resetTicks();
        m_poll.start();
    };
    core::hooks().stopMessageTimer = [this] { m_poll.stop(); };
    messages::messageHooks().mainWindow = [this] { return static_cast<QWidget*>(m_main); };
    messages::messageHooks().showMessageWindow = [this] { showMessageWindow(); };
    HomePage::hooks().openNews = [this](qint64 id) { openNews(id); };
}

Messaging::~Messaging()
{
    core::hooks().startMessageTimer = nullptr;
    core::hooks().stopMessageTimer = nullptr;
    messages::messageHooks() = messages::MessageHooks{};
    HomePage::hooks().openNews = nullptr;
}

QMdiSubWindow* Messaging::addChild(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

void Messaging::showMessageWindow()
{
    if (!m_messages) {
        m_messages = new messages::MessageWindow;
        addChild(m_messages)->show();
    } else {
        m_messages->LoadMessageBox(m_messages->currentBox());
    }
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_messages->parentWidget()));
    m_messages->raise();
}

void Messaging::showHomePage()
{
    if (!m_home) {
        m_home = new HomePage;
        QMdiSubWindow* sub = addChild(m_home);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        sub->showMaximized();
    }
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_home->parentWidget()));
}

void Messaging::showReminderSettings()
{
    ReminderSettingsDialog dlg(m_main);
    dlg.exec();
}

void Messaging::openNews(qint64 id)
{
    if (!m_reader) {
        m_reader = new messages::NewsReader;
        addChild(m_reader)->show();
    }
    m_reader->LoadNewsItem(id);
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_reader->parentWidget()));
}

} // namespace k7::shell
