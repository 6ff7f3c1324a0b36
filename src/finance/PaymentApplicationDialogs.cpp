/*
 * Builds the payment application dialog on FinanceDocumentDialog and the payment application list
 * on FinanceListFrame. The dialog adds the applicant, the application date and three account boxes
 * to the header. fillExtra fills them from a loaded FinanceDocument, and collectExtra writes the
 * account boxes back. The Lock right, read at construction, decides which finance fields stay
 * editable. The list adds an audit toggle whose text and enabled state follow the current row's
 * Status, and sends the Print command to the application form. paymentApplicationListConfig
 * supplies the list's columns, statement and callbacks.
 */
#include "finance/PaymentApplicationDialogs.h"

#include "core/PickCatalogue.h"
#include "dialogs/PickList.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"
#include "finance/data/FinanceLists.h"
#include "finance/data/PaymentApplications.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// The session's today string and stored create dates are both parsed with this eight-digit
// year-month-day pattern. A string that does not match gives an invalid QDate.
const QString kAppDays = QStringLiteral("yyyyMMdd");
// These are the extra-field names of the three account boxes, by index: name, number, bank.
// buildExtraHeader, fillExtra and collectExtra index this array and m_account in step.
const char* const kAccountColumns[3] = {"Account_Name", "Account_ID", "Bank_Name"};

} // namespace

PaymentApplicationDialog::ClientPicker& PaymentApplicationDialog::activeVendorPicker()
{
    // The picker is a function-local static, built once on first use and shared by every dialog.
    // The reference is non-const, so a caller can replace it.
    static ClientPicker p = [](QWidget* parent) -> std::optional<std::pair<int, QString>> {
        const auto a = dialogs::ShowAutoComplete(
            QStringLiteral("供应商查询"),
            core::PickQuery(QStringLiteral("ActiveVendor"), UserContext::fromSession(Session::current())),
            QStringLiteral("0"), 0, parent);
        // Only the first returned row is used, and it must have at least two cells: the ID, taken
        // as an int, and the name. A cancelled pick, an empty result or a short row gives nullopt.
        if (!a || a->isEmpty() || a->first().size() < 2)
            return std::nullopt;
        return std::make_pair(a->first().at(0).toInt(), a->first().at(1));
    };
    return p;
}

PaymentApplicationDialog::PaymentApplicationDialog(const RecordRequest& request, QWidget* parent,
                                                   std::optional<DocumentPrefill> prefill)
    : FinanceDocumentDialog(paymentApplicationKind(), request, parent, std::move(prefill), true)
{
    setObjectName(QStringLiteral("frmVendorApp"));
    // Lock is read first. The enabling below needs the header boxes built, so it comes after
    // setUp.
    m_lock = readLock();
    setUp();
    // Without Lock the kind, the payment date and the account stay as they are;
    // the bank and the remark stay open.
    kindBox()->setEnabled(m_lock);
    dateBox()->setEnabled(m_lock);
    // Only the first two account boxes, name and number, follow Lock. Index 2, the bank, is never
    // disabled here.
    for (int i = 0; i < 2; ++i) {
        m_account[i]->setEnabled(m_lock);
        if (!m_lock)
            greyOut(m_account[i]);
    }
    if (!m_lock)
        greyOut(amountBox());
    // The 设置金额 button is hidden whenever the dialog is read-only.
    m_setAmounts->setVisible(!isReadOnly());
}

