/*
 * Shows the receipt list: the finance list frame's grid is moved onto a first tab, and a
 * `WriteOffGrid` with the current receipt's write-off lines sits on a second tab. Moving the
 * current row, refreshing and sorting all lead to `currentReceiptMoved`. It hands the lines grid a
 * document made of the receipt number, client and amount, and loads the lines only while the
 * second tab is shown. `m_lastRow` stops the same row from being handed over twice. `setButtons`
 * enables the buttons from the tab on show, the current document and the two rights strings. Save
 * stores only the write-off lines, and Print opens a local dialog.
 */
#include "receivables/ReceiptList.h"

#include "core/Rights.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "output/OutputDialogs.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "receivables/FinanceDocumentDialog.h"
#include "receivables/InvoiceDialogs.h"
#include "receivables/ReceiptDialog.h"
#include "receivables/WriteOffGrid.h"
#include "receivables/data/ReceiptPrint.h"
#include "receivables/data/Receipts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::receivables {

namespace {

// frm0605_Print: the list as shown, or the current receipt's write-off statement.
class ReceiptPrintDialog : public QDialog {
public:
    // `m_receipt` is the key of the receipt that was current when the dialog was opened; the
    // statement prints that receipt.
    ReceiptPrintDialog(ReceiptList* list, const QString& receipt)
        : QDialog(list), m_list(list), m_receipt(receipt), m_reports(new QListWidget(this))
    {
        setObjectName(QStringLiteral("frm0605_Print"));
        setWindowTitle(QStringLiteral("报表打印"));
        m_reports->setObjectName(QStringLiteral("vsgReport"));
        m_reports->setAccessibleName(QStringLiteral("报表类型"));
        // `accept` branches on this order: row 0 exports the list, row 1 prints the write-off
        // statement.
        m_reports->addItems({QStringLiteral("入帐单"), QStringLiteral("核销明细单")});
        m_reports->setCurrentRow(0);
        auto* ok = ui::namedButton(this, QStringLiteral("cmdOk"), QStringLiteral("确定"));
        auto* close = ui::namedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("关闭"));
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(m_reports);
        lay->addLayout(ui::buttonRow({ok, close}));
        connect(ok, &QPushButton::clicked, this, &ReceiptPrintDialog::accept);
        connect(close, &QPushButton::clicked, this, &ReceiptPrintDialog::reject);
        // A double-click goes through the same check in `accept` as the OK button.
        connect(m_reports, &QListWidget::itemDoubleClicked, this, &ReceiptPrintDialog::accept);
    }

    void accept() override
    {
        const int row = m_reports->currentRow();
        // A row of -1 means nothing is selected; the dialog then stays open with focus on the
        // list.
        if (row < 0) {
            ui::critical(this, windowTitle(), QStringLiteral("请选择要打印的报表!"));
            m_reports->setFocus();
            return;
        }
        hide();
        if (row == 0) {
            ui::BusyCursor busy;
            // All rows are fetched through the list's feed first, so the export covers the whole
            // list and not only the rows already read.
            m_list->feed()->fetchAll();
            core::ExportGridToExcel(*m_list->grid(), m_list->caption(), 1);
        } else {
            // The statement is limited by the session user's client scope, applied to the
            // B.Client_ID column.
            ReceiptStatementWriter writer(core::ClientScopeCondition(UserContext::fromSession(Session::current()),
                                                                     QStringLiteral("B.Client_ID")));
            output::RunWithProgress(writer, {m_receipt}, output::OutputOptions{}, QStringLiteral("核销明细单"),
                                    QStringLiteral("入帐核销明细单"));
        }
        QDialog::accept();
    }

private:
    ReceiptList* m_list;
    QString m_receipt;
    QListWidget* m_reports;
};

} // namespace

