/*
 * A modal record dialog for one finance document: a header (number, party, date, kind, read-only
 * total, remark) above a grid of lines. The grid's columns depend on the kind's side and rule.
 * setUp builds the header, the kind's extra header and the grid, then either loads a stored
 * document or takes a prefill. Lines always come from the store by ID. Amounts are free text that
 * collect() gathers and lineTotal sums into the total box, and saving runs checkDocument before
 * the store's save. The line, client and vendor pickers are replaceable static function slots.
 * Derived kinds defer setUp and override the virtual hooks. A Loading guard keeps programmatic
 * filling from marking the record changed.
 */
#include "finance/FinanceDocumentDialog.h"

#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/TextLimit.h"
#include "finance/FinanceLineRows.h"
#include "finance/LinePicker.h"
#include "finance/PayablePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// Stored dates are yyyyMMdd text. The session's today, the document date and the date box all go
// through this format.
const QString kDayFormat = QStringLiteral("yyyyMMdd");
// Grid column keys. The edit guard, the Delete key and lineEdited compare them case-insensitively.
const QString kAmountKey = QStringLiteral("Cost");
const QString kRemarkKey = QStringLiteral("Remark");
const QString kOpenKey = QStringLiteral("Cost_Left");

QString shownDate(const QString& yyyymmdd)
{
    return fmt::date(yyyymmdd);
}

// Every layout starts with an unnamed selector column (width 330) and the hidden ID column. Widths
// are given in twips. A payable adjustment shows the open amount. Other payable kinds add the
// contract and applied totals and hide the open amount. Receivable kinds order Deadline,
// Project_Code and Client_Code differently for each rule, and only invoices add the receivable and
// invoiced totals.
std::vector<grid::Column> columnsOf(const DocumentKind& kind)
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Read-only, left-aligned text column. Only the amount and remark columns differ from this.
    const auto text = [&](const char* key, const char* header, int width) {
        return grid::Column{.key = QString::fromLatin1(key), .headers = {QString::fromUtf8(header)},
                            .width = twips(width), .alignment = left, .editable = false};
    };
    const auto month = [&](const char* key, const char* header, int width) {
        grid::Column c = text(key, header, width);
        c.format = QStringLiteral("####-##");
        return c;
    };
    const auto money = [&](const char* key, const QString& header, int width) {
        return grid::Column{.key = QString::fromLatin1(key), .headers = {header}, .width = twips(width),
                            .type = grid::DataType::Number, .format = QStringLiteral("#,##0.00"),
                            .alignment = right, .editable = false};
    };
    // The amount cells take any text, shown as typed; the checks read it
    // whole or refuse it by the column's header.
    const auto typedAmount = [&](const QString& header, int width) {
        return typedAmountColumn(kAmountKey, header, width, QStringLiteral("#,##0.00"));
    };
    // The remark cell's length is capped at the width lineRemark() gives.
    const auto remark = [&] {
        return grid::Column{.key = kRemarkKey, .headers = {QStringLiteral("备注")}, .width = twips(1500),
                            .alignment = left, .maxLength = lineRemark().width};
    };
    std::vector<grid::Column> c{
        {.key = QString(), .headers = {QString()}, .width = twips(330), .editable = false},
        {.key = QStringLiteral("ID"), .headers = {QStringLiteral("ID")}, .width = twips(900), .hidden = true,
         .editable = false},
    };
    if (kind.side == LineSide::Payable && kind.rule == LineRule::Adjust) {
        c.insert(c.end(), {text("Purchase_ID", "订单编号", 1305), month("Order_Month", "订单月份", 900),
                           text("Order_ID", "客户单号", 1305), text("Payment1", "付款项目", 1395),
                           text("Vendor_No", "媒体合同号", 1200), text("Start_Date", "开始日期", 1080),
                           text("End_Date", "结束日期", 1080), text("Deadline", "应付日期", 1110),
                           money("Cost_Left", kind.openHeader, 900), typedAmount(kind.lineAmountHeader, 1185),
                           remark()});
        return c;
    }
    // Both payable branches return early, so the receivable columns below are never mixed in.
    if (kind.side == LineSide::Payable) {
        // The open amount rides along hidden: 设置金额 and the checks read it.
        auto open = money("Cost_Left", kind.openHeader, 1140);
        open.hidden = true;
        c.insert(c.end(), {text("Purchase_ID", "订单编号", 1305), text("Order_ID", "客户单号", 1200),
                           month("Order_Month", "订单月份", 900), text("Payment1", "付款项目", 1395),
                           text("Vendor_No", "媒体合同号", 1200), text("Start_Date", "开始日期", 1080),
                           text("End_Date", "结束日期", 1080), text("Deadline", "应付日期", 1110),
                           money("Cost_Total", QStringLiteral("合同金额"), 1140),
                           money("Cost_App", QStringLiteral("已申请金额"), 1185), open,
                           typedAmount(kind.lineAmountHeader, 1260), remark()});
        return c;
    }
    c.insert(c.end(), {
        text("Order_ID", "订单代号", 1305),
        text("Start_Date", "开始日期", 1080),
        text("End_Date", "结束日期", 1080),
        text("Payment1", "付款项目", 1395),
    });
    // Write-offs, invoices and the remaining rules each order the deadline and the two code
    // columns in their own way.
    if (kind.rule == LineRule::WriteOff) {
        c.push_back(text("Client_Code", "客户单号", 1200));
        c.push_back(text("Project_Code", "项目编号", 1200));
        c.push_back(text("Deadline", "应收日期", 1110));
    } else if (kind.rule == LineRule::Invoice) {
        c.push_back(text("Project_Code", "项目代号", 1200));
        c.push_back(text("Client_Code", "客户单号", 1200));
        c.push_back(text("Deadline", "应收日期", 1110));
    } else {
        c.push_back(text("Deadline", "应收日期", 1110));
        c.push_back(text("Project_Code", "项目编号", 1200));
        c.push_back(text("Client_Code", "客户单号", 1200));
    }
    if (kind.rule == LineRule::Invoice) {
        c.push_back(money("Cost_Total", QStringLiteral("应收金额"), 1140));
        c.push_back(money("Cost_Invoice", QStringLiteral("已开票金额"), 1140));
    }
    c.push_back(money("Cost_Left", kind.openHeader, 1140));
    c.push_back(typedAmount(kind.lineAmountHeader, 1185));
    c.push_back(remark());
    return c;
}

} // namespace

