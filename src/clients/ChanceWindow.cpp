/*
 * Builds the sales-opportunity workspace on PartyWorkspace: one list row per opportunity, keyed by
 * its hidden "ID" column, with filter fields, a read-only client panel and three grid tabs for
 * quotes, documents and follow-up records. The base drives the overrides below. loadInfo fills the
 * panel for the selected row's client. readTab and tabKey read each tab for the selected
 * opportunity. runRecordDialog and deleteTabRecord route a tab's records to their dialogs and to
 * the store. A new record on a tab is tied to the selected opportunity, and a double click on the
 * list opens that opportunity's own dialog.
 */
#include "clients/ChanceWindow.h"

#include "admin/AdminUi.h"
#include "clients/ChanceDialog.h"
#include "clients/ClientDialog.h"
#include "clients/ClientInfoPanel.h"
#include "clients/ClientWorkspace.h"
#include "clients/PartyRecordDialogs.h"
#include "core/PickCatalogue.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QSplitter>

namespace k7::clients {

namespace {

// Captions and switches read by the workspace base; all six switches are off for this window.
WorkspaceTexts chanceTexts()
{
    WorkspaceTexts t;
    t.listHeader = QStringLiteral("客户名称");
    t.own = QStringLiteral("我的机会");
    t.all = QStringLiteral("全部机会");
    t.today = QStringLiteral("未完成");
    t.party = QStringLiteral("客户");
    t.partyLog = QStringLiteral("Client");
    t.printInState = false;
    t.popupMenu = false;
    t.sortedByName = false;
    t.newOnInfo = false;
    t.listsParties = false;
    t.delEditsSearch = false;
    return t;
}

// A key column of the given width that reads another field, so "ID" and "Client_ID" share the key
// column's settings but hold different values.
grid::Column hiddenKey(const char* key, int width)
{
    grid::Column c = workspaceKeyColumn(width);
    c.key = QString::fromLatin1(key);
    return c;
}

} // namespace

ChanceWindow::ChanceWindow(QWidget* parent)
    : ChanceWindow(std::make_unique<ChanceListStore>(Session::current().db(), admin::currentUser()), parent)
{
}

// The base gets a reference to the store before the pointer is moved into m_store; moving a
// unique_ptr keeps the same object, so that reference stays valid for the window's life.
ChanceWindow::ChanceWindow(std::unique_ptr<ChanceListStore> store, QWidget* parent)
    : PartyWorkspace(*store, chanceTexts(), parent), m_store(std::move(store))
{
    setObjectName(QStringLiteral("frm0308"));
    setWindowTitle(QStringLiteral("销售机会"));
    setProgramId(QStringLiteral("ClientChance"));
    // One row per opportunity: a client with several has several rows.
    setListColumns({hiddenKey("ID", 900), hiddenKey("Client_ID", 1815), workspaceColumn("Subject", "主题", 2325),
                    workspaceColumn("Client_Name", "客户名称", 1665)});
    // The current key is the opportunity's ID, not the client's; selectedChance reads it from
    // here.
    setKeyColumn(QStringLiteral("ID"));
    grid()->setAccessibleName(QStringLiteral("销售机会"));

    // Client filters are qualified with "C." and the opportunity's own fields added below with
    // "H.".
    core::FilterFieldTable fields = clientFilterFields(this, *m_store, QStringLiteral("C."));
    const UserContext user = admin::currentUser();
    fields << core::FilterFieldRow(QStringLiteral("H.Chance_Level"), QStringLiteral("机会级别"), QStringLiteral("STRING"), {},
                                   core::PickQuery(QStringLiteral("ChanceLevel"), user).text);
    fields << core::FilterFieldRow(QStringLiteral("H.Subject"), QStringLiteral("机会主题"), QStringLiteral("STRING"), {}, {},
                                   QStringLiteral("包含"));
    fields << core::FilterFieldRow(QStringLiteral("H.Chance_Status"), QStringLiteral("机会状态"), QStringLiteral("STRING"), {},
                                   core::PickQuery(QStringLiteral("ChanceStatus"), user).text);
    fields << core::FilterFieldRow(QStringLiteral("H.Cost"), QStringLiteral("预计成交金额"), QStringLiteral("NUMBER"));
    // The day the opportunity was entered.
    fields << core::FilterFieldRow(QStringLiteral("H.Create_Date"), QStringLiteral("预计成交日期(YYYYMMDD)"),
                                   QStringLiteral("DATE"));
    setFilterFields(fields, QStringLiteral("客户信息查询"));

    // The panel is built without the phone tip; scrolled() later puts it inside a scroll area for
    // the info tab.
    m_panel = new ClientInfoPanel(false);
    addInfoTab(m_panel->scrolled(), QStringLiteral("客户信息"));
    addGridTab(QStringLiteral("我方报价"), TabRecord::Quote,
               {workspaceKeyColumn(), workspaceColumn("Subject", "主题", 2940), workspaceColumn("Create_Date", "报价时间", 1455),
                workspaceColumn("User_Name", "业务员", 1575), workspaceAmountColumn("Cost", "总金额", 1650, "#,##0.00"),
                workspaceColumn("Remark", "备注", 1590)},
               QStringLiteral("Remark"));
    addGridTab(QStringLiteral("相关文档"), TabRecord::File,
               {workspaceKeyColumn(690), workspaceColumn("File_Path", "文件路径", 2355), workspaceColumn("File_Name", "文件名称", 1725),
                workspaceColumn("File_Type", "文件类型", 1515), workspaceColumn("Create_User", "建立人员", 1410),
                workspaceColumn("Create_Date", "建立日期", 1335), workspaceColumn("Remark", "备注", 900)},
               QStringLiteral("File_Path"), {QStringLiteral("相关文档"), QStringLiteral("相关文档")});
    addGridTab(QStringLiteral("跟进记录"), TabRecord::Visit,
               {workspaceKeyColumn(), workspaceColumn("Visit_Date", "联系时间", 1050, Qt::AlignCenter),
                workspaceColumn("Remark", "联系记录", 4995), workspaceColumn("LinkMan", "对方人员", 900),
                workspaceColumn("User_ID", "我方人员", 900), workspaceColumn("Visit_Kind", "联系方式", 900),
                workspaceColumn("Visit_Type", "联系类别", 900)},
               QStringLiteral("Remark"), {QStringLiteral("跟进记录"), QStringLiteral("跟进记录")});
    finish();
    // Widths are in twips: 4605 for the list side and 8000 for the tabs side.
    splitter()->setSizes({grid::twips(4605), grid::twips(8000)});
}

// Without a selected row this gives 0. A key that is not a number also gives 0, because toLongLong
// fails; for example, key "42" gives 42.
qint64 ChanceWindow::selectedChance() const
{
    return selectedParty() ? currentKey().toLongLong() : 0;
}

// A client that no longer exists leaves the panel as it was, since fillFrom reports only other
// errors.
void ChanceWindow::loadInfo(qint64 client)
{
    m_panel->fillFrom(m_store->info(client));
}

void ChanceWindow::clearInfo()
{
    m_panel->clear();
}

// The tab index is cast to ChancePage unchanged, so the tab numbering must match that enum's
// values; pageGrid relies on the same match.
Result<PageRows> ChanceWindow::readTab(int tab, qint64 chance)
{
    return m_store->chancePage(static_cast<ChancePage>(tab), chance);
}

RecordResult ChanceWindow::runPartyDialog(const RecordRequest& request)
{
    ClientDialog d(request, this);
    return d.run();
}

RecordResult ChanceWindow::runRecordDialog(TabRecord record, const RecordRequest& request)
{
    // A new record belongs to the selected opportunity and its client.
    const qint64 chance = request.isNew() ? selectedChance() : 0;
    // An edited record gets chance 0 and is opened by its own ID.
    switch (record) {
    case TabRecord::Quote: {
        QuoteDialog d(request, chance, this);
        return d.run();
    }
    case TabRecord::File: {
        DocumentDialog d(clientDocumentKind(), request, chance, this);
        d.setObjectName(QStringLiteral("frmClientFile"));
        return d.run();
    }
    case TabRecord::Visit: {
        VisitDialog d(clientVisitKind(), request, chance, this);
        d.setObjectName(QStringLiteral("frmClientVisit"));
        return d.run();
    }
    // Any other record kind opens nothing and gives an empty result.
    default:
        return {};
    }
}

Status ChanceWindow::deleteTabRecord(TabRecord record, qint64 id, const TabRead& read)
{
    // The pages were read for an opportunity (the key) of a client.
    switch (record) {
    // Quotes are deleted by ID and opportunity, while visits and files also pass the client the
    // page was read for.
    case TabRecord::Quote:
        return m_store->deleteQuote(id, read.key);
    case TabRecord::Visit:
        return m_store->deleteVisit(id, read.party, read.key);
    case TabRecord::File:
        return m_store->deleteFile(id, read.party, read.key);
    default:
        return PartyWorkspace::deleteTabRecord(record, id, read);
    }
}

QString ChanceWindow::listReadMask(bool) const
{
    // After a read of the list New and Print stay off whatever tab is shown,
    // until the tab or the row changes; the rows still shown count.
    const QString x = grid()->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Builds a 12-character mask from the list's current row count; the hasRows argument is
    // ignored. With rows it is "011011000101"; with none, "000010000100".
    return QStringLiteral("0") + x + x + QStringLiteral("01") + x + QStringLiteral("00010") + x;
}

void ChanceWindow::openFromList()
{
    using C = core::ToolbarCommand;
    // Open and read-only follow the tab shown.
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    const qint64 chance = selectedChance();
    // Reached when no row is selected or its key is not a number.
    if (chance == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    // The dialog opens read-only when the window is; the list is reloaded only when the dialog
    // reports a change.
    if (openChanceDialog(this, RecordRequest::edit(QString::number(chance), isReadOnly())).changed)
        refresh();
    // Focus returns to the list whether or not anything changed.
    grid()->setFocus();
}

} // namespace k7::clients
