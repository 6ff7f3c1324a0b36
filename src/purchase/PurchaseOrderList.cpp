/*
 * Lists purchase orders in a grid whose sortable columns map to table-qualified expressions, with
 * filter fields, row colours by flow step, and a strip of print, lock and vendor buttons plus view
 * radio buttons. listQuery joins the base select, the filter condition, the chosen view's
 * condition and the sort expression. stateMask marks the list loaded and enables buttons from the
 * user's rights string; view changes refresh only after that. Delete, lock and vendor act on the
 * current row, and lock reloads while keeping the same purchase order current.
 */
#include "purchase/PurchaseOrderList.h"
#include "platform/money/Money.h"

#include "core/PurchaseOrders.h"
#include "core/WindowRegisters.h"
#include "dialogs/ListFeed.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "purchase/OrderVendorDialog.h"
#include "purchase/data/PurchaseList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace k7::purchase {

namespace {
// A step that cannot be read names none and shows as such.
QString flowTitle(const QVariant& stored)
{
    // A stored value that does not read as an integer shows the unread text rather than any title.
    const Held<int> step = storedInt(stored);
    if (step.isUnread())
        return Money::unreadText();
    const QStringList& t = Session::current().strFlowTitle;
    // A step outside the session's titles, such as 3 when only two titles exist, shows as an empty
    // string.
    return *step >= 0 && *step < t.size() ? t.at(*step) : QString();
}
} // namespace