void PaymentApplicationDialog::buildExtraHeader(QVBoxLayout* layout)
{
    auto* form = new QGridLayout;
    const auto put = [&](const QString& text, QWidget* box, int row, int col) {
        auto* l = new QLabel(text, this);
        l->setBuddy(box);
        form->addWidget(l, row, col);
        form->addWidget(box, row, col + 1);
    };
    m_applicant = makeApplicantBox();
    m_created = new ui::DateEdit(this);
    m_created->setObjectName(QStringLiteral("dtpDate_0"));
    // The default is the session's today string. fillExtra replaces it only when the stored create
    // date parses.
    m_created->setDate(QDate::fromString(Session::current().strToday, kAppDays));
    // Shown and changeable, but the first save's date is what stays.
    put(QStringLiteral("申请人员:"), m_applicant, 0, 0);
    put(QStringLiteral("申请日期:*"), m_created, 0, 2);
    const char* labels[3] = {"开户名称:", "银行帐号:*", "开户银行:"};
    // Layout: i = 0 goes to row 1, column 0; i = 1 to row 1, column 2; i = 2 to row 2, column 0.
    // The object names run txtField_6 to txtField_8, and each box carries its extra-field name in
    // the "column" property.
    for (int i = 0; i < 3; ++i) {
        m_account[i] = new QLineEdit(this);
        m_account[i]->setObjectName(QStringLiteral("txtField_%1").arg(6 + i));
        m_account[i]->setProperty("column", QString::fromLatin1(kAccountColumns[i]));
        limitToHeaderColumn(m_account[i]);
        put(QString::fromUtf8(labels[i]), m_account[i], 1 + i / 2, (i % 2) * 2);
    }
    layout->addLayout(form);
    // track is given the date and the three account boxes, but not the applicant box.
    track({m_created, m_account[0], m_account[1], m_account[2]});
    m_setAmounts = addSetAmountsButton();
}

void PaymentApplicationDialog::fillExtra(const FinanceDocument& doc)
{
    m_applicant->setText(doc.invoice.createUser);
    // An empty or malformed stored date leaves the box on the default set in buildExtraHeader.
    if (const QDate d = QDate::fromString(doc.invoice.createDate, kAppDays); d.isValid())
        m_created->setDate(d);
    // A key missing from doc.extra gives an empty string through value(), which clears the box.
    for (int i = 0; i < 3; ++i)
        m_account[i]->setText(doc.extra.value(QString::fromLatin1(kAccountColumns[i])));
}

void PaymentApplicationDialog::collectExtra(FinanceDocument& doc) const
{
    // Only the account boxes are written back. The applicant and the date are not collected here.
    for (int i = 0; i < 3; ++i)
        doc.extra.insert(QString::fromLatin1(kAccountColumns[i]), m_account[i]->text());
}

RecordResult runPaymentApplication(QWidget* parent, const RecordRequest& request, std::optional<DocumentPrefill> prefill)
{
    PaymentApplicationDialog dialog(request, parent, std::move(prefill));
    return dialog.run();
}

PaymentApplicationList::PaymentApplicationList(QWidget* parent) : FinanceListFrame(paymentApplicationListConfig(), parent)
{
    auto* strip = new QWidget(this);
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    m_audit = new QPushButton(QStringLiteral("审核"), strip);
    m_audit->setObjectName(QStringLiteral("cmdUp"));
    h->addWidget(m_audit);
    h->addStretch();
    // The static_cast assumes the base frame's layout is a QVBoxLayout. The strip goes below
    // whatever the base has already added.
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);
    connect(m_audit, &QPushButton::clicked, this, &PaymentApplicationList::toggleAudit);
    // The button follows every current-cell change, and stateMask refreshes it too.
    connect(grid(), &grid::Grid::currentCellChanged, this, [this] { updateAuditButton(); });
    updateAuditButton();
}

int PaymentApplicationList::currentStatus() const
{
    // No current data row reads as status 0, not audited.
    return dataRowCurrent() ? grid()->value(grid()->currentRow(), QStringLiteral("Status")).toInt() : 0;
}

QString PaymentApplicationList::stateMask(bool hasRows) const
{
    // stateMask is const, but the button must follow each state change, hence the const_cast.
    const_cast<PaymentApplicationList*>(this)->updateAuditButton();
    return FinanceListFrame::stateMask(hasRows);
}

void PaymentApplicationList::updateAuditButton()
{
    // m_audit is null until the constructor makes it, so an earlier call does nothing.
    if (!m_audit)
        return;
    if (!dataRowCurrent()) {
        m_audit->setEnabled(false);
        return;
    }
    // A non-zero Status reads as audited, so the button offers 取消审核; zero offers 审核通过. The button
    // is enabled only when the rights string has '1' as its fourth character.
    m_audit->setText(currentStatus() != 0 ? QStringLiteral("取消审核") : QStringLiteral("审核通过"));
    m_audit->setEnabled(rights().size() >= 4 && rights().at(3) == QLatin1Char('1'));
}

