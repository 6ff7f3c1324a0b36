/*
 * Builds a database fixture for the slot-store tests. SetUp seeds one media type, two TV media
 * that share a name, a newspaper medium, and two vendors linked to TV1: vendor 7 is checked and
 * vendor 8 is not. It also sets a session that sees every medium, media type, daypart and vendor.
 * The helpers then write slot and per-day capacity rows straight into the tables, and read
 * capacity, extensions and log rows back as plain strings for comparison. SetUp calls
 * DbTest::SetUp before it writes anything, because the session and the database it fills come from
 * the base class.
 */
#pragma once
// A television medium and a newspaper with vendors, for the slot stores.
#include "media/data/Resources.h"
#include "support/TestDb.h"

#include <QDate>

namespace k7::test {

class MediaDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "ann";
        // A fixed today string means any code that works from the current date sees the same day
        // on every run.
        session().strToday = "20261214";  // a Monday
        // All four flags are set, so no medium, media-type, daypart or vendor filter narrows what
        // the stores return in these tests.
        session().blnAllMedia = session().blnAllMediaTypes = session().blnAllDayparts = session().blnAllVendors =
            true;
        // Each insert is checked on its own, and the SQL is streamed into the failure message so a
        // bad seed row names itself; a failed insert does not stop the inserts after it. The
        // doubled quote in It''s TV is SQL escaping.
        for (const char* sql : {
                 "INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES ('电视台', 'TV')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag, Unit_Name2) "
                 "VALUES ('TV1', 'It''s TV', '电视台', 1, '秒')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag, Unit_Name2) "
                 "VALUES ('TV2', 'It''s TV', '电视台', 1, '秒')",
                 "INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Daypart_Flag, Unit_Name2) "
                 "VALUES ('NP1', '晚报', '报纸', 1, '模块')",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (7, '一台广告部', 1)",
                 "INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Checked_Flag) VALUES (8, '未审核', 0)",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV1', 7)",
                 "INSERT INTO m_Media_Vendor (Media_ID, Vendor_ID) VALUES ('TV1', 8)",
             })
            EXPECT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }

    // Builds the context from the session as it stands, so call it after SetUp and after any
    // session change a test makes.
    UserContext user() { return UserContext::fromSession(session()); }

    // A slot written straight into the table (no capacity rows).
    void addSlot(qint64 id, const QString& media, const QString& from, const QString& to, const QString& mask,
                 int length, int active = 1, const QString& startTime = "0800")
    {
        // Every slot gets vendor 7, end time 0830, position A1 and a program name built from its
        // id, so id 5 gives 节目5. A failed ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(db().exec("INSERT INTO s_Daypart (Daypart_ID, Media_ID, Vendor_ID, Start_Date, End_Date, "
                              "Start_Time, End_Time, Program_Name, Position, Dayofweek, Length, Is_Active) "
                              "VALUES (?, ?, 7, ?, ?, ?, '0830', ?, 'A1', ?, ?, ?)",
                              {id, media, from, to, startTime, QString("节目%1").arg(id), mask, length, active}));
    }
    // Writes one s_Daypart_Length row for a slot and date. The append argument defaults to 0, so
    // Length_Append is 0 unless a test gives an extension.
    void addCapacity(qint64 id, const QString& date, int length, int append = 0)
    {
        ASSERT_TRUE(db().exec("INSERT INTO s_Daypart_Length (Daypart_ID, \"date\", Length, Length_Append) "
                              "VALUES (?, ?, ?, ?)",
                              {id, date, length, append}));
    }
    // date -> "Length/Length_Append" of one slot.
    std::map<QString, QString> capacity(qint64 id)
    {
        Recordset rs;
        // Each row maps its date text to "Length/Length_Append". For example, length 30 with
        // append 15 gives "30/15". A second row for the same date would overwrite the first in the
        // map.
        EXPECT_TRUE(db().select("SELECT \"date\", Length, Length_Append FROM s_Daypart_Length WHERE Daypart_ID = ?",
                                {id}, rs));
        std::map<QString, QString> out;
        for (int i = 0; i < rs.size(); ++i)
            out[rs.text(i, 0)] = rs.text(i, 1) + "/" + rs.text(i, 2);
        return out;
    }
    int appendTotal(qint64 id, const QString& date)
    {
        // Returns the Length_Append of the one row for this slot and date, converted to an int.
        return db().scalar("SELECT Length_Append FROM s_Daypart_Length WHERE Daypart_ID = ? AND \"date\" = ?",
                           {id, date})
            .toInt();
    }
    QStringList logRows(const QString& program)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT \"key\", Action_Name, Description FROM Log WHERE Program_ID = ? "
                                "",
                                {program}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + " " + rs.text(i, 1) + " " + rs.text(i, 2);
        // Sorting lets tests compare the rows without depending on the order the database returns
        // them.
        out.sort();
        return out;
    }
};

} // namespace k7::test
