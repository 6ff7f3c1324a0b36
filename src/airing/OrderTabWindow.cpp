/*
 * Frames an order list window with a tab bar over two grids: the order list on tab 0 and a
 * read-only detail grid on tab 1. The constructor feeds the columns, row colours, query and filter
 * into the base list window. readList keeps the current order across reloads, enables the detail
 * tab only when orders are listed and always returns to tab 0. showTab swaps which grid is
 * visible, lets the subclass react, then reloads the detail. Print exports whichever grid is on
 * view, under the rule set by setPrintRule.
 */
#include "airing/OrderTabWindow.h"

#include "airing/OrderTab.h"
#include "airing/data/OrderTabQuery.h"
#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "media/ColumnSettingsGrid.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/Widgets.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace k7::airing {

grid::Column orderTabDetailColumn(const QString& key, const QString& header, int twips, Qt::Alignment align)
{
    // Every detail column built here is read-only, its width converted from twips by grid::twips.
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.alignment = align;
    c.editable = false;
    return c;
}

OrderTabWindow::OrderTabWindow(const QString& programId, const QString& filterTitle,
                               const SqlFragment& baseCondition, OrderTabLook look, QWidget* parent)
    : dialogs::OutlineListWindow(parent)
{
    setProgramId(programId);
    setKeyColumn(QStringLiteral("Order_ID"));
    setLogKeyColumn(QStringLiteral("Order_ID"));
    grid()->setAccessibleName(QStringLiteral("广告订单"));

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    m_tabs->setAccessibleName(QStringLiteral("广告订单和排期明细"));
    m_tabs->addTab(QStringLiteral("广告订单"));
    m_tabs->addTab(QStringLiteral("排期明细"));
    m_detail = new grid::Grid(this);
    m_detail->setObjectName(QStringLiteral("vsgDetail"));
    m_detail->setAccessibleName(QStringLiteral("排期明细"));
    m_detail->setEditable(false);
    m_detail->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_detail->hide();
    // Relies on the base window's layout being a QVBoxLayout: the tab bar goes above everything it
    // already holds, and the detail grid goes below, starting hidden.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(0, m_tabs);
    box->addWidget(m_detail);
    connect(m_tabs, &QTabBar::currentChanged, this, &OrderTabWindow::showTab);

    setListColumns(orderTabColumns(look));
    grid()->setFrozenColumns(kOrderTabFrozen);
    colourOrderTabRows(feed(), grid());
    setQuery(orderTabSelect(), baseCondition);
    setFilterFields(orderTabFilterFields(), filterTitle);
    // The detail tab stays disabled until readList finds at least one order.
    m_tabs->setTabEnabled(1, false);
}

SqlFragment OrderTabWindow::listQuery() const
{
    // The subclass's listCondition is appended after the condition in force, so a filter that
    // replaces the condition never drops it.
    return orderTabQuery(condition() + listCondition());
}

void OrderTabWindow::setPrintRule(bool needsOrder, bool logged, const QString& logText)
{
    m_printNeedsOrder = needsOrder;
    m_printLogged = logged;
    m_printLogText = logText;
}

void OrderTabWindow::applyDetailSettings(int row, const SettingsRead& read)
{
    const QString mediaType = grid()->text(row, QStringLiteral("Media_Type"));
    // Only a successful read lays out the detail; a failed one leaves the detail's columns as they
    // were.
    auto settings = core::Reported(this, [&] { return read(mediaType); });
    if (settings)
        media::ApplyColumnSettings(*m_detail, *settings);
}

bool OrderTabWindow::readList()
{
    // Key of the order current before the reload, used below to find it again.
    const QString before = currentKey();
    const bool ok = OutlineListWindow::readList();
    const bool any = grid()->rowCount() > 0;
    // A successful read with no orders also empties the detail, so it never shows rows of an order
    // no longer listed.
    if (ok && !any)
        m_detail->setRowCount(0);
    if (any) {
        // The order that was current stays current while it is listed, else the first.
        int row = 0;
        // Example: if order "X" was current and now sits at row 3, row 3 becomes current; if it is
        // gone or there was no key, row 0 does, in both cases at column 1.
        for (int r = 0; !before.isEmpty() && r < grid()->rowCount(); ++r)
            if (grid()->text(r, QStringLiteral("Order_ID")) == before) {
                row = r;
                break;
            }
        if (grid()->currentRow() != row)
            grid()->setCurrentCell(row, 1);
    }
    m_tabs->setTabEnabled(1, any);
    // Every read of the list comes back to the list tab.
    m_tabs->setCurrentIndex(0);
    return ok;
}

bool OrderTabWindow::detailShown() const
{
    return m_tabs->currentIndex() == 1;
}

void OrderTabWindow::showTab(int index)
{
    // The busy cursor lasts for the whole method, including the detail reload.
    ui::BusyCursor busy;
    grid()->setVisible(index == 0);
    m_detail->setVisible(index == 1);
    // The subclass hook runs before reloadDetail, so anything it sets up for the detail (such as
    // applyDetailSettings) is in place when the detail loads.
    tabShown(index);
    if (index == 1)
        reloadDetail();
}

QString OrderTabWindow::stateMask(bool hasRows) const
{
    // Filter and Refresh always; Find, Print and read-only with orders listed.
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Twelve positions: with rows the mask is "000011000111", without it is "000010000100".
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + x;
}

void OrderTabWindow::runCommand(core::ToolbarKey key)
{
    if (key != core::ToolbarKey::Print) {
        OutlineListWindow::runCommand(key);
        return;
    }
    // When a current order is required and there is none, Print does nothing at all, not even the
    // log row.
    if (m_printNeedsOrder && !dataRowCurrent())
        return;
    {
        ui::BusyCursor busy;
        // Print exports the grid of the tab on view, every order of the list.
        if (!detailShown())
            feed()->fetchAll();
        // On the list tab fetchAll first makes the feed load every remaining order, so the export
        // covers the whole list.
        core::ExportGridToExcel(detailShown() ? *m_detail : *grid(), caption(), 1);
    }
    // The log row is written only after the export, with an empty key.
    if (m_printLogged)
        core::WriteLog(programId(), QString(), QStringLiteral("打印"), m_printLogText, this);
}

} // namespace k7::airing
