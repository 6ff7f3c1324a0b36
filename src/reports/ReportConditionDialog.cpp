/*
 * Builds a report's condition dialog from its ConditionForm: a date range or a month, the combo
 * lists the form asks for, one name box with a pick button per lookup, and optional check boxes.
 * The lists are filled from ReportListStore by init on the first ask, not in the constructor. Each
 * confirmed state is kept as a Snapshot: accept validates and takes a new one, reject puts the
 * last one back, and conditions() hands the report its values. Lookup keys come only from a pick,
 * and typing a name clears the key.
 */
#include "reports/ReportConditionDialog.h"

#include "analysis/data/PeriodPresets.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/TextLimit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::reports {

namespace {

// The buddy's accessible name is the label without ':' and '*', so 月份: gives 月份.
QLabel* rowLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    const QString name = QString(text).remove(QLatin1Char(':')).remove(QLatin1Char('*'));
    buddy->setAccessibleName(name);
    // A drop-down's list is read out under the same name.
    if (auto* box = qobject_cast<QComboBox*>(buddy))
        box->view()->setAccessibleName(name);
    return l;
}

// Keeps only digits, so the mask's dash and blanks drop out: 1234-56 gives 123456, and an unfilled
// mask gives an empty string.
QString digitsOf(const QString& text)
{
    QString d;
    for (const QChar ch : text)
        if (ch.isDigit())
            d += ch;
    return d;
}

// First entries of their lists; index 0 of every combo means no condition in snapshot().
const char* const kAllTypes = "所有类型";
const char* const kAll = "所有";

} // namespace

