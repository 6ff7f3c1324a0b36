/*
 * Shows the order list as a single open window with three tabs: the orders with six view options,
 * the purchase orders of the selected order, and its flow log. listQuery builds the query from the
 * user's scope, the filter, the view and the saved sort. The feed's converters and row hook fill
 * the step titles, row colours and the Edit marker, and fillRows restores the selection. Changing
 * the selected order marks the other two tabs stale, and they re-read only when shown. m_loading
 * holds back reloads and stale marking while the window is built or filled. Commands go through
 * store() and the dialogs() seams and reload the list after a success; ShowAiringReminder can open
 * the window on view 4 or 5.
 */
#include "orderlist/OrderListWindow.h"
#include "platform/session/UserContext.h"

#include "dialogs/ListFeed.h"
#include "core/FilterFields.h"
#include "core/Hooks.h"
#include "core/MainFrame.h"
#include "core/PurchaseHooks.h"
#include "core/PurchaseReports.h"
#include "core/Rights.h"
#include "core/WindowRegisters.h"
#include "core/output/SendEmail.h"
#include "output/OutputDialogs.h"
#include "orderlist/OrderAuditDialog.h"
#include "orderlist/data/OrderExtras.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::orderlist {

namespace {

// The one open window, shared by open(), instance() and ShowAiringReminder. QPointer becomes null
// by itself when the window is destroyed, and the destructor and closed() also clear it, so open()
// then builds a new window.
QPointer<OrderListWindow> g_instance;

using grid::twips;

// Every list column is built here. The width is given in twips and converted by twips(), and the
// header is read as UTF-8 so the Chinese captions survive. Each column gets one header row.
grid::Column col(const char* key, const char* header, int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(width);
    c.alignment = align;
    return c;
}

// A hidden column still holds the row's value, and selectedOrder, fillFlowColumns and
// loadPurchases read it by key. Its width only matters if it is ever shown.
grid::Column hidden(const char* key)
{
    grid::Column c = col(key, "", 900);
    c.hidden = true;
    return c;
}

// The mask groups a stored eight-digit date value as four, two and two digits with dashes between
// them.
grid::Column dateCol(const char* key, const char* header, int width)
{
    grid::Column c = col(key, header, width);
    c.format = QStringLiteral("####-##-##");
    return c;
}

// Money is typed as a number so that it sorts and right-aligns as one, and the mask adds thousands
// separators and two decimals. The default width of 1305 twips can be overridden, as the purchase
// grid does with 1275.
grid::Column moneyCol(const char* key, const char* header)
{
    grid::Column c = col(key, header, 1305, Qt::AlignRight | Qt::AlignVCenter);
    c.type = grid::DataType::Number;
    c.format = QStringLiteral("#,###.##");
    return c;
}

// When reading the lists failed, filterFields passes an empty OrderFilterLists, so the status and
// media type fields offer no choices and take typed values. The 销售人员 field takes its help from the
// sales pick query rather than a fixed list.
core::FilterFieldTable filterTable(const OrderFilterLists& lists)
{
    auto field = [](const char* id, const char* name, const char* type, const QString& combo = QString(),
                    const QString& help = QString(), const char* condition = "") {
        return core::FilterFieldRow(QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(type), combo, help,
                                    QString::fromUtf8(condition));
    };
    // The two contract flag fields offer three choices: a blank, 0 and 1.
    const QString flags = QStringLiteral(" |0|1|");
    return {field("O.Order_ID", "订单代号", "STRING"),
            field("O.Group_ID", "排期组号", "STRING"),
            field("C.Client_Name", "客户名称", "STRING", {}, {}, "包含"),
            field("P.Product_Name", "产品名称", "STRING", {}, {}, "包含"),
            field("O.Start_Date", "开始日期(YYYYMMDD)", "DATE"),
            field("O.End_Date", "结束日期(YYYYMMDD)", "DATE"),
            field("O.Order_Status", "订单状态", "NUMBER", lists.steps),
            field("O.Media_Type", "媒体类型", "STRING", lists.mediaTypes),
            field("O.AE", "销售人员", "STRING", {}, OrderFlowStore::salesPickQuery()),
            field("O.Create_Date", "登记日期(YYYYMMDD)", "DATE"),
            field("O.Contract_Flag1", "合同递出", "NUMBER", flags),
            field("O.Contract_Flag2", "合同收到", "NUMBER", flags)};
}

QColor flowColor(qint64 bgr)
{
    // Stored as the program's colour value: red in the low byte; 0 is a step
    // without a colour of its own, which leaves the row as the grid paints it.
    if (bgr == 0)
        return QColor();
    // Red comes from the low byte, green from the next and blue from the third. For example,
    // 0x3366CC gives red 0xCC = 204, green 0x66 = 102 and blue 0x33 = 51.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

// The seams are built once, on the first call, and tests or other code may replace their members.
// Submission runs the audit dialog modally and returns its result, and mail sends a message with a
// fixed subject. The three slots in between start empty, and every use here of vendor, contract
// and group checks them first, so their buttons and commands do nothing until the slots are set.
OrderListWindow::Dialogs& OrderListWindow::dialogs()
{
    static Dialogs d{
        [](QWidget* parent, const QString& orderId, FlowAction action) {
            OrderAuditDialog dialog(orderId, action, parent);
            dialog.exec();
            return dialog.result();
        },
        {},
        {},
        {},
        [](const FlowNotice& n) {
            core::SendEmail(n.mailTo, QStringLiteral("广告订单处理"), n.mailBody, QString(), false, 0, 1);
        }};
    return d;
}

OrderListWindow* OrderListWindow::instance() { return g_instance; }

// When the window already exists, open() only raises it, and the view argument is ignored. A
// reminder's view 4 or 5 therefore does not change an open window.
OrderListWindow* OrderListWindow::open(int view)
{
    if (g_instance) {
        core::BringChildToFront(g_instance);
        return g_instance;
    }
    auto* w = new OrderListWindow(view);
    core::ShowChildWindow(w);
    return w;
}

// A view outside 0 to 5 falls back to 0; for example, open(7) shows the first view, 待处理. The value
// is the index into the six option buttons built below.
OrderListWindow::OrderListWindow(int view, QWidget* parent)
    : dialogs::ListWindow(parent), m_view(static_cast<OrderView>(view >= 0 && view < 6 ? view : 0))
{
    g_instance = this;
    // m_loading stays true until load() finishes. Signals fired during setup, such as current-cell
    // changes and the first option's toggle, therefore neither reload nor mark the tabs stale.
    m_loading = true;
    setObjectName(QStringLiteral("frm0502"));
    setWindowTitle(QStringLiteral("广告订单(合同)管理"));
    setProgramId(QStringLiteral("Order"));
    setKeyColumn(QStringLiteral("Order_ID"));
    const Session& s = Session::current();

    // Eight hidden columns carry the state that the flow and button logic reads. The narrow Edit
    // column shows × for a cancelled order and 锁 for a locked one.
    std::vector<grid::Column> cols{hidden("Group_ID"), hidden("Lock_Status"), hidden("Is_Active"), hidden("Cancel_Status"),
                                   hidden("Audit_User"), hidden("Audit_Count"), hidden("Status"), hidden("Next_Item"),
                                   col("Edit", "", 270, Qt::AlignCenter),
                                   col("Order_ID", "订单编号", 1275), col("Media_Type", "类型", 510),
                                   col("Contract_Type", "销售类型", 840), col("Client_Name", "客户名称", 1545),
                                   col("Product_Name", "产品名称", 1515), col("Market_ID", "投放地区", 1080),
                                   dateCol("Start_Date", "开始日期", 1080), dateCol("End_Date", "结束日期", 1080),
                                   col("AE", "业务人员", 1020), col("Order_Status", "订单状态", 975),
                                   col("User_Name", "办理人员", 1230), moneyCol("Cost_Net", "合同金额"),
                                   moneyCol("Cost_Media", "媒体金额"), dateCol("Contract_Date1", "合同递出日期", 1185),
                                   dateCol("Contract_Date2", "合同收到日期", 1155), dateCol("Create_Date", "登记日期", 1080),
                                   col("Remark", "备注", 1605), col("Order_Remark", "订位说明", 900)};
    // By key: the hidden columns ahead of them move every position.
    for (grid::Column& c : cols) {
        // The client and vendor amounts are shown only when the session allows each of them.
        if (c.key == QLatin1String("Cost_Net"))
            c.hidden = !s.blnCostShowClient;
        else if (c.key == QLatin1String("Cost_Media"))
            c.hidden = !s.blnCostShowVendor;
    }
    setListColumns(std::move(cols));
    grid()->setAccessibleName(QStringLiteral("客户订单"));
    // The leading columns, counted by Client_Name's position, stay frozen while the list scrolls
    // horizontally.
    grid()->setFixedColumns(grid()->columnByKey(QStringLiteral("Client_Name")));
    // The base condition limits the list to the orders within the user's scope. The filter and
    // view conditions are added on each load in listQuery.
    setQuery(SqlFragment(), orderListCondition(orderScope(UserContext::fromSession(Session::current()))));
    setFilterFields(std::nullopt, QStringLiteral("客户订单查询"));

    // When the steps cannot be read, m_steps keeps its default. updateButtons then leaves the
    // lock, vendor and booking buttons off, because it tests m_steps.empty().
    if (auto steps = loadFlowSteps(Session::current().db()))
        m_steps = *steps;
    feed()->setConverter(QStringLiteral("Audit_User"), [](const QVariant& v) { return QVariant(v.toString().toUpper()); });
    // The stored step number is shown as that step's title, looked up in m_steps.
    feed()->setConverter(QStringLiteral("Order_Status"),
                         [this](const QVariant& v) {
                             // A step that cannot be read names none and shows as such.
                             const Held<int> step = storedInt(v);
                             return QVariant(step.isHeld() ? m_steps.title(*step) : Money::unreadText());
                         });
    // The hook runs for each row the feed reads, after the converters, to colour the row and set
    // its Edit marker.
    feed()->setRowHook([this](int row) { fillFlowColumns(row); });
    // Each row costs two sub-selects: smaller batches keep the window answering
    // while the rest is read.
    feed()->setBatch(400);
    // Every cell of a row shows the order's remark as its tooltip, whichever column the pointer is
    // over.
    grid()->setToolTipProvider([this](int row, int) { return grid()->text(row, QStringLiteral("Remark")); });
    // Only a change of order id counts; moving to another cell of the same order does nothing.
    // During loading, fillRows marks both tabs stale itself, so this handler only refreshes the
    // flow button captions.
    connect(grid(), &grid::Grid::currentCellChanged, this, [this](int row, int) {
        const QString id = row >= 0 ? grid()->text(row, QStringLiteral("Order_ID")) : QString();
        if (id != m_lastOrder) {
            m_lastOrder = id;
            if (!m_loading)
                m_purchaseStale = m_flowLogStale = true;
            updateFlowButtons();
        }
    });

    // Layout: the tabs hold the list with its view options, the purchase
    // orders and the flow log; the command buttons stand below.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    // The base class's grid is taken out of its layout and placed in the first tab, above the view
    // options.
    outer->removeWidget(grid());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* orders = new QWidget;
    auto* ordersLayout = new QVBoxLayout(orders);
    ordersLayout->setContentsMargins(0, 0, 0, 0);
    ordersLayout->addWidget(grid());
    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("fraOrder"));
    auto* frameLayout = new QHBoxLayout(frame);
    auto* info = new QLabel(QStringLiteral("显示选项:"));
    info->setObjectName(QStringLiteral("labInfo"));
    frameLayout->addWidget(info);
    // The index of each caption equals the OrderView value it selects, so m_options[i] and view i
    // always match.
    const char* captions[] = {"待处理", "已办理", "全部", "我的订单", "首播订单", "截播订单"};
    for (int i = 0; i < 6; ++i) {
        m_options[i] = new QRadioButton(QString::fromUtf8(captions[i]));
        m_options[i]->setObjectName(QStringLiteral("optMode_%1").arg(i));
        frameLayout->addWidget(m_options[i]);
        // Toggled, not clicked: a screen reader's action checks the button without a click.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // setView checks the button itself, which emits toggled again. By then m_view already
            // equals i, so this test stops the loop.
            if (on && m_view != static_cast<OrderView>(i))
                setView(static_cast<OrderView>(i));
        });
    }
    frameLayout->addStretch();
    // Checking the starting button emits toggled, but m_view already holds that view, so setView
    // does not run twice.
    m_options[static_cast<int>(m_view)]->setChecked(true);
    ordersLayout->addWidget(frame);
    m_tabs->addTab(orders, QStringLiteral("客户订单"));

    m_purchases = new grid::Grid;
    m_purchases->setObjectName(QStringLiteral("vsgPublish"));
    m_purchases->setAccessibleName(QStringLiteral("媒介订单"));
    m_purchases->setEditable(false);
    m_purchases->setSelectionMode(grid::Grid::Selection::SingleRow);
    // The purchase grid's amount is the vendor amount, so it follows the vendor-amount setting
    // rather than the client one.
    grid::Column cost = moneyCol("Cost_Net", "订单金额");
    cost.width = twips(1275);
    cost.hidden = !s.blnCostShowVendor;
    auto flag = [](const char* key, const char* header) {
        grid::Column c = col(key, header, 480, Qt::AlignCenter);
        c.type = grid::DataType::Boolean;
        return c;
    };
    grid::Column monthCol = col("Order_Month", "月份", 960);
    monthCol.format = QStringLiteral("####-##");
    // The first column has no key. loadPurchases writes the lock marker into it by index 0, while
    // the hidden Lock_Status column keeps the raw value.
    m_purchases->setColumns({col("", "", 330, Qt::AlignCenter), hidden("Lock_Status"), col("Purchase_ID", "媒介单号", 1305),
                             monthCol, col("Vendor_Name", "供应商", 2085), dateCol("Start_Date", "开始日期", 1005),
                             dateCol("End_Date", "结束日期", 1035), col("Vendor_No", "媒体合同号", 1770),
                             flag("Booking_Status", "订位"), flag("Material_Status", "材料"), flag("Show_Status", "播证"),
                             cost, col("Pay_Remark", "付款说明", 1905), col("Remark", "备注", 1905)});
    // As in the order list, the columns are frozen up to the vendor name's position.
    m_purchases->setFixedColumns(m_purchases->columnByKey(QStringLiteral("Vendor_Name")));
    connect(m_purchases, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        // A rights string of "0000" grants nothing on purchase orders, so a double-click then
        // opens nothing.
        if (row < 0 || m_purchaseRights == QLatin1String("0000"))
            return;
        core::OpenPurchaseWindow(m_purchases->text(row, QStringLiteral("Purchase_ID")), 0);
    });
    // 报出管理 acts on the purchase row in front.
    connect(m_purchases, &grid::Grid::currentCellChanged, this, [this](int, int) {
        // While the list is loading, the purchase grid's cell changes leave the buttons alone, and
        // fillRows or loadPurchases updates them afterwards.
        if (!m_loading)
            updateButtons();
    });
    m_tabs->addTab(m_purchases, QStringLiteral("媒介订单"));

    auto* log = new QWidget;
    auto* logLayout = new QVBoxLayout(log);
    auto* actedLabel = new QLabel(QStringLiteral("完成流程:"));
    actedLabel->setObjectName(QStringLiteral("labCaption_28"));
    m_actedBy = new QLineEdit;
    m_actedBy->setObjectName(QStringLiteral("txtField_0"));
    m_actedBy->setReadOnly(true);
    actedLabel->setBuddy(m_actedBy);
    auto* logLabel = new QLabel(QStringLiteral("流程记录:"));
    logLabel->setObjectName(QStringLiteral("labCaption_25"));
    m_flowLog = new QPlainTextEdit;
    m_flowLog->setObjectName(QStringLiteral("txtField_1"));
    m_flowLog->setReadOnly(true);
    m_flowLog->setAccessibleName(QStringLiteral("流程记录"));
    logLabel->setBuddy(m_flowLog);
    logLayout->addWidget(actedLabel);
    logLayout->addWidget(m_actedBy);
    logLayout->addWidget(logLabel);
    logLayout->addWidget(m_flowLog, 1);
    m_tabs->addTab(log, QStringLiteral("订单办理"));
    outer->addWidget(m_tabs, 1);

    auto* buttons = new QHBoxLayout;
    // All seven buttons start disabled, and only updateButtons enables them. They are found again
    // by object name through button(), so a renamed entry here must be renamed at each lookup.
    const std::pair<const char*, const char*> specs[] = {{"cmdGroup", "排期组设置"}, {"cmdVendor", "设置供应商"},
                                                         {"cmdBooking", "媒介订单"},   {"cmdLock", "订单锁定"},
                                                         {"cmdReport", "订单统计"},   {"cmdContract", "合同信息"},
                                                         {"cmdPrint", "报出管理"}};
    for (const auto& [name, caption] : specs) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false);
        buttons->addWidget(b);
        m_buttons << b;
    }
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(button(QStringLiteral("cmdGroup")), &QPushButton::clicked, this, &OrderListWindow::editGroup);
    connect(button(QStringLiteral("cmdVendor")), &QPushButton::clicked, this, [this] {
        if (hasSelectedOrder() && dialogs().vendor)
            dialogs().vendor(this, selectedOrder().orderId);
    });
    connect(button(QStringLiteral("cmdBooking")), &QPushButton::clicked, this, &OrderListWindow::generatePurchases);
    connect(button(QStringLiteral("cmdLock")), &QPushButton::clicked, this, &OrderListWindow::toggleLock);
    connect(button(QStringLiteral("cmdContract")), &QPushButton::clicked, this, &OrderListWindow::editContract);
    connect(button(QStringLiteral("cmdPrint")), &QPushButton::clicked, this, [this] { printOutput(); });
    // The popup's "合同信息" follows its button.
    QMenu* menu = gridMenu();
    // The contract action goes just before the auto-size item. If that item is not found, Qt's
    // insertAction with a null action appends it at the end instead.
    QAction* fit = menu->findChild<QAction*>(QStringLiteral("mnuAutoSize"));
    auto* contract = new QAction(QStringLiteral("合同信息"), menu);
    contract->setObjectName(QStringLiteral("mnuContract"));
    connect(contract, &QAction::triggered, this, &OrderListWindow::editContract);
    menu->insertAction(fit, contract);
    menu->insertSeparator(fit);
    connect(m_tabs, &QTabWidget::currentChanged, this, &OrderListWindow::onTab);
    // The purchase and log tabs stay disabled until fillRows finds at least one order.
    m_tabs->setTabEnabled(1, false);
    m_tabs->setTabEnabled(2, false);

    // The first character '1' of this string allows changes to purchase orders, and "0000" allows
    // nothing. updateButtons, the double-click handler and deleteRecord test it this way.
    m_purchaseRights = core::GetProgramRights(QStringLiteral("MediaOrder"), this);
    load();
    m_loading = false;
    updateButtons();
}

