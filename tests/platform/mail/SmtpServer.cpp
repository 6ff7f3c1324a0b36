/*
 * Runs a Python SMTP server script as a child process for the life of the object, and reads back
 * the mails it saves. The constructor passes the script a port file and the temporary directory,
 * plus "user:password" when a login is wanted. It then polls for the port file. received() reads
 * mail1.json, mail2.json and so on in order, and stops at the first number with no file.
 */
#include "SmtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace k7::test {

SmtpServer::SmtpServer(const QString& user, const QString& password)
{
    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    QStringList args{QStringLiteral(K7_SMTP_SERVER_SCRIPT), portFile, m_dir.path()};
    // The login argument is added only when a user is given; without it the server demands none.
    if (!user.isEmpty())
        args << user + QLatin1Char(':') + password;
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start(QStringLiteral("/usr/bin/python3"), args);
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms for up to 15 s. It stops early if the process exits, leaving m_port at 0
    // so that started() is false.
    while (t.elapsed() < 15000 && m_proc.state() != QProcess::NotRunning) {
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            m_port = f.readAll().trimmed().toInt();
            break;
        }
        QThread::msleep(20);
    }
}

SmtpServer::~SmtpServer()
{
    m_proc.kill();
    m_proc.waitForFinished(5000);
}

std::vector<QJsonObject> SmtpServer::received(int atLeast, int waitMs) const
{
    std::vector<QJsonObject> out;
    QElapsedTimer t;
    t.start();
    do {
        out.clear();
        // Stops at the first missing number, so a gap hides every later mail.
        for (int i = 1;; ++i) {
            QFile f(QDir(m_dir.path()).filePath(QStringLiteral("mail%1.json").arg(i)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
        }
        // Tries again every 20 ms until there are atLeast mails or waitMs has passed. It then
        // returns whatever it found, which may be fewer.
        if (static_cast<int>(out.size()) >= atLeast)
            break;
        QThread::msleep(20);
    } while (t.elapsed() < waitMs);
    return out;
}

} // namespace k7::test
