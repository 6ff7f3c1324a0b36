// The mail and label lists through their windows: 移除, 发送 and the one
// mail options window, attachments with icons, mail to a loopback SMTP
// server, the label workbook read back, envelopes printed to PDF.
#include "OutreachFixture.h"
#include "ReadBack.h"
#include "SmtpServer.h"
#include "outreach/ContactListWindow.h"
#include "outreach/LabelOptionsDialog.h"
#include "outreach/MailOptionsWindow.h"
#include "platform/grid/Grid.h"
#include "platform/mail/Mailer.h"
#include "platform/seams/Seams.h"
#include "support/Office.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace k7::test {
namespace {

using namespace k7::outreach;

QStringList column(grid::Grid* g, const QString& key)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, key);
    return out;
}

class OutreachViewsTest : public OutreachTest {
protected:
    void SetUp() override
    {
        OutreachTest::SetUp();
        // Pointing the application path at an empty temp directory means no label template exists
        // until installTemplate() copies one in.
        session().strAppPath = m_app.path();
    }
    void TearDown() override
    {
        // The mail window is shared between windows, so it is deleted here; the next test then
        // starts with instance() returning null.
        delete MailOptionsWindow::instance();
        OutreachTest::TearDown();
    }
    // The label template where the program looks for it.
    void installTemplate()
    {
        // The directory is created first because QFile::copy does not create missing directories,
        // and it fails if the target file already exists.
        QDir(m_app.path()).mkpath(QStringLiteral("Template"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Template/PostLable.xltx"),
                                m_app.filePath(QStringLiteral("Template/PostLable.xltx"))));
    }
    QString file(const QString& name, const QByteArray& data)
    {
        // The file is written under the temp app directory; QFile closes it when the helper
        // returns.
        QFile f(m_app.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    }
    void companyAccount(const QString& server, int check = 0, const QString& user = {}, const QString& password = {})
    {
        // There is no WHERE clause, so every sys_System row gets this account. A check of 1 pairs
        // with the user name and password that the login test passes.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_System SET Mail_Address = ?, Mail_SMTP = ?, Mail_Check = ?, "
                                             "Mail_User = ?, Mail_Password = ?"),
                              {QStringLiteral("office@k7.test"), server, check, user, password}));
    }
    // Stands in for message boxes, file dialogs and desktop opening, and records what each was
    // asked.
    ui::ScopedSeams seams;
    QTemporaryDir m_app;
};

TEST_P(OutreachViewsTest, RemoveDropsRowsAndSendOpensTheOneMailWindow)
{
    MailListWindow clients(clientSide());
    MailListWindow vendors(vendorSide());
    for (MailListWindow* w : {&clients, &vendors}) {
        EXPECT_EQ(column(w->grid(), QStringLiteral("Mail_Office")), (QStringList{"wang@k7.test", "li@k7.test"}));
        // Both windows list the same two addresses, because both fixtures hold the same contacts.
        EXPECT_EQ(w->toolbarState(), "000011000100");
    }
    // Nothing selected: every listed row is a recipient.
    clients.send();
    MailOptionsWindow* mail = MailOptionsWindow::instance();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->recipientBox()->text(), QStringLiteral("wang@k7.test,li@k7.test"));

    // 移除 the first row; a second 发送, also from the other list, brings the
    // same window to the front with what it holds.
    clients.grid()->selectRange({0, 1, 0, 1});
    clients.findChild<QPushButton*>(QStringLiteral("cmdRemove"))->click();
    EXPECT_EQ(column(clients.grid(), QStringLiteral("Mail_Office")), QStringList{"li@k7.test"});
    mail->recipientBox()->setText(QStringLiteral("edited@k7.test"));
    clients.send();
    vendors.send();
    // Sending from either list brings back the existing window and leaves the edited recipient box
    // as it was.
    EXPECT_EQ(MailOptionsWindow::instance(), mail);
    EXPECT_EQ(mail->recipientBox()->text(), QStringLiteral("edited@k7.test"));

    // Once closed, the next 发送 opens a new one with the list as it is now.
    delete mail;
    clients.send();
    ASSERT_NE(MailOptionsWindow::instance(), nullptr);
    EXPECT_EQ(MailOptionsWindow::instance()->recipientBox()->text(), QStringLiteral("li@k7.test"));

    // Removing every row leaves nothing to send; a refresh brings them back.
    delete MailOptionsWindow::instance();
    // The only row left is selected and removed, so the list is empty.
    clients.grid()->selectRange({0, 1, 0, 1});
    clients.removeSelected();
    // An empty list opens no window.
    clients.send();
    EXPECT_EQ(MailOptionsWindow::instance(), nullptr);
    // F5 reads the list again and restores both rows.
    QTest::keyClick(clients.grid()->view(), Qt::Key_F5);
    EXPECT_EQ(clients.grid()->rowCount(), 2);
}

