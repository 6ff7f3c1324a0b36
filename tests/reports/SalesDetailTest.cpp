// The sales detail analysis's statement and its condition builder's
// conditions against real rows on both databases: every kind per field
// type, a quote in a code, codes compared as numbers or else as text, the vendor's
// two columns, periods and prefixed sub-queries; merged lines, the project
// code of the header's vendor, the commission-and-tax factor, the scopes.
#include "ReportFixture.h"
#include "reports/data/SalesDetail.h"
#include "platform/database/Dialect.h"

using namespace k7;
using namespace k7::reports;

class SalesDetailData : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        insert("m_Market", {{"Market_ID", "SH"}, {"Market_Name", "上海"}});
        insert("m_Market", {{"Market_ID", "BJ"}, {"Market_Name", "北京"}});
        insert("m_Product", {{"Product_ID", 2}, {"Client_ID", 2}, {"Product_Name", "产品乙"}});
        insert("sms_Vendor", {{"Vendor_ID", 70}, {"Vendor_Name", "供应商七十"}, {"Vendor_Type", "电视"}});
        order({"A1"});
        order({.id = "B2", .client = 2, .status = 3, .market = "BJ"});
        exec("UPDATE ad_Order SET Vendor_ID=7, Project_Code='P-A1', Payment_Deadline='20240315', AE='ann', "
             "Agency_Comm=0.1, Tax_Agency=1, Tax=0.05 WHERE Order_ID='A1'");
        exec("UPDATE ad_Order SET Product_ID=2, Vendor_ID=70, Project_Code='P-B2', Payment_Deadline='20240420', "
             "Booking_Status=2, Start_Date='20240401', End_Date='20240430', Tax_Ad=1, Tax_Agency=1, Tax=0.05 "
             "WHERE Order_ID='B2'");
        // Two identical lines of A1 (one row, their spots added), airing in March and April.
        line({.item = 1, .order = "A1"}, {{"20240304", 2}, {"20240405", 1}});
        line({.item = 2, .order = "A1"}, {{"20240306", 3}});
        exec("UPDATE ad_Order_Detail SET Price=120, Discount=0.85, Price_Media=80, Discount_Media=0.75 "
             "WHERE Item IN (1, 2)");
        // B2: a line of vendor 7 and one of the header's vendor 70 with a media price alone;
        // a line without prices is never listed.
        line({.item = 3, .order = "B2"}, {{"20240410", 1}});
        line({.item = 4, .order = "B2", .price = 0, .priceMedia = 50, .vendor = 70}, {{"20240411", 2}});
        line({.item = 5, .order = "B2", .detail = "晚间", .price = 0, .priceMedia = 0}, {{"20240412", 4}});
        exec("UPDATE ad_Order_Detail SET Program_Name='晚间' WHERE Item = 5");
    }

    void exec(const char* sql) { ASSERT_TRUE(db().exec(QString::fromUtf8(sql))); }

    // "order/vendor:spots" per row, in the statement's order.
    QStringList run(const SqlFragment& condition, bool tax = false)
    {
        const auto rows = SalesDetailStore(db(), UserContext::fromSession(session())).rows(condition, tax);
        EXPECT_TRUE(rows.ok()) << rows.error().text.toStdString();
        QStringList out;
        if (rows.ok())
            for (const SalesDetailRow& r : *rows)
                out << QStringLiteral("%1/%2:%3").arg(r.orderId, r.vendorName).arg(r.spots);
        out.sort();
        return out;
    }

    static BuilderField field(const QString& caption)
    {
        for (const BuilderField& f : SalesDetailFields())
            if (f.fieldName == caption)
                return f;
        ADD_FAILURE() << caption.toStdString();
        return {};
    }
};
K7_DB_TEST_SUITE(SalesDetailData);

namespace {
const QString a1 = QStringLiteral("A1/供应商甲:6");
const QString b2v7 = QStringLiteral("B2/供应商甲:1");
const QString b2v70 = QStringLiteral("B2/供应商七十:2");
} // namespace

