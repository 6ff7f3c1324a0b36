/*
 * Builds grid column descriptors for order-line grids. Four small makers fill the common fields of
 * text, number, tick and hidden columns. Three append functions push fixed groups of columns onto
 * a caller's list in display order. Widths are given in twips and converted by grid::twips, and
 * number columns are right-aligned.
 */
#include "purchase/LineColumns.h"

namespace k7::purchase::linecols {

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}

// Text is the default type, so only key, caption, width and hidden are set.
grid::Column text(const char* key, const char* caption, int widthTwips, bool hide)
{
    return grid::Column{.key = key, .headers = {caption}, .width = grid::twips(widthTwips), .hidden = hide};
}

grid::Column number(const char* key, const char* caption, int widthTwips, const char* format)
{
    return grid::Column{.key = key, .headers = {caption}, .width = grid::twips(widthTwips),
                        .type = grid::DataType::Number, .format = format, .alignment = kRight};
}

grid::Column check(const char* key, const char* caption, int widthTwips, bool hide)
{
    return grid::Column{.key = key, .headers = {caption}, .width = grid::twips(widthTwips),
                        .type = grid::DataType::Boolean, .alignment = Qt::AlignHCenter | Qt::AlignVCenter,
                        .hidden = hide};
}

// A hidden column has a blank header and no width.
grid::Column hidden(const char* key, grid::DataType type)
{
    return grid::Column{.key = key, .headers = {QString()}, .type = type, .hidden = true};
}

void appendSlotToProgramme(std::vector<grid::Column>& cols, bool mediaIdHidden)
{
    using grid::twips;
    // Some entries are written inline because they need a type, format or alignment that the
    // makers do not set; Package_Item and Package_Index are integers kept hidden.
    cols.insert(cols.end(), {
        {.key = "Daypart_ID", .headers = {"时段代号"}, .width = twips(900), .alignment = kRight},
        text("Media_ID", "媒体代号", 1035, mediaIdHidden),
        text("Media_Name", "媒体名称", 1365),
        text("Vendor_Name", "供应商名称", 1380),
        {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1200), .format = "####-##-##"},
        {.key = "End_Date", .headers = {"结束日期"}, .width = twips(1200), .format = "####-##-##"},
        text("Package_ID", "套播代号", 1110),
        {.key = "Package_Item", .headers = {"套播序号"}, .width = twips(900), .type = grid::DataType::Integer,
         .hidden = true},
        {.key = "Package_Index", .headers = {"套播索引"}, .width = twips(900), .type = grid::DataType::Integer,
         .hidden = true},
        {.key = "Start_Time", .headers = {"开始时间"}, .width = twips(600), .format = "##:##"},
        {.key = "End_Time", .headers = {"结束时间"}, .width = twips(600), .format = "##:##"},
        text("Program_Name", "节目名称", 1845),
    });
}

void appendPlacement(std::vector<grid::Column>& cols)
{
    cols.insert(cols.end(), {
        text("PIB", "指定位置", 975),
        text("Dayofweek", "播出星期", 1350),
        number("GRPs", "收视率", 900, "#,##0.00"),
        text("Version", "版本", 840),
        text("Material_ID", "广告材料", 900, true),
        {.key = "Length", .headers = {"规格"}, .width = grid::twips(855), .type = grid::DataType::Integer,
         .alignment = kRight},
    });
}

// The hidden keys at the end come in this order: Parent_Order, Parent_Item, Vendor_ID, Kind, then
// extraHidden, then Item and Second_GRPs.
void appendPricesAndKeys(std::vector<grid::Column>& cols, std::initializer_list<const char*> extraHidden)
{
    cols.insert(cols.end(), {
        number("Qty", "数量", 885, "#,##0"),
        number("Price", "客户报价", 1095, "#,##0.00"),
        number("Discount", "客户折扣", 840, "0.0%"),
        number("Price_Net", "客户净价", 1095, "#,##0.00"),
        number("Production", "客户制作费", 1200, "#,##0.00"),
        number("Price_Media", "媒体报价", 1095, "#,##0.00"),
        number("Discount_Media", "媒体折扣", 915, "0.0%"),
        number("Price_Net_Media", "媒体净价", 1095, "#,##0.00"),
        number("Production_Media", "媒体制作费", 1200, "#,##0.00"),
        text("Project", "项目", 1095),
        text("Project_Detail", "栏目", 1095),
        text("Spot_Type", "销售类型", 900),
        check("Client_Booking", "客户购买", 840, true),
        check("Daypart_Flag", "时段标志", 900, false),
    });
    // The five text remarks take headers 1 to 5, and the five number remarks continue at 6 to 10
    // through the i + 5 below.
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("c_Field%1").arg(i), .headers = {QStringLiteral("备注%1").arg(i)},
                        .width = grid::twips(1200)});
    for (int i = 1; i <= 5; ++i)
        cols.push_back({.key = QStringLiteral("n_Field%1").arg(i), .headers = {QStringLiteral("备注%1").arg(i + 5)},
                        .width = grid::twips(1200), .type = grid::DataType::Number, .alignment = kRight});
    cols.push_back(text("Vendor_Code", "对方编号", 1095));
    for (const char* key : {"Parent_Order", "Parent_Item", "Vendor_ID", "Kind"})
        cols.push_back(hidden(key));
    for (const char* key : extraHidden)
        cols.push_back(hidden(key));
    cols.push_back(hidden("Item", grid::DataType::Integer));
    cols.push_back(hidden("Second_GRPs", grid::DataType::Number));
}

} // namespace k7::purchase::linecols