PurchaseOrderList::PurchaseOrderList(QWidget* parent) : dialogs::ListWindow(parent)
{
    setObjectName(QStringLiteral("frm0503"));
    setWindowTitle(QStringLiteral("媒介订单管理"));
    setProgramId(QStringLiteral("MediaOrder"));
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    setListColumns({
        {.key = "Lock_Status", .headers = {""}, .width = twips(330), .type = grid::DataType::Integer, .hidden = true},
        {.key = "Company_Name", .headers = {"计划公司"}, .width = twips(1635), .alignment = left},
        {.key = "Purchase_ID", .headers = {"媒介单号"}, .width = twips(1200)},
        {.key = "Media_Type", .headers = {"类型"}, .width = twips(555)},
        {.key = "Order_Month", .headers = {"订单月份"}, .width = twips(915), .format = "####-##"},
        {.key = "Vendor_Name", .headers = {"供应商"}, .width = twips(1725)},
        {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1125), .format = "####-##-##"},
        {.key = "End_Date", .headers = {"结束日期"}, .width = twips(1080), .format = "####-##-##"},
        {.key = "Order_ID", .headers = {"客户单号"}, .width = twips(1095)},
        {.key = "Order_Status", .headers = {"状态"}, .width = twips(630)},
        {.key = "Client_Name", .headers = {"客户名称"}, .width = twips(1755)},
        {.key = "Product_Name", .headers = {"产品名称"}, .width = twips(1650)},
        // The net cost shows to every user of the list.
        {.key = "Cost_Net", .headers = {"订单金额"}, .width = twips(1260), .type = grid::DataType::Number,
         .format = "#,###.##", .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = "Booking_Flag", .headers = {"订位"}, .width = twips(525), .type = grid::DataType::Boolean},
        {.key = "Material_Status", .headers = {"材料"}, .width = twips(570), .type = grid::DataType::Boolean},
        {.key = "Show_Status", .headers = {"播证"}, .width = twips(510), .type = grid::DataType::Boolean},
        {.key = "Vendor_No", .headers = {"媒体合同号"}, .width = twips(1260)},
        {.key = "Order_Remark", .headers = {"订位说明"}, .width = twips(2265)},
        {.key = "Remark", .headers = {"备注"}, .width = twips(1800)},
    });
    // Freezes Lock_Status (hidden), Company_Name, Purchase_ID, Media_Type and Order_Month, so they
    // stay in view while scrolling sideways.
    grid()->setFrozenColumns(5);
    // Every header sorts by a column that names its table.
    for (const char* k : {"Purchase_ID", "Order_Month", "Start_Date", "End_Date", "Order_ID", "Cost_Net", "Vendor_No",
                          "Remark", "Booking_Flag", "Material_Status", "Show_Status", "Lock_Status"})
        m_orderBy.insert(QString::fromLatin1(k).toLower(), QStringLiteral("P.") + QString::fromLatin1(k));
    // Keys are lower-cased so listQuery can look them up from orderKey() in any case; the columns
    // below come from other table aliases.
    m_orderBy.insert(QStringLiteral("company_name"), QStringLiteral("M.Company_Name"));
    m_orderBy.insert(QStringLiteral("media_type"), QStringLiteral("O.Media_Type"));
    m_orderBy.insert(QStringLiteral("vendor_name"), QStringLiteral("V.Vendor_Name"));
    m_orderBy.insert(QStringLiteral("order_status"), QStringLiteral("O.Order_Status"));
    m_orderBy.insert(QStringLiteral("client_name"), QStringLiteral("C.Client_Name"));
    m_orderBy.insert(QStringLiteral("product_name"), QStringLiteral("R.Product_Name"));
    m_orderBy.insert(QStringLiteral("order_remark"), QStringLiteral("O.Order_Remark"));
    setOrderBy(m_orderBy);
    // Rows start sorted by Purchase_ID, which is also the key that reloadKeepingRow and openRecord
    // rely on.
    setOrder(QStringLiteral("Purchase_ID"));
    setKeyColumn(QStringLiteral("Purchase_ID"));
    // The scope condition from the session's user context limits which purchase orders this user
    // sees at all.
    setQuery(PurchaseListSelect(), PurchaseScopeCondition(UserContext::fromSession(Session::current())));

    core::FilterFieldTable fields;
    // The fifth value of each filter row is always left empty; the last argument is the row's
    // condition type, empty for some fields.
    const auto field = [&](const char* expr, const char* title, const char* type, const char* list, const char* cond) {
        fields << core::FilterFieldRow(QString::fromUtf8(expr), QString::fromUtf8(title), QString::fromUtf8(type),
                                       QString::fromUtf8(list), {}, QString::fromUtf8(cond));
    };
    field("O.Order_ID", "客户单号", "STRING", "", "");
    field("C.Client_Name", "客户名称", "STRING", "", "包含");
    field("R.Product_Name", "产品名称", "STRING", "", "包含");
    field("P.Purchase_ID", "媒介单号", "STRING", "", "");
    field("V.Vendor_Name", "供应商名称", "STRING", "", "包含");
    field("P.Order_Month", "订单月份(YYYYMM)", "STRING", "", "");
    field("P.Start_Date", "开始日期", "DATE", "", "区间");
    field("P.End_Date", "结束日期", "DATE", "", "区间");
    field("P.Vendor_NO", "媒体合同号", "STRING", "", "");
    field("P.Booking_Flag", "完成订位", "NUMBER", " |0|1|", "");
    field("P.Material_Status", "材料送达", "NUMBER", " |0|1|", "");
    field("P.Show_Status", "收到播证", "NUMBER", " |0|1|", "");
    setFilterFields(fields, QStringLiteral("媒介订单信息查询"));

    // Order_Status arrives as a step number and is shown as that step's title.
    feed()->setConverter(QStringLiteral("Order_Status"), [](const QVariant& v) { return QVariant(flowTitle(v)); });
    // The row hook finds the step again by its title's position, so it depends on the converter
    // above having put the title in the cell.
    feed()->setRowHook([this](int row) {
        const QVector<qint64>& colors = Session::current().lngFlowColor;
        const int step = Session::current().strFlowTitle.indexOf(grid()->text(row, "Order_Status"));
        if (step >= 0 && step < colors.size()) {
            // For example, 0x0000FF gives QColor(255, 0, 0), since the lowest byte is red.
            const qint64 bgr = colors.at(step);  // stored as the system keeps colours: blue, green, red
            // 0: the step has no colour of its own.
            grid()->setRowColors(row, bgr == 0 ? QColor()
                                               : QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
        }
    });

    // The strip below the list.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("fraOrder"));
    auto* h = new QHBoxLayout(strip);
    m_print = new QPushButton(QStringLiteral("报出管理"), strip);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    m_lock = new QPushButton(QStringLiteral("订单锁定"), strip);
    m_lock->setObjectName(QStringLiteral("cmdLock"));
    m_vendor = new QPushButton(QStringLiteral("设置供应商"), strip);
    m_vendor->setObjectName(QStringLiteral("cmdVendor"));
    for (QPushButton* b : {m_print, m_lock, m_vendor}) {
        b->setEnabled(false);
        h->addWidget(b);
    }
    connect(m_lock, &QPushButton::clicked, this, &PurchaseOrderList::toggleLock);
    connect(m_vendor, &QPushButton::clicked, this, &PurchaseOrderList::setVendor);
    connect(m_print, &QPushButton::clicked, this, &PurchaseOrderList::printPurchase);
    h->addWidget(new QLabel(QStringLiteral("显示选项:"), strip));
    // Each index is the view number handed to PurchaseViewCondition; the buttons are laid out in a
    // different order from their numbers.
    const std::pair<int, const char*> views[] = {{0, "待处理"}, {3, "我的订单"},  {1, "已办理"}, {4, "首播订单"},
                                                 {5, "截播订单"}, {6, "最近三个月"}, {2, "全部"}};
    for (const auto& [index, caption] : views) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), strip);
        b->setObjectName(QStringLiteral("optMode_%1").arg(index));
        m_views.insert(index, b);
        h->addWidget(b);
        // toggled fires for the button going off as well, so only the one turning on refreshes,
        // and only once stateMask has set m_loaded.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && m_loaded)
                refresh();
        });
    }
    // Checked before m_loaded is set, so this starts no refresh; load() at the end reads the list
    // once.
    m_views[6]->setChecked(true);
    h->addStretch();
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);

    // The pair of day counts feeds the view conditions in listQuery.
    const auto days = core::airingDays(Session::current().db());
    m_startDays = days.first;
    m_endDays = days.second;
    // Keeps the lock button's caption and state in step with the row under the cursor.
    connect(grid(), &grid::Grid::currentCellChanged, this, [this] { followCurrentRow(); });
    load();
}