TEST_P(OutreachViewsTest, AttachmentsAreListedWithIconsAndDeleteRemovesTheSelected)
{
    MailOptionsWindow* mail = MailOptionsWindow::open(QStringLiteral("a@k7.test"));
    // The queued dialog answer holds a duplicate path, and all three entries are kept.
    seams.files.fileLists.push_back({QStringLiteral("/d/a.pdf"), QStringLiteral("/d/b.doc"), QStringLiteral("/d/a.pdf")});
    mail->findChild<QPushButton*>(QStringLiteral("cmdAddAttach"))->click();
    QListWidget* list = mail->attachments();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(seams.files.iconsAsked, (QStringList{"/d/a.pdf", "/d/b.doc", "/d/a.pdf"}));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->icon().isNull());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("b.doc"));
    // A cancelled dialog adds nothing; Delete with nothing selected removes nothing.
    mail->addAttachments();
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 3);
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    // Items 0 and 1 are removed, which leaves the second copy of a.pdf.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(mail->attachmentPaths(), QStringList{"/d/a.pdf"});
}

TEST_P(OutreachViewsTest, EmptyRecipientsAreRefusedAndARefusedAddressSendsToNobody)
{
    mail::RecordingTransport rec;
    // Sends are recorded instead of going to a server.
    mail::setTransport(&rec);
    companyAccount(QStringLiteral("mail.k7.test"));
    // Recipients made only of spaces count as empty.
    MailOptionsWindow* mail = MailOptionsWindow::open(QStringLiteral("   "));
    EXPECT_FALSE(mail->send());
    EXPECT_EQ(seams.messages.texts(), QStringList{"收件人不能不空!"});
    EXPECT_EQ(seams.messages.shown.at(0).title, QStringLiteral("发送选项"));
    EXPECT_TRUE(rec.sent.empty());

    // One malformed address among seven, or an attachment that cannot be
    // read: nobody gets the mail, the box names what was refused and the
    // entries stay, so that 发送 once mended mails each recipient once.
    const QString seven = QStringLiteral("a@k7.test,b@k7.test,c@k7.test,not an address,d@k7.test,e@k7.test,f@k7.test");
    const QString gone = m_app.filePath(QStringLiteral("gone.pdf"));
    const struct {
        QString to, refused;
        bool attachment;
    } cases[] = {{seven, QStringLiteral("收件人地址无效: not an address"), false},
                 {QStringLiteral("a@k7.test"), QStringLiteral("附件无法读取: ") + gone, true}};
    for (const auto& c : cases) {
        seams.messages.clear();
        mail->recipientBox()->setText(c.to);
        mail->subjectBox()->setText(QStringLiteral("新刊例"));
        if (c.attachment)
            mail->addAttachment(gone);
        EXPECT_FALSE(mail->send());
        EXPECT_TRUE(rec.sent.empty());
        ASSERT_EQ(seams.messages.shown.size(), 1u);
        EXPECT_EQ(seams.messages.shown.at(0).icon, ui::Icon::Critical);
        EXPECT_EQ(seams.messages.shown.at(0).text, QStringLiteral("邮件没有发送给任何收件人:\n") + c.refused);
        EXPECT_EQ(MailOptionsWindow::instance(), mail);
        EXPECT_EQ(mail->subjectBox()->text(), QStringLiteral("新刊例"));
        EXPECT_EQ(mail->recipientBox()->text(), c.to);
    }
    mail->attachments()->clear();
    // The bad address is replaced by a seventh good one, and with the attachments cleared the one
    // mail goes to all seven as undisclosed recipients.
    mail->recipientBox()->setText(QString(seven).replace(QStringLiteral("not an address"), QStringLiteral("g@k7.test")));
    EXPECT_TRUE(mail->send());
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent.back().recipients.size(), 7);
    EXPECT_TRUE(rec.sent.back().undisclosed);
    // The recording transport is unset before the test ends.
    mail::setTransport(nullptr);
}

