#pragma once
// frmSendMail_Setting, "发送选项": the one window in which a mass mail is
// written for the addresses a mail list handed over, with attachments and
// the company's or the user's own account. It takes the recipients only
// when it opens; a second 发送 brings it to the front as it is.
#include "core/ChildWindow.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace k7::outreach {

class MailOptionsWindow : public core::ChildWindow {
    Q_OBJECT
public:
    // What the boxes take from the keyboard; nothing of the mail is stored.
    static constexpr int kRecipientLimit = 1000;
    static constexpr int kSubjectLimit = 100;
    static constexpr int kBodyLimit = 1000;

    // Opens the window with `recipients`, or brings the open one to the front.
    static MailOptionsWindow* open(const QString& recipients);
    // The open window, or nullptr.
    static MailOptionsWindow* instance();

    QLineEdit* recipientBox() const { return m_to; }
    QLineEdit* subjectBox() const { return m_subject; }
    QPlainTextEdit* bodyBox() const { return m_body; }
    QListWidget* attachments() const { return m_attachments; }
    QRadioButton* privateAccount() const { return m_private; }
    // The attachments' paths in list order.
    QStringList attachmentPaths() const;

    // 新增附件: files chosen through the file seam, each with its icon.
    void addAttachments();
    void addAttachment(const QString& path);
    // Delete in the list: the selected entries go.
    void removeSelectedAttachments();
    // 发送: true when the mail went out (the window then closes).
    bool send();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MailOptionsWindow(const QString& recipients, QWidget* parent = nullptr);

    QLineEdit* m_to;
    QLineEdit* m_subject;
    QListWidget* m_attachments;
    QPlainTextEdit* m_body;
    QRadioButton* m_company;
    QRadioButton* m_private;
};

} // namespace k7::outreach
