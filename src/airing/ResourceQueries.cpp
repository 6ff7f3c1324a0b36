/*
 * Builds the available and occupied resource query windows on an outline list. The constructor
 * sets up the fixed slot columns and opens empty. showConditions asks the ResourceConditions
 * dialog and then refreshes, which runs readList. readList rebuilds one integer column per date
 * and fills one top-level row per slot from the store's slot-day records; each slot row becomes an
 * outline node whose lines readChildren reads on demand. The kind given at construction picks the
 * window names, a few column widths, the filter fields sent and whether a date cell shows free or
 * booked length. exportAll reads every unread slot's lines before writing the grid to a workbook.
 */
#include "airing/ResourceQueries.h"

#include "airing/ResourceConditions.h"
#include "airing/data/Airing.h"
#include "core/StoreCalls.h"
#include "core/output/GridSource.h"
#include "media/ColumnSettingsGrid.h"
#include "media/data/ColumnSettings.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QPalette>

namespace k7::airing {

namespace {

// Text columns align left and numeric ones right, both centred vertically; Length and every date
// column use the right-hand one.
constexpr Qt::Alignment kResourcesLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kResourcesRight = Qt::AlignRight | Qt::AlignVCenter;

// Every column built here is read-only, and its width is given in twips. Date columns come through
// here with an empty key that the caller replaces.
grid::Column resourcesColumn(const char* key, const QString& header, int twips, Qt::Alignment align = kResourcesLeft,
                             bool hidden = false)
{
    grid::Column c;
    c.key = QLatin1String(key);
    c.headers = {header};
    c.width = grid::twips(twips);
    c.alignment = align;
    c.hidden = hidden;
    c.editable = false;
    return c;
}

// A date column's key is its date as yyyymmdd.
bool resourcesIsDateKey(const QString& key)
{
    // Both tests are needed. A fixed key such as Length fails on size, and an eight-character key
    // that is no real calendar day fails the date check.
    return key.size() == 8 && QDate::fromString(key, QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace

// readList gives this colour to the overbooked date cell and to column 0 of that slot's row.
QColor ResourceQueryWindow::overbookedColour()
{
    return QColor(255, 0, 0);
}

// The kind picks the object name, title, program id, condition set and three column widths. The
// condition dialog is created once here and asked again on each Filter.
ResourceQueryWindow::ResourceQueryWindow(ResourceQueryKind kind, QWidget* parent)
    : dialogs::OutlineListWindow(parent), m_kind(kind)
{
    const bool available = kind == ResourceQueryKind::Available;
    setObjectName(available ? QStringLiteral("frm0208") : QStringLiteral("frm0209"));
    setWindowTitle(available ? QStringLiteral("可用资源查询") : QStringLiteral("占用资源查询"));
    setProgramId(available ? QStringLiteral("TimeActive") : QStringLiteral("TimeUse"));
    // Takes the title set just above, so setWindowTitle must come first.
    grid()->setAccessibleName(windowTitle());
    grid()->setObjectName(QStringLiteral("vsgMain"));
    setListColumns({
        resourcesColumn("Collapsed_Flag", QString(), 900, kResourcesLeft, true),
        resourcesColumn("Daypart_ID", QStringLiteral("时段代号"), available ? 915 : 840),
        resourcesColumn("Media_Name", QStringLiteral("媒体名称"), 1200, kResourcesLeft, true),
        resourcesColumn("Start_Time", QStringLiteral("时间段"), 1200, Qt::AlignCenter),
        resourcesColumn("Program_Name", QStringLiteral("节目名称"), available ? 2160 : 2295),
        resourcesColumn("Project", QStringLiteral("项目"), 1200),
        resourcesColumn("Project_Detail", QStringLiteral("栏目"), 1200),
        resourcesColumn("Position", QStringLiteral("时段位置"), 1005),
        resourcesColumn("Program_Type", QStringLiteral("节目类型"), 1200),
        resourcesColumn("Dayofweek", QStringLiteral("播出星期"), 1500),
        resourcesColumn("Length", QStringLiteral("规格"), available ? 870 : 1005, kResourcesRight),
    });
    // columnByKey looks the key up among the columns set just above, so this must follow
    // setListColumns.
    grid()->setOutlineColumn(grid()->columnByKey(QStringLiteral("Daypart_ID")));
    setLogKeyColumn(QStringLiteral("Daypart_ID"));
    m_conditions = new ResourceConditions(available ? ConditionSet::Available : ConditionSet::Occupied, this);
    // Nothing is read before the first confirmed conditions: Filter alone.
    openEmpty();
}

ResourceQueryStore ResourceQueryWindow::store() const
{
    return core::SessionStore<ResourceQueryStore>();
}

// Before the first confirmed conditions, the mask is fixed with only the fifth of twelve flags
// set. Afterwards the sixth and eleventh follow hasRows; with rows the mask is 000011000110.
QString ResourceQueryWindow::stateMask(bool hasRows) const
{
    if (!m_conditions || !m_conditions->loaded())
        return QStringLiteral("000010000000");
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00001") + x + QStringLiteral("0001") + x + QStringLiteral("0");
}

// Filter and Print are handled here, and Refresh, Find and Log go to the outline list. Every other
// key is ignored.
void ResourceQueryWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    switch (key) {
    case K::Filter: showConditions(); break;
    case K::Print: exportAll(); break;
    case K::Refresh:
    case K::Find:
    case K::Log: OutlineListWindow::runCommand(key); break;
    default: break;  // the window only reads
    }
}

void ResourceQueryWindow::showConditions()
{
    // A cancelled dialog leaves the columns and rows as they were.
    if (!m_conditions->ask())
        return;
    // The busy cursor lasts until return, so it covers both the settings read and the refresh.
    ui::BusyCursor busy;
    // The available query sets the columns up before it reads, the occupied
    // one after: both end with the chosen medium's settings on the grid.
    if (m_kind == ResourceQueryKind::Available)
        applyColumnSettings();
    refresh();
    if (m_kind == ResourceQueryKind::Occupied)
        applyColumnSettings();
}

void ResourceQueryWindow::applyColumnSettings()
{
    std::vector<media::ColumnSetting> settings;
    DbError e;
    // Reads the settings stored for the chosen medium type's resource lists. A failed read is
    // reported and leaves the columns as they were.
    if (media::readColumnSettings(Session::current().db(), m_conditions->mediaTypeSys(), media::ResourceGrid::Lists,
                                  settings, &e))
        media::ApplyColumnSettings(*grid(), settings);
    else
        core::ReportReadError(this, e);
    // After the occupied query's settings, read or not, the slot columns
    // through the programme type stay in view (a refresh alone keeps them
    // through the programme).
    if (m_kind == ResourceQueryKind::Occupied) {
        grid::Grid* g = grid();
        // columnByKey gives a grid index, so the fixed columns are taken off and one added to make
        // a count. For example, with one fixed column and Program_Type at index 9, 9 - 1 + 1 = 9
        // columns stay frozen.
        g->setFrozenColumns(g->columnByKey(QStringLiteral("Program_Type")) - g->fixedColumns() + 1);
    }
}

// Takes the dialog's current entries in store form, with dates as yyyyMMdd. Step fields are set
// only when the dialog returns a step. Company, spot type and slot key are sent only for the
// occupied kind. readChildren calls this again, so a slot unfolded later is read with the
// conditions as they stand then.
ResourceFilter ResourceQueryWindow::currentFilter() const
{
    ResourceFilter f;
    f.from = m_conditions->from().toString(QStringLiteral("yyyyMMdd"));
    f.to = m_conditions->to().toString(QStringLiteral("yyyyMMdd"));
    f.mediaId = m_conditions->mediaId();
    f.vendorId = m_conditions->vendorId();
    f.project = m_conditions->project();
    f.projectDetail = m_conditions->projectDetail();
    f.booking = m_conditions->booking();
    f.audit = m_conditions->daypartAudit();
    if (const auto step = m_conditions->step()) {
        f.step = step->number;
        f.stepAndLater = step->andLater;
    }
    if (m_kind == ResourceQueryKind::Occupied) {
        f.companyId = m_conditions->companyId();
        f.spotType = m_conditions->spotType();
        f.slotKey = m_conditions->slotKey();
    }
    return f;
}

// Drops every column right of Length, then adds one column per day from `from` to `to` inclusive.
// Each is headed by its day of the month and keyed by yyyyMMdd, so readList finds a record's
// column by its date string. A range across a month end gives headers such as 30, 31, 1, 2.
void ResourceQueryWindow::rebuildDateColumns(const QString& from, const QString& to)
{
    grid::Grid* g = grid();
    const int last = g->columnByKey(QStringLiteral("Length"));
    // Relies on Length being the last fixed column; each pass removes the current last column.
    while (g->columnCount() - 1 > last)
        g->removeColumn(g->columnKey(g->columnCount() - 1));
    const QDate first = QDate::fromString(from, QStringLiteral("yyyyMMdd"));
    const QDate end = QDate::fromString(to, QStringLiteral("yyyyMMdd"));
    // An invalid `from` adds no column. So does a `to` that is invalid or earlier than `from`.
    for (QDate d = first; d.isValid() && d <= end; d = d.addDays(1)) {
        grid::Column c = resourcesColumn("", QString::number(d.day()), 600, kResourcesRight);
        c.key = d.toString(QStringLiteral("yyyyMMdd"));
        c.type = grid::DataType::Integer;
        c.format = QStringLiteral("###0");
        g->addColumn(c);
    }
    // The slot columns up to the programme stay in view beside the dates.
    g->setFrozenColumns(g->columnByKey(QStringLiteral("Program_Name")) - g->fixedColumns() + 1);
}

bool ResourceQueryWindow::readList()
{
    // Nothing is read before the conditions were first confirmed.
    if (!m_conditions || !m_conditions->loaded())
        return true;
    const ResourceFilter f = currentFilter();
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    // The columns are rebuilt before the read. If the read then fails, the old rows stay under the
    // new period's date columns.
    rebuildDateColumns(f.from, f.to);
    auto days = core::Reported(this, [&] { return store().slotDays(m_kind, f); });
    if (!days) {
        // A refused condition is told like a failed read; the rows stay.
        if (days.error().kind != StoreError::Kind::Database)
            ui::critical(this, QStringLiteral("错误"), days.error().text);
        return true;
    }
    // Rows are cleared only once the read has succeeded.
    g->setRowCount(0);
    std::vector<int> slotRows;
    const QColor red = overbookedColour();
    // Column index 0 is coloured along with each overbooked cell, so the slot row carries one mark
    // however many of its days overflow.
    const int marker = 0;
    for (const ResourceSlotDay& s : *days) {
        // Records are grouped by consecutive daypartId: a new row starts whenever the id differs
        // from the last row's Daypart_ID text. A slot's days therefore have to arrive together; a
        // slot whose days were split by another slot would get two rows.
        if (slotRows.empty() || g->text(slotRows.back(), QStringLiteral("Daypart_ID")) != QString::number(s.daypartId)) {
            const int r = g->rowCount();
            g->setRowCount(r + 1);
            slotRows.push_back(r);
            g->setText(r, QStringLiteral("Daypart_ID"), QString::number(s.daypartId));
            g->setText(r, QStringLiteral("Media_Name"), s.mediaName);
            g->setText(r, QStringLiteral("Start_Time"), clockText(s.startTime) + QLatin1Char('-') + clockText(s.endTime));
            g->setText(r, QStringLiteral("Program_Name"), s.programName);
            g->setText(r, QStringLiteral("Project"), s.project);
            g->setText(r, QStringLiteral("Project_Detail"), s.projectDetail);
            g->setText(r, QStringLiteral("Position"), s.position);
            g->setText(r, QStringLiteral("Program_Type"), s.programType);
            g->setText(r, QStringLiteral("Dayofweek"), s.dayofweek);
            g->setValue(r, QStringLiteral("Length"), s.nominal);
        }
        const int r = slotRows.back();
        // A record dated outside the rebuilt columns is skipped.
        const int c = g->columnByKey(s.date);
        if (c < 0)
            continue;
        // Free length against the day's capacity, or booked length against
        // the slot's nominal length.
        const bool available = m_kind == ResourceQueryKind::Available;
        // Available: capacity 120 and booked 150 shows -30 and turns red. Occupied: nominal 60 and
        // booked 90 shows 90 and turns red, because 60 - 90 < 0.
        g->setValue(r, c, available ? s.capacity - s.booked : s.booked);
        if ((available ? s.capacity : s.nominal) - s.booked < 0) {
            g->setCellColors(r, c, red);
            g->setCellColors(r, marker, red);
        }
    }
    // Nodes are added from the last slot row up, so whatever addNode puts below a row does not
    // shift the indices still to be added.
    for (auto it = slotRows.rbegin(); it != slotRows.rend(); ++it)
        addNode(*it, 0);
    return true;
}

// Inserts the slot's order lines directly below it, one row per run of equal item in store order,
// each row holding that item's lengths per date. It returns the number of rows inserted, or 0 on a
// failed read.
int ResourceQueryWindow::readChildren(int row)
{
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    // Read once until the next query, whatever the read brings.
    g->setText(row, QStringLiteral("Collapsed_Flag"), QStringLiteral("1"));
    // The slot key is parsed back from the row's Daypart_ID text.
    const qint64 slot = g->text(row, QStringLiteral("Daypart_ID")).toLongLong();
    const ResourceFilter f = currentFilter();
    auto lines = core::Reported(this, [&] { return store().lineDays(m_kind, f, slot); });
    if (!lines) {
        if (lines.error().kind != StoreError::Kind::Database)
            ui::critical(this, QStringLiteral("错误"), lines.error().text);
        return 0;
    }
    const QStringList& titles = Session::current().strFlowTitle;
    const QColor face = QApplication::palette().color(QPalette::Button);
    const int level = g->rowLevel(row) + 1;
    int at = row;
    qint64 item = -1;
    // `first` makes the first line start a row even when its item equals the initial -1.
    bool first = true;
    for (const ResourceLineDay& l : *lines) {
        if (first || l.item != item) {
            first = false;
            item = l.item;
            ++at;
            // Rows go in at row+1, row+2 and so on, so they keep store order under the slot.
            g->insertRow(at);
            g->setRowOutline(at, level, false);
            // Every column except index 0 takes the button face colour, which sets line rows apart
            // from slot rows.
            for (int c = 1; c < g->columnCount(); ++c)
                g->setCellColors(at, c, face);
            g->setText(at, QStringLiteral("Program_Name"), l.clientName);
            g->setText(at, QStringLiteral("Project"), l.productName);
            // orderStatus indexes the session's flow titles; a negative or too-large status leaves
            // the text empty.
            g->setText(at, QStringLiteral("Daypart_ID"), l.orderStatus >= 0 && l.orderStatus < titles.size()
                                                             ? titles.at(l.orderStatus)
                                                             : QString());
        }
        const int c = g->columnByKey(l.showDate);
        // The key must also be a real date, so a showDate that matched a fixed column key would
        // not be written into that column.
        if (c >= 0 && resourcesIsDateKey(l.showDate))
            g->setValue(at, c, l.length);
    }
    // For example, three distinct items move `at` to row+3, so 3 is returned.
    return at - row;
}

void ResourceQueryWindow::exportAll()
{
    const QString text = QStringLiteral("您确定要导出数据吗?") + QLatin1Char('\n') +
                         QStringLiteral("系统需要读取详细资料然后导出 , 需要较长时间!");
    if (ui::question(this, caption(), text, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    ui::BusyCursor busy;
    grid::Grid* g = grid();
    // Bottom up: the lines go in below the slot, the rows above keep their place.
    for (int r = g->rowCount() - 1; r >= 0; --r) {
        // Skips line rows, and also slot rows whose next row is no placeholder, since their lines
        // are already read.
        if (g->rowLevel(r) != 0 || !isPlaceholder(r + 1))
            continue;
        const bool folded = g->isCollapsed(r);
        // The placeholder is removed before the read so the inserted lines take its place. The
        // slot's folding is then put back as it was.
        g->removeRow(r + 1);
        readChildren(r);
        g->setCollapsed(r, folded);
    }
    core::ExportGridToExcel(*g, caption(), 1);
}

} // namespace k7::airing
