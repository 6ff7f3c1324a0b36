/*
 * Builds the invoice application screens on top of the shared finance document dialog and list
 * frame. The application dialog adds an applicant, a summary and a display-only view of the issue
 * fields, and its lock flag decides whether the type, the date and the summary can be edited. The
 * list's openDialog goes through runInvoiceApplication, which forces read-only once the stored
 * issue is marked issued. The issue dialog writes the issue record through InvoiceIssueStore. The
 * list's three extra buttons either open that dialog or take an issue back, then reload through
 * afterDialog and re-evaluate which buttons are enabled.
 */
#include "finance/InvoiceDialogs.h"

#include "core/StoreCalls.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/TextLimit.h"
#include "finance/data/FinanceLists.h"
#include "finance/data/InvoicePrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// Stored day format of the issue fields: year, month and day with no separators. It is used both
// to parse loaded days and to write the chosen invoice date back.
const QString kDays = QStringLiteral("yyyyMMdd");

// Builds a fresh store on each call from the current session's database and user, so it acts for
// whoever is logged in at call time.
InvoiceIssueStore issueStore()
{
    return InvoiceIssueStore(Session::current().db(), UserContext::fromSession(Session::current()));
}

} // namespace

InvoiceApplicationDialog::InvoiceApplicationDialog(const RecordRequest& request, QWidget* parent,
                                                   std::optional<DocumentPrefill> prefill)
    : FinanceDocumentDialog(invoiceKind(), request, parent, std::move(prefill), true)
{
    setObjectName(QStringLiteral("frmInvoiceClient"));
    // m_summary and m_setAmounts start null and are made in buildExtraHeader, so they are touched
    // only after setUp().
    m_lock = readLock();
    setUp();
    // Without Lock the type, the date and the summary stay as they are.
    kindBox()->setEnabled(m_lock);
    dateBox()->setEnabled(m_lock);
    m_summary->setEnabled(m_lock);
    // Beyond being disabled, the summary and the amount box are also greyed out.
    if (!m_lock) {
        greyOut(m_summary);
        greyOut(amountBox());
    }
    // The set-amounts button is hidden rather than disabled when the dialog opens read-only, as it
    // does for an issued application.
    m_setAmounts->setVisible(!isReadOnly());
}