TEST_P(OutreachViewsTest, AMailWithTwoAttachmentsReachesThreeRecipientsWhoSeeOnlyThemselves)
{
    SmtpServer server;
    ASSERT_TRUE(server.started());
    // The company account points at the loopback server; the check of 0 sends without logging in.
    companyAccount(server.address());
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE sys_User SET Mail_Address = ?, Mail_SMTP = ?, Mail_Check = 0 "
                                         "WHERE User_ID = ?"),
                          {QStringLiteral("ann@k7.test"), server.address(), QStringLiteral("ann")}));
    // The UPDATE does nothing when user ann has no row, so the user is inserted with the same mail
    // settings.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM sys_User WHERE User_ID = 'ann'")).toInt() == 0) {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO sys_User (User_ID, User_Name, Mail_Address, Mail_SMTP) "
                                             "VALUES ('ann', '安', 'ann@k7.test', ?)"),
                              {server.address()}));
    }
    const QStringList to{"x1@k7.test", "x2@k7.test", "x3@k7.test"};
    const struct {
        bool privateAccount;
        QString from;
    } cases[] = {{false, QStringLiteral("office@k7.test")}, {true, QStringLiteral("ann@k7.test")}};
    int received = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        seams.messages.clear();
        // Each case opens a fresh window, because the previous one closed after sending.
        MailOptionsWindow* mail = MailOptionsWindow::open(to.join(QLatin1Char(',')));
        mail->subjectBox()->setText(QStringLiteral("  春季刊例  "));
        mail->bodyBox()->setPlainText(QStringLiteral("各位好:\n附上刊例。\n"));
        mail->addAttachment(file(QStringLiteral("刊例.pdf"), "%PDF-1.4 rate card"));
        mail->addAttachment(file(QStringLiteral("price.xlsx"), QByteArray("PK\x03\x04 sheet")));
        mail->privateAccount()->setChecked(c.privateAccount);
        EXPECT_TRUE(mail->send());
        EXPECT_EQ(seams.messages.texts(), QStringList{"发送邮件成功！"});
        // Posted DeferredDelete events are processed here, since the window is only removed once
        // they run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MailOptionsWindow::instance(), nullptr) << "a sent mail closes the window";

        // The server is asked for a running total: 1 after the first case and 2 after the second,
        // and the latest mail is the last one.
        const auto mails = server.received(++received);
        ASSERT_EQ(int(mails.size()), received);
        const QJsonObject m = mails.back();
        EXPECT_EQ(m.value("mail_from").toString(), c.from);
        QStringList rcpt;
        for (const auto& v : m.value("rcpt_tos").toArray())
            rcpt << v.toString();
        EXPECT_EQ(rcpt, to);
        // The one copy each recipient gets names no recipient in its header.
        const QString headers = m.value("headers").toString();
        ASSERT_FALSE(headers.isEmpty());
        for (const QString& address : to)
            EXPECT_FALSE(headers.contains(address)) << headers.toStdString();
        // The spaces around the subject are trimmed.
        EXPECT_EQ(m.value("subject").toString(), QStringLiteral("春季刊例"));
        EXPECT_EQ(m.value("body").toString().trimmed(), QStringLiteral("各位好:\n附上刊例。"));
        const QJsonArray files = m.value("attachments").toArray();
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(files.at(0).toObject().value("name").toString(), QStringLiteral("刊例.pdf"));
        EXPECT_EQ(QByteArray::fromBase64(files.at(0).toObject().value("data").toString().toLatin1()),
                  QByteArray("%PDF-1.4 rate card"));
        EXPECT_EQ(files.at(1).toObject().value("name").toString(), QStringLiteral("price.xlsx"));
    }
}

TEST_P(OutreachViewsTest, ARefusedLoginShowsTheFailureAndKeepsTheEntries)
{
    // The server accepts only user office with password right, and the account below logs in
    // (check 1) with the wrong one.
    SmtpServer server(QStringLiteral("office"), QStringLiteral("right"));
    ASSERT_TRUE(server.started());
    companyAccount(server.address(), 1, QStringLiteral("office"), QStringLiteral("wrong"));
    MailOptionsWindow* mail = MailOptionsWindow::open(QStringLiteral("x1@k7.test"));
    mail->subjectBox()->setText(QStringLiteral("刊例"));
    EXPECT_FALSE(mail->send());
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown.at(0).title, QStringLiteral("邮件通知发送失败"));
    EXPECT_EQ(MailOptionsWindow::instance(), mail);
    EXPECT_EQ(mail->subjectBox()->text(), QStringLiteral("刊例"));
    // With the right password the same window sends.
    companyAccount(server.address(), 1, QStringLiteral("office"), QStringLiteral("right"));
    EXPECT_TRUE(mail->send());
    EXPECT_EQ(server.received(1).size(), 1u);
}

