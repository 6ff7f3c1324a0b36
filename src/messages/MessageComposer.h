#pragma once
#include "messages/data/MessageStore.h"

#include "platform/widgets/RecordDialog.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace k7::messages {

// frmMessage_Send: writes a new message or a reply, or shows one message.
class MessageComposer : public ui::RecordDialog {
    Q_OBJECT
public:
    // A new message, or a reply to the given senders (names and IDs side by side).
    explicit MessageComposer(QWidget* parent = nullptr, const QStringList& names = {}, const QStringList& ids = {});
    // One message in view mode; a received unread one is marked read.
    MessageComposer(QWidget* parent, qint64 id, Box box);

    QStringList recipientIds() const { return m_ids; }
    QListWidget* userList() const { return m_list; }
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* userTypeLabel() const { return m_userType; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* clearButton() const { return m_clear; }
    bool isChanged() const { return m_changed; }

    void addRecipients(const std::vector<struct UserChoice>& users);
    void clearRecipients();
    bool deliver();

protected:
    bool hasUnsavedChanges() const override { return !m_view && m_changed; }
    bool saveChanges() override { return deliver(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void ok();
    bool checkInput();

    bool m_view = false;
    bool m_changed = false;
    QStringList m_ids;
    QLabel* m_userType;
    QListWidget* m_list;
    QPlainTextEdit* m_text;
    QPushButton* m_add;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::messages
