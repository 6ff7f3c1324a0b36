#include "orders/data/OrderRules.h"
#include "orders/data/OrderFields.h"

#include <cstdint>

namespace orders {

namespace {

using Place = ValidationIssue::Place;

ValidationIssue issue(Place place, const QString& message, const QString& field, int row = -1, bool critical = false)
{
    return ValidationIssue{place, message, field, row, critical};
}

// The package header line carries the package's money, not its airing.
bool headerMayLeaveEmpty(const QString& key)
{
    static const QStringList keys = {"Version", "Material_ID", "Length", "Length_Name",
                                     "Length_Remark", "Dayofweek", "Start_Time", "End_Time"};
    return keys.contains(key, Qt::CaseInsensitive);
}

// The rules before the columns: what must be filled, dates in the period,
// the plan against the contract amount.
std::optional<ValidationIssue> ruleIssue(const OrderDocument& doc, const FlowSteps& flow,
                                         const std::vector<RequiredColumn>& required)
{
    const OrderHeader& h = doc.header;
    if (h.clientId == 0) return issue(Place::Header, "广告客户不能为空!", "client");
    if (h.productId == 0) return issue(Place::Header, "广告产品不能为空!", "product");
    if (h.marketId.isEmpty()) return issue(Place::Header, "投放地区不能为空!", "market");
    if (h.mediaType.isEmpty()) return issue(Place::Header, "媒体类型不能为空!", "mediaType");

    if (doc.versions.empty()) return issue(Place::Versions, "广告版本不能为空!", {});
    for (size_t i = 0; i < doc.versions.size(); ++i)
        if (doc.versions[i].version.trimmed().isEmpty())
            return issue(Place::Versions, "版本代号不能为空!", "Version", int(i));

    Money planned;
    // A stored amount that cannot be read cannot be summed: the column
    // checks keep it as stored or refuse it, naming it.
    bool unread = h.costNet.isUnread();
    for (size_t i = 0; i < doc.payments.size(); ++i) {
        const OrderPayment& p = doc.payments[i];
        if (p.deadline.trimmed().isEmpty()) return issue(Place::Payments, "付款日期不能为空!", "Deadline", int(i));
        if (p.payment1.trimmed().isEmpty()) return issue(Place::Payments, "付款项目不能为空!", "Payment1", int(i));
        if (p.cost.isZero()) return issue(Place::Payments, "付款金额不能为0!", "Cost", int(i));
        planned += p.cost;
        unread = unread || p.cost.isUnread();
    }
    if (h.orderStatus >= flow.payment && !unread && planned != h.costNet)
        return issue(Place::Payments, "付款金额合计数与合同金额不一致!", {});

    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const OrderLine& l = doc.lines[i];
        const int row = int(i);
        if (l.isGroupCopy()) continue;
        if (l.mediaId.trimmed().isEmpty()) return issue(Place::Lines, "媒体不能为空!", "Media_ID", row);
        if (h.orderStatus >= flow.booking && l.vendorName.trimmed().isEmpty())
            return issue(Place::Lines, "供应商不能为空!", "Vendor_Name", row);
        if (!doc.daySpots) {
            if (l.startDate.isEmpty()) return issue(Place::Lines, "开始日期不能为空!", "Start_Date", row);
            if (l.endDate.isEmpty()) return issue(Place::Lines, "结束日期不能为空!", "End_Date", row);
            if (l.startDate > l.endDate) return issue(Place::Lines, "开始日期不能大于结束日期!", "Start_Date", row);
            const QDate s = QDate::fromString(l.startDate, "yyyyMMdd");
            const QDate e = QDate::fromString(l.endDate, "yyyyMMdd");
            const QDate ps = QDate::fromString(h.startDate, "yyyyMMdd");
            const QDate pe = QDate::fromString(h.endDate, "yyyyMMdd");
            if (!s.isValid() || s < ps || s > pe) return issue(Place::Lines, "开始日期输入错误!", "Start_Date", row);
            if (!e.isValid() || e < ps || e > pe) return issue(Place::Lines, "结束日期输入错误!", "End_Date", row);
            if (l.qty.isZero()) return issue(Place::Lines, "数量不能为0!", "Qty", row);
        }
        for (const RequiredColumn& c : required) {
            if (l.isPackageHeader() && headerMayLeaveEmpty(c.key)) continue;
            if (lineText(l, c.key).trimmed().isEmpty())
                return issue(Place::Lines, "[" + c.caption + "] 不能为空!", c.key, row, true);
        }
    }
    return std::nullopt;
}

using Found = std::optional<ValidationIssue>;

} // namespace