TEST_P(OutreachViewsTest, ThreeLabelRowsGiveCellsA1ToA3AlsoAfterDraggingColumns)
{
    installTemplate();
    const Sender me{QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京建国路88号")};
    for (const ContactSide* side : {&clientSide(), &vendorSide()}) {
        SCOPED_TRACE(side->master.toStdString());
        LabelListWindow w(*side);
        // Four rows: three contacts of the first, none of the third; drop the third contact.
        ASSERT_EQ(w.grid()->rowCount(), 4);
        // Row 2 is the third contact, 赵六.
        w.grid()->selectRange({2, 1, 2, 1});
        w.removeSelected();
        // The user drags 收件人 in front of 邮政编码.
        QHeaderView* header = w.grid()->view()->horizontalHeader();
        const int recipient = w.grid()->columnByKey(QStringLiteral("Linkman"));
        // The move changes only the on-screen column order; the label cells below are still built
        // from the fields in their own order.
        header->moveSection(header->visualIndex(recipient), header->visualIndex(w.grid()->columnByKey("Postcode")));
        ASSERT_EQ(header->visualIndex(recipient), 2);

        seams.desktop.opened.clear();
        w.outputLabels(LabelOutput::List, me);
        ASSERT_EQ(seams.desktop.opened.size(), 1) << seams.messages.texts().join('\n').toStdString();
        const QString path = seams.desktop.opened.first();
        const QJsonObject book = readBack(path);
        const QString sheet = QStringLiteral("标签");
        const QString tail = QStringLiteral("\n\n                    北京建国路88号 七星传媒 安");
        const QString party = QStringLiteral("\n\n      南京中山路1号 甲方传媒\n          ");
        EXPECT_EQ(cellOf(book, sheet, "A1").value("v").toString(), "210000" + party + "王芳 女士 (收)" + tail);
        EXPECT_EQ(cellOf(book, sheet, "A2").value("v").toString(), "210000" + party + "李强 先生 (收)" + tail);
        EXPECT_EQ(cellOf(book, sheet, "A3").value("v").toString(),
                  QStringLiteral("\n\n      苏州干将路3号 丙方广告\n          负责人  (收)") + tail);
        // The label for each remaining row goes into column A in turn, and nothing is written
        // after the third.
        EXPECT_TRUE(cellOf(book, sheet, "A4").isEmpty());
        if (side == &clientSide()) {
            EXPECT_TRUE(calcShows(path, {QStringLiteral("李强 先生 (收)")}));
        }
    }
}

TEST_P(OutreachViewsTest, MissingTemplateNamesThePathAndOutputsNothing)
{
    // installTemplate() is not called, so the template is missing from the temp app directory.
    LabelListWindow w(clientSide());
    w.outputLabels(LabelOutput::List, {QStringLiteral("安"), QStringLiteral("七星"), QStringLiteral("北京")});
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    const QString path = QDir(m_app.path()).filePath(QStringLiteral("Template/PostLable.xltx"));
    EXPECT_EQ(seams.messages.shown.at(0).text, QStringLiteral("文件模板") + path + QStringLiteral("丢失,请联系管理员!"));
    EXPECT_EQ(seams.messages.shown.at(0).icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown.at(0).title, QStringLiteral("信封标签打印"));
    EXPECT_TRUE(seams.desktop.opened.isEmpty());
    // The list keeps all its rows after the failed output.
    EXPECT_EQ(w.grid()->rowCount(), 4);
}

TEST_P(OutreachViewsTest, EachOptionMakesItsOutputPerWindow)
{
    installTemplate();
    QTemporaryDir pdfDir;
    ui::PdfPrinter pdf(pdfDir.path());
    // Envelopes go to the PDF printer, so their pages can be counted.
    ui::setPrinter(&pdf);
    const Sender me{QStringLiteral("安"), QStringLiteral("七星"), QStringLiteral("北京")};
    const struct {
        const ContactSide* side;
        LabelOutput choice;
        int workbooks, pdfPages;
        bool message;
    } cases[] = {
        {&clientSide(), LabelOutput::List, 1, 0, false},  {&clientSide(), LabelOutput::A4Envelopes, 0, 4, false},
        {&clientSide(), LabelOutput::A3Envelopes, 0, 0, true}, {&vendorSide(), LabelOutput::List, 1, 0, false},
        {&vendorSide(), LabelOutput::A4Envelopes, 1, 0, false}, {&vendorSide(), LabelOutput::A3Envelopes, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.choice));
        LabelListWindow w(*c.side);
        seams.desktop.opened.clear();
        seams.messages.clear();
        pdf.written.clear();
        w.outputLabels(c.choice, me);
        EXPECT_EQ(seams.desktop.opened.size(), c.workbooks);
        EXPECT_EQ(pdf.written.size(), c.pdfPages > 0 ? 1 : 0);
        if (!pdf.written.isEmpty()) {
            QFile f(pdf.written.first());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Counts page objects the same way pdfPages does.
            EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))),
                      c.pdfPages);
        }
        EXPECT_EQ(seams.messages.shown.size(), c.message ? 1u : 0u) << seams.messages.texts().join('\n').toStdString();
    }
    // The printer is unset before the test ends.
    ui::setPrinter(nullptr);
}

