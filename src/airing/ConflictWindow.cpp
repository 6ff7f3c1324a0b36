#include "airing/ConflictWindow.h"

#include "airing/OrderTab.h"
#include "airing/data/OrderTabQuery.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "media/ColumnSettingsGrid.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace k7::airing {

namespace {

grid::Column conflictColumn(const QString& key, const QString& header, int twips)
{
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
}

std::vector<grid::Column> conflictDetailColumns()
{
    const QString day = QStringLiteral("####-##-##");
    std::vector<grid::Column> cols;
    grid::Column head = conflictColumn(QString(), QString(), 300);
    head.alignment = Qt::AlignCenter;
    cols.push_back(head);
    cols.push_back(conflictColumn(QStringLiteral("Daypart_ID"), QStringLiteral("时段代号"), 900));
    cols.push_back(conflictColumn(QStringLiteral("Start_Time"), QStringLiteral("开始时间"), 900));
    cols.push_back(conflictColumn(QStringLiteral("End_Time"), QStringLiteral("结束时间"), 900));
    cols.push_back(conflictColumn(QStringLiteral("Program_Name"), QStringLiteral("节目名称"), 1605));
    cols.push_back(conflictColumn(QStringLiteral("Show_Date"), QStringLiteral("播出日期"), 1500));
    cols.back().format = day;
    cols.push_back(conflictColumn(QStringLiteral("Position"), QStringLiteral("时段位置"), 900));
    cols.push_back(conflictColumn(QStringLiteral("DayOfWeek"), QStringLiteral("播出星期"), 1500));
    for (int i = 1; i <= 5; ++i)
        cols.push_back(conflictColumn(QStringLiteral("c_Field%1").arg(i), QStringLiteral("说明%1").arg(i), 900));
    for (int i = 1; i <= 5; ++i)
        cols.push_back(conflictColumn(QStringLiteral("n_Field%1").arg(i), QStringLiteral("说明%1").arg(i + 5), 900));
    cols.push_back(conflictColumn(QStringLiteral("DMStart_Date"), QStringLiteral("维护开始日期"), 1500));
    cols.back().format = day;
    cols.push_back(conflictColumn(QStringLiteral("DMEnd_Date"), QStringLiteral("维护结束日期"), 1500));
    cols.back().format = day;
    cols.push_back(conflictColumn(QStringLiteral("Reason"), QStringLiteral("维护原因"), 1500));
    return cols;
}

} // namespace

ConflictWindow::ConflictWindow(QWidget* parent) : dialogs::OutlineListWindow(parent)
{
    setObjectName(QStringLiteral("frm0505"));
    setWindowTitle(QStringLiteral("广告冲突管理"));
    setProgramId(kConflictProgram);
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
    m_detail->setColumns(conflictDetailColumns());
    m_detail->hide();
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(0, m_tabs);
    box->addWidget(m_detail);
    connect(m_tabs, &QTabBar::currentChanged, this, &ConflictWindow::showTab);

    std::vector<grid::Column> cols = orderTabColumns();
    setListColumns(cols);
    grid()->setFrozenColumns(kOrderTabFrozen);
    colourOrderTabRows(feed(), grid());
    const UserContext user = UserContext::fromSession(Session::current());
    setQuery(orderTabSelect(), QStringLiteral("Where ") + orderTabScope(user) + QStringLiteral(" "));
    setFilterFields(orderTabFilterFields(), QStringLiteral("广告订单冲突查询"));
    m_tabs->setTabEnabled(1, false);
    load();
}

ConflictStore ConflictWindow::store() const
{
    return core::SessionStore<ConflictStore>();
}

SqlFragment ConflictWindow::listQuery() const
{
    return orderTabQuery(condition() + conflictOrderCondition());
}

bool ConflictWindow::readList()
{
    const bool ok = OutlineListWindow::readList();
    const bool any = grid()->rowCount() > 0;
    if (ok && !any)
        m_detail->setRowCount(0);
    // The first order is current after a read, so the detail tab has one to show.
    if (any && grid()->currentRow() < 0)
        grid()->setCurrentCell(0, 1);
    m_tabs->setTabEnabled(1, any);
    // Every read of the list comes back to the list tab.
    m_tabs->setCurrentIndex(0);
    return ok;
}

bool ConflictWindow::detailShown() const
{
    return m_tabs->currentIndex() == 1;
}

void ConflictWindow::showTab(int index)
{
    ui::BusyCursor busy;
    grid()->setVisible(index == 0);
    m_detail->setVisible(index == 1);
    if (index == 1)
        reloadDetail();
}

void ConflictWindow::applyDetailSettings(int row)
{
    const QString mediaType = grid()->text(row, QStringLiteral("Media_Type"));
    auto settings = core::Reported(this, [&] { return store().detailSettings(mediaType); });
    if (settings)
        media::ApplyColumnSettings(*m_detail, *settings);
}

void ConflictWindow::loadDetail(int row)
{
    if (row < 0 || row >= grid()->rowCount()) {
        m_detail->setRowCount(0);
        return;
    }
    applyDetailSettings(row);
    auto spots = core::Reported(this, [&] { return store().conflictSpots(grid()->text(row, QStringLiteral("Order_ID"))); });
    if (!spots) {
        // Shown again, the tab tries once more.
        markDetailStale();
        return;
    }
    grid::Grid* d = m_detail;
    d->setRowCount(int(spots->size()));
    for (int r = 0; r < int(spots->size()); ++r) {
        const ConflictSpot& s = (*spots)[size_t(r)];
        d->setValue(r, QStringLiteral("Daypart_ID"), s.daypartId);
        d->setText(r, QStringLiteral("Start_Time"), conflictClock(s.startTime));
        d->setText(r, QStringLiteral("End_Time"), conflictClock(s.endTime));
        d->setText(r, QStringLiteral("Program_Name"), s.programName);
        d->setText(r, QStringLiteral("Show_Date"), s.showDate);
        d->setText(r, QStringLiteral("Position"), s.position);
        d->setText(r, QStringLiteral("DayOfWeek"), s.dayOfWeek);
        for (int i = 0; i < 5; ++i) {
            d->setText(r, QStringLiteral("c_Field%1").arg(i + 1), s.textFields.value(i));
            d->setValue(r, QStringLiteral("n_Field%1").arg(i + 1), s.numberFields.value(i));
        }
        d->setText(r, QStringLiteral("DMStart_Date"), s.maintainStart);
        d->setText(r, QStringLiteral("DMEnd_Date"), s.maintainEnd);
        d->setText(r, QStringLiteral("Reason"), s.reason);
    }
}

QString ConflictWindow::stateMask(bool hasRows) const
{
    // Filter and Refresh always; Find, Print and read-only with orders listed.
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + x;
}

void ConflictWindow::runCommand(core::ToolbarKey key)
{
    // Print exports the grid of the tab on view.
    if (key == core::ToolbarKey::Print && detailShown()) {
        {
            ui::BusyCursor busy;
            core::ExportGridToExcel(*m_detail, caption(), 1);
        }
        core::WriteLog(programId(), QString(), QStringLiteral("打印"), QString(), this);
        return;
    }
    OutlineListWindow::runCommand(key);
}

void registerConflictWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0505"), [](QWidget* p) { return new ConflictWindow(p); });
}

} // namespace k7::airing
