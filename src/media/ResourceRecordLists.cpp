/*
 * Shows the extension and maintenance records of the chosen medium's slots as a read-only grid
 * list. ResourceRecordList holds the shared flow: fillRows reads rows through the subclass's
 * rowsQuery, New and Open go through runDialog and then afterDialog, and Delete goes through
 * removeRecord. ExtensionList and MaintenanceList each supply their own query, dialog and delete
 * on top of the eleven slot columns. m_afterDelete links deleteRecord to stateMask and is cleared
 * on the next fillRows, so Print stays offered only until the list is read again.
 */
#include "media/ResourceRecordLists.h"

#include "core/StoreCalls.h"
#include "media/ResourceDialogs.h"
#include "media/data/ExtensionStore.h"
#include "media/data/MaintenanceStore.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

namespace k7::media {

using grid::Column;
using grid::twips;

namespace {

const auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The slot columns both lists begin with.
std::vector<Column> slotColumns(int codeWidth, int nameWidth)
{
    // The first two columns are hidden: ID is the key that selectKey and removeRecord read, and
    // Media_Name is also hidden. codeWidth sizes Daypart_ID and nameWidth sizes Program_Name, both
    // in twips.
    return {
        {.key = "ID", .headers = {""}, .width = twips(900), .headerAlignment = kLeft, .hidden = true},
        {.key = "Media_Name", .headers = {"媒体名称"}, .width = twips(1200), .alignment = kLeft, .hidden = true},
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(codeWidth), .alignment = kLeft},
        {.key = "Start_Time", .headers = {"时间段"}, .width = twips(1200), .alignment = Qt::AlignCenter},
        {.key = "Program_Name", .headers = {"节目名称"}, .width = twips(nameWidth), .alignment = kLeft},
        {.key = "Project", .headers = {"项目"}, .width = twips(1200), .alignment = kLeft},
        {.key = "Project_Detail", .headers = {"栏目"}, .width = twips(1200), .alignment = kLeft},
        {.key = "Position", .headers = {"时段位置"}, .width = twips(1005), .alignment = kLeft},
        {.key = "Program_Type", .headers = {"节目类型"}, .width = twips(1200), .alignment = kLeft},
        {.key = "Dayofweek", .headers = {"播出星期"}, .width = twips(1500), .alignment = kLeft},
        {.key = "Start_Date", .headers = {"播出周期"}, .width = twips(1995), .alignment = Qt::AlignCenter},
    };
}

// Each subclass's own columns go after the slot columns. For example, ExtensionList passes two
// columns and gets 11 + 2 = 13 in all.
std::vector<Column> withSlotColumns(int codeWidth, int nameWidth, std::vector<Column> own)
{
    std::vector<Column> all = slotColumns(codeWidth, nameWidth);
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

UserContext currentUser()
{
    return UserContext::fromSession(Session::current());
}

} // namespace

// --- the shared list

ResourceRecordList::ResourceRecordList(QWidget* parent, const QString& objectName, const QString& caption,
                                       const QString& programId, std::vector<grid::Column> columns)
    : ResourceList(parent, objectName, caption, programId, 2715)
{
    // The key column must be ID, because selectKey and removeRecord find rows by the text of that
    // column.
    setListColumns(std::move(columns));
    setKeyColumn(QStringLiteral("ID"));
    setCondition(SqlFragment(kActiveSlotsCondition));
    // Rows are read whole: a header click sorts what is shown.
    grid()->setSortMode(grid::Grid::SortMode::Grid);
}

bool ResourceRecordList::fillRows()
{
    // Cleared on every read, so the Print override set by a delete lasts only until the list is
    // filled again.
    m_afterDelete = false;
    grid::Grid* g = grid();
    // Outdoor media keep no slots; nothing is read.
    if (systemType() == QLatin1String("OD") || mediaId().isEmpty()) {
        g->setRowCount(0);
        return true;
    }
    // The subclass builds the query from mediaId() and the current condition. On a failed select
    // the error is reported and the old rows stay on screen.
    const SqlFragment q = rowsQuery();
    Recordset rs;
    DbError e;
    if (!Session::current().db().select(q.text, q.params, rs, &e)) {
        core::ReportWriteError(this, QStringLiteral("错误"), e);
        return false;
    }
    const bool timeSlots = sellsTimeSlots(systemType());
    // The block lives until the function returns, so both the row-count reset and every setValue
    // below fall inside it.
    grid::Grid::UpdateBlock bulk(g);
    // Dropping to zero rows first means no stale cell from the earlier read survives into the new
    // rows.
    g->setRowCount(0);
    g->setRowCount(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        // Each record is turned into cells keyed by column name, and each cell is written to the
        // column with that key.
        const QHash<QString, QString> cells = resourceListCells(rs.row(r), timeSlots);
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (const int c = g->columnByKey(it.key()); c > 0)
                g->setValue(r, c, it.value());
    }
    return true;
}

QString ResourceRecordList::stateMask(bool hasRows) const
{
    // Each x stands for hasRows. With rows and no delete, the mask is "111011000111". With no rows
    // after a delete, it is "100010000110": the eleventh character stays "1".
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Print stays offered after the last row was deleted.
    const QString print = m_afterDelete ? QStringLiteral("1") : x;
    return QStringLiteral("1") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + print + x;
}

bool ResourceRecordList::selectKey(const QString& key)
{
    // This compares text cell by cell, so the key must match the ID text exactly. The current cell
    // is put on Daypart_ID, a visible column, because ID is hidden.
    const int c = grid()->columnByKey(QStringLiteral("ID"));
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (grid()->text(r, c) == key) {
            grid()->setCurrentCell(r, grid()->columnByKey(QStringLiteral("Daypart_ID")));
            return true;
        }
    }
    return false;
}

