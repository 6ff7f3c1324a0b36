#include "reports/data/SalesDetail.h"

#include "reports/data/ReportConditions.h"
#include "reports/data/SpotSums.h"

#include <QRegularExpression>

namespace k7::reports {

std::vector<BuilderField> SalesDetailFields()
{
    // Client and product keys are numbers the user types as codes: whole
    // numbers compare as numbers, any other text with the key's text, so a
    // range of codes is numeric and any typed code a valid condition.
    return {
        {QStringLiteral("O.Project_Code"), QStringLiteral("项目编号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("SUBSTR(OS.Show_Date,1,6)"), QStringLiteral("订单月份"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Market_ID"), QStringLiteral("投放市场"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("OD.Media_ID"), QStringLiteral("媒体代号"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Client_ID"), QStringLiteral("客户代号"), QStringLiteral("STRING"), {}, {}, {},
         QStringLiteral("CAST(O.Client_ID AS VARCHAR(20))")},
        {QStringLiteral("C.Client_Name"), QStringLiteral("客户名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Product_ID"), QStringLiteral("产品代号"), QStringLiteral("STRING"), {}, {}, {},
         QStringLiteral("CAST(O.Product_ID AS VARCHAR(20))")},
        {QStringLiteral("P.Product_Name"), QStringLiteral("产品名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Media_Type"), QStringLiteral("媒体类型"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Order_Status"), QStringLiteral("订单状态"), QStringLiteral("NUMBER"), {}, {}, {}},
        {QStringLiteral("O.Booking_Status"), QStringLiteral("订单类别"), QStringLiteral("NUMBER"), {}, {}, {}},
        {QStringLiteral("O.Payment_Deadline"), QStringLiteral("收款截止(YYYYMMDD)"), QStringLiteral("DATE"), {}, {}, {}},
        {QStringLiteral("O.AE"), QStringLiteral("业务人员"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("O.Buyer"), QStringLiteral("购买人员"), QStringLiteral("STRING"), {}, {}, {}},
        // A line matches by its own vendor, a 补点单 also by its header's.
        {QStringLiteral("OD.Vendor_ID"), QStringLiteral("供应商代号"), QStringLiteral("NUMBER"), {},
         QStringLiteral("O.Booking_Status=2"), QStringLiteral("O.Vendor_ID")},
        {QStringLiteral("V.Vendor_Name"), QStringLiteral("供应商名称"), QStringLiteral("STRING"), {}, {}, {}},
        {QStringLiteral("V.Vendor_Type"), QStringLiteral("供应商类别"), QStringLiteral("STRING"), {}, {}, {}},
    };
}

SqlFragment SalesDetailBase()
{
    return SqlFragment(
        QStringLiteral("Where O.Is_Active=1 And O.Cancel_Status=0 And (OD.Price_Net<>0 Or OD.Price_Net_Media<>0) "));
}

namespace {

// The orders of a part read (the first screen): conditions on `alias`.Order_ID.
SqlFragment OrderRangePart(const OrderRange& range, const QString& alias)
{
    SqlFragment f;
    if (!range.from.isEmpty())
        f.append(QStringLiteral(" AND %1.Order_ID >= ?").arg(alias), {range.from});
    if (!range.below.isEmpty())
        f.append(QStringLiteral(" AND %1.Order_ID < ?").arg(alias), {range.below});
    return f;
}

} // namespace

SqlFragment SalesDetailQuery(const SqlFragment& condition, bool tax, const UserContext& user,
                             const OrderRange& range)
{
    const QString cost = tax ? QStringLiteral("SUM(OS.Spot * OD.Price_Net * ") + CommissionTaxFactor() + QStringLiteral(")")
                             : QStringLiteral("SUM(OS.Spot * OD.Price_Net)");
    // A part of the orders, on the orders and on the lines whose spots are collapsed.
    SqlFragment q(QStringLiteral(
        "SELECT C.Client_Name, P.Product_Name, O.Order_ID, O.Start_Date, O.End_Date, Me.Media_Name, V.Vendor_Name, "
        // The order's project code belongs to the lines of the vendor its header names.
        "CASE WHEN O.Vendor_ID = OD.Vendor_ID THEN O.Project_Code ELSE '' END AS Line_Project, "
        "OD.Price, OD.Discount, OD.Price_Net, OD.Price_Media, OD.Discount_Media, OD.Price_Net_Media, "
        "SUM(OS.Spot) AS Spots, %1 AS Cost, SUM(OS.Spot * OD.Price_Net_Media) AS Cost_Media, "
        "M.Market_Name, Ma.Material_Name, OD.Program_Name, OD.Start_Time, OD.End_Time, OD.Length, OD.PIB, "
        "OD.Dayofweek "
        "FROM ad_Order O INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID ")
                      .arg(cost));
    // The spot rows collapsed per line, in the shape the columns and
    // conditions read (OS.Spot, OS.Show_Date): every sum is linear in the
    // spots. The whole table is collapsed alone, in the order of its key on
    // SQLite, by hash on PostgreSQL, cheaper than joined to the lines; a
    // part of the orders (the first screen) leads with its lines, whose
    // spot rows follow by the spot key (SQLite keeps the order of a CROSS
    // JOIN), so it reads only its own.
    const bool lines = !range.from.isEmpty() || !range.below.isEmpty();
    const QString item = lines ? QStringLiteral("OD.Item") : QStringLiteral("OS.Item");
    // A condition on the spots' month (the only spot field of the builder)
    // needs the rows of each month apart; else one row a line streams
    // without a sort.
    static const QRegularExpression spotField(QStringLiteral("\\bOS\\."));
    const bool months = spotField.match(condition.text).hasMatch();
    q += QStringLiteral("INNER JOIN (SELECT ") + item +
         (months ? QStringLiteral(", MIN(OS.Show_Date) AS Show_Date") : QString()) + QStringLiteral(", SUM(OS.Spot) AS Spot ");
    if (lines) {
        q += QStringLiteral("FROM ad_Order_Detail OD CROSS JOIN ad_Order_Spot OS WHERE OS.Item = OD.Item");
        q += OrderRangePart(range, QStringLiteral("OD"));
    } else {
        q += QStringLiteral("FROM ad_Order_Spot OS");
    }
    q += QStringLiteral(" GROUP BY ") + item + (months ? QStringLiteral(", SUBSTR(OS.Show_Date, 1, 6)") : QString());
    q += QStringLiteral(
        ") OS ON OS.Item = OD.Item "
        "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
        "INNER JOIN m_Media Me ON Me.Media_ID = OD.Media_ID "
        "INNER JOIN sms_Vendor V ON V.Vendor_ID = OD.Vendor_ID "
        "INNER JOIN m_Market M ON M.Market_ID = O.Market_ID "
        "LEFT JOIN m_Material Ma ON Ma.Product_ID = O.Product_ID AND Ma.Material_ID = OD.Material_ID ");
    q += condition.isEmpty() ? SqlFragment(QStringLiteral("WHERE 1=1 ")) : condition;
    q += OrderRangePart(range, QStringLiteral("O"));
    q += RowScopeConditions(user, {.client = QStringLiteral("O.Client_ID"), .market = QStringLiteral("O.Market_ID")});
    // No line key: lines of an order that agree in every shown column are
    // one row. The order's own columns follow from its key, the names from
    // the masters' keys (last, so PostgreSQL accepts them ungrouped): left
    // out of the sort, its rows are narrower and the groups the same. The
    // groups are read in their own order, so one sort serves both, and the
    // lines of one order come in the order of their columns on either engine.
    const QString groups = QStringLiteral(
        "O.Order_ID, OD.Vendor_ID, Me.Media_Name, OD.Price, OD.Discount, OD.Price_Net, OD.Price_Media, "
        "OD.Discount_Media, OD.Price_Net_Media, Ma.Material_Name, OD.Program_Name, OD.Start_Time, OD.End_Time, "
        "OD.Length, OD.PIB, OD.Dayofweek, C.Client_ID, P.Product_ID, V.Vendor_ID, M.Market_ID");
    q += QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups;
    return q;
}

std::vector<DetailEntry> DetailOutline(const std::vector<SalesDetailRow>& rows, size_t from)
{
    std::vector<DetailEntry> out;
    out.reserve(rows.size() - std::min(from, rows.size()) + rows.size() / 4);
    size_t open = 0;
    bool any = false;
    QString previous, previousId;
    for (int i = int(from); i < int(rows.size()); ++i) {
        const SalesDetailRow& r = rows[size_t(i)];
        // The lines of one order carry the same text: compared as it is
        // first, in capitals only where it differs.
        if (!any || r.orderId != previousId) {
            QString key = r.orderId.toUpper();
            if (!any || key != previous) {
                open = out.size();
                out.push_back({DetailEntry::Kind::Order, -1, r.orderId, {}, {}});
                previous = std::move(key);
                any = true;
            }
            previousId = r.orderId;
        }
        out.push_back({DetailEntry::Kind::Line, i, {}, {}, {}});
        out[open].cost += r.cost;
        out[open].costMedia += r.costMedia;
    }
    return out;
}

QString DetailPeriod(const QString& start, const QString& end)
{
    const auto dashed = [](const QString& d) {
        return d.size() == 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
    };
    return dashed(start) + QLatin1Char('-') + dashed(end);
}

Result<QString> SalesDetailStore::orderAfter(int orders) const
{
    auto rs = read(QStringLiteral("SELECT Order_ID FROM ad_Order ORDER BY Order_ID LIMIT 1 OFFSET ?"), {orders});
    if (!rs)
        return rs.error();
    return rs->size() > 0 ? rs->text(0, 0) : QString();
}

Result<std::vector<SalesDetailRow>> SalesDetailStore::rows(const SqlFragment& condition, bool tax,
                                                           const OrderRange& range) const
{
    const SqlFragment q = SalesDetailQuery(condition, tax, user(), range);
    enum F { Order, Project, Market, Client, Product, Media, Vendor, Start, End, From, To, Program, Pib, Days,
             Material, Length, Price, Discount, Net, PriceMedia, DiscountMedia, NetMedia, Spots, Cost, CostMedia };
    // Every line falls in one row at most: the vector sized once from the
    // lines' count is filled in place, its pages touched once, instead of
    // read in blocks and moved.
    std::vector<SalesDetailRow> out;
    {
        SqlFragment count(QStringLiteral("SELECT COUNT(*) FROM ad_Order_Detail OD WHERE 1=1"));
        count += OrderRangePart(range, QStringLiteral("OD"));
        auto rs = read(count.text, count.params);
        if (!rs)
            return rs.error();
        out.reserve(size_t(std::max<qint64>(0, rs->value(0, 0).toLongLong())));
    }
    const SalesDetailRow none;
    // Straight from the cursor into the rows: no second copy of every value.
    const Status fetched = ReadNamedRows(
        db(), q,
        {"Order_ID", "Line_Project", "Market_Name", "Client_Name", "Product_Name", "Media_Name", "Vendor_Name",
         "Start_Date", "End_Date", "Start_Time", "End_Time", "Program_Name", "PIB", "Dayofweek", "Material_Name",
         "Length", "Price", "Discount", "Price_Net", "Price_Media", "Discount_Media", "Price_Net_Media", "Spots", "Cost",
         "Cost_Media"},
        [&](const Cursor& c, const std::vector<int>& at) {
            // Most texts repeat the row before (its order, client, media):
            // those share its strings.
            // Read through the vector, never a pointer kept across rows:
            // lines saved by another user after the count may outgrow the
            // room, and the vector then moves.
            const SalesDetailRow& p = out.empty() ? none : out.back();
            SalesDetailRow d;
            const auto text = [&](F f, const QString& previous) { return TextOf(c, at[f], previous); };
            const auto number = [&](F f) { return NumberOf(c, at[f]); };
            d.orderId = text(Order, p.orderId);
            d.projectCode = text(Project, p.projectCode);
            d.marketName = text(Market, p.marketName);
            d.clientName = text(Client, p.clientName);
            d.productName = text(Product, p.productName);
            d.mediaName = text(Media, p.mediaName);
            d.vendorName = text(Vendor, p.vendorName);
            d.startDate = text(Start, p.startDate);
            d.endDate = text(End, p.endDate);
            d.startTime = text(From, p.startTime);
            d.endTime = text(To, p.endTime);
            d.programName = text(Program, p.programName);
            d.pib = text(Pib, p.pib);
            d.dayofweek = text(Days, p.dayofweek);
            d.materialName = text(Material, p.materialName);
            d.length = int(WholeNumberOf(c, at[Length]));
            d.price = number(Price);
            d.discount = number(Discount);
            d.priceNet = number(Net);
            d.priceMedia = number(PriceMedia);
            d.discountMedia = number(DiscountMedia);
            d.priceNetMedia = number(NetMedia);
            d.spots = WholeNumberOf(c, at[Spots]);
            d.cost = MoneyOf(c, at[Cost]);
            d.costMedia = MoneyOf(c, at[CostMedia]);
            out.push_back(std::move(d));
        });
    if (!fetched)
        return fetched.error();
    // A narrow condition leaves most of the room unused.
    if (out.size() < out.capacity() / 4)
        out.shrink_to_fit();
    return out;
}

} // namespace k7::reports
