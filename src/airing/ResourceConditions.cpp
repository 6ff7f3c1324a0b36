/*
 * Builds and runs the condition dialog of the available and occupied resource queries, and turns
 * its controls into query values. ResourceConditions creates the dialog lazily in load(): it fills
 * the lists from fixed entries, the workflow steps and the condition store, then takes a snapshot
 * of the defaults. ask() shows the dialog modally, and its confirmed and cancelled signals go to
 * confirm(), which takes a new snapshot, and to restore(), which puts the snapshot back. The
 * getters read the live controls; a list's first "all" entry, an emptied vendor box or a dialog
 * not yet loaded maps to an empty or zero value meaning any.
 */
#include "airing/ResourceConditions.h"

#include "airing/data/ResourceConditionLists.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

// Shows the wait cursor for as long as the object lives; the destructor restores it on every
// return path out of load().
struct ConditionWait {
    ConditionWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ConditionWait() { QApplication::restoreOverrideCursor(); }
};

// The lists are not editable, so the current index is -1 or one of the loaded entries, which
// choices() and the getters rely on.
QComboBox* pickOnly(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

// The buddy ties the label to its control for focus and accessibility.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// ---------------------------------------------------------------- dialog

ResourceConditionDialog::ResourceConditionDialog(ConditionSet set, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("设定条件"));
    setObjectName(set == ConditionSet::Available ? QStringLiteral("frm0208_Filter") : QStringLiteral("frm0209_Filter"));
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget(tabMain);
    tabMain->addTab(page, QStringLiteral("设定条件"));
    auto* g = new QGridLayout(page);

    dtpFrom = new QDateEdit(page);
    dtpFrom->setObjectName(QStringLiteral("dtpDate0"));
    dtpTo = new QDateEdit(page);
    dtpTo->setObjectName(QStringLiteral("dtpDate1"));
    dtpTo->setAccessibleName(QStringLiteral("日期区间 截止"));
    for (QDateEdit* d : {dtpFrom, dtpTo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    cboProject = pickOnly("cboProject", page);
    cboProjectDetail = pickOnly("cboProjectDetail", page);
    cboBooking = pickOnly("cboBooking", page);
    cboDaypartFlag = pickOnly("cboDaypartFlag", page);
    cboStatus = pickOnly("cboStatus", page);
    // This starts enabled here, but load() disables it until statusChosen allows it for the chosen
    // step.
    chkStatus = new QCheckBox(QStringLiteral("包括以后"), page);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    cboMedia = pickOnly("cboMedia", page);
    txtVendor = new QLineEdit(page);
    txtVendor->setObjectName(QStringLiteral("txtField"));
    // The box is read-only, so its text comes only from the vendor picker or from a restored
    // snapshot, and it is emptied with Delete or Backspace.
    txtVendor->setReadOnly(true);
    cmdHelp = new QPushButton(QStringLiteral("..."), page);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAccessibleName(QStringLiteral("供应商查询"));
    // Not auto-default, so Enter does not press it; the event filter turns Enter into a focus move
    // instead.
    cmdHelp->setAutoDefault(false);

    // Rows go down one at a time. In the Available set: period 0, project 1, order kind 2, status
    // 3, medium 4, vendor 5. Occupied inserts company and slot as rows 2 and 3, which pushes the
    // rest down by two.
    int row = 0;
    auto* period = new QHBoxLayout;
    period->addWidget(dtpFrom);
    period->addWidget(new QLabel(QStringLiteral("--"), page));
    period->addWidget(dtpTo);
    period->addStretch();
    g->addWidget(labelFor(QStringLiteral("日期区间:"), dtpFrom, page), row, 0);
    g->addLayout(period, row++, 1, 1, 3);
    g->addWidget(labelFor(QStringLiteral("项目名称:"), cboProject, page), row, 0);
    g->addWidget(cboProject, row, 1);
    g->addWidget(labelFor(QStringLiteral("栏目名称:"), cboProjectDetail, page), row, 2);
    g->addWidget(cboProjectDetail, row++, 3);
    if (set == ConditionSet::Occupied) {
        cboCompany = pickOnly("cboCompany", page);
        txtSlot = new QLineEdit(page);
        txtSlot->setObjectName(QStringLiteral("txtField1"));
        // The slot box takes txtField1, so in this set the vendor box is renamed txtField0.
        txtVendor->setObjectName(QStringLiteral("txtField0"));
        cboSpotType = pickOnly("cboSpotType", page);
        g->addWidget(labelFor(QStringLiteral("公司名称:"), cboCompany, page), row, 0);
        g->addWidget(cboCompany, row++, 1, 1, 3);
        g->addWidget(labelFor(QStringLiteral("时段代号:"), txtSlot, page), row, 0);
        g->addWidget(txtSlot, row, 1);
        g->addWidget(labelFor(QStringLiteral("销售类型:"), cboSpotType, page), row, 2);
        g->addWidget(cboSpotType, row++, 3);
    }
    g->addWidget(labelFor(QStringLiteral("订单类别:"), cboBooking, page), row, 0);
    g->addWidget(cboBooking, row, 1);
    g->addWidget(labelFor(QStringLiteral("时段审核:"), cboDaypartFlag, page), row, 2);
    g->addWidget(cboDaypartFlag, row++, 3);
    g->addWidget(labelFor(QStringLiteral("订单状态:"), cboStatus, page), row, 0);
    g->addWidget(cboStatus, row, 1, 1, 2);
    g->addWidget(chkStatus, row++, 3);
    g->addWidget(labelFor(QStringLiteral("媒体名称:*"), cboMedia, page), row, 0);
    g->addWidget(cboMedia, row++, 1, 1, 3);
    auto* vendor = new QHBoxLayout;
    vendor->addWidget(txtVendor);
    vendor->addWidget(cmdHelp);
    g->addWidget(labelFor(QStringLiteral("供应商:"), txtVendor, page), row, 0);
    g->addLayout(vendor, row++, 1, 1, 3);

    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is default, so Return does not close the dialog by itself.
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabMain);
    outer->addLayout(buttons);

    // Tab order: the rows as laid out, the buttons, then the include box and "...".
    QList<QWidget*> order{dtpFrom, dtpTo, cboProject, cboProjectDetail};
    if (cboCompany)
        order << cboCompany << txtSlot << cboSpotType;
    order << cboBooking << cboDaypartFlag << cboStatus << cboMedia << txtVendor << cmdOk << cmdCancel << chkStatus
          << cmdHelp;
    // Each widget is chained to the one before it, which fixes the whole Tab sequence.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // txtSlot is null in the Available set, hence the null check. The filter gives these widgets
    // Enter-to-next, F1 and focus colouring.
    for (QWidget* w : {static_cast<QWidget*>(dtpFrom), static_cast<QWidget*>(dtpTo),
                       static_cast<QWidget*>(txtVendor), static_cast<QWidget*>(txtSlot)})
        if (w)
            w->installEventFilter(this);
    connect(cboStatus, &QComboBox::currentIndexChanged, this, &ResourceConditionDialog::statusChosen);
    connect(cmdHelp, &QPushButton::clicked, this, &ResourceConditionDialog::chooseVendor);
    // OK and Cancel only emit signals; ResourceConditions decides whether to accept or reject, so
    // closing through them always goes through confirm() or restore().
    connect(cmdOk, &QPushButton::clicked, this, &ResourceConditionDialog::confirmed);
    connect(cmdCancel, &QPushButton::clicked, this, &ResourceConditionDialog::cancelled);
}

void ResourceConditionDialog::statusChosen(int index)
{
    // includeLaterAllowed decides from the step index and the list size whether "包括以后" applies.
    // The tick is cleared before the box is disabled, so a disabled box carries no tick into
    // choices().
    const bool allowed = includeLaterAllowed(index, cboStatus->count());
    if (!allowed)
        chkStatus->setChecked(false);
    chkStatus->setEnabled(allowed);
}

void ResourceConditionDialog::chooseVendor()
{
    if (pickVendor) {
        // The picker answers the row's cells, with the key in cell 0 and the name in cell 1. A
        // cancelled pick or a shorter row leaves the box as it was. The key is kept as a property
        // so vendorId() can read it while the box shows the name.
        const std::optional<QStringList> row = pickVendor();
        if (row && row->size() >= 2) {
            txtVendor->setText(row->at(1));
            txtVendor->setProperty("key", row->at(0));
        }
    }
    // Focus returns to the vendor box after every attempt, picked or not.
    txtVendor->setFocus();
}

ResourceChoices ResourceConditionDialog::choices() const
{
    // Indices rather than texts are stored, so setChoices can restore them exactly. In the
    // Available set the Occupied-only fields keep their defaults, so equal controls give equal
    // snapshots.
    ResourceChoices c;
    c.from = dtpFrom->date();
    c.to = dtpTo->date();
    c.project = cboProject->currentIndex();
    c.projectDetail = cboProjectDetail->currentIndex();
    c.booking = cboBooking->currentIndex();
    c.daypartFlag = cboDaypartFlag->currentIndex();
    c.status = cboStatus->currentIndex();
    c.includeLater = chkStatus->isChecked();
    c.media = cboMedia->currentIndex();
    c.vendorName = txtVendor->text();
    c.vendorId = txtVendor->property("key").toString();
    if (cboCompany) {
        c.company = cboCompany->currentIndex();
        c.slotKey = txtSlot->text();
        c.spotType = cboSpotType->currentIndex();
    }
    return c;
}

void ResourceConditionDialog::setChoices(const ResourceChoices& c)
{
    cboMedia->setCurrentIndex(c.media);
    txtVendor->setText(c.vendorName);
    txtVendor->setProperty("key", c.vendorId);
    cboProject->setCurrentIndex(c.project);
    cboProjectDetail->setCurrentIndex(c.projectDetail);
    dtpFrom->setDate(c.from);
    dtpTo->setDate(c.to);
    cboStatus->setCurrentIndex(c.status);
    statusChosen(c.status);  // also when the index did not move
    // The box is ticked only when the restored step leaves it enabled, matching what statusChosen
    // enforces.
    chkStatus->setChecked(c.includeLater && chkStatus->isEnabled());
    cboBooking->setCurrentIndex(c.booking);
    cboDaypartFlag->setCurrentIndex(c.daypartFlag);
    if (cboCompany) {
        cboCompany->setCurrentIndex(c.company);
        txtSlot->setText(c.slotKey);
        cboSpotType->setCurrentIndex(c.spotType);
    }
}

bool ResourceConditionDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // This applies to every filtered widget, date edits included: Enter moves focus and is
        // swallowed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // F1 on any filtered line edit opens the vendor picker; the date edits are not line edits
        // and ignore it.
        if (edit && k->key() == Qt::Key_F1) {
            chooseVendor();
            return true;
        }
        // Emptying the vendor box keeps its key; an empty box means no vendor.
        if (edit == txtVendor && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)) {
            txtVendor->clear();
            return true;
        }
    } else if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The background turns light blue while the box has focus and white again when it leaves.
        // Selecting all on focus lets typing replace the old text.
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(0xC0, 0xC0, 0xFF) : QColor(Qt::white));
        edit->setPalette(p);
        if (event->type() == QEvent::FocusIn)
            edit->selectAll();
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}

void ResourceConditionDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc clicks Cancel instead of the default reject, so cancelled is emitted and restore() puts
    // back the confirmed choices before the dialog closes.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- conditions

ResourceConditions::ResourceConditions(ConditionSet set, QWidget* window)
    : QObject(window), m_set(set), m_window(window)
{
}

ResourceConditions::~ResourceConditions()
{
    delete m_dialog;
}

void ResourceConditions::load()
{
    // The dialog loads only once; later calls keep the controls as the user left them.
    if (m_dialog)
        return;
    ConditionWait wait;
    auto* d = new ResourceConditionDialog(m_set, m_window);
    m_dialog = d;
    // The search is parented on the dialog and takes the first row of the answer; an empty or
    // cancelled answer counts as no pick.
    d->pickVendor = [this]() -> std::optional<QStringList> {
        const auto answer = dialogs::ShowAutoComplete(
            QStringLiteral("供应商查询"),
            core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Vendor")), QString(), 0,
            m_dialog);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        return answer->first();
    };
    connect(d, &ResourceConditionDialog::confirmed, this, &ResourceConditions::confirm);
    connect(d, &ResourceConditionDialog::cancelled, this, &ResourceConditions::restore);

    d->cboBooking->addItems({QStringLiteral("所有订单"), QStringLiteral("正常"), QStringLiteral("预订单"),
                             QStringLiteral("补点单")});
    d->cboDaypartFlag->addItems({QStringLiteral("全部"), QStringLiteral("未审核"), QStringLiteral("已审核")});
    // Each step entry carries its number as item data, which step() returns.
    for (const ConditionStep& s : stepEntries(Session::current().strFlowTitle))
        d->cboStatus->addItem(s.text, s.number);
    d->cboStatus->setCurrentIndex(0);
    d->chkStatus->setChecked(false);
    d->chkStatus->setEnabled(false);

    // A list whose read fails keeps its fixed entries; the failure is shown.
    const auto store = core::SessionStore<ConditionListStore>();
    const auto media = core::Reported(m_window, [&] { return store.media(); });
    if (media)
        for (const ConditionMedium& m : *media)
            d->cboMedia->addItem(m.name, QStringList{m.id, m.typeSys});
    // When no media were read, the box has no current entry and mediaId() gives an empty id.
    d->cboMedia->setCurrentIndex(d->cboMedia->count() > 0 ? 0 : -1);
    // Each filled list starts with its "all" entry at index 0, which the getters map to an empty
    // value. For example, project index 0 gives an empty name and index 2 gives the second stored
    // project.
    const auto fill = [&](QComboBox* box, const QString& first, const Result<QStringList>& rows) {
        box->addItem(first);
        if (rows)
            box->addItems(*rows);
        box->setCurrentIndex(0);
    };
    fill(d->cboProject, QStringLiteral("所有项目"), core::Reported(m_window, [&] { return store.projects(); }));
    fill(d->cboProjectDetail, QStringLiteral("所有栏目"),
         core::Reported(m_window, [&] { return store.projectDetails(); }));
    if (m_set == ConditionSet::Occupied) {
        fill(d->cboSpotType, QStringLiteral("全部"), core::Reported(m_window, [&] { return store.spotTypes(); }));
        // The "all" company carries an empty id, so companyId() is empty for it.
        d->cboCompany->addItem(QStringLiteral("所有"), QString());
        const auto companies = core::Reported(m_window, [&] { return store.companies(); });
        if (companies)
            for (const ConditionCompany& c : *companies)
                d->cboCompany->addItem(c.name, c.id);
        d->cboCompany->setCurrentIndex(0);
    }
    // The default period is the one nextMonthPeriod derives from the session's today.
    const auto [first, last] = nextMonthPeriod(Session::current().strToday);
    d->dtpFrom->setDate(first);
    d->dtpTo->setDate(last);
    // The defaults are taken as the snapshot, so a Cancel before any OK brings them back.
    m_saved = d->choices();
}