OrderListWindow::~OrderListWindow()
{
    if (g_instance == this)
        g_instance = nullptr;
}

// The search is linear over the seven buttons and returns null for an unknown name. The callers
// here use only the names from specs.
QPushButton* OrderListWindow::button(const QString& objectName) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// A fresh store is made for each command, bound to the current session's database and user.
// Nothing is kept between calls.
OrderFlowStore OrderListWindow::store() const
{
    return OrderFlowStore(Session::current().db(), UserContext::fromSession(Session::current()));
}

// ------------------------------------------------------------ list

SqlFragment OrderListWindow::listQuery() const
{
    // The view condition needs today and the number of days before a start or end that counts as
    // airing. These days are read from the database on every load.
    Session& s = Session::current();
    const auto [startDays, endDays] = airingDays(s.db());
    return orderListQuery(s.strUserID, condition(), orderViewCondition(m_view, s.strUserID, s.strToday, startDays, endDays),
                          m_sortExpression, m_sortDescending);
}

void OrderListWindow::fillFlowColumns(int row)
{
    grid::Grid* g = grid();
    // A status with no matching step leaves the row colour as it was. A step whose colour is 0
    // resets the row to the grid's own colour through an invalid QColor.
    const int step = g->value(row, QStringLiteral("Status")).toInt();
    if (const FlowStep* fs = m_steps.step(step))
        g->setRowColors(row, flowColor(fs->color));
    // Cancelled wins over locked in the marker. An inactive order, or one whose cancel status is
    // 1, shows × even when it is also locked.
    const bool cancelled = g->value(row, QStringLiteral("Is_Active")).toInt() == 0 ||
                           g->value(row, QStringLiteral("Cancel_Status")).toInt() == 1;
    const bool locked = g->value(row, QStringLiteral("Lock_Status")).toInt() == 1;
    g->setValue(row, QStringLiteral("Edit"), cancelled ? QStringLiteral("×") : locked ? QStringLiteral("锁") : QString());
}

