/*
 * Fills one media purchase order per key into copies of the template's first sheet. writeKey first
 * reads the order header, then the order's materials, which it joins into one text. It then reads
 * the order lines joined to their spots, giving several records per line, one for each show date.
 * A sheet starts at the first record, and also whenever the medium changes when mediaPerSheet is
 * set; each new sheet gets the calendar, the header texts and the logos. Each new Item starts a
 * row with its texts and prices, and each record then writes its spot count into that row's day
 * column. The Kind, chosen from the system media type, selects the template, the header cell map
 * and the row layout.
 */
#include "output/data/PurchaseOutput.h"

#include "platform/database/Database.h"

#include <optional>
#include <utility>
#include <vector>

namespace k7::output {

namespace {

// %1 takes the dialect's current-time expression, so PrintTime is the server clock read in the
// same query.
const char* const HeaderSql =
    "SELECT P.Order_ID, P.Order_Month, P.Start_Date, P.End_Date, O.Order_Remark, %1 AS PrintTime, "
    "Pr.Product_Name, M.Market_Name, v.Company_ID, v.Vendor_ID, v.Vendor_Name, v.Add_Invoice, v.Tel, v.Fax, "
    "Co.Company_Name, Co.Add_Invoice AS Add_Invoice1, Co.Tel AS Tel1, Co.Fax AS Fax1 "
    "FROM ad_Purchase P INNER JOIN sms_Vendor v ON P.Vendor_ID = v.Vendor_ID "
    "INNER JOIN ad_Order O ON P.Order_ID = O.Order_ID "
    "INNER JOIN m_Product Pr ON O.Product_ID = Pr.Product_ID "
    "INNER JOIN m_Market M ON O.Market_ID = M.Market_ID "
    "INNER JOIN m_Company Co ON v.Company_ID = Co.Company_ID "
    "WHERE P.Purchase_ID = ?";

// The purchase order's own lines of its vendor with spots in its month, one
// record per line and show date. A line whose material row is gone still prints.
const char* const LinesSql =
    "SELECT d.Item, d.Media_ID, M.Media_Name, d.Program_Name, d.Position, d.PIB, d.Start_Time, d.End_Time, "
    "d.Start_Date, d.End_Date, d.Price_Media, d.Discount_Media, d.Price_Net_Media, d.Version, d.Length, d.Qty, "
    "d.\"row\" AS Line_Row, d.Package_ID, d.Package_Item, d.Production_Media, L.Length_Name, L.Length_Remark, "
    "s.Show_Date, SUM(s.Spot) AS Spot "
    "FROM ad_Order_Detail d INNER JOIN ad_Order_Spot s ON d.Item = s.Item "
    "INNER JOIN m_Media M ON d.Media_ID = M.Media_ID "
    "INNER JOIN ad_Purchase P ON P.Order_ID = d.Order_ID AND P.Vendor_ID = d.Vendor_ID "
    "AND SUBSTR(s.Show_Date, 1, 6) = P.Order_Month "
    "LEFT JOIN m_Material L ON d.Material_ID = L.Material_ID "
    "WHERE P.Purchase_ID = ? AND d.Kind = 1 "
    "GROUP BY d.Item, d.Media_ID, M.Media_Name, d.Program_Name, d.Position, d.PIB, d.Start_Time, d.End_Time, "
    "d.Start_Date, d.End_Date, d.Price_Media, d.Discount_Media, d.Price_Net_Media, d.Version, d.Length, d.Qty, "
    "d.\"row\", d.Package_ID, d.Package_Item, d.Production_Media, L.Length_Name, L.Length_Remark, s.Show_Date ";

// The header texts sit at different columns in each template; the remark and footer rows move as
// well.
struct HeaderCells {
    const char *number, *market, *order, *period, *printTime, *month;
    int remarkRow;
    const char* vendor;  // vendor name; its address, tel and fax one row each below in `vendorDetail`
    const char* vendorDetail;
    int footerRow;       // company name row (vendor name on the same row)
    const char* rightLogo;
};

// Broadcast and Press each have their own map, and every other kind uses the list layout's map.
const HeaderCells& headerCells(PurchaseWriter::Kind k)
{
    static const HeaderCells broadcast{"K", "K", "Y", "Y", "AN", "AN", 28, "P", "T", 30, "AP1"};
    static const HeaderCells press{"J", "J", "Z", "Z", "AO", "AO", 26, "Q", "U", 30, "AQ1"};
    static const HeaderCells other{"G", "G", "K", "K", "O", "O", 27, "L", "N", 29, "O1"};
    return k == PurchaseWriter::Kind::Broadcast ? broadcast : k == PurchaseWriter::Kind::Press ? press : other;
}

} // namespace

QString purchaseStyleName()
{
    return QStringLiteral("媒介订单[排期表样式]");
}

// Returns empty both on a failed read and when no row matches; only the first row is used.
QString purchaseMediaType(Database& db, const QString& purchaseNo)
{
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT T.Media_Type_SYS FROM ad_Purchase P "
                                  "INNER JOIN ad_Order O ON P.Order_ID = O.Order_ID "
                                  "INNER JOIN re_Media_Type T ON O.Media_Type = T.Media_Type "
                                  "WHERE P.Purchase_ID = ?"),
                   {purchaseNo}, rs) ||
        rs.empty())
        return {};
    return rs.text(0, 0).trimmed().toUpper();
}

