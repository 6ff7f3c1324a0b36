#include "orders/data/OrderStore.h"
#include "core/PickCatalogue.h"
#include "core/RowScopes.h"
#include "media/data/SlotApproval.h"
#include "core/OrderLines.h"
#include "platform/database/KeyAllocator.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <climits>
#include <unordered_map>

namespace orders {

using k7::DbError;
using k7::Money;
using k7::Recordset;
using k7::Result;
using k7::Status;
using k7::StoreError;

namespace {

const QString kRow = QStringLiteral("\"row\"");

qint64 i64(const Recordset& rs, int r, const char* field) { return rs.value(r, QString::fromLatin1(field)).toLongLong(); }
QString txt(const Recordset& rs, int r, const char* field) { return rs.text(r, QString::fromLatin1(field)); }
bool flag(const Recordset& rs, int r, const char* field) { return rs.value(r, QString::fromLatin1(field)).toInt() != 0; }
// A media type's spots-by-day option; one that cannot be read is not set,
// as when it is NULL.
bool spotsByDay(const k7::Held<int>& stored) { return stored.isHeld() && *stored != 0; }

// The same readers by field position.
qint64 i64(const Recordset& rs, int r, int f) { return rs.value(r, f).toLongLong(); }
QString txt(const Recordset& rs, int r, int f) { return rs.text(r, f); }
bool flag(const Recordset& rs, int r, int f) { return rs.value(r, f).toInt() != 0; }
int wholeAt(const Recordset& rs, int r, int f)  // as Recordset::integer
{
    const QVariant v = rs.value(r, f);
    if (v.isNull()) return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok) return n;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<int>(d) : 0;
}

// Field positions of one record set by name, each looked up once (the
// names are literals, so their addresses tell them apart).
class FieldAt {
public:
    explicit FieldAt(const Recordset& rs) : m_rs(rs)
    {
        for (int k = 0; k < 5; ++k) {
            cField[size_t(k)] = rs.indexOf(QStringLiteral("c_Field%1").arg(k + 1));
            nField[size_t(k)] = rs.indexOf(QStringLiteral("n_Field%1").arg(k + 1));
        }
    }
    int operator()(const char* name) const
    {
        if (const auto it = m_pos.find(name); it != m_pos.end()) return it->second;
        const int f = m_rs.indexOf(QString::fromLatin1(name));
        m_pos.emplace(name, f);
        return f;
    }
    std::array<int, 5> cField{}, nField{};

private:
    const Recordset& m_rs;
    mutable std::unordered_map<const char*, int> m_pos;
};

// The line columns the store sets itself, in the order lineValues gives
// them; then the declared ones, bound as the line's judgement binds them.
const QStringList kOwnLineColumns = {"Item", "Order_ID", "Kind", "Parent_Order", "Parent_Item", "\"row\"",
                                     "Media_ID", "Vendor_ID", "Daypart_ID", "Daypart_Flag", "Start_Time", "End_Time",
                                     "Client_Booking", "Package_ID", "Package_Item", "Package_Spots", "Package_Index"};
const QStringList kDeclaredLineColumns = {
    "Start_Date", "End_Date", "Program_Name", "Program_Type", "Position", "PIB", "Dayofweek", "Version",
    "Material_ID", "Length", "Type_Code", "Qty", "Price", "Discount", "Price_Net", "Production", "Price_Media",
    "Discount_Media", "Price_Net_Media", "Production_Media", "GRPs", "Second_GRPs", "Spot_Type", "Project",
    "Project_Detail", "Vendor_Code", "c_Field1", "c_Field2", "c_Field3", "c_Field4", "c_Field5",
    "n_Field1", "n_Field2", "n_Field3", "n_Field4", "n_Field5"};

const QStringList& lineColumns()
{
    static const QStringList cols = kOwnLineColumns + kDeclaredLineColumns;
    return cols;
}

// A line's row in the order of lineColumns().
QVariantList lineValues(const k7::Judged<OrderLine>& judged, qint64 item, const QString& orderId, int row)
{
    // Each declared column's place looked up once.
    static const std::vector<int> at = [] {
        std::vector<int> a;
        for (const QString& c : kDeclaredLineColumns) {
            a.push_back(orderLineTable().indexOf(c));
            Q_ASSERT(a.back() >= 0);
        }
        return a;
    }();
    const OrderLine& l = judged.record();
    QVariantList v = {item, orderId, 1, l.parentOrder, l.parentItem, row, l.mediaId, l.vendorId, l.daypartId,
                      l.daypartFlag ? 1 : 0, l.startTime, l.endTime, l.clientBooking ? 1 : 0, l.packageId,
                      l.packageItem, 0, l.packageIndex};
    v.reserve(v.size() + qsizetype(at.size()));
    for (int index : at) v << judged.valueAt(index);
    return v;
}

// Header columns written by every save, with their values: the declared
// ones as the header's judgement binds them.
std::vector<std::pair<QString, QVariant>> headerValues(const k7::Judged<OrderHeader>& judged, const k7::UserContext& user)
{
    const OrderHeader& h = judged.record();
    const auto header = [&judged](const char* column) { return judged.valueOf(QLatin1String(column)); };
    return {
        {"Market_ID", h.marketId}, {"Media_Type", h.mediaType}, {"Client_ID", h.clientId},
        {"Product_ID", h.productId}, {"Start_Date", header("Start_Date")}, {"End_Date", header("End_Date")},
        {"Contract_No", header("Contract_No")}, {"Contract_Type", header("Contract_Type")},
        {"Contract_Flag", h.contractFlag ? 1 : 0}, {"Contract_Date", header("Contract_Date")},
        {"Contract_Flag1", h.contractFlag1 ? 1 : 0}, {"Contract_Date1", header("Contract_Date1")},
        {"Contract_Flag2", h.contractFlag2 ? 1 : 0}, {"Contract_Date2", header("Contract_Date2")},
        {"Buyer", h.buyer}, {"AE", h.ae}, {"Payment_Deadline", header("Payment_Deadline")},
        {"Booking_Deadline", header("Booking_Deadline")}, {"Material_Deadline", header("Material_Deadline")},
        {"Ad_Comm", header("Ad_Comm")}, {"Agency_Comm", header("Agency_Comm")},
        {"Tax", header("Tax")}, {"Tax_Ad", h.taxAd ? 1 : 0}, {"Tax_Agency", h.taxAgency ? 1 : 0},
        {"GRPs", header("GRPs")}, {"Spots", header("Spots")}, {"Cost", header("Cost")}, {"Discount", header("Discount")},
        {"Cost_Net", header("Cost_Net")}, {"Project_Code", header("Project_Code")}, {"Client_Code", header("Client_Code")},
        {"Vendor_ID", h.vendorId}, {"Order_Remark", header("Order_Remark")}, {"Pay_Remark", header("Pay_Remark")},
        {"Remark", header("Remark")}, {"Booking_Status", int(h.bookingStatus)},
        {"Modify_User", user.userId}, {"Modify_Date", user.today}};
}

// An instalment's values as its judgement binds them.
QVariantList paymentValues(const k7::Judged<OrderPayment>& p)
{
    const auto value = [&](const char* column) { return p.valueOf(QLatin1String(column)); };
    return {value("Payment1"), value("Payment2"), value("Deadline"), value("Cost"), value("Remark")};
}

// A spot row's key or count, and its date, without a variant each: an
// order has tens of thousands of these rows.
qint64 spotWhole(const k7::Cursor& c, int field)
{
    const k7::FieldView v = c.view(field);
    switch (v.kind) {
    case k7::FieldView::Int: case k7::FieldView::LongLong: case k7::FieldView::ULongLong: case k7::FieldView::Bool:
        return qint64(v.bits);
    default: return c.value(field).toLongLong();
    }
}

// A "yyyymmdd" date as the number it reads (the same order as the text);
// INT_MAX for any other text.
int spotDay(const QString& date)
{
    if (date.size() != 8)
        return INT_MAX;
    int day = 0;
    for (const QChar ch : date) {
        if (ch < u'0' || ch > u'9')
            return INT_MAX;
        day = day * 10 + (ch.unicode() - u'0');
    }
    return day;
}

QString spotDate(const k7::Cursor& c, int field)
{
    const k7::FieldView v = c.view(field);
    return v.kind == k7::FieldView::Text ? v.text.toString() : c.value(field).toString();
}

// Whether a save writes the order's spot rows anew: a new order, changed
// spots, and in quantity mode changed lines (its rows are made of their
// quantities). Otherwise the stored rows stay as they are.
bool rewritesSpots(const OrderDocument& doc)
{
    return doc.isNew() || doc.changes.spots || (!doc.daySpots && doc.changes.lines);
}

} // namespace

