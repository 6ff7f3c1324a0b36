/*
 * Shared fixture for the output tests. SetUp seeds one company, client, product, market, vendor,
 * four media and a material, and writes a small logo PNG into a temporary directory; the helpers
 * then add orders, order lines with spots, run a writer and read values out of the workbook it
 * produced. Every helper relies on SetUp having run, because the session's temp path points into
 * tmp and every icon request is answered with the logo written there. FakeProgress records what a
 * run shows, and can report cancellation once a chosen value is reached.
 */
#pragma once
#include "ReadBack.h"
#include "output/data/OrderOutput.h"
#include "output/data/PurchaseOutput.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QVariantMap>

namespace k7::test {

// Stops the run once it has seen `stopAt` as a value.
class FakeProgress : public output::RunProgress {
public:
    // The comma operator performs all three assignments in order, so a test can inspect caption,
    // max and prompt after the run.
    void show(const QString& c, int m, const QString& p) override { caption = c, max = m, prompt = p; }
    void setTitle(const QString&) override {}
    void setValue(int v) override
    {
        last = v;
        // The default stopAt of 0 never cancels. With stopAt 3, setValue(3) or any later value
        // latches stop, and nothing clears it again.
        if (stopAt > 0 && v >= stopAt)
            stop = true;
    }
    bool cancelled() const override { return stop; }
    QString caption, prompt;
    int max = 0, last = 0, stopAt = 0;
    bool stop = false;
};

// Orders and purchase orders written with bound SQL, and a run that hands
// back what an independent reader sees in the workbook.
class OutputTest : public DbTest {
protected:
    // The base setup runs first so that db() and session() are usable. Output then goes into tmp,
    // which QTemporaryDir removes along with the fixture.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        session().strTempPath = tmp.path();
        session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        logo = tmp.filePath(QStringLiteral("logo.png"));
        // An 8×8 solid image is enough to be a valid PNG. The ASSERT ends SetUp if saving fails.
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(logo));
        // The client and the vendor both point at company C1, whose name, address and phone
        // numbers the purchase sheets read back.
        insert("m_Company", {{"Company_ID", "C1"}, {"Company_Name", "本公司"}, {"Add_Invoice", "公司路1号"},
                             {"Tel", "010-1"}, {"Fax", "010-2"}});
        insert("crm_Client", {{"Client_ID", 1}, {"Client_Name", "客户甲"}, {"Company_ID", "C1"},
                              {"Add_Invoice", "客户路2号"}, {"Tel", "021-1"}, {"Fax", "021-2"}});
        insert("m_Product", {{"Product_ID", 1}, {"Client_ID", 1}, {"Product_Name", "产品甲"}});
        insert("m_Market", {{"Market_ID", "BJ"}, {"Market_Name", "北京"}});
        insert("sms_Vendor", {{"Vendor_ID", 7}, {"Vendor_Name", "供应商甲"}, {"Company_ID", "C1"},
                              {"Add_Invoice", "供应路3号"}, {"Tel", "0571-1"}, {"Fax", "0571-2"}});
        // Two television media, one press medium and one outdoor medium, so that each writer kind
        // has something to list.
        for (const auto& [id, name, type] : {std::tuple{"TV1", "一台", "电视"}, std::tuple{"TV2", "二台", "电视"},
                                             std::tuple{"NP1", "日报", "报纸"}, std::tuple{"OD1", "路牌", "户外"}})
            insert("m_Media", {{"Media_ID", id}, {"Media_Name", name}, {"Media_Type", type}});
        // Material 1 is what line() fills in when a caller gives no Material_ID.
        insert("m_Material", {{"Material_ID", 1}, {"Material_Name", "片A"}, {"Length", 15},
                              {"Length_Name", "整版"}, {"Length_Remark", "彩色"}});
    }

    // Column names, "?" marks and bound values are built in one pass over the map, so they stay
    // aligned whatever the key order. A failed ASSERT here returns only from this helper, not from
    // the test.
    void insert(const char* table, const QVariantMap& values)
    {
        QStringList cols, marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            // The column named row is written in double quotes, the standard quoted-identifier
            // form, so it is not read as a keyword.
            cols << (it.key() == QLatin1String("row") ? QStringLiteral("\"row\"") : it.key());
            marks << QStringLiteral("?");
            params << it.value();
        }
        DbError err;
        // Only the values are bound. The table and column names are pasted into the SQL text.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QLatin1String(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              params, &err))
            << err.text.toStdString();
    }

    void order(const QString& id, const QString& mediaType, const QString& start, const QString& end,
               QVariantMap extra = {})
    {
        // QMap::insert(map) overwrites keys that are already present, so these fixed columns win
        // over anything the caller puts in extra under the same names.
        extra.insert({{"Order_ID", id}, {"Media_Type", mediaType}, {"Client_ID", 1}, {"Product_ID", 1},
                      {"Market_ID", "BJ"}, {"Start_Date", start}, {"End_Date", end}});
        insert("ad_Order", extra);
    }

    // An own line with its spots {date, count}.
    void line(int item, const QString& orderId, int row, const QString& media, QVariantMap extra,
              std::initializer_list<std::pair<const char*, int>> spots)
    {
        extra.insert({{"Item", item}, {"Order_ID", orderId}, {"row", row}, {"Media_ID", media}});
        // Kind and Material_ID default to 1 only when absent, which lets a test pass a Material_ID
        // that has no material row.
        for (const char* col : {"Kind", "Material_ID"})
            if (!extra.contains(QLatin1String(col)))
                extra.insert(QLatin1String(col), 1);
        insert("ad_Order_Detail", extra);
        // Spot IDs restart at 1 for each line. For example, spots {{"20260301",1},{"20260301",2}}
        // give IDs 1 and 2 on the same date.
        int id = 1;
        for (const auto& [date, n] : spots)
            insert("ad_Order_Spot", {{"Item", item}, {"Show_Date", date}, {"ID", id++}, {"Spot", n}});
    }

    output::RunResult run(output::SheetWriter& w, const QStringList& keys, const output::OutputOptions& o,
                          FakeProgress* progress = nullptr)
    {
        output::RunContext ctx{db(), o};
        ctx.progress = progress;
        // Each request is logged as kind:key, for example "Vendor:7", and answered with the same
        // logo whatever the kind.
        ctx.icons = [this](const QString& kind, const QString& key) {
            iconAsks << kind + QLatin1Char(':') + key;
            return logo;
        };
        return output::runOutput(w, keys, ctx, QStringLiteral("报表"), QStringLiteral("test"));
    }

    // Values of a sheet by cell name, as openpyxl reads the written file.
    static QJsonValue v(const QJsonObject& book, const QString& sheet, const char* cell)
    {
        // A cell the file does not have reads as an empty one.
        const QJsonValue x = cellOf(book, sheet, QString::fromLatin1(cell)).value(QLatin1String("v"));
        // Missing cells come back as null, so tests can use isNull() for cells that are absent and
        // for cells that are empty alike.
        return x.isUndefined() ? QJsonValue() : x;
    }
    static QJsonArray images(const QJsonObject& book, const QString& sheet)
    {
        // A missing key at any level yields an undefined value, and toArray() turns that into an
        // empty array.
        return book[QLatin1String("data")][sheet][QLatin1String("images")].toArray();
    }
    static QStringList sheets(const QJsonObject& book)
    {
        QStringList out;
        for (const auto& s : book[QLatin1String("sheets")].toArray())
            out << s.toString();
        return out;
    }

    // Only the price switch is turned on; every other option keeps its default.
    static output::OutputOptions prices()
    {
        output::OutputOptions o;
        o.showPrices = true;
        return o;
    }

    QTemporaryDir tmp;
    QString logo;
    // Collects requests across every run in a test and is never cleared.
    QStringList iconAsks;
};

} // namespace k7::test
