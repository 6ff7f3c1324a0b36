/*
 * Seeds one database for rate card and package tests: SetUp fills the session with a user, a fixed
 * today and every cost show and change switch on, then inserts one medium type, one medium, a
 * vendor linked to it and three lengths. The helpers then work on that seed: a UserContext built
 * from the session, the medium's lengths read back, a card header naming the seeded medium and
 * vendor, a priced line built from cells, and any select flattened to one string per row. The
 * helpers report a failed query as a non-fatal expectation, so the test goes on.
 */
#pragma once
// A television medium with three lengths and its vendor, for the rate card
// and package stores.
#include "rates/data/PackageStore.h"
#include "rates/data/RatecardStore.h"
#include "support/TestDb.h"

namespace k7::test {

class RatesDbTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the session fields and rows below are filled in.
        DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261213";
        // With both the client and vendor switches on, cost fields are shown and changeable unless
        // a test turns a switch off.
        session().blnCostShowClient = session().blnCostShowVendor = true;
        session().blnCostChangeClient = session().blnCostChangeVendor = true;
        // Length IDs go in as 14, 12, 13 and lengths as 30, 5, 15, so neither insertion order nor
        // ID order matches length order. Each statement is UTF-8 because of its Chinese literals,
        // and a failed insert names its statement but does not stop the loop.
        for (const char* sql : {
                 "INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('电视台', 'TV')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type) VALUES ('TV1', '一台', '电视台')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag, Add_Invoice, Tel, Fax) "
                 "VALUES (7, '一台广告部', 1, '东路1号', '010-1', '010-2')",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV1', 7)",
                 "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name, Remark) "
                 "VALUES (14, 'TV1', 30, '30秒', '')",
                 "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name, Remark) "
                 "VALUES (12, 'TV1', 5, '5秒', '短')",
                 "INSERT INTO m_Media_Length (Length_ID, Media_ID, Length, Length_Name, Remark) "
                 "VALUES (13, 'TV1', 15, '15秒', '')",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    UserContext user() { return UserContext::fromSession(session()); }
    std::vector<rates::MediaLength> lengths()
    {
        std::vector<rates::MediaLength> out;
        // Reads only TV1's lengths; on a failed read the test is marked failed and whatever `out`
        // holds is returned.
        EXPECT_TRUE(rates::readMediaLengths(db(), "TV1", out));
        return out;
    }
    rates::RatecardHeader cardHeader()
    {
        rates::RatecardHeader h;
        h.mediaId = "TV1";
        h.mediaName = "一台";
        h.vendorId = 7;
        h.vendorName = "一台广告部";
        // The card starts on the session's today, 20261213, and runs to the end of that month.
        h.startDate = "20261213";
        h.endDate = "20261231";
        h.materialRemark = "规格";
        return h;
    }
public:
    // Static, so it needs no fixture instance: line({{"Price", 100}}) gives a PricedLine holding
    // one cell.
    static rates::PricedLine line(std::initializer_list<std::pair<QString, QVariant>> cells)
    {
        rates::PricedLine l;
        for (const auto& [k, v] : cells)
            l.cells.insert(k, v);
        return l;
    }

protected:
    // Each row comes back as its fields joined by '|', in the order the select returns them.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, params, rs)) << sql.toStdString();
        QStringList out;
        for (int i = 0; i < rs.size(); ++i) {
            QStringList cells;
            for (int f = 0; f < rs.fieldCount(); ++f) {
                // Numbers as numbers: PostgreSQL gives NUMERIC with its scale.
                bool number = false;
                const double d = rs.text(i, f).toDouble(&number);
                // Fifteen significant digits turn "100.00" into "100" and keep "249.5" exact,
                // while a date such as "20261213" stays as it is; text that does not parse,
                // including an empty field, passes through unchanged.
                cells << (number ? QString::number(d, 'g', 15) : rs.text(i, f));
            }
            out << cells.join('|');
        }
        return out;
    }
};

} // namespace k7::test
