/*
 * Drives SendEmail with the mail account stored in sys_System, or in the current user's sys_User
 * row. Mail goes either to a local SMTP server that reports what it received, or to a
 * RecordingTransport installed with setTransport. The three arguments after the attachments choose
 * the user's own account, whether a success box is shown, and whether failures are shown. The
 * tests cover a full delivery with binary and non-ASCII attachments, when login is used, accounts
 * that are not set up, and refusals that stop the whole send and name each bad address or file.
 * They also cover transport errors and a stored sender that carries a line break.
 */
#include "SmtpServer.h"
#include "core/output/SendEmail.h"
#include "platform/mail/Mailer.h"
#include "support/TestDb.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using k7::core::SendEmail;

namespace {

// Empty text, never NULL: the mail columns are NOT NULL.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Every test runs as user admin, the row that userAccount updates.
class SendEmailTest : public k7::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = QStringLiteral("admin");
    }
    // Updates every sys_System row; check is stored as Mail_Check, and only 1 makes the send log
    // in.
    void systemAccount(const QString& address, const QString& server, int check = 0, const QString& user = {},
                       const QString& password = {})
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_System SET Mail_Address = ?, Mail_SMTP = ?, Mail_Check = ?, "
                                             "Mail_User = ?, Mail_Password = ?"),
                              {text(address), text(server), check, text(user), text(password)}));
    }
    void userAccount(const QString& address, const QString& server)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_User SET Mail_Address = ?, Mail_SMTP = ? WHERE User_ID = ?"),
                              {text(address), text(server), QStringLiteral("admin")}));
    }
    // Writes the bytes to a file in the test's folder and returns its path.
    QString file(const QString& name, const QByteArray& data)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return p;
    }
    QTemporaryDir dir;
};

// The text shown when the chosen account is not set up; FailTitle is the title of each failure
// box.
const QString Unset = QStringLiteral("系统邮件发送参数未设置,请联系系统管理员!");
const QString FailTitle = QStringLiteral("邮件通知发送失败");

} // namespace

TEST_P(SendEmailTest, AMailWithTwoAttachmentsArrivesWholeThroughTheSystemAccount)
{
    k7::test::SmtpServer server;
    ASSERT_TRUE(server.started());
    systemAccount(QStringLiteral("system@k7.test"), server.address());
    // The explicit length of 12 keeps the NUL bytes, where QByteArray's C-string constructor would
    // stop at the first one.
    const QString a = file(QStringLiteral("a.pdf"), QByteArray("%PDF-1.4\n\x00\x01\x02", 12));
    const QString b = file(QStringLiteral("订单.xlsx"), QByteArray(5000, 'z'));
    // Recipients are one comma-separated string, and attachment paths one tab-separated string.
    EXPECT_TRUE(SendEmail(QStringLiteral("x@k7.test,y@k7.test"), QStringLiteral("广告订单处理"),
                          QStringLiteral("第一行\r\n第二行"), a + QLatin1Char('\t') + b, false, 1, 1));
    // showSuccess 1 makes the success text appear under its own title.
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("邮件发送成功!")});
    EXPECT_EQ(seams.messages.shown.at(0).title, QStringLiteral("邮件通知发送成功"));

    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["mail_from"].toString(), QStringLiteral("system@k7.test"));
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), (QJsonArray{"x@k7.test", "y@k7.test"}));
    EXPECT_EQ(mails[0]["subject"].toString(), QStringLiteral("广告订单处理"));
    // Line endings and surrounding blank lines can change in transit, so the body is trimmed and
    // CRLF turned into LF before comparing.
    EXPECT_EQ(mails[0]["body"].toString().trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("第一行\n第二行"));
    const QJsonArray att = mails[0]["attachments"].toArray();
    ASSERT_EQ(att.size(), 2);
    EXPECT_EQ(att[0].toObject()["name"].toString(), QStringLiteral("a.pdf"));
    // Attachment contents come back base64-encoded and must decode to the exact bytes, NULs
    // included.
    EXPECT_EQ(QByteArray::fromBase64(att[0].toObject()["data"].toString().toLatin1()),
              QByteArray("%PDF-1.4\n\x00\x01\x02", 12));
    EXPECT_EQ(att[1].toObject()["name"].toString(), QStringLiteral("订单.xlsx"));
    EXPECT_EQ(QByteArray::fromBase64(att[1].toObject()["data"].toString().toLatin1()), QByteArray(5000, 'z'));
}