PurchaseWriter::PurchaseWriter(const QString& sysMediaType)
{
    // The type is compared upper-cased, so "tv" and "TV" both pick the broadcast template.
    const QString t = sysMediaType.toUpper();
    if (t == QLatin1String("TV") || t == QLatin1String("RD")) {
        m_kind = Kind::Broadcast;
        m_template = QStringLiteral("me_tv_2");
    } else {
        m_kind = t == QLatin1String("NP") || t == QLatin1String("MG") ? Kind::Press : Kind::Other;
        // Only letters of the type reach the file name.
        QString safe;
        // Only ASCII letters and digits are kept, so "OUT-1" gives "me_OUT1". A type with none of
        // them, including an empty one, falls back to "me_OD".
        for (QChar ch : t)
            if (ch.isLetterOrNumber() && ch.unicode() < 128)
                safe += ch;
        m_template = QStringLiteral("me_") + (safe.isEmpty() ? QStringLiteral("OD") : safe);
    }
}

bool PurchaseWriter::writeKey(xl::Workbook& wb, const QString& key, int index, RunContext& ctx)
{
    Recordset h;
    // The header is read once per key, and its row 0 feeds every sheet made for this purchase
    // order.
    if (!ctx.select(QString::fromLatin1(HeaderSql).arg(ctx.db.dialect().now()), {key}, h))
        return false;
    // A key with no header row writes no sheet but lets the run go on to the next key.
    if (h.empty())
        return true;

    Recordset mat;
    // Materials belong to the order rather than the purchase order, so they are looked up by the
    // header's Order_ID.
    if (!ctx.select(QStringLiteral("SELECT O.Version, O.New_Flag, M.Material_Name, M.Length "
                                   "FROM ad_Order_Material O INNER JOIN m_Material M ON O.Material_ID = M.Material_ID "
                                   "WHERE O.Order_ID = ? ORDER BY O.\"row\", O.Version"),
                    {h.text(0, QStringLiteral("Order_ID"))}, mat))
        return false;
    QString materials;
    for (int i = 0; i < mat.size(); ++i) {
        materials += mat.text(i, QStringLiteral("Version")) + QLatin1Char(':') + mat.text(i, QStringLiteral("Material_Name"));
        // Broadcast adds each material's length and a new mark; version A with length 15, marked
        // new, reads "A:name (15) [新],".
        if (m_kind == Kind::Broadcast)
            materials += QStringLiteral(" (") + mat.text(i, QStringLiteral("Length")) + QStringLiteral(") ") +
                         (mat.flag(i, QStringLiteral("New_Flag")) ? QStringLiteral("[新],") : QStringLiteral(","));
        else
            materials += QLatin1Char(',');
    }
    // Drops the comma left after the last entry; with no materials there is nothing to drop.
    materials.chop(materials.isEmpty() ? 0 : 1);

    // Choice 1 gives the company's logo and 2 the vendor's. Any other choice, or having no icon
    // source, gives an empty path, which placeLogo skips.
    auto logo = [&](int choice) -> QString {
        if (!ctx.icons)
            return {};
        if (choice == 1)
            return ctx.icons(QStringLiteral("Company"), h.text(0, QStringLiteral("Company_ID")));
        if (choice == 2)
            return ctx.icons(QStringLiteral("Vendor"), h.text(0, QStringLiteral("Vendor_ID")));
        return {};
    };
    // The logos are resolved once per key, so every sheet of a split order reuses the same files.
    const QString leftLogo = logo(ctx.options.leftLogo);
    const QString rightLogo = logo(ctx.options.rightLogo);

    const OutputOptions& o = ctx.options;
    Recordset lines;
    // With mediaPerSheet the lines are sorted by upper-cased medium first, so each medium's
    // records arrive together; this matches the toUpper comparison made for each record.
    if (!ctx.select(QString::fromLatin1(LinesSql) +
                        (o.mediaPerSheet ? QStringLiteral("ORDER BY UPPER(d.Media_ID), d.\"row\", d.Item, s.Show_Date")
                                         : QStringLiteral("ORDER BY d.\"row\", d.Item, s.Show_Date")),
                    {key}, lines))
        return false;

    const HeaderCells& hc = headerCells(m_kind);
    const QString month = h.text(0, QStringLiteral("Order_Month"));
    // Order_Month is yyyyMM, so "202602" gives 1 Feb and last falls on 28 or 29 Feb. An unreadable
    // month leaves first invalid and days 0, and then no calendar or spots are written.
    const QDate first = parseDate8(month + QStringLiteral("01"));
    const QDate last = first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
    const int days = first.isValid() ? static_cast<int>(first.daysTo(last)) + 1 : 0;
    // Day 1 goes in column 10 for broadcast and in column 11 otherwise. writeCalendarHeader is
    // passed the column before it, because it writes from base+1.
    const int firstDay = m_kind == Kind::Broadcast ? 10 : 11;
    const bool prices = o.showPrices;

    std::optional<xl::Worksheet> sheet;
    QString sheetMedium, lastItem, lastMedium;
    // Row 10 holds the day numbers; r is advanced before each row is written, so lines start below
    // it.
    int r = 10;
    const int n = lines.size();
    for (int k = 0; k < n; ++k) {
        // A stop ends this key early but still returns true; runOutput then stops before the next
        // key.
        if (ctx.cancelled())
            break;
        const QString medium = lines.text(k, QStringLiteral("Media_ID")).toUpper();
        // The first record always makes a sheet, and later ones do so only when splitting by a
        // changed medium; a purchase order with no lines makes no sheet.
        if (!sheet || (o.mediaPerSheet && medium != sheetMedium)) {
            sheet = wb.copySheet(0, o.mediaPerSheet ? key + QLatin1Char('-') + medium : key, wb.sheetCount());
            sheetMedium = medium;
            // Per-sheet state is reset, so the first line of the new sheet gets its medium heading
            // again.
            lastItem.clear();
            lastMedium.clear();
            r = 10;
            xl::Worksheet& s = *sheet;
            if (m_kind != Kind::Other && first.isValid())
                writeCalendarHeader(s, 10, firstDay - 1, first, last, colOf("AA"), ctx.weekDays);
            put(s, 5, "B", h.text(0, QStringLiteral("Vendor_Name")));
            put(s, 6, "B", h.text(0, QStringLiteral("Product_Name")));
            put(s, 7, "B", materials);
            put(s, 5, hc.number, key);
            put(s, 6, hc.market, h.text(0, QStringLiteral("Market_Name")));
            put(s, 5, hc.order, h.text(0, QStringLiteral("Order_ID")));
            put(s, 6, hc.period, formatDate8(h.text(0, QStringLiteral("Start_Date")), QLatin1Char('/')) + QLatin1Char('-') +
                                     formatDate8(h.text(0, QStringLiteral("End_Date")), QLatin1Char('/')));
            put(s, 5, hc.printTime, printTime(h.value(0, QStringLiteral("PrintTime"))));
            // yyyyMM is shown as yyyy-MM; any other length is written as stored.
            put(s, 6, hc.month, month.size() == 6 ? month.left(4) + QLatin1Char('-') + month.mid(4) : month);
            put(s, hc.remarkRow, "B", h.text(0, QStringLiteral("Order_Remark")));
            put(s, hc.footerRow, hc.vendor, h.text(0, QStringLiteral("Vendor_Name")));
            put(s, hc.footerRow + 1, hc.vendorDetail, h.text(0, QStringLiteral("Add_Invoice")));
            put(s, hc.footerRow + 2, hc.vendorDetail, h.text(0, QStringLiteral("Tel")));
            put(s, hc.footerRow + 3, hc.vendorDetail, h.text(0, QStringLiteral("Fax")));
            put(s, hc.footerRow, "B", h.text(0, QStringLiteral("Company_Name")));
            put(s, hc.footerRow + 1, "B", h.text(0, QStringLiteral("Add_Invoice1")));
            put(s, hc.footerRow + 2, "B", h.text(0, QStringLiteral("Tel1")));
            put(s, hc.footerRow + 3, "B", h.text(0, QStringLiteral("Fax1")));
            placeLogo(s, QStringLiteral("A1"), leftLogo, 54, 80);
            placeLogo(s, QString::fromLatin1(hc.rightLogo), rightLogo, 54, 80);
        }
        xl::Worksheet& s = *sheet;
        const QString item = lines.text(k, QStringLiteral("Item"));
        // Records of one line arrive one after another under either sort, so only a line's first
        // record writes its texts and prices.
        if (item != lastItem) {
            // Broadcast sheets put a heading row, merged across A to I, before the first line of
            // each medium.
            if (m_kind == Kind::Broadcast && medium != lastMedium) {
                ++r;
                // Rows up to 20 come prepared in the template; each row beyond that is inserted as
                // needed.
                ensureRow(s, r, 20);
                s.merge({r, 1, r, colOf("I")});
                s.setHorizontalAlignment({r, 1, r, colOf("I")}, xl::HAlign::Left);
                s.setText(r, 1, QLatin1Char('-') + lines.text(k, QStringLiteral("Media_Name")) + QLatin1Char('-'));
                lastMedium = medium;
            }
            lastItem = item;
            ++r;
            ensureRow(s, r, 20);
            const QString position = lines.text(k, QStringLiteral("Position"));
            const QString pib = lines.text(k, QStringLiteral("PIB"));
            const char *price = "", *discount = "", *net = "";
            if (m_kind == Kind::Broadcast) {
                QString p = lines.text(k, QStringLiteral("Program_Name"));
                if (!position.isEmpty())
                    p += QLatin1Char('/') + position;
                if (!pib.isEmpty())
                    p += QLatin1Char('/') + pib;
                put(s, r, "A", p);
                put(s, r, "D", formatTime4(lines.text(k, QStringLiteral("Start_Time"))) + QLatin1Char('-') +
                                   formatTime4(lines.text(k, QStringLiteral("End_Time"))));
                put(s, r, "F", lines.text(k, QStringLiteral("Version")) + QLatin1Char('(') +
                                   lines.text(k, QStringLiteral("Length")) + QLatin1Char(')'));
                price = "G", discount = "H", net = "I";
            } else if (m_kind == Kind::Press) {
                put(s, r, "A", lines.text(k, QStringLiteral("Media_Name")));
                put(s, r, "C", lines.text(k, QStringLiteral("Length_Name")));
                put(s, r, "D", lines.text(k, QStringLiteral("Length_Remark")));
                put(s, r, "E", pib);
                put(s, r, "F", position);
                put(s, r, "G", lines.text(k, QStringLiteral("Version")));
                price = "H", discount = "I", net = "J";
            } else {
                put(s, r, "A", lines.text(k, QStringLiteral("Media_Name")));
                put(s, r, "C", lines.text(k, QStringLiteral("Program_Name")));
                put(s, r, "D", formatDate8(lines.text(k, QStringLiteral("Start_Date")), QLatin1Char('/')) +
                                   QLatin1Char('-') + formatDate8(lines.text(k, QStringLiteral("End_Date")), QLatin1Char('/')));
                put(s, r, "E", pib);
                put(s, r, "F", lines.text(k, QStringLiteral("Length_Name")));
                put(s, r, "G", position);
                put(s, r, "H", lines.text(k, QStringLiteral("Version")));
                num(s, r, "L", decimal(lines.value(k, QStringLiteral("Qty"))));
                // A media price as well: the editor hides it with the others.
                if (prices)
                    num(s, r, "N", decimal(lines.value(k, QStringLiteral("Production_Media"))));
                price = "I", discount = "J", net = "K";
            }
            // Prices appear only when both the user's price switch and the matching column choice
            // are on. The discount is scaled by 10^2, so 0.85 prints as 85.
            if (prices && o.listPrice)
                num(s, r, price, decimal(lines.value(k, QStringLiteral("Price_Media"))));
            if (prices && o.discount)
                num(s, r, discount, decimal(lines.value(k, QStringLiteral("Discount_Media")), 2));
            if (prices && o.netPrice)
                num(s, r, net, decimal(lines.value(k, QStringLiteral("Price_Net_Media"))));
        }
        // Only the calendar layouts take spots; the list layout writes one row per line and
        // ignores the daily records.
        if (m_kind != Kind::Other && first.isValid()) {
            const QDate d = parseDate8(lines.text(k, QStringLiteral("Show_Date")));
            // The offset counts days from the 1st: the 5th gives 4, which lands in column
            // firstDay+4. Invalid dates and dates outside the month fail the range check below.
            const int offset = d.isValid() ? static_cast<int>(first.daysTo(d)) : -1;
            const Held<int> spots = lines.integer(k, QStringLiteral("Spot"));
            // An item number that cannot be read names no package's header.
            const bool packageHeader = m_kind == Kind::Broadcast &&
                                       !lines.text(k, QStringLiteral("Package_ID")).isEmpty() &&
                                       lines.integer(k, QStringLiteral("Package_Item")) == Held<int>(0);
            // On the header line of a broadcast package, every record adds its count into one
            // total in column AO instead of writing a day cell.
            if (offset >= 0 && offset < days) {
                if (packageHeader)
                    addHeld(s, r, colOf("AO"), spots);
                else
                    setHeld(s, r, firstDay + offset, spots);
            }
        }
        // Progress stays within this key's band of 100: index 2 with four records reaches 225,
        // 250, 275 and 300.
        ctx.setProgress(index * 100 + (k + 1) * 100 / n);
    }
    return true;
}

} // namespace k7::output
