#include "clients/ClientWorkspace.h"

#include "admin/AdminUi.h"
#include "clients/ClientDialog.h"
#include "clients/ClientInfoPanel.h"
#include "clients/PartyRecordDialogs.h"
#include "lists/ListHooks.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QScrollArea>

namespace k7::clients {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {

constexpr Qt::Alignment kClientLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kClientRight = Qt::AlignRight | Qt::AlignVCenter;

Column clientCol(const char* key, const char* header, int width, Qt::Alignment align = kClientLeft)
{
    Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(width);
    c.alignment = align;
    c.editable = false;
    return c;
}

Column clientId(int width = 900)
{
    Column c = clientCol("ID", "", width);
    c.hidden = true;
    c.type = DataType::Integer;
    return c;
}

Column clientAmount(const char* key, const char* header, int width, const char* format)
{
    Column c = clientCol(key, header, width, kClientRight);
    c.type = DataType::Number;
    c.format = QString::fromLatin1(format);
    return c;
}

Column clientCheck(const char* key, const char* header, Qt::Alignment align)
{
    Column c = clientCol(key, header, 900, align);
    c.type = DataType::Boolean;
    return c;
}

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
    return t;
}

} // namespace

ClientWorkspace::ClientWorkspace(QWidget* parent)
    : ClientWorkspace(std::make_unique<ClientWorkspaceStore>(Session::current().db(), admin::currentUser()), parent)
{
}

