/*
 * Builds two record dialogs, one for a slot's extension and one for a maintenance period, plus the
 * slot code box that both use. Each dialog lays out one "常规" page and hands its fields to the base
 * record dialog. Its constructor sets defaults inside a Loading scope and, for an existing record,
 * reads it from its store and logs the browse. SlotCodeField watches its code box for focus
 * leaving and looks the code up among active slots. It remembers the last code it resolved, so an
 * unchanged code is not looked up again. Saving passes the raw texts to the store, whose result
 * names any refused field by index.
 */
#include "media/ResourceDialogs.h"
#include "platform/widgets/DateEdit.h"

#include "admin/AdminUi.h"
#include "core/AmountBox.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace k7::media {

namespace {

// Shown when a typed code names no active slot.
const QString kBadCode = QStringLiteral("时段代号输入不正确!");
// Form of stored dates and of the session's today string; dates go back to the stores in the same
// form.
const QString kDateForm = QStringLiteral("yyyyMMdd");

UserContext currentUser()
{
    return UserContext::fromSession(Session::current());
}

// Falls back to the machine's clock when the session's today string is empty or does not parse, so
// the pickers never start on an invalid date.
QDate today()
{
    const QDate d = QDate::fromString(Session::current().strToday, kDateForm);
    return d.isValid() ? d : QDate::currentDate();
}

// Leaving a field by the user's own move, not by another window taking over.
bool leftByUser(QEvent* event)
{
    // Focus lost because the window was deactivated or a popup opened is ignored. That keeps a
    // look-up or range check, and its message box, from firing while the user is still in the
    // field.
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Why a save of an extension or a maintenance period failed, if it did; a
// refused entry names the column of the field to focus.
template <class SaveResult, size_t N>
std::optional<StoreError> saveFailure(const SaveResult& r, const std::array<const char*, N>& fields)
{
    // A refused entry is reported before a database error. issue->field indexes `fields`, so its
    // order must match the column names the caller passes: field 1 of the extension list maps to
    // "Date".
    if (r.issue)
        return StoreError::refused(r.issue->message, QLatin1String(fields[size_t(r.issue->field)]));
    if (!r.saved)
        return StoreError::database(r.error);
    return std::nullopt;
}

// Digits from the keyboard; what is typed, pasted or committed by an input
// method is read whole when the record is saved, never cut to another number.
void digitsOnly(QLineEdit* box)
{
    core::makeDigitBox(box);
    ui::markNumberBox(box);
}

// The "column" property names the stored column of the field, the same names that are passed to
// saveFailure.
QDateEdit* datePicker(QWidget* parent, const QString& objectName, const QString& accessibleName, const char* column)
{
    auto* d = new k7::ui::DateEdit(parent);
    d->setObjectName(objectName);
    d->setAccessibleName(accessibleName);
    d->setProperty("column", QString::fromLatin1(column));
    d->setDisplayFormat(fmt::DateDisplay);
    d->setCalendarPopup(true);
    return d;
}

QTabWidget* singlePage(QWidget* parent, QWidget* page)
{
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("tabMain"));
    tabs->addTab(page, QStringLiteral("常规"));
    return tabs;
}

// A record gone (or unreadable) when the dialog opens.
void reportUnloaded(QWidget* dialog, const DbError& e)
{
    // An unknown error is reported in full first and the deleted-record notice follows. A deleted
    // record shows only the notice, so the user always learns that the record could not be shown.
    if (e.text != kDeletedText)
        core::ReportWriteError(dialog, QStringLiteral("错误"), e);
    ui::critical(dialog, dialog->windowTitle(), kDeletedText);
}

void reportLog(QWidget* dialog, const DbError& e)
{
    // A failed browse or save log is reported but never stops the dialog; an unset error shows
    // nothing.
    if (e.isSet())
        ui::critical(dialog, QStringLiteral("写入日志文件错误"), e.text);
}

} // namespace

// --- the slot code box

