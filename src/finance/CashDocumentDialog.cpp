/*
 * Builds the header form of a cash document shared by receipts and payment vouchers, taking what
 * differs (object name, labels, party column and party picker) from a CashDialogConfig. The
 * constructor lays out a single tab page, fills both drop-downs from the store, then either seeds
 * the session user as handler for a new document or loads the stored one. collect turns the fields
 * back into a CashDocument starting from the loaded copy. saveRecord checks the amount, saves
 * through the virtual saveDocument and shows the resulting number. ReceiptDialog is the receipt's
 * configuration of this form.
 */
#include "finance/CashDocumentDialog.h"

#include "finance/FinanceDocumentDialog.h"

#include "core/AmountBox.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// Dates travel as yyyyMMdd text, both the session's today and the stored balance date.
const QString kReceiptDay = QStringLiteral("yyyyMMdd");

// Only the Base role changes, which is the background of the editable area.
void paint(QLineEdit* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

} // namespace

CashDocumentDialog::Pick& CashDocumentDialog::handlerPick()
{
    // A function-local static, so any picker assigned through the returned reference serves every
    // dialog afterwards.
    static Pick p = [](QWidget* parent) -> std::optional<std::pair<QString, QString>> {
        const auto a = dialogs::ShowCataloguePick(QStringLiteral("Users"), parent, QStringLiteral("收款人员查询"));
        // Cancelled, empty or a first row with fewer than two fields all yield nothing; otherwise
        // fields 0 and 1 give the id and the name.
        if (!a || a->isEmpty() || a->first().size() < 2)
            return std::nullopt;
        return std::make_pair(a->first().at(0), a->first().at(1));
    };
    return p;
}

// A new store for the configured kind on each call; the kind pointer must be set.
CashDocumentStore CashDocumentDialog::store() const { return core::SessionStore<CashDocumentStore>(*m_config.kind); }

