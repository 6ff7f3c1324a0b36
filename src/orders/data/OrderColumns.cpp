/*
 * Builds the column layout of the order line grid and holds the rules for which line cells may be
 * edited. orderLineLayout lists the columns through small builder helpers, fits them to the line
 * table and, in quantity mode, bounds the quantity. lineCellEditable decides cell by cell from the
 * line's kind and the editing context. lineAuditProtected and vendorPurchaseLocked answer for
 * audited slot lines and vendor purchase locks.
 */
#include "orders/data/OrderColumns.h"

#include "orders/data/OrderFields.h"
#include "orders/data/OrderRules.h"

namespace orders {

using k7::rates::LineColumn;
using k7::rates::LineLayout;
using k7::rates::LineRole;
using k7::rates::PriceSide;

namespace {

// The key is read as Latin-1 and the caption as UTF-8 into a single header, with the width in
// twips. Each helper takes a column by value and returns the changed copy, so calls nest as in
// right(col(...)).
LineColumn col(const char* key, const char* caption, int width, LineRole role = LineRole::Text)
{
    LineColumn c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(caption)};
    c.widthTwips = width;
    c.role = role;
    return c;
}

LineColumn right(LineColumn c, const char* format = "")
{
    c.rightAligned = true;
    c.format = QString::fromLatin1(format);
    return c;
}

LineColumn hidden(LineColumn c)
{
    c.hidden = true;
    return c;
}

LineColumn side(LineColumn c, PriceSide s)
{
    c.side = s;
    return c;
}

} // namespace

LineLayout orderLineLayout(bool daySpots)
{
    LineLayout l;
    // Two header rows; the columns up to and including Media_Name stay frozen.
    l.headerRows = 2;
    l.frozenThrough = QStringLiteral("Media_Name");
    // The window's own rule (lineCellEditable) decides; the grid's slot list stays empty.
    l.typedReadOnly = {"Length", "Length_Name", "Length_Remark", "Type_Code", "Price_Net", "Price_Net_Media",
                       "Material_ID", "Media_ID"};
    auto& c = l.columns;
    c.push_back(right(col("Daypart_ID", "时段代号", 900, LineRole::SlotKey)));
    c.push_back(hidden(col("Media_ID", "媒体代号", 1035)));
    c.push_back(col("Media_Name", "媒体名称", 1365, LineRole::LookupButton));
    c.push_back(col("Vendor_Name", "供应商名称", 1380, LineRole::LookupButton));
    c.push_back(col("Start_Date", "开始日期", 1200));
    c.push_back(col("End_Date", "结束日期", 1200));
    c.push_back(col("Package_ID", "套播代号", 1110, LineRole::HiddenKey));
    c.push_back(hidden(col("Package_Item", "套播序号", 900, LineRole::HiddenKey)));
    c.push_back(hidden(col("Package_Index", "套播索引", 900, LineRole::HiddenKey)));
    c.push_back(col("Start_Time", "开始时间", 600, LineRole::Time));
    c.push_back(col("End_Time", "结束时间", 600, LineRole::Time));
    c.push_back(col("Program_Name", "节目名称", 1845));
    c.push_back(col("Position", "时段位置", 1110));
    c.push_back(col("Program_Type", "节目类型", 1020, LineRole::Choice));
    c.push_back(col("PIB", "指定位置", 975));
    c.push_back(col("Dayofweek", "播出星期", 1350, LineRole::Weekday));
    c.push_back(right(col("GRPs", "收视率", 900, LineRole::Number), "#,###.##"));
    c.push_back(col("Version", "版本", 840, LineRole::Choice));
    c.push_back(hidden(col("Material_ID", "广告材料", 900)));
    c.push_back(right(col("Length", "规格", 855)));
    c.push_back(col("Length_Name", "规格名称", 1275));
    c.push_back(col("Length_Remark", "规格描述", 1215));
    c.push_back(col("Type_Code", "广告带号", 1230));
    c.push_back(right(col("Qty", "数量", 885, LineRole::Number), "#,###"));
    c.push_back(side(right(col("Price", "客户报价", 1095, LineRole::Price), "#,###.##"), PriceSide::Client));
    c.push_back(side(right(col("Discount", "客户折扣", 840, LineRole::Discount), "#.###%"), PriceSide::Client));
    c.push_back(side(right(col("Price_Net", "客户净价", 1095), "#,###.##"), PriceSide::Client));
    c.push_back(side(right(col("Production", "客户制作费", 1200, LineRole::Price), "#,###.##"), PriceSide::Client));
    c.push_back(side(right(col("Price_Media", "媒体报价", 1095, LineRole::Price), "#,###.##"), PriceSide::Media));
    c.push_back(side(right(col("Discount_Media", "媒体折扣", 915, LineRole::Discount), "#.###%"), PriceSide::Media));
    c.push_back(side(right(col("Price_Net_Media", "媒体净价", 1095), "#,###.##"), PriceSide::Media));
    c.push_back(side(right(col("Production_Media", "媒体制作费", 1200, LineRole::Price), "#,###.##"), PriceSide::Media));
    c.push_back(col("Project", "项目", 1095, LineRole::Choice));
    c.push_back(col("Project_Detail", "栏目", 1095, LineRole::Choice));
    c.push_back(col("Spot_Type", "销售类型", 900, LineRole::Choice));
    c.push_back(hidden(col("Client_Booking", "客户购买", 840, LineRole::HiddenKey)));
    c.push_back(col("Daypart_Flag", "时段标志", 900, LineRole::HiddenKey));
    // Five text fields c_Field1 to c_Field5 are followed by five numeric fields n_Field1 to
    // n_Field5. The numeric captions are numbered on from 6 (i + 5), so n_Field2 carries the
    // seventh caption.
    for (int i = 1; i <= 5; ++i) {
        LineColumn f = col("", "", 1200);
        f.key = QStringLiteral("c_Field%1").arg(i);
        f.headers = {QStringLiteral("备注%1").arg(i)};
        c.push_back(f);
    }
    for (int i = 1; i <= 5; ++i) {
        LineColumn f = right(col("", "", 1200, LineRole::Number));
        f.key = QStringLiteral("n_Field%1").arg(i);
        f.headers = {QStringLiteral("备注%1").arg(i + 5)};
        c.push_back(f);
    }
    c.push_back(col("Vendor_Code", "对方编号", 1095));
    // Key columns the lines carry but never show, each with an empty header.
    for (const char* key : {"Item", "Parent_Order", "Parent_Item", "Vendor_ID", "Kind", "Flag"}) {
        LineColumn k = hidden(col(key, "", 900, LineRole::HiddenKey));
        k.headers = {QString()};
        c.push_back(k);
    }
    LineColumn second = hidden(col("Second_GRPs", "", 900, LineRole::Number));
    second.headers = {QString()};
    c.push_back(second);
    k7::rates::limitToTable(l, orderLineTable());
    // Only quantity mode bounds Qty with quantityRange; with day spots, Qty keeps the range the
    // table gave it.
    if (!daySpots) l.find(QStringLiteral("Qty"))->range = quantityRange();
    return l;
}