FinanceListConfig receiptListConfig()
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Every money column has the same width, number type, thousands format and right alignment.
    const auto money = [](const char* key, const char* header) {
        return grid::Column{.key = QString::fromLatin1(key), .headers = {QString::fromUtf8(header)}, .width = twips(1230),
                            .type = grid::DataType::Number, .format = QStringLiteral("#,###.##"),
                            .alignment = Qt::AlignRight | Qt::AlignVCenter};
    };
    const auto text = [&](const char* key, const char* header, int width) {
        return grid::Column{.key = QString::fromLatin1(key), .headers = {QString::fromUtf8(header)}, .width = twips(width),
                            .alignment = left};
    };
    FinanceListConfig c;
    c.objectName = QStringLiteral("frm0605");
    c.caption = QStringLiteral("入帐单管理");
    c.programId = ReceiptStore::Program;
    c.keyColumn = QStringLiteral("Balance_ID");
    c.numberLabel = QStringLiteral("入帐单号");
    // This hidden column carries the client id that `currentReceiptMoved` puts into the write-off
    // document.
    grid::Column client = text("Client_ID", "", 900);
    client.hidden = true;
    grid::Column date = text("Balance_Date", "入帐日期", 1050);
    date.format = QStringLiteral("####-##-##");
    c.columns = {client,
                 text("Balance_ID", "入帐单号", 1350),
                 text("Client_Name", "客户名称", 2010),
                 date,
                 money("Cost", "入帐金额"),
                 money("Cost_Balance", "已核销金额"),
                 money("Cost_Invoice", "已开票金额"),
                 text("Pay_Kind", "付款方式", 1320),
                 text("Document_No", "凭证号码", 1290),
                 text("Pay_User", "经办人员", 1335),
                 text("Remark", "备注", 1530)};
    c.select = receiptListSelect();
    c.orderBy = receiptListOrderBy();
    c.filterFields = receiptFilterFields();
    c.filterCaption = QStringLiteral("入帐信息查询");
    // New, edit and delete are handed to the receipt dialog and to `deleteReceipt` through these
    // callbacks.
    c.openDialog = [](QWidget* parent, const RecordRequest& request) { return runReceiptDialog(parent, request); };
    c.remove = [](Database& db, qint64 number) { return deleteReceipt(db, number); };
    return c;
}

