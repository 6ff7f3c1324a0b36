/*
 * Builds the vendor workspace on the shared party workspace: its texts, the filter fields, a
 * read-only information page and seven grid tabs. It then answers the base's calls for loading
 * that page, reading a tab and opening the vendor and record dialogs. readTab and pageGrid cast a
 * tab position straight to VendorPage, so the information page goes first and the grid tabs follow
 * the enum's order. Data comes from the owned WorkspaceStore, which the base also holds by
 * reference, and Ctrl+P is caught to run the print command.
 */
#include "vendors/VendorWorkspace.h"

#include "admin/AdminUi.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "vendors/VendorDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace k7::vendors {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {

// Shared alignment for the centred columns, such as the main-contact flag and the contact time.
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

namespace {

// The captions and switches the party workspace takes for vendors in place of its client wording.
clients::WorkspaceTexts vendorTexts()
{
    clients::WorkspaceTexts t;
    t.listHeader = QStringLiteral("供应商名称");
    t.own = QStringLiteral("我的供应商");
    t.all = QStringLiteral("全部供应商");
    t.today = QStringLiteral("今天需要联系");
    t.party = QStringLiteral("供应商");
    t.partyLog = QStringLiteral("VRM");
    t.sayVisitCount = true;
    // 打印 follows the Print right, not the rows.
    t.printInState = false;
    // The vendor list keeps the order it always had until a header click.
    t.sortedByName = false;
    return t;
}

} // namespace

// Opens a store on the session's database for the current admin user and hands it to the private
// constructor, which takes ownership.
VendorWorkspace::VendorWorkspace(QWidget* parent)
    : VendorWorkspace(std::make_unique<WorkspaceStore>(Session::current().db(), admin::currentUser()), parent)
{
}