SlotCodeField::SlotCodeField(ui::RecordDialog* dialog, QWidget* page, QGridLayout* form, int row,
                             const QString& caption)
    : QObject(dialog), m_dialog(dialog)
{
    // The pick button goes in column 2 and the read-only name in column 3. Neither takes focus, so
    // Tab goes from the code box straight to the next field.
    m_code = admin::formBox(page, form, 0, caption, "Daypart_ID", 0, row);
    digitsOnly(m_code);
    m_help = ui::namedButton(page, QStringLiteral("cmdHelp"), QStringLiteral("..."));
    m_help->setAccessibleName(QStringLiteral("时段查询"));
    m_help->setFocusPolicy(Qt::NoFocus);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtName_0"));
    m_name->setAccessibleName(QStringLiteral("节目/版面"));
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    form->addWidget(m_help, row, 2);
    form->addWidget(m_name, row, 3);
    // The filter catches focus-out, so the look-up runs on leaving the box rather than on each
    // keystroke.
    m_code->installEventFilter(this);
    connect(m_help, &QPushButton::clicked, this, &SlotCodeField::pick);
}

void SlotCodeField::setSlot(const QString& code, const QString& name, bool resolved)
{
    m_code->setText(code);
    m_name->setText(name);
    // m_resolved holds the code whose name is already shown, and codeLeft skips the look-up while
    // the text still equals it.
    m_resolved = resolved ? code : QString();
}

void SlotCodeField::clear()
{
    setSlot(QString(), QString(), false);
}

void SlotCodeField::codeLeft()
{
    // An empty box clears the name and counts as no slot; it is never an error here.
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        m_name->clear();
        m_resolved.clear();
        return;
    }
    // The code is unchanged since the last successful look-up or pick, so no database call is
    // made.
    if (code == m_resolved)
        return;
    DbError e;
    // On a database error the box keeps what was typed and the name keeps what it had, with no
    // refusal.
    const QString name = activeSlotName(Session::current().db(), slotCode(code), &e);
    if (e.isSet()) {
        core::ReportWriteError(m_dialog, QStringLiteral("错误"), e);
        return;
    }
    if (!name.isEmpty()) {
        m_name->setText(name);
        m_resolved = code;
        return;
    }
    // When focus has gone to Cancel, an unknown code is wiped rather than refused, so the dialog
    // can close without a message box.
    if (QApplication::focusWidget() == m_dialog->cancelButton()) {
        clear();
        return;
    }
    // Otherwise the user is told, the name is cleared and focus goes back to the box; m_resolved
    // keeps the earlier code.
    ui::critical(m_dialog, m_dialog->windowTitle(), kBadCode);
    m_name->clear();
    m_code->setFocus();
}

void SlotCodeField::pick()
{
    // Only a first row with at least three columns is taken, column 0 as the code and column 2 as
    // the name. A cancelled or empty pick leaves the box as it was, but still puts focus back in
    // it.
    const auto a = dialogs::ShowNarrowedPick(QStringLiteral("Slot"), currentUser(), {}, m_dialog);
    if (a && !a->isEmpty() && a->first().size() >= 3)
        setSlot(a->first().at(0), a->first().at(2), true);
    m_code->setFocus();
}

bool SlotCodeField::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog on its way out looks nothing up.
    if (watched == m_code && leftByUser(event) && m_dialog->isVisible())
        codeLeft();
    // The event always goes on to the box; the filter only observes.
    return QObject::eventFilter(watched, event);
}

// --- extensions

ExtensionDialog::ExtensionDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmTimeAdd"));
    setWindowTitle(QStringLiteral("扩版资源管理"));
    ui::BusyCursor busy;
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_slot = new SlotCodeField(this, page, form, 0, QStringLiteral("时段代号:*"));
    auto* dateLabel = new QLabel(QStringLiteral("扩版日期:*"), page);
    m_date = datePicker(page, QStringLiteral("dtPicker"), QStringLiteral("扩版日期"), "Date");
    dateLabel->setBuddy(m_date);
    form->addWidget(dateLabel, 1, 0);
    form->addWidget(m_date, 1, 1);
    m_length = admin::formBox(page, form, 1, QStringLiteral("扩版长度*:"), "Length", 0, 1, 2);
    digitsOnly(m_length);
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(singlePage(this, page));
    layout->addLayout(recordButtons());
    track({m_slot->code(), m_date, m_length});
    setTabOrder(m_slot->code(), m_date);
    setTabOrder(m_date, m_length);

    // Defaults and the loaded record are set inside this scope; today is the default date and is
    // replaced when an existing record loads.
    Loading loading(*this);
    m_date->setDate(today());
    if (!request.isNew())
        LoadTimeAdd();
}

