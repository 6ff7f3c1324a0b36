/*
 * Drives Mailer and SmtpTransport against a real SMTP server on loopback, then checks what that
 * server parsed out of each mail it took. Each sending test builds an SmtpServer and asserts it
 * started. It then fills a Mailer through its setters, sends to server.address() and reads the
 * parsed mails back with received(). The tests expect every setter to return false on a bad value
 * and to keep what it held before. lastError() must then name the bad input, but never a password.
 * The header encoding and address checks are also tested alone, without a server.
 */
#include "SmtpServer.h"
#include "platform/mail/Mailer.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using namespace k7::mail;

namespace {

// Creates name inside dir, writes data to it and returns the full path. The name is passed through
// as given, so a test can create a file whose name holds CR and LF.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Decodes the base64 "data" of the i-th attachment in the server's parsed mail back into raw
// bytes.
QByteArray attachmentData(const QJsonObject& mail, int i)
{
    return QByteArray::fromBase64(mail["attachments"].toArray()[i].toObject()["data"].toString().toLatin1());
}

} // namespace

TEST(Mailer, AMailWithTwoAttachmentsArrivesWhole)
{
    k7::test::SmtpServer server;
    ASSERT_TRUE(server.started());
    QTemporaryDir dir;
    QByteArray binary;
    // 7 and 256 share no factor, so i * 7 % 256 passes through all 256 byte values in every run of
    // 256. The attachment therefore holds NUL and high bytes that must survive the round trip
    // unchanged.
    for (int i = 0; i < 70000; ++i)
        binary.append(static_cast<char>(i * 7 % 256));
    // The non-ASCII file name must come back exactly as the parsed attachment name checked below.
    const QString a = writeFile(dir, QStringLiteral("报价单.xlsx"), binary);
    // The CRLF line endings in this attachment must arrive byte for byte, not rewritten.
    const QString b = writeFile(dir, QStringLiteral("notes.txt"), "line 1\r\nline 2\r\n");

    Mailer m;
    EXPECT_TRUE(m.setSender(QStringLiteral("sales@k7.test")));
    EXPECT_TRUE(m.addRecipient(QStringLiteral("a@k7.test")));
    EXPECT_TRUE(m.addRecipient(QStringLiteral("b@k7.test")));
    EXPECT_TRUE(m.addAttachment(a));
    EXPECT_TRUE(m.addAttachment(b));
    // The subject mixes CJK, a dash, ASCII and an emoji outside the BMP. It is long enough that
    // the header encoding must spread it over several encoded words, and it must still read back
    // equal.
    const QString subject = QStringLiteral("广告订单处理 — 第 12 号订单需要您审批,请尽快处理 (urgent) 😀");
    const QString body = QStringLiteral("您好:\r\n订单 A-001 已提交。\r\n金额 ¥1,234.50\r\n");
    m.setSubject(subject);
    m.setBody(body);
    // On failure the reason from lastError() is printed with the assertion.
    ASSERT_TRUE(m.send(server.address())) << m.lastError().toStdString();

    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    const QJsonObject mail = mails[0];
    EXPECT_EQ(mail["mail_from"].toString(), QStringLiteral("sales@k7.test"));
    // rcpt_tos is the envelope's recipient list, in the order the addresses were added. The To
    // header joins the same addresses with ", ".
    EXPECT_EQ(mail["rcpt_tos"].toArray(), (QJsonArray{"a@k7.test", "b@k7.test"}));
    EXPECT_EQ(mail["to"].toString(), QStringLiteral("a@k7.test, b@k7.test"));
    EXPECT_EQ(mail["subject"].toString(), subject);
    // Both sides turn CRLF into LF before comparing, so only the text is checked, not the line
    // endings the body arrives with.
    EXPECT_EQ(mail["body"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ASSERT_EQ(mail["attachments"].toArray().size(), 2);
    EXPECT_EQ(mail["attachments"].toArray()[0].toObject()["name"].toString(), QStringLiteral("报价单.xlsx"));
    EXPECT_EQ(attachmentData(mail, 0), binary);
    EXPECT_EQ(attachmentData(mail, 1), QByteArray("line 1\r\nline 2\r\n"));
    // With no setLogin and a server that wants none, the parsed mail carries no login at all.
    EXPECT_TRUE(mail["login"].isNull());
}

TEST(Mailer, LoginIsGivenWhenTheServerDemandsIt)
{
    // Given a user and password, the server demands that login before it takes a mail.
    k7::test::SmtpServer server(QStringLiteral("mailer"), QStringLiteral("s3cret pw"));
    ASSERT_TRUE(server.started());
    // The right password must send; the wrong one must be refused and leave a message.
    const struct { QString password; bool sent; } cases[] = {{QStringLiteral("s3cret pw"), true},
                                                              {QStringLiteral("wrong"), false}};
    for (const auto& c : cases) {
        Mailer m;
        m.setSender(QStringLiteral("sys@k7.test"));
        m.setLogin(QStringLiteral("mailer"), c.password);
        m.addRecipient(QStringLiteral("x@k7.test"));
        m.setSubject(QStringLiteral("s"));
        m.setBody(QStringLiteral("b"));
        EXPECT_EQ(m.send(server.address()), c.sent) << m.lastError().toStdString();
        // A successful send leaves lastError() empty; a refused one must fill it.
        EXPECT_EQ(m.lastError().isEmpty(), c.sent);
        // The password must not appear in the error text, even on the failing round.
        EXPECT_FALSE(m.lastError().contains(c.password)) << "the password never shows in a message";
    }
    // Only the round with the right password reached the server, and it logged in as "mailer".
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["login"].toString(), QStringLiteral("mailer"));
}

TEST(Mailer, FailuresSayWhatFailed)
{
    Mailer m;
    // An empty sender and a recipient of blanks are both refused.
    EXPECT_FALSE(m.setSender(QString()));
    EXPECT_FALSE(m.addRecipient(QStringLiteral("  ")));
    // The bad addresses are missing their domain or local part, have two @, hold a space, use the
    // display-name form, have an empty domain label, or pack two addresses into one string. Each
    // must be refused, and the error must quote it.
    for (const char* bad : {"no-at.k7.test", "a@", "@k7.test", "a@b@k7.test", "a b@k7.test", "Ann <a@k7.test>",
                            "a@k7..test", "a@k7.test,b@k7.test"}) {
        EXPECT_FALSE(m.addRecipient(QString::fromLatin1(bad))) << bad;
        EXPECT_TRUE(m.lastError().contains(QString::fromLatin1(bad))) << bad;
    }
    // None of the refused addresses was kept in the envelope.
    EXPECT_TRUE(m.envelope().recipients.isEmpty());
    EXPECT_FALSE(m.addAttachment(QStringLiteral("/nonexistent/file.pdf")));
    EXPECT_TRUE(m.lastError().contains(QStringLiteral("/nonexistent/file.pdf")));
    m.addRecipient(QStringLiteral("x@k7.test"));
    m.setSender(QStringLiteral("y@k7.test"));
    // Nothing listens on port 9 of loopback.
    EXPECT_FALSE(m.send(QStringLiteral("127.0.0.1:9")));
    // A refused connection must still leave a message.
    EXPECT_FALSE(m.lastError().isEmpty());
}

TEST(Mailer, HeaderEncoding)
{
    // Plain ASCII passes through untouched.
    EXPECT_EQ(encodeHeader(QStringLiteral("plain subject")), QByteArray("plain subject"));
    // CR and LF each become a space, so "two\r\nlines" turns into "two  lines" and cannot start a
    // new header line.
    EXPECT_EQ(encodeHeader(QStringLiteral("two\r\nlines")), QByteArray("two  lines"));
    const QByteArray enc = encodeHeader(QString(40, QChar(0x4E2D)));
    // 40 three-byte characters: 120 bytes in encoded words of at most 45 bytes.
    EXPECT_EQ(enc.count("=?UTF-8?B?"), 3);
    QByteArray decoded;
    // Each space-separated word is decoded on its own. mid(10) drops the ten characters of
    // "=?UTF-8?B?" and chopped(2) drops the closing "?=". Joined, the bytes must give back all 40
    // characters.
    for (const QByteArray& w : enc.split(' '))
        decoded += QByteArray::fromBase64(w.trimmed().mid(10).chopped(2));
    EXPECT_EQ(QString::fromUtf8(decoded), QString(40, QChar(0x4E2D)));
}

TEST(Mailer, ControlCharactersNeverReachTheWire)
{
    k7::test::SmtpServer server;
    ASSERT_TRUE(server.started());
    QTemporaryDir dir;
    // The file name itself carries CRLF and a fake header line.
    const QString injected = QStringLiteral("a.txt\r\nX-Injected: yes\r\n");
    const QString injectedFile = writeFile(dir, injected, "data");
    ASSERT_TRUE(QFile::exists(injectedFile));

    // Each operation refuses its value; what it held before stays.
    Mailer m;
    // A sender with CRLF that would smuggle a second RCPT command is refused. So is one ending in
    // DEL.
    EXPECT_FALSE(m.setSender(QStringLiteral("s@k7.test>\r\nRCPT TO:<attacker@evil.test")));
    EXPECT_FALSE(m.setSender(QStringLiteral("s@k7.test\x7f")));
    EXPECT_FALSE(m.addRecipient(QStringLiteral("x@k7.test>\r\nRCPT TO:<attacker@evil.test")));
    EXPECT_FALSE(m.setSubject(QStringLiteral("s\r\nBcc: attacker@evil.test")));
    // U+0085 counts as a line break too and is refused, while the tab on the next line is allowed.
    EXPECT_FALSE(m.setSubject(QStringLiteral("s") + QChar(0x85) + QStringLiteral("next")));
    EXPECT_TRUE(m.setSubject(QStringLiteral("a\ttab")));
    // The attachment is refused because of its file name. The error must contain the literal
    // "控制字符".
    EXPECT_FALSE(m.addAttachment(injectedFile));
    EXPECT_TRUE(m.lastError().contains(QStringLiteral("控制字符")));
    // After all the refusals the envelope is still empty: nothing refused was kept.
    EXPECT_TRUE(m.envelope().sender.isEmpty());
    EXPECT_TRUE(m.envelope().recipients.isEmpty());
    EXPECT_TRUE(m.envelope().attachments.empty());

    // The transport refuses such an envelope whoever built it.
    Envelope clean;
    clean.server = server.address();
    clean.sender = QStringLiteral("s@k7.test");
    clean.recipients = {QStringLiteral("x@k7.test")};
    clean.subject = QStringLiteral("s");
    clean.body = QStringLiteral("b");
    // Each lambda damages one field of a copy of the clean envelope. This goes around Mailer's
    // checks, so only the transport stands between the value and the server.
    const std::function<void(Envelope&)> spoil[] = {
        [](Envelope& e) { e.sender = QStringLiteral("s@k7.test>\r\nRCPT TO:<attacker@evil.test"); },
        [](Envelope& e) { e.recipients << QStringLiteral("y@k7.test>\r\nRCPT TO:<attacker@evil.test"); },
        [](Envelope& e) { e.subject = QStringLiteral("s\r\nBcc: attacker@evil.test"); },
        [&](Envelope& e) { e.attachments.push_back({injected, "data"}); },
    };
    // SmtpTransport is used directly so that its own checks are tested, apart from Mailer's.
    SmtpTransport smtp;
    for (size_t i = 0; i < std::size(spoil); ++i) {
        Envelope e = clean;
        spoil[i](e);
        QString error;
        // The index in the message tells which damaged envelope was sent anyway.
        EXPECT_FALSE(smtp.send(e, &error)) << i;
        EXPECT_FALSE(error.isEmpty()) << i;
    }
    // A clean mail after them is the only one the server saw (each send
    // returns once the server has taken its mail).
    QString error;
    ASSERT_TRUE(smtp.send(clean, &error)) << error.toStdString();
    // received(1) waits for at least one mail. It would also have picked up any damaged mail the
    // server had taken.
    const auto mails = server.received(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), QJsonArray{"x@k7.test"});
    // The raw header block must not contain the header hidden in the attachment name.
    EXPECT_FALSE(mails[0]["headers"].toString().contains(QStringLiteral("X-Injected")));
}