// The base gets a reference to the store before m_store takes the pointer. The reference stays
// valid because moving a unique_ptr leaves the heap object where it is, and m_store then keeps it
// alive as long as the workspace.
VendorWorkspace::VendorWorkspace(std::unique_ptr<WorkspaceStore> store, QWidget* parent)
    : clients::PartyWorkspace(*store, vendorTexts(), parent), m_store(std::move(store))
{
    setObjectName(QStringLiteral("frm0401"));
    setWindowTitle(QStringLiteral("供应商关系管理"));
    setProgramId(QStringLiteral("VRM"));

    // Without the lists the filter still works, on typed values.
    auto read = m_store->filterLists();
    // A failed read is reported, and the combos fall back to empty lists, so the workspace still
    // opens.
    if (!read)
        ui::critical(this, QStringLiteral("错误"), read.error().text);
    const VendorFilterLists lists = read ? *read : VendorFilterLists{};
    core::FilterFieldTable fields;
    // Each entry is field id, caption, data type, combo-list text, pick-list query and default
    // condition. The char literals are converted below: ids and types as Latin-1, captions and
    // conditions as UTF-8.
    struct F { const char* id; const char* caption; const char* type; QString combo; QString pick; const char* condition; };
    const F defs[] = {
        {"Company_ID", "所属公司", "STRING", lists.companies, {}, ""},
        {"Vendor_Name", "供应商名称", "STRING", QString(), {}, "包含"},
        {"Vendor_Group", "供应商所属集团", "STRING", QString(), {}, "包含"},
        {"Vendor_Level", "供应商级别", "STRING", lists.levels, {}, ""},
        {"Vendor_Type", "供应商性质", "STRING", lists.types, {}, ""},
        {"Create_Date", "登记日期(YYYYMMDD)", "DATE", QString(), {}, ""},
        {"Create_User", "所属人员", "STRING", QString(), WorkspaceStore::ownerPickQuery(), ""},
        {"Is_Active", "是否有效", "NUMBER", QStringLiteral("  |1|0|"), {}, ""},
    };
    for (const F& d : defs)
        fields << core::FilterFieldRow(QString::fromLatin1(d.id), QString::fromUtf8(d.caption),
                                       QString::fromLatin1(d.type), d.combo, d.pick, QString::fromUtf8(d.condition));
    setFilterFields(fields, QStringLiteral("供应商信息查询"));

    // Built before the grid tabs, in line with VendorPage::Info being first. The addGridTab calls
    // below keep the enum's order, Contacts through OwnerChanges, because tab indexes are cast
    // straight to VendorPage.
    buildInfoPage();
    // Column keys must match the keys page() puts. Flag is typed Boolean because page() fills it
    // with a bool, and Tel_Home is filled from the table's Tel_House column.
    addGridTab(QStringLiteral("联系人员"), clients::TabRecord::Contact,
                             {clients::workspaceKeyColumn(), clients::workspaceColumn("LinkMan", "姓名", 1425), clients::workspaceColumn("Name1", "英文名", 1185), clients::workspaceColumn("Sex", "性别", 735),
                              [] { Column c = clients::workspaceColumn("Flag", "主联系人", 900, kCentre); c.type = DataType::Boolean; return c; }(),
                              clients::workspaceColumn("Dept", "部门", 1200), clients::workspaceColumn("Title", "职务", 1020), clients::workspaceColumn("Tel_Office", "公司电话", 1260),
                              clients::workspaceColumn("Tel_Home", "移动电话", 1260), clients::workspaceColumn("Mail_Office", "公司邮件", 1410),
                              clients::workspaceColumn("Mail_Private", "其他", 1425), clients::workspaceColumn("OICQ", "OICQ", 1170), clients::workspaceColumn("MSN", "MSN", 1575),
                              clients::workspaceColumn("Remark", "备注", 900)});
    // The LinkMan column shows the contact person's name, which page() joins in from sms_Contact,
    // not the stored contact key.
    addGridTab(QStringLiteral("联系记录"), clients::TabRecord::Visit,
                             {clients::workspaceKeyColumn(), clients::workspaceColumn("Visit_Date", "联系时间", 1050, kCentre), clients::workspaceColumn("Remark", "联系记录", 5700),
                              clients::workspaceColumn("LinkMan", "对方人员", 900), clients::workspaceColumn("User_ID", "我方人员", 900),
                              clients::workspaceColumn("Visit_Kind", "联系方式", 900), clients::workspaceColumn("Visit_Type", "联系类别", 900)},
               QStringLiteral("Remark"));
    addGridTab(QStringLiteral("相关文档"), clients::TabRecord::File,
                             {clients::workspaceKeyColumn(690), clients::workspaceColumn("File_Path", "文件路径", 2355), clients::workspaceColumn("File_Name", "文件名称", 1725),
                              clients::workspaceColumn("File_Type", "文件类型", 1515), clients::workspaceColumn("Create_User", "建立人员", 1410),
                              clients::workspaceColumn("Create_Date", "建立日期", 1335), clients::workspaceColumn("Remark", "备注", 900)},
               QStringLiteral("File_Path"));
    // This tab and the ones after it have TabRecord::None, so runRecordDialog opens no dialog for
    // them. Their amount columns get a number only when the user may see vendor costs; otherwise
    // they get an empty value.
    addGridTab(QStringLiteral("采购记录"), clients::TabRecord::None,
                             {clients::workspaceColumn("Purchase_ID", "媒介单号", 1275), clients::workspaceColumn("Order_ID", "客户单号", 1095),
                              clients::workspaceColumn("Order_Month", "订单月份", 900), clients::workspaceColumn("Start_Date", "开始日期", 1080),
                              clients::workspaceColumn("End_Date", "结束日期", 1080), clients::workspaceColumn("Client_Name", "客户名称", 1500),
                              clients::workspaceColumn("Product_Name", "产品名称", 1320), clients::workspaceAmountColumn("Cost_Net", "订单金额", 1320, "#,##0.00"),
                              clients::workspaceColumn("Order_Status", "订单状态", 1080), clients::workspaceColumn("Remark", "备注", 1605)});
    addGridTab(QStringLiteral("付款记录"), clients::TabRecord::None,
                             {clients::workspaceColumn("Balance_ID", "付款单号", 1290), clients::workspaceColumn("Balance_Date", "付款日期", 1050),
                              clients::workspaceAmountColumn("Cost", "付款金额", 1230, "#,###.##"), clients::workspaceColumn("Pay_Kind", "付款方式", 1230),
                              clients::workspaceColumn("Account_Kind", "记账类型", 1230), clients::workspaceColumn("Pay_User", "经办人员", 945),
                              clients::workspaceColumn("Remark", "备注", 900, kCentre)});
    // Date_Num is typed Integer and right-aligned because page() fills it with an int rather than
    // text.
    addGridTab(QStringLiteral("欠款记录"), clients::TabRecord::None,
                             {clients::workspaceKeyColumn(), clients::workspaceColumn("Purchase_ID", "订单编号", 1350), clients::workspaceColumn("Order_Month", "订单月份", 1200),
                              clients::workspaceColumn("Order_ID", "客户单号", 1095), clients::workspaceColumn("Deadline", "应付日期", 1110),
                              clients::workspaceColumn("Payment1", "付款项目", 1020), clients::workspaceAmountColumn("Cost_Left", "未付金额", 1080, "#,###.##"),
                              [] { Column c = clients::workspaceColumn("Date_Num", "欠款天数", 900, Qt::AlignRight | Qt::AlignVCenter); c.type = DataType::Integer; return c; }(),
                              clients::workspaceColumn("Pay_Remark", "付款备注", 1800), clients::workspaceColumn("Remark", "订单备注", 1800)});
    addGridTab(QStringLiteral("经手人变更"), clients::TabRecord::None,
                             {clients::workspaceColumn("User_1", "原属人员", 1980), clients::workspaceColumn("User_2", "现属人员", 1980),
                              clients::workspaceColumn("Change_Date", "变更日期", 1980), clients::workspaceColumn("Remark", "备注", 900)});
    finish();
}

