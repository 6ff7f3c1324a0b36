/*
 * Builds the client workspace "客户关系管理" on the shared PartyWorkspace. The constructor sets the
 * filter fields, the read-only info panel and eight grid tabs, then calls finish. The overrides
 * are the hooks the base calls: loadInfo and clearInfo fill or empty the panel, and readTab turns
 * a tab number into a ClientPage read from the store. The dialog hooks open the client dialog, or
 * the record dialog that matches a tab's TabRecord. clientFilterFields is shared with other
 * windows that filter clients, with an alias for joins.
 */
#include "clients/ClientWorkspace.h"

#include "admin/AdminUi.h"
#include "clients/ClientDialog.h"
#include "clients/ClientInfoPanel.h"
#include "clients/PartyRecordDialogs.h"
#include "lists/ListHooks.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"


namespace k7::clients {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {

// Left and right alignment, both centred vertically, used by the check and day-count columns
// below.
constexpr Qt::Alignment kClientLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kClientRight = Qt::AlignRight | Qt::AlignVCenter;

// A check column: a workspace column of width 900 with its type set to Boolean.
Column clientCheck(const char* key, const char* header, Qt::Alignment align)
{
    Column c = workspaceColumn(key, header, 900, align);
    c.type = DataType::Boolean;
    return c;
}

// The words the shared workspace shows for clients: the list header, the captions of the own, all
// and today lists, the party word, and "Client" as the log name.
WorkspaceTexts clientTexts()
{
    WorkspaceTexts t;
    t.listHeader = QStringLiteral("客户名称");
    t.own = QStringLiteral("我的客户");
    t.all = QStringLiteral("全部客户");
    t.today = QStringLiteral("今天需联系客户");
    t.party = QStringLiteral("客户");
    t.partyLog = QStringLiteral("Client");
    // The commands are the toolbar's and their keys only.
    t.popupMenu = false;
    t.listOpensByState = true;
    return t;
}

} // namespace

// Builds one filter row per entry of `defs`, in that order. Combo texts come from
// store.filterLists, and Create_User gets the owner pick query.
core::FilterFieldTable clientFilterFields(QWidget* window, const ClientWorkspaceStore& store, const QString& alias)
{
    // Without the lists the filter still works, on typed values.
    auto read = store.filterLists();
    if (!read)
        ui::critical(window, QStringLiteral("错误"), read.error().text);
    // After a failed read the message has been shown, and empty lists leave those fields to typed
    // values.
    const ClientFilterLists lists = read ? *read : ClientFilterLists{};
    // The contact times are date and time; the filter compares their
    // "yyyymmdd" text, read the same way on both databases.
    const QString date2 = QStringLiteral("REPLACE(SUBSTR(CAST(Date2 AS VARCHAR(30)), 1, 10), '-', '')");
    const QString date3 = QStringLiteral("REPLACE(SUBSTR(CAST(Date3 AS VARCHAR(30)), 1, 10), '-', '')");
    core::FilterFieldTable fields;
    // id is the SQL expression filtered on, combo the drop-down text, pick a query for a picker,
    // and condition an initial comparison ("包含" on the free-text columns).
    struct F { QString id; const char* caption; const char* type; QString combo; QString pick; const char* condition; };
    // The columns that another table of a join may have too carry the alias.
    const F defs[] = {
        {alias + QStringLiteral("Company_ID"), "所属公司", "STRING", lists.companies, {}, ""},
        {alias + QStringLiteral("Client_Name"), "客户名称", "STRING", QString(), {}, "包含"},
        {alias + QStringLiteral("Client_Group"), "客户所属集团", "STRING", QString(), {}, "包含"},
        {alias + QStringLiteral("Client_Level"), "客户级别", "STRING", lists.levels, {}, ""},
        {alias + QStringLiteral("Client_Kind"), "客户性质", "STRING", lists.kinds, {}, ""},
        {alias + QStringLiteral("Create_Date"), "登记日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {alias + QStringLiteral("Create_User"), "所属人员", "STRING", QString(), PartyWorkspaceStore::ownerPickQuery(), ""},
        {QStringLiteral("Client_P1"), "客户自定义1", "STRING", lists.p1, {}, ""},
        {QStringLiteral("Client_P2"), "客户自定义2", "STRING", lists.p2, {}, ""},
        {QStringLiteral("Client_P3"), "客户自定义3", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Client_P4"), "客户自定义4", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Is_Active"), "是否有效", "NUMBER", QStringLiteral("  |1|0|"), {}, ""},
        {QStringLiteral("Date1"), "下次联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {date2, "开始联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {date3, "最后联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
    };
    // Captions and conditions hold Chinese text and are read as UTF-8; the type names are plain
    // ASCII.
    for (const F& d : defs)
        fields << core::FilterFieldRow(d.id, QString::fromUtf8(d.caption), QString::fromLatin1(d.type), d.combo, d.pick,
                                       QString::fromUtf8(d.condition));
    return fields;
}

// The public constructor builds a store over the current session's database and the current user.
ClientWorkspace::ClientWorkspace(QWidget* parent)
    : ClientWorkspace(std::make_unique<ClientWorkspaceStore>(Session::current().db(), admin::currentUser()), parent)
{
}

// The base gets a reference to the store before the unique_ptr is moved into m_store; moving the
// pointer does not move the object, so that reference stays valid for the window's life.
ClientWorkspace::ClientWorkspace(std::unique_ptr<ClientWorkspaceStore> store, QWidget* parent)
    : PartyWorkspace(*store, clientTexts(), parent), m_store(std::move(store))
{
    setObjectName(QStringLiteral("frm0301"));
    setWindowTitle(QStringLiteral("客户关系管理"));
    setProgramId(QStringLiteral("CRM"));

    // An empty alias leaves every column name unprefixed.
    setFilterFields(clientFilterFields(this, *m_store, QString()), QStringLiteral("客户信息查询"));

    // true turns on the pop-up frame for the telephone and fax boxes.
    m_panel = new ClientInfoPanel(true);
    // readTab and pageGrid convert between the base's tab number and ClientPage by a plain cast.
    // The order of the grid tabs below is therefore tied to the order of ClientPage.
    addInfoTab(m_panel->scrolled(), QStringLiteral("客户信息"));
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    // The TabRecord of a tab chooses which dialog runRecordDialog opens and how deleteTabRecord
    // removes a row.
    addGridTab(QStringLiteral("联系人员"), TabRecord::Contact,
               {workspaceKeyColumn(), workspaceColumn("LinkMan", "姓名", 1425), workspaceColumn("Name1", "英文名", 1185),
                workspaceColumn("Sex", "性别", 735), clientCheck("Flag", "主联系人", centre), workspaceColumn("Dept", "部门", 1200),
                workspaceColumn("Title", "职务", 1020), workspaceColumn("Tel_Office", "公司电话", 1260),
                workspaceColumn("Tel_Home", "移动电话", 1260), workspaceColumn("Mail_Office", "公司邮件", 1410),
                workspaceColumn("Mail_Private", "其他", 1425), workspaceColumn("OICQ", "OICQ", 1170), workspaceColumn("MSN", "MSN", 1575),
                workspaceColumn("Remark", "备注", 900)});
    // The key column here is headed "ID" rather than by its default header.
    addGridTab(QStringLiteral("销售机会"), TabRecord::Chance,
               {[] { Column c = workspaceKeyColumn(); c.headers = {QStringLiteral("ID")}; return c; }(),
                workspaceColumn("Subject", "主题", 1995), workspaceColumn("Chance_Status", "机会状态", 1005),
                workspaceColumn("Chance_Level", "机会级别", 1005), clientCheck("Flag", "已完成", kClientLeft),
                workspaceColumn("Chance_Date", "预计日期", 1200), workspaceAmountColumn("Cost", "预计金额", 1200, "#,##0.00"),
                workspaceColumn("Chance_Info", "机会描述", 900)},
               QStringLiteral("Chance_Info"));
    addGridTab(QStringLiteral("联系记录"), TabRecord::Visit,
               {workspaceKeyColumn(), workspaceColumn("Visit_Date", "联系时间", 1050, centre), workspaceColumn("Remark", "联系记录", 5700),
                workspaceColumn("LinkMan", "对方人员", 900), workspaceColumn("User_ID", "我方人员", 900),
                workspaceColumn("Visit_Kind", "联系方式", 900), workspaceColumn("Visit_Type", "联系类别", 900)},
               QStringLiteral("Remark"));
    addGridTab(QStringLiteral("相关文档"), TabRecord::File,
               {workspaceKeyColumn(690), workspaceColumn("File_Path", "文件路径", 3495), workspaceColumn("File_Name", "文件名称", 1725),
                workspaceColumn("File_Type", "文件类型", 1515), workspaceColumn("Create_User", "建立人员", 1410),
                workspaceColumn("Create_Date", "建立日期", 1335), workspaceColumn("Remark", "备注", 900)},
               QStringLiteral("File_Path"));
    // Tabs with TabRecord::None have no record dialog; runRecordDialog returns an empty result for
    // them.
    addGridTab(QStringLiteral("销售记录"), TabRecord::None,
               {workspaceColumn("Order_ID", "订单编号", 1275), workspaceColumn("Product_Name", "产品名称", 1320),
                workspaceColumn("Start_Date", "开始日期", 1080), workspaceColumn("End_Date", "结束日期", 1080),
                workspaceColumn("AE", "销售人员", 1020), workspaceAmountColumn("Cost_Net", "订单金额", 1320, "#,##0.00"),
                workspaceColumn("Create_Date", "登记日期", 1080), workspaceColumn("Remark", "备注", 1605),
                workspaceColumn("Pay_Remark", "收款说明", 900)});
    addGridTab(QStringLiteral("收款记录"), TabRecord::None,
               {workspaceColumn("Balance_ID", "入帐单号", 1290), workspaceColumn("Balance_Date", "入帐日期", 1050),
                workspaceAmountColumn("Cost", "入帐金额", 1230, "#,###.##"), workspaceAmountColumn("Cost_Balance", "已核销金额", 1230, "#,###.##"),
                workspaceAmountColumn("Cost_Invoice", "已开票金额", 1230, "#,###.##"), workspaceColumn("Pay_Kind", "付款方式", 945),
                workspaceColumn("Document_No", "凭证号码", 1200), workspaceColumn("Pay_User", "经办人员", 1200),
                workspaceColumn("Remark", "备注", 1530)});
    // Date_Num is typed Integer and right-aligned, so it is not shown as text.
    addGridTab(QStringLiteral("欠款记录"), TabRecord::None,
               {workspaceKeyColumn(), workspaceColumn("Order_ID", "订单编号", 1350), workspaceColumn("Product_Name", "产品名称", 1620),
                workspaceColumn("Period", "广告周期", 2070), workspaceColumn("User_Name", "业务人员", 1125),
                workspaceColumn("Deadline", "应收日期", 1110), workspaceColumn("payment1", "付款项目1", 1020),
                workspaceColumn("payment2", "付款项目2", 1020), workspaceAmountColumn("Cost", "未收金额", 1080, "#,###.##"),
                [] { Column c = workspaceColumn("Date_Num", "欠款天数", 900, kClientRight); c.type = DataType::Integer; return c; }(),
                workspaceColumn("Create_Date", "登记日期", 1065), workspaceColumn("Payment_Remark", "收款备注", 1800),
                workspaceColumn("Remark", "订单备注", 1800)});
    addGridTab(QStringLiteral("经手人变更"), TabRecord::None,
               {workspaceColumn("User_1", "原属人员", 1980), workspaceColumn("User_2", "现属人员", 1980),
                workspaceColumn("Change_Date", "变更日期", 1980), workspaceColumn("Remark", "备注", 900)});
    finish();
}

// The panel's fillFrom handles a client deleted in the meantime by leaving the panel unchanged,
// and reports a failed read.
void ClientWorkspace::loadInfo(qint64 client)
{
    m_panel->fillFrom(m_store->info(client));
}

// Empties the boxes and the ticks; the panel keeps the owner ID of the last client.
void ClientWorkspace::clearInfo()
{
    m_panel->clear();
}

// The tab number is taken as a ClientPage unchanged; see the note at the tab list.
Result<PageRows> ClientWorkspace::readTab(int tab, qint64 client)
{
    return m_store->page(static_cast<ClientPage>(tab), client);
}

// Runs the client dialog modally and returns its result to the base.
RecordResult ClientWorkspace::runPartyDialog(const RecordRequest& request)
{
    ClientDialog d(request, this);
    return d.run();
}

RecordResult ClientWorkspace::runRecordDialog(TabRecord record, const RecordRequest& request)
{
    switch (record) {
    case TabRecord::Contact: {
        ContactDialog d(clientContactKind(), request, this);
        d.setObjectName(QStringLiteral("frmClientContact"));
        return d.run();
    }
    // The opportunity dialog is looked up by name in the lists registry. When none is registered,
    // the result is empty, as for tabs with no record kind.
    case TabRecord::Chance: {
        // The opportunity dialog is the record dialog of its program.
        const lists::RecordDialog dialog = lists::FindRecordDialog(QStringLiteral("ClientChance"));
        return dialog ? dialog(this, request) : RecordResult{};
    }
    case TabRecord::Visit: {
        // The object name is set after construction, so the dialog carries the client-specific
        // name.
        VisitDialog d(clientVisitKind(), request, 0, this);
        d.setObjectName(QStringLiteral("frmClientVisit"));
        return d.run();
    }
    case TabRecord::File: {
        DocumentDialog d(clientDocumentKind(), request, 0, this);
        d.setObjectName(QStringLiteral("frmClientFile"));
        return d.run();
    }
    default:
        return {};
    }
}

// Opportunities are deleted by the store together with the client from the read; every other
// record kind goes to the base.
Status ClientWorkspace::deleteTabRecord(TabRecord record, qint64 id, const TabRead& read)
{
    return record == TabRecord::Chance ? m_store->deleteChance(id, read.party) : PartyWorkspace::deleteTabRecord(record, id, read);
}

} // namespace k7::clients
