/*
 * Fills advertising order workbooks from the order tables, one template copy per order or per
 * month of spots. OrderWriter picks a template name from the system media type and the style.
 * writeKey reads the order's header row, versions text and logo files once through readHead, then
 * hands them to writeSchedule or writeList. Both read the order's lines with LinesSql plus their
 * own ORDER BY, copy sheet 0 to the end of the workbook, and place values through the per-layout
 * cell tables. The options in RunContext decide which commission, tax and price cells are written.
 */
#include "output/data/OrderOutput.h"

#include "core/AmountInWords.h"
#include "platform/database/Database.h"
#include "platform/money/Money.h"

namespace k7::output {

namespace {

// One row per order. The inner joins mean an order whose client, product, market or company row is
// missing reads as no row, and the writers then treat the order as gone. header() fills %1 with
// the database's current-time expression, so PrintTime is the server's time.
const char* const HeaderSql =
    "SELECT O.Client_ID, O.Material_Deadline, O.Payment_Deadline, O.Contract_No, O.Start_Date, O.End_Date, "
    "O.Remark, %1 AS PrintTime, O.Ad_Comm, O.Agency_Comm, O.Tax, O.Tax_Ad, O.Discount, O.Cost_Net, "
    "P.Product_Name, M.Market_Name, C.Company_ID, C.Client_Name, C.Add_Invoice, C.Tel, C.Fax, "
    "Co.Company_Name, Co.Add_Invoice AS Add_Invoice1, Co.Tel AS Tel1, Co.Fax AS Fax1 "
    "FROM ad_Order O INNER JOIN crm_Client C ON O.Client_ID = C.Client_ID "
    "INNER JOIN m_Product P ON O.Product_ID = P.Product_ID "
    "INNER JOIN m_Market M ON O.Market_ID = M.Market_ID "
    "INNER JOIN m_Company Co ON C.Company_ID = Co.Company_ID "
    "WHERE O.Order_ID = ?";

// One record per own line and show date, with that date's spots summed. A
// line whose material row is gone still prints, without its size.
const char* const LinesSql =
    "SELECT d.Item, M.Media_Name, d.Program_Name, d.Position, d.PIB, d.Start_Time, d.End_Time, d.Start_Date, "
    "d.End_Date, d.Price, d.Discount, d.Price_Net, d.Version, d.Length, d.Qty, d.\"row\" AS Line_Row, "
    "d.Production, d.Package_ID, d.Package_Item, L.Length_Name, L.Length_Remark, s.Show_Date, "
    "SUM(s.Spot) AS Spot "
    "FROM ad_Order_Detail d INNER JOIN ad_Order_Spot s ON d.Item = s.Item "
    "INNER JOIN m_Media M ON d.Media_ID = M.Media_ID "
    "LEFT JOIN m_Material L ON d.Material_ID = L.Material_ID "
    "WHERE d.Order_ID = ? AND d.Kind = 1 "
    "GROUP BY d.Item, M.Media_Name, d.Program_Name, d.Position, d.PIB, d.Start_Time, d.End_Time, "
    "d.Start_Date, d.End_Date, d.Price, d.Discount, d.Price_Net, d.Version, d.Length, d.Qty, d.\"row\", "
    "d.Production, d.Package_ID, d.Package_Item, L.Length_Name, L.Length_Remark, s.Show_Date ";

// Replaces only the %1 of HeaderSql; the order number is bound to its one parameter by the caller.
QString header(const RunContext& ctx)
{
    return QString::fromLatin1(HeaderSql).arg(ctx.db.dialect().now());
}

// Versions of the order: "A:name (15) [新],B:name (30) " for broadcast, without lengths elsewhere.
bool materialsText(RunContext& ctx, const QString& key, Layout layout, QString* out)
{
    Recordset rs;
    // On a failed read, false is returned and *out is left untouched.
    if (!ctx.select(QStringLiteral("SELECT O.Version, O.New_Flag, M.Material_Name, M.Length "
                                   "FROM ad_Order_Material O INNER JOIN m_Material M ON O.Material_ID = M.Material_ID "
                                   "WHERE O.Order_ID = ? ORDER BY O.\"row\", O.Version"),
                    {key}, rs))
        return false;
    // Each entry ends with a comma, after "[新]" for a new version. For example, broadcast rows
    // A/Spot/15/new and B/Tag/30/old build "A:Spot (15) [新],B:Tag (30) ," before the chop.
    QString text;
    for (int i = 0; i < rs.size(); ++i) {
        text += rs.text(i, QStringLiteral("Version")) + QLatin1Char(':') + rs.text(i, QStringLiteral("Material_Name"));
        if (layout == Layout::Broadcast)
            text += QStringLiteral(" (") + rs.text(i, QStringLiteral("Length")) + QStringLiteral(") ");
        text += rs.flag(i, QStringLiteral("New_Flag")) ? QStringLiteral("[新],") : QStringLiteral(",");
    }
    // Drops the last entry's trailing comma; with no versions the text stays empty and *out is set
    // to it.
    text.chop(text.isEmpty() ? 0 : 1);
    *out = text;
    return true;
}

// Image paths for the two logo cells; a path is empty when the choice names no icon.
struct Logos {
    QString left, right;
};

// Reads row 0 of h, so it must only get a non-empty header; readHead keeps that order.
Logos logoFiles(const RunContext& ctx, const Recordset& h)
{
    // Choice 1 is the company icon by Company_ID and 2 the client icon by Client_ID. Any other
    // value, or a context without an icons callback, gives an empty path.
    auto file = [&](int choice) -> QString {
        if (!ctx.icons)
            return {};
        if (choice == 1)
            return ctx.icons(QStringLiteral("Company"), h.text(0, QStringLiteral("Company_ID")));
        if (choice == 2)
            return ctx.icons(QStringLiteral("Client"), h.text(0, QStringLiteral("Client_ID")));
        return {};
    };
    return {file(ctx.options.leftLogo), file(ctx.options.rightLogo)};
}

} // namespace

// The order's header row, versions text and logos, read once per order.
struct OrderHead {
    // The single HeaderSql row; empty when the order is gone.
    Recordset h;
    // The materialsText result, left empty for a gone order.
    QString materials;
    Logos logos;
};

namespace {

// False on a failed read; an order that is gone leaves `head.h` empty.
bool readHead(RunContext& ctx, const QString& key, Layout layout, OrderHead& head)
{
    // The header is read first. An empty result returns true before the versions and logos are
    // read, since logoFiles needs row 0.
    if (!ctx.select(header(ctx), {key}, head.h))
        return false;
    if (head.h.empty())
        return true;
    if (!materialsText(ctx, key, layout, &head.materials))
        return false;
    head.logos = logoFiles(ctx, head.h);
    return true;
}

// The company block beside the client block, from `row` down.
void putParties(xl::Worksheet& s, const Recordset& h, int row, const char* companyCol, const char* detailCol)
{
    // The company name goes in companyCol at row, and its address, tel and fax go in detailCol on
    // the three rows below. The client block always fills column B on the same four rows.
    put(s, row, companyCol, h.text(0, QStringLiteral("Company_Name")));
    put(s, row + 1, detailCol, h.text(0, QStringLiteral("Add_Invoice1")));
    put(s, row + 2, detailCol, h.text(0, QStringLiteral("Tel1")));
    put(s, row + 3, detailCol, h.text(0, QStringLiteral("Fax1")));
    put(s, row, "B", h.text(0, QStringLiteral("Client_Name")));
    put(s, row + 1, "B", h.text(0, QStringLiteral("Add_Invoice")));
    put(s, row + 2, "B", h.text(0, QStringLiteral("Tel")));
    put(s, row + 3, "B", h.text(0, QStringLiteral("Fax")));
}

// The price columns the options ask for, of line `k`.
void putPrices(xl::Worksheet& s, int r, const Recordset& lines, int k, const OutputOptions& o, const char* priceCol,
               const char* discountCol, const char* netCol)
{
    // Each column needs both showPrices and its own option, so without showPrices no price cell is
    // written whatever the others say. The discount keeps two decimals.
    if (o.showPrices && o.listPrice)
        num(s, r, priceCol, decimal(lines.value(k, QStringLiteral("Price"))));
    if (o.showPrices && o.discount)
        num(s, r, discountCol, decimal(lines.value(k, QStringLiteral("Discount")), 2));
    if (o.showPrices && o.netPrice)
        num(s, r, netCol, decimal(lines.value(k, QStringLiteral("Price_Net"))));
}

QString rightLogoCell(Layout l)
{
    // The top-right logo anchor per layout (AP1 broadcast, AR1 print, R1 outdoor), shared by both
    // styles.
    return l == Layout::Broadcast ? QStringLiteral("AP1") : l == Layout::Print ? QStringLiteral("AR1") : QStringLiteral("R1");
}

QString period(const QString& start, const QString& end, QChar sep)
{
    // Formats each date with sep and joins them with '-', so sep never replaces the middle dash.
    return formatDate8(start, sep) + QLatin1Char('-') + formatDate8(end, sep);
}

// The cells of the schedule style, by layout.
struct ScheduleCells {
    // The spots of day offset go to column firstDay + offset; writeCalendarHeader is given
    // firstDay - 1.
    int firstDay;          // 0: no day columns
    // Key and contract sit on rows 6 and 7, the deadlines on row 33, and the notes on rows 34 and
    // 35.
    const char *key, *contract, *matDeadline, *payDeadline, *notes;
    // Passed to putParties, which starts at row 37.
    const char *company, *companyDetail;
    // The commission is on row 32; tax and taxAd are on row 33.
    const char *commission, *tax, *taxAd;  // shift with added day columns (not outdoor)
    // Line columns. An empty name is one that this layout's branch in writeSchedule never writes.
    const char *media, *program, *time, *version, *lengthName, *lengthRemark, *pib, *position, *versionOnly;
    // dates, qty and production are written only for outdoor; price, discount and net go through
    // putPrices.
    const char *dates, *qty, *production, *price, *discount, *net;
};

const ScheduleCells& scheduleCells(Layout l)
{
    // Members in declaration order. Broadcast puts "version(length)" in F, while print and outdoor
    // use versionOnly and the material length columns.
    static const ScheduleCells broadcast{10, "N", "AL", "D", "R", "D", "P", "T", "AN", "AN", "AM",
                                         "A", "C", "D", "F", "", "", "", "", "",
                                         "", "", "", "G", "H", "I"};
    static const ScheduleCells print{12, "P", "AN", "D", "T", "D", "P", "T", "AP", "AP", "AO",
                                     "A", "", "", "", "C", "D", "F", "G", "H",
                                     "", "", "", "I", "J", "K"};
    // Outdoor has firstDay 0, so it gets no calendar and no spot columns.
    static const ScheduleCells outdoor{0, "K", "Q", "F", "L", "F", "K", "L", "Q", "Q", "P",
                                       "A", "", "", "", "H", "", "I", "G", "J",
                                       "F", "N", "P", "K", "L", "M"};
    // Any layout other than Broadcast or Print uses the outdoor table.
    return l == Layout::Broadcast ? broadcast : l == Layout::Print ? print : outdoor;
}

} // namespace

Layout layoutOf(const QString& t)
{
    // Compared upper-cased, so "tv" is broadcast; an empty or unknown type falls to Outdoor.
    const QString u = t.toUpper();
    if (u == QLatin1String("TV") || u == QLatin1String("RD"))
        return Layout::Broadcast;
    if (u == QLatin1String("NP") || u == QLatin1String("MG"))
        return Layout::Print;
    return Layout::Outdoor;
}

QString orderStyleName(OrderStyle style)
{
    return style == OrderStyle::Schedule ? QStringLiteral("广告订单[排期样式]") : QStringLiteral("广告订单[列表样式]");
}

QString orderMediaType(Database& db, const QString& orderNo)
{
    Recordset rs;
    // Empty on a failed read, or when the order or its media type row is missing (inner join);
    // otherwise the first column, trimmed and upper-cased.
    if (!db.select(QStringLiteral("SELECT T.Media_Type_SYS FROM ad_Order O "
                                  "INNER JOIN re_Media_Type T ON O.Media_Type = T.Media_Type WHERE O.Order_ID = ?"),
                   {orderNo}, rs) ||
        rs.empty())
        return {};
    return rs.text(0, 0).trimmed().toUpper();
}

namespace {
// GRPs_Flag is the media type's own setting: one that cannot be read is
// taken as not set, as NULL is.
bool hasRatings(const Held<int>& grpsFlag) { return grpsFlag.isHeld() && *grpsFlag != 0; }
} // namespace

bool mediaTypeHasRatings(Database& db, const QString& sysMediaType)
{
    Recordset rs;
    // False on a failed read, on no row, and on a NULL or zero flag.
    return db.select(QStringLiteral("SELECT GRPs_Flag FROM sys_MediaType_Control WHERE Media_Type_SYS = ?"),
                     {sysMediaType}, rs) &&
           !rs.empty() && hasRatings(rs.integer(0, QStringLiteral("GRPs_Flag")));
}

OrderWriter::OrderWriter(OrderStyle style, const QString& sysMediaType, bool ratings)
    : m_style(style), m_layout(layoutOf(sysMediaType))
{
    // t is matched upper-cased and lower builds the name, so "np" and "NP" both give bo_np.
    const QString t = sysMediaType.toUpper();
    const QString lower = t.toLower();
    // Schedule: TV picks bo_tv_1 with ratings and bo_tv_2 without, and any other type is bo_ plus
    // its lower name, e.g. RD gives bo_rd. List: TV is bo_tv_3 and the others add _1, e.g. MG
    // gives bo_mg_1.
    if (style == OrderStyle::Schedule) {
        if (t == QLatin1String("TV"))
            m_template = ratings ? QStringLiteral("bo_tv_1") : QStringLiteral("bo_tv_2");
        else
            m_template = QStringLiteral("bo_") + lower;
    } else {
        m_template = t == QLatin1String("TV") ? QStringLiteral("bo_tv_3") : QStringLiteral("bo_") + lower + QStringLiteral("_1");
    }
    // A type outside the five has no template: the run reports the name it looked for.
    static const QStringList known{QStringLiteral("TV"), QStringLiteral("RD"), QStringLiteral("NP"),
                                   QStringLiteral("MG"), QStringLiteral("OD")};
    // Overrides both styles: "XX" gives bo_xx and an empty type gives bo_unknown. m_layout still
    // comes from layoutOf, which sends these to Outdoor.
    if (!known.contains(t))
        m_template = QStringLiteral("bo_") + (lower.isEmpty() ? QStringLiteral("unknown") : lower);
}

bool OrderWriter::writeKey(xl::Workbook& wb, const QString& key, int index, RunContext& ctx)
{
    OrderHead head;
    if (!readHead(ctx, key, m_layout, head))
        return false;
    // A gone order writes no sheet and counts as success.
    if (head.h.empty())
        return true;
    return m_style == OrderStyle::Schedule ? writeSchedule(wb, key, index, head, ctx)
                                           : writeList(wb, key, index, head, ctx);
}

bool OrderWriter::writeSchedule(xl::Workbook& wb, const QString& key, int index, const OrderHead& head, RunContext& ctx)
{
    const Recordset& h = head.h;
    const QString& materials = head.materials;
    const Logos& logos = head.logos;
    const bool monthly = ctx.options.monthPerSheet;
    Recordset lines;
    // LinesSql ends in a space, so the ORDER BY joins onto it cleanly. With a sheet per month, the
    // month sorts first so all of a month's lines arrive together; a month that came back later
    // would start a second sheet of the same name. Row then Item keep each line's dates adjacent.
    if (!ctx.select(QString::fromLatin1(LinesSql) +
                        (monthly ? QStringLiteral("ORDER BY SUBSTR(s.Show_Date, 1, 6), d.\"row\", d.Item, s.Show_Date")
                                 : QStringLiteral("ORDER BY d.\"row\", d.Item, s.Show_Date")),
                    {key}, lines))
        return false;

    const ScheduleCells& c = scheduleCells(m_layout);
    const OutputOptions& o = ctx.options;
    const int n = lines.size();
    // No sheet exists until the first line. An order without lines, or whose lines have no spot
    // rows (the inner join drops those), writes nothing.
    std::optional<xl::Worksheet> sheet;
    QString month;
    QDate first, last;
    // r starts at 10 and is incremented before each new line, so the first line lands on row 11,
    // under the calendar header on row 10.
    int shift = 0, days = 0, r = 10;
    QString lastItem;
    for (int k = 0; k < n; ++k) {
        // A cancel stops filling but still returns true, keeping the sheets written so far.
        if (ctx.cancelled())
            break;
        const QString showDate = lines.text(k, QStringLiteral("Show_Date"));
        // Monthly: a new sheet whenever the first six characters of the show date change;
        // otherwise a sheet only for the first line.
        const bool newSheet = monthly ? showDate.left(6) != month : !sheet.has_value();
        if (newSheet) {
            QString name = key;
            if (monthly) {
                month = showDate.left(6);
                // For example, month 202402 gives first 2024-02-01 and last 2024-02-29.
                first = parseDate8(month + QStringLiteral("01"));
                last = first.addMonths(1).addDays(-1);
                name += QLatin1Char('-') + month;
            } else {
                // Without month sheets, the days span the order's header Start_Date to End_Date.
                first = parseDate8(h.text(0, QStringLiteral("Start_Date")));
                last = parseDate8(h.text(0, QStringLiteral("End_Date")));
            }
            // Sheet 0 is the template; each copy is appended after the last sheet and named key or
            // key-month.
            sheet = wb.copySheet(0, name, wb.sheetCount());
            // Per-sheet state is reset, so the first line on a new sheet opens a row even when its
            // Item matches the previous sheet's last.
            r = 10;
            lastItem.clear();
            shift = 0;
            days = 0;
            // Only layouts with day columns and a valid, ordered range get a calendar. Its return
            // is kept as shift, and days is capped at 31 + shift: a 45-day order with shift 0 gets
            // 31 day offsets, and later spots are skipped below.
            if (c.firstDay > 0 && first.isValid() && last.isValid() && first <= last) {
                shift = writeCalendarHeader(*sheet, 10, c.firstDay - 1, first, last, colOf("AA"), ctx.weekDays);
                days = std::min(static_cast<int>(first.daysTo(last)) + 1, 31 + shift);
            }
            xl::Worksheet& s = *sheet;
            // Outdoor header cells stay put; the others move right by shift.
            const int sh = m_layout == Layout::Outdoor ? 0 : shift;
            put(s, 5, "C", h.text(0, QStringLiteral("Client_Name")));
            put(s, 6, "C", h.text(0, QStringLiteral("Product_Name")));
            put(s, 7, "C", h.text(0, QStringLiteral("Market_Name")));
            put(s, 6, c.key, key);
            // The sheet's own range, so a month sheet shows its month rather than the whole order.
            if (first.isValid() && last.isValid())
                put(s, 7, c.key, first.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('-') +
                                     last.toString(QStringLiteral("yyyy/MM/dd")));
            put(s, 6, c.contract, h.text(0, QStringLiteral("Contract_No")));
            put(s, 7, c.contract, printTime(h.value(0, QStringLiteral("PrintTime"))));
            put(s, 33, c.matDeadline, formatDate8(h.text(0, QStringLiteral("Material_Deadline")), QLatin1Char('-')));
            put(s, 33, c.payDeadline, formatDate8(h.text(0, QStringLiteral("Payment_Deadline")), QLatin1Char('-')));
            put(s, 34, c.notes, materials);
            put(s, 35, c.notes, h.text(0, QStringLiteral("Remark")));
            putParties(s, h, 37, c.company, c.companyDetail);
            // The sum of both commissions; for example, Ad_Comm 10 and Agency_Comm 5 give 15.
            if (o.commission)
                setDecimal(s, 32, colOf(c.commission) + sh,
                            decimal(h.value(0, QStringLiteral("Ad_Comm"))) + decimal(h.value(0, QStringLiteral("Agency_Comm"))));
            if (o.tax) {
                setDecimal(s, 33, colOf(c.tax) + sh, decimal(h.value(0, QStringLiteral("Tax"))));
                setHeld(s, 33, colOf(c.taxAd) + sh, h.integer(0, QStringLiteral("Tax_Ad")));
            }
            // Logos go on every sheet at 54 by 80.
            placeLogo(s, QStringLiteral("A1"), logos.left, 54, 80);
            placeLogo(s, rightLogoCell(m_layout), logos.right, 54, 80);
        }
        xl::Worksheet& s = *sheet;
        const QString item = lines.text(k, QStringLiteral("Item"));
        // A line's show dates arrive together, so one spreadsheet row holds them all; a new Item
        // opens the next row.
        if (item != lastItem) {
            lastItem = item;
            ++r;
            ensureRow(s, r, 28);
            const QString program = lines.text(k, QStringLiteral("Program_Name"));
            const QString position = lines.text(k, QStringLiteral("Position"));
            const QString pib = lines.text(k, QStringLiteral("PIB"));
            // Joins program, position and PIB with '/', skipping empty parts: program News with no
            // position and PIB P1 gives News/P1.
            if (m_layout == Layout::Broadcast) {
                QString p = program;
                if (!position.isEmpty())
                    p += QLatin1Char('/') + position;
                if (!pib.isEmpty())
                    p += QLatin1Char('/') + pib;
                put(s, r, c.program, p);
                put(s, r, c.time, formatTime4(lines.text(k, QStringLiteral("Start_Time"))) + QLatin1Char('-') +
                                      formatTime4(lines.text(k, QStringLiteral("End_Time"))));
                put(s, r, c.version, lines.text(k, QStringLiteral("Version")) + QLatin1Char('(') +
                                         lines.text(k, QStringLiteral("Length")) + QLatin1Char(')'));
            } else {
                // Outdoor writes the program straight to column D, plus its period, quantity and,
                // when prices are shown, the production price.
                if (m_layout == Layout::Outdoor) {
                    put(s, r, "D", program);
                    put(s, r, c.dates, period(lines.text(k, QStringLiteral("Start_Date")),
                                              lines.text(k, QStringLiteral("End_Date")), QLatin1Char('-')));
                    num(s, r, c.qty, decimal(lines.value(k, QStringLiteral("Qty"))));
                    // A client price as well: the editor hides it with the others.
                    if (o.showPrices)
                        num(s, r, c.production, decimal(lines.value(k, QStringLiteral("Production"))));
                } else {
                    // Only print has a length remark column.
                    put(s, r, c.lengthRemark, lines.text(k, QStringLiteral("Length_Remark")));
                }
                put(s, r, c.lengthName, lines.text(k, QStringLiteral("Length_Name")));
                put(s, r, c.pib, pib);
                put(s, r, c.position, position);
                put(s, r, c.versionOnly, lines.text(k, QStringLiteral("Version")));
            }
            // The prices and media name are written once per line, on its first date.
            putPrices(s, r, lines, k, o, c.price, c.discount, c.net);
            put(s, r, c.media, lines.text(k, QStringLiteral("Media_Name")));
        }
        if (c.firstDay > 0) {
            const QDate d = parseDate8(showDate);
            // offset counts days from the sheet's first day. With first 2024-03-01 and show date
            // 20240305 it is 4, so broadcast (firstDay 10) writes to column 14. An unreadable date
            // gives -1.
            const int offset = d.isValid() && first.isValid() ? static_cast<int>(first.daysTo(d)) : -1;
            // A spot outside the sheet's days has no column: it is left out.
            if (offset >= 0 && offset < days) {
                const Held<int> spots = lines.integer(k, QStringLiteral("Spot"));
                // An item number that cannot be read names no package's header.
                const bool packageHeader = m_layout == Layout::Broadcast &&
                                           !lines.text(k, QStringLiteral("Package_ID")).isEmpty() &&
                                           lines.integer(k, QStringLiteral("Package_Item")) == Held<int>(0);
                // A broadcast package header (Package_ID set, Package_Item 0) has all its dates'
                // spots summed into one column, AO moved by shift, instead of one column per day.
                if (packageHeader)
                    addHeld(s, r, colOf("AO") + shift, spots);
                else
                    setHeld(s, r, c.firstDay + offset, spots);
            }
        }
        ctx.setProgress(index * 100 + (k + 1) * 100 / n);
    }
    return true;
}

namespace {

struct ListCells {
    const char *key, *contract, *commission, *tax, *taxAd, *words, *discount;
    const char *companyDetail, *payCost, *payRemark;
    const char *program, *position, *time, *lengthName, *lengthRemark, *pib, *showDate, *dates;
    const char *versionLength, *version, *spot, *qty, *production, *price, *lineDiscount, *net;
};

// Chosen like scheduleCells: anything not broadcast or print uses the outdoor table.
const ListCells& listCells(Layout l)
{
    static const ListCells broadcast{"K", "O", "L", "O", "I", "C", "L", "I", "G", "J",
                                     "C", "", "E", "", "", "F", "G", "", "I", "", "J", "", "", "K", "M", "N"};
    static const ListCells print{"I", "N", "L", "O", "I", "C", "L", "I", "G", "J",
                                 "", "C", "", "E", "F", "G", "H", "", "", "I", "J", "", "", "K", "M", "N"};
    static const ListCells outdoor{"J", "O", "M", "P", "K", "D", "M", "J", "H", "K",
                                   "D", "C", "", "E", "", "F", "", "G", "", "H", "", "I", "O", "J", "K", "L"};
    return l == Layout::Broadcast ? broadcast : l == Layout::Print ? print : outdoor;
}

} // namespace

bool OrderWriter::writeList(xl::Workbook& wb, const QString& key, int index, const OrderHead& head, RunContext& ctx)
{
    const Recordset& h = head.h;
    const QString& materials = head.materials;
    const Logos& logos = head.logos;
    Recordset lines;
    // One row per line and show date, sorted by date first so the list reads in time order, then
    // by media and line.
    if (!ctx.select(QString::fromLatin1(LinesSql) + QStringLiteral("ORDER BY s.Show_Date, M.Media_Name, d.\"row\", d.Item"),
                    {key}, lines))
        return false;
    const int n = lines.size();
    // No lines means no sheet, and the payments are not read.
    if (n == 0)
        return true;
    Recordset pay;
    if (!ctx.select(QStringLiteral("SELECT Payment1, Deadline, Cost, Remark FROM ad_Order_Payment "
                                   "WHERE Order_ID = ? ORDER BY \"row\", ID"),
                    {key}, pay))
        return false;

    const ListCells& c = listCells(m_layout);
    const OutputOptions& o = ctx.options;
    // One sheet per order, named by the order number and appended after the last sheet.
    xl::Worksheet s = wb.copySheet(0, key, wb.sheetCount());
    // Header and footer cells use the template's row numbers. They are written before any rows are
    // inserted, so the insertions below carry them down with the rows beneath.
    put(s, 4, "B", h.text(0, QStringLiteral("Product_Name")));
    put(s, 4, "F", period(h.text(0, QStringLiteral("Start_Date")), h.text(0, QStringLiteral("End_Date")), QLatin1Char('/')));
    put(s, 4, c.key, key);
    put(s, 4, c.contract, h.text(0, QStringLiteral("Contract_No")));
    put(s, 5, "B", materials);
    if (o.commission)
        num(s, 15, c.commission,
            decimal(h.value(0, QStringLiteral("Ad_Comm"))) + decimal(h.value(0, QStringLiteral("Agency_Comm"))));
    if (o.tax) {
        num(s, 15, c.tax, decimal(h.value(0, QStringLiteral("Tax"))));
        num(s, 15, c.taxAd, h.integer(0, QStringLiteral("Tax_Ad")));
    }
    // The net amount, the discount and the instalments add up the client
    // prices: a user who may not see those sees none of them, as in the editor.
    if (o.showPrices) {
        // Cost_Net is spelled out through Money and AmountInWords, beside the order discount.
        put(s, 16, c.words, core::AmountInWords(Money::fromVariant(h.value(0, QStringLiteral("Cost_Net")))));
        num(s, 16, c.discount, decimal(h.value(0, QStringLiteral("Discount"))));
    }
    // The remark follows the caption the template has in the cell.
    const QString remark = h.text(0, QStringLiteral("Remark"));
    if (!remark.isEmpty())
        s.setText(26, 1, s.text(26, 1) + remark);
    putParties(s, h, 28, "H", c.companyDetail);
    placeLogo(s, QStringLiteral("A1"), logos.left, 40, 60);
    placeLogo(s, rightLogoCell(m_layout), logos.right, 40, 60);

    const int p = pay.size();
    // The template holds three instalment rows, 19 to 21. More than three inserts p - 3 rows at
    // row 20, so instalment v lands on row 18 + v; for example, five instalments fill rows 19 to
    // 23.
    if (p > 3)
        s.insertRowCopies(20, 1, p - 3);
    for (int v = 1; v <= p; ++v) {
        const int row = 18 + v;
        put(s, row, "A", pay.text(v - 1, QStringLiteral("Payment1")));
        put(s, row, "E", formatDate8(pay.text(v - 1, QStringLiteral("Deadline")), QLatin1Char('-')));
        if (o.showPrices)
            num(s, row, c.payCost, decimal(pay.value(v - 1, QStringLiteral("Cost"))));
        put(s, row, c.payRemark, pay.text(v - 1, QStringLiteral("Remark")));
    }
    // The template holds seven line rows, 7 to 13. For n = 10, three rows are inserted at row 9
    // and line k fills row 7 + k up to row 16. This runs after the payments are written, so they
    // move down too.
    if (n > 7)
        s.insertRowCopies(9, 1, n - 7);

    for (int k = 0; k < n; ++k) {
        // A cancel leaves the sheet partly filled and still returns true.
        if (ctx.cancelled())
            break;
        const int r = 7 + k;
        const QString program = lines.text(k, QStringLiteral("Program_Name"));
        const QString position = lines.text(k, QStringLiteral("Position"));
        if (m_layout == Layout::Broadcast) {
            // Broadcast shows program/position, or the program alone when there is no position.
            put(s, r, c.program, position.isEmpty() ? program : program + QLatin1Char('/') + position);
            put(s, r, c.time, formatTime4(lines.text(k, QStringLiteral("Start_Time"))) + QLatin1Char('-') +
                                  formatTime4(lines.text(k, QStringLiteral("End_Time"))));
            put(s, r, c.versionLength, lines.text(k, QStringLiteral("Version")) + QLatin1Char('(') +
                                           lines.text(k, QStringLiteral("Length")) + QLatin1Char(')'));
        } else {
            put(s, r, c.position, position);
            put(s, r, c.program, program);
            put(s, r, c.lengthName, lines.text(k, QStringLiteral("Length_Name")));
            put(s, r, c.lengthRemark, lines.text(k, QStringLiteral("Length_Remark")));
            put(s, r, c.version, lines.text(k, QStringLiteral("Version")));
        }
        put(s, r, c.pib, lines.text(k, QStringLiteral("PIB")));
        // Outdoor lines carry a period and a quantity; the others carry a show date and that
        // date's summed spots.
        if (m_layout == Layout::Outdoor) {
            put(s, r, c.dates, period(lines.text(k, QStringLiteral("Start_Date")), lines.text(k, QStringLiteral("End_Date")),
                                      QLatin1Char('-')));
            num(s, r, c.qty, decimal(lines.value(k, QStringLiteral("Qty"))));
            if (o.showPrices)
                num(s, r, c.production, decimal(lines.value(k, QStringLiteral("Production"))));
        } else {
            put(s, r, c.showDate, formatDate8(lines.text(k, QStringLiteral("Show_Date")), QLatin1Char('-')));
            num(s, r, c.spot, lines.integer(k, QStringLiteral("Spot")));
        }
        putPrices(s, r, lines, k, o, c.price, c.lineDiscount, c.net);
        // The media name goes in column A in every layout.
        put(s, r, "A", lines.text(k, QStringLiteral("Media_Name")));
        // Same scale as the schedule: 100 per key, split over this order's rows.
        ctx.setProgress(index * 100 + (k + 1) * 100 / n);
    }
    return true;
}

} // namespace k7::output