void InvoiceApplicationDialog::buildExtraHeader(QVBoxLayout* layout)
{
    // Adds the applicant and summary row, then a group of four display-only issue fields, then the
    // set-amounts button.
    auto* form = new QGridLayout;
    m_applicant = makeApplicantBox();
    m_summary = new QLineEdit(this);
    m_summary->setObjectName(QStringLiteral("txtField_7"));
    m_summary->setProperty("column", QStringLiteral("Summary"));
    limitToHeaderColumn(m_summary);
    auto* applicantLabel = new QLabel(QStringLiteral("申请人员:"), this);
    applicantLabel->setBuddy(m_applicant);
    auto* summaryLabel = new QLabel(QStringLiteral("发票摘要:*"), this);
    summaryLabel->setBuddy(m_summary);
    form->addWidget(applicantLabel, 0, 0);
    form->addWidget(m_applicant, 0, 1);
    form->addWidget(summaryLabel, 0, 2);
    form->addWidget(m_summary, 0, 3);
    layout->addLayout(form);
    // Only the summary is tracked for changes. The issue boxes are disabled and filled from the
    // document, and collectExtra never writes them back.
    track({m_summary});

    auto* info = new QGroupBox(QStringLiteral("开票信息"), this);
    info->setObjectName(QStringLiteral("fraInfo"));
    auto* grid = new QGridLayout(info);
    const char* labels[4] = {"发票号码:", "发票日期:", "经办日期:", "经办人员:"};
    const char* names[4] = {"txtField_6", "txtField_10", "txtField_9", "txtField_8"};
    // Lays the fields out two per row: the label goes in column (i % 2) * 2 and the box beside it.
    // For example, i = 3 goes to row 1, with the label in column 2 and the box in column 3. Index
    // order matches fillExtra: number, invoice date, handling date, handler.
    for (int i = 0; i < 4; ++i) {
        m_issue[i] = new QLineEdit(info);
        m_issue[i]->setObjectName(QString::fromLatin1(names[i]));
        m_issue[i]->setEnabled(false);
        auto* l = new QLabel(QString::fromUtf8(labels[i]), info);
        l->setBuddy(m_issue[i]);
        grid->addWidget(l, i / 2, (i % 2) * 2);
        grid->addWidget(m_issue[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(info);
    m_setAmounts = addSetAmountsButton();
}

void InvoiceApplicationDialog::fillExtra(const FinanceDocument& doc)
{
    // The applicant shown is the creating user. The issue fields are shown as stored, with both
    // days passed through fmt::date. The summary comes from the document's extra map.
    const InvoiceFields& f = doc.invoice;
    m_applicant->setText(f.createUser);
    m_summary->setText(doc.extra.value(QStringLiteral("Summary")));
    m_issue[0]->setText(f.invoiceNo);
    m_issue[1]->setText(fmt::date(f.invoiceDate));
    m_issue[2]->setText(fmt::date(f.auditDate));
    m_issue[3]->setText(f.auditUser);
}

void InvoiceApplicationDialog::collectExtra(FinanceDocument& doc) const
{
    // Writes the summary under the same extra key that fillExtra reads, so it round-trips. The
    // issue fields are never written here.
    doc.extra.insert(QStringLiteral("Summary"), m_summary->text());
}

RecordResult runInvoiceApplication(QWidget* parent, const RecordRequest& request, std::optional<DocumentPrefill> prefill)
{
    // Works on a copy, so the caller's request stays as it was. For an existing application the
    // stored issue is loaded; a failed load leaves readOnly as the caller passed it.
    RecordRequest r = request;
    if (!r.isNew()) {
        // An issued application opens read-only whatever its opener passed.
        if (auto issue = issueStore().load(r.key.toLongLong()); issue && issue->issued)
            r.readOnly = true;
    }
    InvoiceApplicationDialog dialog(r, parent, std::move(prefill));
    return dialog.run();
}

DocumentPrefill receiptPrefill(QWidget* parent, qint64 balanceId)
{
    // A failed read is reported, and an empty result leaves the client and the lines unset.
    auto lines = core::Reported(parent, [&] { return issueStore().receiptLines(balanceId); });
    DocumentPrefill prefill;
    if (lines) {
        prefill.clientId = lines->clientId;
        prefill.clientName = lines->clientName;
        prefill.lineIds = lines->lineIds;
    }
    // Set whether or not any lines were read.
    prefill.wholeOpenAmounts = true;
    return prefill;
}

RecordResult runInvoiceApplicationForReceipt(QWidget* parent, qint64 balanceId)
{
    // Always a new-record request, so runInvoiceApplication skips its issued check.
    return runInvoiceApplication(parent, RecordRequest::newRecord(), receiptPrefill(parent, balanceId));
}

InvoiceIssueDialog::InvoiceIssueDialog(qint64 invoiceId, Mode mode, QWidget* parent)
    : ui::RecordDialog(RecordRequest::edit(QString::number(invoiceId)), parent), m_id(invoiceId)
{
    // The request is always an edit keyed by this application id, and m_id is the key that
    // saveRecord writes under.
    setObjectName(QStringLiteral("frmInvoiceClientInfo"));
    setWindowTitle(QStringLiteral("发票信息"));
    auto* layout = new QVBoxLayout(this);
    m_issued = new QCheckBox(QStringLiteral("确认开具发票"), this);
    m_issued->setObjectName(QStringLiteral("chkStatus"));
    layout->addWidget(m_issued);
    auto* frame = new QGroupBox(QStringLiteral("开票信息"), this);
    frame->setObjectName(QStringLiteral("fraInfo"));
    m_frame = frame;
    auto* g = new QGridLayout(frame);
    m_number = new QLineEdit(frame);
    m_number->setObjectName(QStringLiteral("txtField_1"));
    ui::limitTyping(m_number, 30);
    m_number->setProperty("column", QStringLiteral("Invoice_No"));
    m_date = new ui::DateEdit(frame);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_auditDate = new QLineEdit(frame);
    m_auditDate->setObjectName(QStringLiteral("txtField_2"));
    m_auditDate->setReadOnly(true);
    m_auditDate->setEnabled(false);
    m_auditUser = new QLineEdit(frame);
    m_auditUser->setObjectName(QStringLiteral("txtField_3"));
    m_auditUser->setReadOnly(true);
    m_auditUser->setEnabled(false);
    m_remark = new QPlainTextEdit(frame);
    m_remark->setObjectName(QStringLiteral("txtField_0"));
    m_remark->setProperty("column", issuedInvoiceRemark().column);
    ui::limitText(m_remark, 200);
    const auto put = [&](const char* text, QWidget* box, int row, int col, int span = 1) {
        auto* l = new QLabel(QString::fromUtf8(text), frame);
        l->setBuddy(box);
        g->addWidget(l, row, col);
        g->addWidget(box, row, col + 1, 1, span);
    };
    put("发票号码:", m_number, 0, 0);
    put("发票日期:", m_date, 0, 2);
    put("经办日期:", m_auditDate, 1, 0);
    put("经办人员:", m_auditUser, 1, 2);
    put("发票说明:", m_remark, 2, 0, 3);
    layout->addWidget(frame);
    QHBoxLayout* buttons = recordButtons();
    // The continuous-entry box of the shared record buttons is hidden, since this dialog edits one
    // application's issue.
    continuousBox()->hide();
    layout->addLayout(buttons);
    // The box and the date count as changes too: a date changed alone is saved.
    track({m_issued, m_number, m_date, m_remark});
    // Unticking the box disables the whole frame. The fields keep their values, and saveRecord
    // still sends them.
    connect(m_issued, &QCheckBox::toggled, m_frame, &QWidget::setEnabled);

    // The fields are filled while a Loading object is alive, and setChanged(false) at the end
    // clears any change the filling itself made.
    Loading loading(*this);
    const QString today = Session::current().strToday;
    // Issue mode does not read the store. It starts ticked, with today as the invoice date and the
    // handling day, and the current user as handler. The number starts empty, so it must be typed
    // before saving.
    if (mode == Mode::Issue) {
        m_issued->setChecked(true);
        m_date->setDate(QDate::fromString(today, kDays));
        m_auditUser->setText(Session::current().strUserID);
        m_auditDay = today;
        m_auditDate->setText(fmt::date(today));
    } else {
        // Today is the fallback invoice date. A stored day replaces it only when it parses as a
        // valid date.
        m_date->setDate(QDate::fromString(today, kDays));
        auto issue = issueStore().load(invoiceId);
        if (issue) {
            m_issued->setChecked(issue->issued);
            m_remark->setPlainText(issue->remark);
            m_number->setText(issue->invoiceNo);
            m_auditDay = issue->auditDate;
            m_auditDate->setText(fmt::date(issue->auditDate));
            m_auditUser->setText(issue->auditUser);
            if (const QDate d = QDate::fromString(issue->invoiceDate, kDays); d.isValid())
                m_date->setDate(d);
        } else {
            // A missing issue record is not reported, but any other read error is. In both cases
            // the box stays unticked and is disabled, so the frame stays disabled too.
            if (issue.error().kind != StoreError::Kind::Missing)
                core::ReportReadError(this, issue.error());
            m_issued->setEnabled(false);
        }
    }
    // The frame is set directly, because toggled fires only on a change and the box may have
    // stayed unticked.
    m_frame->setEnabled(m_issued->isChecked());
    setChanged(false);
}

QWidget* InvoiceIssueDialog::firstField() const
{
    return m_number;
}

bool InvoiceIssueDialog::saveRecord(QString& savedKey)
{
    InvoiceIssue i;
    i.issued = m_issued->isChecked();
    i.invoiceNo = m_number->text();
    i.invoiceDate = m_date->date().toString(kDays);
    i.remark = m_remark->toPlainText();
    i.auditUser = m_auditUser->text();
    // Read only: the day as loaded goes back as it was stored.
    i.auditDate = m_auditDay;
    // An issued application needs a number. With the box unticked, an empty number is accepted and
    // saved as it is.
    if (i.issued && i.invoiceNo.isEmpty()) {
        ui::information(this, windowTitle(), QStringLiteral("发票号码不能为空!"));
        m_number->setFocus();
        return false;
    }
    const Status s = issueStore().save(m_id, i);
    if (!s) {
        showError(s.error());
        return false;
    }
    // The saved key is the application id. The list's afterDialog uses it to make that row current
    // again.
    savedKey = QString::number(m_id);
    return true;
}

InvoiceApplicationList::InvoiceApplicationList(QWidget* parent) : FinanceListFrame(invoiceListConfig(), parent)
{
    auto* strip = new QWidget(this);
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    const char* texts[3] = {"确认开票", "取消确认", "发票信息"};
    const char* names[3] = {"cmdUp", "cmdDown", "cmdInvoice"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(texts[i]), strip);
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        h->addWidget(m_buttons[i]);
    }
    h->addStretch();
    // The strip goes under the list, and the frame's layout is cast to a vertical box to append
    // it.
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { issue(InvoiceIssueDialog::Mode::Issue); });
    connect(m_buttons[1], &QPushButton::clicked, this, &InvoiceApplicationList::takeBack);
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { issue(InvoiceIssueDialog::Mode::Information); });
    // The buttons follow the current row: they are re-evaluated on every cell move and on every
    // stateMask call.
    connect(grid(), &grid::Grid::currentCellChanged, this, [this] { updateIssueButtons(); });
    updateIssueButtons();
}

