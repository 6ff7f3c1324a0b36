#pragma once
#include <QDialog>
#include <vector>

class QLineEdit;

namespace k7::core {

// "修改密码": the signed-in user replaces the password.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget* parent = nullptr);
    QLineEdit* box(int i) const { return m_boxes.at(static_cast<size_t>(i)); }

public slots:
    void onOk();

private:
    std::vector<QLineEdit*> m_boxes;
};

} // namespace k7::core
