/*
 * A read-only month grid of slot capacity for one medium. A month box and a frozen-column box join
 * the media box. Each refresh rebuilds the day columns for the chosen month before it loads the
 * capacity rows. Column set-up, at the first load and on each change of medium, rebuilds the
 * frozen-column choices from the visible slot columns.
 */
#include "media/ResourceMonthView.h"

#include "core/StoreCalls.h"
#include "media/MonthGrid.h"
#include "media/data/MonthCapacity.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QComboBox>
#include <QDate>

namespace k7::media {

ResourceMonthView::ResourceMonthView(QWidget* parent)
    : ResourceList(parent, QStringLiteral("frm0203"), QStringLiteral("广告资源管理"), QStringLiteral("Source"), 2490)
{
    setKeyColumn(QStringLiteral("Daypart_ID"));
    setListColumns(monthSlotColumns());
    m_monthBox = addQueryBox(QStringLiteral("月份:"), "cboMonth", 1455);
    m_frozenBox = addQueryBox(QStringLiteral("设为固定行:"), "cboFrozenCol", 2040);

    QDate today = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd"));
    if (!today.isValid())
        today = QDate::currentDate();
    m_monthBox->addItems(monthChoices(today));
    // Index 12 of monthChoices is the starting month, and the day columns are set for it before
    // start, so the first load has them.
    m_monthBox->setCurrentIndex(12);
    setDayColumns(*grid(), monthDays(m_monthBox->currentText()));
    connect(m_monthBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!isLoading())
            refresh();
    });
    connect(m_frozenBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_building)
            grid()->setFrozenColumns(m_frozenBox->currentData().toInt());
    });
    // Only Refresh until the user asks for the month.
    start(QStringLiteral("000000000100"));
}

void ResourceMonthView::buildFrozenList()
{
    // m_building keeps the box's own signal from freezing columns while the box is cleared and
    // refilled.
    m_building = true;
    m_frozenBox->clear();
    m_frozenBox->addItem(QStringLiteral("无"), 0);
    grid::Grid* g = grid();
    const int last = g->columnByKey(QStringLiteral("Start_Date"));
    // Column 0 is the row header; the choices run up to Start_Date, skip hidden columns, and each
    // carries its column index.
    for (int c = 1; c <= last; ++c)
        if (!g->isColumnHidden(c))
            m_frozenBox->addItem(g->headerText(0, c), c);
    m_building = false;
    // The last choice is selected, so all visible slot columns freeze by default. setCurrentIndex
    // signals only on a change, so the count is also set directly.
    m_frozenBox->setCurrentIndex(m_frozenBox->count() - 1);
    grid()->setFrozenColumns(m_frozenBox->currentData().toInt());
}

bool ResourceMonthView::fillRows()
{
    grid::Grid* g = grid();
    // The day columns are replaced before the rows are read, so a failed read still leaves the new
    // month's columns.
    setDayColumns(*g, monthDays(m_monthBox->currentText()));
    std::vector<MonthSlot> rows;
    DbError e;
    if (!loadMonthCapacity(Session::current().db(), mediaId(), systemType(), m_monthBox->currentText(), rows, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
        return false;
    }
    fillMonthGrid(*g, rows);
    return true;
}

QString ResourceMonthView::stateMask(bool hasRows) const
{
    const QChar f = hasRows ? QLatin1Char('1') : QLatin1Char('0');
    // hasRows sets positions 6, 11 and 12 of the twelve-character mask: with rows 000001000111,
    // without 000000000100, the same as the start mask.
    return QStringLiteral("00000") + f + QStringLiteral("0001") + f + f;
}

} // namespace k7::media
