/*
 * Builds a real k7::grid::Grid shaped like a report: a selector, a merged client column, a hidden
 * ID, two formatted amount columns and a Boolean column under two header rows. It exports the grid
 * from column 1 without a progress recorder. The workbook read back must hold the grid's formatted
 * texts, Y/N for the Boolean, the three expected merges, and the client width in hundredths of
 * twips.
 */
#include "ReadBack.h"
#include "core/output/GridSource.h"
#include "platform/grid/Grid.h"
#include "support/TestDb.h"

#include <QTemporaryDir>

using namespace k7::grid;
using k7::test::cellOf;

TEST(GridSource, TheGridAsTheExportReadsIt)
{
    k7::ui::ScopedSeams seams;
    QTemporaryDir dir;
    k7::Session session;
    session.strTempPath = dir.path();
    k7::Session::install(&session);

    Grid grid;
    Column sel;
    sel.key = QStringLiteral("sel");
    Column client;
    client.key = QStringLiteral("client");
    client.headers = {QStringLiteral("客户"), QStringLiteral("客户")};
    client.merge = true;
    client.width = k7::grid::twips(1500);
    Column id;
    id.key = QStringLiteral("id");
    id.hidden = true;
    Column amount;
    amount.key = QStringLiteral("amount");
    amount.headers = {QStringLiteral("金额"), QStringLiteral("收入")};
    amount.type = DataType::Number;
    amount.format = QStringLiteral("#,##0.00");
    // paid copies amount's Number type and "#,##0.00" format, so both columns render with grouping
    // and two decimals.
    Column paid = amount;
    paid.key = QStringLiteral("paid");
    paid.headers = {QStringLiteral("金额"), QStringLiteral("支出")};
    Column ok;
    ok.key = QStringLiteral("ok");
    // ok has a single header entry, and only D4 is checked for it.
    ok.headers = {QStringLiteral("审核")};
    ok.type = DataType::Boolean;
    grid.setHeaderRowCount(2);
    grid.setColumns({sel, client, id, amount, paid, ok});
    grid.setHeaderRowMerge(0, true);
    grid.setRowCount(2);
    grid.setValue(0, QStringLiteral("client"), QStringLiteral("甲公司"));
    grid.setValue(0, QStringLiteral("amount"), 1234.5);
    // Zero still goes through the format and shows as 0.00 rather than blank.
    grid.setValue(0, QStringLiteral("paid"), 0);
    grid.setValue(0, QStringLiteral("ok"), 1);
    grid.setValue(1, QStringLiteral("client"), QStringLiteral("乙公司"));
    // Row 1 leaves both amounts unset, and those cells are not checked.
    grid.setValue(1, QStringLiteral("ok"), 0);

    k7::core::ExportGridToExcel(grid, QStringLiteral("应收"), 1);
    // Uninstalling before the ASSERT_EQ means a failed assertion, which returns at once, cannot
    // leave this stack session installed.
    k7::Session::install(nullptr);
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject book = k7::test::readBack(seams.desktop.opened[0]);
    const QString T = QStringLiteral("Template");
    const struct { const char* cell; const char* text; } values[] = {
        {"A4", "客户"}, {"B4", "金额"}, {"B5", "收入"}, {"C5", "支出"}, {"D4", "审核"},
        {"A6", "甲公司"}, {"B6", "1,234.50"}, {"C6", "0.00"}, {"D6", "Y"}, {"A7", "乙公司"}, {"D7", "N"}};
    for (const auto& v : values)
        EXPECT_EQ(cellOf(book, T, v.cell)["v"].toString(), QString::fromUtf8(v.text)) << v.cell;
    QStringList merges;
    for (const QJsonValue& m : book["data"].toObject()[T].toObject()["merges"].toArray())
        merges << m.toString();
    EXPECT_EQ(merges, (QStringList{QStringLiteral("A1:D1"), QStringLiteral("A4:A5"), QStringLiteral("B4:C4")}));
    // The layout's width comes back in twips (a hundredth of them), whatever the font drawn.
    EXPECT_NEAR(book["data"].toObject()[T].toObject()["widths"].toObject()["A"].toDouble(), 15.0,
                0.15 / k7::grid::twipScale());
}