ClientWorkspace::ClientWorkspace(std::unique_ptr<ClientWorkspaceStore> store, QWidget* parent)
    : PartyWorkspace(*store, clientTexts(), parent), m_store(std::move(store))
{
    setObjectName(QStringLiteral("frm0301"));
    setWindowTitle(QStringLiteral("客户关系管理"));
    setProgramId(QStringLiteral("CRM"));

    // Without the lists the filter still works, on typed values.
    auto read = m_store->filterLists();
    if (!read)
        ui::critical(this, QStringLiteral("错误"), read.error().text);
    const ClientFilterLists lists = read ? *read : ClientFilterLists{};
    // The contact times are date and time; the filter compares their
    // "yyyymmdd" text, read the same way on both databases.
    const QString date2 = QStringLiteral("REPLACE(SUBSTR(CAST(Date2 AS VARCHAR(30)), 1, 10), '-', '')");
    const QString date3 = QStringLiteral("REPLACE(SUBSTR(CAST(Date3 AS VARCHAR(30)), 1, 10), '-', '')");
    core::FilterFieldTable fields;
    struct F { QString id; const char* caption; const char* type; QString combo; QString pick; const char* condition; };
    const F defs[] = {
        {QStringLiteral("Company_ID"), "所属公司", "STRING", lists.companies, {}, ""},
        {QStringLiteral("Client_Name"), "客户名称", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Client_Group"), "客户所属集团", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Client_Level"), "客户级别", "STRING", lists.levels, {}, ""},
        {QStringLiteral("Client_Kind"), "客户性质", "STRING", lists.kinds, {}, ""},
        {QStringLiteral("Create_Date"), "登记日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {QStringLiteral("Create_User"), "所属人员", "STRING", QString(), PartyWorkspaceStore::ownerPickQuery(), ""},
        {QStringLiteral("Client_P1"), "客户自定义1", "STRING", lists.p1, {}, ""},
        {QStringLiteral("Client_P2"), "客户自定义2", "STRING", lists.p2, {}, ""},
        {QStringLiteral("Client_P3"), "客户自定义3", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Client_P4"), "客户自定义4", "STRING", QString(), {}, "包含"},
        {QStringLiteral("Is_Active"), "是否有效", "NUMBER", QStringLiteral("  |1|0|"), {}, ""},
        {QStringLiteral("Date1"), "下次联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {date2, "开始联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {date3, "最后联系日期(YYYYMMDD)", "DATE", QString(), {}, ""},
    };
    for (const F& d : defs) {
        QStringList f(core::FilterSlotCount);
        f[core::SlotFieldId] = d.id;
        f[core::SlotFieldName] = QString::fromUtf8(d.caption);
        f[core::SlotFieldType] = QString::fromLatin1(d.type);
        f[core::SlotComboList] = d.combo;
        f[core::SlotSqlHelp] = d.pick;
        f[core::SlotConditionType] = QString::fromUtf8(d.condition);
        fields << f;
    }
    setFilterFields(fields, QStringLiteral("客户信息查询"));

    m_panel = new ClientInfoPanel(true);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrClientInfo"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_panel);
    addInfoTab(scroll, QStringLiteral("客户信息"));
    constexpr Qt::Alignment centre = Qt::AlignCenter;
    addGridTab(QStringLiteral("联系人员"), TabRecord::Contact,
               {clientId(), clientCol("LinkMan", "姓名", 1425), clientCol("Name1", "英文名", 1185),
                clientCol("Sex", "性别", 735), clientCheck("Flag", "主联系人", centre), clientCol("Dept", "部门", 1200),
                clientCol("Title", "职务", 1020), clientCol("Tel_Office", "公司电话", 1260),
                clientCol("Tel_Home", "移动电话", 1260), clientCol("Mail_Office", "公司邮件", 1410),
                clientCol("Mail_Private", "其他", 1425), clientCol("OICQ", "OICQ", 1170), clientCol("MSN", "MSN", 1575),
                clientCol("Remark", "备注", 900)});
    addGridTab(QStringLiteral("销售机会"), TabRecord::Chance,
               {[] { Column c = clientId(); c.headers = {QStringLiteral("ID")}; return c; }(),
                clientCol("Subject", "主题", 1995), clientCol("Chance_Status", "机会状态", 1005),
                clientCol("Chance_Level", "机会级别", 1005), clientCheck("Flag", "已完成", kClientLeft),
                clientCol("Chance_Date", "预计日期", 1200), clientAmount("Cost", "预计金额", 1200, "#,##0.00"),
                clientCol("Chance_Info", "机会描述", 900)},
               QStringLiteral("Chance_Info"));
    addGridTab(QStringLiteral("联系记录"), TabRecord::Visit,
               {clientId(), clientCol("Visit_Date", "联系时间", 1050, centre), clientCol("Remark", "联系记录", 5700),
                clientCol("LinkMan", "对方人员", 900), clientCol("User_ID", "我方人员", 900),
                clientCol("Visit_Kind", "联系方式", 900), clientCol("Visit_Type", "联系类别", 900)},
               QStringLiteral("Remark"));
    addGridTab(QStringLiteral("相关文档"), TabRecord::File,
               {clientId(690), clientCol("File_Path", "文件路径", 3495), clientCol("File_Name", "文件名称", 1725),
                clientCol("File_Type", "文件类型", 1515), clientCol("Create_User", "建立人员", 1410),
                clientCol("Create_Date", "建立日期", 1335), clientCol("Remark", "备注", 900)},
               QStringLiteral("File_Path"));
    addGridTab(QStringLiteral("销售记录"), TabRecord::None,
               {clientCol("Order_ID", "订单编号", 1275), clientCol("Product_Name", "产品名称", 1320),
                clientCol("Start_Date", "开始日期", 1080), clientCol("End_Date", "结束日期", 1080),
                clientCol("AE", "销售人员", 1020), clientAmount("Cost_Net", "订单金额", 1320, "#,##0.00"),
                clientCol("Create_Date", "登记日期", 1080), clientCol("Remark", "备注", 1605),
                clientCol("Pay_Remark", "收款说明", 900)});
    addGridTab(QStringLiteral("收款记录"), TabRecord::None,
               {clientCol("Balance_ID", "入帐单号", 1290), clientCol("Balance_Date", "入帐日期", 1050),
                clientAmount("Cost", "入帐金额", 1230, "#,###.##"), clientAmount("Cost_Balance", "已核销金额", 1230, "#,###.##"),
                clientAmount("Cost_Invoice", "已开票金额", 1230, "#,###.##"), clientCol("Pay_Kind", "付款方式", 945),
                clientCol("Document_No", "凭证号码", 1200), clientCol("Pay_User", "经办人员", 1200),
                clientCol("Remark", "备注", 1530)});
    addGridTab(QStringLiteral("欠款记录"), TabRecord::None,
               {clientId(), clientCol("Order_ID", "订单编号", 1350), clientCol("Product_Name", "产品名称", 1620),
                clientCol("Period", "广告周期", 2070), clientCol("User_Name", "业务人员", 1125),
                clientCol("Deadline", "应收日期", 1110), clientCol("payment1", "付款项目1", 1020),
                clientCol("payment2", "付款项目2", 1020), clientAmount("Cost", "未收金额", 1080, "#,###.##"),
                [] { Column c = clientCol("Date_Num", "欠款天数", 900, kClientRight); c.type = DataType::Integer; return c; }(),
                clientCol("Create_Date", "登记日期", 1065), clientCol("Payment_Remark", "收款备注", 1800),
                clientCol("Remark", "订单备注", 1800)});
    addGridTab(QStringLiteral("经手人变更"), TabRecord::None,
               {clientCol("User_1", "原属人员", 1980), clientCol("User_2", "现属人员", 1980),
                clientCol("Change_Date", "变更日期", 1980), clientCol("Remark", "备注", 900)});
    finish();
}

void ClientWorkspace::loadInfo(qint64 client)
{
    auto info = m_store->info(client);
    if (!info) {
        // A client gone meanwhile leaves the panel as it was.
        if (info.error().kind != StoreError::Kind::Missing)
            ui::critical(this, QStringLiteral("错误"), info.error().text);
        return;
    }
    m_panel->fill(*info);
}

void ClientWorkspace::clearInfo()
{
    m_panel->clear();
}

Result<PageRows> ClientWorkspace::readTab(int tab, qint64 client)
{
    return m_store->page(static_cast<ClientPage>(tab), client);
}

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
    case TabRecord::Chance: {
        // The opportunity dialog is the record dialog of its program.
        const lists::RecordDialog dialog = lists::FindRecordDialog(QStringLiteral("ClientChance"));
        return dialog ? dialog(this, request) : RecordResult{};
    }
    case TabRecord::Visit: {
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

} // namespace k7::clients