TEST_P(SalesDetailData, BuilderKindsPerFieldType)
{
    struct Case {
        BuilderField field;
        const char* kind;
        const char* v1;
        const char* v2;
        QStringList expected;
    };
    const QStringList all = {a1, b2v7, b2v70};
    const Case cases[] = {
        // A quote in a code on a number column compared as text: no row, no failure.
        {field("客户代号"), "1 - 等于", "C'01", "", {}},
        {field("客户代号"), "1 - 等于", "2", "", {b2v7, b2v70}},
        {field("客户代号"), "1 - 等于", "9", "1", {a1}},
        // Codes typed as whole numbers compare as numbers: 2 lies between 2 and 10, 01 is 1.
        {field("客户代号"), "0 - 区间", "2", "10", {b2v7, b2v70}},
        {field("客户代号"), "1 - 等于", "01", "", {a1}},
        {field("产品代号"), "0 - 区间", "", "10", all},
        {field("客户代号"), "2 - 近似", "2", "", {b2v7, b2v70}},
        {field("客户名称"), "2 - 近似", "客户甲", "", {a1}},
        // Two contained texts in a plain row: both.
        {field("客户名称"), "3 - 包含", "户", "乙", {b2v7, b2v70}},
        {field("客户名称"), "1 - 等于", " ", "", {}},
        {field("项目编号"), "0 - 区间", "P-A", "P-A9", {a1}},
        {field("项目编号"), "0 - 区间", "", "P-A9", {a1}},
        {field("项目编号"), "0 - 区间", "P-B", "", {b2v7, b2v70}},
        // A month selects spots, not whole lines.
        {field("订单月份"), "1 - 等于", "202404", "", {QStringLiteral("A1/供应商甲:1"), b2v7, b2v70}},
        {field("订单状态"), "0 - 区间", "2", "", {b2v7, b2v70}},
        {field("订单状态"), "2 - 近似", "3", "", {b2v7, b2v70}},
        {field("订单状态"), "3 - 包含", "1", "", {a1}},
        {field("收款截止(YYYYMMDD)"), "0 - 区间", "20240401", "20240430", {b2v7, b2v70}},
        // The vendor: a line's own, a 补点单's header too.
        {field("供应商代号"), "1 - 等于", "70", "", {b2v7, b2v70}},
        {field("供应商代号"), "1 - 等于", "7", "", {a1, b2v7}},
        {field("供应商代号"), "0 - 区间", "8", "", {b2v7, b2v70}},
        {field("供应商代号"), "2 - 近似", "70", "", {b2v7, b2v70}},
        {field("供应商代号"), "3 - 包含", "0", "9", {b2v7, b2v70}},
        {field("供应商名称"), "3 - 包含", "七十", "", {b2v70}},
        {field("供应商类别"), "1 - 等于", "电视", "", {b2v70}},
        {field("业务人员"), "2 - 近似", "an", "", {a1}},
        // An unknown kind or no value: no condition.
        {field("客户名称"), "9 - 其他", "客户甲", "", all},
        {field("客户名称"), "1 - 等于", "", "", all},
        // A period contains a value; two values: either, not what lies between.
        {{"O.Start_Date\tO.End_Date", "广告周期", "Data_Period", {}, {}, {}}, "0 - 区间", "20240310", "", {a1}},
        {{"O.Start_Date\tO.End_Date", "广告周期", "Data_Period", {}, {}, {}}, "0 - 区间", "20240310", "20240415", all},
        {{"O.Start_Date\tO.End_Date", "广告周期", "Data_Period", {}, {}, {}}, "0 - 区间", "20240201", "20240501", {}},
        {{"O.Start_Date", "广告周期", "Data_Period", {}, {}, {}}, "0 - 区间", "20240310", "", all},
        // A prefixed sub-query; two contained texts: either.
        {{"Client_Name", "客户", "Data_IN", "O.Client_ID IN (Select Client_ID From crm_Client Where ", {}, {}},
         "3 - 包含", "甲", "乙", all},
        {{"Client_Name", "客户", "Data_IN", "O.Client_ID IN (Select Client_ID From crm_Client Where ", {}, {}},
         "1 - 等于", "客户乙", "", {b2v7, b2v70}},
    };
    for (const Case& c : cases) {
        const BuilderRow row{c.field, QString::fromUtf8(c.kind), QString::fromUtf8(c.v1), QString::fromUtf8(c.v2)};
        const SqlFragment where = BuildBuilderSQL({row}, SalesDetailBase(), db().driver());
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(run(where), expected) << c.field.fieldName.toStdString() << " " << c.kind << " " << c.v1 << " "
                                        << c.v2 << "\n" << where.text.toStdString();
    }
}

TEST_P(SalesDetailData, BuilderTextAfterTheBaseOrAlone)
{
    const BuilderRow code{field("客户代号"), QStringLiteral("1 - 等于"), QStringLiteral("C'01"), {}};
    const BuilderRow name{field("客户名称"), QStringLiteral("2 - 近似"), QStringLiteral("客户"), {}};
    const SqlFragment base = SalesDetailBase();
    // No value: the base itself; values stay bound, the quote untouched.
    EXPECT_EQ(BuildBuilderSQL({BuilderRow{field("客户代号"), QStringLiteral("1 - 等于"), {}, {}}}, base, db().driver()), base);
    const QString codeText = Dialect(db().driver()).comparableText("CAST(O.Client_ID AS VARCHAR(20))");
    const SqlFragment one = BuildBuilderSQL({code}, base, db().driver());
    EXPECT_EQ(one.text, base.text + "And " + codeText + "=? ");
    EXPECT_EQ(one.params, QVariantList{QStringLiteral("C'01")});
    const SqlFragment alone = BuildBuilderSQL({code, name}, {}, db().driver());
    EXPECT_TRUE(alone.text.startsWith("Where  " + codeText + "=? And ")) << alone.text.toStdString();
}

