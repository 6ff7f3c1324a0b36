#pragma once
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace k7::test {

// A real SMTP server on loopback (python3-aiosmtpd), for the life of the object.
class SmtpServer {
public:
    // With a login, the server demands it.
    explicit SmtpServer(const QString& user = {}, const QString& password = {});
    ~SmtpServer();
    bool started() const { return m_port > 0; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The mails received so far, parsed: mail_from, rcpt_tos, login, from, to, headers (the raw block),
    // subject, body, attachments [{name, data (base64)}]. Waits up to `waitMs` for `atLeast`.
    std::vector<QJsonObject> received(int atLeast = 1, int waitMs = 5000) const;

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

} // namespace k7::test
