#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace k7::messages {

// "您有新的消息": names the session's unread count, rings, counts down
// thirty seconds and closes itself at the thirty-first tick.
class MessageAlert : public QDialog {
    Q_OBJECT
public:
    explicit MessageAlert(QWidget* parent = nullptr);

    QLabel* question() const { return m_question; }
    QLabel* countdown() const { return m_countdown; }
    QPushButton* yesButton() const { return m_yes; }
    QPushButton* noButton() const { return m_no; }
    void tick();
    // The sound file beside the program.
    static QString soundFile();

private:
    void yes();
    static void ring();

    QLabel* m_question;
    QLabel* m_countdown;
    QPushButton* m_yes;
    QPushButton* m_no;
    QTimer m_timer;
    int m_ticks = 0;
};

} // namespace k7::messages
