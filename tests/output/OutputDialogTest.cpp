#include "OutputFixture.h"
#include "output/OutputDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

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
    session().blnCostShowClient = true;

    OrderOutputDialog tv({"O8"});
    EXPECT_EQ(tv.windowTitle(), "广告订单报出管理");
    EXPECT_EQ(tv.sysMediaType(), "TV");
    EXPECT_TRUE(tv.option(1)->isEnabled());
    EXPECT_FALSE(tv.option(0)->isChecked());
    for (int i = 3; i <= 7; ++i)
        EXPECT_TRUE(tv.option(i)->isChecked()) << i;
    EXPECT_EQ(tv.leftLogo()->currentText(), "广告代理公司");
    EXPECT_EQ(tv.rightLogo()->currentText(), "客户");
    EXPECT_TRUE(tv.options().showPrices);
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

    OrderOutputDialog none({});
    EXPECT_FALSE(none.okButton()->isEnabled());
}

TEST_P(OutputDialogs, PurchaseDialogDefaultsAndTheMissingChoice)
{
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
    dlg.reportGrid()->setCurrentCell(-1, -1);
    dlg.okButton()->click();
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "请选择要打印的报表!");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(dlg.isVisible());
}

K7_DB_TEST_SUITE(OutputDialogs);

} // namespace k7::test