// Built on first use and returned by reference, so tests can assign a different callable.
// Adjustments accept any nonzero outstanding amount, negatives included. Invoices require a
// positive uninvoiced amount. Every other rule requires a positive outstanding amount. The kind's
// side chooses between the payable and receivable line sources.
FinanceDocumentDialog::LinePicker& FinanceDocumentDialog::linePicker()
{
    static LinePicker p = [](QWidget* parent, const DocumentKind& kind, int clientId,
                             const std::vector<qint64>& taken) -> std::optional<std::vector<qint64>> {
        const LineAmountRule rule = kind.rule == LineRule::Adjust    ? LineAmountRule::OutstandingNotZero
                                    : kind.rule == LineRule::Invoice ? LineAmountRule::NotInvoicedAboveZero
                                                                     : LineAmountRule::OutstandingAboveZero;
        return pickLineIds(kind.side == LineSide::Payable ? &pickPayableLines : &pickReceivableLines, clientId, taken,
                           rule, parent);
    };
    return p;
}

// Cancelling, an empty answer, or a first row with fewer than three cells gives nullopt. Otherwise
// cell 0 becomes the ID and cell 2 the name.
FinanceDocumentDialog::ClientPicker& FinanceDocumentDialog::clientPicker()
{
    static ClientPicker p = [](QWidget* parent) -> std::optional<std::pair<int, QString>> {
        const auto a = dialogs::ShowAutoComplete(
            QStringLiteral("客户查询"),
            core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Client")),
            QStringLiteral("0"), 0, parent);
        if (!a || a->isEmpty() || a->first().size() < 3)
            return std::nullopt;
        return std::make_pair(a->first().at(0).toInt(), a->first().at(2));
    };
    return p;
}

