#include "purchase/data/PurchaseStore.h"

#include "platform/database/KeyAllocator.h"
#include "platform/store/RecordTable.h"
#include "purchase/data/PurchaseGeneration.h"

#include <QSet>

namespace k7::purchase {

const RecordTable<PurchaseEdit>& editColumns()
{
    static const RecordTable<PurchaseEdit> t(QStringLiteral("ad_Purchase"), {
        col(&PurchaseEdit::vendorNo, "Vendor_NO", Text(50)).named(u"媒体合同号"),
        col(&PurchaseEdit::bookingDeadline, "Booking_Deadline", Date()).named(u"下单截止"),
        col(&PurchaseEdit::materialDeadline, "Material_Deadline", Date()).named(u"串带截止"),
        col(&PurchaseEdit::paymentDeadline, "Payment_Deadline", Date()).named(u"付款截止"),
        col(&PurchaseEdit::date1, "Date1", Date()).named(u"完成订位"),
        col(&PurchaseEdit::date2, "Date2", Date()).named(u"材料送达"),
        col(&PurchaseEdit::date3, "Date3", Date()).named(u"收到播证"),
        col(&PurchaseEdit::discount, "Discount", Amount()).named(u"折让金额"),
        col(&PurchaseEdit::payRemark, "Pay_Remark", Text(500)).named(u"付款说明"),
        col(&PurchaseEdit::remark, "Remark", Text(500)).named(u"备注"),
    });
    return t;
}

const RecordTable<PaymentRow>& paymentColumns()
{
    static const RecordTable<PaymentRow> t(QStringLiteral("ad_Purchase_Payment"), {
        col(&PaymentRow::deadline, "Deadline", Date()).named(u"付款日期"),
        col(&PaymentRow::payment1, "Payment1", Text(50)).named(u"付款项目"),
        col(&PaymentRow::payment2, "Payment2", Text(100)).named(u"付款明细"),
        col(&PaymentRow::cost, "Cost", Amount()).named(u"付款金额"),
        col(&PaymentRow::remark, "Remark", Text(200)).named(u"备注"),
    });
    return t;
}

const RecordTable<MediaPrice>& priceColumns()
{
    static const RecordTable<MediaPrice> t(QStringLiteral("ad_Order_Detail"), {
        col(&MediaPrice::price, "Price_Media", Amount()).named(u"媒体报价"),
        col(&MediaPrice::discount, "Discount_Media", Decimal(9, 4)).named(u"媒体折扣"),
        col(&MediaPrice::net, "Price_Net_Media", Amount()).named(u"媒体净价"),
    });
    return t;
}

namespace {

// The edit as the save writes it: a mark's date only with its mark.
PurchaseEdit written(const PurchaseEdit& edit)
{
    PurchaseEdit w = edit;
    if (!w.bookingFlag)
        w.date1.clear();
    if (!w.materialStatus)
        w.date2.clear();
    if (!w.showStatus)
        w.date3.clear();
    return w;
}

// What checkEdit judged, which the statements bind: the edit's columns (its
// marks' dates as written), the instalments by place, the line prices by item.
struct EditJudgement {
    EditJudgement() = default;
    EditJudgement(const EditJudgement&) = delete;  // its judgements refer to `marks`
    PurchaseEdit marks;
    std::optional<Judged<PurchaseEdit>> edit;
    std::vector<std::optional<Judged<PaymentRow>>> payments;
    std::map<qint64, Judged<MediaPrice>> prices;
};

// The purchase order as the window read it: its number is drawn again by
// the next one made that day once it is deleted, so the number alone may
// name another order's, vendor's or month's purchase order.
SqlFragment heldPurchase(const PurchaseHeader& h)
{
    return {QStringLiteral("Purchase_ID = ? AND Order_ID = ? AND Vendor_ID = ? AND Order_Month = ?"),
            {h.purchaseId, h.orderId, h.vendorId, h.orderMonth}};
}

// The order's states the editing depends on that cannot be read, named as
// the refusal of a save; empty when all can be read.
QString unreadOrderState(const PurchaseHeader& p)
{
    if (p.orderActive.isUnread())
        return unreadStateRefusal(QStringLiteral("是否有效"));
    if (p.orderStatus.isUnread())
        return unreadStateRefusal(QStringLiteral("订单状态"));
    return {};
}

// Editable: the order active and short of its last step, the purchase order
// unlocked, each as read.
bool editable(const PurchaseHeader& p, const FlowRules& rules)
{
    return unreadOrderState(p).isEmpty() && p.lock.isHeld() && *p.orderActive == 1
           && *p.orderStatus != rules.lastStep && *p.lock == 0;
}

// Refuses what a column cannot hold before anything is written; a value the
// stored purchase order (an instalment of the same ID, a line of the same
// item) holds unchanged passes, and is written back as stored.
Status checkEdit(Database& db, const PurchaseHeader& h, const PurchaseEdit& edit, EditJudgement& judged)
{
    judged.marks = written(edit);
    const auto header = editColumns().judge(judged.marks, db, heldPurchase(h));
    if (!header)
        return header.error();
    judged.edit.emplace(*header);
    // The contract amount is made of the stored cost and the discount: one
    // the stored order holds (or a cost that cannot be read) is not the
    // user's to mend, and the statement makes it from what is stored.
    if (!header->kept().keeps(QStringLiteral("Discount")) && h.cost.isHeld())
        if (const QString why =
                refusalOf(Amount(), QVariant::fromValue(h.cost - edit.discount), QStringLiteral("合同金额"));
            !why.isEmpty())
            return StoreError::refused(why);
    if (edit.paymentsChanged)
        for (const PaymentRow& r : edit.payments) {
            const auto j = paymentColumns().judge(
                r, db, r.id > 0 ? SqlFragment(QStringLiteral("ID = ? AND Purchase_ID = ?"), {r.id, h.purchaseId})
                                : SqlFragment());
            if (!j)
                return j.error();
            judged.payments.emplace_back(*j);
        }
    if (edit.linesChanged)
        for (const auto& [item, price] : edit.prices) {
            const auto j = priceColumns().judge(
                price, db, {QStringLiteral("Item = ? AND Order_ID = ? AND Vendor_ID = ? AND Kind = 1"),
                            {item, h.orderId, h.vendorId}});
            if (!j)
                return j.error();
            judged.prices.insert_or_assign(item, *j);
        }
    return ok();
}

// An instalment's values in the order the statements name them, as judged.
QVariantList paymentValues(const Judged<PaymentRow>& r)
{
    const auto value = [&](const char* column) { return r.valueOf(QLatin1String(column)); };
    return {value("Payment1"), value("Payment2"), value("Deadline"), value("Cost"), value("Remark")};
}

} // namespace

QString CategoryText(const Held<int>& bookingStatus)
{
    if (bookingStatus.isUnread())
        return Money::unreadText();
    switch (*bookingStatus) {
    case 0: return QStringLiteral("定单");
    case 1: return QStringLiteral("预订单");
    case 2: return QStringLiteral("补点单");
    default: return {};
    }
}

LineSpots PurchaseLine::monthSpots(const QString& month) const
{
    LineSpots s;
    s.packageHeader = packageHeader;
    s.grps = grps;
    s.priceNetMedia = media.net;
    s.productionMedia = production;
    s.lineStart = record.value(QStringLiteral("Start_Date")).toString();
    s.lineEnd = record.value(QStringLiteral("End_Date")).toString();
    for (const auto& [date, n] : spots) {
        if (!date.startsWith(month))
            continue;
        s.spots += n;
        const auto rows = spotRows.find(date);
        s.spotRows += rows == spotRows.end() ? 0 : rows->second;
        if (s.firstShow.isEmpty())
            s.firstShow = date;
        s.lastShow = date;
    }
    if (s.spotRows == 0)
        s.lineStart = s.lineEnd = QString();  // a line without spots in the month is not behind it
    return s;
}

PurchaseFigures PurchaseRecord::figures() const
{
    PurchaseFigures f;
    for (const PurchaseLine& line : lines)
        f.addLine(line.monthSpots(header.orderMonth));
    return f;
}

std::optional<PlanProblem> CheckPurchasePayments(const std::vector<PaymentRow>& rows, Money contract,
                                                 const Held<int>& orderStatus, int flowPayment)
{
    Money total;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const PaymentRow& r = rows[static_cast<size_t>(i)];
        if (r.deadline.trimmed().isEmpty())
            return PlanProblem{QStringLiteral("付款日期不能为空!"), i, QStringLiteral("Deadline")};
        if (r.payment1.trimmed().isEmpty())
            return PlanProblem{QStringLiteral("付款项目不能为空!"), i, QStringLiteral("Payment1")};
        if (r.cost.isZero())
            return PlanProblem{QStringLiteral("付款金额不能为0!"), i, QStringLiteral("Cost")};
        total += r.cost;
    }
    // A contract amount or an instalment that cannot be read cannot be
    // summed: the store keeps it as stored or refuses it, naming it.
    bool unread = !contract.isHeld();
    for (const PaymentRow& r : rows)
        unread = unread || r.cost.isUnread();
    if (orderStatus.isUnread())
        return PlanProblem{unreadStateRefusal(QStringLiteral("订单状态")), -1, {}};
    if (*orderStatus >= flowPayment && !unread && total != contract)
        return PlanProblem{QStringLiteral("付款金额合计数与合同金额不一致!"), -1, {}};
    return std::nullopt;
}

