/*
 * An ad sales detail report that uses its own ConditionBuilderDialog in place of the frame's
 * dialog. Filter opens the builder, keeps its filter SQL in m_condition and then runs the report.
 * query ignores the frame's conditions and reads in two steps: first the rows below a split order
 * key, then the whole statement, appending only the rows past the first part. appendLines turns
 * rows into outlined order groups with subtotal rows, and query closes the grid with a grand total
 * row. firstRowsShown is emitted once by each query that succeeds.
 */
#include "reports/SalesDetailWindow.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "reports/ConditionBuilderDialog.h"
#include "reports/data/ReportConditions.h"

#include <QColor>
#include <QTableView>

namespace k7::reports {

namespace {

ReportSpec detailSpec()
{
    ReportSpec s;
    s.form = QStringLiteral("frm0719");
    s.caption = QStringLiteral("广告销售明细分析统计表");
    s.programId = QStringLiteral("SalesDetailAnalysis");
    s.sortable = true;
    s.print = ReportSpec::Print::GridWithLog;
    // The builder is the window's own: the frame's dialog stays unused.
    s.conditionDialog = false;
    return s;
}

struct DetailColumn {
    const char* key;
    const char* header;
    int width;
    const char* format;  // nullptr: text, left-aligned
};

// The order of this table must match the enum C in appendLines; the static_assert there checks
// only the count. A nullptr format makes a text column, while "" makes a number column shown as it
// stands.
const DetailColumn kDetailColumns[] = {
    {"Order_ID", "订单代号", 1065, nullptr},       {"Project_Code", "项目编号", 1155, nullptr},
    {"Market_Name", "市场", 1080, nullptr},        {"Client_Name", "客户名称", 1575, nullptr},
    {"Product_Name", "产品名称", 1500, nullptr},   {"Media_Name", "媒体", 1365, nullptr},
    {"Vendor_Name", "供应商", 1485, nullptr},      {"Period", "广告周期", 1965, nullptr},
    {"Time", "时间段", 990, nullptr},              {"Program_Name", "节目名称", 1560, nullptr},
    {"PIB", "指定位置", 915, nullptr},             {"Dayofweek", "播出星期", 1260, nullptr},
    {"Material_Name", "版本", 1140, nullptr},      {"Length", "规格", 930, ""},
    {"Price", "客户报价", 1095, "#,###.##"},       {"Discount", "客户折扣", 900, "#,###.###"},
    {"Cost", "客户净价", 1095, "#,###.##"},        {"Price_Media", "媒体报价", 1125, "#,###.##"},
    {"Discount_Media", "媒体折扣", 900, "#,###.###"}, {"Cost_Media", "媒体净价", 1185, "#,###.##"},
    {"Spots", "投放次数", 900, ""},                {"Cost_Total", "客户金额", 1410, "#,###.##"},
    {"Cost_Media1", "媒介金额", 900, "#,###.##"},
};

} // namespace

// m_condition starts from SalesDetailBase, so a Refresh before any Filter reads with the base
// condition. The constructor then overrides the frame's grid settings before openReport runs.
SalesDetailWindow::SalesDetailWindow(QWidget* parent) : ReportWindow(detailSpec(), parent), m_condition(SalesDetailBase())
{
    grid()->setColumnsMovable(true);
    grid()->setStretchLastColumn(true);
    grid()->setSelectionMode(grid::Grid::Selection::Cells);
    openReport();
}

SalesDetailWindow::~SalesDetailWindow() = default;

void SalesDetailWindow::initLayout()
{
    std::vector<grid::Column> cols;
    grid::Column flag;
    flag.key = QStringLiteral("Flag");
    flag.width = grid::twips(900);
    // A hidden Flag column comes first, so the detail columns do not start at column 0;
    // appendLines looks them up by key.
    flag.hidden = true;
    cols.push_back(flag);
    for (const DetailColumn& d : kDetailColumns) {
        const QString key = QLatin1String(d.key), header = QString::fromUtf8(d.header);
        cols.push_back(d.format ? NumberColumn(key, {header}, d.width, QString::fromUtf8(d.format))
                                : ReportColumn(key, {header}, d.width));
    }
    grid()->setHeaderRowCount(1);
    setListColumns(std::move(cols));
    grid()->setOutlineColumn(grid()->columnByKey(QStringLiteral("Order_ID")));
}

void SalesDetailWindow::showBuilder()
{
    // The builder is built on the first Filter and kept until closed().
    if (!m_builder)
        m_builder = std::make_unique<ConditionBuilderDialog>(SalesDetailFields(), SalesDetailBase(),
                                                             QStringLiteral("广告销售明细分析统计表查询"), this);
    // A cancelled builder leaves the previous condition in place and does not run the report.
    if (!m_builder->ask())
        return;
    m_condition = m_builder->filterSql();
    runReport();
}

void SalesDetailWindow::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Filter) {
        showBuilder();
        return;
    }
    ReportWindow::runCommand(key);
}