void SaveOutcome::apply(OrderDocument& doc) const
{
    if (orderId.isEmpty()) return;
    doc.header.orderId = orderId;
    for (size_t i = 0; i < doc.lines.size() && i < lineItems.size(); ++i) {
        if (lineItems[i] > 0) doc.lines[i].item = lineItems[i];
        if (i < approved.size()) doc.lines[i].daypartFlag = approved[i];
    }
    for (size_t i = 0; i < doc.payments.size() && i < paymentIds.size(); ++i)
        if (paymentIds[i] > 0) doc.payments[i].id = paymentIds[i];
    doc.removedPaymentIds.clear();
    doc.changes.clear();
}

Result<OrderDocument> OrderStore::load(const QString& orderId) const
{
    auto head = readOne(
        "SELECT O.*, C.Client_Name, P.Product_Name, M.Market_Name, "
        "(SELECT U.User_Name FROM sys_User U WHERE U.User_ID = O.AE) AS AE_Name, "
        "(SELECT U.User_Name FROM sys_User U WHERE U.User_ID = O.Buyer) AS Buyer_Name, "
        "(SELECT V.Vendor_Name FROM sms_Vendor V WHERE V.Vendor_ID = O.Vendor_ID) AS Header_Vendor, "
        "(SELECT UPPER(T.Media_Type_SYS) FROM re_Media_Type T WHERE UPPER(T.Media_Type) = UPPER(O.Media_Type)) AS Type_Sys, "
        "(SELECT S.Spot_Flag FROM re_Media_Type T INNER JOIN sys_MediaType_Control S ON S.Media_Type_SYS = T.Media_Type_SYS "
        " WHERE UPPER(T.Media_Type) = UPPER(O.Media_Type)) AS Type_Spot_Flag "
        "FROM ad_Order O INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
        "INNER JOIN m_Market M ON M.Market_ID = O.Market_ID WHERE O.Order_ID = ?",
        {orderId});
    if (!head) return head.error();

    OrderDocument doc;
    const Recordset& r = *head;
    OrderHeader& h = doc.header;
    h.orderId = txt(r, 0, "Order_ID");
    h.groupId = txt(r, 0, "Group_ID");
    // Every edit of the order is judged by its step and its class: an order
    // whose step or class cannot be read is not opened as if it stood at 0.
    const k7::Held<int> status = r.integer(0, "Order_Status");
    if (status.isUnread()) return StoreError::refused(k7::unreadStateRefusal("订单状态"));
    h.orderStatus = *status;
    h.marketId = txt(r, 0, "Market_ID");
    h.marketName = txt(r, 0, "Market_Name");
    h.mediaType = txt(r, 0, "Media_Type");
    h.mediaTypeSys = txt(r, 0, "Type_Sys");
    h.clientId = i64(r, 0, "Client_ID");
    h.clientName = txt(r, 0, "Client_Name");
    h.productId = i64(r, 0, "Product_ID");
    h.productName = txt(r, 0, "Product_Name");
    h.startDate = txt(r, 0, "Start_Date");
    h.endDate = txt(r, 0, "End_Date");
    const k7::Held<int> stored = r.integer(0, "Booking_Status");
    if (stored.isUnread()) return StoreError::refused(k7::unreadStateRefusal("订单类别"));
    const int category = *stored;
    h.bookingStatus = category >= 0 && category <= 2 ? BookingStatus(category) : BookingStatus::Order;
    h.contractType = txt(r, 0, "Contract_Type");
    h.contractNo = txt(r, 0, "Contract_No");
    h.contractRemark = txt(r, 0, "Contract_Remark");
    h.contractFlag = flag(r, 0, "Contract_Flag");
    h.contractDate = txt(r, 0, "Contract_Date");
    h.contractFlag1 = flag(r, 0, "Contract_Flag1");
    h.contractDate1 = txt(r, 0, "Contract_Date1");
    h.contractFlag2 = flag(r, 0, "Contract_Flag2");
    h.contractDate2 = txt(r, 0, "Contract_Date2");
    h.ae = txt(r, 0, "AE");
    h.aeName = txt(r, 0, "AE_Name");
    h.buyer = txt(r, 0, "Buyer");
    h.buyerName = txt(r, 0, "Buyer_Name");
    h.paymentDeadline = txt(r, 0, "Payment_Deadline");
    h.bookingDeadline = txt(r, 0, "Booking_Deadline");
    h.materialDeadline = txt(r, 0, "Material_Deadline");
    h.projectCode = txt(r, 0, "Project_Code");
    h.clientCode = txt(r, 0, "Client_Code");
    h.taxAd = flag(r, 0, "Tax_Ad");
    h.taxAgency = flag(r, 0, "Tax_Agency");
    h.vendorId = i64(r, 0, "Vendor_ID");
    h.vendorName = h.vendorId > 0 ? txt(r, 0, "Header_Vendor") : QString();
    h.remark = txt(r, 0, "Remark");
    h.orderRemark = txt(r, 0, "Order_Remark");
    h.payRemark = txt(r, 0, "Pay_Remark");
    // The declared columns as their table reads them: a value a member
    // cannot hold is its unread mark, never 0.
    orderHeaderTable().read(r, 0, h);
    h.isActive = flag(r, 0, "Is_Active");
    h.locked = flag(r, 0, "Lock_Status");
    const k7::Held<int> purchaseFlag = r.integer(0, "Purchase_Flag");
    h.purchaseFlag = purchaseFlag;
    // The media type's option: one that cannot be read is not set, which
    // for this one means spots by day, as when it is NULL.
    const k7::Held<int> typeSpots = r.integer(0, "Type_Spot_Flag");
    doc.daySpots = r.value(0, "Type_Spot_Flag").isNull() || typeSpots.isUnread() || *typeSpots != 0;

    // Without a readable mark the purchase orders are read as they stand:
    // their own locks decide which days close.
    if (purchaseFlag.isUnread() || *purchaseFlag == 1) {
        auto p = read("SELECT Vendor_ID, Order_Month, Lock_Status FROM ad_Purchase WHERE Order_ID = ?", {orderId});
        if (!p) return p.error();
        for (int i = 0; i < p->size(); ++i)
            doc.purchaseLocks.push_back({i64(*p, i, "Vendor_ID"), txt(*p, i, "Order_Month"), p->integer(i, "Lock_Status")});
    }
    if (auto d = mediaDeadlines(h.marketId, h.mediaType); d) doc.mediaDeadlines = *d;
    else return d.error();

    auto v = read("SELECT OM.Version, OM.Material_ID, OM.New_Flag, OM.Remark, M.Material_Name, M.Length, "
                  "M.Length_Name, M.Length_Remark, M.Type_Code FROM ad_Order_Material OM "
                  "INNER JOIN m_Material M ON M.Material_ID = OM.Material_ID WHERE OM.Order_ID = ? ORDER BY OM." + kRow,
                  {orderId});
    if (!v) return v.error();
    for (int i = 0; i < v->size(); ++i) {
        OrderVersion ver;
        ver.version = txt(*v, i, "Version");
        ver.materialId = i64(*v, i, "Material_ID");
        ver.newFlag = flag(*v, i, "New_Flag");
        ver.remark = txt(*v, i, "Remark");
        ver.materialName = txt(*v, i, "Material_Name");
        ver.length = v->integer(i, "Length");  // unread travels to the grid and the lines
        ver.lengthName = txt(*v, i, "Length_Name");
        ver.lengthRemark = txt(*v, i, "Length_Remark");
        ver.typeCode = txt(*v, i, "Type_Code");
        doc.versions.push_back(ver);
    }

    auto p = read("SELECT ID, Payment1, Payment2, Deadline, Cost, Audit_Flag, Remark FROM ad_Order_Payment "
                  "WHERE Order_ID = ? ORDER BY Deadline, " + kRow, {orderId});
    if (!p) return p.error();
    const auto payment = orderPaymentTable().reader(*p);
    for (int i = 0; i < p->size(); ++i) {
        OrderPayment pay;
        pay.id = i64(*p, i, "ID");
        pay.audited = flag(*p, i, "Audit_Flag");
        payment.read(i, pay);
        doc.payments.push_back(std::move(pay));
    }

    auto l = read("SELECT D.*, MD.Media_Name, V.Vendor_Name, MT.Length_Name, MT.Length_Remark, "
                  "CASE WHEN DP.Daypart_ID IS NULL THEN -1 WHEN DP.Audit_Flag = 0 OR DP.Auto_Flag = 1 THEN 1 ELSE 0 END AS Slot_Auto "
                  "FROM ad_Order_Detail D INNER JOIN m_Media MD ON MD.Media_ID = D.Media_ID "
                  "LEFT JOIN sms_Vendor V ON V.Vendor_ID = D.Vendor_ID "
                  "LEFT JOIN m_Material MT ON MT.Material_ID = D.Material_ID "
                  "LEFT JOIN s_Daypart DP ON DP.Daypart_ID = D.Daypart_ID "
                  "WHERE D.Order_ID = ? ORDER BY D.Kind, D." + kRow + ", D.Item",
                  {orderId});
    if (!l) return l.error();
    QHash<qint64, size_t> byItem;
    const Recordset& s = *l;
    const FieldAt at(s);  // a line has some sixty fields: each name is found once
    const auto declared = orderLineTable().reader(s);
    for (int i = 0; i < s.size(); ++i) {
        OrderLine line;
        line.item = i64(s, i, at("Item"));
        line.kind = wholeAt(s, i, at("Kind"));
        line.parentOrder = txt(s, i, at("Parent_Order"));
        line.parentItem = i64(s, i, at("Parent_Item"));
        line.mediaId = txt(s, i, at("Media_ID"));
        line.mediaName = txt(s, i, at("Media_Name"));
        line.vendorId = i64(s, i, at("Vendor_ID"));
        line.vendorName = txt(s, i, at("Vendor_Name"));
        line.daypartId = i64(s, i, at("Daypart_ID"));
        if (line.daypartId > 0) {
            line.daypartFlag = flag(s, i, at("Daypart_Flag"));
            const int autoFlag = wholeAt(s, i, at("Slot_Auto"));
            if (autoFlag >= 0) line.slotAutoApproved = autoFlag == 1;
        }
        line.startTime = txt(s, i, at("Start_Time"));
        line.endTime = txt(s, i, at("End_Time"));
        line.lengthName = txt(s, i, at("Length_Name"));
        line.lengthRemark = txt(s, i, at("Length_Remark"));
        line.clientBooking = flag(s, i, at("Client_Booking"));
        line.packageId = txt(s, i, at("Package_ID"));
        line.packageItem = wholeAt(s, i, at("Package_Item"));
        line.packageIndex = wholeAt(s, i, at("Package_Index"));
        // Dates, texts, numbers and amounts as the line's table reads them.
        declared.read(i, line);
        doc.packageIndex = std::max(doc.packageIndex, line.packageIndex);
        byItem.insert(line.item, doc.lines.size());
        doc.lines.push_back(std::move(line));
    }

    // Every stored spot, also dated outside the period: a later narrowing of
    // the period is the user's choice, not the load's.
    // A large order has tens of thousands of these rows: they are read
    // forward-only by position (no record per row), put in order by line
    // and day as numbers, then appended to each line's dates. PostgreSQL's
    // grouping by hash gives them in no order, and filing each date into its
    // map by comparing texts cost more than reading it.
    struct SpotRow {
        size_t line;
        int day;  // yyyymmdd as a number; INT_MAX for a date of another form
        qint64 n;  // the day's rows summed: may pass 32 bits
        QString date;
    };
    std::vector<SpotRow> spotRows;
    DbError spotError;
    const bool spotsRead = db().forEachRow(
        "SELECT S.Item, S.Show_Date, SUM(S.Spot) AS N FROM ad_Order_Spot S "
        "INNER JOIN ad_Order_Detail D ON D.Item = S.Item WHERE D.Order_ID = ? "
        "GROUP BY S.Item, S.Show_Date",
        {orderId},
        [&](const k7::Cursor& c) {
            auto it = byItem.constFind(spotWhole(c, 0));
            const qint64 n = spotWhole(c, 2);
            if (it == byItem.constEnd() || n <= 0) return true;
            QString date = spotDate(c, 1);
            spotRows.push_back({*it, spotDay(date), n, std::move(date)});
            return true;
        },
        &spotError, k7::Database::Fetch::Whole);
    std::sort(spotRows.begin(), spotRows.end(),
              [](const SpotRow& a, const SpotRow& b) { return a.line != b.line ? a.line < b.line : a.day < b.day; });
    for (SpotRow& r : spotRows) {
        std::map<QString, qint64>& spots = doc.lines[r.line].spots;
        if (r.day != INT_MAX && (spots.empty() || spots.rbegin()->first < r.date))
            spots.emplace_hint(spots.end(), std::move(r.date), r.n);
        else
            spots[r.date] += r.n;
    }
    if (!spotsRead) return StoreError::database(spotError);
    return doc;
}

