/*
 * Keeps at most one mail options window alive, in which one mass mail is written to the recipients
 * the window was opened with. open either raises the existing window or builds a fresh one; a
 * raised window keeps whatever it holds and ignores the new recipients. The window deletes itself
 * on close and the guarded pointer then clears, so the next open builds anew. Attachments are list
 * items that carry their full path under kPathRole, and 发送 collects them in list order for the
 * mail routine. Delete in the attachment list and Escape in the window are handled here.
 */
#include "outreach/MailOptionsWindow.h"

#include "core/WindowRegisters.h"
#include "core/output/SendEmail.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/TextLimit.h"
#include "platform/widgets/Widgets.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace k7::outreach {

namespace {

// A QPointer, so it becomes null once the window is destroyed and instance then reports no window.
QPointer<MailOptionsWindow> g_mailOptions;
// The role that holds an attachment's full path; the item text shows only the file name.
constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

MailOptionsWindow* MailOptionsWindow::instance() { return g_mailOptions.data(); }

MailOptionsWindow* MailOptionsWindow::open(const QString& recipients)
{
    if (g_mailOptions) {
        // The open window keeps its own recipients, and the ones passed now are dropped.
        core::BringChildToFront(g_mailOptions);
        return g_mailOptions;
    }
    g_mailOptions = new MailOptionsWindow(recipients);
    core::ShowChildWindow(g_mailOptions);
    return g_mailOptions;
}

MailOptionsWindow::MailOptionsWindow(const QString& recipients, QWidget* parent) : core::ChildWindow(parent)
{
    // The single instance depends on this. Without deletion on close the pointer would stay set,
    // and a closed window would be raised again.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSendMail_Setting"));
    setWindowTitle(QStringLiteral("发送选项"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("邮件内容"));
    auto* form = new QFormLayout(page);

    auto* toLabel = new QLabel(QStringLiteral("收件人:*"), page);
    m_to = ui::labelledEdit(page, QStringLiteral("txtField0"), toLabel);
    // Typing stops at the limit; the list's addresses stand whole.
    ui::limitTyping(m_to, std::max<int>(kRecipientLimit, int(recipients.size())));
    // The limit above was taken from the recipients' length first. A list of 1500 characters gets
    // a limit of 1500, while one of 200 characters keeps 1000.
    m_to->setText(recipients);
    form->addRow(toLabel, m_to);
    auto* subjectLabel = new QLabel(QStringLiteral("主    题:"), page);
    m_subject = ui::labelledEdit(page, QStringLiteral("txtField1"), subjectLabel);
    ui::limitTyping(m_subject, kSubjectLimit);
    form->addRow(subjectLabel, m_subject);
    auto* attachLabel = new QLabel(QStringLiteral("附    件:"), page);
    m_attachments = new QListWidget(page);
    m_attachments->setObjectName(QStringLiteral("ListAttach"));
    m_attachments->setViewMode(QListView::IconMode);
    m_attachments->setIconSize(QSize(32, 32));
    m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_attachments->setMovement(QListView::Static);
    m_attachments->setFixedHeight(70);
    m_attachments->setAccessibleName(QStringLiteral("附件"));
    // The filter routes the list's key presses to eventFilter, where Delete removes the selected
    // attachments.
    m_attachments->installEventFilter(this);
    attachLabel->setBuddy(m_attachments);
    form->addRow(attachLabel, m_attachments);
    auto* bodyLabel = new QLabel(QStringLiteral("内    容:"), page);
    m_body = new QPlainTextEdit(page);
    m_body->setObjectName(QStringLiteral("txtField2"));
    m_body->setAccessibleName(QStringLiteral("内容"));
    m_body->setTabChangesFocus(true);
    ui::limitText(m_body, kBodyLimit);
    bodyLabel->setBuddy(m_body);
    form->addRow(bodyLabel, m_body);
    auto* modeLabel = new QLabel(QStringLiteral("模    式:"), page);
    m_company = new QRadioButton(QStringLiteral("公司"), page);
    m_company->setObjectName(QStringLiteral("OptField0"));
    m_private = new QRadioButton(QStringLiteral("私人"), page);
    m_private->setObjectName(QStringLiteral("OptField1"));
    m_company->setChecked(true);
    // The group makes the two account choices exclusive. The company account is the default, and
    // send passes only whether the private one is checked.
    auto* group = new QButtonGroup(this);
    group->addButton(m_company);
    group->addButton(m_private);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_company);
    modes->addWidget(m_private);
    modes->addStretch(1);
    form->addRow(modeLabel, modes);

    auto* add = ui::namedButton(this, QStringLiteral("cmdAddAttach"), QStringLiteral("新增附件"));
    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("发送"));
    auto* close = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    connect(add, &QPushButton::clicked, this, &MailOptionsWindow::addAttachments);
    connect(ok, &QPushButton::clicked, this, &MailOptionsWindow::send);
    connect(close, &QPushButton::clicked, this, &MailOptionsWindow::closeChild);
    auto* box = new QVBoxLayout(this);
    box->addWidget(tabs);
    box->addLayout(ui::buttonRow({add, ok, close}));
    // Focus runs through the text boxes and the buttons, then the account choices, and ends at the
    // attachment list.
    setTabOrder(m_to, m_subject);
    setTabOrder(m_subject, m_body);
    setTabOrder(m_body, add);
    setTabOrder(add, ok);
    setTabOrder(ok, close);
    setTabOrder(close, m_company);
    setTabOrder(m_company, m_private);
    setTabOrder(m_private, m_attachments);
    ui::FieldBehaviour::install(this);
    resize(560, 480);
    // No toolbar command is offered while the window is active.
    initToolbar(QStringLiteral("000000000000"));
}

