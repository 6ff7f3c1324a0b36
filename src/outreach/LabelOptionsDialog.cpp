/*
 * Builds the print options dialog from the sender defaults and hands back the three sender texts
 * and the chosen output kind. The line edits share index i with their captions, their default
 * values and confirm's messages: 0 is the sender, 1 the company and 2 the address. 确定 accepts only
 * after confirm passes. The print command shows the dialog through the replaceable runner.
 */
#include "outreach/LabelOptionsDialog.h"

#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace k7::outreach {

LabelOptionsDialog::LabelOptionsDialog(const Sender& defaults, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPostLabel_Setting"));
    setWindowTitle(QStringLiteral("打印选项"));
    auto* params = new QGroupBox(QStringLiteral("打印参数"), this);
    auto* form = new QFormLayout(params);
    const QString captions[3] = {QStringLiteral("发件人:*"), QStringLiteral("公司名称:*"), QStringLiteral("发件地址:*")};
    const QString values[3] = {defaults.name, defaults.company, defaults.address};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], params);
        m_fields[i] = ui::labelledEdit(params, QStringLiteral("txtField%1").arg(i), label);
        // Typing is held to kSenderLength, the same length OutreachStore::sender cuts its texts
        // to.
        ui::limitTyping(m_fields[i], kSenderLength);
        m_fields[i]->setText(values[i]);
        form->addRow(label, m_fields[i]);
    }
    auto* kinds = new QGroupBox(QStringLiteral("打印类型"), this);
    auto* kindBox = new QVBoxLayout(kinds);
    const QString options[3] = {QStringLiteral("列表式导出(Excel)"), QStringLiteral("A4信封"), QStringLiteral("A3信封")};
    for (int i = 0; i < 3; ++i) {
        // The three buttons share one group box as parent, so Qt's auto-exclusive radio buttons
        // let only one be checked. Index 0, the list export, is checked below as the default.
        m_options[i] = new QRadioButton(options[i], kinds);
        m_options[i]->setObjectName(QStringLiteral("optPrintType%1").arg(i));
        kindBox->addWidget(m_options[i]);
    }
    m_options[0]->setChecked(true);
    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    auto* cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
    ok->setDefault(true);
    // A failed confirm leaves the dialog open, with focus on the box that is empty.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (confirm())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addWidget(params);
    box->addWidget(kinds);
    box->addLayout(ui::buttonRow({ok, cancel}));
    ui::FieldBehaviour::install(this);
}

LabelOutput LabelOptionsDialog::choice() const
{
    // Buttons 1 and 2 are checked in that order; anything else, including the default index 0,
    // yields the list output.
    if (m_options[1]->isChecked())
        return LabelOutput::A4Envelopes;
    if (m_options[2]->isChecked())
        return LabelOutput::A3Envelopes;
    return LabelOutput::List;
}

Sender LabelOptionsDialog::sender() const
{
    return {m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text()};
}

bool LabelOptionsDialog::confirm()
{
    const QString messages[3] = {QStringLiteral("发件人不能不空!"), QStringLiteral("公司名称不能不空!"),
                                 QStringLiteral("发件地址不能不空!")};
    // Stops at the first empty box. With the name filled and the company all blanks, only the
    // company message shows and the address is not checked.
    for (int i = 0; i < 3; ++i)
        if (m_fields[i]->text().trimmed().isEmpty()) {
            ui::critical(this, windowTitle(), messages[i]);
            m_fields[i]->setFocus();
            return false;
        }
    return true;
}

LabelOptionsDialog::Runner& LabelOptionsDialog::runner()
{
    // Built once. A test assigns its own callable through the returned reference, so it can answer
    // without a modal loop.
    static Runner run = [](LabelOptionsDialog& d) { return d.exec() == QDialog::Accepted; };
    return run;
}

} // namespace k7::outreach