FinanceDocumentDialog::ClientPicker& FinanceDocumentDialog::vendorPicker()
{
    // Same as the client picker, except that the vendor name is cell 1, so a first row needs only
    // two cells.
    static ClientPicker p = [](QWidget* parent) -> std::optional<std::pair<int, QString>> {
        // The vendors of the user's scope.
        const auto a = dialogs::ShowAutoComplete(
            QStringLiteral("供应商查询"),
            core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Vendor")),
            QStringLiteral("0"), 0, parent);
        if (!a || a->isEmpty() || a->first().size() < 2)
            return std::nullopt;
        return std::make_pair(a->first().at(0).toInt(), a->first().at(1));
    };
    return p;
}

FinanceDocumentDialog::FinanceDocumentDialog(const DocumentKind& kind, const RecordRequest& request, QWidget* parent,
                                             std::optional<DocumentPrefill> prefill)
    : FinanceDocumentDialog(kind, request, parent, std::move(prefill), false)
{
}

// With deferSetup true, the derived class calls setUp itself. During the base constructor, virtual
// hooks such as buildExtraHeader would only reach the base's empty versions.
FinanceDocumentDialog::FinanceDocumentDialog(const DocumentKind& kind, const RecordRequest& request, QWidget* parent,
                                             std::optional<DocumentPrefill> prefill, bool deferSetup)
    : ui::RecordDialog(request, parent), m_kind(kind), m_prefill(std::move(prefill))
{
    if (!deferSetup)
        setUp();
}

// Builds a fresh store from the current session on every call.
FinanceDocumentStore FinanceDocumentDialog::store() const
{
    return FinanceDocumentStore(Session::current().db(), UserContext::fromSession(Session::current()), m_kind);
}

// The build order matters. The extra header sits between the header and the grid, and the record
// buttons come last.
void FinanceDocumentDialog::setUp()
{
    setWindowTitle(m_kind.caption);
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    buildHeader(layout);
    buildExtraHeader(layout);
    buildLines(layout);
    QHBoxLayout* buttons = recordButtons();
    continuousBox()->hide();  // a document closes after its save
    layout->addLayout(buttons);

    // Everything filled from here on is programmatic, so tracked controls must not mark the record
    // changed.
    Loading loading(*this);
    // Defaults to the session's today. load() replaces it when the stored date is valid.
    m_date->setDate(QDate::fromString(Session::current().strToday, kDayFormat));
    // When reading the kinds fails, the error is reported and the combo stays empty.
    if (auto kinds = core::Reported(this, [&] { return store().kinds(); }); kinds && !kinds->isEmpty()) {
        m_kindBox->addItems(*kinds);
        m_kindBox->setCurrentIndex(0);
    }
    if (!request().isNew()) {
        m_add->setEnabled(true);
        load();
    } else {
        // A prefill supplies a client, and takePrefill then enables the add button itself.
        m_add->setEnabled(false);  // a client first
        if (m_prefill)
            takePrefill();
    }
    const bool readOnly = isReadOnly();
    m_lines->setEditable(!readOnly);
    m_add->setVisible(!readOnly);
    m_delete->setVisible(!readOnly);
    updatePartyState();
    // A prefilled new document counts as changed from the start. A blank new or loaded one does
    // not.
    setChanged(request().isNew() && m_prefill.has_value());
    updateLineState();
}