bool OrderListWindow::fillRows()
{
    // The previous m_loading value is restored at the end. A fill during construction therefore
    // leaves it true, and a later fill returns it to false.
    const bool wasLoading = m_loading;
    m_loading = true;
    // The selection is kept by order id, not by row. The row with the same id is found again after
    // the reload; otherwise the first row is chosen, or none when the list is empty.
    const QString keep = hasSelectedOrder() ? selectedOrder().orderId : QString();
    const bool ok = dialogs::ListWindow::fillRows();
    grid::Grid* g = grid();
    int at = g->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !keep.isEmpty() && r < g->rowCount(); ++r)
        if (g->text(r, QStringLiteral("Order_ID")) == keep) {
            at = r;
            break;
        }
    if (at >= 0)
        g->setCurrentCell(at, g->columnByKey(QStringLiteral("Order_ID")));
    m_listLoaded = true;
    const bool rows = g->rowCount() > 0;
    m_tabs->setTabEnabled(1, rows);
    m_tabs->setTabEnabled(2, rows);
    if (!rows)
        m_purchases->setRowCount(0);
    // Every fill returns to the first tab and marks both other tabs stale, because the selected
    // order may have changed.
    m_tabs->setCurrentIndex(0);
    m_purchaseStale = m_flowLogStale = true;
    m_loading = wasLoading;
    return ok;
}

