/*
 * Builds one dialog that either composes a message (new or reply) or shows a stored one read-only.
 * Both constructors call build() first for widgets and connections, then fill the recipient list,
 * and end by resetting m_changed so setup never counts as an edit. Typing sets m_changed, and OK
 * runs ok(), which demands a change and then calls deliver() to validate and send one row per
 * entry of m_ids. The RecordDialog base reaches the same flag and send path through
 * hasUnsavedChanges() and saveChanges(); view mode never reports unsaved changes.
 */
#include "messages/MessageComposer.h"

#include "core/StoreCalls.h"
#include "messages/MessageHooks.h"
#include "platform/widgets/Widgets.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::messages {

namespace {
// Background of the text box while it has focus; eventFilter swaps it with white.
const QColor kFocusBlue(192, 192, 255);
}

MessageComposer::MessageComposer(QWidget* parent, const QStringList& names, const QStringList& ids)
    : ui::RecordDialog(parent)
{
    build();
    // A reply needs names and IDs of equal length; otherwise the dialog stays a new message with
    // an empty recipient list.
    if (!ids.isEmpty() && names.size() == ids.size()) {
        setWindowTitle(QStringLiteral("回复消息"));
        m_list->addItems(names);
        m_ids = ids;
    }
    // Adding recipients never sets m_changed, so a reply with no typed text still makes OK report
    // that nothing was entered.
    m_changed = false;
}

MessageComposer::MessageComposer(QWidget* parent, qint64 id, Box box)
    : ui::RecordDialog(parent)
{
    build();
    m_view = true;
    setWindowTitle(QStringLiteral("消息信息"));
    m_cancel->setText(QStringLiteral("关闭"));
    m_ok->hide();
    m_userType->setText(box == Box::Inbox ? QStringLiteral("发件人") : QStringLiteral("收件人"));
    // Reported wraps the store call; an empty result means the message could not be read or no
    // longer exists.
    const auto d = core::Reported(this, [&] { return core::SessionStore<MessageStore>().loadOne(id, box); });
    if (!d) {
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
    } else {
        m_list->addItem(d->name);
        m_text->setPlainText(d->content);
        if (box == Box::Inbox && !d->read) {
            // Only a received, unread message is marked, and the session's unread count drops by
            // one only when the write succeeds.
            const Status marked = core::SessionStore<MessageStore>().markRead(id);
            if (marked)
                --Session::current().lngMessageCount;
            else
                core::ReportWriteError(this, windowTitle(), marked.error());
        }
    }
    // setPlainText above fires textChanged, which set m_changed; clearing it keeps a viewed
    // message from asking to be saved on close.
    m_changed = false;
}

void MessageComposer::build()
{
    setObjectName(QStringLiteral("frmMessage_Send"));
    setWindowTitle(QStringLiteral("发送消息"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("常规"));
    m_userType = new QLabel(QStringLiteral("收件人:"), page);
    m_userType->setObjectName(QStringLiteral("lblUserType"));
    m_list = new QListWidget(page);
    m_list->setObjectName(QStringLiteral("LstUser"));
    m_list->setAccessibleName(QStringLiteral("收件人"));
    m_userType->setBuddy(m_list);
    m_add = new QPushButton(QStringLiteral("选择"), page);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_clear = new QPushButton(QStringLiteral("清空"), page);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    auto* textLabel = new QLabel(QStringLiteral("发送内容:"), page);
    textLabel->setObjectName(QStringLiteral("Label2"));
    m_text = new QPlainTextEdit(page);
    m_text->setObjectName(QStringLiteral("txtField"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textLabel->setBuddy(m_text);
    // Lets eventFilter recolour the text box and select its text on focus changes.
    m_text->installEventFilter(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(m_userType, 0, 0);
    grid->addWidget(m_list, 0, 1, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_clear);
    side->addStretch();
    grid->addLayout(side, 0, 2, 2, 1);
    grid->addWidget(textLabel, 2, 0);
    grid->addWidget(m_text, 2, 1, 1, 2);
    m_ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    m_cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    // Without auto-default, neither button becomes the dialog's default when focused, so Return
    // does not press OK or Cancel.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(ui::buttonRow({m_ok, m_cancel}));
    resize(480, 360);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_changed = true; });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The picker lists active users and allows several picks; a cancelled pick adds nothing.
        addRecipients(PickUsers(this, QStringLiteral("选择用户"), true, true));
    });
    connect(m_clear, &QPushButton::clicked, this, &MessageComposer::clearRecipients);
    connect(m_ok, &QPushButton::clicked, this, &MessageComposer::ok);
    connect(m_cancel, &QPushButton::clicked, this, &MessageComposer::reject);
}

void MessageComposer::addRecipients(const std::vector<UserChoice>& users)
{
    // New picks stand at the top in pick order; their keys follow the earlier ones.
    int at = 0;
    for (const UserChoice& u : users) {
        m_list->insertItem(at++, u.name);
        m_ids << u.id;
    }
}

void MessageComposer::clearRecipients()
{
    // Clearing an already empty list does nothing.
    if (m_list->count() == 0)
        return;
    m_list->clear();
    // The keys are cleared with the names so deliver() cannot send to recipients no longer shown.
    m_ids.clear();
}

bool MessageComposer::checkInput()
{
    if (m_list->count() == 0) {
        ui::critical(this, windowTitle(), QStringLiteral("收件人不能为空!"));
        m_list->setFocus();
        return false;
    }
    // Text of only spaces or line breaks is rejected as empty.
    if (m_text->toPlainText().trimmed().isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("消息不能为空!"));
        m_text->setFocus();
        return false;
    }
    return true;
}

bool MessageComposer::deliver()
{
    if (!checkInput())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status sent = core::SessionStore<MessageStore>().send(m_ids, m_text->toPlainText());
    // The wait cursor is restored before any message box appears, on failure as well as success.
    QApplication::restoreOverrideCursor();
    if (!sent) {
        core::ReportWriteError(this, windowTitle(), sent.error());
        return false;
    }
    // The dialog is marked saved and unchanged before the success message, so a close afterwards
    // does not offer to send again.
    markSaved();
    m_changed = false;
    ui::information(this, windowTitle(), QStringLiteral("消息发送成功!"));
    return true;
}

void MessageComposer::ok()
{
    // An untouched dialog is refused here rather than reaching checkInput().
    if (!m_changed) {
        ui::information(this, windowTitle(), QStringLiteral("请输入相关的数据!"));
        m_list->setFocus();
        return;
    }
    // On failure deliver() has already shown why, and the dialog stays open for another try.
    if (deliver())
        closeWithoutAsking(QDialog::Accepted);
}

bool MessageComposer::eventFilter(QObject* o, QEvent* e)
{
    // Only focus events of the text box are handled; everything else passes through unchanged.
    if (o == m_text && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        QPalette p = m_text->palette();
        p.setColor(QPalette::Base, e->type() == QEvent::FocusIn ? kFocusBlue : QColor(Qt::white));
        m_text->setPalette(p);
        if (e->type() == QEvent::FocusIn)
            m_text->selectAll();
    }
    // The event is never consumed here, so the text box still receives its focus events.
    return QDialog::eventFilter(o, e);
}

} // namespace k7::messages