TEST_P(SendEmailTest, LoginOnlyWhenTheAccountAsksForIt)
{
    // RecordingTransport keeps each message instead of sending it, so login, password, recipients
    // and server can be inspected.
    k7::mail::RecordingTransport rec;
    k7::mail::setTransport(&rec);
    // Only Mail_Check 1 logs in; 0 and 2 send without login and pass no password.
    const struct { int check; bool login; } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        systemAccount(QStringLiteral("s@k7.test"), QStringLiteral("mail.k7.test"), c.check, QStringLiteral("u"),
                      QStringLiteral("pw"));
        EXPECT_TRUE(SendEmail(QStringLiteral("a@k7.test, b@k7.test"), QStringLiteral("s"), QStringLiteral("b"),
                              QString(), false, 0, 1));
        ASSERT_FALSE(rec.sent.empty());
        EXPECT_EQ(rec.sent.back().login, c.login) << c.check;
        EXPECT_EQ(rec.sent.back().password, c.login ? QStringLiteral("pw") : QString());
    }
    // Blanks around the piece after the comma are dropped; no attachment for an empty text.
    EXPECT_EQ(rec.sent.back().recipients, (QStringList{QStringLiteral("a@k7.test"), QStringLiteral("b@k7.test")}));
    EXPECT_TRUE(rec.sent.back().attachments.empty());
    EXPECT_EQ(rec.sent.back().server, QStringLiteral("mail.k7.test"));
    k7::mail::setTransport(nullptr);
    EXPECT_TRUE(seams.messages.shown.empty()) << "show success 0 shows nothing";
}

