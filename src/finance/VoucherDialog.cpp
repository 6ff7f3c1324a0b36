/*
 * Adds an invoice page to the shared cash document dialog for payment vouchers. The constructor
 * builds the grid and loads the stored invoices of an existing voucher. showInvoices writes the
 * rows plus a trailing empty entry row, while m_fillingInvoices keeps cellChanged from counting as
 * an edit. On save the header is checked first; gridInvoices then turns rows into invoices,
 * refusing an unreadable amount with an invoice:<row>:<key> tag that showInvoiceCell uses to focus
 * the cell. The store saves the invoices with m_highestItem, and each row's item text is then
 * rewritten from the invoices vector.
 */
#include "finance/VoucherDialog.h"

#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/Widgets.h"
#include "finance/FinanceLineRows.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// These are the column keys of the invoice grid. kVoid and the others are also used to look up
// cells, and a refusal tags its cell as invoice:<row>:<key>.
const QString kItem = QStringLiteral("Item");
const QString kVoid = QStringLiteral("Del_Flag");
const QString kInvoiceNo = QStringLiteral("Invoice_No");
const QString kInvoiceCost = QStringLiteral("Cost");
const QString kInvoiceRemark = QStringLiteral("Remark");
const QString kInvoiceCostHeader = QStringLiteral("发票金额");

std::vector<grid::Column> invoiceColumns()
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first, unnamed column is the single fixed column. Item is hidden and holds the stored
    // item number as text, which is empty for rows added in the grid.
    return {{.key = QString(), .headers = {QString()}, .width = twips(330), .editable = false},
            {.key = kItem, .headers = {QString()}, .width = twips(900), .hidden = true, .editable = false},
            {.key = kVoid, .headers = {QStringLiteral("作废标志")}, .width = twips(900),
             .type = grid::DataType::Boolean, .alignment = Qt::AlignCenter},
            {.key = kInvoiceNo, .headers = {QStringLiteral("发票号码")}, .width = twips(2520), .alignment = left,
             .maxLength = voucherInvoiceNumber().width},
            typedAmountColumn(kInvoiceCost, kInvoiceCostHeader, 1710),
            // The grid takes fewer characters of a remark than its column holds.
            {.key = kInvoiceRemark, .headers = {QStringLiteral("备注")}, .width = twips(1050), .alignment = left,
             .maxLength = 100}};
}

// An invoice row's item: empty for a row not yet numbered, unread where the
// stored one could not be read (shown so).
Held<int> itemOf(const QString& shown)
{
    // An empty text marks a row added in the grid and yields 0. Text that is not an integer comes
    // back as unread, not as a number.
    if (shown.isEmpty())
        return 0;
    bool ok = false;
    const int n = shown.toInt(&ok);
    return ok ? Held<int>(n) : Held<int>::unread();
}

} // namespace

VoucherDialog::VendorPick& VoucherDialog::vendorPicker()
{
    // The picker is a function-local static, so callers can replace it through the returned
    // reference. The default opens the vendor catalogue pick and takes the first row's first two
    // cells as the id and the name.
    static VendorPick p = [](QWidget* parent) -> std::optional<std::pair<qint64, QString>> {
        const auto a = dialogs::ShowCataloguePick(QStringLiteral("Vendor"), parent, QStringLiteral("供应商查询"));
        // A cancelled pick, an empty result, or a first row with fewer than two cells all mean
        // that no vendor was chosen.
        if (!a || a->isEmpty() || a->first().size() < 2)
            return std::nullopt;
        return std::make_pair(a->first().at(0).toLongLong(), a->first().at(1));
    };
    return p;
}