CashDocumentDialog::CashDocumentDialog(CashDialogConfig config, const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.title);
    auto* general = new QWidget(this);
    auto* form = new QGridLayout(general);
    int row = 0;
    // Puts a caption in column 0 with the field as its buddy, and the field, with an optional pick
    // button beside it, in column 1, then moves to the next row.
    const auto add = [&](const QString& caption, QWidget* field, QWidget* button = nullptr) {
        auto* l = new QLabel(caption, general);
        l->setBuddy(field);
        form->addWidget(l, row, 0);
        if (button) {
            auto* h = new QHBoxLayout;
            h->addWidget(field);
            h->addWidget(button);
            form->addLayout(h, row, 1);
        } else {
            form->addWidget(field, row, 1);
        }
        ++row;
    };
    const auto box = [&](const char* name, const char* column) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("column", QString::fromLatin1(column));
        return b;
    };
    const auto pickButton = [&](const char* name, const char* spoken) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromUtf8(spoken));
        b->setFixedWidth(28);
        return b;
    };
    // Light yellow marks the two amount boxes.
    const QColor yellow(255, 255, 192);
    m_number = box("txtField_0", "Balance_ID");
    m_number->setReadOnly(true);
    // The read-only number takes the button background so it does not look editable.
    paint(m_number, m_number->palette().color(QPalette::Button));
    m_date = new ui::DateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDate_0"));
    // The party's column depends on the kind, so it is set after creating the box with an empty
    // column.
    m_party = box("txtField_4", "");
    m_party->setProperty("column", m_config.kind->partyColumn);
    m_party->setReadOnly(true);
    // The spoken name likewise comes from the config and replaces the empty one.
    m_pickParty = pickButton("cmdHelp_0", "");
    m_pickParty->setAccessibleName(m_config.partyButtonName);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("cboField_0"));
    m_account->setProperty("column", QStringLiteral("Account_Kind"));
    m_payKind = new QComboBox(this);
    m_payKind->setObjectName(QStringLiteral("cboField_1"));
    m_payKind->setProperty("column", QStringLiteral("Pay_Kind"));
    m_amount = box("txtField_1", "Cost");
    // Plain for typing, grouped when shown; neither is a change.
    core::makeAmountBox(m_amount, 2, true);
    paint(m_amount, yellow);
    m_writtenOff = box("txtField_5", "Cost_Balance");
    m_writtenOff->setReadOnly(true);
    m_writtenOff->setAlignment(Qt::AlignRight);
    paint(m_writtenOff, yellow);
    m_handler = box("txtField_2", "Pay_User");
    m_handler->setReadOnly(true);
    m_pickHandler = pickButton("cmdHelp_1", "选择经办人员");
    m_documentNo = box("txtField_8", "Document_No");
    ui::limitTyping(m_documentNo, 30);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("txtField_3"));
    m_remark->setProperty("column", cashRemark().column);
    m_remark->setFixedHeight(60);
    ui::limitText(m_remark, 100);

    add(m_config.numberLabel, m_number);
    add(m_config.dateLabel, m_date);
    add(m_config.partyLabel, m_party, m_pickParty);
    add(QStringLiteral("记帐类型:*"), m_account);
    add(QStringLiteral("付款方式:*"), m_payKind);
    // The drop-down lists are read on their own.
    m_account->view()->setAccessibleName(QStringLiteral("记帐类型"));
    m_payKind->view()->setAccessibleName(QStringLiteral("付款方式"));
    add(m_config.amountLabel, m_amount);
    add(QStringLiteral("已核销金额:"), m_writtenOff);
    add(QStringLiteral("经办人员:*"), m_handler, m_pickHandler);
    add(QStringLiteral("凭证编号:"), m_documentNo);
    add(QStringLiteral("备注:"), m_remark);
    // One page unless the kind adds more (a voucher's invoices).
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("tabMain"));
    m_pages->addTab(general, QStringLiteral("常规"));
    // With a single page the tabs are hidden.
    m_pages->tabBar()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    QHBoxLayout* buttons = recordButtons();
    continuousBox()->hide();  // the document closes after its save
    layout->addLayout(buttons);
    connect(m_pickParty, &QPushButton::clicked, this, &CashDocumentDialog::pickParty);
    connect(m_pickHandler, &QPushButton::clicked, this, &CashDocumentDialog::pickHandler);
    track({m_date, m_party, m_account, m_payKind, m_amount, m_handler, m_documentNo, m_remark});

    Loading loading(*this);
    CashDocumentStore s = store();
    // A failed or empty list leaves its combo empty; otherwise the first item is selected.
    for (auto [combo, list] : {std::pair{m_account, core::Reported(this, [&] { return s.accountKinds(); })},
                               std::pair{m_payKind, core::Reported(this, [&] { return s.payKinds(); })}}) {
        if (list && !list->isEmpty()) {
            combo->addItems(*list);
            combo->setCurrentIndex(0);
        }
    }
    // Today's date and a zero written-off sum are defaults for every document; load overwrites
    // them from the stored one.
    m_date->setDate(QDate::fromString(Session::current().strToday, kReceiptDay));
    m_writtenOff->setText(fmt::money(Money()));
    if (request.isNew()) {
        m_handlerId = Session::current().strUserID;
        m_handler->setText(Session::current().strUserName);
    } else {
        m_pickParty->setEnabled(false);  // the party of a stored document stays
        load();
    }
    // Everything set while building and loading is cleared, so the dialog opens unchanged.
    setChanged(false);
}

QWidget* CashDocumentDialog::firstField() const { return m_number; }

