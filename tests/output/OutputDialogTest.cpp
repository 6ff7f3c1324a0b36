/*
 * Tests the order and purchase output dialogs. Each dialog sets its options from the session's
 * price switches and the media type of its keys. The user picks a report row in the grid, and OK
 * runs the matching writer, hides the dialog when it finishes, and opens the file through the
 * desktop seam. The tests read that file back and check which price cells appear for each switch
 * setting, for client prices on orders and media prices on purchase orders.
 */
#include "OutputFixture.h"
#include "core/AmountInWords.h"
#include "output/OutputDialogs.h"
#include "platform/money/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

namespace k7::test {

using output::OrderOutputDialog;
using output::PurchaseOutputDialog;
using output::RunResult;

class OutputDialogs : public OutputTest {};

TEST_P(OutputDialogs, OrderDialogOffersRatingsByMediaTypeAndWritesTheChosenStyle)
{
    order("O8", "电视", "20260301", "20260331");
    order("O9", "报纸", "20260301", "20260331");
    line(1, "O8", 1, "TV1", {{"Price", 10}}, {{"20260302", 1}});
    // With the client price switch on, the order dialog's options show prices.
    session().blnCostShowClient = true;

    OrderOutputDialog tv({"O8"});
    EXPECT_EQ(tv.windowTitle(), "广告订单报出管理");
    // The TV order's media type enables option 1; the newspaper order below leaves it disabled.
    EXPECT_EQ(tv.sysMediaType(), "TV");
    EXPECT_TRUE(tv.option(1)->isEnabled());
    EXPECT_FALSE(tv.option(0)->isChecked());
    for (int i = 3; i <= 7; ++i)
        EXPECT_TRUE(tv.option(i)->isChecked()) << i;
    EXPECT_EQ(tv.leftLogo()->currentText(), "广告代理公司");
    EXPECT_EQ(tv.rightLogo()->currentText(), "客户");
    EXPECT_TRUE(tv.options().showPrices);
    // Row 1 of the report grid selects the list style, so the show date and price appear in
    // list-style cells.
    tv.reportGrid()->setCurrentCell(1, 0);
    tv.show();
    tv.okButton()->click();
    EXPECT_EQ(tv.result().status, RunResult::Status::Done);
    EXPECT_FALSE(tv.isVisible());
    ASSERT_EQ(seams.desktop.opened.size(), 1);
    const QJsonObject b = readBack(seams.desktop.opened[0]);
    EXPECT_EQ(v(b, "O8", "G7").toString(), "2026-03-02");  // the list style's show date column
    EXPECT_EQ(v(b, "O8", "K7").toDouble(), 10);

    OrderOutputDialog np({"O9"});
    EXPECT_FALSE(np.option(1)->isEnabled());

    // With no keys there is nothing to print, so OK is disabled.
    OrderOutputDialog none({});
    EXPECT_FALSE(none.okButton()->isEnabled());
}

TEST_P(OutputDialogs, PurchaseDialogDefaultsAndTheMissingChoice)
{
    // The media type is given in lower case and reported upper case. Option 0 is forced on and
    // locked, while option 8 is off but may be changed.
    PurchaseOutputDialog dlg({"PO9"}, "np");
    EXPECT_EQ(dlg.sysMediaType(), "NP");
    EXPECT_TRUE(dlg.option(0)->isChecked());
    EXPECT_FALSE(dlg.option(0)->isEnabled());
    EXPECT_FALSE(dlg.option(1)->isEnabled());
    EXPECT_FALSE(dlg.option(8)->isChecked());
    EXPECT_TRUE(dlg.option(8)->isEnabled());
    EXPECT_EQ(dlg.leftLogo()->itemText(2), "供应商");
    EXPECT_EQ(dlg.rightLogo()->currentText(), "供应商");
    EXPECT_EQ(dlg.reportGrid()->rowCount(), 1);
    EXPECT_EQ(dlg.reportGrid()->item(0, 0)->text(), "媒介订单[排期表样式]");
    EXPECT_FALSE(dlg.options().showPrices);

    dlg.show();
    // Clearing the current cell leaves no report chosen, so OK shows a critical message and the
    // dialog stays open.
    dlg.reportGrid()->setCurrentCell(-1, -1);
    dlg.okButton()->click();
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "请选择要打印的报表!");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(dlg.isVisible());
}

