/*
 * Reads what the rate-card and package pickers offer from the database. Joined queries return
 * rate-card lines and package items; readDetail, readPrices and ratecardLine turn rows into
 * OfferedLines and drop any row whose slot, item, vendor or length number cannot be read. Each
 * filter appends its SQL condition and its positional parameter together, so every "?" matches the
 * parameter at the same position. packages reads the package list and then runs one item query per
 * package; packagePrices and packageRatecardLines serve one chosen package.
 */
#include "schedule/data/PickerQueries.h"

#include "platform/store/RecordTable.h"

#include <QStringList>
#include <optional>

namespace k7::schedule {

namespace {

// A package on offer and one of its prices, as their queries read them.
const RecordTable<PackageChoice>& packageRow()
{
    // The static table is built on the first call and reused by every later read; it maps each
    // named column to its field with that field's type.
    static const RecordTable<PackageChoice> t(QStringLiteral("s_Package"), {
        col(&PackageChoice::packageId, "Package_ID", RawText()),
        col(&PackageChoice::packageName, "Package_Name", RawText()),
        col(&PackageChoice::mediaId, "Media_ID", RawText()),
        col(&PackageChoice::mediaName, "Media_Name", RawText()),
        col(&PackageChoice::vendorId, "Vendor_ID", Integer()),
        col(&PackageChoice::vendorName, "Vendor_Name", RawText()),
        col(&PackageChoice::startDate, "Start_Date", Date()),
        col(&PackageChoice::endDate, "End_Date", Date()),
        col(&PackageChoice::discount, "Discount", Decimal(9, 4)),
        col(&PackageChoice::discountMedia, "Discount_Media", Decimal(9, 4)),
        col(&PackageChoice::remark, "Remark", RawText()),
    });
    return t;
}

const RecordTable<PackagePrice>& packagePriceRow()
{
    // Built once in the same way, for the rows of packagePrices.
    static const RecordTable<PackagePrice> t(QStringLiteral("s_Package_Price"), {
        col(&PackagePrice::length, "Length", Integer()),
        col(&PackagePrice::lengthName, "Length_Name", RawText()),
        col(&PackagePrice::price, "Price", Amount()),
        col(&PackagePrice::priceMedia, "Price_Media", Amount()),
    });
    return t;
}

// The slot columns that readDetail reads. Every query that appends them must alias its detail
// table as D.
const QString kDetailColumns = QStringLiteral(
    "D.Daypart_ID, D.Start_Time, D.End_Time, D.Program_Name, D.Position, D.Program_Type, "
    "D.Dayofweek, D.Project, D.Project_Detail, D.c_Field1, D.c_Field2, D.c_Field3, D.c_Field4, "
    "D.c_Field5, D.n_Field1, D.n_Field2, D.n_Field3, D.n_Field4, D.n_Field5, D.Vendor_Code");

QString hhmm(QString t)
{
    // Example: " 06:30" becomes "0630", so a typed time compares with the stored slot times as
    // text.
    return t.remove(QLatin1Char(':')).trimmed();
}

// False when the line's slot number cannot be read: such a line names no
// slot and is not offered.
bool readDetail(const Recordset& rs, int i, OfferedLine& l)
{
    const Held<int> daypart = rs.integer(i, QStringLiteral("Daypart_ID"));
    // When the slot number cannot be read, the rest of `l` is left unset and the caller discards
    // it.
    if (daypart.isUnread())
        return false;
    l.daypartId = *daypart;
    l.startTime = rs.text(i, QStringLiteral("Start_Time"));
    l.endTime = rs.text(i, QStringLiteral("End_Time"));
    l.programName = rs.text(i, QStringLiteral("Program_Name"));
    l.position = rs.text(i, QStringLiteral("Position"));
    l.programType = rs.text(i, QStringLiteral("Program_Type"));
    l.dayOfWeek = rs.text(i, QStringLiteral("Dayofweek"));
    l.project = rs.text(i, QStringLiteral("Project"));
    l.projectDetail = rs.text(i, QStringLiteral("Project_Detail"));
    l.vendorCode = rs.text(i, QStringLiteral("Vendor_Code"));
    // The columns c_Field1..c_Field5 and n_Field1..n_Field5 go to indexes 0..4. A numeric field
    // that cannot be read stays an unread Money.
    for (int k = 0; k < 5; ++k) {
        l.cFields[k] = rs.text(i, QStringLiteral("c_Field%1").arg(k + 1));
        l.nFields[k] = Money::fromVariant(rs.value(i, QStringLiteral("n_Field%1").arg(k + 1)));
    }
    return true;
}

void readPrices(const Recordset& rs, int i, OfferedLine& l)
{
    l.price = Money::fromVariant(rs.value(i, QStringLiteral("Price")));
    l.discount = Money::fromVariant(rs.value(i, QStringLiteral("Discount")));
    l.priceMedia = Money::fromVariant(rs.value(i, QStringLiteral("Price_Media")));
    l.discountMedia = Money::fromVariant(rs.value(i, QStringLiteral("Discount_Media")));
    // The net prices are derived from price and discount, not read from the row.
    l.priceNet = netPrice(l.price, l.discount);
    l.priceNetMedia = netPrice(l.priceMedia, l.discountMedia);
}

// A rate card line as both rate card queries select it (R_ aliases for the
// card's own columns); the vendor's name is the caller's. None when its
// slot, vendor or priced length cannot be read: it is not offered.
std::optional<OfferedLine> ratecardLine(const Recordset& rs, int i)
{
    OfferedLine l;
    const Held<int> vendor = rs.integer(i, QStringLiteral("R_Vendor_ID"));
    const Held<int> length = rs.integer(i, QStringLiteral("Length"));
    // All three keys are checked before any price is read, so a rejected row costs no price
    // parsing.
    if (!readDetail(rs, i, l) || vendor.isUnread() || length.isUnread())
        return std::nullopt;
    readPrices(rs, i, l);
    l.pib = rs.text(i, QStringLiteral("PIB"));
    l.mediaId = rs.text(i, QStringLiteral("R_Media_ID"));
    l.vendorId = *vendor;
    l.mediaName = rs.text(i, QStringLiteral("Media_Name"));
    l.startDate = rs.text(i, QStringLiteral("R_Start"));
    l.endDate = rs.text(i, QStringLiteral("R_End"));
    l.length = *length;
    l.lengthName = rs.text(i, QStringLiteral("Length_Name"));
    return l;
}

// The picker's media and vendor, where chosen, on the table aliased `alias`.
void narrowToMediaAndVendor(QString& sql, QVariantList& params, const PickerFilter& f, const QString& alias)
{
    // An empty media id or a vendor of 0 adds no condition. Each parameter is appended right after
    // its "?".
    if (!f.mediaId.isEmpty()) {
        sql += QStringLiteral(" AND %1.Media_ID = ?").arg(alias);
        params << f.mediaId;
    }
    if (f.vendorId != 0) {
        sql += QStringLiteral(" AND %1.Vendor_ID = ?").arg(alias);
        params << f.vendorId;
    }
}

} // namespace

Money netPrice(const Money& price, const Money& discount)
{
    // A zero discount returns the price unchanged, without going through timesRate.
    if (discount.isZero())
        return price;
    return price.timesRate(discount);
}

Result<std::vector<OfferedLine>> PickerQueries::ratecardLines(const PickerFilter& f) const
{
    QString sql = QStringLiteral(
                      "SELECT R.Media_ID AS R_Media_ID, R.Vendor_ID AS R_Vendor_ID, R.Start_Date AS R_Start, "
                      "R.End_Date AS R_End, M.Media_Name, V.Vendor_Name, L.Length, L.Length_Name, D.PIB, "
                      "D.Price, D.Discount, D.Price_Media, D.Discount_Media, ")
                  + kDetailColumns
                  + QStringLiteral(
                      " FROM s_Ratecard R"
                      " JOIN s_Ratecard_Detail D ON D.Ratecard_ID = R.Ratecard_ID"
                      " JOIN m_Media M ON M.Media_ID = R.Media_ID"
                      " JOIN sms_Vendor V ON V.Vendor_ID = R.Vendor_ID"
                      " JOIN m_Media_Length L ON L.Length_ID = D.Length_ID"
                      " WHERE M.Market_ID = ?");
    // Parameter order is market, media and vendor, media type, times, then order start, which
    // matches the order of the "?" marks.
    QVariantList params{f.marketId};
    narrowToMediaAndVendor(sql, params, f, QStringLiteral("R"));
    sql += QStringLiteral(" AND M.Media_Type = ?");
    params << f.mediaType;
    const QString s = hhmm(f.startTime), e = hhmm(f.endTime);
    if (!s.isEmpty() && !e.isEmpty()) {
        // With both times given, a slot matches when it covers the start, covers the end or lies
        // within the range. For 0600-0900, the slots 0500-0700, 0800-1000 and 0630-0730 all match.
        sql += QStringLiteral(
            " AND ((D.Start_Time <= ? AND D.End_Time >= ?) OR (D.Start_Time <= ? AND D.End_Time >= ?)"
            " OR (D.Start_Time >= ? AND D.End_Time <= ?))");
        params << s << s << e << e << s << e;
    } else if (!s.isEmpty() || !e.isEmpty()) {
        // With only one time given, a slot matches when it covers that time.
        const QString t = s.isEmpty() ? e : s;
        sql += QStringLiteral(" AND D.Start_Time <= ? AND D.End_Time >= ?");
        params << t << t;
    }
    // Only active cards that begin on or before the order start are offered.
    sql += QStringLiteral(" AND R.Is_Active = 1 AND R.Start_Date <= ?"
                          " ORDER BY R.Media_ID, R.Start_Date, R.Vendor_ID, D.\"row\", D.Item, L.Length");
    params << f.orderStart.toString(QStringLiteral("yyyyMMdd"));

    auto rs = read(sql, params);
    if (!rs)
        return rs.error();
    std::vector<OfferedLine> out;
    out.reserve(static_cast<size_t>(rs->size()));
    for (int i = 0; i < rs->size(); ++i)
        if (std::optional<OfferedLine> l = ratecardLine(*rs, i)) {
            // ratecardLine leaves the vendor name to the caller; here it comes from the vendor
            // join.
            l->vendorName = rs->text(i, QStringLiteral("Vendor_Name"));
            out.push_back(std::move(*l));
        }
    return out;
}

Result<std::vector<PackageChoice>> PickerQueries::packages(const PickerFilter& f) const
{
    QString sql = QStringLiteral(
        "SELECT P.Package_ID, P.Package_Name, P.Media_ID, P.Vendor_ID, P.Start_Date, P.End_Date,"
        " P.Discount, P.Discount_Media, P.Remark, M.Media_Name, V.Vendor_Name"
        " FROM s_Package P"
        " JOIN m_Media M ON M.Media_ID = P.Media_ID"
        " JOIN sms_Vendor V ON V.Vendor_ID = P.Vendor_ID"
        " WHERE P.Is_Active = 1 AND M.Media_Type = ? AND M.Market_ID = ?");
    QVariantList params{f.mediaType, f.marketId};
    narrowToMediaAndVendor(sql, params, f, QStringLiteral("P"));
    sql += QStringLiteral(" AND P.Start_Date <= ? ORDER BY P.Package_ID");
    params << f.orderStart.toString(QStringLiteral("yyyyMMdd"));
    auto rs = read(sql, params);
    if (!rs)
        return rs.error();
    // readAll fills the packages; their item lines are then read one package at a time.
    std::vector<PackageChoice> out = packageRow().readAll(*rs);
    for (PackageChoice& p : out) {
        auto lines = read(QStringLiteral("SELECT D.Item, D.Media_ID, D.Remark, M.Media_Name, ") + kDetailColumns
                              + QStringLiteral(" FROM s_Package_Detail D JOIN m_Media M ON M.Media_ID = D.Media_ID"
                                               " WHERE D.Package_ID = ? ORDER BY D.\"row\", D.Item"),
                          {p.packageId});
        if (!lines)
            return lines.error();
        for (int i = 0; i < lines->size(); ++i) {
            // A line whose slot or item number cannot be read names no row
            // of the package and is not offered.
            OfferedLine l;
            const Held<int> item = lines->integer(i, QStringLiteral("Item"));
            // The item number is checked first; readDetail then fills the slot fields.
            if (item.isUnread() || !readDetail(*lines, i, l))
                continue;
            l.packageItem = *item;
            l.mediaId = lines->text(i, QStringLiteral("Media_ID"));
            l.mediaName = lines->text(i, QStringLiteral("Media_Name"));
            // A vendor key that cannot be read names no vendor.
            l.vendorId = p.vendorId.isHeld() ? *p.vendorId : 0;
            l.vendorName = p.vendorName;
            l.remark = lines->text(i, QStringLiteral("Remark"));
            p.lines.push_back(std::move(l));
        }
    }
    return out;
}

Result<std::vector<PackagePrice>> PickerQueries::packagePrices(const QString& packageId) const
{
    auto rs = read(QStringLiteral("SELECT P.Price, P.Price_Media, L.Length, L.Length_Name FROM s_Package_Price P"
                                  " JOIN m_Media_Length L ON L.Length_ID = P.Length_ID"
                                  " WHERE P.Package_ID = ? ORDER BY L.Length, L.Length_Name"),
                   {packageId});
    if (!rs)
        return rs.error();
    // Prices come back in order of length, then length name.
    return packagePriceRow().readAll(*rs);
}

Result<std::vector<OfferedLine>> PickerQueries::packageRatecardLines(const PackageChoice& package, int length) const
{
    // A vendor key that cannot be read names no rate card.
    if (package.vendorId.isUnread())
        return std::vector<OfferedLine>{};
    auto rs = read(QStringLiteral("SELECT R.Media_ID AS R_Media_ID, R.Vendor_ID AS R_Vendor_ID, R.Start_Date AS R_Start,"
                                  " R.End_Date AS R_End, M.Media_Name, L.Length, L.Length_Name, D.PIB, D.Price,"
                                  " D.Discount, D.Price_Media, D.Discount_Media, ")
                       + kDetailColumns
                       + QStringLiteral(" FROM s_Ratecard R"
                                        " JOIN s_Ratecard_Detail D ON D.Ratecard_ID = R.Ratecard_ID"
                                        " JOIN m_Media M ON M.Media_ID = R.Media_ID"
                                        " JOIN m_Media_Length L ON L.Length_ID = D.Length_ID"
                                        " WHERE R.Media_ID = ? AND R.Vendor_ID = ? AND L.Length = ?"
                                        " ORDER BY D.Ratecard_ID, D.Start_Time, D.End_Time, D.Program_Name, D.Item"),
                   {package.mediaId, *package.vendorId, length});
    if (!rs)
        return rs.error();
    std::vector<OfferedLine> out;
    for (int i = 0; i < rs->size(); ++i)
        if (std::optional<OfferedLine> l = ratecardLine(*rs, i)) {
            // This query has no vendor join, so the package supplies the vendor's name.
            l->vendorName = package.vendorName;
            out.push_back(std::move(*l));
        }
    return out;
}

} // namespace k7::schedule
