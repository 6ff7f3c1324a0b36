#pragma once
#include "support/TestDb.h"

#include <QStringList>

namespace k7::test {

// The tables of one kind of party: clients (crm_) or vendors (sms_).
struct PartyTables {
    QString contact, visit, key;
    bool visitChance = false;  // the client's contact records name an opportunity
};

// What the client and vendor fixtures share: the signed-in user "me" and
// "ann" (who sees every vendor), the company HQ, the contact-record lookup
// rows, and contacts and contact records written into the kind's tables.
class PartyFixture : public DbTest {
protected:
    virtual PartyTables partyTables() const = 0;
    void SetUp() override
    {
        DbTest::SetUp();
        session().strUserID = "me";
        session().strUserName = "我";
        session().intKeyUseUpper = 0;
        ASSERT_TRUE(db().exec("INSERT INTO sys_User (User_ID, User_Name, Flag_Vendor) VALUES ('me', '我', 0), ('ann', '安', 1)"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('HQ', '总部')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Kind (Visit_Kind) VALUES ('电话')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Visit_Type (Visit_Type) VALUES ('初访')"));
    }
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    QStringList shown() const { return seams.messages.texts(); }
    void contact(qint64 id, qint64 party, const QString& name, int sex = 1, int main = 0)
    {
        const PartyTables t = partyTables();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (ID, %2, Linkman, Sex, Flag) VALUES (?, ?, ?, ?, ?)")
                                  .arg(t.contact, t.key),
                              {id, party, name, sex, main}));
    }
    void visit(qint64 id, qint64 party, qint64 contact, const QString& when, const QString& user, int valid,
               const QString& remark = QString())
    {
        const PartyTables t = partyTables();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (ID, %2, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, "
                                             "Visit_Date%3) VALUES (?, ?, ?, '初访', '电话', ?, ?, ?, ?%4)")
                                  .arg(t.visit, t.key, t.visitChance ? QStringLiteral(", Chance_ID") : QString(),
                                       t.visitChance ? QStringLiteral(", 0") : QString()),
                              {id, party, contact, user, remark, valid, when}));
    }
};

} // namespace k7::test
