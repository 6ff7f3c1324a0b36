/*
 * Hands one client or vendor record to another user. The constructor picks the party store by the
 * request kind, reads the present owner for display, and wires the buttons. pickOwner fills the
 * new-owner id and name through chooseOwner. 确定 runs save, which calls handOver with the key, the
 * chosen id and the reason, and closes the dialog only when that succeeds. run() shows the dialog
 * modally and returns m_result, which only a successful save sets.
 */
#include "ownership/ChangeOwnerDialog.h"

#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "ownership/data/OwnershipStore.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/TextLimit.h"
#include "vendors/data/VendorStore.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace k7::ownership {

namespace {

const clients::PartyKind& kindOf(ChangeOwnerRequest::Kind kind)
{
    // Any kind other than Client uses the vendor party kind.
    return kind == ChangeOwnerRequest::Kind::Client ? clients::clientKind() : vendors::vendorKind();
}

} // namespace

ChangeOwnerDialog::ChangeOwnerDialog(const ChangeOwnerRequest& request, QWidget* parent)
    : QDialog(parent),
      m_store(Session::current().db(), UserContext::fromSession(Session::current()), kindOf(request.kind)),
      m_key(request.key)
{
    setObjectName(QStringLiteral("frmClientChange"));
    setWindowTitle(QStringLiteral("改变所属人员"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_present = new QLineEdit(this);
    m_present->setObjectName(QStringLiteral("txtField1"));
    m_present->setReadOnly(true);
    m_new = new QLineEdit(this);
    m_new->setObjectName(QStringLiteral("txtField2"));
    m_new->setReadOnly(true);
    m_pick = new QPushButton(QStringLiteral("..."), this);
    m_pick->setObjectName(QStringLiteral("cmdGrid"));
    m_pick->setAccessibleName(QStringLiteral("选择现属人员"));
    m_pick->setAutoDefault(false);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("txtField0"));
    m_reason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reason->setTabChangesFocus(true);
    m_reason->setAccessibleName(QStringLiteral("交接原因"));
    // The reason is limited to the width the store declares for it, so handOver is not given a
    // longer text.
    ui::limitText(m_reason, clients::PartyStore::kChangeReasonWidth);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("原属人员:"), m_present);
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(m_new, 1);
    newRow->addWidget(m_pick);
    form->addRow(QStringLiteral("现属人员:*"), newRow);
    form->addRow(QStringLiteral("交接原因:"), m_reason);
    // The labels of the form are the boxes' buddies: readers speak them.
    m_new->setAccessibleName(QStringLiteral("现属人员"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);

    connect(m_pick, &QPushButton::clicked, this, &ChangeOwnerDialog::pickOwner);
    // The dialog is accepted only when save returns true; a failed save leaves it open with its
    // entries.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The wait cursor covers only the read and is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto owner = m_store.owner(m_key);
    QApplication::restoreOverrideCursor();
    if (owner) {
        m_present->setText(owner->name);
    } else {
        core::ReportReadError(this, owner.error());
    }
}

std::optional<ChangeOwnerResult> ChangeOwnerDialog::run(const ChangeOwnerRequest& request, QWidget* parent)
{
    ChangeOwnerDialog dialog(request, parent);
    dialog.exec();
    // The return value does not depend on how exec ended; a cancelled dialog simply has no result.
    return dialog.result();
}

void ChangeOwnerDialog::pickOwner()
{
    const auto answer = dialogs::ShowCataloguePick(OwnershipStore::ownerPickKey(), this);
    // The pick answer must have a first row with at least two cells, the id and then the name.
    // Otherwise the earlier choice stands.
    if (answer && !answer->isEmpty() && answer->first().size() >= 2)
        chooseOwner(answer->first().at(0), answer->first().at(1));
}

void ChangeOwnerDialog::chooseOwner(const QString& id, const QString& name)
{
    m_newId = id;
    m_new->setText(name);
}

bool ChangeOwnerDialog::save()
{
    // m_newId stays empty until chooseOwner has run, so saving without a pick is refused here
    // before any store call.
    if (m_newId.isEmpty()) {
        ui::critical(this, windowTitle(), QStringLiteral("现属人员不能为空!"));
        m_new->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status saved = m_store.handOver(m_key, m_newId, m_reason->toPlainText());
    QApplication::restoreOverrideCursor();
    if (!saved) {
        // Database errors go through the shared write-error report; any other error kind shows the
        // store's own text.
        if (saved.error().kind == StoreError::Kind::Database)
            core::ReportWriteError(this, windowTitle(), saved.error());
        else
            ui::critical(this, windowTitle(), saved.error().text);
        return false;
    }
    // The returned name is the one the new-owner box shows, as the picker supplied it.
    m_result = ChangeOwnerResult{m_newId, m_new->text()};
    ui::information(this, windowTitle(), QStringLiteral("所属人员改变成功!"));
    return true;
}

} // namespace k7::ownership