bool InvoiceApplicationList::currentIssued() const
{
    // An application counts as issued when the current data row's Status column is nonzero. The
    // answer is false when no data row is current.
    return dataRowCurrent() && grid()->value(grid()->currentRow(), QStringLiteral("Status")).toInt() != 0;
}

QString InvoiceApplicationList::stateMask(bool hasRows) const
{
    // Re-evaluates the issue buttons whenever the toolbar state is asked for, then returns the
    // frame's own mask unchanged.
    const_cast<InvoiceApplicationList*>(this)->updateIssueButtons();
    return FinanceListFrame::stateMask(hasRows);
}

void InvoiceApplicationList::updateIssueButtons()
{
    // m_buttons starts null and is filled in the constructor, so a call made before then does
    // nothing.
    if (!m_buttons[0])
        return;
    // All three buttons need the fourth rights character to be '1', and a rights string shorter
    // than four disables them. Issue is offered only on an unissued row, take-back only on an
    // issued row, and information on any data row.
    const bool lock = rights().size() >= 4 && rights().at(3) == QLatin1Char('1');
    const bool row = dataRowCurrent();
    m_buttons[0]->setEnabled(row && lock && !currentIssued());
    m_buttons[1]->setEnabled(row && lock && currentIssued());
    m_buttons[2]->setEnabled(row && lock);
}