void FinanceDocumentDialog::buildHeader(QVBoxLayout* layout)
{
    auto* form = new QGridLayout;
    const auto label = [&](const QString& text, QWidget* buddy, int row, int col) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        form->addWidget(l, row, col);
    };
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("txtField_0"));
    m_number->setReadOnly(true);
    // The number is locked, so its background uses the button face colour.
    QPalette grey = m_number->palette();  // locked: the button face
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    m_number->setPalette(grey);
    m_client = new QLineEdit(this);
    m_client->setObjectName(QStringLiteral("txtField_1"));
    m_client->setProperty("column", QStringLiteral("client"));
    m_client->setReadOnly(true);
    m_pickClient = new QPushButton(QStringLiteral("..."), this);
    m_pickClient->setObjectName(QStringLiteral("cmdHelp_0"));
    m_pickClient->setAccessibleName(QStringLiteral("选择") + m_kind.partyLabel);
    m_pickClient->setFixedWidth(28);
    connect(m_pickClient, &QPushButton::clicked, this, &FinanceDocumentDialog::pickClient);
    m_date = new ui::DateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("cboType"));
    // A screen reader names the list by its caption, not by the kind chosen.
    m_kindBox->setAccessibleName(m_kind.kindLabel);
    m_kindBox->view()->setAccessibleName(m_kind.kindLabel);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("txtField_4"));
    m_amount->setReadOnly(true);
    m_amount->setAlignment(Qt::AlignRight);
    QPalette yellow = m_amount->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    m_amount->setPalette(yellow);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("txtField_2"));
    m_remark->setProperty("column", headerRemark().column);
    m_remark->setFixedHeight(48);
    ui::limitText(m_remark, 100);

    label(m_kind.numberLabel + QStringLiteral(":*"), m_number, 0, 0);
    form->addWidget(m_number, 0, 1);
    label(m_kind.partyLabel + QLatin1Char(':'), m_client, 0, 2);
    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(m_client);
    clientRow->addWidget(m_pickClient);
    form->addLayout(clientRow, 0, 3, 1, 3);
    label(m_kind.dateLabel + QStringLiteral(":*"), m_date, 1, 0);
    form->addWidget(m_date, 1, 1);
    label(m_kind.kindLabel + QLatin1Char(':'), m_kindBox, 1, 2);
    form->addWidget(m_kindBox, 1, 3);
    label(m_kind.amountLabel + QLatin1Char(':'), m_amount, 1, 4);
    form->addWidget(m_amount, 1, 5);
    label(QStringLiteral("备注:"), m_remark, 2, 0);
    form->addWidget(m_remark, 2, 1, 1, 5);
    layout->addLayout(form);
    // Only these three report edits by themselves. The party, the grid and the buttons call
    // setChanged explicitly.
    track({m_date, m_kindBox, m_remark});
    // The document's own date is the creation date where the kind has none.
    m_date->setEnabled(!m_kind.dateColumn.isEmpty());
}

