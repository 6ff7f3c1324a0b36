/*
 * Builds frm0505, an order list scoped to the user's clients plus the conflict test from
 * conflictOrderCondition, whose detail grid shows the conflicting spots ConflictStore reads for
 * the current order. The constructor sets the detail columns before load(), so the first
 * loadDetail finds every key it writes. Reads go through core::Reported; a failed read marks the
 * detail stale rather than clearing it, so the next showing of the tab tries again.
 * registerConflictWindows binds the name frm0505 to a factory for this window.
 */
#include "airing/ConflictWindow.h"

#include "airing/data/OrderTabQuery.h"
#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

namespace k7::airing {

namespace {

grid::Column conflictColumn(const QString& key, const QString& header, int twips)
{
    return orderTabDetailColumn(key, header, twips);
}

// The order is an unkeyed centred head column, the slot and programme fields, ten description
// columns, then the maintenance period and its reason. The three date columns share the mask
// "####-##-##".
std::vector<grid::Column> conflictDetailColumns()
{
    const QString day = QStringLiteral("####-##-##");
    std::vector<grid::Column> cols;
    // Empty key and header: loadDetail writes nothing into this column.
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
    // Headers continue the count, so n_Field1 is headed 说明6 and n_Field5 说明10.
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

// The base condition is "Where <client scope> " with a trailing space after the scope.
ConflictWindow::ConflictWindow(QWidget* parent)
    : OrderTabWindow(kConflictProgram, QStringLiteral("广告订单冲突查询"),
                     QStringLiteral("Where ") + orderTabClientScope(UserContext::fromSession(Session::current())) +
                         QStringLiteral(" "),
                     OrderTabLook::Airing, parent)
{
    setObjectName(QStringLiteral("frm0505"));
    setWindowTitle(QStringLiteral("广告冲突管理"));
    // Columns go in before load(), since loading the list can fill the detail by key.
    detailGrid()->setColumns(conflictDetailColumns());
    setPrintRule(false, true, QStringLiteral("输出客户订单冲突报表"));
    load();
}

ConflictStore ConflictWindow::store() const
{
    // A store is made on each call, from the session current at that moment.
    return core::SessionStore<ConflictStore>();
}

SqlFragment ConflictWindow::listCondition() const
{
    return conflictOrderCondition();
}

void ConflictWindow::loadDetail(int row)
{
    grid::Grid* d = detailGrid();
    // An out-of-range row, such as -1 on an empty list, just empties the detail.
    if (row < 0 || row >= grid()->rowCount()) {
        d->setRowCount(0);
        return;
    }
    // Detail settings depend on the current order's media type, read through the store for that
    // type.
    applyDetailSettings(row, [this](const QString& mediaType) { return store().detailSettings(mediaType); });
    auto spots = core::Reported(this, [&] { return store().conflictSpots(grid()->text(row, QStringLiteral("Order_ID"))); });
    if (!spots) {
        // Shown again, the tab tries once more.
        markDetailStale();
        return;
    }
    // The row count is set first, then each row is filled by column key.
    d->setRowCount(int(spots->size()));
    for (int r = 0; r < int(spots->size()); ++r) {
        const ConflictSpot& s = (*spots)[size_t(r)];
        d->setValue(r, QStringLiteral("Daypart_ID"), s.daypartId);
        // Times pass through conflictClock for display; dates go in as text and the column mask
        // formats them.
        d->setText(r, QStringLiteral("Start_Time"), conflictClock(s.startTime));
        d->setText(r, QStringLiteral("End_Time"), conflictClock(s.endTime));
        d->setText(r, QStringLiteral("Program_Name"), s.programName);
        d->setText(r, QStringLiteral("Show_Date"), s.showDate);
        d->setText(r, QStringLiteral("Position"), s.position);
        d->setText(r, QStringLiteral("DayOfWeek"), s.dayOfWeek);
        for (int i = 0; i < 5; ++i) {
            // value(i) gives an empty default when a spot carries fewer than five fields, so
            // missing fields leave blank cells.
            d->setText(r, QStringLiteral("c_Field%1").arg(i + 1), s.textFields.value(i));
            d->setValue(r, QStringLiteral("n_Field%1").arg(i + 1), s.numberFields.value(i));
        }
        d->setText(r, QStringLiteral("DMStart_Date"), s.maintainStart);
        d->setText(r, QStringLiteral("DMEnd_Date"), s.maintainEnd);
        d->setText(r, QStringLiteral("Reason"), s.reason);
    }
}

void registerConflictWindows(core::WindowRegistry& registry)
{
    registry.setWindow(QStringLiteral("frm0505"), [](QWidget* p) { return new ConflictWindow(p); });
}

} // namespace k7::airing