void PaymentApplicationList::toggleAudit()
{
    if (!dataRowCurrent())
        return;
    const QString key = currentKey();
    // The status as the grid shows it is read before the question and passed on with the key.
    const int shown = currentStatus();
    const QString ask = shown != 0 ? QStringLiteral("您确定要将该付款申请单标志为未审核状态吗?")
                                   : QStringLiteral("您确定要将该付款申请单标志为审核状态吗?");
    if (ui::question(this, caption(), ask) != ui::Answer::Yes)
        return;
    // The right is checked only after the user has answered Yes, so without it the user sees the
    // question and then the refusal.
    if (!(rights().size() >= 4 && rights().at(3) == QLatin1Char('1'))) {
        ui::critical(this, caption(), QStringLiteral("无相关权限!"));
        return;
    }
    const Status s = toggleApplicationAudit(Session::current().db(), UserContext::fromSession(Session::current()),
                                            key.toLongLong(), shown);
    if (!s) {
        ui::critical(this, caption(), s.error().text);
        return;
    }
    ui::information(this, caption(), QStringLiteral("修改保存成功!"));
    // The key goes into afterDialog as a changed result, so the list updates around the same
    // application.
    afterDialog(RecordResult{true, key}, key);
    updateAuditButton();
}

void PaymentApplicationList::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Print)
        printApplication();
    else
        FinanceListFrame::runCommand(key);
}

void PaymentApplicationList::printApplication()
{
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要打印的记录!"));
        return;
    }
    PaymentApplicationSheet sheet;
    const QString key = currentKey();
    // Only the current key is printed, and the output name is pay-3_ followed by that key.
    output::RunWithProgress(sheet, {key}, output::OutputOptions{}, caption(), QStringLiteral("pay-3_") + key);
}

FinanceListConfig paymentApplicationListConfig()
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    const DocumentKind& kind = paymentApplicationKind();
    FinanceListConfig c;
    c.objectName = QStringLiteral("frm0612");
    c.caption = kind.listCaption;
    c.programId = kind.programId;
    c.keyColumn = kind.keyColumn;
    c.numberLabel = QStringLiteral("付款申请单号");
    c.columns = {
        {.key = QStringLiteral("App_ID"), .headers = {QStringLiteral("申请单号")}, .width = twips(1545), .alignment = left},
        {.key = QStringLiteral("Vendor_Name"), .headers = {QStringLiteral("供应商")}, .width = twips(2400), .alignment = left},
        {.key = QStringLiteral("Cost"), .headers = {QStringLiteral("付款金额")}, .width = twips(1335),
         .type = grid::DataType::Number, .format = QStringLiteral("#,##0.00"), .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = QStringLiteral("Pay_Date"), .headers = {QStringLiteral("付款日期")}, .width = twips(1170), .format = day,
         .alignment = left},
        {.key = QStringLiteral("Pay_Kind"), .headers = {QStringLiteral("付款方式")}, .width = twips(1635), .alignment = left},
        {.key = QStringLiteral("Create_Date"), .headers = {QStringLiteral("申请日期")}, .width = twips(1500), .format = day,
         .alignment = left},
        {.key = QStringLiteral("Create_User"), .headers = {QStringLiteral("申请人员")}, .width = twips(1500), .alignment = left},
        {.key = QStringLiteral("Status"), .headers = {QStringLiteral("审核状态")}, .width = twips(900),
         .type = grid::DataType::Boolean, .alignment = Qt::AlignCenter},
        {.key = QStringLiteral("Remark"), .headers = {QStringLiteral("备注")}, .width = twips(1530), .alignment = left},
    };
    c.select = financeListSelect(kind);
    c.orderBy = financeListOrderBy(kind);
    c.filterFields = financeFilterFields(kind);
    c.filterCaption = kind.filterCaption;
    // No prefill is passed, so the dialog gets the default nullopt.
    c.openDialog = [](QWidget* parent, const RecordRequest& request) { return runPaymentApplication(parent, request); };
    c.remove = [](Database& db, qint64 number) { return deletePaymentApplication(db, number); };
    c.partyNameColumn = QStringLiteral("Vendor_Name");
    c.partyLabel = QStringLiteral("供应商");
    // Every vendor's applications, whatever the user's vendor scope.
    c.scope = [](const UserContext&) { return SqlFragment(); };
    return c;
}

} // namespace k7::receivables
