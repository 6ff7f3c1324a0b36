#pragma once
#include "core/ChildWindow.h"
#include "messages/data/MessageStore.h"

class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::messages {

// frmMessage "消息管理": inbox and outbox of the signed-in user. A child
// window of the main window: its box's state goes on the toolbar, and the
// box is read again, when its own sub-window becomes the active one.
class MessageWindow : public core::ChildWindow {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    Box currentBox() const { return m_box; }
    grid::Grid* grid(Box box) const { return box == Box::Inbox ? m_in : m_out; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* replyButton() const { return m_reply; }
    QPushButton* setReadButton() const { return m_setRead; }
    QPushButton* resendButton() const { return m_resend; }
    QString boxState(Box box) const { return m_state[int(box)]; }

    void LoadMessageBox(Box box);
    void NewMessage();
    void OpenMessage();
    void DeleteMessages();
    void FindMessage();
    // Ticks or clears every row of a box.
    void selectAll(Box box, bool on);
    void toggleTick(Box box, int row);
    bool isTicked(Box box, int row) const;
    // The senders of the ticked inbox rows, last row first.
    void replyTargets(QStringList& names, QStringList& ids) const;
    void reply();
    void setRead();
    void resend();
    // After a mouse release over the inbox.
    void updateInboxButtons();
    bool handleKey(int key, Qt::KeyboardModifiers mods);

protected:
    void becameActive() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    grid::Grid* makeGrid(Box box);
    QList<qint64> tickedIds(Box box) const;
    void applyState(Box box);
    void reportError(const StoreError& e);
    MessageStore store() const;

    QTabWidget* m_tabs;
    grid::Grid* m_in;
    grid::Grid* m_out;
    QPushButton* m_reply;
    QPushButton* m_setRead;
    QPushButton* m_resend;
    Box m_box = Box::Inbox;
    bool m_loaded[2] = {false, false};
    QString m_state[2];
};

} // namespace k7::messages
