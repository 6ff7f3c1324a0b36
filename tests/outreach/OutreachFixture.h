/*
 * Seeds the client tables and the vendor tables with the same three parties and four contacts, so
 * tests can loop over both sides and expect the same rows. Party 1 is active with three contacts,
 * two of them with a mail address. Party 2 is inactive, and its one contact has an address. Party
 * 3 is active with no contacts and no postcode. The session gets a user, a date and rights before
 * any rows are written.
 */
#pragma once
// Clients and vendors with contacts for the mail and label lists: an active
// party with three contacts (two with an office address), an inactive one
// with an address, an active one without contacts.
#include "support/TestDb.h"

namespace k7::test {

class OutreachTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = QStringLiteral("ann");
        session().strToday = QStringLiteral("20260115");
        session().strRights = QStringLiteral("1111");
        session().intDisplayMode = 0;  // lists read when they open
        // The tables and Log are emptied first, so the fixed IDs below can be inserted and lists
        // hold these rows only.
        for (const char* t : {"crm_Client", "crm_Contact", "sms_Vendor", "sms_Contact", "Log"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        for (const char* master : {"crm_Client", "sms_Vendor"}) {
            // One loop body serves both masters. Only the table and key names differ; the values
            // are the same.
            const bool vendor = QLatin1String(master) == QLatin1String("sms_Vendor");
            const QString key = vendor ? QStringLiteral("Vendor_ID") : QStringLiteral("Client_ID");
            const QString name = vendor ? QStringLiteral("Vendor_Name") : QStringLiteral("Client_Name");
            const QString contacts = vendor ? QStringLiteral("sms_Contact") : QStringLiteral("crm_Contact");
            const struct {
                int id;
                const char* name;
                int active;
                const char* postcode;
                const char* address;
            } parties[] = {{1, "甲方传媒", 1, "210000", "南京中山路1号"},
                           {2, "乙方停业", 0, "310000", "杭州西湖路2号"},
                           {3, "丙方广告", 1, "", "苏州干将路3号"}};
            // The table and column names go into the SQL text, and every value is bound.
            for (const auto& p : parties)
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2, %3, Is_Active, Postcode, Add_Invoice) "
                                                     "VALUES (?, ?, ?, ?, ?)")
                                          .arg(QLatin1String(master), key, name),
                                      {p.id, QString::fromUtf8(p.name), p.active, QString::fromUtf8(p.postcode),
                                       QString::fromUtf8(p.address)}));
            // id, party, name, sex, title, mail, main contact, remark.
            const struct {
                int id, party;
                const char* name;
                int sex;
                const char* title;
                const char* mail;
                int flag;
            } people[] = {{1, 1, "王芳", 2, "", "wang@k7.test", 1},
                          {2, 1, "李强", 1, "", "li@k7.test", 0},
                          {3, 1, "赵六", 0, "经理", "", 0},
                          {4, 2, "钱七", 1, "主管", "qian@k7.test", 1}};
            for (const auto& c : people)
                ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (ID, %2, Linkman, Sex, Title, Mail_Office, Flag, "
                                                     "Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                          .arg(contacts, key),
                                      {c.id, c.party, QString::fromUtf8(c.name), c.sex, QString::fromUtf8(c.title),
                                       QString::fromUtf8(c.mail), c.flag, QStringLiteral("联系人备注")}));
        }
    }
};

} // namespace k7::test