Result<SaveOutcome> OrderStore::save(const OrderDocument& doc, const FlowSteps& flow) const
{
    SaveOutcome out;
    if (!doc.changes.modified && !doc.isNew()) return out;
    // Spots beyond the order's limit are refused before anything is read,
    // deleted or written, their rows never made. A save that keeps the
    // stored rows keeps them, however many.
    if (rewritesSpots(doc))
        if (const qint64 rows = orderSpotRows(doc); rows > kMaxOrderSpots)
            return StoreError::refused(spotLimitMessage(rows), QStringLiteral("Spots"));
    DbError e;
    k7::Transaction tx(db(), &e);
    if (!tx.started()) return StoreError::database(e);
    // What a column cannot hold is refused before anything is written,
    // against the stored order as this transaction reads it.
    // The statements bind what this judged.
    OrderJudgement judged;
    const IssueCheck checked = columnIssue(doc, &db(), &judged);
    if (!checked) return checked.error();
    if (const auto& issue = *checked) return StoreError::refused(issue->message, issue->field);
    if (Status s = saveIn(doc, flow, judged, out); !s) return s.error();
    if (!tx.commit(&e)) return StoreError::database(e);

    const OrderHeader& h = doc.header;
    // The purchase orders follow the committed lines and spots. The stored
    // flag counts: they may have been made since the window read the order.
    if (!out.created && (doc.changes.lines || doc.changes.spots)) {
        DbError pe;
        const QVariant flag = db().scalar("SELECT Purchase_Flag FROM ad_Order WHERE Order_ID = ?", {out.orderId}, &pe);
        if (pe.isSet()) {
            out.purchases = k7::Result<k7::core::PurchaseGeneration>(StoreError::database(pe));
        } else if (flag.toInt() == 1) {
            const k7::core::PurchaseHooks& hooks = k7::core::purchaseHooks();
            out.purchases = hooks.generate(db(), user(), out.orderId);
            out.purchaseTotals = hooks.updateTotals(db(), user(), out.orderId);
        }
    }
    // The log follows the commit; its failure does not undo the save.
    (void)writeLog(h.isClientOrder() ? "Order" : "Plan", out.orderId, out.created ? "新增" : "编辑",
                   "媒体类型 [" + h.mediaType + "] 客户名称 [" + h.clientName + "] 产品名称 [" + h.productName +
                       "] 市场名称 [" + h.marketName + "]");
    return out;
}