bool CashDocumentDialog::load()
{
    bool ok = false;
    const qint64 number = request().key.toLongLong(&ok);
    auto loaded = core::Reported(this, [&] { return store().load(number); });
    if (!loaded) {
        // Only a Missing error gets the deleted message here; other errors show none in this
        // method.
        if (loaded.error().kind == StoreError::Kind::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return false;
    }
    // A failed log write is reported, but the document is still shown.
    if (loaded->logError)
        core::ReportWriteError(this, QStringLiteral("写入日志文件错误"), *loaded->logError);
    m_loaded = loaded->document;
    const CashDocument& r = m_loaded;
    m_number->setText(QString::number(r.balanceId));
    m_amount->setText(fmt::money(r.cost));
    m_remark->setPlainText(r.remark);
    m_handlerId = r.payUser;
    m_handler->setText(r.payUserName);
    m_partyId = r.partyId;
    m_party->setText(r.partyName);
    m_writtenOff->setText(fmt::money(r.costBalance));
    m_documentNo->setText(r.documentNo);
    // A stored kind missing from its list is kept as it is.
    for (auto [combo, value] : {std::pair{m_account, r.accountKind}, std::pair{m_payKind, r.payKind}}) {
        if (value.isEmpty())
            continue;
        if (combo->findText(value) < 0)
            combo->addItem(value);
        // findText is called again because addItem may just have appended the value.
        combo->setCurrentIndex(combo->findText(value));
    }
    const QDate d = QDate::fromString(r.balanceDate, kReceiptDay);
    // An unparsable stored date keeps today's date.
    if (d.isValid())
        m_date->setDate(d);
    return true;
}

void CashDocumentDialog::pickParty()
{
    // Cancelling leaves the party as it was; focus returns to the party box either way.
    if (const auto chosen = m_config.pickParty(this)) {
        m_partyId = chosen->first;
        m_party->setText(chosen->second);
    }
    m_party->setFocus();
}

void CashDocumentDialog::pickHandler()
{
    if (const auto chosen = handlerPick()(this)) {
        m_handlerId = chosen->first;
        m_handler->setText(chosen->second);
    }
    m_handler->setFocus();
}

std::optional<StoredNumber> CashDocumentDialog::storedAmount() const
{
    // A stored document whose load failed also has balanceId 0 and gets nothing.
    if (request().isNew() || m_loaded.balanceId == 0)
        return std::nullopt;
    return StoredNumber{m_loaded.cost};
}

CashDocument CashDocumentDialog::collect() const
{
    // Starting from m_loaded carries over fields the form does not set, such as the written-off
    // sum.
    CashDocument r = m_loaded;
    // A new document is sent with number 0; saveRecord takes the number to show from the save's
    // result.
    r.balanceId = request().isNew() ? 0 : m_loaded.balanceId;
    r.partyId = m_partyId;
    r.partyName = m_party->text();
    r.balanceDate = m_date->date().toString(kReceiptDay);
    r.accountKind = m_account->currentText();
    r.payKind = m_payKind->currentText();
    const Result<Money> cost = ui::typedOrStoredNumberOf(m_amount, NumberRange::amount(), storedAmount());
    // An unreadable amount becomes 0 here; saveRecord refuses it before collecting.
    r.cost = cost ? *cost : Money();
    // A cleared handler box sends no id, even if a handler had been picked earlier.
    r.payUser = m_handler->text().trimmed().isEmpty() ? QString() : m_handlerId;
    r.payUserName = m_handler->text();
    r.documentNo = m_documentNo->text();
    r.remark = m_remark->toPlainText();
    return r;
}

Result<CashDocumentSaved> CashDocumentDialog::saveDocument(const CashDocument& document)
{
    return store().save(document);
}

bool CashDocumentDialog::saveRecord(QString& savedKey)
{
    // A stored document whose load failed still has balanceId 0, and it is refused rather than
    // saved as a new one.
    if (!request().isNew() && m_loaded.balanceId == 0) {
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return false;
    }
    // The amount is read whole or refused by its name; blank is 0, which the
    // check refuses. Shown as loaded, it is the stored one: the store keeps it.
    if (const Result<Money> typed =
            ui::typedOrStoredNumberOf(m_amount, NumberRange::amount(), storedAmount(), m_config.kind->amountLabel);
        !typed) {
        showError(typed.error());
        return false;
    }
    // Collected only after the amount passed, so the cost sent is the typed or stored value.
    auto saved = saveDocument(collect());
    if (!saved) {
        const StoreError& e = saved.error();
        if (e.kind == StoreError::Kind::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        else
            showError(e);
        return false;
    }
    if (saved->logError)
        core::ReportWriteError(this, QStringLiteral("写入日志文件错误"), *saved->logError);
    // Both the box and the caller's key get the number the store returned, which for a new
    // document replaces the empty box.
    m_number->setText(QString::number(saved->balanceId));
    savedKey = QString::number(saved->balanceId);
    return true;
}

ReceiptDialog::ReceiptDialog(const RecordRequest& request, QWidget* parent)
    : CashDocumentDialog(
          CashDialogConfig{.kind = &receiptKind(),
                           .objectName = QStringLiteral("frmReceive"),
                           .title = QStringLiteral("入帐单"),
                           .numberLabel = QStringLiteral("入帐单号:*"),
                           .dateLabel = QStringLiteral("入帐日期:*"),
                           .partyLabel = QStringLiteral("付款客户:*"),
                           .amountLabel = QStringLiteral("收款金额:*"),
                           .partyButtonName = QStringLiteral("选择付款客户"),
                           .pickParty = [](QWidget* parent) -> std::optional<std::pair<qint64, QString>> {
                               // The picked client's id is converted to qint64 to fit the party
                               // pick.
                               if (const auto c = FinanceDocumentDialog::clientPicker()(parent))
                                   return std::make_pair(qint64(c->first), c->second);
                               return std::nullopt;
                           }},
          request, parent)
{
}

// Runs a receipt dialog built on the stack and returns what its run reports.
RecordResult runReceiptDialog(QWidget* parent, const RecordRequest& request)
{
    ReceiptDialog dialog(request, parent);
    return dialog.run();
}

} // namespace k7::receivables