// The grid freezes columns up to Payment1. Every layout in columnsOf contains that column.
void FinanceDocumentDialog::buildLines(QVBoxLayout* layout)
{
    auto* frame = new QGroupBox(QStringLiteral("订单明细"), this);
    frame->setObjectName(QStringLiteral("fraChange"));
    auto* v = new QVBoxLayout(frame);
    m_lines = new grid::Grid(frame);
    m_lines->setObjectName(QStringLiteral("vsgDetail"));
    m_lines->setAccessibleName(QStringLiteral("订单明细"));
    m_lines->setColumns(columnsOf(m_kind));
    m_lines->setFixedColumns(1);
    m_lines->setFrozenColumns(m_lines->columnByKey(QStringLiteral("Payment1")));
    m_lines->setEditable(true);
    v->addWidget(m_lines);
    auto* buttons = new QHBoxLayout;
    m_lineButtons = buttons;
    m_linesFrame = frame;
    buttons->addStretch();
    m_add = new QPushButton(QStringLiteral("加入订单"), frame);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_delete = new QPushButton(QStringLiteral("删除"), frame);
    m_delete->setObjectName(QStringLiteral("cmdDel"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    v->addLayout(buttons);
    layout->addWidget(frame, 1);
    connect(m_add, &QPushButton::clicked, this, &FinanceDocumentDialog::addLines);
    connect(m_delete, &QPushButton::clicked, this, &FinanceDocumentDialog::deleteLine);
    connect(m_lines, &grid::Grid::cellChanged, this, &FinanceDocumentDialog::lineEdited);
    connect(m_lines, &grid::Grid::currentCellChanged, this, [this] { updateLineState(); });
    // Key presses on the grid's view go to eventFilter below, which handles Delete and Enter.
    m_lines->view()->installEventFilter(this);
    // Only amount and remark cells of existing rows can be edited, and only while the dialog is
    // not read-only.
    m_lines->setEditGuard([this](int row, int c) {
        const QString key = m_lines->columnKey(c);
        return !isReadOnly() && row >= 0 && row < m_lines->rowCount()
               && (key.compare(kAmountKey, Qt::CaseInsensitive) == 0 || key.compare(kRemarkKey, Qt::CaseInsensitive) == 0);
    });
}

void FinanceDocumentDialog::setClient(int id, const QString& name)
{
    m_clientId = id;
    m_client->setText(name);
}

// A key that is not a number is loaded as -1. A missing document gets its own message and any
// other error is reported. In both cases the dialog stays empty.
void FinanceDocumentDialog::load()
{
    bool ok = false;
    qint64 number = request().key.toLongLong(&ok);
    auto doc = store().load(ok ? number : -1);
    if (!doc) {
        if (doc.error().kind == StoreError::Kind::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        else
            core::ReportReadError(this, doc.error());
        return;
    }
    // Kept whole, because collect() carries the status, invoice and extra fields over from it.
    m_loaded = *doc;
    m_number->setText(QString::number(doc->number));
    setClient(doc->clientId, doc->clientName);
    m_remark->setPlainText(doc->remark);
    // A stored kind missing from the list is kept, not replaced by the first.
    if (int i = m_kindBox->findText(doc->kind); i >= 0) {
        m_kindBox->setCurrentIndex(i);
    } else if (!doc->kind.isEmpty()) {
        m_kindBox->insertItem(0, doc->kind);
        m_kindBox->setCurrentIndex(0);
    }
    // An invalid stored date leaves today's date in place.
    if (const QDate d = QDate::fromString(doc->date, kDayFormat); d.isValid())
        m_date->setDate(d);
    m_amount->setText(doc->cost.toDisplay());
    appendLines(doc->lines);
    fillExtra(*doc);
    // Lines flagged missing are listed by ID, so the user knows which rows to delete before
    // saving.
    QStringList gone;
    for (const DocumentLine& l : doc->lines)
        if (l.missing)
            gone << QString::number(l.id);
    if (!gone.isEmpty())
        ui::information(this, windowTitle(),
                        QStringLiteral("以下%1已不存在,请删除后再保存: %2").arg(m_kind.lineLabel, gone.join(QStringLiteral(", "))));
    (void)store().logOpened(*doc);
}

// The grid and total are cleared first. If fetching the lines fails, the error is reported, the
// grid stays empty, and adding lines is still enabled.
void FinanceDocumentDialog::takePrefill()
{
    setClient(m_prefill->clientId, m_prefill->clientName);
    m_lines->setRowCount(0);
    m_amount->clear();
    if (auto lines = core::Reported(this, [&] { return store().receivableLines(m_prefill->lineIds); }))
        appendLines(*lines);
    if (m_prefill->wholeOpenAmounts)
        fillOpenAmounts();
    sumLines();
    m_add->setEnabled(true);
}

// The update block batches the row inserts. Optional columns are filled only where the layout has
// them. The missing flag goes into the row data, which collect() reads back.
void FinanceDocumentDialog::appendLines(const std::vector<DocumentLine>& lines)
{
    grid::Grid::UpdateBlock bulk(m_lines);
    for (const DocumentLine& l : lines) {
        const int r = m_lines->addRow();
        m_lines->setValue(r, QStringLiteral("ID"), l.id);
        m_lines->setValue(r, QStringLiteral("Order_ID"), l.orderId);
        m_lines->setValue(r, QStringLiteral("Start_Date"), shownDate(l.startDate));
        m_lines->setValue(r, QStringLiteral("End_Date"), shownDate(l.endDate));
        // A missing line shows a placeholder instead of its payment item.
        m_lines->setValue(r, QStringLiteral("Payment1"), l.missing ? QStringLiteral("(已不存在)") : l.payment1);
        m_lines->setValue(r, QStringLiteral("Deadline"), shownDate(l.deadline));
        m_lines->setValue(r, kOpenKey, l.open.toPlain(2));
        if (m_kind.side == LineSide::Payable) {
            m_lines->setValue(r, QStringLiteral("Purchase_ID"), l.purchaseId);
            m_lines->setValue(r, QStringLiteral("Order_Month"), l.orderMonth);
            m_lines->setValue(r, QStringLiteral("Vendor_No"), l.vendorNo);
            if (m_lines->columnByKey(QStringLiteral("Cost_App")) >= 0)
                m_lines->setValue(r, QStringLiteral("Cost_App"), l.invoiced.toPlain(2));
        } else {
            m_lines->setValue(r, QStringLiteral("Project_Code"), l.projectCode);
            m_lines->setValue(r, QStringLiteral("Client_Code"), l.clientCode);
            if (m_lines->columnByKey(QStringLiteral("Cost_Invoice")) >= 0)
                m_lines->setValue(r, QStringLiteral("Cost_Invoice"), l.invoiced.toPlain(2));
        }
        if (m_lines->columnByKey(QStringLiteral("Cost_Total")) >= 0)
            m_lines->setValue(r, QStringLiteral("Cost_Total"), l.receivable.toPlain(2));
        m_lines->setValue(r, kAmountKey, l.amountText);
        m_lines->setValue(r, kRemarkKey, l.remark);
        m_lines->setRowData(r, l.missing);
    }
}

// The IDs in grid order, including the IDs of missing lines.
std::vector<qint64> FinanceDocumentDialog::lineIds() const
{
    std::vector<qint64> ids;
    for (int r = 0; r < m_lines->rowCount(); ++r)
        ids.push_back(m_lines->value(r, QStringLiteral("ID")).toLongLong());
    return ids;
}

const FinanceDocumentDialog::ClientPicker& FinanceDocumentDialog::partyPicker() const
{
    return m_kind.side == LineSide::Payable ? vendorPicker() : clientPicker();
}

// Picking the same party leaves the lines alone. For a different party, the lines are kept when
// the kind does not empty them, but then the button is only enabled while there are no lines (see
// updatePartyState). Focus returns to the party box even after a cancel.
void FinanceDocumentDialog::pickClient()
{
    if (const auto chosen = partyPicker()(this); chosen) {
        if (chosen->first != m_clientId) {
            if (newPartyEmptiesLines()) {
                m_lines->setRowCount(0);
                m_amount->clear();
                updateLineState();
            }
            setClient(chosen->first, chosen->second);
        }
        m_add->setEnabled(true);
        if (!isLoading())
            setChanged(true);
    }
    m_client->setFocus();
}

// Nothing happens until a party is chosen. IDs already in the grid or repeated in the answer are
// dropped. For example, with taken {5} and picked {5, 7, 7}, the fetched set is {7}.
void FinanceDocumentDialog::addLines()
{
    if (m_clientId == 0)
        return;
    const std::vector<qint64> taken = lineIds();
    const auto picked = linePicker()(this, m_kind, m_clientId, taken);
    if (!picked || picked->empty())
        return;
    std::vector<qint64> fresh;
    for (qint64 id : *picked)
        if (std::find(taken.begin(), taken.end(), id) == taken.end()
            && std::find(fresh.begin(), fresh.end(), id) == fresh.end())
            fresh.push_back(id);
    if (auto lines = core::Reported(this, [&] { return store().receivableLines(fresh); })) {
        Loading quiet(*this);  // adding lines is no change until an amount is entered
        appendLines(*lines);
    }
    updatePartyState();
    updateLineState();
}

// Removes the current row and recomputes the total and both button states, because the party
// button may unlock once the last line is gone.
void FinanceDocumentDialog::deleteLine()
{
    const int r = m_lines->currentRow();
    if (isReadOnly() || r < 0 || r >= m_lines->rowCount())
        return;
    m_lines->removeRow(r);
    setChanged(true);
    sumLines();
    updatePartyState();
    updateLineState();
}

// Each amount that lineAmount reads as zero takes the row's open amount written to two decimals.
// An amount such as 300 is kept. The record is marked changed only when at least one cell was
// filled and the dialog is not loading.
void FinanceDocumentDialog::fillOpenAmounts()
{
    bool any = false;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        Money m;
        DocumentLine l;
        l.amountText = m_lines->value(r, kAmountKey).toString();
        lineAmount(l, &m);
        if (!m.isZero())
            continue;
        m_lines->setValue(r, kAmountKey, Money::fromString(m_lines->value(r, kOpenKey).toString()).toPlain(2));
        any = true;
    }
    if (any && !isLoading())
        setChanged(true);
    sumLines();
}

// Goes through collect() and lineTotal, so the total shown is parsed exactly as the save will
// parse it.
void FinanceDocumentDialog::sumLines()
{
    m_amount->setText(lineTotal(collect().lines).toDisplay());
}

// Ignored while loading. Edits to columns other than amount or remark do not count.
void FinanceDocumentDialog::lineEdited(int, int column)
{
    if (isLoading())
        return;
    const QString key = m_lines->columnKey(column);
    if (key.compare(kAmountKey, Qt::CaseInsensitive) == 0 || key.compare(kRemarkKey, Qt::CaseInsensitive) == 0) {
        setChanged(true);
        sumLines();
    }
}

// The document counts as stored once it is saved or was opened as existing. Default kinds free the
// party only while the grid has no lines. Kinds whose new party empties the lines free it until
// the document is stored.
void FinanceDocumentDialog::updatePartyState()
{
    // The lines belong to the party: it is fixed while there are any, or
    // for good once the document is stored.
    const bool stored = m_loaded.number != 0 || !request().isNew();
    m_pickClient->setEnabled(!isReadOnly()
                             && (newPartyEmptiesLines() ? !stored : m_lines->rowCount() == 0));
}

void FinanceDocumentDialog::updateLineState()
{
    const int r = m_lines->currentRow();
    m_delete->setEnabled(!isReadOnly() && r >= 0 && r < m_lines->rowCount());
}

// Delete empties an editable amount or remark cell, marks the record changed, resums and consumes
// the key. Enter moves to the next visible column. From the last column it goes to the second
// visible column, skipping the selector, on the next row, and it stays on the last row when there
// is no next one. If fewer than two columns are visible, the current column is kept.
bool FinanceDocumentDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_lines && watched == m_lines->view() && event->type() == QEvent::KeyPress && !isReadOnly()) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int r = m_lines->currentRow();
        const int c = m_lines->currentColumn();
        if (k->key() == Qt::Key_Delete && r >= 0 && m_lines->isCellEditable(r, c)) {
            const QString key = m_lines->columnKey(c);
            if (key.compare(kAmountKey, Qt::CaseInsensitive) == 0 || key.compare(kRemarkKey, Qt::CaseInsensitive) == 0) {
                m_lines->setValue(r, c, QString());
                setChanged(true);
                sumLines();
                return true;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && r >= 0) {
            // On to the next cell; from the last column to the next row's start.
            const QList<int> shown = m_lines->visibleColumns();
            const int at = shown.indexOf(c);
            if (at >= 0 && at + 1 < shown.size())
                m_lines->setCurrentCell(r, shown.at(at + 1));
            else
                m_lines->setCurrentCell(std::min(r + 1, m_lines->rowCount() - 1), shown.value(1, c));
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

// An empty or new number box gives 0. Status, invoice and extra come from the loaded document, so
// a new one keeps their defaults. collectExtra runs last so a kind can overwrite any field.
FinanceDocument FinanceDocumentDialog::collect() const
{
    FinanceDocument d;
    d.number = m_number->text().toLongLong();
    d.clientId = m_clientId;
    d.clientName = m_client->text();
    d.date = m_date->date().toString(kDayFormat);
    d.kind = m_kindBox->currentText();
    d.remark = m_remark->toPlainText();
    d.status = m_loaded.status;
    d.invoice = m_loaded.invoice;
    d.extra = m_loaded.extra;
    for (int r = 0; r < m_lines->rowCount(); ++r) {
        DocumentLine l;
        l.id = m_lines->value(r, QStringLiteral("ID")).toLongLong();
        // The order the line was read under: the save holds the line to it.
        l.orderId = m_lines->value(r, QStringLiteral("Order_ID")).toString();
        if (m_kind.side == LineSide::Payable)
            l.purchaseId = m_lines->value(r, QStringLiteral("Purchase_ID")).toString();
        l.open = Money::fromString(m_lines->value(r, kOpenKey).toString());
        l.amountText = m_lines->value(r, kAmountKey).toString();
        l.remark = m_lines->value(r, kRemarkKey).toString();
        l.missing = m_lines->rowData(r).toBool();
        d.lines.push_back(l);
    }
    d.cost = lineTotal(d.lines);
    collectExtra(d);
    return d;
}

QWidget* FinanceDocumentDialog::firstField() const
{
    return m_number;
}

// Sums first so the total box matches what is saved. A failed check skips the store and takes the
// same error path. "line:3" selects row 3's amount cell and "line:3:Remark" its remark cell. A
// refusal naming the client focuses the party box. Any other error goes to showError.
bool FinanceDocumentDialog::saveRecord(QString& savedKey)
{
    sumLines();
    const FinanceDocument doc = collect();
    // The checks as shown, with the cell of a refused line made current; a
    // value the stored document holds unchanged is not the user's to mend.
    Status checked = checkDocument(m_kind, doc, store().db());
    Result<qint64> saved = checked ? store().save(doc) : Result<qint64>(checked.error());
    if (!saved) {
        const StoreError& e = saved.error();
        if (e.kind == StoreError::Kind::Refused && e.field.startsWith(QStringLiteral("line:"))) {
            // "line:<row>" is the row's amount, "line:<row>:<column>" another of its cells.
            const int row = e.field.section(QLatin1Char(':'), 1, 1).toInt();
            const QString cell = e.field.section(QLatin1Char(':'), 2, 2);
            ui::critical(this, windowTitle(), e.text);
            m_lines->setCurrentCell(row, m_lines->columnByKey(cell.isEmpty() ? kAmountKey : cell));
            m_lines->setFocus();
            return false;
        }
        if (e.kind == StoreError::Kind::Refused && e.field == QLatin1String("client")) {
            ui::critical(this, windowTitle(), e.text);
            m_client->setFocus();
            return false;
        }
        showError(e);
        return false;
    }
    m_number->setText(QString::number(*saved));
    // Setting the number makes the document count as stored. The party button is locked here
    // rather than through updatePartyState.
    m_loaded.number = *saved;
    m_pickClient->setEnabled(false);
    savedKey = QString::number(*saved);
    return true;
}

// A failed lock query is reported and counts as no lock.
bool FinanceDocumentDialog::readLock()
{
    const auto lock = core::Reported(this, [&] { return store().hasLock(); });
    return lock && *lock;
}

void FinanceDocumentDialog::greyOut(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box->setPalette(p);
}

// The box's "column" property is matched against the kind's extra columns, and each match limits
// typing to that column's width. A box with no match is left unlimited.
void FinanceDocumentDialog::limitToHeaderColumn(QLineEdit* box) const
{
    const QString column = box->property("column").toString();
    for (const DocumentText& t : m_kind.extraColumns)
        if (t.column == column)
            ui::limitTyping(box, t.width);
}

// Only a new document shows the current user. For a stored one the box stays empty, for the kind's
// fillExtra to fill.
QLineEdit* FinanceDocumentDialog::makeApplicantBox()
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtField_5"));
    box->setReadOnly(true);
    greyOut(box);
    if (request().isNew())
        box->setText(Session::current().strUserID);
    return box;
}

// The click fills zero amounts with the open amounts. Inserting is queued because this runs during
// buildExtraHeader, before buildLines creates the button row. Index 1 puts it after the stretch,
// ahead of the other line buttons.
QPushButton* FinanceDocumentDialog::addSetAmountsButton()
{
    auto* button = new QPushButton(QStringLiteral("设置金额"), this);
    button->setObjectName(QStringLiteral("cmdCost"));
    connect(button, &QPushButton::clicked, this, [this] { fillOpenAmounts(); });
    // Called while the header is built; the base adds its line buttons later.
    QMetaObject::invokeMethod(this, [this, button] { lineButtons()->insertWidget(1, button); }, Qt::QueuedConnection);
    return button;
}

// The dialog lives on the stack for the call, and run() returns once it closes.
RecordResult runDocumentDialog(const DocumentKind& kind, QWidget* parent, const RecordRequest& request,
                               std::optional<DocumentPrefill> prefill)
{
    FinanceDocumentDialog dialog(kind, request, parent, std::move(prefill));
    return dialog.run();
}

} // namespace k7::receivables
