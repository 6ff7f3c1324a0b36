#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace k7::mail {

struct Attachment {
    QString name;  // file name shown to the receiver
    QByteArray data;
};

// Everything one mail needs on its way to the SMTP server.
struct Envelope {
    QString server;  // host or host:port (smtp:// or smtps:// may be written before it)
    QString sender;
    bool login = false;
    QString user;
    QString password;  // handed to the server only; never logged or shown
    QStringList recipients;
    // The header names no recipient: each sees only its own copy arrive.
    bool undisclosed = false;
    QString subject;
    QString body;  // plain text, sent as UTF-8
    std::vector<Attachment> attachments;
};

// How a mail leaves the program; tests install a recording double.
class Transport {
public:
    virtual ~Transport() = default;
    virtual bool send(const Envelope& mail, QString* error) = 0;
};

// SMTP over libcurl: STARTTLS when the server offers it, a login when asked for.
// An envelope with a control character in an address, the subject or an
// attachment's name is refused before any connection (see envelopeProblem).
class SmtpTransport : public Transport {
public:
    bool send(const Envelope& mail, QString* error) override;
    int timeoutSeconds = 60;
};

Transport& transport();
// nullptr restores the SMTP transport.
void setTransport(Transport* t);

class RecordingTransport : public Transport {
public:
    bool send(const Envelope& mail, QString* error) override;
    std::vector<Envelope> sent;
    QString failWith;  // when set, every send fails with this text
};

// One mail built operation by operation; each operation that fails says why
// in lastError() and the next may still run. Addresses and header values
// with a control character are refused: a line break in them would become
// an SMTP command or a header of its own.
class Mailer {
public:
    // Refuses an address that is not local@domain (blanks around it are dropped).
    bool setSender(const QString& address);
    bool setLogin(const QString& user, const QString& password);
    // Refuses an address that is not local@domain (blanks around it are dropped).
    bool addRecipient(const QString& address);
    void setUndisclosedRecipients(bool on) { m_mail.undisclosed = on; }
    // Reads the file now, so what is sent is what was there when it was added.
    // A file whose name holds a control character is refused.
    bool addAttachment(const QString& path);
    // A tab may stand in the subject; any other control character is refused.
    bool setSubject(const QString& subject);
    void setBody(const QString& body) { m_mail.body = body; }
    bool send(const QString& server);
    void clear();

    QString lastError() const { return m_error; }
    const Envelope& envelope() const { return m_mail; }

private:
    bool fail(const QString& text);
    Envelope m_mail;
    QString m_error;
};

// local@domain with no blank, control character, bracket, comma or second @.
bool isMailAddress(const QString& address);
// Why the envelope must not go out (an address or header value with a
// control character), or empty.
QString envelopeProblem(const Envelope& mail);

// The subject as RFC 2047 encoded words when it is not plain ASCII.
QByteArray encodeHeader(const QString& text);

} // namespace k7::mail