void ResourceRecordList::afterDialog(const RecordResult& result)
{
    // Only a dialog that reported a change causes a reread. The reselect runs after the refresh so
    // that it finds the reloaded row.
    if (result.changed)
        refresh();
    if (!result.savedKey.isEmpty())
        selectKey(result.savedKey);
    grid()->setFocus();
}

void ResourceRecordList::newRecord()
{
    afterDialog(runDialog(RecordRequest::newRecord()));
}

void ResourceRecordList::openRecord()
{
    using C = core::ToolbarCommand;
    // The Edit right is checked before the row test, so a user without it gets no message at all.
    if (!allows(C::Edit))
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const QString key = currentKey();
    // The second argument tells the dialog whether the ReadOnly command is allowed for this list.
    RecordResult result = runDialog(RecordRequest::edit(key, allows(C::ReadOnly)));
    // A dialog that saved nothing returns no key. Falling back to the opened key puts the cursor
    // back on the same row after any refresh.
    if (result.savedKey.isEmpty())
        result.savedKey = key;
    afterDialog(result);
}

void ResourceRecordList::deleteRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    // The default answer is No, so pressing Enter does not delete.
    if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    const int row = grid()->currentRow();
    DbError e, logError;
    {
        ui::BusyCursor busy;
        if (!removeRecord(row, &e, &logError)) {
            core::ReportWriteError(this, caption(), e);
            return;
        }
    }
    // A failed log write is reported, but the record is already deleted, so its row is still
    // removed.
    if (logError.isSet())
        ui::critical(this, QStringLiteral("写入日志文件错误"), logError.text);
    grid()->removeRow(row);
    // Set before applyState so that stateMask keeps Print offered even when this was the last row.
    m_afterDelete = true;
    applyState(grid()->rowCount() > 0);
}

void ResourceRecordList::filterConfirmed()
{
    // The columns are set up again, then the subclass is told that this was not the first set-up.
    setupColumns();
    columnsSetUp(false);
}

// --- extensions