Status OrderStore::saveIn(const OrderDocument& doc, const FlowSteps& flow, const OrderJudgement& judged,
                          SaveOutcome& out) const
{
    k7::Database& d = db();
    DbError e;
    auto fail = [&]() -> Status { return StoreError::database(e); };
    const OrderHeader& h = doc.header;
    const bool isNew = doc.isNew();
    const bool writeLines = isNew || doc.changes.lines;
    // In quantity mode the spot rows are made of the lines' quantities: lines
    // written anew take their rows along, or a changed quantity would leave
    // its old count stored.
    const bool spotsChanged = doc.changes.spots || (!doc.daySpots && doc.changes.lines);
    const bool writeSpots = rewritesSpots(doc);
    const bool writePayments = isNew || doc.changes.payments;
    const bool writeVersions = isNew || doc.changes.versions;

    // Keys first, in one fixed order of tables, so two saves never wait on
    // each other crosswise.
    k7::KeyAllocator keys(d);
    out.created = isNew;
    out.orderId = h.orderId;
    if (isNew) {
        const QString program = h.isClientOrder() ? QStringLiteral("Order") : QStringLiteral("Plan");
        Recordset code;
        if (!d.select("SELECT Start_Code FROM sys_StartCode WHERE Program_ID = ?", {program}, code, &e)) return fail();
        QString prefix = code.empty() ? QString() : code.text(0, 0).trimmed();
        if (prefix.isEmpty()) prefix = h.isClientOrder() ? QStringLiteral("BK") : QStringLiteral("SP");
        auto number = keys.dailyNumber("ad_Order", "Order_ID", prefix, user().today, &e);
        if (!number) return fail();
        out.orderId = *number;
    }
    const QString& id = out.orderId;
    out.lineItems.assign(doc.lines.size(), 0);
    // The new lines take consecutive numbers, drawn at once.
    qint64 newLines = 0;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const OrderLine& l = doc.lines[i];
        if (l.item > 0 || l.isGroupCopy()) out.lineItems[i] = l.item;
        else if (writeLines) ++newLines;
    }
    if (newLines > 0) {
        auto item = k7::core::nextOrderLineItem(keys, &e, newLines);
        if (!item) return fail();
        qint64 nextItem = *item;
        for (size_t i = 0; i < doc.lines.size(); ++i)
            if (out.lineItems[i] == 0) out.lineItems[i] = nextItem++;
    }
    out.paymentIds.assign(doc.payments.size(), 0);
    for (size_t i = 0; i < doc.payments.size(); ++i) {
        out.paymentIds[i] = doc.payments[i].id;
        if (doc.payments[i].id > 0 || !writePayments) continue;
        auto pid = keys.nextKey("ad_Order_Payment", "ID", &e);
        if (!pid) return fail();
        out.paymentIds[i] = *pid;
    }
    qint64 spotKey = 0;
    if (!isNew && spotsChanged) {
        auto k = keys.nextKey("temp_ad_Order_Spot", "Key_ID", &e);
        if (!k) return fail();
        spotKey = *k;
    }

    // Header.
    auto values = headerValues(*judged.header, user());
    if (isNew) {
        values.insert(values.end(), {{"Order_ID", id}, {"Group_ID", h.groupId}, {"Create_User", user().userId},
                                     {"Create_Date", user().today}, {"User_Name", user().userName},
                                     {"Is_Active", 1}, {"Order_Status", 0}, {"Next_Item", 1}, {"Lock_Status", 0},
                                     {"Cancel_Status", 0}, {"Cost_Media", 0}});
        QStringList cols;
        QVariantList params;
        for (const auto& [c, v] : values) { cols << c; params << v; }
        if (!d.insertRows("ad_Order", cols, {params}, &e)) return fail();
    } else {
        QStringList sets;
        QVariantList params;
        for (const auto& [c, v] : values) { sets << c + " = ?"; params << v; }
        params << id;
        int affected = 0;
        if (!d.exec("UPDATE ad_Order SET " + sets.join(", ") + " WHERE Order_ID = ?", params, &e, &affected)) return fail();
        if (affected == 0) return StoreError::missing();
    }

    const QString ownItems = QStringLiteral("SELECT Item FROM ad_Order_Detail WHERE Order_ID = ? AND Kind = 1");
    if (spotKey > 0) {
        if (!d.exec("INSERT INTO temp_ad_Order_Spot (Key_ID, Item, Show_Date, ID, Spot, " + kRow +
                        ", Show_Flag, Show_Remark, Reason, Pos, C1, C2, C3, C4) "
                        "SELECT ?, Item, Show_Date, ID, Spot, " + kRow +
                        ", Show_Flag, Show_Remark, Reason, Pos, C1, C2, C3, C4 FROM ad_Order_Spot "
                        "WHERE Item IN (" + ownItems + ") AND (Show_Flag <> 0 OR Show_Remark <> '' OR Reason <> '' "
                        "OR Pos <> 0 OR C1 <> 0 OR C2 <> 0 OR C3 <> 0 OR C4 <> 0)",
                    {spotKey, id}, &e))
            return fail();
        // Only spots with results need carrying; none, nothing to put back.
        const QVariant kept = d.scalar("SELECT COUNT(*) FROM temp_ad_Order_Spot WHERE Key_ID = ?", {spotKey}, &e);
        if (e.isSet()) return fail();
        if (kept.toInt() == 0) spotKey = 0;
    }
    if (!isNew && (doc.changes.lines || writeSpots)) {
        // Lines and their spots are written back under the lines' numbers:
        // one read from a line this order no longer holds (deleted
        // meanwhile, its number drawn again by another order) is not what
        // the window read.
        Recordset own;
        if (!d.select(ownItems, {id}, own, &e)) return fail();
        QSet<qint64> items;
        for (int i = 0; i < own.size(); ++i) items.insert(own.value(i, 0).toLongLong());
        for (const OrderLine& l : doc.lines)
            if (!l.isGroupCopy() && l.item > 0 && !items.contains(l.item)) return StoreError::changed();
    }
    if (!isNew) {
        if (doc.changes.versions && !d.exec("DELETE FROM ad_Order_Material WHERE Order_ID = ?", {id}, &e)) return fail();
        if (spotsChanged && !d.exec("DELETE FROM ad_Order_Spot WHERE Item IN (" + ownItems + ")", {id}, &e)) return fail();
        if (doc.changes.lines && !d.exec("DELETE FROM ad_Order_Detail WHERE Order_ID = ? AND Kind = 1", {id}, &e)) return fail();
    }

    if (writeVersions) {
        std::vector<QVariantList> rows;
        for (size_t i = 0; i < doc.versions.size(); ++i) {
            const OrderVersion& v = doc.versions[i];
            rows.push_back({id, v.materialId, v.version.trimmed().toUpper(), v.newFlag ? 1 : 0,
                            judged.versions[i]->valueOf(QStringLiteral("Remark")), int(i) + 1});
        }
        if (!d.insertRows("ad_Order_Material", {"Order_ID", "Material_ID", "Version", "New_Flag", "Remark", kRow}, rows, &e))
            return fail();
    }

    if (writePayments) {
        // Against what is stored now: finance may have audited an instalment
        // since the order was read, and receipts or invoices may point at one.
        QHash<qint64, bool> storedAudited;
        if (!isNew) {
            Recordset stored;
            if (!d.select("SELECT ID, Audit_Flag FROM ad_Order_Payment WHERE Order_ID = ?" + d.dialect().forUpdate(), {id},
                          stored, &e))
                return fail();
            for (int i = 0; i < stored.size(); ++i) {
                // Each stored instalment is either frozen or rewritten below:
                // one whose audit mark cannot be read is neither.
                const k7::Held<int> audited = stored.integer(i, "Audit_Flag");
                if (audited.isUnread()) return StoreError::refused(k7::unreadStateRefusal("审核"), "payments");
                storedAudited.insert(stored.value(i, "ID").toLongLong(), *audited != 0);
            }
        }
        for (qint64 gone : doc.removedPaymentIds) {
            if (!storedAudited.contains(gone)) continue;
            if (storedAudited.value(gone)) return StoreError::refused("付款信息入帐已审核,不能删除!", "payments");
            Recordset used;
            if (!d.select("SELECT 1 FROM fa_Client_Balance_Detail WHERE ID = ? UNION ALL "
                          "SELECT 1 FROM fa_Client_Invoice_Detail WHERE ID = ? UNION ALL "
                          "SELECT 1 FROM fa_Client_Alter_Detail WHERE ID = ?",
                          {gone, gone, gone}, used, &e))
                return fail();
            if (!used.empty()) return StoreError::refused("付款信息已被收款或开票使用,不能删除!", "payments");
            if (!d.exec("DELETE FROM ad_Order_Payment WHERE ID = ? AND Audit_Flag = 0", {gone}, &e)) return fail();
        }
        std::vector<QVariantList> inserts;
        for (size_t i = 0; i < doc.payments.size(); ++i) {
            const qint64 pid = out.paymentIds[i];
            const int row = int(i) + 1;
            // An instalment is matched within its own order: one read from a
            // row this order no longer holds (another order's ID, or deleted
            // meanwhile) is not what the window read, and its old ID was
            // never drawn by this save.
            if (doc.payments[i].id > 0 && !storedAudited.contains(pid)) return StoreError::changed();
            if (storedAudited.contains(pid)) {
                if (storedAudited.value(pid)) continue;  // frozen by finance
                if (!d.exec("UPDATE ad_Order_Payment SET Payment1 = ?, Payment2 = ?, Deadline = ?, Cost = ?, Remark = ?, " +
                                kRow + " = ? WHERE ID = ? AND Audit_Flag = 0",
                            paymentValues(*judged.payments[i]) << row << pid, &e))
                    return fail();
            } else {
                inserts.push_back(QVariantList{pid, id} << paymentValues(*judged.payments[i]) << row << 0);
            }
        }
        if (!d.insertRows("ad_Order_Payment",
                        {"ID", "Order_ID", "Payment1", "Payment2", "Deadline", "Cost", "Remark", kRow, "Audit_Flag"},
                        inserts, &e))
            return fail();
    }

    if (writeLines) {
        std::vector<QVariantList> rows;
        for (size_t i = 0; i < doc.lines.size(); ++i) {
            const OrderLine& l = doc.lines[i];
            const k7::Judged<OrderLine>& line = *judged.lines[i];
            if (l.isGroupCopy()) {
                // Held to the copy the window read: a synchronisation may
                // have made the copies anew since, under other numbers.
                if (Status s = k7::writeHeld(d, {"UPDATE ad_Order_Detail SET GRPs = ?, Second_GRPs = ? WHERE Item = ? "
                                                 "AND Order_ID = ? AND Kind = 0 AND Parent_Order = ? AND Parent_Item = ?",
                                                 {line.valueOf(QStringLiteral("GRPs")),
                                                  line.valueOf(QStringLiteral("Second_GRPs")), l.item, id,
                                                  l.parentOrder, l.parentItem}});
                    !s)
                    return s;
                continue;
            }
            rows.push_back(lineValues(line, out.lineItems[i], id, int(i) + 2));
        }
        if (!d.insertRows("ad_Order_Detail", lineColumns(), rows, &e)) return fail();
    }

    if (writeSpots) {
        // Made one row at a time as the insert takes them: a save holds one
        // chunk of them, not the order's every spot.
        size_t i = 0;
        std::map<QString, qint64>::const_iterator day;
        qint64 k = 0;  // the last spot of `day` written
        bool inLine = false;
        const auto next = [&](QVariantList& values) {
            for (; i < doc.lines.size(); ++i, inLine = false) {
                const OrderLine& l = doc.lines[i];
                if (l.isGroupCopy()) continue;
                const int row = int(i) + 2;
                if (!doc.daySpots) {
                    // Quantity mode: the line's whole quantity on its start date.
                    // An unread quantity books nothing (its line is kept as stored, columnIssue).
                    const k7::Held<qint64> counted = quantitySpots(l.qty);
                    const qint64 spots = counted.isHeld() ? *counted : 0;
                    if (inLine || spots <= 0 || l.startDate.isEmpty()) continue;
                    inLine = true;
                    values = {out.lineItems[i], orderLineTable().storedValueOf(l, QStringLiteral("Start_Date")), 1, spots,
                              row};
                    return true;
                }
                if (!inLine) {
                    inLine = true;
                    day = l.spots.begin();
                    k = 0;
                }
                for (; day != l.spots.end(); ++day, k = 0)
                    if (k < day->second) {
                        values = {out.lineItems[i], day->first, ++k, 1, row};
                        return true;
                    }
            }
            return false;
        };
        if (!d.insertRowsFrom("ad_Order_Spot", {"Item", "Show_Date", "ID", "Spot", kRow}, next, &e)) return fail();
    }

    // Automatic resource approval.
    if (flow.daypart == 0 || h.orderStatus >= flow.daypart - 1)
        if (Status a = k7::media::approveSlotLines(d, id); !a) return a;

    if (spotKey > 0) {
        QStringList sets;
        for (const char* c : {"Show_Flag", "Show_Remark", "Reason", "Pos", "C1", "C2", "C3", "C4"})
            sets << QStringLiteral("%1 = (SELECT T.%1 FROM temp_ad_Order_Spot T WHERE T.Key_ID = ? AND T.Item = ad_Order_Spot.Item "
                                   "AND T.Show_Date = ad_Order_Spot.Show_Date AND T.ID = ad_Order_Spot.ID)").arg(QLatin1String(c));
        QVariantList params(8, spotKey);
        params << spotKey << id;
        if (!d.exec("UPDATE ad_Order_Spot SET " + sets.join(", ") +
                        " WHERE EXISTS (SELECT 1 FROM temp_ad_Order_Spot T WHERE T.Key_ID = ? AND T.Item = ad_Order_Spot.Item "
                        "AND T.Show_Date = ad_Order_Spot.Show_Date AND T.ID = ad_Order_Spot.ID) AND Item IN (" + ownItems + ")",
                    params, &e))
            return fail();
        if (!d.exec("DELETE FROM temp_ad_Order_Spot WHERE Key_ID = ?", {spotKey}, &e)) return fail();
    }

    if (isNew) {
        if (!d.exec("INSERT INTO ad_Order_User (Order_ID, " + kRow + ", Item, User_ID, Audit_Flag, Read_Flag) VALUES (?, 1, 0, ?, 0, 0)",
                    {id, user().userId}, &e))
            return fail();
        const QVariant now = d.scalar("SELECT " + d.dialect().now(), {}, &e);
        if (e.isSet()) return fail();
        const QString stamp = now.typeId() == QMetaType::QDateTime ? now.toDateTime().toString("yyyy-MM-dd hh:mm:ss")
                                                                    : now.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
        const QString result = stamp + "  " + user().userName + " 建立" + (h.isClientOrder() ? "订单" : "排期");
        if (!d.exec("INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES (?, ?, ?)",
                    {id, user().userName, result}, &e))
            return fail();
    }

    Recordset flags;
    if (!d.select("SELECT Item, Daypart_Flag FROM ad_Order_Detail WHERE Order_ID = ?", {id}, flags, &e)) return fail();
    QHash<qint64, bool> approvedByItem;
    for (int i = 0; i < flags.size(); ++i)
        approvedByItem.insert(flags.value(i, "Item").toLongLong(), flags.flag(i, "Daypart_Flag"));
    out.approved.assign(doc.lines.size(), false);
    for (size_t i = 0; i < doc.lines.size(); ++i)
        out.approved[i] = approvedByItem.value(out.lineItems[i], doc.lines[i].daypartFlag);
    return k7::ok();
}

