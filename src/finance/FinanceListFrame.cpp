/*
 * Shows one kind of finance document as a list, set up entirely by a FinanceListConfig. The config
 * supplies the columns, query, scope, filter fields, and the callbacks that open or delete a
 * record. The constructor applies the config and loads at once. New, edit and delete go through
 * afterDialog or deleteRecord, which keep or reselect the current number. m_printAlways lets one
 * position of the toolbar mask stay on after a delete until the next refresh or filter.
 */
#include "finance/FinanceListFrame.h"

#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "finance/FinanceDocumentDialog.h"
#include "finance/data/FinanceLists.h"

#include <QHeaderView>
#include <QTableView>

namespace k7::receivables {

FinanceListFrame::FinanceListFrame(FinanceListConfig config, QWidget* parent)
    : dialogs::ListWindow(parent), m_config(std::move(config))
{
    setObjectName(m_config.objectName);
    setWindowTitle(m_config.caption);
    setProgramId(m_config.programId);
    setListColumns(m_config.columns);
    QHeaderView* header = grid()->view()->horizontalHeader();
    // The header is made a fifth taller than it needs. For example, a size hint of 25 becomes a
    // minimum of 30.
    header->setMinimumHeight(header->sizeHint().height() * 6 / 5);
    const UserContext user = UserContext::fromSession(Session::current());
    // A config without a scope falls back to the default condition for the session's user.
    setQuery(m_config.select, m_config.scope ? m_config.scope(user) : financeListCondition(user));
    setOrderBy(m_config.orderBy);
    setOrder(m_config.keyColumn);
    setKeyColumn(m_config.keyColumn);
    setFilterFields(m_config.filterFields, m_config.filterCaption);
    // Loads last, after the query, order, key and filter fields are all set.
    load();
}

QString FinanceListFrame::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    const QString print = m_printAlways ? QStringLiteral("1") : x;
    // Without rows and with m_printAlways set, the mask is "100010000110". The m_printAlways slot
    // stays 1 while the other row-dependent slots are 0.
    return QStringLiteral("1") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + print + x;
}

void FinanceListFrame::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Refresh) {
        // Refresh goes through refreshKeepingRow, so the user stays on the same number after the
        // reload.
        refreshKeepingRow();
        return;
    }
    if (key == core::ToolbarKey::Filter)
        m_printAlways = false;
    dialogs::ListWindow::runCommand(key);
}

void FinanceListFrame::refreshKeepingRow()
{
    const QString current = dataRowCurrent() ? currentKey() : QString();
    m_printAlways = false;
    refresh();
    // If the old number is gone, or no data row was current, the cursor goes to the first row at
    // column 1.
    if (!selectNumber(current) && grid()->rowCount() > 0)
        grid()->setCurrentCell(0, 1);
}

bool FinanceListFrame::selectNumber(const QString& number)
{
    if (number.isEmpty())
        return false;
    grid::Grid* g = grid();
    const int col = g->columnByKey(m_config.keyColumn);
    for (int r = 0;; ++r) {
        // When the loaded rows run out, batches are fetched one at a time until the number is
        // found. The search gives false once the feed is complete or fetches nothing more.
        if (r >= g->rowCount() && !(feed() && !feed()->isComplete() && feed()->fetchBatch()))
            return false;
        if (r < g->rowCount() && g->text(r, col) == number) {
            g->setCurrentCell(r, col);
            return true;
        }
    }
}

void FinanceListFrame::afterDialog(const RecordResult& result, const QString& fallbackKey)
{
    if (result.changed)
        refreshKeepingRow();
    // The saved key takes precedence. A new record with no saved key has an empty fallback, so
    // nothing is selected.
    selectNumber(result.savedKey.isEmpty() ? fallbackKey : result.savedKey);
    grid()->setFocus();
}

void FinanceListFrame::newRecord()
{
    afterDialog(m_config.openDialog(this, RecordRequest::newRecord()), QString());
}

