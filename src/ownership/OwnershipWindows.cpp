/*
 * Builds the three ownership windows on OwnershipList. Each constructor adds its commands to
 * commandRow, sets the button states, and loads the list. Audit and free-client actions go through
 * runOnMarked with a "nothing marked" message, a confirmation text and a store call. setOwner and
 * setCollaborators spell those same steps out and end with reloadAfterChange. ConflictQuery builds
 * a keyword condition from its box and refreshes the list.
 */
#include "ownership/OwnershipWindows.h"

#include "core/StoreCalls.h"
#include "dialogs/KeywordBar.h"
#include "dialogs/PickList.h"
#include "ownership/CollaboratorDialog.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace k7::ownership {

namespace {

// Shows the wait cursor for the life of the object and restores it on every way out of the
// enclosing scope.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

QPushButton* commandButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

const QString kPickClients = QStringLiteral("请选择要设定的客户!");
const QString kPickClientsFirst = QStringLiteral("请先选择要设定的客户!");

} // namespace

// --- protection audit

ProtectionAudit::ProtectionAudit(QWidget* parent) : OwnershipList(OwnershipView::Audit, parent)
{
    m_setChecked = commandButton(this, "cmdSetChecked", "设定已审核");
    m_setUnchecked = commandButton(this, "cmdSetUnChecked", "设定未审核");
    m_grade = new QComboBox(this);
    m_grade->setObjectName(QStringLiteral("cboProtectGrade"));
    m_grade->setAccessibleName(QStringLiteral("客保等级"));
    m_setGrade = commandButton(this, "cmdSetProtectGrade", "设定客保等级");
    commandRow()->addWidget(m_setChecked);
    commandRow()->addWidget(m_setUnchecked);
    commandRow()->addWidget(m_grade);
    commandRow()->addWidget(m_setGrade);
    commandRow()->addStretch(1);
    connect(m_setChecked, &QPushButton::clicked, this, &ProtectionAudit::setChecked);
    connect(m_setUnchecked, &QPushButton::clicked, this, &ProtectionAudit::setUnchecked);
    connect(m_setGrade, &QPushButton::clicked, this, &ProtectionAudit::setGrade);

    // If the grades cannot be read, the read error is reported and the combo stays empty.
    if (auto grades = store().grades())
        m_grade->addItems(*grades);
    else
        core::ReportReadError(this, grades.error());
    // No grade is preselected, so setGrade asks for one before acting.
    m_grade->setCurrentIndex(-1);
    auto rights = store().levelRights();
    // The grade right needs the rights read to succeed and the first character to be '1'; a failed
    // read counts as no right.
    m_mayGrade = rights && rights->startsWith(QLatin1Char('1'));
    // Button states are set before the first load, from the tab that is current at that point.
    tabChanged();
    load();
}

void ProtectionAudit::tabChanged()
{
    // Tab 1 holds the pending clients. 设定已审核 works only there and 设定未审核 only on tab 0, both
    // needing the change right. The grade button depends only on m_mayGrade.
    const bool pending = currentTab() == 1;
    m_setChecked->setEnabled(pending && mayChange());
    m_setUnchecked->setEnabled(!pending && mayChange());
    m_setGrade->setEnabled(m_mayGrade);
}

void ProtectionAudit::setChecked() { audit(true); }
void ProtectionAudit::setUnchecked() { audit(false); }

void ProtectionAudit::audit(bool checked)
{
    // Each button acts only on the tab it is enabled on.
    if (checked != (currentTab() == 1))
        return;
    runOnMarked(kPickClients,
                checked ? QStringLiteral("您确定要将所选择的客户设为已审核状态吗?")
                        : QStringLiteral("您确定要将所选择的客户设为未审核状态吗?"),
                [&](const QList<qint64>& clients) { return store().setChecked(clients, checked); });
}

void ProtectionAudit::setGrade()
{
    const QString grade = m_grade->currentText();
    if (grade.isEmpty()) {
        ui::information(this, caption(), QStringLiteral("请先选择客保等级!"));
        return;
    }
    runOnMarked(kPickClients, QStringLiteral("您确定要将所选择客户的客户等级设为[") + grade + QStringLiteral("]吗?"),
                [&](const QList<qint64>& clients) { return store().setGrade(clients, grade); });
}

// --- owner assignment