QString OrderListWindow::stateMask(bool hasRows) const
{
    const QString a = hasRows ? QStringLiteral("1") : QStringLiteral("0");
    FlowButtons b;
    if (hasSelectedOrder())
        b = flowButtons(selectedOrder(), m_steps, Session::current().strUserID);
    // Builds a twelve-character toolbar mask in which the eighth and ninth characters come from
    // the flow's forward and back. With rows, forward allowed and back not, the mask is
    // "111011010111". With no rows and no selection, it is "100010000100".
    return QStringLiteral("1") + a + a + QStringLiteral("01") + a + QStringLiteral("0") +
           (b.forward ? QStringLiteral("1") : QStringLiteral("0")) + (b.back ? QStringLiteral("1") : QStringLiteral("0")) +
           QStringLiteral("1") + a + a;
}

void OrderListWindow::reload()
{
    // The list is refreshed before the flow buttons, because the buttons read the newly selected
    // row.
    refresh();
    updateFlowButtons();
}

void OrderListWindow::setView(OrderView v)
{
    // m_view is set before the button is checked, so the toggled handler sees nothing to change.
    // During loading, only the state is set and the load that follows reads it.
    m_view = v;
    m_options[static_cast<int>(v)]->setChecked(true);
    if (!m_loading)
        reload();
}