ReceiptList::ReceiptList(QWidget* parent) : FinanceListFrame(receiptListConfig(), parent)
{
    // Each rights string is read once here. Its first character '1' allows write-offs or the
    // invoice button; until then both hold "0000".
    m_writeOffRights = core::GetProgramRights(QStringLiteral("BalanceClient"), this);
    m_invoiceRights = core::GetProgramRights(QStringLiteral("ClientInvoice"), this);

    // The list's grid moves onto the first tab; the write-off lines take the second.
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    // The grid is taken out of the frame's layout before it becomes the page of the first tab; a
    // widget belongs to one layout only.
    lay->removeWidget(grid());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->addTab(grid(), QStringLiteral("入帐单信息"));
    // The lines grid's summary is placed above it; the grid gets all the stretch.
    m_writeOff = new WriteOffGrid(receiptWriteOff(), receiptWriteOffLayout(), this);
    auto* page = new QWidget(this);
    auto* pageLay = new QVBoxLayout(page);
    pageLay->setContentsMargins(0, 0, 0, 0);
    pageLay->addWidget(m_writeOff->summary());
    pageLay->addWidget(m_writeOff, 1);
    m_tabs->addTab(page, QStringLiteral("核销信息"));
    lay->addWidget(m_tabs, 1);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = ui::namedButton(this, QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setFixedWidth(grid::twips(1095));
        return b;
    };
    m_invoice = button("cmdInvoice", "申请发票");
    m_add = button("cmdAdd", "加入订单");
    m_remove = button("cmdRemove", "移除订单");
    m_single = button("cmdBalance", "单笔核销");
    m_auto = button("cmdAuto", "自动核销");
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (QPushButton* b : {m_invoice, m_add, m_remove, m_single, m_auto})
        row->addWidget(b);
    row->addStretch();
    lay->addLayout(row);

    connect(m_invoice, &QPushButton::clicked, this, &ReceiptList::applyForInvoice);
    connect(m_add, &QPushButton::clicked, this, &ReceiptList::addLines);
    // Remove goes straight to the lines grid. The two spread calls below differ only in their
    // flag: false for a single write-off, true for automatic.
    connect(m_remove, &QPushButton::clicked, m_writeOff, &WriteOffGrid::removeSelected);
    connect(m_single, &QPushButton::clicked, this, [this] { m_writeOff->spread(false); });
    connect(m_auto, &QPushButton::clicked, this, [this] { m_writeOff->spread(true); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &ReceiptList::tabShown);
    connect(grid(), &grid::Grid::currentCellChanged, this, [this] { currentReceiptMoved(); });
    connect(m_writeOff, &WriteOffGrid::dirtyChanged, this, &ReceiptList::dirtyChanged);

    // What every refresh does after the rows came (the first one ran in the frame).
    m_tabs->setTabEnabled(1, grid()->rowCount() > 0);
    // The frame's first fill ran before `m_tabs` existed, so `fillRows` returned early then. These
    // two steps stand in for its tail.
    currentReceiptMoved();
}

QPushButton* ReceiptList::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

bool ReceiptList::writeOffAllowed() const { return m_writeOffRights.startsWith(QLatin1Char('1')); }

bool ReceiptList::fillRows()
{
    const bool ok = FinanceListFrame::fillRows();
    // This early return covers fills that run while the frame is still being built.
    if (!m_tabs)
        return ok;
    // Unsaved write-off changes go without a question; the list tab comes first.
    m_lastRow = -1;
    m_writeOff->setDocument(std::nullopt);
    m_tabs->setCurrentIndex(0);
    m_tabs->setTabEnabled(1, grid()->rowCount() > 0);
    currentReceiptMoved();
    return ok;
}

QString ReceiptList::stateMask(bool hasRows) const
{
    QString mask = FinanceListFrame::stateMask(hasRows);
    // Save stands for the write-off lines' unsaved changes.
    mask[3] = m_writeOff && m_writeOff->isDirty() ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

void ReceiptList::dirtyChanged(bool)
{
    // A change in the lines' dirty state recomputes the toolbar state, so Save follows it at once.
    applyState(grid()->rowCount() > 0);
}

void ReceiptList::currentReceiptMoved()
{
    if (!m_tabs)
        return;
    // The row is -1 when the current row is not a data row. The lines are then cleared below.
    const int row = dataRowCurrent() ? grid()->currentRow() : -1;
    // The same row is skipped, unless it is a data row whose document was cleared meanwhile; the
    // document is then set again.
    if (row == m_lastRow && (row < 0 || m_writeOff->document()))
        return;
    m_lastRow = row;
    if (row < 0) {
        m_writeOff->setDocument(std::nullopt);
    } else {
        // The document takes the hidden Client_ID and the receipt's Cost from the same grid row as
        // its number.
        m_writeOff->setDocument(WriteOffGrid::Document{
            grid()->value(row, QStringLiteral("Balance_ID")).toLongLong(),
            grid()->value(row, QStringLiteral("Client_ID")).toLongLong(),
            Money::fromVariant(grid()->value(row, QStringLiteral("Cost")))});
        // The tab on show never keeps another receipt's lines.
        if (m_tabs->currentIndex() == 1 && !m_writeOff->loaded())
            m_writeOff->load();
    }
    setButtons();
}

void ReceiptList::tabShown(int index)
{
    // Lines load lazily, once per document, the first time the second tab is shown for it.
    if (index == 1 && m_writeOff->document() && !m_writeOff->loaded()) {
        ui::BusyCursor busy;
        m_writeOff->load();
    }
    setButtons();
}

void ReceiptList::setButtons()
{
    for (QPushButton* b : {m_invoice, m_add, m_remove, m_single, m_auto})
        b->setEnabled(false);
    const bool current = m_writeOff->document().has_value();
    // Writing lines needs all three: the second tab, a current receipt and write-off rights. The
    // grid's writability follows the same flag as its buttons.
    const bool lines = m_tabs->currentIndex() == 1 && current && writeOffAllowed();
    m_writeOff->setWritable(lines);
    for (QPushButton* b : {m_add, m_remove, m_single, m_auto})
        b->setEnabled(lines);
    // Applying for an invoice is offered only on the list tab, for a current receipt, with invoice
    // rights.
    m_invoice->setEnabled(m_tabs->currentIndex() == 0 && current && m_invoiceRights.startsWith(QLatin1Char('1')));
}

void ReceiptList::sortedByUser(int column, Qt::SortOrder order)
{
    FinanceListFrame::sortedByUser(column, order);
    // Rows moved under the lines: they are read again for whichever receipt is current.
    m_lastRow = -1;
    m_writeOff->setDocument(std::nullopt);
    currentReceiptMoved();
}

void ReceiptList::addLines()
{
    // Nothing is added before the lines are read. The dereference below relies on a loaded grid
    // having a document.
    if (!m_writeOff->loaded())
        return;
    const auto doc = *m_writeOff->document();
    // The document dialogs' picker; receipts take the lines bad debts take: something outstanding.
    const auto ids = FinanceDocumentDialog::linePicker()(this, badDebtKind(), int(doc.partyId), m_writeOff->ids());
    // A cancelled pick (nullopt) or an empty one adds nothing.
    if (!ids || ids->empty())
        return;
    WriteOffStore store = core::SessionStore<WriteOffStore>(receiptWriteOff());
    // Lines reach the grid only when the store's read succeeds.
    if (auto lines = core::Reported(this, [&] { return store.linesFor(*ids); }))
        m_writeOff->addLines(*lines);
}

void ReceiptList::applyForInvoice()
{
    if (!dataRowCurrent())
        return;
    // Over the receipt's stored lines: changes not yet saved on the write-off tab are not seen.
    if (runInvoiceApplicationForReceipt(this, currentKey().toLongLong()).changed)
        refreshKeepingRow();
}

void ReceiptList::printReceipt()
{
    {
        ui::BusyCursor busy;
        // The busy cursor stays up while the dialog runs, until it closes.
        if (dataRowCurrent()) {
            ReceiptPrintDialog dialog(this, currentKey());
            dialog.exec();
        } else {
            ui::information(this, caption(), QStringLiteral("请选择要打印报表的入账单!"));
        }
    }
    // Focus goes back to the grid, and the print is logged even when no receipt was current.
    grid()->setFocus();
    core::WriteLog(programId(), QString(), QStringLiteral("打印"), QString(), this);
}

void ReceiptList::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    // Save never reaches the frame: it writes the dirty write-off lines and otherwise does
    // nothing.
    if (key == K::Save) {
        if (m_writeOff->isDirty())
            m_writeOff->save();
        return;
    }
    if (key == K::Print) {
        printReceipt();
        return;
    }
    // The receipts go only from the list tab.
    if (key == K::Delete && m_tabs->currentIndex() != 0)
        return;
    FinanceListFrame::runCommand(key);
}

void ReceiptList::keyPressEvent(QKeyEvent* event)
{
    // Only Control alone counts, so Ctrl+Shift+S falls through to the frame.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_S) {
        event->accept();
        // Ctrl+S runs only when the toolbar state allows Save, which here means the lines are
        // dirty.
        if (allows(core::ToolbarCommand::Save))
            runCommand(core::ToolbarKey::Save);
        return;
    }
    // On the write-off tab Del belongs to the lines grid.
    if (event->key() == Qt::Key_Delete && m_tabs->currentIndex() != 0) {
        // The event is ignored rather than passed to the frame, so the frame's delete handling
        // never runs on this tab.
        event->ignore();
        return;
    }
    FinanceListFrame::keyPressEvent(event);
}

void registerReceiptWindows(core::WindowRegistry& registry)
{
    // Each request for frm0605 builds a new list under the given parent.
    registry.setWindow(QStringLiteral("frm0605"), [](QWidget* p) { return new ReceiptList(p); });
}

} // namespace k7::receivables