TEST_P(SalesDetailData, LinesMergedWithTheirProjectCodeAndAmounts)
{
    const auto rows = SalesDetailStore(db(), UserContext::fromSession(session())).rows(SalesDetailBase(), false);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 3u);
    const SalesDetailRow& a = (*rows)[0];
    EXPECT_EQ(a.orderId, "A1");
    EXPECT_EQ(a.projectCode, "P-A1");
    EXPECT_EQ(a.spots, 6);
    EXPECT_EQ(a.cost, Money::fromInt(600));
    EXPECT_EQ(a.costMedia, Money::fromInt(360));
    EXPECT_DOUBLE_EQ(a.discount, 0.85);
    EXPECT_EQ(a.marketName, "上海");
    EXPECT_EQ(DetailPeriod(a.startDate, a.endDate), "2024-03-01-2024-03-31");
    // B2 names vendor 70: only that vendor's line shows the code. An
    // order's lines come by their columns, the vendor first, on either engine.
    EXPECT_EQ((*rows)[1].vendorName, "供应商甲");
    EXPECT_EQ((*rows)[1].projectCode, "");
    EXPECT_EQ((*rows)[2].vendorName, "供应商七十");
    EXPECT_EQ((*rows)[2].projectCode, "P-B2");
    const std::vector<DetailEntry> outline = DetailOutline(*rows);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0].kind, DetailEntry::Kind::Order);
    EXPECT_EQ(outline[0].cost, Money::fromInt(600));
    EXPECT_EQ(outline[2].kind, DetailEntry::Kind::Order);
    EXPECT_EQ(outline[2].orderId, "B2");
    EXPECT_EQ(outline[2].cost, Money::fromInt(100));
    EXPECT_EQ(outline[2].costMedia, Money::fromInt(160));
}

TEST_P(SalesDetailData, TaxFactorOnClientAmountsOnly)
{
    const auto rows = SalesDetailStore(db(), UserContext::fromSession(session())).rows(SalesDetailBase(), true);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 3u);
    // Agency commission 0.1 taxed at 0.05: 1.105; B2 has no commission: 1.
    EXPECT_EQ((*rows)[0].cost, Money::fromString("663"));
    EXPECT_EQ((*rows)[0].costMedia, Money::fromInt(360));
    for (const SalesDetailRow& r : *rows)
        if (r.orderId == "B2" && r.vendorName == "供应商甲") {
            EXPECT_EQ(r.cost, Money::fromInt(100));
        }
}

TEST_P(SalesDetailData, MarketScopeOfTheUser)
{
    session().blnAllMarkets = false;
    insert("security_City", {{"User_ID", "ann"}, {"Market_ID", "SH"}});
    EXPECT_EQ(run(SalesDetailBase()), QStringList{a1});
}

// Orders are told apart without case, whether their lines share one text or
// each carries its own.
TEST(SalesDetailOutline, OrdersToldApartWithoutCase)
{
    const QString shared = QStringLiteral("B2");
    const struct {
        std::vector<QString> ids;
        std::vector<int> orderEntries;  // where each order's entry stands
    } cases[] = {
        {{"a1", "A1", "A1"}, {0}},
        {{shared, shared, QStringLiteral("b2"), QStringLiteral("C3")}, {0, 4}},
        {{"A1", "B2", "a1"}, {0, 2, 4}},
    };
    for (const auto& k : cases) {
        std::vector<SalesDetailRow> rows;
        for (const QString& id : k.ids) {
            SalesDetailRow r;
            r.orderId = id;
            r.cost = Money::fromInt(1);
            rows.push_back(r);
        }
        const std::vector<DetailEntry> outline = DetailOutline(rows);
        std::vector<int> orders;
        for (size_t i = 0; i < outline.size(); ++i)
            if (outline[i].kind == DetailEntry::Kind::Order)
                orders.push_back(int(i));
        EXPECT_EQ(orders, k.orderEntries) << k.ids.front().toStdString();
        EXPECT_EQ(outline.size(), k.ids.size() + k.orderEntries.size());
    }
}