bool OrderListWindow::hasSelectedOrder() const
{
    const int r = grid()->currentRow();
    // The current row can be -1, or past the end after rows are removed, so both bounds are
    // checked.
    return r >= 0 && r < grid()->rowCount();
}

ListedOrder OrderListWindow::selectedOrder() const
{
    // With nothing selected, a default ListedOrder is returned. A non-zero Is_Active counts as
    // active, while only Cancel_Status 1 counts as cancelled.
    ListedOrder o;
    if (!hasSelectedOrder())
        return o;
    const int r = grid()->currentRow();
    const grid::Grid* g = grid();
    o.orderId = g->text(r, QStringLiteral("Order_ID"));
    o.status = g->value(r, QStringLiteral("Status")).toInt();
    o.nextItem = g->value(r, QStringLiteral("Next_Item")).toInt();
    o.auditUser = g->value(r, QStringLiteral("Audit_User")).toString();
    o.auditCount = g->value(r, QStringLiteral("Audit_Count")).toInt();
    o.active = g->value(r, QStringLiteral("Is_Active")).toInt() != 0;
    o.cancelled = g->value(r, QStringLiteral("Cancel_Status")).toInt() == 1;
    o.lockStatus = g->value(r, QStringLiteral("Lock_Status")).toInt();
    o.groupId = g->text(r, QStringLiteral("Group_ID"));
    o.clientName = g->text(r, QStringLiteral("Client_Name"));
    o.mediaType = g->text(r, QStringLiteral("Media_Type"));
    return o;
}

void OrderListWindow::sortedByUser(int column, Qt::SortOrder order)
{
    // The next load sorts the same way; a column without a stored
    // counterpart keeps the last order.
    const QString expr = orderSortExpression(grid()->columnKey(column));
    if (!expr.isEmpty()) {
        m_sortExpression = expr;
        m_sortDescending = order == Qt::DescendingOrder;
    }
    // The base class sorts the grid. Both tabs are then marked stale, and the flow buttons re-read
    // whichever order is now current.
    dialogs::ListWindow::sortedByUser(column, order);
    m_purchaseStale = m_flowLogStale = true;
    updateFlowButtons();
}

// ------------------------------------------------------------ flow buttons

void OrderListWindow::updateFlowButtons()
{
    // The flow captions come from the selected order, the steps and the current user. They are
    // written into the main frame's Forward and Back tools when that toolbar has them.
    FlowButtons b;
    if (hasSelectedOrder())
        b = flowButtons(selectedOrder(), m_steps, Session::current().strUserID);
    if (CommandBar* bar = core::mainFrame().bar) {
        if (Tool* t = bar->tool(QStringLiteral("ToolBar"), QStringLiteral("mnuForward")))
            t->setCaption(b.forwardCaption);
        if (Tool* t = bar->tool(QStringLiteral("ToolBar"), QStringLiteral("mnuBack")))
            t->setCaption(b.backCaption);
    }
    // The mask is applied only after the first load and only on the first tab. The other tabs set
    // their own toolbar state in onTab and loadPurchases.
    if (m_listLoaded && m_tabs->currentIndex() == 0)
        setToolbarMask(stateMask(grid()->rowCount() > 0));
    updateButtons();
}

void OrderListWindow::updateButtons()
{
    // Every button is first disabled and then enabled by tab, so buttons left over from another
    // tab never stay on. The third tab enables none of them.
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    const QString rights = this->rights();
    const int tab = m_tabs->currentIndex();
    const bool printOn = allows(core::ToolbarCommand::Print);
    if (tab == 0 && hasSelectedOrder()) {
        const ListedOrder o = selectedOrder();
        // Lock, vendor and booking apply only while the order is before the last step. For
        // example, with rights "1001" a selected open order gets lock, contract, group and report,
        // plus vendor and booking when purchase rights start with '1'.
        if (!m_steps.empty() && o.status < m_steps.last()) {
            // Lock needs a four-character rights string whose fourth character is '1'. The
            // button's caption then offers unlocking for any non-zero lock status and locking for
            // 0.
            if (rights.size() == 4 && rights[3] == QLatin1Char('1')) {
                button(QStringLiteral("cmdLock"))->setEnabled(true);
                button(QStringLiteral("cmdLock"))->setText(o.lockStatus != 0 ? QStringLiteral("解锁订单")
                                                                              : QStringLiteral("锁定订单"));
            }
            const bool purchaseChange = m_purchaseRights.startsWith(QLatin1Char('1'));
            button(QStringLiteral("cmdVendor"))->setEnabled(purchaseChange && bool(dialogs().vendor));
            button(QStringLiteral("cmdBooking"))->setEnabled(purchaseChange);
        }
        const bool change = rights.startsWith(QLatin1Char('1'));
        button(QStringLiteral("cmdContract"))->setEnabled(change);
        button(QStringLiteral("cmdGroup"))->setEnabled(change);
        button(QStringLiteral("cmdReport"))->setEnabled(true);
        button(QStringLiteral("cmdPrint"))->setEnabled(printOn);
    } else if (tab == 1 && m_purchases->currentRow() >= 0) {
        button(QStringLiteral("cmdPrint"))->setEnabled(printOn);
    }
    // The popup's 合同信息 item is enabled exactly when the contract button is.
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuContract")))
        a->setEnabled(button(QStringLiteral("cmdContract"))->isEnabled());
}