bool lineCellEditable(const OrderLine& line, const QString& key, const EditContext& ctx)
{
    // The checks run in order and the first match wins. A read-only context closes every cell,
    // whatever the line.
    if (ctx.readOnly) return false;
    auto is = [&key](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const bool open = !ctx.purchaseLocked;
    // True while the order status has not gone past the daypart step: status 3 with flowDaypart 3
    // gives true, status 4 gives false.
    const bool stepNotPassed = ctx.orderStatus <= ctx.flowDaypart;
    // A slot approval that is not known counts as not auto-approved.
    const bool autoSlot = line.slotAutoApproved.value_or(false);
    // Group copies open only GRPs and Second_GRPs. After that, lengths, the tape code, net prices
    // and the package id are never editable, client price and discount follow changeClient, and
    // media price and discount also need an open purchase.
    if (line.isGroupCopy()) return is({"GRPs", "Second_GRPs"});
    if (is({"Length", "Length_Name", "Type_Code", "Price_Net", "Price_Net_Media", "Package_ID", "Length_Remark"}))
        return false;
    if (is({"Price", "Discount"})) return ctx.changeClient;
    if (is({"Price_Media", "Discount_Media"})) return ctx.changeVendor && open;
    // Slot lines: GRPs are always open and PIB when unlocked. Version also needs the step not
    // passed and auto-approval. Position is open when unlocked and the system type is neither TV
    // nor RD. Every other cell is closed.
    if (line.isSlotLine()) {
        if (is({"GRPs"})) return true;
        if (is({"PIB"})) return open;
        if (is({"Version"})) return stepNotPassed && autoSlot && open;
        if (is({"Position"})) return ctx.systemType != "TV" && ctx.systemType != "RD" && open;
        return false;
    }
    // Package lines: GRPs and Version need a non-zero packageItem, and Version also needs the
    // purchase open; Project, Project_Detail and Spot_Type stay open and the rest are closed.
    if (line.isPackageLine()) {
        if (is({"GRPs"})) return line.packageItem != 0;
        if (is({"Version"})) return line.packageItem != 0 && open;
        return is({"Project", "Project_Detail", "Spot_Type"});
    }
    // Any other line opens these four columns, and the remaining ones follow the purchase lock;
    // for example, Start_Date closes when purchaseLocked is set.
    if (is({"GRPs", "Project", "Project_Detail", "Spot_Type"})) return true;
    return open;
}

bool lineAuditProtected(const OrderLine& line, int orderStatus, int flowDaypart)
{
    // Only slot lines can be protected. Without auto-approval the line's daypart flag decides;
    // with it, protection starts once the status passes flowDaypart, as with status 5 and
    // flowDaypart 4.
    if (!line.isSlotLine()) return false;
    const bool autoSlot = line.slotAutoApproved.value_or(false);
    if (!autoSlot) return line.daypartFlag;
    return orderStatus > flowDaypart;
}

bool vendorPurchaseLocked(const OrderDocument& doc, qint64 vendorId)
{
    for (const PurchaseLock& p : doc.purchaseLocks)
        // A lock that cannot be read keeps the vendor's cells closed: they
        // open only under a lock read as open.
        if (p.vendorId == vendorId && (p.lockStatus.isUnread() || std::abs(*p.lockStatus) == 1)) return true;
    return false;
}

} // namespace orders
