/*
 * Sets up the receipt list, frm0605, as a WriteOffListFrame built from two configs, and adds an
 * invoice-application button. receiptListConfig describes the document list. receiptLinesConfig
 * describes the write-off lines, their picker, the prints and the statement. setButtons keeps 申请发票
 * enabled only on the first tab, with a current document and the ClientInvoice Change right.
 */
#include "finance/ReceiptList.h"

#include "core/Rights.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/CashDocumentDialog.h"
#include "finance/InvoiceDialogs.h"
#include "finance/WriteOffGrid.h"
#include "finance/data/CashDocuments.h"
#include "finance/data/WriteOffStatements.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace k7::receivables {

FinanceListConfig receiptListConfig()
{
    // The shared writeOffDocumentListConfig fills in the common parts from these keys and headers.
    // The statement, order, filter fields and callbacks below are specific to receipts and
    // overwrite it.
    FinanceListConfig c = writeOffDocumentListConfig(
        {.objectName = QStringLiteral("frm0605"), .caption = QStringLiteral("入帐单管理"), .programId = ReceiptStore::Program,
         .partyKey = "Client_ID", .partyNameKey = "Client_Name", .partyHeader = "客户名称",
         .numberHeader = "入帐单号", .dateHeader = "入帐日期", .costHeader = "入帐金额",
         .appliedKey = "Cost_Invoice", .appliedHeader = "已开票金额",
         .filterCaption = QStringLiteral("入帐信息查询")});
    c.select = receiptListSelect();
    c.orderBy = receiptListOrderBy();
    c.filterFields = receiptFilterFields();
    c.openDialog = [](QWidget* parent, const RecordRequest& request) { return runReceiptDialog(parent, request); };
    c.remove = [](Database& db, qint64 number) { return deleteReceipt(db, number); };
    return c;
}

WriteOffListConfig receiptLinesConfig()
{
    WriteOffListConfig c;
    c.kind = &receiptWriteOff();
    c.layout = receiptWriteOffLayout();
    c.rightsProgram = QStringLiteral("BalanceClient");
    c.listTab = QStringLiteral("入帐单信息");
    c.partyColumn = QStringLiteral("Client_ID");
    // The document dialogs' picker; receipts take the lines bad debts take: something outstanding.
    c.pick = [](QWidget* parent, qint64 client, const std::vector<qint64>& held) {
        return FinanceDocumentDialog::linePicker()(parent, badDebtKind(), int(client), held);
    };
    c.printDialogName = QStringLiteral("frm0605_Print");
    c.listPrintName = QStringLiteral("入帐单");
    c.noCurrentPrint = QStringLiteral("请选择要打印报表的入账单!");
    c.statementTitle = QStringLiteral("入帐核销明细单");
    c.statement = &receiptStatement();
    // The client scope is built from the session when the statement runs, and applies to the
    // B.Client_ID alias.
    c.statementScope = [] {
        return core::ClientScopeCondition(UserContext::fromSession(Session::current()), QStringLiteral("B.Client_ID"));
    };
    return c;
}

ReceiptList::ReceiptList(QWidget* parent) : WriteOffListFrame(receiptListConfig(), receiptLinesConfig(), parent)
{
    // ClientInvoice rights are read once, here. setButtons reads the first character as the Change
    // right.
    m_invoiceRights = core::GetProgramRights(QStringLiteral("ClientInvoice"), this);
    m_invoice = makeButton("cmdInvoice", "申请发票");
    buttonRow()->insertWidget(0, m_invoice);
    connect(m_invoice, &QPushButton::clicked, this, &ReceiptList::applyForInvoice);
    // The button exists by this point. The null check in setButtons still lets it run safely
    // before the button is made.
    setButtons();
}

void ReceiptList::setButtons()
{
    WriteOffListFrame::setButtons();
    if (m_invoice)
        m_invoice->setEnabled(tabs()->currentIndex() == 0 && hasCurrentDocument() &&
                              m_invoiceRights.startsWith(QLatin1Char('1')));
}

void ReceiptList::applyForInvoice()
{
    if (!dataRowCurrent())
        return;
    // Over the receipt's stored lines: changes not yet saved on the write-off tab are not seen.
    if (runInvoiceApplicationForReceipt(this, currentKey().toLongLong()).changed)
        refreshKeepingRow();
}

void registerReceiptWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0605"), [](QWidget* p) { return new ReceiptList(p); });
}

} // namespace k7::receivables
