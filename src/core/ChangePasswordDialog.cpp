/*
 * Asks for the old password, a new one and its confirmation, and hands all three to
 * PasswordChange::apply when OK is pressed. The dialog closes only when the change went through.
 * Otherwise it shows the outcome's message and may move the focus to the field the outcome names.
 */
#include "core/ChangePasswordDialog.h"

#include "core/PasswordChange.h"
#include "core/Passwords.h"
#include "core/StoreCalls.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::core {

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePW"));
    setWindowTitle(QStringLiteral("修改密码"));
    const QString captions[] = {QStringLiteral("旧密码:"), QStringLiteral("新密码:"), QStringLiteral("确认密码:")};
    auto* form = new QGridLayout;
    // m_boxes holds the boxes in the order old, new, confirm, and onOk reads them and moves the
    // focus by these indexes.
    for (int i = 0; i < 3; ++i) {
        auto* lab = new QLabel(captions[i], this);
        lab->setObjectName(QStringLiteral("lblCaption_%1").arg(i));
        QLineEdit* e = ui::labelledEdit(this, QStringLiteral("txtPassword_%1").arg(i), lab);
        e->setEchoMode(QLineEdit::Password);
        ui::limitTyping(e, kPasswordMaxLength);
        m_boxes.push_back(e);
        form->addWidget(lab, i, 0);
        form->addWidget(e, i, 1);
    }
    auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
    auto* cancel = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("取消"));
    // As the default button, OK is the one Enter presses.
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({ok, cancel}));
    ui::FieldBehaviour::install(this);
    connect(ok, &QPushButton::clicked, this, &ChangePasswordDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ChangePasswordDialog::onOk()
{
    // r needs a value before the busy scope starts, so it begins as a missing error that the call
    // then replaces.
    Result<PasswordChange::Outcome> r = StoreError::missing();
    {
        // The busy cursor ends with its scope, before any message box opens.
        ui::BusyCursor busy;
        r = Reported(this, [this] {
            return PasswordChange::apply(m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text());
        });
    }
    if (!r) {
        // Any failed call ends here with the missing-user text for the session's user, and the
        // dialog stays open.
        ui::critical(this, PasswordChange::kTitle, PasswordChange::missingUser(Session::current().strUserID));
        return;
    }
    if (r->changed) {
        ui::information(this, PasswordChange::kTitle, r->message);
        accept();
        return;
    }
    ui::critical(this, PasswordChange::kTitle, r->message);
    // Only the Old and Confirm fields move the focus. Any other field leaves the focus where it
    // is.
    const int focus = r->focus == PasswordChange::Field::Old ? 0 : r->focus == PasswordChange::Field::Confirm ? 2 : -1;
    if (focus >= 0)
        m_boxes[static_cast<size_t>(focus)]->setFocus();
}

} // namespace k7::core
