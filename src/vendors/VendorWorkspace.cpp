#include "vendors/VendorWorkspace.h"

#include "admin/AdminUi.h"
#include "core/DbHelpers.h"
#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "lists/ListDefinition.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "vendors/VendorDialog.h"
#include "vendors/WeeklyReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::vendors {

using grid::Column;
using grid::DataType;
using grid::twips;

namespace {

Column col(const char* key, const char* header, int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(width);
    c.alignment = align;
    c.editable = false;
    return c;
}

Column hiddenId(int width = 900)
{
    Column c = col("ID", "", width);
    c.hidden = true;
    c.type = DataType::Integer;
    return c;
}

Column amountCol(const char* key, const char* header, int width, const char* format)
{
    Column c = col(key, header, width, Qt::AlignRight | Qt::AlignVCenter);
    c.type = DataType::Number;
    c.format = QString::fromLatin1(format);
    return c;
}

constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

VendorWorkspace::VendorWorkspace(QWidget* parent)
    : dialogs::ListWindow(parent), m_store(Session::current().db(), admin::currentUser())
{
    setObjectName(QStringLiteral("frm0401"));
    setWindowTitle(QStringLiteral("供应商关系管理"));
    setProgramId(QStringLiteral("VRM"));
    Column id = col("Vendor_ID", "", 1815);
    id.hidden = true;
    id.type = DataType::Integer;
    Column name = col("Vendor_Name", "供应商名称", 2670);
    setListColumns({name, id});
    setQuery(SqlFragment(), SqlFragment(QStringLiteral("Where 1=1 ")));
    setOrderBy({{QStringLiteral("Vendor_Name"), QStringLiteral("Vendor_Name")}});
    setKeyColumn(QStringLiteral("Vendor_ID"));
    grid()->setAccessibleName(QStringLiteral("供应商"));

    // Without the lists the filter still works, on typed values.
    auto read = m_store.filterLists();
    if (!read)
        ui::critical(this, QStringLiteral("错误"), read.error().text);
    const VendorFilterLists lists = read ? *read : VendorFilterLists{};
    core::FilterFieldTable fields;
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
    for (const F& d : defs) {
        QStringList f(core::FilterSlotCount);
        f[core::SlotFieldId] = QString::fromLatin1(d.id);
        f[core::SlotFieldName] = QString::fromUtf8(d.caption);
        f[core::SlotFieldType] = QString::fromLatin1(d.type);
        f[core::SlotComboList] = d.combo;
        f[core::SlotSqlHelp] = d.pick;
        f[core::SlotConditionType] = QString::fromUtf8(d.condition);
        fields << f;
    }
    setFilterFields(fields, QStringLiteral("供应商信息查询"));

    // Left: scope, quick search and the list; right: the pages.
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("fraLeft"));
    m_own = new QRadioButton(QStringLiteral("我的供应商"), left);
    m_own->setObjectName(QStringLiteral("optMode_0"));
    m_all = new QRadioButton(QStringLiteral("全部供应商"), left);
    m_all->setObjectName(QStringLiteral("optMode_1"));
    m_own->setChecked(true);
    m_today = new QCheckBox(QStringLiteral("今天需要联系"), left);
    m_today->setObjectName(QStringLiteral("chkToday"));
    m_today->setChecked(true);
    m_field = new QComboBox(left);
    m_field->setObjectName(QStringLiteral("cboFilterName"));
    m_field->setAccessibleName(QStringLiteral("查询项目"));
    m_field->addItems(WorkspaceStore::searchCaptions());
    m_value = new QLineEdit(left);
    m_value->setObjectName(QStringLiteral("txtFieldValue"));
    m_value->setAccessibleName(QStringLiteral("查询内容"));
    m_query = ui::namedButton(left, QStringLiteral("cmdQuery"), QStringLiteral("查询"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_own);
    modes->addWidget(m_all);
    modes->addWidget(m_today);
    modes->addStretch(1);
    auto* search = new QHBoxLayout;
    search->addWidget(m_field);
    search->addWidget(m_value, 1);
    search->addWidget(m_query);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(modes);
    l->addLayout(search);
    layout()->removeWidget(grid());
    l->addWidget(grid(), 1);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    buildInfoPage();
    m_grids[1] = addPageGrid(QStringLiteral("联系人员"), 0,
                             {hiddenId(), col("LinkMan", "姓名", 1425), col("Name1", "英文名", 1185), col("Sex", "性别", 735),
                              [] { Column c = col("Flag", "主联系人", 900, kCentre); c.type = DataType::Boolean; return c; }(),
                              col("Dept", "部门", 1200), col("Title", "职务", 1020), col("Tel_Office", "公司电话", 1260),
                              col("Tel_Home", "移动电话", 1260), col("Mail_Office", "公司邮件", 1410),
                              col("Mail_Private", "其他", 1425), col("OICQ", "OICQ", 1170), col("MSN", "MSN", 1575),
                              col("Remark", "备注", 900)});
    m_grids[2] = addPageGrid(QStringLiteral("联系记录"), 1,
                             {hiddenId(), col("Visit_Date", "联系时间", 1050, kCentre), col("Remark", "联系记录", 5700),
                              col("LinkMan", "对方人员", 900), col("User_ID", "我方人员", 900),
                              col("Visit_Kind", "联系方式", 900), col("Visit_Type", "联系类别", 900)});
    m_grids[3] = addPageGrid(QStringLiteral("相关文档"), 2,
                             {hiddenId(690), col("File_Path", "文件路径", 2355), col("File_Name", "文件名称", 1725),
                              col("File_Type", "文件类型", 1515), col("Create_User", "建立人员", 1410),
                              col("Create_Date", "建立日期", 1335), col("Remark", "备注", 900)});
    m_grids[4] = addPageGrid(QStringLiteral("采购记录"), 3,
                             {col("Purchase_ID", "媒介单号", 1275), col("Order_ID", "客户单号", 1095),
                              col("Order_Month", "订单月份", 900), col("Start_Date", "开始日期", 1080),
                              col("End_Date", "结束日期", 1080), col("Client_Name", "客户名称", 1500),
                              col("Product_Name", "产品名称", 1320), amountCol("Cost_Net", "订单金额", 1320, "#,##0.00"),
                              col("Order_Status", "订单状态", 1080), col("Remark", "备注", 1605)});
    m_grids[5] = addPageGrid(QStringLiteral("付款记录"), 4,
                             {col("Balance_ID", "付款单号", 1290), col("Balance_Date", "付款日期", 1050),
                              amountCol("Cost", "付款金额", 1230, "#,###.##"), col("Pay_Kind", "付款方式", 1230),
                              col("Account_Kind", "记账类型", 1230), col("Pay_User", "经办人员", 945),
                              col("Remark", "备注", 900, kCentre)});
    m_grids[6] = addPageGrid(QStringLiteral("欠款记录"), 5,
                             {hiddenId(), col("Purchase_ID", "订单编号", 1350), col("Order_Month", "订单月份", 1200),
                              col("Order_ID", "客户单号", 1095), col("Deadline", "应付日期", 1110),
                              col("Payment1", "付款项目", 1020), amountCol("Cost_Left", "未付金额", 1080, "#,###.##"),
                              [] { Column c = col("Date_Num", "欠款天数", 900, Qt::AlignRight | Qt::AlignVCenter); c.type = DataType::Integer; return c; }(),
                              col("Pay_Remark", "付款备注", 1800), col("Remark", "订单备注", 1800)});
    m_grids[7] = addPageGrid(QStringLiteral("经手人变更"), 6,
                             {col("User_1", "原属人员", 1980), col("User_2", "现属人员", 1980),
                              col("Change_Date", "变更日期", 1980), col("Remark", "备注", 900)});
    // Amounts follow the user's switch for vendor prices.
    if (!m_store.showsCosts()) {
        for (auto [page, key] : {std::pair{VendorPage::Purchases, "Cost_Net"}, std::pair{VendorPage::Payments, "Cost"},
                                 std::pair{VendorPage::Payables, "Cost_Left"}})
            pageGrid(page)->setColumnHidden(pageGrid(page)->columnByKey(QString::fromLatin1(key)), true);
    }

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(left);
    m_split->addWidget(m_tabs);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({twips(3930), twips(8000)});
    layout()->addWidget(m_split);

    m_reload.fill(true);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { updateToolbarState(); });
    connect(grid(), &grid::Grid::currentCellChanged, this, [this](int row, int) {
        if (m_loading || row == m_lastRow)
            return;
        m_lastRow = row;
        markAll();
        updateToolbarState();
    });
    // A double click on the list opens the vendor, whatever page is shown.
    disconnect(grid(), &grid::Grid::rowDoubleClicked, this, nullptr);
    connect(grid(), &grid::Grid::rowDoubleClicked, this, [this] { openFromList(); });
    // Toggled, not clicked: a screen reader's action checks a button without a click.
    connect(m_own, &QRadioButton::toggled, this, [this] {
        grid()->setFocus();
        if (!m_loading)
            refresh();
    });
    connect(m_today, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(m_query, &QPushButton::clicked, this, [this] { refresh(); });
    connect(m_value, &QLineEdit::returnPressed, this, [this] { refresh(); });
    // The popup's 打印 is the weekly report, governed by the Print right.
    connect(gridMenu(), &QMenu::aboutToShow, this, [this] {
        if (auto* a = gridMenu()->findChild<QAction*>(QStringLiteral("mnuPrint")))
            a->setEnabled(mayPrint());
    });
    load();
    if (Session::current().intDisplayMode == 1)
        clearPages();
}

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
            check->setObjectName(b.n == -1 ? QStringLiteral("chkActive") : QStringLiteral("chkFact"));
            // Shown only: the user cannot tick it.
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            check->setFocusPolicy(Qt::NoFocus);
            (b.n == -1 ? m_active : m_fact) = check;
            g->addWidget(check, row, 3);
        } else {
            auto* label = new QLabel(QString::fromUtf8(b.caption), page);
            label->setObjectName(QStringLiteral("labCaption_%1").arg(b.n));
            QLineEdit* box = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(b.n), label);
            box->setReadOnly(true);
            m_info.insert(QString::fromLatin1(b.column).toLower(), box);
            g->addWidget(label, row, c);
            g->addWidget(box, row, c + 1, 1, b.place == 0 ? 3 : 1);
        }
        if (b.place != 1)
            ++row;
    }
    auto* label = new QLabel(QStringLiteral("备注:"), page);
    label->setObjectName(QStringLiteral("labCaption_21"));
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_21"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setReadOnly(true);
    label->setBuddy(m_remark);
    g->addWidget(label, row, 0);
    g->addWidget(m_remark, row, 1, 1, 3);
    m_tabs->addTab(page, QStringLiteral("供应商信息"));
}

