/*
 * Sets up each report test with a database already holding the companies, clients, product, media
 * and vendor that the order helpers point at, and a session for a user with every access switch
 * on. A test writes orders with order() before their lines with line(), which adds one
 * ad_Order_Detail row and one spot row per date given. insert() is the only way rows are written,
 * and a failed statement records a fatal failure. logRows() counts what a window wrote to Log, and
 * printToTemp() sends print output to a folder that is removed with the fixture.
 */
#pragma once
// A small order book for the reports: two companies with a client each, two
// media, a vendor, and helpers that add orders, lines and spots. The user
// sees every row and every price unless a test narrows it.
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace k7::test {

class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the database and session are there before anything below
        // touches them.
        DbTest::SetUp();
        Session& s = session();
        s.strUserID = QStringLiteral("ann");
        s.strToday = QStringLiteral("20240301");
        s.strRights = QStringLiteral("1111");
        // With every "all" switch on, no client, market, media, media type or vendor is filtered
        // out for this user.
        s.blnAllClients = s.blnAllMarkets = s.blnAllMedia = s.blnAllMediaTypes = s.blnAllVendors = true;
        s.blnCostShowClient = s.blnCostShowVendor = true;
        insert("m_Company", {{"Company_ID", "C1"}, {"Company_Name", "A公司"}});
        insert("m_Company", {{"Company_ID", "C2"}, {"Company_Name", "B公司"}});
        // Clients 1 and 2 hang off C1 and C2, so a company condition can tell their orders apart.
        insert("crm_Client", {{"Client_ID", 1}, {"Client_Name", "客户甲"}, {"Company_ID", "C1"}});
        insert("crm_Client", {{"Client_ID", 2}, {"Client_Name", "客户乙"}, {"Company_ID", "C2"}});
        // Product 1 belongs to client 1, but order() puts product 1 on every order, whatever
        // client it names.
        insert("m_Product", {{"Product_ID", 1}, {"Client_ID", 1}, {"Product_Name", "产品甲"}});
        // TV1 is the media that LineDef uses by default, and TV2 is there for a test to narrow by
        // media.
        insert("m_Media", {{"Media_ID", "TV1"}, {"Media_Name", "一台"}, {"Media_Type", "TV"}});
        insert("m_Media", {{"Media_ID", "TV2"}, {"Media_Name", "二台"}, {"Media_Type", "TV"}});
        // Vendor 7 is LineDef's default vendor, and no other vendor row is inserted.
        insert("sms_Vendor", {{"Vendor_ID", 7}, {"Vendor_Name", "供应商甲"}});
    }

    // For a test that prints: the workbooks go to a folder of its own, the
    // templates are found beside the programs.
    void printToTemp()
    {
        // The folder lives as long as the fixture holds m_printDir and is deleted with it.
        m_printDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_printDir->isValid());
        session().strTempPath = m_printDir->path();
        // The path is relative to the directory of the running binary, not the working directory.
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    }

    void insert(const char* table, const QVariantMap& values)
    {
        QStringList cols, marks;
        QVariantList params;
        // The columns, "?" marks and parameters are built in one pass, so the n-th placeholder
        // binds the n-th value, in the map's key order.
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        // On failure ASSERT_TRUE returns only from insert(), and the calling helper carries on.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QLatin1String(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              params));
    }

    // Designated initializers must name fields in this order, and every field left out keeps the
    // default shown.
    struct OrderDef {
        QString id;
        int client = 1;
        int status = 1;
        int active = 1;
        int cancelled = 0;
        QString market = QStringLiteral("SH");
    };
    void order(const OrderDef& o)
    {
        // Every order gets the same product, media type and March 2024 dates, and its contract
        // number is "HT-" followed by its id.
        insert("ad_Order", {{"Order_ID", o.id}, {"Client_ID", o.client}, {"Product_ID", 1}, {"Order_Status", o.status},
                            {"Is_Active", o.active}, {"Cancel_Status", o.cancelled}, {"Market_ID", o.market},
                            {"Media_Type", "TV"}, {"Start_Date", "20240301"}, {"End_Date", "20240331"},
                            {"Contract_No", "HT-" + o.id}});
    }

    // item has no default, so each line must set it, and it is also the key its spot rows refer
    // to.
    struct LineDef {
        int item;
        QString order;
        QString media = QStringLiteral("TV1");
        QString project = QStringLiteral("新闻");
        QString detail = QStringLiteral("午间");
        int length = 30;
        double price = 100, production = 0, priceMedia = 60, productionMedia = 0;
        int vendor = 7;
        QString package;
        int packageItem = 0;
    };
    void line(const LineDef& l, const std::vector<std::pair<const char*, int>>& spots)
    {
        insert("ad_Order_Detail", {{"Item", l.item}, {"Order_ID", l.order}, {"Media_ID", l.media},
                                   {"Vendor_ID", l.vendor}, {"Project", l.project}, {"Project_Detail", l.detail},
                                   {"Length", l.length}, {"Price_Net", l.price}, {"Production", l.production},
                                   {"Price_Net_Media", l.priceMedia}, {"Production_Media", l.productionMedia},
                                   {"Package_ID", l.package}, {"Package_Item", l.packageItem}});
        // Spot IDs start again at 1 for each line, numbering that line's spots in the order they
        // are passed.
        int id = 1;
        for (const auto& [date, n] : spots)
            insert("ad_Order_Spot", {{"Item", l.item}, {"Show_Date", date}, {"ID", id++}, {"Spot", n}});
    }

    int logRows(const QString& program, const QString& action)
    {
        // The count comes back as the first column of the single row that COUNT(*) returns.
        return rows("SELECT COUNT(*) FROM Log WHERE Program_ID = ? AND Action_Name = ?", {program, action})
            .value(0)
            .toInt();
    }

private:
    std::unique_ptr<QTemporaryDir> m_printDir;
};

} // namespace k7::test
