#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace k7::shell {

// frmUserSetting "用户自定义设置": the user's six home page reminders.
class ReminderSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReminderSettingsDialog(QWidget* parent = nullptr);
    QCheckBox* flag(int i) const { return m_flags[i]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void save();

    QCheckBox* m_flags[6];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::shell