// Lays the boxes out on a four-column grid. Place 1 puts the label and box in columns 0–1, place 2
// in columns 2–3, and place 0 stretches the box across columns 1–3. Only place 1 leaves the row
// open, so a left box pairs with the next right one. For example, Vendor_Name fills row 0, while
// Company_ID and Vendor_Group share row 1.
void VendorWorkspace::buildInfoPage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    struct Box { int n; const char* caption; const char* column; int place; };  // place: 0 wide, 1 left, 2 right
    const Box boxes[] = {
        {17, "供应商名称:", "Vendor_Name", 0},       {31, "所属公司:", "Company_ID", 1},
        {22, "供应商集团:", "Vendor_Group", 2},      {18, "注册地址:", "Add_Register", 0},
        {2, "经营地址:", "Add_Invoice", 0},          {3, "邮政编码:", "PostCode", 1},
        {1, "公司网站:", "Web", 2},                  {11, "法人代表:", "Corporation", 1},
        {13, "电子邮件:", "Mail", 2},                {14, "电话号码:", "Tel", 1},
        {12, "传真号码:", "Fax", 2},                 {7, "公司帐号:", "Account_ID", 1},
        {8, "开户名称:", "Account_Name", 2},         {9, "开户银行:", "Bank_Name", 1},
        {10, "营业执照:", "Business_Licence", 2},    {5, "税务登记号:", "Tax_NO", 1},
        {4, "所属人员:*", "Create_User", 2},         {32, "下次联系时间:", "Date1", 1},
        {-1, "是否有效:", "Is_Active", 2},           {25, "供应商级别:", "Vendor_Level", 1},
        {24, "供应商类型:", "Vendor_Type", 2},       {33, "供应商来源:", "Vendor_Source", 0},
        {23, "所属省份:", "Province_Name", 1},       {27, "所属城市:", "City_Name", 2},
        {16, "登记时间:", "Create_Date", 1},         {-2, "事实供应商:", "Fact", 2},
        {15, "开始联系时间:", "Date2", 1},           {6, "最后联系时间:", "Date3", 2},
        {30, "自定义项目1:", "Vendor_P1", 1},        {29, "自定义项目2:", "Vendor_P2", 2},
        {20, "自定义项目3:", "Vendor_P3", 1},        {19, "自定义项目4:", "Vendor_P4", 2},
    };
    int row = 0;
    for (const Box& b : boxes) {
        const int c = b.place == 2 ? 2 : 0;
        if (b.n < 0) {
            auto* check = new QCheckBox(QString::fromUtf8(b.caption), page);
            // A negative n marks a check box: -1 the active box, -2 the fact box. Each lands in
            // column 3 of the row opened by the left box before it. Is_Active follows Date1, so it
            // shares Date1's row and column 2 stays empty.
            check->setObjectName(b.n == -1 ? QStringLiteral("chkActive") : QStringLiteral("chkFact"));
            // Shown only: the user cannot tick it.
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            check->setFocusPolicy(Qt::NoFocus);
            (b.n == -1 ? m_active : m_fact) = check;
            g->addWidget(check, row, 3);
        } else {
            auto* label = new QLabel(QString::fromUtf8(b.caption), page);
            // n only builds the labCaption_n and txtField_n object names; placement follows the
            // array's order.
            label->setObjectName(QStringLiteral("labCaption_%1").arg(b.n));
            QLineEdit* box = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(b.n), label);
            box->setReadOnly(true);
            // Keys are lower-cased so they match the lower-cased keys WorkspaceStore::info
            // returns, and infoBox lower-cases the key it looks up.
            m_info.insert(QString::fromLatin1(b.column).toLower(), box);
            g->addWidget(label, row, c);
            g->addWidget(box, row, c + 1, 1, b.place == 0 ? 3 : 1);
        }
        if (b.place != 1)
            ++row;
    }
    // The remark takes the last row, under all boxes, spanning columns 1–3. Its object names use
    // 21, a number no box in the array uses.
    auto* label = new QLabel(QStringLiteral("备注:"), page);
    label->setObjectName(QStringLiteral("labCaption_21"));
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_21"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setReadOnly(true);
    label->setBuddy(m_remark);
    g->addWidget(label, row, 0);
    g->addWidget(m_remark, row, 1, 1, 3);
    addInfoTab(page, QStringLiteral("供应商信息"));
}