void InvoiceApplicationList::runCommand(core::ToolbarKey key)
{
    // Print produces the current application's own form instead of the frame's list print. Every
    // other key goes to the frame.
    if (key == core::ToolbarKey::Print)
        printApplication();
    else
        FinanceListFrame::runCommand(key);
}

void InvoiceApplicationList::printApplication()
{
    if (!dataRowCurrent())
        return;
    InvoiceApplicationSheet sheet;
    const QString key = currentKey();
    // Prints one key per run, and the output name is built from it: key 12 gives invoice_12.
    output::RunWithProgress(sheet, {key}, output::OutputOptions{}, caption(), QStringLiteral("invoice_") + key);
}

void InvoiceApplicationList::issue(InvoiceIssueDialog::Mode mode)
{
    if (!dataRowCurrent())
        return;
    const QString key = currentKey();
    InvoiceIssueDialog dialog(key.toLongLong(), mode, this);
    // Reloads after a save and keeps this application current. The buttons are then re-evaluated
    // because Status may have changed.
    afterDialog(dialog.run(), key);
    updateIssueButtons();
}

void InvoiceApplicationList::takeBack()
{
    if (!dataRowCurrent())
        return;
    if (ui::question(this, caption(), QStringLiteral("您确定要将开票信息取消吗?")) != ui::Answer::Yes)
        return;
    const QString key = currentKey();
    const Status s = issueStore().takeBack(key.toLongLong());
    if (!s) {
        // A failure with no error text is shown with a fixed message instead.
        ui::critical(this, caption(), s.error().text.isEmpty() ? QStringLiteral("数据已被删除,请重新查询!") : s.error().text);
        return;
    }
    // Reports a save to afterDialog so the list reloads and keeps this row current, just as after
    // a dialog that saved.
    afterDialog(RecordResult{true, key}, key);
    updateIssueButtons();
}