Money OpenPlanAmount(const std::vector<PaymentRow>& rows, Money contract)
{
    Money total;
    for (const PaymentRow& r : rows)
        total += r.cost;
    const Money rest = contract - total;
    return rest > Money() ? rest : Money();
}

Result<PurchaseRecord> PurchaseStore::load(const QString& purchaseId) const
{
    auto head = readOne(QStringLiteral(
        "SELECT D.*, C.Client_Name, R.Product_Name, M.Market_Name, O.Remark AS Order_Remark1, O.Order_Remark, "
        "O.AE, O.Buyer, O.Is_Active, O.Media_Type, O.Order_Status, V.Vendor_Name, "
        "UA.User_Name AS AE_Name, UB.User_Name AS Buyer_Name, MC.Media_Type_SYS "
        "FROM ad_Purchase D INNER JOIN ad_Order O ON O.Order_ID = D.Order_ID "
        "LEFT JOIN re_Media_Type MT ON MT.Media_Type = O.Media_Type "
        "LEFT JOIN sys_MediaType_Control MC ON MC.Media_Type_SYS = MT.Media_Type_SYS "
        "LEFT JOIN crm_Client C ON C.Client_ID = O.Client_ID "
        "LEFT JOIN m_Product R ON R.Product_ID = O.Product_ID "
        "LEFT JOIN m_Market M ON M.Market_ID = O.Market_ID "
        "LEFT JOIN sms_Vendor V ON V.Vendor_ID = D.Vendor_ID "
        "LEFT JOIN sys_User UA ON UA.User_ID = O.AE "
        "LEFT JOIN sys_User UB ON UB.User_ID = O.Buyer "
        "WHERE D.Purchase_ID = ?"),
        {purchaseId});
    if (!head)
        return head.error();
    const Recordset& h = *head;
    PurchaseRecord rec;
    PurchaseHeader& p = rec.header;
    p.purchaseId = h.text(0, "Purchase_ID");
    p.orderId = h.text(0, "Order_ID");
    p.orderMonth = h.text(0, "Order_Month");
    p.startDate = h.text(0, "Start_Date");
    p.endDate = h.text(0, "End_Date");
    p.vendorId = h.value(0, "Vendor_ID").toLongLong();
    p.vendorName = h.text(0, "Vendor_Name");
    p.clientName = h.text(0, "Client_Name");
    p.productName = h.text(0, "Product_Name");
    p.marketName = h.text(0, "Market_Name");
    p.mediaType = h.text(0, "Media_Type");
    p.mediaTypeSys = h.text(0, "Media_Type_SYS");
    p.aeId = h.text(0, "AE");
    p.aeName = h.text(0, "AE_Name");
    p.buyerId = h.text(0, "Buyer");
    p.buyerName = h.text(0, "Buyer_Name");
    p.spots = h.value(0, "Spots").toLongLong();
    p.grps = Money::fromVariant(h.value(0, "GRPs"));
    p.cost = Money::fromVariant(h.value(0, "Cost"));
    p.discount = Money::fromVariant(h.value(0, "Discount"));
    p.costNet = Money::fromVariant(h.value(0, "Cost_Net"));
    p.vendorNo = h.text(0, "Vendor_NO");
    p.category = h.integer(0, "Booking_Status");
    // Ticks the editor shows and writes back as ticked.
    p.bookingFlag = h.flag(0, "Booking_Flag");
    p.materialStatus = h.flag(0, "Material_Status");
    p.showStatus = h.flag(0, "Show_Status");
    p.date1 = h.text(0, "Date1");
    p.date2 = h.text(0, "Date2");
    p.date3 = h.text(0, "Date3");
    p.paymentDeadline = h.text(0, "Payment_Deadline");
    p.bookingDeadline = h.text(0, "Booking_Deadline");
    p.materialDeadline = h.text(0, "Material_Deadline");
    p.payRemark = h.text(0, "Pay_Remark");
    p.remark = h.text(0, "Remark");
    p.orderRemark = h.text(0, "Order_Remark1");
    p.bookingRemark = h.text(0, "Order_Remark");
    p.orderStatus = h.integer(0, "Order_Status");
    p.orderActive = h.integer(0, "Is_Active");
    p.lock = h.integer(0, "Lock_Status");

    auto source = OrderDateSource(db(), p.orderId);
    if (!source)
        return source.error();
    rec.dateSource = *source;

    auto materials = read(QStringLiteral("SELECT O.Version, O.Material_ID, O.New_Flag, O.Remark, M.Material_Name, "
                                         "M.Length, M.Length_Name FROM ad_Order_Material O "
                                         "INNER JOIN m_Material M ON M.Material_ID = O.Material_ID "
                                         "WHERE O.Order_ID = ? ORDER BY O.%1")
                              .arg(Dialect::quote(QStringLiteral("Row"))),
                          {p.orderId});
    if (!materials)
        return materials.error();
    for (int i = 0; i < materials->size(); ++i) {
        const Recordset& m = *materials;
        rec.materials.push_back({m.text(i, "Version"), m.text(i, "Material_Name"), m.text(i, "Length_Name"),
                                 m.text(i, "Remark"), m.value(i, "Material_ID").toLongLong(), m.integer(i, "Length"),
                                 m.flag(i, "New_Flag")});
    }

    auto plan = read(QStringLiteral("SELECT ID, Payment1, Payment2, Deadline, Cost, Remark, Audit_Flag "
                                    "FROM ad_Purchase_Payment WHERE Purchase_ID = ? ORDER BY Deadline, %1")
                         .arg(Dialect::quote(QStringLiteral("Row"))),
                     {purchaseId});
    if (!plan)
        return plan.error();
    for (int i = 0; i < plan->size(); ++i) {
        const Recordset& r = *plan;
        rec.payments.push_back({r.value(i, "ID").toLongLong(), r.text(i, "Payment1"), r.text(i, "Payment2"),
                                r.text(i, "Deadline"), Money::fromVariant(r.value(i, "Cost")), r.text(i, "Remark"),
                                r.integer(i, "Audit_Flag")});
    }

    // The vendor's own lines of the order, whatever months they run in.
    auto lines = read(QStringLiteral("SELECT O.*, M.Media_Name, V.Vendor_Name, P.Length_Name "
                                     "FROM ad_Order_Detail O LEFT JOIN m_Media M ON M.Media_ID = O.Media_ID "
                                     "LEFT JOIN sms_Vendor V ON V.Vendor_ID = O.Vendor_ID "
                                     "LEFT JOIN m_Material P ON P.Material_ID = O.Material_ID "
                                     "WHERE O.Order_ID = ? AND O.Vendor_ID = ? AND O.Kind = 1 ORDER BY O.%1")
                          .arg(Dialect::quote(QStringLiteral("Row"))),
                      {p.orderId, p.vendorId});
    if (!lines)
        return lines.error();
    std::map<qint64, size_t> byItem;
    for (int i = 0; i < lines->size(); ++i) {
        PurchaseLine line;
        line.record = lines->row(i);
        line.item = line.record.value(QStringLiteral("Item")).toLongLong();
        line.packageId = line.record.value(QStringLiteral("Package_ID")).toString();
        line.packageHeader = !line.packageId.isEmpty() && line.record.value(QStringLiteral("Package_Item")).toInt() == 0;
        line.media = {Money::fromVariant(line.record.value(QStringLiteral("Price_Media"))),
                      Money::fromVariant(line.record.value(QStringLiteral("Discount_Media"))),
                      Money::fromVariant(line.record.value(QStringLiteral("Price_Net_Media")))};
        line.production = Money::fromVariant(line.record.value(QStringLiteral("Production_Media")));
        line.grps = Money::fromVariant(line.record.value(QStringLiteral("GRPs")));
        byItem[line.item] = rec.lines.size();
        rec.lines.push_back(std::move(line));
    }
    DbError e;
    const bool spotsOk = db().forEachRow(
        QStringLiteral("SELECT S.Item, S.Show_Date, SUM(S.Spot), COUNT(*) FROM ad_Order_Spot S "
                       "INNER JOIN ad_Order_Detail D ON D.Item = S.Item "
                       "WHERE D.Order_ID = ? AND D.Vendor_ID = ? AND D.Kind = 1 GROUP BY S.Item, S.Show_Date"),
        {p.orderId, p.vendorId},
        [&](const Cursor& c) {
            const auto it = byItem.find(c.value(0).toLongLong());
            if (it != byItem.end()) {
                PurchaseLine& line = rec.lines[it->second];
                line.spots[c.text(1)] = c.value(2).toLongLong();
                line.spotRows[c.text(1)] = c.value(3).toLongLong();
            }
            return true;
        },
        &e);
    if (!spotsOk)
        return StoreError::database(e);

    auto lockedMonths = read(QStringLiteral("SELECT Order_Month FROM ad_Purchase WHERE Order_ID = ? AND Vendor_ID = ? "
                                            "AND Lock_Status <> 0"),
                             {p.orderId, p.vendorId});
    if (!lockedMonths)
        return lockedMonths.error();
    QSet<QString> locked;
    for (int i = 0; i < lockedMonths->size(); ++i)
        locked.insert(lockedMonths->text(i, 0));
    for (PurchaseLine& line : rec.lines)
        for (const auto& [date, n] : line.spots)
            if (locked.contains(date.left(6)))
                line.locked = true;

    rec.readOnly = !editable(p, m_rules) || !user().rights.startsWith(QLatin1Char('1'));
    return rec;
}