OwnerAssignment::OwnerAssignment(QWidget* parent) : OwnershipList(OwnershipView::Assignment, parent)
{
    m_setFree = commandButton(this, "cmdSetFree", "设定自由客户");
    m_setCollaborators = commandButton(this, "cmdSetCollaborator", "设定合作人员");
    m_setOwner = commandButton(this, "cmdSetCreater", "设定所属人员");
    m_owner = new QLineEdit(this);
    m_owner->setObjectName(QStringLiteral("txtCreater"));
    m_owner->setReadOnly(true);
    m_owner->setAccessibleName(QStringLiteral("所属人员"));
    m_pick = commandButton(this, "cmdGrid", "...");
    m_pick->setAccessibleName(QStringLiteral("选择所属人员"));
    m_pick->setFixedWidth(m_pick->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    commandRow()->addWidget(m_setFree);
    commandRow()->addWidget(m_setCollaborators);
    commandRow()->addWidget(m_setOwner);
    commandRow()->addWidget(m_owner);
    commandRow()->addWidget(m_pick);
    commandRow()->addStretch(1);
    connect(m_setFree, &QPushButton::clicked, this, &OwnerAssignment::setFree);
    connect(m_setCollaborators, &QPushButton::clicked, this, &OwnerAssignment::setCollaborators);
    connect(m_setOwner, &QPushButton::clicked, this, &OwnerAssignment::setOwner);
    connect(m_pick, &QPushButton::clicked, this, &OwnerAssignment::pickOwner);
    // Setting the owner depends only on the change right, not on the tab.
    m_setOwner->setEnabled(mayChange());
    tabChanged();
    load();
}

void OwnerAssignment::tabChanged()
{
    // Tab 0 holds clients with an owner; freeing clients and setting collaborators apply only
    // there.
    const bool assigned = currentTab() == 0;
    m_setFree->setEnabled(assigned && mayChange());
    m_setCollaborators->setEnabled(assigned && mayChange());
}

void OwnerAssignment::chooseOwner(const QString& id, const QString& name)
{
    m_ownerId = id;
    m_owner->setText(name);
}

void OwnerAssignment::pickOwner()
{
    const auto answer = dialogs::ShowCataloguePick(OwnershipStore::ownerPickKey(), this);
    if (answer && !answer->isEmpty() && answer->first().size() >= 2)
        chooseOwner(answer->first().at(0), answer->first().at(1));
}

void OwnerAssignment::setOwner()
{
    // The checks run in order: an owner must be chosen, then clients must be marked, then the
    // change must be confirmed.
    if (m_ownerId.isEmpty()) {
        ui::information(this, caption(), QStringLiteral("请先选择所属人员!"));
        return;
    }
    const QList<qint64> clients = markedClients();
    if (clients.isEmpty()) {
        ui::information(this, caption(), kPickClientsFirst);
        return;
    }
    if (!confirm(QStringLiteral("您确定要将所选择的客户设定给所属人员[") + m_owner->text() + QStringLiteral("]吗?")))
        return;
    // The wait cursor lasts to the end of the function, through either the failure report or the
    // reload.
    BusyPointer busy;
    if (Status s = store().setOwner(clients, m_ownerId, m_owner->text()); !s) {
        reportFailure(s.error());
        return;
    }
    reloadAfterChange();
}

void OwnerAssignment::setFree()
{
    // The button is enabled only on tab 0, and this guard refuses a call from the other tab.
    if (currentTab() != 0)
        return;
    runOnMarked(kPickClientsFirst, QStringLiteral("您确定要将所选择的客户设为自由客户吗?"),
                [&](const QList<qint64>& clients) { return store().setFree(clients); });
}

void OwnerAssignment::setCollaborators()
{
    if (currentTab() != 0)
        return;
    const QList<qint64> clients = markedClients();
    if (clients.isEmpty()) {
        ui::information(this, caption(), kPickClientsFirst);
        return;
    }
    // ask() returns nullopt when the dialog is closed or no client was flagged, and then nothing
    // is written.
    auto answer = CollaboratorDialog::ask(store(), clients, this);
    if (!answer)
        return;
    BusyPointer busy;
    // The store gets every marked client, together with the flagged ones and all the user rows
    // from the dialog.
    if (Status s = store().replaceCollaborators(clients, answer->changed, answer->users); !s) {
        reportFailure(s.error());
        return;
    }
    reloadAfterChange();
}

// --- conflict query

ConflictQuery::ConflictQuery(QWidget* parent) : OwnershipList(OwnershipView::Conflict, parent)
{
    auto* bar = new dialogs::KeywordBar(QStringLiteral("客户名称:"), this);
    m_keyword = bar->box();
    m_query = bar->button();
    commandRow()->addWidget(bar, 1);
    connect(m_query, &QPushButton::clicked, this, &ConflictQuery::search);
    // This window has no tabChanged step; it loads straight after adding the keyword bar.
    load();
}

void ConflictQuery::search()
{
    // The condition is built for the session database's dialect and kept in m_words before refresh
    // reloads the list.
    m_words = keywordCondition(m_keyword->text(), Session::current().db().dialect());
    refresh();
}

} // namespace k7::ownership