void FinanceListFrame::openRecord()
{
    using C = core::ToolbarCommand;
    // Returns silently when the user may neither edit nor view records.
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const QString key = currentKey();
    // The dialog opens read-only if the user has only read-only rights or if the current row is
    // always read-only.
    afterDialog(m_config.openDialog(this, RecordRequest::edit(key, allows(C::ReadOnly) || currentAlwaysReadOnly())), key);
}

void FinanceListFrame::deleteRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    const int row = grid()->currentRow();
    const QString key = currentKey();
    // Key and party are read before the delete, because the row is removed afterwards and both go
    // into the log entry.
    const QString party = grid()->text(row, m_config.partyNameColumn);
    const Status done = m_config.remove(Session::current().db(), key.toLongLong());
    if (!done) {
        // The refusal or the database's text, no reconnect dialog.
        ui::critical(this, caption(), done.error().text.isEmpty() ? QStringLiteral("数据已被删除,请重新查询!")
                                                                   : done.error().text);
        return;
    }
    core::WriteLog(programId(), key, QStringLiteral("删除"),
                   m_config.numberLabel + QLatin1Char('[') + key + QStringLiteral("] ") + m_config.partyLabel +
                       QLatin1Char('[') + party + QLatin1Char(']'));
    // The row is removed locally rather than by a reload. The mask is then applied again, with
    // m_printAlways keeping its slot on.
    grid()->removeRow(row);
    m_printAlways = true;
    applyState(grid()->rowCount() > 0);
}

namespace {

FinanceListConfig documentListConfig(const DocumentKind& kind, const QString& objectName, int clientWidth,
                                     int kindWidth, const QString& dateHeader)
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    FinanceListConfig c;
    c.objectName = objectName;
    c.caption = kind.listCaption;
    c.programId = kind.programId;
    c.keyColumn = kind.keyColumn;
    c.numberLabel = kind.numberLabel;
    c.columns = {
        {.key = kind.keyColumn, .headers = {kind.numberLabel}, .width = twips(1560), .alignment = left},
        {.key = QStringLiteral("Client_Name"), .headers = {QStringLiteral("客户名称")}, .width = twips(clientWidth),
         .alignment = left},
        {.key = kind.dateColumn, .headers = {dateHeader}, .width = twips(1050), .format = day, .alignment = left},
        {.key = QStringLiteral("Cost"), .headers = {kind.amountLabel}, .width = twips(1335),
         .type = grid::DataType::Number, .format = QStringLiteral("#,##0.00"),
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = kind.kindColumn, .headers = {kind.kindLabel}, .width = twips(kindWidth), .alignment = left},
        {.key = QStringLiteral("Create_User"), .headers = {QStringLiteral("建立人员")}, .width = twips(1635),
         .alignment = left},
        {.key = QStringLiteral("Create_Date"), .headers = {QStringLiteral("建立日期")}, .width = twips(1365),
         .format = day, .alignment = left},
        {.key = QStringLiteral("Remark"), .headers = {QStringLiteral("备注")}, .width = twips(1530), .alignment = left},
    };
    c.select = financeListSelect(kind);
    c.orderBy = financeListOrderBy(kind);
    c.filterFields = financeFilterFields(kind);
    c.filterCaption = kind.filterCaption;
    // The callbacks keep the address of kind, so the DocumentKind must outlive the config and
    // every frame built from it.
    const DocumentKind* k = &kind;
    c.openDialog = [k](QWidget* parent, const RecordRequest& request) { return runDocumentDialog(*k, parent, request); };
    c.remove = [k](Database& db, qint64 number) { return deleteDocument(*k, db, number); };
    return c;
}

} // namespace

FinanceListConfig adjustmentListConfig()
{
    return documentListConfig(adjustmentKind(), QStringLiteral("frm0603"), 2475, 1695, QStringLiteral("调帐日期"));
}

FinanceListConfig badDebtListConfig()
{
    return documentListConfig(badDebtKind(), QStringLiteral("frm0604"), 2835, 1500, QStringLiteral("调整日期"));
}

} // namespace k7::receivables