// ------------------------------------------------------------ tabs

void OrderListWindow::onTab(int index)
{
    // Tab changes made while loading, including fillRows' return to the first tab, are ignored.
    if (m_loading)
        return;
    if (index == 0) {
        setToolbarMask(stateMask(grid()->rowCount() > 0));
    } else if (index == 1) {
        // The second tab re-reads only when stale; otherwise it reuses the toolbar state saved by
        // the last read.
        if (m_purchaseStale)
            loadPurchases();
        else
            setToolbarState(m_purchaseState);
    } else {
        // The log tab turns every toolbar command off and reads the log only when it is stale.
        setToolbarState(QStringLiteral("000000000000"));
        if (m_flowLogStale)
            showFlowLog();
    }
    updateButtons();
}

void OrderListWindow::loadPurchases()
{
    grid::Grid* g = m_purchases;
    // With no selected order, the purchase grid is emptied and the toolbar state is computed for
    // no rows.
    if (!hasSelectedOrder()) {
        g->setRowCount(0);
    } else {
        auto read = store().purchases(selectedOrder().orderId);
        // When reading fails, the error is shown and the grid keeps its previous rows. The state
        // below is still recomputed, and the tab is then no longer marked stale.
        if (!read) {
            ui::critical(this, QStringLiteral("错误"), read.error().text);
        } else {
            const Recordset& rs = *read;
            // The current purchase is kept by its number across the re-read; otherwise the first
            // row is chosen.
            const QString keep = g->currentRow() >= 0 ? g->text(g->currentRow(), QStringLiteral("Purchase_ID")) : QString();
            grid::Grid::UpdateBlock block(g);
            g->setRowCount(rs.size());
            int at = rs.empty() ? -1 : 0;
            for (int r = 0; r < rs.size(); ++r) {
                for (const char* key : {"Purchase_ID", "Vendor_Name", "Start_Date", "End_Date", "Order_Month", "Vendor_No",
                                        "Remark", "Pay_Remark", "Cost_Net", "Lock_Status"})
                    g->setValue(r, QString::fromLatin1(key), rs.text(r, QString::fromLatin1(key)));
                for (const char* key : {"Booking_Status", "Material_Status", "Show_Status"})
                    g->setChecked(r, g->columnByKey(QString::fromLatin1(key)), rs.flag(r, QString::fromLatin1(key)));
                // A lock that cannot be read is shown so, neither locked nor open.
                const Held<int> lock = rs.integer(r, QStringLiteral("Lock_Status"));
                // A lock value that cannot be read shows the unread text, a non-zero value shows
                // 锁, and 0 leaves the cell blank.
                g->setValue(r, 0, lock.isUnread() ? Money::unreadText() : *lock != 0 ? QStringLiteral("锁") : QString());
                if (rs.text(r, QStringLiteral("Purchase_ID")) == keep)
                    at = r;
            }
            if (at >= 0)
                g->setCurrentCell(at, g->columnByKey(QStringLiteral("Purchase_ID")));
        }
    }
    const QString r = g->rowCount() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    // Builds the purchase toolbar pattern and combines it with the purchase rights through
    // ToolbarStateFor. With rows, the pattern is "011001000111"; without rows, it is
    // "000000000100".
    m_purchaseState = core::ToolbarStateFor(QStringLiteral("0") + r + r + QStringLiteral("00") + r +
                                                QStringLiteral("0001") + r + r,
                                            m_purchaseRights);
    // The state is applied only when the purchase tab is in front, because F5 or activation can
    // re-read it from the log tab.
    if (m_tabs->currentIndex() == 1)
        setToolbarState(m_purchaseState);
    m_purchaseStale = false;
    updateButtons();
}

void OrderListWindow::showFlowLog()
{
    // Both fields are cleared first, so no selection or a failed read leaves them empty. A failed
    // read shows no message.
    m_actedBy->clear();
    m_flowLog->clear();
    if (hasSelectedOrder()) {
        auto log = store().flowLog(selectedOrder().orderId);
        if (log) {
            // The first part of the log goes into the 完成流程 line and the second into the log text.
            m_actedBy->setText(log->first);
            m_flowLog->setPlainText(log->second);
        }
    }
    m_flowLogStale = false;
}

// ------------------------------------------------------------ commands

void OrderListWindow::runCommand(core::ToolbarKey key)
{
    using K = core::ToolbarKey;
    // Back on the toolbar rejects through the flow dialog. Refresh on either of the other tabs
    // re-reads the purchase orders, and Log on the purchase tab shows the selected purchase's log
    // under the MediaOrder program. Everything else falls to the base class.
    if (key == K::Forward)
        forward();
    else if (key == K::Back)
        reject();
    else if (key == K::Print)
        printOutput();
    else if (key == K::Refresh && m_tabs->currentIndex() != 0)
        loadPurchases();
    else if (key == K::Refresh)
        reload();
    else if (key == K::Log && m_tabs->currentIndex() == 1) {
        // The purchase orders' log, under their own program.
        const int r = m_purchases->currentRow();
        // When no purchase row is current, the log opens with an empty number.
        if (core::hooks().showLog)
            core::hooks().showLog(this, QStringLiteral("MediaOrder"),
                                  r >= 0 ? m_purchases->text(r, QStringLiteral("Purchase_ID")) : QString());
    } else
        dialogs::ListWindow::runCommand(key);
}

