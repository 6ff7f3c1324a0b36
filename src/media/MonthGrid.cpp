/*
 * Lays out and fills a month view of dayparts: a narrow leading column, a fixed set of slot
 * columns, then one integer column per day whose key is the date written as eight digits.
 * setupMonthColumns sets the fixed part, setDayColumns swaps in the day columns for a month, and
 * fillMonthGrid writes MonthSlot rows. It matches each slot's per-day lengths to day columns by
 * the day of month at the end of each key. Day columns are told apart from the others only by
 * isDayKey.
 */
#include "media/MonthGrid.h"

#include "media/data/Resources.h"
#include "platform/grid/Grid.h"

namespace k7::media {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {
// A key counts as a day column only when it is exactly eight digits, the form setDayColumns writes
// with yyyyMMdd.
bool isDayKey(const QString& key)
{
    if (key.size() != 8)
        return false;
    for (const QChar c : key)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

std::vector<Column> monthSlotColumns()
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(870), .alignment = left},
        {.key = "Media_Name", .headers = {"媒体名称"}, .width = twips(1200), .alignment = left, .hidden = true},
        {.key = "Start_Time", .headers = {"时间段"}, .width = twips(1200), .alignment = Qt::AlignCenter},
        {.key = "Program_Name", .headers = {"节目名称"}, .width = twips(2055), .alignment = left},
        {.key = "Position", .headers = {"时段位置"}, .width = twips(1065), .alignment = left},
        {.key = "Project", .headers = {"项目"}, .width = twips(1005), .alignment = left},
        {.key = "Project_Detail", .headers = {"栏目"}, .width = twips(1500), .alignment = left},
        {.key = "Program_Type", .headers = {"节目类型"}, .width = twips(1200), .alignment = left},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = twips(1500), .alignment = left},
        {.key = "Start_Date", .headers = {"播出周期"}, .width = twips(2235), .alignment = left},
    };
}

void setupMonthColumns(grid::Grid& grid)
{
    std::vector<Column> cols = monthSlotColumns();
    // A blank 330-twip leading column is put first and made the grid's one fixed column.
    cols.insert(cols.begin(), Column{.key = "", .headers = {""}, .width = twips(330)});
    grid.setColumns(std::move(cols));
    grid.setFixedColumns(1);
}

void setDayColumns(grid::Grid& grid, const std::vector<QDate>& days)
{
    // Walks from the last column back and removes by key, so each removal leaves the columns still
    // to be visited where they were.
    for (int c = grid.columnCount() - 1; c >= 0; --c) {
        const QString key = grid.columnKey(c);
        if (isDayKey(key))
            grid.removeColumn(key);
    }
    for (const QDate& d : days)
        grid.addColumn({.key = d.toString(QStringLiteral("yyyyMMdd")),
                        .headers = {QString::number(d.day())},
                        .width = twips(600),
                        .type = DataType::Integer,
                        .format = QStringLiteral("###0"),
                        .alignment = Qt::AlignRight | Qt::AlignVCenter});
}

void fillMonthGrid(grid::Grid& grid, const std::vector<MonthSlot>& rows)
{
    grid::Grid::UpdateBlock bulk(&grid);
    grid.setRowCount(0);  // nothing of an earlier fill stays
    grid.setRowCount(static_cast<int>(rows.size()));
    const int cId = grid.columnByKey(QStringLiteral("Daypart_ID"));
    const int cMedia = grid.columnByKey(QStringLiteral("Media_Name"));
    const int cTime = grid.columnByKey(QStringLiteral("Start_Time"));
    const int cName = grid.columnByKey(QStringLiteral("Program_Name"));
    const int cPos = grid.columnByKey(QStringLiteral("Position"));
    const int cProject = grid.columnByKey(QStringLiteral("Project"));
    const int cDetail = grid.columnByKey(QStringLiteral("Project_Detail"));
    const int cType = grid.columnByKey(QStringLiteral("Program_Type"));
    const int cWeek = grid.columnByKey(QStringLiteral("Dayofweek"));
    const int cPeriod = grid.columnByKey(QStringLiteral("Start_Date"));
    // Day columns by day of month, wherever they stand.
    int dayColumn[31];
    // -1 marks a day with no column, such as days 30 and 31 in a shorter month.
    for (int& c : dayColumn)
        c = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString key = grid.columnKey(c);
        if (isDayKey(key))
            dayColumn[key.right(2).toInt() - 1] = c;
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const MonthSlot& s = rows[static_cast<size_t>(r)];
        grid.setValue(r, cId, QString::number(s.daypartId));
        grid.setValue(r, cMedia, s.mediaName);
        // The time span is written only for slots flagged as timed; other slots get an empty cell.
        grid.setValue(r, cTime, s.timeSlot ? timeSpan(s.startTime, s.endTime) : QString());
        grid.setValue(r, cName, s.programName);
        grid.setValue(r, cPos, s.position);
        grid.setValue(r, cProject, s.project);
        grid.setValue(r, cDetail, s.projectDetail);
        grid.setValue(r, cType, s.programType);
        grid.setValue(r, cWeek, s.dayofweek);
        grid.setValue(r, cPeriod, periodSpan(s.startDate, s.endDate));
        for (int d = 0; d < 31; ++d) {
            const int len = s.length[static_cast<size_t>(d)];
            // A negative length, or a day with no column, leaves the cell empty, since the row
            // count was reset above.
            if (len >= 0 && dayColumn[d] >= 0)
                grid.setValue(r, dayColumn[d], len);
        }
    }
}

} // namespace k7::media