Result<std::vector<MediaTypeChoice>> OrderStore::mediaTypes() const
{
    auto rs = read("SELECT M.Media_Type, M.Media_Type_SYS, S.Spot_Flag FROM re_Media_Type M "
                   "INNER JOIN sys_MediaType_Control S ON S.Media_Type_SYS = M.Media_Type_SYS "
                   "ORDER BY S.Default_Flag DESC, M.Order_ID, M.Media_Type");
    if (!rs) return rs.error();
    std::vector<MediaTypeChoice> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0).toUpper(), rs->text(i, 1).toUpper(), spotsByDay(rs->integer(i, "Spot_Flag"))});
    return out;
}

Result<QStringList> OrderStore::lookupValues(const QString& table, const QString& column) const
{
    // Table and column are the program's own names, never typed.
    return readColumn(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
}

Result<std::map<QString, QString>> OrderStore::mediaDeadlines(const QString& marketId, const QString& mediaType) const
{
    auto rs = read("SELECT Media_ID, Deadline FROM m_Media WHERE Market_ID = ? AND UPPER(Media_Type) = UPPER(?)",
                   {marketId, mediaType});
    if (!rs) return rs.error();
    std::map<QString, QString> out;
    for (int i = 0; i < rs->size(); ++i) out[rs->text(i, 0).toUpper()] = rs->text(i, 1);
    return out;
}

Result<std::vector<RequiredColumn>> OrderStore::requiredColumns(const QString& systemType) const
{
    auto rs = read("SELECT Field_ID, Field_Name FROM sys_MediaType_Control_Detail "
                   "WHERE UPPER(Media_Type_SYS) = UPPER(?) AND Item = 2 AND Empty_Flag = 0 ORDER BY Col",
                   {systemType});
    if (!rs) return rs.error();
    std::vector<RequiredColumn> out;
    for (int i = 0; i < rs->size(); ++i) out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

k7::SqlFragment versionPickQuery(qint64 productId, const QString& mediaType, const QVariantList& excludedIds)
{
    k7::SqlFragment more;
    if (!excludedIds.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < excludedIds.size(); ++i) marks << QStringLiteral("?");
        more.append(" AND Material_ID NOT IN (" + marks.join(',') + ")", excludedIds);
    }
    return k7::core::NarrowedPickQuery(QStringLiteral("OrderVersion"), k7::UserContext(), {productId, mediaType}, more);
}

} // namespace orders
