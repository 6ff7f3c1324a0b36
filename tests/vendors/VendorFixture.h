#pragma once
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

// Two users, three vendors, media, contacts and the lookup rows the vendor
// windows read.
class VendorFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().strToday = "20240911";
        session().intKeyUseUpper = 0;
        session().blnAllVendors = false;
        session().blnAllMedia = true;
        session().blnCostShowVendor = true;
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Flag_Vendor) VALUES ('me', '我', 0), ('ann', '安', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', '总部')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name) VALUES ('TV1', '一套'), ('TV2', '二套'), ('R1', '广播')"));
        ASSERT_TRUE(db().exec("INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Create_User, Create_Date, Date1, Tel, "
                              "Add_Invoice, PostCode) VALUES "
                              "(1, 'O''Brien 传媒', 'HQ', 'me', '20240902', '20240911', '010-1', '长街1号', '100000'), "
                              "(2, '100%_广告', 'HQ', 'me', '20240908', '20240920', '', '', ''), "
                              "(3, '安的台', 'HQ', 'ann', '20240903', '20240911', '', '', '')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Kind (Visit_Kind) VALUES ('电话')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Type (Visit_Type) VALUES ('初访')"));
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    QStringList shown() const { return seams.messages.texts(); }
    void contact(qint64 id, qint64 vendor, const QString& name)
    {
        ASSERT_TRUE(db().exec("INSERT INTO sms_Contact (ID, Vendor_ID, Linkman, Sex, Flag) VALUES (?, ?, ?, 1, 0)", {id, vendor, name}));
    }
    void visit(qint64 id, qint64 vendor, qint64 contact, const QString& when, const QString& user, int valid,
               const QString& remark = QString())
    {
        ASSERT_TRUE(db().exec("INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, "
                              "Visit_Date) VALUES (?, ?, ?, '初访', '电话', ?, ?, ?, ?)",
                              {id, vendor, contact, user, remark, valid, when}));
    }
};

} // namespace k7::test
