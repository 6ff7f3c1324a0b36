#pragma once
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace k7::dialogs {

// Asks for the name of a new field scheme and whether all users or only
// the signed-in user may use it.
class SchemeNamePrompt : public QDialog {
    Q_OBJECT
public:
    struct Answer {
        QString name;  // as typed, not trimmed
        bool allUsers = true;
    };

    explicit SchemeNamePrompt(QWidget* parent = nullptr);

    // Set by a successful 确定.
    const std::optional<Answer>& answer() const { return m_answer; }

    QLineEdit* nameEdit() const { return m_name; }
    QRadioButton* allUsers() const { return m_all; }
    QRadioButton* currentUser() const { return m_current; }
    QPushButton* okButton() const { return m_ok; }

    void confirm();

private:
    std::optional<Answer> m_answer;
    QLineEdit* m_name;
    QRadioButton* m_all;
    QRadioButton* m_current;
    QPushButton* m_ok;
};

} // namespace k7::dialogs