ReportConditionDialog::ReportConditionDialog(ConditionForm form, QWidget* parent)
    : QDialog(parent), m_form(std::move(form))
{
    setObjectName(m_form.form);
    setWindowTitle(m_form.caption);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setAccessibleName(QStringLiteral("设定条件"));
    outer->addWidget(tabMain);
    auto* page = new QWidget(tabMain);
    tabMain->addTab(page, QStringLiteral("设定条件"));
    auto* g = new QGridLayout(page);
    int row = 0;

    if (m_form.period == PeriodKind::Dates) {
        dtpFrom = new ui::DateEdit(page);
        dtpFrom->setObjectName(QStringLiteral("dtpDate0"));
        dtpTo = new ui::DateEdit(page);
        dtpTo->setObjectName(QStringLiteral("dtpDate1"));
        dtpTo->setAccessibleName(QStringLiteral("结束日期"));
        // Enter in a date moves on, as Tab does.
        dtpFrom->installEventFilter(this);
        dtpTo->installEventFilter(this);
        g->addWidget(rowLabel(m_form.periodLabel, dtpFrom, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(dtpFrom);
        h->addWidget(new QLabel(QStringLiteral("--"), page));
        h->addWidget(dtpTo);
        g->addLayout(h, row++, 1);
    } else {
        mskMonth = new QLineEdit(page);
        mskMonth->setObjectName(QStringLiteral("mskMonth"));
        mskMonth->setInputMask(QStringLiteral("0000-00"));
        mskMonth->installEventFilter(this);
        ui::typePlainDigits(mskMonth);  // the mask takes plain digits only
        g->addWidget(rowLabel(QStringLiteral("月份:"), mskMonth, page), row, 0);
        g->addWidget(mskMonth, row++, 1);
    }
    // Adds a labelled combo on the next grid row and moves row on.
    const auto combo = [&](const QString& label, const QString& name) {
        auto* box = new QComboBox(page);
        box->setObjectName(name);
        g->addWidget(rowLabel(label, box, page), row, 0);
        g->addWidget(box, row++, 1);
        return box;
    };
    if (m_form.contractType)
        cboContractType = combo(QStringLiteral("销售类型:"), m_form.contractTypeName);
    if (m_form.orderType) {
        cboOrderType = combo(QStringLiteral("订单类型:"), QStringLiteral("cboOrderType"));
        // Fixed list: snapshot maps index i above 0 to booking status i - 1, so 定单 is 0, 预订单 1 and
        // 补点单 2.
        cboOrderType->addItems({QString::fromUtf8(kAllTypes), QStringLiteral("定单"), QStringLiteral("预订单"),
                                QStringLiteral("补点单")});
    }
    if (m_form.clientCompany)
        cboClientCompany = combo(QStringLiteral("合同公司:"), QStringLiteral("cboClientCompany"));
    if (m_form.orderState) {
        cboStatus = new QComboBox(page);
        cboStatus->setObjectName(QStringLiteral("cboStatus"));
        chkStatus = new QCheckBox(QStringLiteral("包括以后"), page);
        chkStatus->setObjectName(QStringLiteral("chkStatus"));
        g->addWidget(rowLabel(QStringLiteral("订单状态:"), cboStatus, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(cboStatus, 1);
        h->addWidget(chkStatus);
        g->addLayout(h, row++, 1);
        // Keeps 包括以后 enabled only for a state between the first and last entries.
        connect(cboStatus, &QComboBox::currentIndexChanged, this, [this] { stateChosen(); });
    }
    if (m_form.spotTypeList)
        cboSpot = combo(QStringLiteral("时段类型:"), QStringLiteral("cboSpot"));
    if (m_form.projectList)
        cboProject = combo(QStringLiteral("媒体项目:"), QStringLiteral("cboProject"));
    // Entry i of lookups, txtField, cmdHelp and m_keys all describe the same row.
    for (size_t i = 0; i < m_form.lookups.size(); ++i) {
        const LookupField& f = m_form.lookups[i];
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("txtField%1").arg(i));
        // A locked box takes a name only from a pick.
        box->setReadOnly(m_form.lockedLookups);
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("cmdHelp%1").arg(i));
        b->setAccessibleName(f.pickCaption);
        g->addWidget(rowLabel(f.label, box, page), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(box, 1);
        h->addWidget(b);
        g->addLayout(h, row++, 1);
        box->installEventFilter(this);
        txtField.push_back(box);
        cmdHelp.push_back(b);
        const LookupKind kind = f.kind;
        connect(b, &QPushButton::clicked, this, [this, kind] { choose(kind); });
        // A typed name is no pick: the key goes, so no stale record is asked for.
        connect(box, &QLineEdit::textEdited, this, [this, i, box](const QString& text) {
            m_keys[i].clear();
            // textEdited fires only on user edits, not on setText, so the name a pick writes keeps
            // its key; the first box turns to upper case when both the form and the session ask
            // for it, with the cursor kept in place.
            if (i == 0 && m_form.upperFirst && Session::current().intKeyUseUpper == 1 && text != text.toUpper()) {
                const int pos = box->cursorPosition();
                box->setText(text.toUpper());
                box->setCursorPosition(pos);
            }
        });
    }
    // Sized after the loop; the edit handlers that use it run only on later user input.
    m_keys.resize(m_form.lookups.size());
    g->setRowStretch(row, 1);

    auto* buttons = new QHBoxLayout;
    if (m_form.detailBox) {
        chkDetail = new QCheckBox(QStringLiteral("显示明细"), this);
        chkDetail->setObjectName(QStringLiteral("chkDetail"));
        // Detail starts ticked, and a form without the box reads as detail in snapshot().
        chkDetail->setChecked(true);
        buttons->addWidget(chkDetail);
    }
    if (m_form.taxBox) {
        chkTax = new QCheckBox(QStringLiteral("计算佣金及税"), this);
        chkTax->setObjectName(QStringLiteral("chkTax"));
        buttons->addWidget(chkTax);
    }
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Neither button turns default on focus, so Enter in a box does not press 确定; eventFilter
    // moves focus on Enter instead.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &ReportConditionDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &ReportConditionDialog::reject);

    // The default pick asks ShowAutoComplete with the lookup's query and takes the first row; a
    // cancel or an empty answer gives nothing.
    pick = [this](const LookupField& f) -> std::optional<QStringList> {
        const auto store = core::SessionStore<ReportListStore>();
        const auto answer = dialogs::ShowAutoComplete(f.pickCaption, store.lookupQuery(f), QString(), 0, this);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        return answer->first();
    };
}

void ReportConditionDialog::init()
{
    // Runs once: the lists are read on the first ask, under a wait cursor.
    if (m_loaded)
        return;
    m_loaded = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_busy stops stateChosen while the lists fill; it is called once after all boxes are set to
    // index 0.
    m_busy = true;
    const auto store = core::SessionStore<ReportListStore>();
    // A list whose read fails keeps its first entry; the failure is shown.
    if (cboContractType) {
        cboContractType->addItem(QString::fromUtf8(kAllTypes));
        if (const auto types = core::Reported(this, [&] { return store.contractTypes(); }))
            cboContractType->addItems(*types);
    }
    if (cboClientCompany) {
        // An empty first entry stands for no company.
        cboClientCompany->addItem(QString());
        if (const auto p2 = core::Reported(this, [&] { return store.clientCompanies(); }))
            cboClientCompany->addItems(*p2);
    }
    if (cboStatus) {
        // Each step keeps its item as data; snapshot sends that item, not the text.
        cboStatus->addItem(QStringLiteral("最后状态"));
        if (const auto steps = core::Reported(this, [&] { return store.flowSteps(); }))
            for (const FlowStep& s : *steps)
                cboStatus->addItem(s.text, s.item);
    }
    if (cboSpot) {
        cboSpot->addItem(QString::fromUtf8(kAll));
        if (const auto types = core::Reported(this, [&] { return store.spotTypes(); }))
            cboSpot->addItems(*types);
    }
    if (cboProject) {
        cboProject->addItem(QString::fromUtf8(kAll));
        if (const auto projects = core::Reported(this, [&] { return store.projects(); }))
            cboProject->addItems(*projects);
    }
    const QDate today = analysis::TodayOf(Session::current().strToday);
    if (dtpFrom) {
        // The form's default period, worked out from the session's today.
        const auto [from, to] = DefaultDates(m_form.datesDefault, today);
        dtpFrom->setDate(from);
        dtpTo->setDate(to);
    }
    // yyyyMM digits fill the mask, shown as yyyy-MM.
    if (mskMonth)
        mskMonth->setText(today.toString(QStringLiteral("yyyyMM")));
    m_busy = false;
    for (QComboBox* box : {cboContractType, cboOrderType, cboClientCompany, cboStatus, cboSpot, cboProject})
        if (box)
            box->setCurrentIndex(0);
    stateChosen();
    // A first cancel brings back these defaults.
    m_confirmed = snapshot();
    QApplication::restoreOverrideCursor();
}

bool ReportConditionDialog::ask()
{
    init();
    // Opens on the first tab every time.
    tabMain->setCurrentIndex(0);
    // True only after 确定 passes accept's checks.
    return exec() == QDialog::Accepted;
}

ReportConditions ReportConditionDialog::conditions() const
{
    // Confirmed values, except that 计算佣金及税 and, unless the form confirms it, 包括以后 are read live,
    // so they take effect without 确定.
    ReportConditions c = m_confirmed.values;
    if (chkTax)
        c.tax = chkTax->isChecked();
    if (chkStatus && !m_form.confirmIncludeLater)
        c.state.includeLater = chkStatus->isChecked();
    return c;
}

QString ReportConditionDialog::confirmedName(LookupKind kind) const
{
    const int i = lookupIndex(kind);
    // Empty for a kind the form has no box for.
    return i < 0 || size_t(i) >= m_confirmed.names.size() ? QString() : m_confirmed.names[size_t(i)];
}

int ReportConditionDialog::lookupIndex(LookupKind kind) const
{
    for (size_t i = 0; i < m_form.lookups.size(); ++i)
        if (m_form.lookups[i].kind == kind)
            return int(i);
    return -1;
}

QLineEdit* ReportConditionDialog::lookupBox(LookupKind kind) const
{
    const int i = lookupIndex(kind);
    return i < 0 ? nullptr : txtField[size_t(i)];
}

void ReportConditionDialog::choose(LookupKind kind)
{
    const int i = lookupIndex(kind);
    if (i < 0)
        return;
    const LookupField& f = m_form.lookups[size_t(i)];
    // Without a pick function nothing is chosen.
    const auto row = pick ? pick(f) : std::nullopt;
    if (row && !row->isEmpty()) {
        m_keys[size_t(i)] = row->first();
        // The key is the row's first column and the shown name its nameColumn entry, empty when
        // that column is out of range; focus returns to the box whether or not a row came back.
        txtField[size_t(i)]->setText(row->value(f.nameColumn));
    }
    txtField[size_t(i)]->setFocus();
}

QString ReportConditionDialog::monthValue() const
{
    return mskMonth ? digitsOf(mskMonth->text()) : QString();
}

bool ReportConditionDialog::leaveMonth()
{
    const QString v = monthValue();
    // An empty month or one IsMonth accepts becomes the value to go back to; any other is refused
    // and replaced by that value.
    if (v.isEmpty() || IsMonth(v)) {
        m_lastGoodMonth = v;
        return true;
    }
    ui::critical(this, windowTitle(), QStringLiteral("月份输入错误!"));
    mskMonth->setText(m_lastGoodMonth);
    mskMonth->setFocus();
    return false;
}

void ReportConditionDialog::stateChosen()
{
    if (!cboStatus || m_busy)
        return;
    const int i = cboStatus->currentIndex();
    // Example with five entries: indexes 1 to 3 enable 包括以后, while 0 (最后状态) and 4 untick and
    // disable it.
    const bool between = i > 0 && i < cboStatus->count() - 1;
    if (!between)
        chkStatus->setChecked(false);
    chkStatus->setEnabled(between);
}

ReportConditionDialog::Snapshot ReportConditionDialog::snapshot() const
{
    // Keeps both the combo indexes, for restore, and the condition values the report reads.
    Snapshot s;
    ReportConditions& c = s.values;
    if (dtpFrom) {
        c.from = dtpFrom->date();
        c.to = dtpTo->date();
    }
    s.month = monthValue();
    c.month = s.month;
    for (size_t i = 0; i < m_form.lookups.size(); ++i) {
        s.names.push_back(txtField[i]->text());
        // A typed name without a pick sends an empty key.
        c.key(m_form.lookups[i].kind) = m_keys[i];
    }
    if (cboContractType) {
        s.contractType = cboContractType->currentIndex();
        // Index 0 is the 'all' entry and leaves the condition unset.
        if (s.contractType > 0)
            c.contractType = cboContractType->currentText();
    }
    if (cboOrderType) {
        s.orderType = cboOrderType->currentIndex();
        if (s.orderType > 0)
            c.bookingStatus = s.orderType - 1;
    }
    if (cboClientCompany) {
        s.clientCompany = cboClientCompany->currentIndex();
        if (s.clientCompany > 0)
            c.clientCompany = cboClientCompany->currentText();
    }
    if (cboSpot) {
        s.spot = cboSpot->currentIndex();
        if (s.spot > 0)
            c.spotType = cboSpot->currentText();
    }
    if (cboProject) {
        s.project = cboProject->currentIndex();
        if (s.project > 0)
            c.project = cboProject->currentText();
    }
    if (cboStatus) {
        s.status = cboStatus->currentIndex();
        s.includeLater = chkStatus->isChecked();
        if (s.status > 0)
            c.state.step = cboStatus->currentData().toInt();
        // includeLater is set even when no step is chosen.
        c.state.includeLater = s.includeLater;
    }
    s.detail = chkDetail ? chkDetail->isChecked() : true;
    c.detail = s.detail;
    return s;
}

void ReportConditionDialog::restore(const Snapshot& s)
{
    // setText fires no textEdited, so the restored keys are not cleared again.
    for (size_t i = 0; i < m_form.lookups.size() && i < s.names.size(); ++i) {
        txtField[i]->setText(s.names[i]);
        m_keys[i] = s.values.key(m_form.lookups[i].kind);
    }
    if (dtpFrom) {
        dtpFrom->setDate(s.values.from);
        dtpTo->setDate(s.values.to);
    }
    if (mskMonth) {
        mskMonth->setText(s.month);
        m_lastGoodMonth = s.month;
    }
    if (cboContractType)
        cboContractType->setCurrentIndex(s.contractType);
    if (cboOrderType)
        cboOrderType->setCurrentIndex(s.orderType);
    if (cboClientCompany)
        cboClientCompany->setCurrentIndex(s.clientCompany);
    if (cboSpot)
        cboSpot->setCurrentIndex(s.spot);
    if (cboProject)
        cboProject->setCurrentIndex(s.project);
    // The state first: choosing it may untick "包括以后", which comes back after.
    if (cboStatus) {
        cboStatus->setCurrentIndex(s.status);
        stateChosen();
        // Other forms keep the box as the user left it, since conditions() reads it live.
        if (m_form.confirmIncludeLater)
            chkStatus->setChecked(s.includeLater);
    }
    if (chkDetail)
        chkDetail->setChecked(s.detail);
}

bool ReportConditionDialog::refuse(const QString& text, QWidget* focus)
{
    // Always returns false; the message is shown before focus moves.
    ui::critical(this, windowTitle(), text);
    if (focus)
        focus->setFocus();
    return false;
}

void ReportConditionDialog::accept()
{
    if (dtpFrom) {
        // Checks run in order, period, month, then each lookup; the first refusal keeps the dialog
        // open and takes no snapshot.
        const QString why = PeriodRefusal(dtpFrom->date(), dtpTo->date(), m_form.span);
        if (!why.isEmpty()) {
            refuse(why, dtpTo);
            return;
        }
    }
    if (mskMonth && monthValue().isEmpty()) {
        refuse(QStringLiteral("月份不能为空!"), mskMonth);
        return;
    }
    for (size_t i = 0; i < m_form.lookups.size(); ++i) {
        // A name typed without a pick sets no condition, and shows none,
        // unless the form keeps it.
        if (m_keys[i].isEmpty() && !m_form.typedNamesStay)
            txtField[i]->clear();
        if (m_form.lookups[i].required && m_keys[i].isEmpty()) {
            // The message is the label without ':' and '*' followed by 不能为空!, so 客户:* gives
            // 客户不能为空!.
            refuse(QString(m_form.lookups[i].label).remove(QLatin1Char(':')).remove(QLatin1Char('*')) +
                       QStringLiteral("不能为空!"),
                   txtField[i]);
            return;
        }
    }
    // Taken after the typed names were cleared, so the snapshot shows only what the condition
    // holds.
    m_confirmed = snapshot();
    QDialog::accept();
}

void ReportConditionDialog::reject()
{
    // Cancel, Esc and the close button alike: the last confirmed values come back.
    restore(m_confirmed);
    QDialog::reject();
}

bool ReportConditionDialog::eventFilter(QObject* watched, QEvent* event)
{
    const auto isEnter = [event] {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    // In the date boxes only Enter is taken, as a move to the next widget.
    if (dtpFrom && (watched == dtpFrom || watched == dtpTo)) {
        if (event->type() != QEvent::KeyPress || !isEnter())
            return QDialog::eventFilter(watched, event);
        focusNextChild();
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Select-all is queued so it runs after the focus change has been handled.
        box->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255);"));
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        box->setStyleSheet(QString());
        // Checked only while shown, so hiding the dialog raises no message.
        if (box == mskMonth && isVisible())
            leaveMonth();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (isEnter()) {
            focusNextChild();
            return true;
        }
        // F1 and the erase keys act only in lookup boxes, not in the month box.
        const auto it = std::find(txtField.begin(), txtField.end(), box);
        if (it != txtField.end()) {
            const size_t i = size_t(it - txtField.begin());
            if (k->key() == Qt::Key_F1) {
                choose(m_form.lookups[i].kind);
                return true;
            }
            // Delete or Backspace empties the whole name and its key at once.
            if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) {
                box->clear();
                m_keys[i].clear();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace k7::reports