IssueCheck validateOrder(const OrderDocument& doc, const FlowSteps& flow, const std::vector<RequiredColumn>& required,
                         k7::Database* stored)
{
    if (auto rule = ruleIssue(doc, flow, required)) return Found(std::move(rule));
    return columnIssue(doc, stored);
}

IssueCheck columnIssue(const OrderDocument& doc, k7::Database* stored, OrderJudgement* judged)
{
    // A stored row that could not be read is the database's failure, not the user's to mend.
    const auto refused = [](Place place, const k7::Status& s, int row) -> IssueCheck {
        if (s.error().kind != k7::StoreError::Kind::Refused) return s.error();
        return Found(issue(place, s.error().text, s.error().field, row));
    };
    // A total that had to be made anew of a value that cannot be read is
    // not written: the value is named, never the total it spoils.
    if (const std::optional<TotalPart>& part = doc.unreadTotal) {
        const bool onLine = part->line >= 0;
        const QString field = onLine ? orderLineTable().column(part->column)->field()
                                     : orderHeaderTable().column(part->column)->field();
        return Found(issue(onLine ? Place::Lines : Place::Header, k7::unreadRefusal(field), part->column, part->line));
    }
    if (!doc.daySpots) {
        const k7::RecordColumn<OrderLine>& qty = *orderLineTable().column(QStringLiteral("Qty"));
        const k7::ColumnType counted{k7::ColumnKind::Amount, 0, false, false, false, quantityRange()};
        for (size_t i = 0; i < doc.lines.size(); ++i) {
            // A stored quantity that cannot be read books no spots while the
            // lines are not written again: the line's own check keeps it.
            if (doc.lines[i].isGroupCopy() || (doc.lines[i].qty.isUnread() && !doc.isNew() && !doc.changes.lines))
                continue;
            if (const QString why = k7::refusalOf(counted, qty.get(doc.lines[i]), qty.field()); !why.isEmpty())
                return Found(issue(Place::Lines, why, qty.name, int(i)));
        }
    }
    // Each part against its stored row, when there is a database and a row
    // to hold it; its judgement kept where the store asks for it.
    OrderJudgement local;
    OrderJudgement& out = judged ? *judged : local;
    out = OrderJudgement{};
    out.versions.resize(doc.versions.size());
    out.payments.resize(doc.payments.size());
    out.lines.resize(doc.lines.size());
    const auto judge = [stored](const auto& table, const auto& record, bool isStored, const k7::SqlFragment& row) {
        return table.judge(record, stored && isStored ? stored : nullptr, row);
    };
    const QString& id = doc.header.orderId;
    if (auto j = judge(orderHeaderTable(), doc.header, !doc.isNew(), {"Order_ID = ?", {id}}); !j)
        return refused(Place::Header, k7::statusOf(j), -1);
    else if (judged)
        out.header.emplace(*j);
    for (size_t i = 0; i < doc.versions.size(); ++i) {
        const OrderVersion& v = doc.versions[i];
        auto j = judge(orderVersionTable(), v, !doc.isNew(),
                       {"Order_ID = ? AND Version = ?", {id, v.version.trimmed().toUpper()}});
        if (!j)
            return refused(Place::Versions, k7::statusOf(j), int(i));
        if (judged) out.versions[i].emplace(*j);
    }
    // An instalment within its own order: another order's of the same ID lends it nothing.
    for (size_t i = 0; i < doc.payments.size(); ++i) {
        const OrderPayment& p = doc.payments[i];
        auto j = judge(orderPaymentTable(), p, p.id > 0, {"Order_ID = ? AND ID = ?", {id, p.id}});
        if (!j)
            return refused(Place::Payments, k7::statusOf(j), int(i));
        if (judged) out.payments[i].emplace(*j);
    }
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const OrderLine& l = doc.lines[i];
        // A group copy's line is its order's own but for the rating points
        // typed here: held to its stored line, which always exists. Every
        // line within its own order: another order's lends it nothing.
        auto j = judge(orderLineTable(), l, l.item > 0, {"Order_ID = ? AND Item = ?", {id, l.item}});
        if (!j)
            return refused(Place::Lines, k7::statusOf(j), int(i));
        if (judged) out.lines[i].emplace(*j);
        if (l.isGroupCopy()) continue;
        // A spot's day as the line stores it (quantity mode books the start
        // date instead): a stored spot of the line on that day holds it already.
        if (!doc.daySpots) continue;
        for (const auto& [date, count] : l.spots) {
            const QString why = k7::notADate(date, QStringLiteral("播出日期"));
            if (why.isEmpty()) continue;
            if (stored && l.item > 0) {
                auto spot = k7::StoredRow::read(*stored, QStringLiteral("ad_Order_Spot"), {QStringLiteral("Show_Date")},
                                                {"Show_Date = ? AND Item IN (SELECT Item FROM ad_Order_Detail "
                                                 "WHERE Order_ID = ? AND Item = ?)",
                                                 {date, id, l.item}});
                if (!spot) return spot.error();
                if (spot->exists()) continue;
            }
            return Found(issue(Place::Lines, why, QStringLiteral("Show_Date"), int(i)));
        }
    }
    return Found();
}