ExtensionList::ExtensionList(QWidget* parent)
    : ResourceRecordList(parent, QStringLiteral("frm0204"), QStringLiteral("扩版资源管理"), QStringLiteral("TimeAdd"),
                         withSlotColumns(870, 2145,
                                         {
                                             {.key = "Date", .headers = {"扩版日期"}, .width = twips(1275),
                                              .alignment = Qt::AlignCenter},
                                             {.key = "Length", .headers = {"扩版长度"}, .width = twips(915),
                                              .alignment = Qt::AlignRight | Qt::AlignVCenter},
                                         }))
{
    // The filter offers a single date field on DA.Date.
    setFilterFields(core::FilterFieldTable{core::FilterFieldRow("DA.Date", "扩版日期(YYYYMMDD)", "DATE")}, QStringLiteral("扩版资源查询"));
    start(QStringLiteral("000010000100"));
}

SqlFragment ExtensionList::rowsQuery() const
{
    return ExtensionStore(Session::current().db(), currentUser()).listQuery(mediaId(), condition());
}

RecordResult ExtensionList::runDialog(const RecordRequest& request)
{
    ExtensionDialog dialog(request, this);
    return dialog.run();
}

bool ExtensionList::removeRecord(int row, DbError* error, DbError* logError)
{
    // Both values are read from the row's text. QString::toLongLong gives 0 for empty or
    // non-numeric text.
    const qint64 id = grid()->text(row, QStringLiteral("ID")).toLongLong();
    // Held to the slot the list shows it under.
    const qint64 slot = grid()->text(row, QStringLiteral("Daypart_ID")).toLongLong();
    return ExtensionStore(Session::current().db(), currentUser()).remove(id, slot, error, logError);
}

// --- maintenance periods

MaintenanceList::MaintenanceList(QWidget* parent)
    : ResourceRecordList(parent, QStringLiteral("frm0205"), QStringLiteral("广告时段/版面维护管理"),
                         QStringLiteral("TimeMaintenance"),
                         withSlotColumns(930, 2115,
                                         {
                                             {.key = "MDate", .headers = {"维护周期"}, .width = twips(1995),
                                              .alignment = Qt::AlignCenter},
                                             {.key = "Reason", .headers = {"维护原因"}, .width = twips(2265),
                                              .alignment = kLeft},
                                             {.key = "Remark", .headers = {"备注"}, .width = twips(2325),
                                              .alignment = kLeft},
                                         }))
{
    // The filter offers one text field on DM.Reason, compared with 包含.
    setFilterFields(core::FilterFieldTable{core::FilterFieldRow("DM.Reason", "维护原因", "STRING", {}, {}, "包含")}, QStringLiteral("广告时段/版面维护管理查询"));
    start(QStringLiteral("000010000100"));
}

void MaintenanceList::columnsSetUp(bool first)
{
    // The frozen count is the index of the named column, looked up by key so that it follows moved
    // columns.
    grid()->setFrozenColumns(grid()->columnByKey(first ? QStringLiteral("Dayofweek") : QStringLiteral("Position")));
}

SqlFragment MaintenanceList::rowsQuery() const
{
    return MaintenanceStore(Session::current().db(), currentUser()).listQuery(mediaId(), condition());
}

RecordResult MaintenanceList::runDialog(const RecordRequest& request)
{
    // Unlike ExtensionDialog, this dialog also gets whether the medium's system type sells time
    // slots.
    MaintenanceDialog dialog(request, sellsTimeSlots(systemType()), this);
    return dialog.run();
}

bool MaintenanceList::removeRecord(int row, DbError* error, DbError* logError)
{
    const qint64 id = grid()->text(row, QStringLiteral("ID")).toLongLong();
    // For example, a row with Daypart_ID 12 and Program_Name "News" gives "代号[12] 版面/节目[News]",
    // which is passed to remove with the IDs.
    const QString description = QStringLiteral("代号[%1] 版面/节目[%2]")
                                    .arg(grid()->text(row, QStringLiteral("Daypart_ID")),
                                         grid()->text(row, QStringLiteral("Program_Name")));
    const qint64 slot = grid()->text(row, QStringLiteral("Daypart_ID")).toLongLong();
    return MaintenanceStore(Session::current().db(), currentUser()).remove(id, slot, description, error, logError);
}

} // namespace k7::media