bool ResourceConditions::ask()
{
    load();
    // Reset first: during exec only confirm() sets the flag, so closing any other way reports
    // false.
    m_confirmed = false;
    m_dialog->exec();
    return m_confirmed;
}

void ResourceConditions::confirm()
{
    // The snapshot and the media type change only on OK; a Cancel leaves both at the previous
    // confirmation.
    m_saved = m_dialog->choices();
    m_mediaTypeSys = m_dialog->cboMedia->currentData().toStringList().value(1);
    m_confirmed = true;
    m_dialog->accept();
}

void ResourceConditions::restore()
{
    // The controls go back to the snapshot before the dialog closes, so the live getters then
    // match the last confirmation.
    m_dialog->setChoices(m_saved);
    m_confirmed = false;
    m_dialog->reject();
}

// These read the controls directly and give an invalid date before load.
QDate ResourceConditions::from() const { return m_dialog ? m_dialog->dtpFrom->date() : QDate(); }
QDate ResourceConditions::to() const { return m_dialog ? m_dialog->dtpTo->date() : QDate(); }

QString ResourceConditions::mediaId() const
{
    return m_dialog ? m_dialog->cboMedia->currentData().toStringList().value(0) : QString();
}

QString ResourceConditions::project() const
{
    return m_dialog && m_dialog->cboProject->currentIndex() > 0 ? m_dialog->cboProject->currentText() : QString();
}