int PurchaseOrderList::selectedView() const
{
    for (int i = 0; i <= 6; ++i)
        if (m_views.value(i) && m_views[i]->isChecked())
            return i;
    // With no button checked, view 2 (全部) is used.
    return 2;
}

SqlFragment PurchaseOrderList::listQuery() const
{
    const Session& s = Session::current();
    SqlFragment q = PurchaseListSelect();
    q += QStringLiteral(" ");
    q += condition();
    q += PurchaseViewCondition(static_cast<PurchaseView>(selectedView()), s.strUserID, s.strToday, m_startDays,
                               m_endDays);
    // An unknown sort key falls back to P.Purchase_ID; for example, "Vendor_Name" ascending gives
    // " Order By V.Vendor_Name Asc".
    const QString expression = m_orderBy.value(orderKey().toLower(), QStringLiteral("P.Purchase_ID"));
    q += QStringLiteral(" Order By ") + expression + (orderDescending() ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

QString PurchaseOrderList::stateMask(bool hasRows) const
{
    // Set here, inside a const method through a mutable member, because this is the first call
    // after rows have been read.
    m_loaded = true;
    const bool any = hasRows;
    // The rights string is read by position: index 2 for printing, index 0 for setting the vendor,
    // and index 3 for locking.
    m_print->setEnabled(any && rights().size() >= 3 && rights().at(2) == QLatin1Char('1'));
    m_vendor->setEnabled(any && rights().startsWith(QLatin1Char('1')));
    followCurrentRow();
    const QString x = any ? QStringLiteral("1") : QStringLiteral("0");
    // With rows the mask is "011011000111"; without rows it is "000010000100".
    return QStringLiteral("0") + x + x + QStringLiteral("01") + x + QStringLiteral("0001") + x + x;
}

void PurchaseOrderList::followCurrentRow() const
{
    const int r = grid()->currentRow();
    // With no valid current row the lock button is disabled and its caption left as it was.
    if (r < 0 || r >= grid()->rowCount()) {
        m_lock->setEnabled(false);
        return;
    }
    const bool locked = grid()->value(r, "Lock_Status").toInt() != 0;
    m_lock->setText(locked ? QStringLiteral("解除锁定") : QStringLiteral("订单锁定"));
    m_lock->setAccessibleName(m_lock->text());
    // Enabling depends only on rights, so the same right both locks and unlocks.
    m_lock->setEnabled(rights().size() >= 4 && rights().at(3) == QLatin1Char('1'));
}

void PurchaseOrderList::printPurchase()
{
    if (!dataRowCurrent())
        return;
    // The output dialog gets a list holding only the current Purchase_ID.
    output::ShowPurchaseOutputDialog(this, {grid()->text(grid()->currentRow(), QStringLiteral("Purchase_ID"))});
}

void PurchaseOrderList::runCommand(core::ToolbarKey key)
{
    // The toolbar's Print key runs the same output dialog as the 报出管理 button.
    if (key == core::ToolbarKey::Print)
        printPurchase();
    else
        dialogs::ListWindow::runCommand(key);
}

void PurchaseOrderList::becameActive()
{
    // Before the first load there is nothing to keep, so activation does nothing.
    if (m_loaded)
        reloadKeepingRow();
}

void PurchaseOrderList::reloadKeepingRow()
{
    // The key stays empty when no data row is current, which skips the search below.
    const QString key = dataRowCurrent() ? currentKey() : QString();
    refresh();
    grid::Grid* g = grid();
    if (g->rowCount() == 0)
        return;
    // When the key is empty or the order is no longer listed, the first row becomes current.
    int row = 0;
    for (int r = 0; !key.isEmpty() && r < g->rowCount(); ++r)
        if (g->text(r, "Purchase_ID") == key) {
            row = r;
            break;
        }
    g->setCurrentCell(row, g->columnByKey(QStringLiteral("Purchase_ID")));
    followCurrentRow();
}

void PurchaseOrderList::openRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    // Mode 0 is passed to the purchase editor's factory.
    core::OpenPurchaseWindow(currentKey(), 0);
}

core::ListedPurchase PurchaseOrderList::listedPurchase(int row) const
{
    // The identity the store needs: purchase number, customer order number and order month.
    return {grid()->value(row, "Purchase_ID").toString(), grid()->value(row, "Order_ID").toString(),
            grid()->value(row, "Order_Month").toString()};
}

void PurchaseOrderList::deleteRecord()
{
    if (!dataRowCurrent()) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要删除的记录!"));
        return;
    }
    if (ui::question(this, windowTitle(), QStringLiteral("您确定要删除该记录吗?")) != ui::Answer::Yes)
        return;
    const int r = grid()->currentRow();
    const Status done = PurchaseListStore(Session::current().db(), UserContext::fromSession(Session::current()))
                            .remove(listedPurchase(r), grid()->text(r, "Vendor_Name"));
    if (!done) {
        ui::critical(this, windowTitle(), done.error().text);
        return;
    }
    // The row is dropped from the grid instead of reading the list again, and the button state
    // follows whether any rows remain.
    grid()->removeRow(r);
    applyState(grid()->rowCount() > 0);
}

