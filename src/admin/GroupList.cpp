/*
 * Lists the user groups in a list window and creates, opens and deletes them. The constructor sets
 * the columns, query, sort keys, key column and filter fields, then calls load(). New and Open run
 * a GroupDialog modally and pass its result to afterDialog, which re-reads the list and reselects
 * the saved group. Delete removes the group through a GroupStore and sets m_afterDelete, which
 * stateMask reads to keep Print offered and fillRows clears on the next fill.
 */
#include "admin/GroupList.h"

#include "admin/GroupDialog.h"
#include "admin/data/GroupStore.h"
#include "core/output/GridExport.h"
#include "core/output/GridSource.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

namespace k7::admin {

namespace {
const QString kCaption = QStringLiteral("用户组管理");
}

GroupList::GroupList(QWidget* parent) : dialogs::ListWindow(parent)
{
    setObjectName(QStringLiteral("frm0806"));
    setWindowTitle(kCaption);
    setProgramId(QStringLiteral("Group"));
    using grid::Column;
    setListColumns({
        {.key = "Group_ID", .headers = {"组代号"}, .width = grid::twips(3015)},
        {.key = "Group_Name", .headers = {"组名称"}, .width = grid::twips(4200)},
        {.key = "Is_Active", .headers = {"是否有效"}, .width = grid::twips(1050), .type = grid::DataType::Boolean,
         .alignment = Qt::AlignCenter},
        {.key = "Remark", .headers = {"描述"}, .width = grid::twips(885)},
    });
    grid()->setAccessibleName(kCaption);
    grid()->setStretchLastColumn(true);
    setQuery(GroupStore::listSelect(), SqlFragment());
    setOrderBy({{"Group_ID", "Group_ID"}, {"Group_Name", "Group_Name"}, {"Is_Active", "Is_Active"}, {"Remark", "Remark"}});
    setOrder(QStringLiteral("Group_ID"));
    setKeyColumn(QStringLiteral("Group_ID"));
    QStringList id = core::FilterFieldRow(QStringLiteral("Group_ID"), QStringLiteral("组代号"), QStringLiteral("STRING"), {},
                                          GroupStore::keyHelp());
    // Setting SlotAllowMulit to "1" lets the group ID filter take several values at once.
    id[core::SlotAllowMulit] = QStringLiteral("1");
    QStringList name = core::FilterFieldRow(QStringLiteral("Group_Name"), QStringLiteral("组名称"), QStringLiteral("STRING"));
    // The name filter accepts an empty value.
    name[core::SlotAllowEmpty] = QStringLiteral("1");
    setFilterFields(core::FilterFieldTable{id, name}, QStringLiteral("用户组查询"));
    load();
}

bool GroupList::fillRows()
{
    // Any refill ends the after-delete state, so Print goes back to following whether rows exist.
    m_afterDelete = false;
    return dialogs::ListWindow::fillRows();
}

QString GroupList::stateMask(bool hasRows) const
{
    const QString x = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    // Print stays offered after the last group was deleted.
    const QString print = m_afterDelete ? QStringLiteral("1") : x;
    // One character per toolbar slot, with '1' meaning offered. With rows the mask is
    // "111011000111" and without rows "100010000100". Right after deleting the last group it is
    // "100010000110", because only the eleventh character comes from `print`.
    return QStringLiteral("1") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + print + x;
}

void GroupList::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Print) {
        // The list's print writes no log row.
        ui::BusyCursor busy;
        // Every row is fetched first, so the export holds the whole list and not only the rows
        // fetched so far.
        feed()->fetchAll();
        core::ExportGridToExcel(*grid(), caption(), 1);
        return;
    }
    dialogs::ListWindow::runCommand(key);
}

bool GroupList::selectGroup(const QString& key)
{
    const int c = grid()->columnByKey(QStringLiteral("Group_ID"));
    // This is a linear scan comparing the Group_ID cell text exactly; it stops at the first match
    // and leaves the current cell alone when nothing matches.
    for (int r = 0; r < grid()->rowCount(); ++r) {
        if (grid()->value(r, c).toString() == key) {
            grid()->setCurrentCell(r, c);
            return true;
        }
    }
    return false;
}

void GroupList::afterDialog(const RecordResult& result)
{
    if (result.changed) {
        // A changed record re-reads the list and fetches every row, so selectGroup can find the
        // saved key even beyond the rows fetched at first.
        refresh();
        feed()->fetchAll();
        selectGroup(result.savedKey);
    }
    // Focus returns to the grid whether or not anything changed.
    grid()->setFocus();
}

void GroupList::newRecord()
{
    GroupDialog dialog(RecordRequest::newRecord(), this);
    afterDialog(dialog.run());
}

void GroupList::openRecord()
{
    using C = core::ToolbarCommand;
    // Either the Edit or the ReadOnly right opens the dialog; with neither, the command silently
    // does nothing.
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    if (!dataRowCurrent()) {
        ui::information(this, kCaption, QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    // The ReadOnly right is passed on as the dialog's read-only flag.
    GroupDialog dialog(RecordRequest::edit(currentKey(), allows(C::ReadOnly)), this);
    afterDialog(dialog.run());
}

void GroupList::deleteRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, kCaption, QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, kCaption, QStringLiteral("您确定要删除该记录吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    // Row, key and name are read before the store call because the grid row is removed only after
    // the delete succeeds.
    const int row = grid()->currentRow();
    const QString key = currentKey();
    const QString name = grid()->value(row, QStringLiteral("Group_Name")).toString();
    // A fresh store on the session database and session user does the delete; the group name goes
    // along with the key.
    GroupStore store(Session::current().db(), UserContext::fromSession(Session::current()));
    DbError e;
    {
        ui::BusyCursor busy;
        if (!store.remove(key, name, &e)) {
            ui::critical(this, kCaption, e.text);
            return;
        }
    }
    // Only the grid row is dropped and the list is not re-read, so applyState is called directly
    // with whether any rows remain.
    grid()->removeRow(row);
    m_afterDelete = true;
    applyState(grid()->rowCount() > 0);
}

} // namespace k7::admin
