#include "shell/MainWindow.h"

#include "core/DbHelpers.h"
#include "platform/session/Session.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

namespace k7::shell {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("K7 Velm"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiMain"));
    setCentralWidget(m_mdi);
    m_userName = new QLabel(this);
    m_userName->setObjectName(QStringLiteral("mnuUserName"));
    m_groupName = new QLabel(this);
    m_groupName->setObjectName(QStringLiteral("mnuGroupName"));
    statusBar()->addPermanentWidget(m_userName);
    statusBar()->addPermanentWidget(m_groupName);
    resize(1100, 720);
}

void MainWindow::applyUserSession()
{
    const Session& s = Session::current();
    m_userName->setText(QStringLiteral("当前用户:") + s.strUserName);
    m_groupName->setText(QStringLiteral("当前组:") + s.strGroupName);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    SignOut(this);
    event->accept();
}

void SignOut(QWidget* parent)
{
    Session& s = Session::current();
    if (s.intLoginState == 1) {
        core::WriteLog(QStringLiteral("Login"), QStringLiteral("Logout"), QString(), QStringLiteral("退出登录"), parent);
        s.intLoginState = 0;
    }
    if (s.hasDb())
        s.dropDb();
}

} // namespace k7::shell