grid::Grid* VendorWorkspace::addPageGrid(const QString& caption, int index, std::vector<Column> columns)
{
    auto* g = new grid::Grid;
    g->setObjectName(QStringLiteral("vsgDetail_%1").arg(index));
    g->setAccessibleName(caption);
    Column head;
    head.width = twips(330);
    head.editable = false;
    columns.insert(columns.begin(), head);
    g->setColumns(std::move(columns));
    g->setFixedColumns(1);
    g->setEditable(false);
    g->setSelectionMode(grid::Grid::Selection::SingleRow);
    g->setSortMode(grid::Grid::SortMode::Grid);
    g->setStretchLastColumn(true);
    connect(g, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            runCommand(core::ToolbarKey::Edit);
    });
    m_tabs->addTab(g, caption);
    return g;
}

grid::Grid* VendorWorkspace::pageGrid(VendorPage page) const
{
    return m_grids.at(static_cast<size_t>(page));
}

VendorPage VendorWorkspace::currentPage() const
{
    return static_cast<VendorPage>(std::max(0, m_tabs->currentIndex()));
}

grid::Grid* VendorWorkspace::currentGrid() const
{
    return pageGrid(currentPage());
}

qint64 VendorWorkspace::selectedVendor() const
{
    return dataRowCurrent() ? currentKey().toLongLong() : 0;
}