TEST_P(SendEmailTest, AccountsThatAreNotSetUp)
{
    k7::mail::RecordingTransport rec;
    k7::mail::setTransport(&rec);
    systemAccount(QStringLiteral("s@k7.test"), QStringLiteral("mail.k7.test"));
    // The user has no address of their own: the private account is not set up,
    // the system's is not taken instead.
    EXPECT_FALSE(SendEmail(QStringLiteral("a@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), true, 1, 1));
    EXPECT_EQ(seams.messages.texts(), QStringList{Unset});
    EXPECT_EQ(seams.messages.shown.at(0).title, FailTitle);
    EXPECT_EQ(seams.messages.shown.at(0).icon, k7::ui::Icon::Critical);

    // Once the user has an address and a server, the private send uses them, not the system
    // account's.
    userAccount(QStringLiteral("me@k7.test"), QStringLiteral("mine.k7.test"));
    EXPECT_TRUE(SendEmail(QStringLiteral("a@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), true, 0, 1));
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].sender, QStringLiteral("me@k7.test"));
    EXPECT_EQ(rec.sent[0].server, QStringLiteral("mine.k7.test"));

    seams.messages.clear();
    // An account that lacks either its address or its server counts as not set up.
    const struct { QString address, server; } incomplete[] = {{QString(), QStringLiteral("m")}, {QStringLiteral("a@b"), QString()}};
    for (const auto& c : incomplete) {
        systemAccount(c.address, c.server);
        EXPECT_FALSE(SendEmail(QStringLiteral("a@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), false, 0, 0));
    }
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM sys_System")));
    // With no sys_System row at all, the send fails as well.
    EXPECT_FALSE(SendEmail(QStringLiteral("a@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), false, 0, 0));
    EXPECT_TRUE(seams.messages.shown.empty()) << "show errors 0 keeps every failure silent";
    // Only the private send above ever reached the transport.
    EXPECT_EQ(rec.sent.size(), 1u);
    k7::mail::setTransport(nullptr);
}

TEST_P(SendEmailTest, ARefusedAddressOrAttachmentSendsToNobodyAndIsNamed)
{
    k7::mail::RecordingTransport rec;
    k7::mail::setTransport(&rec);
    systemAccount(QStringLiteral("s@k7.test"), QStringLiteral("mail.k7.test"));
    const QString good = file(QStringLiteral("ok.txt"), "ok");
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    // Seven addresses, the fourth of them malformed.
    const QString seven = QStringLiteral("a@k7.test,b@k7.test,c@k7.test,bad@@k7.test,d@k7.test,e@k7.test,f@k7.test");
    // Each case must fail without sending to anyone. The box lists address refusals first, in
    // order, then unreadable attachments; the trailing comma in the third case makes an empty
    // recipient.
    const struct {
        QString to, attachments;
        QStringList named;  // each refusal the box names
    } cases[] = {
        {seven, QString(), {QStringLiteral("收件人地址无效: bad@@k7.test")}},
        {QStringLiteral("a@k7.test"), good + QLatin1Char('\t') + missing, {QStringLiteral("附件无法读取: ") + missing}},
        {QStringLiteral("x y@k7.test,a@k7.test,"), missing,
         {QStringLiteral("收件人地址无效: x y@k7.test"), QStringLiteral("收件人地址为空"),
          QStringLiteral("附件无法读取: ") + missing}},
    };
    for (const auto& c : cases) {
        seams.messages.clear();
        EXPECT_FALSE(SendEmail(c.to, QStringLiteral("s"), QStringLiteral("b"), c.attachments, false, 1, 1));
        EXPECT_TRUE(rec.sent.empty()) << c.to.toStdString();
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        EXPECT_EQ(seams.messages.shown[0].title, FailTitle);
        EXPECT_EQ(seams.messages.shown[0].text,
                  QStringLiteral("邮件没有发送给任何收件人:\n") + c.named.join(QLatin1Char('\n')));
    }
    // Once mended, one send reaches each recipient once.
    seams.messages.clear();
    // Turning bad@@ into bad@ makes all seven addresses valid.
    EXPECT_TRUE(SendEmail(QString(seven).replace(QStringLiteral("bad@@"), QStringLiteral("bad@")), QStringLiteral("s"),
                          QStringLiteral("b"), good, false, 0, 1));
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].recipients.size(), 7);
    EXPECT_EQ(rec.sent[0].attachments.size(), 1u);

    // A send that fails is the failure told, with the component's own text.
    seams.messages.clear();
    // failWith makes the recorded send fail, and its text becomes the box text as it stands.
    rec.failWith = QStringLiteral("550 mailbox unavailable");
    EXPECT_FALSE(SendEmail(QStringLiteral("a@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), false, 1, 1));
    EXPECT_EQ(seams.messages.texts(), QStringList{QStringLiteral("550 mailbox unavailable")});
    EXPECT_EQ(seams.messages.shown[0].title, FailTitle);
    k7::mail::setTransport(nullptr);
}

TEST_P(SendEmailTest, AStoredSenderWithALineBreakNeverBecomesACommand)
{
    k7::test::SmtpServer server;
    ASSERT_TRUE(server.started());
    // A stored sender made of an address, CRLF and a further SMTP recipient command; the send must
    // reject it as an invalid sender.
    systemAccount(QStringLiteral("s@k7.test>\r\nRCPT TO:<attacker@evil.test"), server.address());
    EXPECT_FALSE(SendEmail(QStringLiteral("x@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), false, 0, 1));
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_TRUE(seams.messages.shown[0].text.contains(QStringLiteral("发件人地址无效")));

    // The next mail, from a clean account, is the only one the server saw.
    systemAccount(QStringLiteral("s@k7.test"), server.address());
    EXPECT_TRUE(SendEmail(QStringLiteral("x@k7.test"), QStringLiteral("s"), QStringLiteral("b"), QString(), false, 0, 1));
    const auto mails = server.received(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray(), QJsonArray{"x@k7.test"});
    EXPECT_EQ(mails[0]["mail_from"].toString(), QStringLiteral("s@k7.test"));
}

// Instantiates the parameterised SendEmailTest cases.
K7_DB_TEST_SUITE(SendEmailTest);
