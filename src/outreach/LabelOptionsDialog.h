#pragma once
// frmPostLabel_Setting, "打印选项": the sender's name, company and address
// (20 characters each, filled from the user's record) and the kind of
// output, asked before labels or envelopes are made.
#include "outreach/data/Labels.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QRadioButton;

namespace k7::outreach {

class LabelOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit LabelOptionsDialog(const Sender& defaults, QWidget* parent = nullptr);

    QLineEdit* field(int index) const { return m_fields[index]; }
    QRadioButton* option(int index) const { return m_options[index]; }
    // The chosen output (the list when the dialog opens) and the boxes' texts.
    LabelOutput choice() const;
    Sender sender() const;
    // 确定: each box must hold more than blanks; false with its message.
    bool confirm();

    // How the print command shows the dialog: exec by default; tests answer.
    using Runner = std::function<bool(LabelOptionsDialog&)>;
    static Runner& runner();

private:
    QLineEdit* m_fields[3] = {};
    QRadioButton* m_options[3] = {};
};

} // namespace k7::outreach
