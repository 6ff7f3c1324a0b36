/*
 * Builds the order tab's column list and turns an order's workflow step into a row colour.
 * orderTabColumns ends with the hidden integer column Order_Status, which carries the step.
 * colourOrderTabRows installs a per-row hook on the feed. The hook reads that column and paints
 * the row with the colour orderTabStepColor looks up in the session's flow colour table.
 */
#include "airing/OrderTab.h"

#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

namespace k7::airing {

std::vector<grid::Column> orderTabColumns(OrderTabLook look)
{
    using grid::twips;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const QString day = QStringLiteral("####-##-##");
    // The look changes only the media type header and the widths of the media type, client and
    // product columns; every other column is the same in both.
    const bool audit = look == OrderTabLook::Audit;
    return {
        {.key = "Order_ID", .headers = {"订单编号"}, .width = twips(1200), .alignment = left},
        {.key = "Media_Type", .headers = {audit ? "类型" : "媒体类型"}, .width = twips(audit ? 525 : 900), .alignment = left},
        {.key = "Client_Name", .headers = {"客户名称"}, .width = twips(audit ? 2220 : 2505), .alignment = left},
        {.key = "Product_Name", .headers = {"产品名称"}, .width = twips(audit ? 2070 : 2205), .alignment = left},
        {.key = "Contract_Type", .headers = {"销售类型"}, .width = twips(1005), .alignment = left},
        {.key = "Order_Status_Name", .headers = {"订单状态"}, .width = twips(915), .alignment = left},
        {.key = "Market_Name", .headers = {"投放地区"}, .width = twips(1305), .alignment = left},
        {.key = "Start_Date", .headers = {"开始日期"}, .width = twips(1005), .format = day, .alignment = left},
        {.key = "End_Date", .headers = {"结束日期"}, .width = twips(1035), .format = day, .alignment = left},
        {.key = "AE", .headers = {"业务人员"}, .width = twips(900)},
        {.key = "Create_Date", .headers = {"登记日期"}, .width = twips(1005), .format = day, .alignment = left},
        {.key = "Order_Remark", .headers = {"订位说明"}, .width = twips(1500), .alignment = left},
        {.key = "Remark", .headers = {"备注"}, .width = twips(1800), .alignment = left},
        {.key = "Order_Status", .headers = {""}, .width = twips(300), .type = grid::DataType::Integer, .hidden = true},
    };
}

QColor orderTabStepColor(int step)
{
    const QVector<qint64>& colors = Session::current().lngFlowColor;
    // A step outside the session table gives an invalid colour, which callers take as no colour.
    if (step < 0 || step >= colors.size())
        return {};
    const qint64 bgr = colors.at(step);  // kept as the system keeps colours: blue, green, red
    // An entry of zero yields an invalid colour, so that step leaves the row unpainted.
    if (bgr == 0)
        return {};
    // The low byte is red, the next green, the third blue: 0x336699 gives red 153, green 102, blue
    // 51.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void colourOrderTabRows(dialogs::ListFeed* feed, grid::Grid* grid)
{
    feed->setRowHook([grid](int row) {
        const QVariant step = grid->value(row, QStringLiteral("Order_Status"));
        // Rows with no step value keep their default colours.
        if (step.isNull() || step.toString().isEmpty())
            return;
        const QColor back = orderTabStepColor(step.toInt());
        if (!back.isValid())
            return;
        // Column 0 is left unpainted; every other column of the row gets the step's back colour.
        for (int c = 1; c < grid->columnCount(); ++c)
            grid->setCellColors(row, c, back);
    });
}

} // namespace k7::airing