grid::Grid* VendorWorkspace::pageGrid(VendorPage page) const
{
    // The result is right only while the tab index equals the VendorPage value.
    return tabGrid(static_cast<int>(page));
}

// Every box is set from the store's hash. A column the hash lacks leaves its box empty, since
// QHash::value then returns an empty string.
void VendorWorkspace::loadInfo(qint64 vendor)
{
    auto info = store().info(vendor);
    if (!info) {
        // A vendor gone meanwhile leaves the page as it was.
        if (info.error().kind != StoreError::Kind::Missing)
            ui::critical(this, QStringLiteral("错误"), info.error().text);
        return;
    }
    for (auto it = m_info.cbegin(); it != m_info.cend(); ++it)
        it.value()->setText(info->value(it.key()));
    // The Create_User box shows the owner's name, and its userId property keeps the owner's user
    // ID.
    infoBox(QStringLiteral("Create_User"))->setProperty("userId", info->value(QStringLiteral("owner_id")));
    m_remark->setPlainText(info->value(QStringLiteral("remark")));
    // info() always gives "0" or "1" here. An absent is_active would be empty and so tick the box,
    // while an absent fact leaves it unticked.
    m_active->setChecked(info->value(QStringLiteral("is_active")) != QLatin1String("0"));
    m_fact->setChecked(info->value(QStringLiteral("fact")) == QLatin1String("1"));
}

void VendorWorkspace::clearInfo()
{
    for (QLineEdit* b : std::as_const(m_info))
        b->clear();
    m_remark->clear();
    m_active->setChecked(false);
    m_fact->setChecked(false);
}

Result<clients::PageRows> VendorWorkspace::readTab(int tab, qint64 vendor)
{
    // Tab 0 reads Info, which returns no rows; tab 4 reads Purchases. The session's flow titles
    // turn order-status numbers into step titles.
    return m_store->page(static_cast<VendorPage>(tab), vendor, Session::current().strFlowTitle);
}

RecordResult VendorWorkspace::runPartyDialog(const RecordRequest& request)
{
    // The dialog lives on the stack for the call, and its run() result goes back to the base.
    VendorDialog d(request, this);
    return d.run();
}

RecordResult VendorWorkspace::runRecordDialog(clients::TabRecord record, const RecordRequest& request)
{
    // Only the three record kinds open a dialog; None or any other value gives a default
    // RecordResult.
    switch (record) {
    case clients::TabRecord::Contact:
        return runVendorContact(request, this);
    case clients::TabRecord::Visit:
        return runVendorVisit(request, this);
    case clients::TabRecord::File:
        return runVendorFile(request, this);
    default:
        return {};
    }
}

void VendorWorkspace::keyPressEvent(QKeyEvent* event)
{
    // 打印 is the weekly report, which the toolbar state never offers.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    // Only the four listed modifiers are compared, so Ctrl+Shift+P falls through to the base. A
    // keypad flag is masked out and does not matter.
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_P) {
        event->accept();
        runCommand(core::ToolbarKey::Print);
        return;
    }
    // Every other key goes to the base handler.
    clients::PartyWorkspace::keyPressEvent(event);
}

} // namespace k7::vendors