qint64 orderSpotRows(const OrderDocument& doc)
{
    qint64 rows = 0;
    for (const OrderLine& l : doc.lines) {
        if (l.isGroupCopy()) continue;
        if (!doc.daySpots) {
            // An unread quantity books no row (the save writes none for it).
            if (const k7::Held<qint64> n = quantitySpots(l.qty); n.isHeld() && *n > 0 && !l.startDate.isEmpty()) ++rows;
            continue;
        }
        // A loaded order may hold more than 64 bits of spots only by hand:
        // the sum stops once it passes any limit.
        for (const auto& [date, count] : l.spots)
            if (count > 0) rows = count > INT64_MAX - rows ? INT64_MAX : rows + count;
    }
    return rows;
}

QString spotLimitMessage(qint64 spots)
{
    return QStringLiteral("订单的广告档次合计为%1,不能大于%2!").arg(k7::fmt::grouped(spots), k7::fmt::grouped(kMaxOrderSpots));
}

std::pair<QDate, QDate> defaultPeriod(const QDate& today)
{
    const QDate start = QDate(today.year(), today.month(), 1).addMonths(1);
    return {start, start.addMonths(1).addDays(-1)};
}

Money contractAmount(const Money& cost, const Money& discount)
{
    return cost.rounded(2) - discount.rounded(2);
}

Money openPlanAmount(const OrderDocument& doc)
{
    Money planned;
    for (const OrderPayment& p : doc.payments) planned += p.cost;
    return doc.header.costNet - planned;
}

Money netPrice(const Money& price, const Money& discountFactor)
{
    if (discountFactor.isZero()) return price;
    return price.timesRate(discountFactor).rounded(2);
}

std::optional<Money> discountFactor(const Money& typed)
{
    // An unread discount is no factor to make: it stays as it is.
    const k7::Held<int64_t> units = typed.units();
    if (units.isUnread()) return typed;
    if (typed > Money::fromInt(100)) return std::nullopt;
    if (typed > Money::fromInt(1)) return Money::fromUnits(*units / 100);
    return typed;
}

k7::Held<qint64> quantitySpots(const Money& quantity)
{
    const k7::Held<int64_t> held = quantity.units();
    if (held.isUnread()) return k7::Held<qint64>::unread();
    const int64_t units = *held;
    int64_t whole = units / Money::Scale;
    const int64_t rest = units % Money::Scale;
    const int64_t twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > Money::Scale || (twice == Money::Scale && whole % 2 != 0))
        whole += units < 0 ? -1 : 1;
    return whole;
}

k7::NumberRange quantityRange()
{
    k7::NumberRange r = k7::NumberRange::amount();
    r.most = k7::NumberRange::integer().most + Money::fromUnits(Money::Scale * 49 / 100);
    return r;
}

} // namespace orders