bool SalesDetailWindow::query(const ReportConditions&)
{
    const auto store = core::SessionStore<SalesDetailStore>();
    // Tax stays off until a builder exists.
    const bool tax = m_builder && m_builder->tax();
    // The first orders come first so that the screen fills at once; the
    // rest follows in a second read.
    const auto split = core::Reported(this, [&] { return store.orderAfter(m_firstOrders); });
    if (!split)
        return false;
    const auto first = core::Reported(this, [&] { return store.rows(m_condition, tax, {.below = *split}); });
    // A refused condition keeps the rows shown before.
    if (!first)
        return false;
    grid::Grid* g = grid();
    Money cost, costMedia;
    {
        grid::Grid::UpdateBlock bulk(g);
        // The old rows are dropped only after the first read has succeeded.
        g->setRowCount(0);
        appendLines(*first, 0, &cost, &costMedia);
    }
    const bool rest = !split->isEmpty();
    if (rest) {
        // Repaints at once so that the first rows show before the slower second read starts.
        if (g->isVisible())
            g->view()->viewport()->repaint();
        emit firstRowsShown();
        // The whole statement again rather than its second part: a range
        // on the order key would take another, slower way through the
        // tables. Its first rows are the ones on screen.
        auto all = core::Reported(this, [&] { return store.rows(m_condition, tax); });
        // Only the rows past the first part are appended. A failed or shorter second read leaves
        // just the first part, and the totals cover only that part.
        if (all && all->size() >= first->size()) {
            grid::Grid::UpdateBlock bulk(g);
            appendLines(*all, first->size(), &cost, &costMedia);
        }
    }
    // The grand total row is added only when there are rows; its sums come from the order
    // subtotals of both appends.
    if (g->rowCount() > 0) {
        grid::Grid::UpdateBlock bulk(g);
        const int r = g->addRow();
        g->setValue(r, QStringLiteral("Order_ID"), QStringLiteral("总计:"));
        g->setValue(r, QStringLiteral("Cost_Total"), cost.shownValue());
        g->setValue(r, QStringLiteral("Cost_Media1"), costMedia.shownValue());
        g->setRowColors(r, QColor(255, 255, 192));
        g->setRowKind(r, grid::RowKind::Total);
        g->setRowData(r, 1);
    }
    if (!rest)
        emit firstRowsShown();
    return true;
}

void SalesDetailWindow::appendLines(const std::vector<SalesDetailRow>& rows, size_t from, Money* cost,
                                    Money* costMedia)
{
    // e.line indexes into the rows passed in, which may be the whole second read, while `from`
    // skips the lines already shown.
    const std::vector<DetailEntry> entries = DetailOutline(rows, from);
    grid::Grid* g = grid();
    // Columns by key, found once: the user may have moved them.
    enum C { Order, Project, Market, Client, Product, Media, Vendor, Period, Time, Program, Pib, Days, Material,
             Length, Price, Discount, Net, PriceMedia, DiscountMedia, NetMedia, Spots, Total, TotalMedia, Count };
    static_assert(std::size(kDetailColumns) == Count);
    int at[Count];
    // Columns are found by key on every call, because this grid lets the user move them.
    for (int c = 0; c < Count; ++c)
        at[c] = g->columnByKey(QLatin1String(kDetailColumns[c].key));
    const int base = g->rowCount();
    g->setRowCount(base + int(entries.size()));
    const QColor yellow(255, 255, 192);
    const QString subtotal = QStringLiteral("合计:");
    for (int i = 0; i < int(entries.size()); ++i) {
        const DetailEntry& e = entries[size_t(i)];
        const int r = base + i;
        if (e.kind == DetailEntry::Kind::Order) {
            // The subtotal row shows "合计:" in the order column and the order id in the project
            // column.
            g->setValue(r, at[Order], subtotal);
            g->setValue(r, at[Project], e.orderId);
            g->setValue(r, at[Total], e.cost.shownValue());
            g->setValue(r, at[TotalMedia], e.costMedia.shownValue());
            g->setRowColors(r, yellow);
            g->setRowKind(r, grid::RowKind::Subtotal);
            // Order rows and line rows take different outline arguments, 0 and 1, and only order
            // rows feed the running totals.
            g->setRowOutline(r, 0, true);
            *cost += e.cost;
            *costMedia += e.costMedia;
            continue;
        }
        const SalesDetailRow& d = rows[size_t(e.line)];
        g->setRowOutline(r, 1);
        const std::pair<C, const QString*> texts[] = {
            {Order, &d.orderId},     {Project, &d.projectCode}, {Market, &d.marketName}, {Client, &d.clientName},
            {Product, &d.productName}, {Media, &d.mediaName},   {Vendor, &d.vendorName}, {Program, &d.programName},
            {Pib, &d.pib},           {Days, &d.dayofweek},      {Material, &d.materialName}};
        for (const auto& [c, text] : texts)
            g->setValue(r, at[c], *text);
        g->setValue(r, at[Period], DetailPeriod(d.startDate, d.endDate));
        // Shows the time as start and end joined by a dash.
        g->setValue(r, at[Time], QString(d.startTime + QLatin1Char('-') + d.endTime));
        g->setValue(r, at[Length], d.length);
        g->setValue(r, at[Spots], d.spots);
        g->setValue(r, at[Price], d.price);
        // Discounts are held as fractions and shown multiplied by 100, so 0.85 shows as 85.
        g->setValue(r, at[Discount], d.discount * 100);
        g->setValue(r, at[Net], d.priceNet);
        g->setValue(r, at[Total], d.cost.shownValue());
        g->setValue(r, at[PriceMedia], d.priceMedia);
        g->setValue(r, at[DiscountMedia], d.discountMedia * 100);
        g->setValue(r, at[NetMedia], d.priceNetMedia);
        g->setValue(r, at[TotalMedia], d.costMedia.shownValue());
    }
}

void SalesDetailWindow::closed()
{
    // The builder goes with its window; the next opening starts afresh.
    if (m_builder) {
        // end() is called on the builder before it is destroyed.
        m_builder->end();
        m_builder.reset();
    }
    ReportWindow::closed();
}

void registerSalesDetailWindow(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0719"), [](QWidget* p) { return new SalesDetailWindow(p); });
}

} // namespace k7::reports