void OrderListWindow::printOutput()
{
    const int tab = m_tabs->currentIndex();
    // The second tab prints the current purchase order and skips a row whose number is empty. The
    // log tab prints nothing.
    if (tab == 0 && hasSelectedOrder()) {
        output::ShowOrderOutputDialog(this, {selectedOrder().orderId});
    } else if (tab == 1 && m_purchases->currentRow() >= 0) {
        const QString no = m_purchases->text(m_purchases->currentRow(), QStringLiteral("Purchase_ID"));
        if (!no.isEmpty())
            output::ShowPurchaseOutputDialog(this, {no});
    }
}

void OrderListWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl, Alt, Shift and Meta are compared, so a keypad or other flag does not change the
    // match.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && (event->key() == Qt::Key_W || event->key() == Qt::Key_B)) {
        // Ctrl+W and Ctrl+B are consumed even when the toolbar does not allow the command, so the
        // base class never sees them.
        event->accept();
        const bool fwd = event->key() == Qt::Key_W;
        if (allows(fwd ? core::ToolbarCommand::Forward : core::ToolbarCommand::Back))
            fwd ? forward() : reject();
        return;
    }
    // F5 on the other tabs reloads the purchase orders, whatever the state.
    if (event->key() == Qt::Key_F5 && mods != Qt::ControlModifier && m_tabs->currentIndex() != 0) {
        event->accept();
        loadPurchases();
        return;
    }
    dialogs::ListWindow::keyPressEvent(event);
}

void OrderListWindow::becameActive()
{
    // Before the first load, activation only returns to the first tab. Afterwards it re-reads
    // whatever is in front: the list on the first tab and the purchase orders on the other two.
    if (!m_listLoaded) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    if (m_tabs->currentIndex() == 0)
        reload();
    else
        loadPurchases();
}

std::optional<core::FilterFieldTable> OrderListWindow::filterFields() const
{
    // Without the lists the filter still works, on typed values.
    auto lists = store().filterLists();
    // The error is shown with no parent window because this const method does not use this as the
    // parent.
    if (!lists)
        ui::critical(nullptr, QStringLiteral("错误"), lists.error().text);
    return filterTable(lists ? *lists : OrderFilterLists{});
}

void OrderListWindow::closed()
{
    // Clearing the instance here lets open() build a new window even if this object has not yet
    // been destroyed.
    if (g_instance == this)
        g_instance = nullptr;
    dialogs::ListWindow::closed();
}

void OrderListWindow::newRecord()
{
    // When no order window factory is registered, or it returns null, nothing opens.
    if (auto make = core::windowFactories().orderWindow)
        if (QWidget* w = make())
            core::ShowChildWindow(w);
}