FinanceListConfig invoiceListConfig()
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    const DocumentKind& kind = invoiceKind();
    // No scope is set, so the list starts from the client scope. The delete log takes the party
    // from the default Client_Name column, which is present in the columns below.
    FinanceListConfig c;
    c.objectName = QStringLiteral("frm0611");
    c.caption = kind.listCaption;
    c.programId = kind.programId;
    c.keyColumn = kind.keyColumn;
    c.numberLabel = kind.numberLabel;
    c.columns = {
        {.key = QStringLiteral("Invoice_ID"), .headers = {QStringLiteral("申请单号")}, .width = twips(1335), .alignment = left},
        {.key = QStringLiteral("Client_Name"), .headers = {QStringLiteral("客户名称")}, .width = twips(2295), .alignment = left},
        {.key = QStringLiteral("Cost"), .headers = {QStringLiteral("发票金额")}, .width = twips(1245),
         .type = grid::DataType::Number, .format = QStringLiteral("#,##0.00"), .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = QStringLiteral("Invoice_Type"), .headers = {QStringLiteral("发票类型")}, .width = twips(1005), .alignment = left},
        {.key = QStringLiteral("Status"), .headers = {QStringLiteral("开票状态")}, .width = twips(900),
         .type = grid::DataType::Boolean, .alignment = Qt::AlignCenter},
        {.key = QStringLiteral("Invoice_Date"), .headers = {QStringLiteral("发票日期")}, .width = twips(1050), .format = day,
         .alignment = left},
        {.key = QStringLiteral("Invoice_No"), .headers = {QStringLiteral("发票号码")}, .width = twips(1545), .alignment = left},
        {.key = QStringLiteral("Summary"), .headers = {QStringLiteral("发票摘要")}, .width = twips(1635), .alignment = left},
        {.key = QStringLiteral("Create_User"), .headers = {QStringLiteral("申请人员")}, .width = twips(1140), .alignment = left},
        {.key = QStringLiteral("Create_Date"), .headers = {QStringLiteral("申请日期")}, .width = twips(1155), .format = day,
         .alignment = left},
        {.key = QStringLiteral("Remark"), .headers = {QStringLiteral("备注")}, .width = twips(1530), .alignment = left},
    };
    c.select = financeListSelect(kind);
    c.orderBy = financeListOrderBy(kind);
    c.filterFields = financeFilterFields(kind);
    c.filterCaption = kind.filterCaption;
    // Opens through runInvoiceApplication with no prefill, so an issued application opened from
    // the list is read-only too.
    c.openDialog = [](QWidget* parent, const RecordRequest& request) { return runInvoiceApplication(parent, request); };
    c.remove = [](Database& db, qint64 number) { return deleteInvoiceApplication(db, number); };
    return c;
}

} // namespace k7::receivables
