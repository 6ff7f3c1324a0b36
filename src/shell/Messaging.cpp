#include "shell/Messaging.h"

#include "core/Hooks.h"
#include "messages/MessageHooks.h"
#include "messages/MessageWindow.h"
#include "messages/NewsEditor.h"
#include "shell/HomePage.h"
#include "shell/ReminderSettingsDialog.h"

#include <QAccessibleWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace k7::shell {

namespace {

// The home page's frame has no title (none may show in the main window's
// caption); a screen reader takes its accessible name instead.
class UntitledFrame : public QAccessibleWidget {
public:
    explicit UntitledFrame(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle().isEmpty() ? widget()->accessibleName() : widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* untitledFrameFactory(const QString& key, QObject* object)
{
    auto* sub = key == QLatin1String("QMdiSubWindow") ? qobject_cast<QMdiSubWindow*>(object) : nullptr;
    if (!sub || sub->accessibleName().isEmpty() || !sub->windowTitle().isEmpty())
        return nullptr;
    return new UntitledFrame(sub);
}

} // namespace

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
        static const bool named = (QAccessible::installFactory(&untitledFrameFactory), true);
        Q_UNUSED(named);
        sub->setAccessibleName(m_home->accessibleName());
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