void PurchaseOrderList::toggleLock()
{
    if (!dataRowCurrent())
        return;
    // The store is asked for the opposite of the row's current lock state.
    const bool locked = grid()->value(grid()->currentRow(), "Lock_Status").toInt() != 0;
    const QString ask = locked ? QStringLiteral("您确定要将订单进行解除锁定吗?\n解除锁定后客户订单的相关信息将能更改!")
                               : QStringLiteral("您确定要将订单进行锁定吗?\n锁定后客户订单相关信息将不能更改!");
    if (ui::question(this, windowTitle(), ask) != ui::Answer::Yes)
        return;
    const Status done = PurchaseListStore(Session::current().db(), UserContext::fromSession(Session::current()))
                            .setLock(listedPurchase(grid()->currentRow()), !locked);
    if (!done) {
        ui::critical(this, windowTitle(), done.error().text);
        return;
    }
    // Reloading refreshes Lock_Status, which flips the button caption through followCurrentRow.
    reloadKeepingRow();
}

void PurchaseOrderList::setVendor()
{
    if (!dataRowCurrent())
        return;
    // The dialog is built without a parent from the row's customer order number and shown without
    // waiting.
    auto* dialog = new OrderVendorDialog(grid()->text(grid()->currentRow(), "Order_ID"));
    dialog->show();
}

} // namespace k7::purchase
