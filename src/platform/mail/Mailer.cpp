/*
 * Builds and sends plain-text mail with attachments over SMTP through libcurl. Mailer collects an
 * Envelope and checks each address, subject and attachment name as it is added. send runs
 * envelopeProblem again and hands the envelope to transport(), which is the SMTP transport unless
 * setTransport installed another. SmtpTransport checks once more, builds one curl handle with
 * recipients, headers and a MIME body, performs it and frees everything before returning.
 */
#include "platform/mail/Mailer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <curl/curl.h>

namespace k7::mail {

namespace {

// Set by setTransport; while it is null, transport() returns its own SmtpTransport.
Transport* g_transport = nullptr;

// Pairs libcurl's process-wide init and cleanup. SmtpTransport::send holds one as a function-local
// static, so init runs on the first send and cleanup runs at program exit.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

// True when every character is printable ASCII or a tab; such text goes into the header unencoded.
bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// Finds any character of the Unicode control category, which includes CR and LF; with tabAllowed,
// a tab passes.
bool hasControl(const QString& s, bool tabAllowed = false)
{
    for (QChar c : s)
        if (c.category() == QChar::Other_Control && !(tabAllowed && c == QLatin1Char('\t')))
            return true;
    return false;
}

// Header values must not carry line breaks of their own.
QByteArray headerSafe(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

} // namespace

QByteArray encodeHeader(const QString& text)
{
    if (isAscii(QString::fromUtf8(headerSafe(text))))
        return headerSafe(text);
    // Encoded words of at most 45 bytes of UTF-8, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    const QString clean = QString::fromUtf8(headerSafe(text));
    for (int i = 0; i < clean.size(); ++i) {
        // A high surrogate is taken together with the low one after it, so a four-byte UTF-8
        // character never straddles two encoded words.
        int len = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray ch = clean.mid(i, len).toUtf8();
        i += len - 1;
        // 45 bytes encode to 60 Base64 characters, so each word, with the 12 characters of
        // =?UTF-8?B? and ?=, is 72 long. Every later word starts on a folded line of CRLF and a
        // space.
        if (chunk.size() + ch.size() > 45) {
            out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += ch;
    }
    if (!chunk.isEmpty())
        out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
    return out;
}

Transport& transport()
{
    static SmtpTransport smtp;
    return g_transport ? *g_transport : smtp;
}

void setTransport(Transport* t) { g_transport = t; }

// Stores each envelope instead of sending it, so tests can inspect it; while failWith is set,
// nothing is stored.
bool RecordingTransport::send(const Envelope& mail, QString* error)
{
    if (!failWith.isEmpty()) {
        *error = failWith;
        return false;
    }
    sent.push_back(mail);
    return true;
}

// Checks only what could break the SMTP dialogue or the headers: sender and recipients with
// isMailAddress, the subject with tabs allowed, and each attachment name. The first problem found
// is returned.
QString envelopeProblem(const Envelope& mail)
{
    if (!isMailAddress(mail.sender))
        return QStringLiteral("发件人地址无效: %1").arg(mail.sender);
    for (const QString& r : mail.recipients)
        if (!isMailAddress(r))
            return QStringLiteral("收件人地址无效: %1").arg(r);
    if (hasControl(mail.subject, true))
        return QStringLiteral("邮件主题含有控制字符");
    for (const Attachment& a : mail.attachments)
        if (hasControl(a.name))
            return QStringLiteral("附件文件名含有控制字符: %1").arg(a.name);
    return {};
}

bool SmtpTransport::send(const Envelope& mail, QString* error)
{
    static CurlGlobal global;
    // Whatever the caller: nothing with a line break of its own reaches the wire.
    if (const QString problem = envelopeProblem(mail); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("无法创建邮件连接");
        return false;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    QByteArray url = mail.server.trimmed().toUtf8();
    if (!url.contains("://"))
        url.prepend("smtp://");
    const QByteArray from = mail.sender.toUtf8();
    const QByteArray user = mail.user.toUtf8();
    const QByteArray pass = mail.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    // CURLUSESSL_TRY upgrades to TLS when the server offers STARTTLS and otherwise carries on
    // unencrypted.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (mail.login) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    }
    curl_slist* rcpt = nullptr;
    std::vector<QByteArray> keep;
    for (const QString& r : mail.recipients) {
        keep.push_back(r.toUtf8());
        rcpt = curl_slist_append(rcpt, keep.back().constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

    curl_slist* headers = nullptr;
    QList<QByteArray> headerLines;
    // libcurl puts these lines at the head of the MIME mail. To does not depend on the RCPT list
    // above, so an undisclosed mail names nobody while every recipient still receives it.
    headerLines << "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8()
                << "From: " + headerSafe(mail.sender)
                << "To: " + (mail.undisclosed ? QByteArray("undisclosed-recipients:;")
                                              : headerSafe(mail.recipients.join(QStringLiteral(", "))))
                << "Subject: " + encodeHeader(mail.subject)
                << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@k7velm>";
    for (const QByteArray& h : headerLines)
        headers = curl_slist_append(headers, h.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* text = curl_mime_addpart(mime);
    const QByteArray body = mail.body.toUtf8();
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "base64");
    for (const Attachment& a : mail.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_data(part, a.data.constData(), static_cast<size_t>(a.data.size()));
        curl_mime_filename(part, a.name.toUtf8().constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

    // The handle, the MIME tree and both lists are freed whatever the result. The detail in the
    // error buffer is preferred over curl's generic text for the code.
    const CURLcode rc = curl_easy_perform(curl);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        *error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        return false;
    }
    return true;
}

// Records the reason and returns false, so each setter can end with return fail(...).
bool Mailer::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool Mailer::setSender(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return fail(QStringLiteral("发件人地址为空"));
    if (!isMailAddress(a))
        return fail(QStringLiteral("发件人地址无效: %1").arg(a));
    m_mail.sender = a;
    return true;
}

bool Mailer::setLogin(const QString& user, const QString& password)
{
    m_mail.login = true;
    m_mail.user = user;
    m_mail.password = password;
    return true;
}

bool isMailAddress(const QString& address)
{
    // Exactly one @, and it may be neither first nor last: "a@b@c" and "@b" both fail.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("<>(),;:\\\"[]").contains(c))
            return false;
    // The domain may not start or end with a dot or contain two dots in a row, so "a@b..c" fails.
    const QString domain = address.mid(at + 1);
    return !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.')) && !domain.contains(QStringLiteral(".."));
}

bool Mailer::addRecipient(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return fail(QStringLiteral("收件人地址为空"));
    if (!isMailAddress(a))
        return fail(QStringLiteral("收件人地址无效: %1").arg(a));
    m_mail.recipients << a;
    return true;
}

bool Mailer::addAttachment(const QString& path)
{
    // Only the last path component is shown to the receiver. A directory fails the isFile test,
    // and the whole file is read into memory here.
    const QString name = QFileInfo(path).fileName();
    if (hasControl(name))
        return fail(QStringLiteral("附件文件名含有控制字符: %1").arg(path));
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("附件无法读取: %1").arg(path));
    m_mail.attachments.push_back({name, f.readAll()});
    return true;
}

bool Mailer::setSubject(const QString& subject)
{
    if (hasControl(subject, true))
        return fail(QStringLiteral("邮件主题含有控制字符"));
    m_mail.subject = subject;
    return true;
}

bool Mailer::send(const QString& server)
{
    if (server.trimmed().isEmpty())
        return fail(QStringLiteral("邮件服务器未设置"));
    if (m_mail.recipients.isEmpty())
        return fail(QStringLiteral("没有收件人"));
    if (const QString problem = envelopeProblem(m_mail); !problem.isEmpty())
        return fail(problem);
    m_mail.server = server;
    QString error;
    // The envelope stays as built after a send, whether it succeeded or not; clear() starts a new
    // mail.
    if (!transport().send(m_mail, &error))
        return fail(error);
    return true;
}

void Mailer::clear()
{
    m_mail = Envelope();
    m_error.clear();
}

} // namespace k7::mail