int VendorWorkspace::pageRow() const
{
    const grid::Grid* g = currentGrid();
    if (!g)
        return -1;
    const int r = g->currentRow();
    return r >= 0 && r < g->rowCount() && g->rowKind(r) == grid::RowKind::Data ? r : -1;
}

SqlFragment VendorWorkspace::listQuery() const
{
    SqlFragment q = m_store.listQuery(condition(), m_today->isChecked(), m_field->currentIndex(), m_value->text(),
                                      m_own->isChecked());
    if (orderKey().compare(QLatin1String("Vendor_Name"), Qt::CaseInsensitive) == 0)
        q += QStringLiteral(" Order By Vendor_Name") + (orderDescending() ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

bool VendorWorkspace::fillRows()
{
    const QString was = selectedVendor() ? currentKey() : QString();
    m_loading = true;
    const bool ok = dialogs::ListWindow::fillRows();
    if (ok) {
        // The vendor selected before stays selected when it is still listed.
        int row = grid()->rowCount() > 0 ? 0 : -1;
        if (!was.isEmpty()) {
            feed()->fetchAll();
            for (int r = 0; r < grid()->rowCount(); ++r)
                if (grid()->value(r, QStringLiteral("Vendor_ID")).toString() == was) {
                    row = r;
                    break;
                }
        }
        if (row >= 0)
            grid()->setCurrentCell(row, 1);
        m_lastRow = row;
        markAll();
    }
    m_loading = false;
    loadCurrentTab();
    return ok;
}

QString VendorWorkspace::stateMask(bool hasRows) const
{
    const QString r = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    const grid::Grid* g = currentGrid();
    const QString d = g && g->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    switch (currentPage()) {
    case VendorPage::Info:
        return QStringLiteral("1") + r + r + QStringLiteral("01") + r + QStringLiteral("00010") + r;
    case VendorPage::Contacts:
    case VendorPage::Visits:
    case VendorPage::Files:
        return r + d + d + QStringLiteral("01") + d + QStringLiteral("00010") + d;
    default:
        return QStringLiteral("00001") + d + QStringLiteral("00010") + d;
    }
}

void VendorWorkspace::updateToolbarState()
{
    if (m_loading)
        return;
    loadCurrentTab();
    if (Session::current().intDisplayMode == 1 && grid()->rowCount() == 0 && toolbarState() == QLatin1String("000010000100"))
        return;
    applyState(grid()->rowCount() > 0);
}

void VendorWorkspace::markAll()
{
    m_reload.fill(true);
}

void VendorWorkspace::loadCurrentTab()
{
    if (m_loading)
        return;
    ui::BusyCursor busy;
    const qint64 vendor = selectedVendor();
    if (vendor == 0) {
        clearPages();
        return;
    }
    const int i = m_tabs->currentIndex();
    if (i < 0 || !m_reload.at(static_cast<size_t>(i)))
        return;
    if (currentPage() == VendorPage::Info)
        loadInfo(vendor);
    else
        loadPage(currentPage(), vendor);
    m_reload.at(static_cast<size_t>(i)) = false;
}

void VendorWorkspace::loadInfo(qint64 vendor)
{
    auto info = m_store.info(vendor);
    if (!info) {
        // A vendor gone meanwhile leaves the page as it was.
        if (info.error().kind != StoreError::Kind::Missing)
            ui::critical(this, QStringLiteral("错误"), info.error().text);
        return;
    }
    for (auto it = m_info.cbegin(); it != m_info.cend(); ++it)
        it.value()->setText(info->value(it.key()));
    infoBox(QStringLiteral("Create_User"))->setProperty("userId", info->value(QStringLiteral("owner_id")));
    m_remark->setPlainText(info->value(QStringLiteral("remark")));
    m_active->setChecked(info->value(QStringLiteral("is_active")) != QLatin1String("0"));
    m_fact->setChecked(info->value(QStringLiteral("fact")) == QLatin1String("1"));
}

void VendorWorkspace::loadPage(VendorPage page, qint64 vendor)
{
    grid::Grid* g = pageGrid(page);
    auto rows = m_store.page(page, vendor, Session::current().strFlowTitle);
    if (!rows) {
        ui::critical(this, QStringLiteral("错误"), rows.error().text);
        return;
    }
    grid::Grid::UpdateBlock block(g);
    g->setRowCount(0);
    g->setRowCount(static_cast<int>(rows->rows.size()));
    for (int r = 0; r < static_cast<int>(rows->rows.size()); ++r) {
        const auto& values = rows->rows[static_cast<size_t>(r)];
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int c = g->columnByKey(it.key());
            if (c < 0)
                continue;
            if (g->column(c).type == DataType::Boolean)
                g->setChecked(r, c, it.value().toBool());
            else
                g->setValue(r, c, it.value());
        }
    }
    if (rows->hasTotal()) {
        const int t = g->addRow();
        g->setText(t, rows->labelKey, QStringLiteral("合计:"));
        g->setValue(t, rows->amountKey, rows->total);
        g->setRowKind(t, grid::RowKind::Total);
        g->setRowData(t, 1);
        for (int c = 1; c < g->columnCount(); ++c)
            g->setCellColors(t, c, QColor(255, 255, 192));
    }
    if (page == VendorPage::Visits)
        g->fitColumnWidths(g->columnByKey(QStringLiteral("Remark")), g->columnByKey(QStringLiteral("Remark")));
    if (page == VendorPage::Files)
        g->fitColumnWidths(g->columnByKey(QStringLiteral("File_Path")), g->columnByKey(QStringLiteral("File_Path")));
}

void VendorWorkspace::clearPages()
{
    for (QLineEdit* b : std::as_const(m_info))
        b->clear();
    m_remark->clear();
    m_active->setChecked(false);
    m_fact->setChecked(false);
    for (grid::Grid* g : m_grids)
        if (g)
            g->setRowCount(0);
}

void VendorWorkspace::sortedByUser(int column, Qt::SortOrder order)
{
    dialogs::ListWindow::sortedByUser(column, order);
    if (m_loading)
        return;
    // After a sort the current row may hold another vendor.
    m_lastRow = grid()->currentRow();
    markAll();
    updateToolbarState();
}

void VendorWorkspace::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Print) {
        if (mayPrint())
            openWeeklyReport();
        return;
    }
    dialogs::ListWindow::runCommand(key);
}