Result<std::vector<qint64>> PurchaseStore::save(const PurchaseRecord& loaded, const PurchaseEdit& edit) const
{
    const PurchaseHeader& h = loaded.header;
    if (const QString why = unreadOrderState(h); !why.isEmpty())
        return StoreError::refused(why);
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // Against the stored purchase order as this transaction reads it.
    EditJudgement judged;
    if (Status s = checkEdit(db(), h, edit, judged); !s)
        return s.error();

    // What is stored now decides: a purchase order deleted or locked since
    // it was read is not written. Its row stays locked: the contract amount
    // below is made of its stored cost and discount.
    const SqlFragment held = heldPurchase(h);
    Recordset now;
    if (!db().select(QStringLiteral("SELECT Lock_Status, Cost, Discount FROM ad_Purchase WHERE ") + held.text +
                         db().dialect().forUpdate(),
                     held.params, now, &e))
        return StoreError::database(e);
    if (now.empty())
        return StoreError::missing();
    const Held<int> lockNow = now.integer(0, "Lock_Status");
    if (lockNow.isUnread())
        return StoreError::refused(unreadStateRefusal(QStringLiteral("锁定状态")), QStringLiteral("Lock_Status"));
    if (*lockNow != 0)
        return StoreError::changed();
    // The contract amount is the stored cost less the discount: kept as
    // stored while the discount is the stored one (a remark's save, a
    // discount kept as it could not be read), made anew of a discount typed,
    // which needs a cost that can be read.
    const bool discountTyped = !judged.edit->kept().keeps(QStringLiteral("Discount"))
                               && Money::fromVariant(now.value(0, QStringLiteral("Discount"))) != edit.discount;
    if (discountTyped && !Money::fromVariant(now.value(0, QStringLiteral("Cost"))).isHeld())
        return StoreError::refused(unreadRefusal(QStringLiteral("订单总金额")), QStringLiteral("Discount"));

    const auto edited = [&judged](const char* column) { return judged.edit->valueOf(QLatin1String(column)); };
    QVariantList values{edited("Vendor_NO"), edit.bookingFlag, edit.materialStatus, edit.showStatus,
                        edited("Booking_Deadline"), edited("Material_Deadline"), edited("Payment_Deadline"),
                        edited("Date1"), edited("Date2"), edited("Date3"), edited("Discount")};
    if (discountTyped)
        values << edited("Discount");
    values << edited("Pay_Remark") << edited("Remark");
    if (Status s = writeHeld(SqlFragment(QStringLiteral("UPDATE ad_Purchase SET Vendor_NO = ?, Booking_Flag = ?, "
                                                        "Material_Status = ?, Show_Status = ?, Booking_Deadline = ?, "
                                                        "Material_Deadline = ?, Payment_Deadline = ?, Date1 = ?, "
                                                        "Date2 = ?, Date3 = ?, Discount = ?, %1Pay_Remark = ?, "
                                                        "Remark = ? WHERE ")
                                             .arg(discountTyped ? QStringLiteral("Cost_Net = Cost - ?, ") : QString()),
                                         values)
                             + held + QStringLiteral(" AND Lock_Status = 0"));
        !s)
        return s.error();

    std::vector<qint64> ids;
    for (const PaymentRow& r : loaded.payments)
        ids.push_back(r.id);
    if (edit.paymentsChanged) {
        ids.clear();
        // Each write below holds its row to this purchase order and to the
        // state read here: one audited or removed since is refused.
        Recordset stored;
        if (!db().select(QStringLiteral("SELECT ID, Audit_Flag FROM ad_Purchase_Payment WHERE Purchase_ID = ?"),
                         {h.purchaseId}, stored, &e))
            return StoreError::database(e);
        // An audit mark that cannot be read refuses the plan's save: the
        // instalment is neither finance's to keep nor the editor's to write.
        std::map<qint64, bool> audited;  // ID -> audited now
        for (int i = 0; i < stored.size(); ++i) {
            const Held<int> mark = stored.integer(i, "Audit_Flag");
            if (mark.isUnread())
                return StoreError::refused(unreadStateRefusal(QStringLiteral("审核标志")), QStringLiteral("Audit_Flag"));
            audited[stored.value(i, 0).toLongLong()] = *mark != 0;
        }
        QSet<qint64> kept;
        KeyAllocator keys(db());
        const QString rowCol = Dialect::quote(QStringLiteral("Row"));
        int position = 0;
        for (const PaymentRow& r : edit.payments) {
            const Judged<PaymentRow>& judgedRow = *judged.payments[size_t(position)];
            ++position;
            const auto found = r.id > 0 ? audited.find(r.id) : audited.end();
            // An instalment read from a row this purchase order no longer
            // holds (deleted meanwhile, its ID perhaps drawn again for
            // another's) is not what the window read: never written again.
            if (r.id > 0 && found == audited.end())
                return StoreError::changed();
            if (found != audited.end()) {
                kept.insert(r.id);
                ids.push_back(r.id);
                if (found->second)
                    continue;  // audited by finance since it was read: theirs now
                if (Status s = writeHeld({QStringLiteral("UPDATE ad_Purchase_Payment SET Payment1 = ?, Payment2 = ?, "
                                                         "Deadline = ?, Cost = ?, Remark = ?, %1 = ? WHERE ID = ? "
                                                         "AND Purchase_ID = ? AND Audit_Flag = 0")
                                              .arg(rowCol),
                                          paymentValues(judgedRow) << position << r.id << h.purchaseId});
                    !s)
                    return s.error();
                continue;
            }
            const auto id = keys.nextKey(QStringLiteral("ad_Purchase_Payment"), QStringLiteral("ID"), &e);
            if (!id)
                return StoreError::database(e);
            if (!db().exec(QStringLiteral("INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Payment2, "
                                          "Deadline, Cost, Remark, %1, Audit_Flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)")
                               .arg(rowCol),
                           QVariantList{*id, h.purchaseId} << paymentValues(judgedRow) << position,
                           &e))
                return StoreError::database(e);
            ids.push_back(*id);
        }
        for (const auto& [id, isAudited] : audited) {
            if (kept.contains(id) || isAudited)
                continue;
            if (Status s = writeHeld({QStringLiteral("DELETE FROM ad_Purchase_Payment WHERE ID = ? AND Purchase_ID = ? "
                                                     "AND Audit_Flag = 0"),
                                      {id, h.purchaseId}});
                !s)
                return s.error();
        }
    }

    if (edit.linesChanged) {
        // Lines with spots in a locked month of this vendor keep their prices.
        for (const auto& [item, price] : edit.prices) {
            const Judged<MediaPrice>& judgedPrice = judged.prices.at(item);
            // Only spots of the line as this order and vendor hold it count:
            // a line gone meanwhile comes to the update below, which refuses it.
            const QVariant lockedSpots = db().scalar(
                QStringLiteral("SELECT COUNT(*) FROM ad_Order_Spot S INNER JOIN ad_Order_Detail D ON D.Item = S.Item "
                               "AND D.Order_ID = ? AND D.Vendor_ID = ? AND D.Kind = 1 INNER JOIN ad_Purchase P "
                               "ON P.Order_ID = D.Order_ID AND P.Vendor_ID = D.Vendor_ID AND P.Lock_Status <> 0 "
                               "AND P.Order_Month = SUBSTR(S.Show_Date, 1, 6) WHERE S.Item = ?"),
                {h.orderId, h.vendorId, item}, &e);
            if (e.isSet())
                return StoreError::database(e);
            if (lockedSpots.toLongLong() > 0)
                continue;
            // A line the window read that this order and vendor no longer
            // hold is refused, never written over another order's line.
            if (Status s = writeHeld({QStringLiteral("UPDATE ad_Order_Detail SET Price_Media = ?, Discount_Media = ?, "
                                                     "Price_Net_Media = ? WHERE Item = ? AND Order_ID = ? "
                                                     "AND Vendor_ID = ? AND Kind = 1"),
                                      {judgedPrice.valueOf(QStringLiteral("Price_Media")),
                                       judgedPrice.valueOf(QStringLiteral("Discount_Media")),
                                       judgedPrice.valueOf(QStringLiteral("Price_Net_Media")), item, h.orderId,
                                       h.vendorId}});
                !s)
                return s.error();
        }
        const Status totals = UpdatePurchaseTotals(db(), user(), h.orderId);
        if (!totals)
            return totals.error();
    } else if (discountTyped) {
        const Status media = UpdateMediaCost(db(), h.orderId);
        if (!media)
            return media.error();
    }

    const Status log = writeLog(QStringLiteral("MediaOrder"), h.purchaseId, QStringLiteral("修改"),
                                QStringLiteral("媒介订单[%1] 供应商名称[%2]").arg(h.purchaseId, h.vendorName));
    if (!log)
        return log.error();
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ids;
}

} // namespace k7::purchase
