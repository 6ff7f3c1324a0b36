/*
 * A small fixed-size prompt telling the session's count of new messages. It rings when created and
 * counts down once a second, closing itself as rejected after the count runs out. "是" hides the
 * prompt and asks the message hooks to open the message window, unless the main window is
 * disabled. In that case it tells the user why it cannot switch there. Either way the dialog then
 * closes as accepted.
 */
#include "messages/MessageAlert.h"

#include "messages/MessageHooks.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace k7::messages {

MessageAlert::MessageAlert(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessage_Alert"));
    setWindowTitle(QStringLiteral("您有新的消息"));
    // The count is read once, when the prompt is built.
    m_question = new QLabel(QStringLiteral("您有%1条新的消息,是否查看?").arg(Session::current().lngMessageCount), this);
    m_question->setObjectName(QStringLiteral("labCaption_0"));
    m_countdown = new QLabel(QStringLiteral("30秒..."), this);
    m_countdown->setObjectName(QStringLiteral("labCaption_1"));
    m_yes = new QPushButton(QStringLiteral("是"), this);
    m_yes->setObjectName(QStringLiteral("cmdOk"));
    m_yes->setDefault(true);
    m_no = new QPushButton(QStringLiteral("否"), this);
    m_no->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_countdown);
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addLayout(buttons);
    setFixedSize(282, 84);
    connect(m_yes, &QPushButton::clicked, this, &MessageAlert::yes);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &MessageAlert::tick);
    m_timer.start(1000);
    ring();
}

QString MessageAlert::soundFile()
{
    // The ring file is looked up beside the executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RingFiles/01.wav"));
}

void MessageAlert::ring()
{
    // Played by the desktop's sound player without waiting; else the beep.
    const QString file = soundFile();
    if (QFileInfo::exists(file)) {
        // The players are tried in order; startDetached does not wait for the sound to end. A
        // missing file, or no player that starts, falls back to the beep.
        for (const char* player : {"paplay", "aplay", "pw-play"}) {
            const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(player));
            if (!exe.isEmpty() && QProcess::startDetached(exe, {file}))
                return;
        }
    }
    QApplication::beep();
}

void MessageAlert::tick()
{
    // The tick on which m_ticks is 30 shows the closing text. Its increment then passes 30, stops
    // the timer and closes the prompt as rejected.
    if (m_ticks == 30)
        m_countdown->setText(QStringLiteral("窗口即将关闭..."));
    else
        m_countdown->setText(QString::number(30 - m_ticks) + QStringLiteral("秒..."));
    if (++m_ticks > 30) {
        m_timer.stop();
        reject();
    }
}

void MessageAlert::yes()
{
    // Hidden first so the prompt is not left over the message window while it opens.
    hide();
    QWidget* main = messageHooks().mainWindow ? messageHooks().mainWindow() : nullptr;
    // With no main-window hook, or no main window, the main window counts as enabled. An unset
    // showMessageWindow hook shows nothing.
    if (!main || main->isEnabled()) {
        if (messageHooks().showMessageWindow)
            messageHooks().showMessageWindow();
    } else {
        ui::information(parentWidget(), QStringLiteral("您有新的消息"),
                        QStringLiteral("无法跳转到在线消息窗口,因为主窗口当前无效!"));
    }
    accept();
}

} // namespace k7::messages