void ExtensionDialog::LoadTimeAdd()
{
    Extension e;
    DbError err;
    // The request key is the record's numeric id; on failure the fields keep their defaults.
    if (!m_store.load(request().key.toLongLong(), e, &err)) {
        reportUnloaded(this, err);
        return;
    }
    // m_readSlot keeps the slot as stored and is passed with each save of this record.
    m_readSlot = e.daypartId;
    m_slot->setSlot(QString::number(e.daypartId), e.programName, true);
    m_date->setDate(QDate::fromString(e.date, kDateForm));
    m_length->setText(heldText(e.length));
    DbError logError;
    m_store.logBrowse(e, &logError);
    reportLog(this, logError);
}

bool ExtensionDialog::saveRecord(QString& savedKey)
{
    ui::BusyCursor busy;
    // The code and the length go as raw text and the date in yyyyMMdd; checking them is left to
    // the store.
    const ExtensionInput in{m_slot->code()->text(), m_date->date().toString(kDateForm), m_length->text()};
    // Id 0 marks a new record.
    const ExtensionSaveResult r = m_store.save(request().isNew() ? 0 : request().key.toLongLong(), m_readSlot, in);
    if (auto failed = saveFailure(r, std::array<const char*, 3>{"Daypart_ID", "Date", "Length"})) {
        showError(*failed);
        return false;
    }
    // After an update the saved slot becomes the one passed with the next save from this dialog.
    if (!request().isNew())
        m_readSlot = slotCode(in.code);
    reportLog(this, r.logError);
    // The returned key is the store's id, for a new record the one just created.
    savedKey = QString::number(r.id);
    return true;
}

void ExtensionDialog::clearForNext()
{
    // The date stays for the next record.
    m_slot->clear();
    m_length->clear();
}

QWidget* ExtensionDialog::firstField() const
{
    return m_slot->code();
}

// --- maintenance periods

