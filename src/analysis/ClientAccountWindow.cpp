/*
 * Builds the client account list. The constructor defines seven columns: a hidden client id, two
 * names and four amounts. It routes the amount cells through amountValue, sets the query with the
 * session user's condition, and sets the sortable columns with Account as the default order before
 * opening the frame. Refresh restores the Account order. fillRows writes a browse log row after
 * each load or refresh, but not after a re-sort from a header click, which sortedByUser marks
 * through m_resorting.
 */
#include "analysis/ClientAccountWindow.h"

#include "analysis/data/ClientAccount.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <utility>

namespace k7::analysis {

namespace {

// Key of the default order, shared by the constructor and Refresh so both use the same
// clientAccountOrder() expression.
const QString kAccountOrder = QStringLiteral("Account");

// Width is given in twips. Amount columns become right-aligned numbers shown with thousands
// separators and up to two decimals.
grid::Column accountColumn(const QString& key, const QString& header, int twips, bool amount = false)
{
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.headerAlignment = Qt::AlignCenter;
    if (amount) {
        c.type = grid::DataType::Number;
        c.format = QStringLiteral("#,###.##");
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    return c;
}

// NUMERIC arrives as text or number by engine: one exact number for the
// grid, or the mark of one that cannot be read.
QVariant amountValue(const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    // A null value stays null; any other value is rounded to two decimals, for example 1234.567
    // becomes 1234.57.
    return Money::fromVariant(v).rounded(2).shownValue();
}

} // namespace

ClientAccountWindow::ClientAccountWindow(QWidget* parent) : AnalysisWindow(QStringLiteral("frmClientAccount"), parent)
{
    grid::Column id = accountColumn(QStringLiteral("Client_ID"), QStringLiteral("客户代号"), 1530);
    id.hidden = true;
    setListColumns({id, accountColumn(QStringLiteral("Company_Name"), QStringLiteral("公司名称"), 2685),
                    accountColumn(QStringLiteral("Client_Name"), QStringLiteral("客户名称"), 3000),
                    accountColumn(QStringLiteral("Cost1"), QStringLiteral("累计应收金额"), 1500, true),
                    accountColumn(QStringLiteral("Cost2"), QStringLiteral("累计已收金额"), 1500, true),
                    accountColumn(QStringLiteral("Cost3"), QStringLiteral("未销金额"), 1500, true),
                    accountColumn(QStringLiteral("Cost4"), QStringLiteral("欠款金额"), 1500, true)});
    for (const char* k : {"Cost1", "Cost2", "Cost3", "Cost4"})
        feed()->setConverter(QString::fromLatin1(k), amountValue);
    // The condition is computed once, from the session current when the window is built.
    setQuery(clientAccountSelect(), clientAccountCondition(UserContext::fromSession(Session::current())));
    setOrderBy({{kAccountOrder, clientAccountOrder()},
                {QStringLiteral("Company_Name"), QStringLiteral("Co.Company_Name")},
                {QStringLiteral("Client_Name"), QStringLiteral("C.Client_Name")},
                {QStringLiteral("Cost1"), QStringLiteral("R.Cost1")},
                {QStringLiteral("Cost2"), QStringLiteral("B.Cost2")},
                {QStringLiteral("Cost3"), QStringLiteral("B.Cost3")},
                {QStringLiteral("Cost4"), QStringLiteral("Cost4")}});
    setOrder(kAccountOrder);
    openFrame();
}

void ClientAccountWindow::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Refresh) {
        // Refresh lists by company and name again, whatever header was clicked.
        setOrder(kAccountOrder);
        // Clears any flag left set, so this refresh is logged.
        m_resorting = false;
        refresh();
        return;
    }
    AnalysisWindow::runCommand(key);
}

bool ClientAccountWindow::fillRows()
{
    // std::exchange reads and clears the flag in one step, so only the read that follows a header
    // click skips the log.
    const bool resort = std::exchange(m_resorting, false);
    const bool ok = AnalysisWindow::fillRows();
    // Every load and refresh leaves one row, also when the read failed.
    if (!resort)
        core::WriteLog(programId(), QString(), QStringLiteral("浏览"), caption(), this);
    return ok;
}

void ClientAccountWindow::sortedByUser(int column, Qt::SortOrder order)
{
    // Set before the base call so that the read it triggers sees the flag in fillRows.
    m_resorting = true;
    AnalysisWindow::sortedByUser(column, order);
}

void registerAccountWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frmClientAccount"), [](QWidget* p) { return new ClientAccountWindow(p); });
}

} // namespace k7::analysis