// The party pick is wrapped in a lambda that calls vendorPicker() when the pick happens, so a
// picker replaced after construction is still used.
VoucherDialog::VoucherDialog(const RecordRequest& request, QWidget* parent)
    : CashDocumentDialog(CashDialogConfig{.kind = &voucherKind(),
                                          .objectName = QStringLiteral("frmPay"),
                                          .title = QStringLiteral("付款单"),
                                          .numberLabel = QStringLiteral("付款单号:*"),
                                          .dateLabel = QStringLiteral("付款日期:*"),
                                          .partyLabel = QStringLiteral("供应商:*"),
                                          .amountLabel = QStringLiteral("付款金额:*"),
                                          .partyButtonName = QStringLiteral("选择供应商"),
                                          .pickParty = [](QWidget* p) { return vendorPicker()(p); }},
                         request, parent)
{
    auto* page = new QWidget(this);
    m_invoices = new grid::Grid(page);
    m_invoices->setObjectName(QStringLiteral("vsgInvoice"));
    m_invoices->setAccessibleName(QStringLiteral("发票信息"));
    m_invoices->setColumns(invoiceColumns());
    m_invoices->setFixedColumns(1);
    m_invoices->setStretchLastColumn(true);
    m_invoices->setMinimumWidth(grid::twips(7000));  // every column in view
    m_invoices->setSortMode(grid::Grid::SortMode::None);
    m_invoices->setEditable(true);
    m_deleteInvoice = ui::namedButton(page, QStringLiteral("cmdDelInvoice"), QStringLiteral("删除"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(m_invoices, 1);
    lay->addLayout(ui::buttonRow({m_deleteInvoice}));
    pages()->addTab(page, QStringLiteral("发票信息"));
    pages()->tabBar()->show();
    connect(m_deleteInvoice, &QPushButton::clicked, this, &VoucherDialog::deleteInvoice);
    connect(m_invoices, &grid::Grid::cellChanged, this, &VoucherDialog::invoiceEdited);

    std::vector<VoucherInvoice> stored;
    // New vouchers and vouchers with balanceId 0 start with no invoices. A failed read is reported
    // and also leaves only the entry row.
    if (!request.isNew() && loaded().balanceId != 0) {
        VoucherStore s = core::SessionStore<VoucherStore>();
        if (auto read = core::Reported(this, [&] { return s.invoices(loaded().balanceId); }))
            stored = *read;
    }
    showInvoices(stored);
    // Filling the grid is not a user edit, so the changed flag is cleared once the stored invoices
    // are shown.
    setChanged(false);
}

void VoucherDialog::showInvoices(const std::vector<VoucherInvoice>& invoices)
{
    // This guards invoiceEdited, so the setText calls below neither mark the dialog changed nor
    // add entry rows.
    m_fillingInvoices = true;
    {
        grid::Grid::UpdateBlock block(m_invoices);
        // The rows, then the empty entry row that is never saved.
        m_invoices->setRowCount(int(invoices.size()) + 1);
        for (int r = 0; r < int(invoices.size()); ++r) {
            const VoucherInvoice& i = invoices[size_t(r)];
            m_invoices->setText(r, kItem, heldText(i.item));
            m_invoices->setChecked(r, m_invoices->columnByKey(kVoid), i.voided);
            m_invoices->setText(r, kInvoiceNo, i.invoiceNo);
            // Amounts are shown with two decimals, while m_storedCosts keeps the full Money by
            // item for gridInvoices to fall back on.
            m_invoices->setText(r, kInvoiceCost, i.cost.toPlain(2));
            m_invoices->setText(r, kInvoiceRemark, i.remark);
            // Only rows whose item was read are remembered. m_highestItem rises to the largest
            // item seen: stored items 3, 7 and 5 lift it to 7 if it was lower.
            if (i.item.isHeld()) {
                m_storedCosts[*i.item] = i.cost;
                m_highestItem = std::max(m_highestItem, *i.item);
            }
        }
    }
    m_fillingInvoices = false;
}

Result<std::vector<VoucherInvoice>> VoucherDialog::gridInvoices() const
{
    std::vector<VoucherInvoice> out;
    // The condition r + 1 < rowCount skips the last row, which is the entry row, so three grid
    // rows give two invoices.
    for (int r = 0; r + 1 < m_invoices->rowCount(); ++r) {
        VoucherInvoice i;
        i.item = itemOf(m_invoices->text(r, kItem));
        i.voided = m_invoices->isChecked(r, m_invoices->columnByKey(kVoid));
        i.invoiceNo = m_invoices->text(r, kInvoiceNo);
        // Read whole or refused; an empty amount is 0.
        // The text as typed, not as the column's picture shows it.
        const QString typed = m_invoices->value(r, kInvoiceCost).toString();
        // The typed text is read against the amount range; an empty text is reported as empty
        // rather than as a failed read.
        const NumberReading cost = readNumber(typed, NumberRange::amount());
        // An amount still as loaded is the stored one: the store keeps it.
        if (const auto stored = i.item.isHeld() ? m_storedCosts.find(*i.item) : m_storedCosts.end();
            !cost.ok() && stored != m_storedCosts.end() && StoredNumber{stored->second}.shownAs(typed)) {
            i.cost = stored->second;
            i.remark = m_invoices->text(r, kInvoiceRemark);
            out.push_back(i);
            continue;
        }
        // Any other unreadable text stops the whole read with a refusal tagged invoice:<row>:Cost,
        // for example invoice:2:Cost for the third row.
        if (!cost.ok() && !cost.empty())
            return StoreError::refused(cost.message(kInvoiceCostHeader, NumberRange::amount()),
                                       QStringLiteral("invoice:%1:%2").arg(r).arg(kInvoiceCost));
        i.cost = cost.value;
        i.remark = m_invoices->text(r, kInvoiceRemark);
        out.push_back(i);
    }
    return out;
}

void VoucherDialog::showInvoiceCell(const StoreError& e)
{
    // "invoice:<row>:<column>": the cell, on its page.
    if (e.kind != StoreError::Kind::Refused || !e.field.startsWith(QStringLiteral("invoice:")))
        return;
    pages()->setCurrentIndex(1);
    // The row and the column key are parsed back out of the tag, so invoice:2:Cost selects row 2
    // in the Cost column.
    m_invoices->setCurrentCell(e.field.section(QLatin1Char(':'), 1, 1).toInt(),
                               m_invoices->columnByKey(e.field.section(QLatin1Char(':'), 2, 2)));
    m_invoices->setFocus();
}

void VoucherDialog::invoiceEdited(int row, int)
{
    // Programmatic fills and the base dialog's loading also fire cellChanged, and these must not
    // count as user edits.
    if (m_fillingInvoices || isLoading())
        return;
    setChanged(true);
    // Typing into the entry row makes it an invoice and gives a new entry row.
    if (row == m_invoices->rowCount() - 1)
        m_invoices->addRow();
}

void VoucherDialog::deleteInvoice()
{
    const int row = m_invoices->currentRow();
    // With no current row, or with the entry row current, nothing is deleted.
    if (row < 0 || row >= m_invoices->rowCount() - 1)
        return;
    m_invoices->removeRow(row);
    setChanged(true);
}

Result<CashDocumentSaved> VoucherDialog::saveDocument(const CashDocument& document)
{
    VoucherStore s = core::SessionStore<VoucherStore>();
    // The header's checks come first, as the dialog shows them.
    if (auto issue = s.check(document))
        return *issue;
    // Invoices are read only after the header passes its checks, so an invoice refusal is shown
    // only once the header is valid.
    auto read = gridInvoices();
    if (!read) {
        showInvoiceCell(read.error());
        return read.error();
    }
    std::vector<VoucherInvoice> invoices = *read;
    // m_highestItem goes to the store along with the invoices; showInvoices raised it to the
    // highest stored item.
    auto saved = s.save(document, invoices, m_highestItem);
    // A store refusal that carries an invoice tag also moves the focus to that cell; other errors
    // leave the focus where it is.
    if (!saved)
        showInvoiceCell(saved.error());
    if (saved) {
        // The numbers given stand in their rows at once.
        m_fillingInvoices = true;
        for (int r = 0; r < int(invoices.size()); ++r)
            m_invoices->setText(r, kItem, heldText(invoices[size_t(r)].item));
        m_fillingInvoices = false;
    }
    return saved;
}

RecordResult runVoucherDialog(QWidget* parent, const RecordRequest& request)
{
    VoucherDialog dialog(request, parent);
    return dialog.run();
}

} // namespace k7::receivables