MaintenanceDialog::MaintenanceDialog(const RecordRequest& request, bool timeSlots, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), currentUser())
{
    setObjectName(QStringLiteral("frmTimeMaintenance"));
    // One dialog serves both slots and pages; `timeSlots` changes only the title and the code
    // caption.
    setWindowTitle(timeSlots ? QStringLiteral("广告时段维护管理") : QStringLiteral("版面维护管理"));
    ui::BusyCursor busy;
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    m_slot = new SlotCodeField(this, page, form, 0, timeSlots ? QStringLiteral("时段代号") : QStringLiteral("版面代号"));

    auto* periodLabel = new QLabel(QStringLiteral("维护周期:*"), page);
    m_dates[0] = datePicker(page, QStringLiteral("dtPicker_0"), QStringLiteral("维护周期开始"), "Start_Date");
    m_dates[1] = datePicker(page, QStringLiteral("dtPicker_1"), QStringLiteral("维护周期结束"), "End_Date");
    periodLabel->setBuddy(m_dates[0]);
    auto* period = new QHBoxLayout;
    period->addWidget(m_dates[0]);
    period->addWidget(new QLabel(QStringLiteral("--"), page));
    period->addWidget(m_dates[1]);
    period->addStretch(1);
    form->addWidget(periodLabel, 1, 0);
    form->addLayout(period, 1, 1, 1, 3);

    auto* reasonLabel = new QLabel(QStringLiteral("维护原因:*"), page);
    m_reason = new QComboBox(page);
    m_reason->setObjectName(QStringLiteral("cboReason"));
    m_reason->setProperty("column", QStringLiteral("Reason"));
    m_reason->setAccessibleName(QStringLiteral("维护原因"));
    reasonLabel->setBuddy(m_reason);
    form->addWidget(reasonLabel, 2, 0);
    form->addWidget(m_reason, 2, 1, 1, 3);

    auto* remarkLabel = new QLabel(QStringLiteral("备注:"), page);
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_1"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkLabel->setBuddy(m_remark);
    form->addWidget(remarkLabel, 3, 0, Qt::AlignTop);
    form->addWidget(m_remark, 3, 1, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(singlePage(this, page));
    layout->addLayout(recordButtons());
    track({m_slot->code(), m_dates[0], m_dates[1], m_reason, m_remark});
    // Leaving either picker runs dateLeft through eventFilter.
    for (QDateEdit* d : m_dates)
        d->installEventFilter(this);
    // The remark box takes fewer characters than its column holds.
    ui::limitText(m_remark, MaintenanceStore::kRemarkLength);

    Loading loading(*this);
    QStringList reasons;
    DbError e;
    // A failed read of the reasons is reported and leaves the box empty; the dialog still opens.
    if (m_store.reasons(reasons, &e))
        m_reason->addItems(reasons);
    else
        core::ReportWriteError(this, QStringLiteral("错误"), e);
    // The first reason is the default for a new period.
    if (m_reason->count() > 0)
        m_reason->setCurrentIndex(0);
    m_dates[0]->setDate(today());
    // A new period runs from today to seven days later.
    m_dates[1]->setDate(today().addDays(7));
    if (!request.isNew())
        LoadTimeMaintenance();
    // m_accepted starts at the dates shown after any load, so the first refused change goes back
    // to them.
    for (int i = 0; i < 2; ++i)
        m_accepted[i] = m_dates[i]->date();
}

void MaintenanceDialog::LoadTimeMaintenance()
{
    Maintenance m;
    DbError err;
    if (!m_store.load(request().key.toLongLong(), m, &err)) {
        reportUnloaded(this, err);
        return;
    }
    // Looked up again on leaving the box: a slot no longer active is refused.
    m_readSlot = m.daypartId;
    m_slot->setSlot(QString::number(m.daypartId), m.programName, false);
    m_dates[0]->setDate(QDate::fromString(m.startDate, kDateForm));
    m_dates[1]->setDate(QDate::fromString(m.endDate, kDateForm));
    m_remark->setPlainText(m.remark);
    // An empty stored reason leaves the index at -1, so the box shows no reason.
    int i = m_reason->findText(m.reason);
    if (i < 0 && !m.reason.isEmpty()) {
        // A reason since taken off the list still shows as stored.
        m_reason->insertItem(0, m.reason);
        i = 0;
    }
    m_reason->setCurrentIndex(i);
    DbError logError;
    m_store.logBrowse(m, &logError);
    reportLog(this, logError);
}

void MaintenanceDialog::dateLeft(int index)
{
    // Both dates are checked together whichever picker was left, and equal dates pass. For
    // example, with the start on the 10th and the end on the 5th, leaving the end picker shows the
    // end-date message and resets the end.
    const QDate start = m_dates[0]->date(), end = m_dates[1]->date();
    if (start.isValid() && end.isValid() && start > end) {
        ui::critical(this, windowTitle(),
                     index == 0 ? QStringLiteral("开始日期不能大于结束日期!") : QStringLiteral("结束日期不能小于开始日期!"));
        m_dates[index]->setDate(m_accepted[index]);
        return;
    }
    // Only a valid order moves the accepted date; leaving a picker without a change records the
    // same date again.
    m_accepted[index] = m_dates[index]->date();
}

bool MaintenanceDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The date check runs for each picker, and the event is not consumed.
    for (int i = 0; i < 2; ++i)
        if (watched == m_dates[i] && leftByUser(event))
            dateLeft(i);
    // The remark is one paragraph: Enter moves on here too.
    if (watched == m_remark && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter with any modifier still reaches the box.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            focusNextChild();
            // Returning true keeps the newline out of the remark.
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

bool MaintenanceDialog::saveRecord(QString& savedKey)
{
    ui::BusyCursor busy;
    // The reason goes as its text, not its index, so a reason inserted by the load is saved as
    // shown.
    const MaintenanceInput in{m_slot->code()->text(), m_dates[0]->date().toString(kDateForm),
                              m_dates[1]->date().toString(kDateForm), m_reason->currentText(),
                              m_remark->toPlainText()};
    // Id 0 marks a new period; m_readSlot is the slot the stored period was read with.
    const MaintenanceSaveResult r = m_store.save(request().isNew() ? 0 : request().key.toLongLong(), m_readSlot, in);
    if (auto failed =
            saveFailure(r, std::array<const char*, 5>{"Daypart_ID", "Start_Date", "End_Date", "Reason", "Remark"})) {
        showError(*failed);
        return false;
    }
    // After an update the saved slot becomes the one passed with the next save.
    if (!request().isNew())
        m_readSlot = slotCode(in.code);
    reportLog(this, r.logError);
    savedKey = QString::number(r.id);
    return true;
}

void MaintenanceDialog::clearForNext()
{
    // Dates and reason stay for the next period.
    m_slot->clear();
    m_remark->clear();
}

QWidget* MaintenanceDialog::firstField() const
{
    return m_slot->code();
}

} // namespace k7::media