void VendorWorkspace::keyPressEvent(QKeyEvent* event)
{
    // 打印 is the weekly report, which the toolbar state never offers.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_P) {
        event->accept();
        runCommand(core::ToolbarKey::Print);
        return;
    }
    dialogs::ListWindow::keyPressEvent(event);
}

void VendorWorkspace::openVendor(bool readOnly)
{
    const qint64 vendor = selectedVendor();
    if (vendor == 0)
        return;
    VendorDialog d(RecordRequest::edit(QString::number(vendor), readOnly), this);
    if (d.run().changed)
        refresh();
}

void VendorWorkspace::openFromList()
{
    const bool change = rights().startsWith(QLatin1Char('1'));
    const bool read = rights().size() > 1 && rights().at(1) == QLatin1Char('1');
    if (!change && !read)
        return;
    if (selectedVendor() == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    openVendor(!change);
    grid()->setFocus();
}

void VendorWorkspace::newRecord()
{
    const VendorPage page = currentPage();
    if (page == VendorPage::Info) {
        VendorDialog d(RecordRequest::newRecord(), this);
        if (d.run().changed)
            refresh();
        return;
    }
    const qint64 vendor = selectedVendor();
    if (vendor == 0 || page > VendorPage::Files)
        return;
    const RecordRequest request = RecordRequest::newRecord(QString::number(vendor));
    runPageRecord(page, request);
}

void VendorWorkspace::runPageRecord(VendorPage page, const RecordRequest& request)
{
    const RecordResult r = page == VendorPage::Contacts ? runVendorContact(request, this)
                           : page == VendorPage::Visits ? runVendorVisit(request, this)
                                                        : runVendorFile(request, this);
    if (r.changed) {
        m_reload.at(static_cast<size_t>(page)) = true;
        loadCurrentTab();
        applyState(grid()->rowCount() > 0);
    }
}

void VendorWorkspace::openRecord()
{
    using C = core::ToolbarCommand;
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    const bool readOnly = isReadOnly();
    const VendorPage page = currentPage();
    if (page == VendorPage::Info) {
        openVendor(readOnly);
        return;
    }
    const int row = pageRow();
    if (row < 0 || page > VendorPage::Files)
        return;
    const RecordRequest request = RecordRequest::edit(currentGrid()->value(row, QStringLiteral("ID")).toString(), readOnly);
    runPageRecord(page, request);
}

void VendorWorkspace::deleteRecord()
{
    ui::BusyCursor busy;
    if (selectedVendor() == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    const VendorPage page = currentPage();
    if (page == VendorPage::Info) {
        deleteVendor();
    } else if (page <= VendorPage::Files) {
        const int row = pageRow();
        if (row >= 0)
            deleteOnPage(page, row);
    }
    applyState(grid()->rowCount() > 0);
}

void VendorWorkspace::deleteVendor()
{
    const qint64 vendor = selectedVendor();
    const QString name = grid()->text(grid()->currentRow(), QStringLiteral("Vendor_Name"));
    if (ui::question(this, caption(), QStringLiteral("您确定要删除供应商") + name + QStringLiteral("的信息吗?")) != ui::Answer::Yes)
        return;
    DbError e;
    if (!lists::DeleteRecord(Session::current().db(), QStringLiteral("dt_deleteVendor_withcheck"), vendor, &e)) {
        ui::critical(this, caption(), e.text);
        return;
    }
    core::WriteLog(programId(), QString::number(vendor), QStringLiteral("删除"),
                   QStringLiteral("供应商名称[") + name + QLatin1Char(']'), this);
    m_loading = true;
    grid()->removeRow(grid()->currentRow());
    m_loading = false;
    m_lastRow = grid()->currentRow();
    markAll();
    loadCurrentTab();
}

void VendorWorkspace::deleteOnPage(VendorPage page, int row)
{
    grid::Grid* g = pageGrid(page);
    const qint64 id = g->value(row, QStringLiteral("ID")).toLongLong();
    QString question, description;
    Status done = ok();
    if (page == VendorPage::Contacts) {
        const QString name = g->text(row, QStringLiteral("LinkMan"));
        auto visits = m_store.visitCount(id);
        if (!visits) {
            ui::critical(this, caption(), visits.error().text);
            return;
        }
        question = QStringLiteral("您确定要删除供应商联系人") + name + QStringLiteral("的信息吗?");
        // The contact's records go with it: say how many.
        if (*visits > 0)
            question += QStringLiteral("\n该联系人的%1条联系记录将一并删除。").arg(*visits);
        description = QStringLiteral("联系人员[") + name + QLatin1Char(']');
    } else if (page == VendorPage::Visits) {
        question = QStringLiteral("您确定要删除供应商联系记录信息吗?");
        description = QStringLiteral("联系记录[") + g->text(row, QStringLiteral("Remark")).left(90) + QLatin1Char(']');
    } else {
        const QString name = g->text(row, QStringLiteral("File_Name"));
        question = QStringLiteral("您确定要删除供应商相关文档") + name + QStringLiteral("的信息吗?");
        description = QStringLiteral("相关文档[") + name + QLatin1Char(']');
    }
    if (ui::question(this, caption(), question) != ui::Answer::Yes)
        return;
    done = page == VendorPage::Contacts ? m_store.deleteContact(id)
           : page == VendorPage::Visits ? m_store.deleteVisit(id)
                                        : m_store.deleteFile(id);
    if (!done) {
        ui::critical(this, caption(), done.error().text);
        return;
    }
    core::WriteLog(programId(), QString::number(selectedVendor()), QStringLiteral("删除"), description, this);
    g->removeRow(row);
    if (page == VendorPage::Contacts)
        m_reload.at(static_cast<size_t>(VendorPage::Visits)) = true;
}

void VendorWorkspace::openWeeklyReport()
{
    ui::BusyCursor busy;
    const qint64 vendor = selectedVendor();
    bool printed = false;
    if (vendor == 0) {
        ui::information(this, caption(), QStringLiteral("请选择要打印销售周报的供应商!"));
    } else {
        WeeklyReportDialog d(vendor, this);
        d.exec();
        printed = !d.printedPath().isEmpty();
    }
    grid()->setFocus();
    // Only a report that was made is logged.
    if (printed)
        core::WriteLog(programId(), QString(), QStringLiteral("打印"), QString(), this);
}

} // namespace k7::vendors