// Each printout hides what its editor hides from the user: the prices, and
// on the order the amounts made from them (the net amount in words, the
// discount, the instalments); commission and tax stay.
TEST_P(OutputDialogs, PrintoutsHideWhatTheirEditorsHideFromTheUser)
{
    // The line carries both client prices and media prices for vendor 7, and purchase PO1 covers
    // that vendor, so one setup serves both dialogs.
    order("O4", "电视", "20260301", "20260331", {{"Cost_Net", 1234.5}, {"Discount", 200}});
    line(1, "O4", 1, "TV1",
         {{"Program_Name", "剧场"}, {"Price", 1000}, {"Discount", 0.85}, {"Price_Net", 850}, {"Vendor_ID", 7},
          {"Price_Media", 500}, {"Discount_Media", 0.5}, {"Price_Net_Media", 250}},
         {{"20260302", 1}});
    for (int i = 1; i <= 2; ++i)
        insert("ad_Order_Payment", {{"ID", i}, {"Order_ID", "O4"}, {"Payment1", QString("第%1期").arg(i)},
                                    {"Deadline", QString("2026031%1").arg(i)}, {"Cost", 100 * i}, {"row", i}});
    insert("ad_Purchase", {{"Purchase_ID", "PO1"}, {"Order_ID", "O4"}, {"Vendor_ID", 7}, {"Order_Month", "202603"},
                           {"Start_Date", "20260301"}, {"End_Date", "20260331"}});
    const QString words = core::AmountInWords(Money::fromString("1234.5"));
    struct Case {
        bool client, media;
    };
    // Each case turns on exactly one switch, so a leak from one price kind into the other printout
    // shows up as a mismatch.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " media " << c.media);
        session().blnCostShowClient = c.client;
        session().blnCostShowVendor = c.media;
        const auto printed = [&](output::OutputDialog& dlg, int row) {
            dlg.reportGrid()->setCurrentCell(row, 0);
            dlg.show();
            dlg.okButton()->click();
            EXPECT_EQ(dlg.result().status, RunResult::Status::Done);
            // If no file was opened an empty object comes back, so the checks fail rather than
            // read a missing file.
            return seams.desktop.opened.isEmpty() ? QJsonObject() : readBack(seams.desktop.opened.last());
        };
        const auto number = [](const QJsonObject& b, const char* cell) {
            const QJsonValue x = v(b, b["sheets"].toArray().at(0).toString(), cell);
            // A blank cell maps to nullopt, which makes hidden and shown prices directly
            // comparable with the expected optionals.
            return x.isNull() ? std::optional<double>() : std::optional<double>(x.toVariant().toDouble());
        };
        const auto price = [&](double value) { return c.client ? std::optional<double>(value) : std::nullopt; };

        OrderOutputDialog list({"O4"});
        const QJsonObject l = printed(list, 1);
        EXPECT_EQ(number(l, "K7"), price(1000));
        EXPECT_EQ(number(l, "M7"), price(85));
        EXPECT_EQ(number(l, "N7"), price(850));
        // The amount in words is hidden with the prices, leaving an empty string.
        EXPECT_EQ(v(l, "O4", "C16").toString(), c.client ? words : QString());
        EXPECT_EQ(number(l, "L16"), price(200));
        EXPECT_EQ(number(l, "G19"), price(100));
        EXPECT_EQ(number(l, "G20"), price(200));
        // The instalment label still prints when its amount is hidden.
        EXPECT_EQ(v(l, "O4", "A19").toString(), "第1期");

        OrderOutputDialog schedule({"O4"});
        const QJsonObject sc = printed(schedule, 0);
        EXPECT_EQ(number(sc, "G11"), price(1000));
        EXPECT_EQ(number(sc, "H11"), price(85));
        EXPECT_EQ(number(sc, "I11"), price(850));

        PurchaseOutputDialog purchase({"PO1"});
        const QJsonObject p = printed(purchase, 0);
        const auto media = [&](double value) { return c.media ? std::optional<double>(value) : std::nullopt; };
        EXPECT_EQ(v(p, "PO1", "A12").toString(), "剧场");
        EXPECT_EQ(number(p, "G12"), media(500));
        // Discount_Media 0.5 prints as 50.
        EXPECT_EQ(number(p, "H12"), media(50));
        EXPECT_EQ(number(p, "I12"), media(250));
    }
}

// The production fees are prices too: the outdoor order's client fee follows
// the client switch, the purchase order's media fee the media switch.
TEST_P(OutputDialogs, OutdoorProductionFeesFollowTheirPriceSwitch)
{
    order("K5", "户外", "20260301", "20260331");
    line(1, "K5", 1, "OD1",
         {{"Program_Name", "站台"}, {"Start_Date", "20260301"}, {"End_Date", "20260331"}, {"Qty", 3},
          {"Production", 500}, {"Production_Media", 300}, {"Vendor_ID", 7}},
         {{"20260302", 1}});
    insert("ad_Purchase", {{"Purchase_ID", "PO5"}, {"Order_ID", "K5"}, {"Vendor_ID", 7}, {"Order_Month", "202603"},
                           {"Start_Date", "20260301"}, {"End_Date", "20260331"}});
    struct Case {
        bool client, media;
    };
    // The switches are independent, so all four combinations are run.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " media " << c.media);
        session().blnCostShowClient = c.client;
        session().blnCostShowVendor = c.media;
        const auto printed = [&](output::OutputDialog& dlg, int row) {
            dlg.reportGrid()->setCurrentCell(row, 0);
            dlg.show();
            dlg.okButton()->click();
            EXPECT_EQ(dlg.result().status, RunResult::Status::Done);
            return seams.desktop.opened.isEmpty() ? QJsonObject() : readBack(seams.desktop.opened.last());
        };
        const auto number = [](const QJsonObject& b, const QString& sheet, const char* cell) {
            const QJsonValue x = v(b, sheet, cell);
            return x.isNull() ? std::optional<double>() : std::optional<double>(x.toVariant().toDouble());
        };
        const auto shown = [](bool on, double value) { return on ? std::optional<double>(value) : std::nullopt; };

        OrderOutputDialog schedule({"K5"});
        const QJsonObject sc = printed(schedule, 0);
        EXPECT_EQ(number(sc, "K5", "N11"), 3);  // the quantity beside it, for every user
        EXPECT_EQ(number(sc, "K5", "P11"), shown(c.client, 500));
        OrderOutputDialog list({"K5"});
        const QJsonObject l = printed(list, 1);
        EXPECT_EQ(number(l, "K5", "I7"), 3);
        EXPECT_EQ(number(l, "K5", "O7"), shown(c.client, 500));
        PurchaseOutputDialog purchase({"PO5"});
        const QJsonObject p = printed(purchase, 0);
        EXPECT_EQ(number(p, "PO5", "L11"), 3);
        // The purchase order's fee comes from Production_Media 300 and follows only the media
        // switch.
        EXPECT_EQ(number(p, "PO5", "N11"), shown(c.media, 300));
    }
}

K7_DB_TEST_SUITE(OutputDialogs);

} // namespace k7::test