void OrderListWindow::openRecord()
{
    // On the second and third tabs, editing acts on the current purchase order rather than on the
    // order.
    if (m_tabs->currentIndex() != 0) {
        const int r = m_purchases->currentRow();
        if (r < 0) {
            ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
            return;
        }
        core::OpenPurchaseWindow(m_purchases->text(r, QStringLiteral("Purchase_ID")), 0);
        return;
    }
    if (!hasSelectedOrder()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    core::OpenOrderWindow(selectedOrder().orderId, 0);
}

void OrderListWindow::reportError(const StoreError& e, bool critical)
{
    // Critical errors use the critical box and the rest an information box, both captioned with
    // the window's caption.
    if (critical)
        ui::critical(this, caption(), e.text);
    else
        ui::information(this, caption(), e.text);
}

void OrderListWindow::deleteRecord()
{
    if (m_tabs->currentIndex() != 0) {
        const int r = m_purchases->currentRow();
        if (r < 0) {
            ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
            return;
        }
        // Without change rights on purchase orders, the delete silently does nothing.
        if (!m_purchaseRights.startsWith(QLatin1Char('1')))
            return;
        if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
            return;
        // A purchase is identified by its number, its parent order and its month. The vendor name
        // goes along to the store.
        const core::ListedPurchase listed{m_purchases->text(r, QStringLiteral("Purchase_ID")), selectedOrder().orderId,
                                          m_purchases->value(r, QStringLiteral("Order_Month")).toString()};
        if (Status s = store().deletePurchase(listed, m_purchases->text(r, QStringLiteral("Vendor_Name")));
            !s) {
            reportError(s.error());
            return;
        }
        loadPurchases();
        return;
    }
    if (!hasSelectedOrder()) {
        ui::information(this, caption(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, caption(), QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    const ListedOrder o = selectedOrder();
    if (Status s = store().deleteOrder(o.orderId, o.clientName); !s) {
        reportError(s.error());
        return;
    }
    // After the order is deleted, only its row is removed and the list is not re-read. The state
    // and buttons are then recomputed from the remaining rows.
    grid()->removeRow(grid()->currentRow());
    applyState(grid()->rowCount() > 0);
    updateFlowButtons();
}

void OrderListWindow::toggleLock()
{
    if (!hasSelectedOrder())
        return;
    const ListedOrder o = selectedOrder();
    // Only a lock status of 0 is locked by this command; any other value is unlocked.
    const bool lock = o.lockStatus == 0;
    if (ui::question(this, caption(), lock ? QStringLiteral("您确定要将该订单锁定吗?") : QStringLiteral("您确定要将该订单解除锁定吗?")) !=
        ui::Answer::Yes)
        return;
    if (Status s = store().setLock(o, lock); !s) {
        reportError(s.error());
        return;
    }
    // On success the list reloads, so the Edit marker and the lock button's caption show the new
    // state.
    reload();
}

void OrderListWindow::editContract()
{
    if (!hasSelectedOrder() || !dialogs().contract)
        return;
    if (dialogs().contract(this, selectedOrder().orderId))
        reload();
}

void OrderListWindow::editGroup()
{
    if (!hasSelectedOrder() || !dialogs().group)
        return;
    const ListedOrder o = selectedOrder();
    // As OrderGroupDialog's constructor expects, an order already in a group passes its group
    // number, and a loose order passes its own number as the seed.
    const bool existing = !o.groupId.isEmpty();
    if (dialogs().group(this, existing, existing ? o.groupId : o.orderId))
        reload();
}

void OrderListWindow::generatePurchases()
{
    if (!hasSelectedOrder())
        return;
    const QString id = selectedOrder().orderId;
    if (Status v = store().checkVendors(id); !v) {
        // A Refused vendor check is shown as information, and any other failure as critical.
        reportError(v.error(), v.error().kind != StoreError::Kind::Refused);
        return;
    }
    if (ui::question(this, caption(), QStringLiteral("您确定要生成媒介采购订单吗?")) != ui::Answer::Yes)
        return;
    ui::BusyCursor busy;
    // The purchase tab is only marked stale, so the new purchase orders appear on its next visit.
    // ReportPurchaseGeneration is given mode 0 here and 2 after a flow submission.
    const auto made = store().generatePurchases(id);
    m_purchaseStale = true;
    core::ReportPurchaseGeneration(this, made, 0);
}

void OrderListWindow::forward()
{
    if (!hasSelectedOrder())
        return;
    const ListedOrder o = selectedOrder();
    // A pass runs without asking, a completion asks first, and a submission opens the audit
    // dialog. A Changed error is shown as information, and the other errors as critical.
    switch (forwardKind(o, m_steps, Session::current().strUserID)) {
    case ForwardKind::None:
        return;
    case ForwardKind::Pass:
        if (Status s = store().pass(o); !s) {
            reportError(s.error(), s.error().kind != StoreError::Kind::Changed);
            return;
        }
        reload();
        return;
    case ForwardKind::Complete:
        if (ui::question(this, caption(), QStringLiteral("您确定要将订单状态标记为完成吗?")) != ui::Answer::Yes)
            return;
        if (Status s = store().complete(o); !s) {
            reportError(s.error(), s.error().kind != StoreError::Kind::Changed);
            return;
        }
        reload();
        return;
    case ForwardKind::Submit:
        submitFlow(FlowAction::Approve);
        return;
    }
}

void OrderListWindow::reject()
{
    if (hasSelectedOrder())
        submitFlow(FlowAction::Reject);
}

void OrderListWindow::submitFlow(FlowAction action)
{
    // An empty result from the submission dialog means nothing was submitted, and nothing is
    // stored.
    const ListedOrder o = selectedOrder();
    const std::optional<Submission> s = dialogs().submission(this, o.orderId, action);
    if (!s)
        return;
    auto r = store().submit(*s);
    if (!r) {
        // The slot and vendor rules inform; everything else is an error.
        const QString t = r.error().text;
        // The message text is compared exactly, so these two rule failures stay informational only
        // while the store returns these exact strings.
        const bool info = t == QLatin1String("广告订单中时段/版面未审核!") || t == QLatin1String("广告订单中供应商未设置!");
        reportError(r.error(), !info);
        return;
    }
    ui::information(this, caption(), QStringLiteral("订单处理提交成功!"));
    // Mail is sent only when the result names recipients and a mail seam is set.
    if (!r->mailTo.isEmpty() && dialogs().mail)
        dialogs().mail(*r);
    if (r->purchases) {
        m_purchaseStale = true;
        // At the booking step only a failure is told.
        core::ReportPurchaseGeneration(this, *r->purchases, 2);
    }
    reload();
}

// ------------------------------------------------------------ airing reminder

void ShowAiringReminder(const QString& rights, QWidget* parent)
{
    // Airing days, flags and the count are read with the session's database and user. The reminder
    // shows only when the user's flags ask for starting or ending orders.
    Session& s = Session::current();
    const auto [startDays, endDays] = airingDays(s.db());
    auto flags = airingFlags(s.db(), s.strUserID);
    if (!flags) {
        // A Missing flags error ends the reminder silently, and other errors are shown.
        if (flags.error().kind != StoreError::Kind::Missing)
            ui::critical(parent, QStringLiteral("错误"), flags.error().text);
        return;
    }
    // When both flags are set, only starting orders are counted and view 4 opens.
    const bool starting = flags->starting;
    if (!starting && !flags->ending)
        return;
    // Empty rights or "0000" means the user may not see orders, so no reminder is shown.
    if (rights.isEmpty() || rights == QLatin1String("0000"))
        return;
    auto count = countAiring(s.db(), orderScope(UserContext::fromSession(Session::current())), starting, s.strToday, starting ? startDays : endDays);
    // A failed count, like a zero count, ends the reminder without a message.
    if (!count || *count == 0)
        return;
    // For example, the ending flag alone with a count of 3 asks "存在3张截播订单,是否查看?" and opens view 5.
    const QString text = QStringLiteral("存在") + QString::number(*count) +
                         (starting ? QStringLiteral("张首播订单,是否查看?") : QStringLiteral("张截播订单,是否查看?"));
    if (ui::question(parent, QStringLiteral("系统提示"), text) != ui::Answer::Yes)
        return;
    // The rights are stored in the session before the window opens. An already open window is only
    // raised and keeps its current view.
    s.strRights = rights;
    OrderListWindow::open(starting ? 4 : 5);
}

} // namespace k7::orderlist
