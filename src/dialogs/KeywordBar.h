#pragma once
#include <QGroupBox>

class QLineEdit;
class QPushButton;

namespace k7::dialogs {

// The search row of the conflict queries: a label naming what is searched,
// the box for the words (the label's buddy) and the button "查询".
class KeywordBar : public QGroupBox {
    Q_OBJECT
public:
    KeywordBar(const QString& label, QWidget* parent = nullptr);

    QLineEdit* box() const { return m_box; }
    QPushButton* button() const { return m_button; }

private:
    QLineEdit* m_box;
    QPushButton* m_button;
};

} // namespace k7::dialogs