TEST_P(OutreachViewsTest, EnvelopesWithoutAPrinterAreAPdfTheUserIsShown)
{
    // No printer installed: the job becomes a PDF, opened by the desktop or,
    // when nothing opens it, its full path told.
    const Sender me{QStringLiteral("安"), QStringLiteral("七星"), QStringLiteral("北京")};
    LabelListWindow w(clientSide());
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        // Decides whether the desktop reports success when it opens the PDF.
        seams.desktop.result = opens;
        seams.desktop.opened.clear();
        seams.messages.clear();
        w.outputLabels(LabelOutput::A4Envelopes, me);
        ASSERT_EQ(seams.desktop.opened.size(), 1);
        const QString pdf = seams.desktop.opened.first();
        EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf")));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        if (opens) {
            EXPECT_TRUE(seams.messages.shown.empty()) << seams.messages.texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(seams.messages.shown.size(), 1u);
            EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Information);
            // Only when opening fails does the message end with the PDF's native path on its own
            // line.
            EXPECT_TRUE(seams.messages.shown[0].text.endsWith(QLatin1Char('\n') + QDir::toNativeSeparators(pdf)))
                << seams.messages.shown[0].text.toStdString();
        }
        // Each run writes its own PDF, so the file is removed before the next run.
        QFile::remove(pdf);
    }
}

TEST_P(OutreachViewsTest, OptionsDialogOpensWithTheListAndRefusesBlankBoxes)
{
    LabelOptionsDialog d({QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京")});
    // A new dialog starts on the list option, with the boxes filled from the sender passed in.
    EXPECT_EQ(d.choice(), LabelOutput::List);
    EXPECT_EQ(d.field(1)->text(), QStringLiteral("七星传媒"));
    EXPECT_TRUE(d.confirm());
    const char* expected[] = {"发件人不能不空!", "公司名称不能不空!", "发件地址不能不空!"};
    // Each of the three boxes is blanked with spaces in turn, in the order sender, company and
    // address, and each must be refused with its own message.
    for (int i = 0; i < 3; ++i) {
        seams.messages.clear();
        LabelOptionsDialog blank({QStringLiteral("安"), QStringLiteral("七星传媒"), QStringLiteral("北京")});
        blank.field(i)->setText(QStringLiteral("   "));
        EXPECT_FALSE(blank.confirm());
        EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf8(expected[i])});
    }
    // Typing stops at twenty characters.
    d.field(2)->clear();
    // Twenty-five characters are typed, but the box keeps only twenty.
    QTest::keyClicks(d.field(2), QString(25, QLatin1Char('x')));
    EXPECT_EQ(d.field(2)->text().size(), 20);
    // Option 1 is A4 envelopes.
    d.option(1)->setChecked(true);
    EXPECT_EQ(d.choice(), LabelOutput::A4Envelopes);
}

K7_DB_TEST_SUITE(OutreachViewsTest);

} // namespace
} // namespace k7::test