QString ResourceConditions::projectDetail() const
{
    return m_dialog && m_dialog->cboProjectDetail->currentIndex() > 0 ? m_dialog->cboProjectDetail->currentText()
                                                                       : QString();
}

// max turns the -1 of an empty box into 0, meaning any.
int ResourceConditions::booking() const { return m_dialog ? std::max(0, m_dialog->cboBooking->currentIndex()) : 0; }

int ResourceConditions::daypartAudit() const
{
    return m_dialog ? std::max(0, m_dialog->cboDaypartFlag->currentIndex()) : 0;
}

std::optional<StepCondition> ResourceConditions::step() const
{
    // Index 0 stands for any step, and so does a dialog not yet loaded.
    if (!m_dialog || m_dialog->cboStatus->currentIndex() <= 0)
        return std::nullopt;
    const QCheckBox* later = m_dialog->chkStatus;
    // andLater counts only while the box is enabled.
    return StepCondition{m_dialog->cboStatus->currentData().toInt(), later->isEnabled() && later->isChecked()};
}

QString ResourceConditions::vendorId() const
{
    // An emptied box means no vendor, even though the key property still holds the last pick.
    if (!m_dialog || m_dialog->txtVendor->text().isEmpty())
        return QString();
    return m_dialog->txtVendor->property("key").toString();
}

QString ResourceConditions::companyId() const
{
    // The company box is null in the Available set, which gives an empty id, as does the "all"
    // entry.
    return m_dialog && m_dialog->cboCompany ? m_dialog->cboCompany->currentData().toString() : QString();
}

QString ResourceConditions::slotKey() const
{
    return m_dialog && m_dialog->txtSlot ? m_dialog->txtSlot->text().trimmed() : QString();
}

QString ResourceConditions::spotType() const
{
    // Index 0 is the "全部" entry and gives empty, meaning any sale type.
    return m_dialog && m_dialog->cboSpotType && m_dialog->cboSpotType->currentIndex() > 0
        ? m_dialog->cboSpotType->currentText()
        : QString();
}

} // namespace k7::airing
