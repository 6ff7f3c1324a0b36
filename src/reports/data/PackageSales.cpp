#include "reports/data/PackageSales.h"

namespace k7::reports {

int DaysOfMonth(const QString& yyyymm)
{
    if (!IsMonth(yyyymm))
        return 0;
    return QDate::fromString(yyyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).daysInMonth();
}

SqlFragment PackageSalesQuery(const ReportConditions& c, const UserContext& user)
{
    const QString group = QStringLiteral("Co.Company_ID, C.Client_ID, P.Product_ID, ");
    const QString order = c.detail ? QStringLiteral("O.Order_ID, ") : QString();
    // Seconds count the package's items, the receivable its header line
    // (which carries the client price), the payable every line of it.
    SqlFragment q(QStringLiteral("SELECT ") + order + group +
                  QStringLiteral(
                      "Co.Company_Name, C.Client_Name, P.Product_Name, OS.Show_Date, "
                      "SUM(CASE WHEN OD.Package_Item = 0 THEN 0 ELSE OD.Length * OS.Spot END) AS Length, "
                      "SUM(CASE WHEN OD.Package_Item = 0 THEN OD.Price_Net * OS.Spot ELSE 0 END) AS Cost, "
                      "SUM(OD.Price_Net_Media * OS.Spot) AS Cost_Media "
                      "FROM ad_Order O "
                      "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                      "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID "
                      "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                      "INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                      "INNER JOIN ad_Order_Spot OS ON OS.Item = OD.Item "
                      "WHERE OD.Package_ID > '' AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")});
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("Co.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    q += QStringLiteral(" GROUP BY ") + group + QStringLiteral("Co.Company_Name, C.Client_Name, P.Product_Name, ") +
         order + QStringLiteral("OS.Show_Date ORDER BY ") + group + order + QStringLiteral("OS.Show_Date");
    return q;
}

PackageSalesReport FoldPackageSales(const std::vector<PackageSalesRecord>& records, int days, bool detail,
                                    const PriceView& prices)
{
    PackageSalesReport out;
    out.days = days;
    out.detail = detail;
    out.seconds.assign(size_t(days), 0);
    out.receivable.assign(size_t(days), Money());
    out.payable.assign(size_t(days), Money());
    QString lastKey;
    for (const PackageSalesRecord& r : records) {
        const QString key = (detail ? r.orderId : r.productId).toUpper();
        if (out.lines.empty() || key != lastKey) {
            PackageSalesLine l;
            l.companyName = r.companyName;
            l.clientName = r.clientName;
            l.productName = r.productName;
            if (detail)
                l.orderId = r.orderId;
            l.seconds.assign(size_t(days), std::nullopt);
            if (prices.sale)
                l.cost = Money();
            if (prices.media)
                l.costMedia = Money();
            out.lines.push_back(std::move(l));
            lastKey = key;
        }
        PackageSalesLine& l = out.lines.back();
        const int day = r.showDate.mid(6, 2).toInt();
        if (day < 1 || day > days)
            continue;
        const size_t d = size_t(day - 1);
        l.seconds[d] = r.length;
        l.totalLength += r.length;
        out.seconds[d] += r.length;
        out.totalSeconds += r.length;
        if (prices.sale) {
            *l.cost += r.cost;
            out.receivable[d] += r.cost;
            out.totalReceivable += r.cost;
        }
        if (prices.media) {
            *l.costMedia += r.costMedia;
            out.payable[d] += r.costMedia;
            out.totalPayable += r.costMedia;
        }
    }
    return out;
}

ConditionForm PackageSalesForm()
{
    ConditionForm f;
    f.form = QStringLiteral("frm0712_Filter");
    f.period = PeriodKind::Month;
    f.lookups = {
        {LookupKind::Company, QStringLiteral("公司名称:"), QStringLiteral("公司名称查询"), 1, 0},
        {LookupKind::Media, QStringLiteral("媒体名称:*"), QStringLiteral("媒介资料查询"), 1, 0, true},
        {LookupKind::Vendor, QStringLiteral("供应商:"), QStringLiteral("供应商查询"), 1, 0},
    };
    f.detailBox = true;
    return f;
}

Result<std::vector<PackageSalesRecord>> PackageSalesStore::records(const ReportConditions& c) const
{
    const SqlFragment q = PackageSalesQuery(c, user());
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<PackageSalesRecord> out;
    out.reserve(size_t(rs->size()));
    const int n = rs->size();
    for (int r = 0; r < n; ++r) {
        PackageSalesRecord p;
        if (c.detail)
            p.orderId = rs->text(r, QStringLiteral("Order_ID"));
        p.productId = rs->text(r, QStringLiteral("Product_ID"));
        p.companyName = rs->text(r, QStringLiteral("Company_Name"));
        p.clientName = rs->text(r, QStringLiteral("Client_Name"));
        p.productName = rs->text(r, QStringLiteral("Product_Name"));
        p.showDate = rs->text(r, QStringLiteral("Show_Date"));
        p.length = rs->value(r, QStringLiteral("Length")).toLongLong();
        p.cost = Money::fromVariant(rs->value(r, QStringLiteral("Cost")));
        p.costMedia = Money::fromVariant(rs->value(r, QStringLiteral("Cost_Media")));
        out.push_back(std::move(p));
    }
    return out;
}

Result<PackageSalesReport> PackageSalesStore::report(const ReportConditions& c) const
{
    auto recs = records(c);
    if (!recs)
        return recs.error();
    return FoldPackageSales(*recs, DaysOfMonth(c.month), c.detail, PriceView::of(user()));
}

Result<QString> PackageSalesStore::vendorName(const QString& vendorId) const
{
    bool ok = false;
    const qlonglong id = vendorId.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    auto names = readColumn(QStringLiteral("SELECT Vendor_Name FROM sms_Vendor WHERE Vendor_ID = ?"), {id});
    if (!names)
        return names.error();
    return names->value(0);
}

Result<QString> PackageSalesStore::mediaName(const QString& mediaId) const
{
    auto names = readColumn(QStringLiteral("SELECT Media_Name FROM m_Media WHERE Media_ID = ?"), {mediaId});
    if (!names)
        return names.error();
    return names->value(0);
}

} // namespace k7::reports