QStringList MailOptionsWindow::attachmentPaths() const
{
    QStringList paths;
    // Items without a stored path are skipped, so the result can be shorter than the list.
    for (int i = 0; i < m_attachments->count(); ++i) {
        const QString p = m_attachments->item(i)->data(kPathRole).toString();
        if (!p.isEmpty())
            paths << p;
    }
    return paths;
}

void MailOptionsWindow::addAttachments()
{
    // Each chosen path becomes an entry. The same file chosen twice gives two entries, since
    // addAttachment does not check for duplicates.
    for (const QString& path : ui::fileDialogs().openFiles(this, QString(), QString(), QString()))
        addAttachment(path);
}

void MailOptionsWindow::addAttachment(const QString& path)
{
    auto* item = new QListWidgetItem(ui::fileDialogs().fileIcon(path), QFileInfo(path).fileName(), m_attachments);
    item->setData(kPathRole, path);
    item->setToolTip(path);
}

void MailOptionsWindow::removeSelectedAttachments()
{
    // Deleting a QListWidgetItem takes it out of its list, so no separate removal is needed.
    qDeleteAll(m_attachments->selectedItems());
}

bool MailOptionsWindow::send()
{
    // Only the recipient box is required; subject, body and attachments may be empty.
    if (m_to->text().trimmed().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("收件人不能不空!"));
        m_to->setFocus();
        return false;
    }
    bool sent = false;
    {
        // The busy cursor ends with this block, before any message box below is shown.
        ui::BusyCursor busy;
        // One mail whose header names no recipient: nobody sees the others' addresses.
        sent = core::SendEmail(m_to->text().trimmed(), m_subject->text().trimmed(), m_body->toPlainText().trimmed(),
                               attachmentPaths().join(QLatin1Char('\t')), m_private->isChecked(), 0, 1, true);
    }
    // A failure has been shown by the mail routine; everything stays as entered.
    if (!sent)
        return false;
    // Only a sent mail closes the window, so the next 发送 from a mail list opens a fresh one.
    ui::information(this, windowTitle(), QStringLiteral("发送邮件成功！"));
    closeChild();
    return true;
}

void MailOptionsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window the same way 关闭 does; every other key goes to the base class.
    if (event->key() == Qt::Key_Escape) {
        closeChild();
        return;
    }
    core::ChildWindow::keyPressEvent(event);
}

bool MailOptionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Delete in the attachment list is consumed; every other event is passed on unchanged.
    if (watched == m_attachments && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelectedAttachments();
        return true;
    }
    return core::ChildWindow::eventFilter(watched, event);
}

} // namespace k7::outreach
