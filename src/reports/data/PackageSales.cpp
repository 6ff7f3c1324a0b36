/*
 * Builds and runs the monthly package sales statement, then folds its rows into one grid line per
 * group with seconds per day, plus day totals and month totals. PackageSalesQuery writes the SQL
 * and binds the month bounds, the dialog keys and the user's scopes. PackageSalesStore::eachRecord
 * streams each result row into one PackageSalesRecord that is reused from row to row. report()
 * passes each record to a PackageSalesFold sized by DaysOfMonth, so no record is kept. records()
 * with FoldPackageSales does the same work in two steps and keeps every record in memory.
 */
#include "reports/data/PackageSales.h"

#include "reports/data/SpotSums.h"

namespace k7::reports {

int DaysOfMonth(const QString& yyyymm)
{
    // IsMonth accepts only six digits that form a real month, so the date built below is always
    // valid; for example "202402" gives 29 and "202413" gives 0.
    if (!IsMonth(yyyymm))
        return 0;
    return QDate::fromString(yyyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).daysInMonth();
}

SqlFragment PackageSalesQuery(const ReportConditions& c, const UserContext& user)
{
    // With detail, the order key is selected and grouped after the product, so each order of a
    // product becomes its own group; without detail the text is empty and all orders of a product
    // merge.
    const QString order = c.detail ? QStringLiteral("O.Order_ID, ") : QString();
    const QString keys = QStringLiteral("Co.Company_ID, C.Client_ID, P.Product_ID, ");
    // Seconds count the package's items, the receivable its header line
    // (which carries the client price), the payable every line of it.
    // Grouped by the keys alone, in the order the rows are wanted, so one
    // sort gives both: the names follow from the keys. The orders lead,
    // each taking its names once, and their lines' spot rows of the month
    // follow by the spot key.
    SqlFragment q(QStringLiteral("SELECT ") + order + keys +
                      QStringLiteral(
                          "Co.Company_Name, C.Client_Name, P.Product_Name, OS.Show_Date, "
                          "SUM(CASE WHEN OD.Package_Item = 0 THEN 0 ELSE OD.Length * OS.Spot END) AS Length, "
                          "SUM(CASE WHEN OD.Package_Item = 0 THEN OD.Price_Net * OS.Spot ELSE 0 END) AS Cost, "
                          "SUM(OD.Price_Net_Media * OS.Spot) AS Cost_Media "
                          "FROM ad_Order O INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                          "INNER JOIN m_Company Co ON Co.Company_ID = C.Company_ID "
                          "INNER JOIN m_Product P ON P.Product_ID = O.Product_ID "
                          "INNER JOIN ad_Order_Detail OD ON OD.Order_ID = O.Order_ID "
                          "CROSS JOIN ad_Order_Spot OS "
                          "WHERE OS.Item = OD.Item AND OD.Package_ID > '' AND OS.Show_Date >= ? AND OS.Show_Date <= ? AND "),
                  {c.month + QStringLiteral("01"), c.month + QStringLiteral("31")});
    // The statement text ends in "AND ", and OrderStateCondition is the only piece that starts
    // without " AND ", so it must be appended first; every later piece begins with " AND " or is
    // empty.
    q += OrderStateCondition(c.state);
    q += EqualsCondition(QStringLiteral("Co.Company_ID"), c.key(LookupKind::Company));
    q += EqualsCondition(QStringLiteral("OD.Media_ID"), c.key(LookupKind::Media));
    // Vendor keys are bound as numbers; a typed key that is not a number adds "1 = 0" and the
    // report comes back empty.
    q += EqualsCondition(QStringLiteral("OD.Vendor_ID"), c.key(LookupKind::Vendor), true);
    // The empty fifth column leaves out the vendor scope for this report.
    q += RowScopeConditions(user, {QStringLiteral("O.Client_ID"), QStringLiteral("O.Market_ID"),
                                   QStringLiteral("OD.Media_ID"), QStringLiteral("O.Media_Type"), QString()});
    // The names depend on the keys (PostgreSQL takes them through the keys
    // of their tables), so they need no place in the groups.
    const QString groups = keys + order + QStringLiteral("OS.Show_Date");
    // Sorting by the grouping list puts all dates of a group next to each other and in ascending
    // order, which is what lets PackageSalesFold::add start a line only on a key change.
    q += QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups;
    return q;
}

// A days value of 0, from a text that is no month, leaves every day vector empty; add then drops
// every record, because no day lies in 1..0.
PackageSalesFold::PackageSalesFold(int days, bool detail, const PriceView& prices) : m_prices(prices)
{
    m_out.days = days;
    m_out.detail = detail;
    m_out.seconds.assign(size_t(days), 0);
    m_out.receivable.assign(size_t(days), Money());
    m_out.payable.assign(size_t(days), Money());
}

void PackageSalesFold::add(const PackageSalesRecord& r)
{
    const QString& key = m_out.detail ? r.orderId : r.productId;
    // The key is compared with the previous record's key, ignoring case, and a new line takes the
    // names of its first record; for example, keys "P1", "p1", "P2" make two lines.
    if (m_out.lines.empty() || QString::compare(key, m_lastKey, Qt::CaseInsensitive) != 0) {
        PackageSalesLine l;
        l.companyName = r.companyName;
        l.clientName = r.clientName;
        l.productName = r.productName;
        if (m_out.detail)
            l.orderId = r.orderId;
        // Each day starts as nullopt, so a day without a record shows nothing rather than zero
        // seconds.
        l.seconds.assign(size_t(m_out.days), std::nullopt);
        // A hidden amount stays nullopt; the dereferences below run only under the same switch, so
        // they always find a value.
        if (m_prices.sale)
            l.cost = Money();
        if (m_prices.media)
            l.costMedia = Money();
        m_out.lines.push_back(std::move(l));
        m_lastKey = key;
    }
    PackageSalesLine& l = m_out.lines.back();
    // Characters 7–8 of "yyyymmdd" give the day, so "20240215" gives 15 and index 14; malformed
    // text gives 0 and is dropped. The line itself has already been opened by then.
    const int day = QStringView(r.showDate).mid(6, 2).toInt();
    if (day < 1 || day > m_out.days)
        return;
    const size_t d = size_t(day - 1);
    // The day cell takes the record's seconds, while the line, day and month totals add them.
    l.seconds[d] = r.length;
    l.totalLength += r.length;
    m_out.seconds[d] += r.length;
    m_out.totalSeconds += r.length;
    // Amounts are added only under their switch, so hidden prices stay zero in the day vectors and
    // totals.
    if (m_prices.sale) {
        *l.cost += r.cost;
        m_out.receivable[d] += r.cost;
        m_out.totalReceivable += r.cost;
    }
    if (m_prices.media) {
        *l.costMedia += r.costMedia;
        m_out.payable[d] += r.costMedia;
        m_out.totalPayable += r.costMedia;
    }
}

// Folds records that are already in memory; they must be in statement order for the key-change
// grouping to hold.
PackageSalesReport FoldPackageSales(const std::vector<PackageSalesRecord>& records, int days, bool detail,
                                    const PriceView& prices)
{
    PackageSalesFold fold(days, detail, prices);
    for (const PackageSalesRecord& r : records)
        fold.add(r);
    // take() moves the report out, so the fold is not used afterwards.
    return fold.take();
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

Status PackageSalesStore::eachRecord(const ReportConditions& c,
                                     const std::function<void(const PackageSalesRecord&)>& take) const
{
    const SqlFragment q = PackageSalesQuery(c, user());
    // The enum indexes `at` in the order of the column names passed below, so the two lists must
    // stay aligned.
    enum F { Order, Product, Company, Client, ProductName, Date, Length, Cost, CostMedia };
    // p outlives each row callback and is reused; `take` gets a reference that is valid only
    // during the call, which is why records() copies it.
    PackageSalesRecord p;
    // Each record straight from the cursor into the fold: a month of orders
    // is hundreds of thousands of records, kept nowhere.
    return ReadNamedRows(db(), q,
                         {"Order_ID", "Product_ID", "Company_Name", "Client_Name", "Product_Name", "Show_Date",
                          "Length", "Cost", "Cost_Media"},
                         [&](const Cursor& cur, const std::vector<int>& at) {
                             // A group's names and keys repeat on each of its dates: shared.
                             if (c.detail)
                                 p.orderId = TextOf(cur, at[Order], p.orderId);
                             p.productId = TextOf(cur, at[Product], p.productId);
                             p.companyName = TextOf(cur, at[Company], p.companyName);
                             p.clientName = TextOf(cur, at[Client], p.clientName);
                             p.productName = TextOf(cur, at[ProductName], p.productName);
                             p.showDate = TextOf(cur, at[Date]);
                             p.length = WholeNumberOf(cur, at[Length]);
                             p.cost = MoneyOf(cur, at[Cost]);
                             p.costMedia = MoneyOf(cur, at[CostMedia]);
                             take(p);
                         });
}

Result<std::vector<PackageSalesRecord>> PackageSalesStore::records(const ReportConditions& c) const
{
    std::vector<PackageSalesRecord> out;
    const Status s = eachRecord(c, [&out](const PackageSalesRecord& r) { out.push_back(r); });
    // On a failed read, the records gathered so far are discarded and only the error is returned.
    if (!s)
        return s.error();
    return out;
}

Result<PackageSalesReport> PackageSalesStore::report(const ReportConditions& c) const
{
    // The price switches come from the user, so hidden amounts are never summed.
    PackageSalesFold fold(DaysOfMonth(c.month), c.detail, PriceView::of(user()));
    const Status s = eachRecord(c, [&fold](const PackageSalesRecord& r) { fold.add(r); });
    if (!s)
        return s.error();
    return fold.take();
}

Result<QString> PackageSalesStore::vendorName(const QString& vendorId) const
{
    bool ok = false;
    // Vendor keys are numbers; a text that is not a number returns an empty name without querying.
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
    // Media keys are bound as text, unlike vendor keys.
    auto names = readColumn(QStringLiteral("SELECT Media_Name FROM m_Media WHERE Media_ID = ?"), {mediaId});
    if (!names)
        return names.error();
    return names->value(0);
}

} // namespace k7::reports
