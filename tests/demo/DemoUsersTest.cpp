// The demo rows hold what their columns hold: a column that names a user
// holds the ID of one of the demo's users, never a person's name, which a
// dialog could not show as a user to pick (a receipt's 经办人员).
#include "support/TestDb.h"

namespace k7::test {
namespace {

class DemoUsers : public DbTest {
protected:
    bool withDemo() const override { return true; }
    // The tables of the database that have `column`, by their names as the
    // catalogue gives them.
    QStringList tablesWith(const QString& column)
    {
        Recordset rs;
        const QString sql = GetParam() == QLatin1String("postgres")
            ? QStringLiteral("SELECT table_name FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND lower(column_name) = lower(?) ORDER BY table_name")
            : QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table' "
                             "AND lower(c.name) = lower(?) ORDER BY m.name");
        EXPECT_TRUE(db().select(sql, {column}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0);
        return out;
    }
};

K7_DB_TEST_SUITE(DemoUsers);

TEST_P(DemoUsers, EveryColumnThatNamesAUserHoldsAnExistingUsersId)
{
    // The columns that hold a user's ID (sys_User.User_ID) in every table
    // that has them; blank is nobody. A goal's holder is a user for kind 0.
    const char* const userColumns[] = {"Create_User", "Modify_User", "Audit_User", "AE", "Buyer", "Pay_User",
                                       "User_ID", "User_1", "User_2", "User_From", "User_To", "Status_User",
                                       "Last_User", "user"};
    struct Place {
        QString table, column, only;
    };
    std::vector<Place> places;
    for (const char* c : userColumns)
        for (const QString& table : tablesWith(QString::fromLatin1(c)))
            places.push_back({table, QString::fromLatin1(c), {}});
    places.push_back({"an_SalesGoal", "Key_ID", "Kind = 0"});

    QStringList held, strangers;
    for (const Place& p : places) {
        const QString column = Dialect::quote(p.column);
        Recordset rs;
        ASSERT_TRUE(db().select(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE TRIM(%1) <> ''%3")
                                    .arg(column, p.table, p.only.isEmpty() ? QString() : " AND " + p.only),
                                {}, rs))
            << p.table.toStdString() << "." << p.column.toStdString();
        if (!rs.empty())
            held << (p.table + "." + p.column).toLower();
        for (int i = 0; i < rs.size(); ++i) {
            const QString id = rs.text(i, 0);
            if (db().scalar("SELECT COUNT(*) FROM sys_User WHERE User_ID = ?", {id}).toInt() == 0)
                strangers << p.table + "." + p.column + " = " + id;
        }
    }
    EXPECT_EQ(strangers, QStringList{});
    // The demo fills these; the catalogue found them on this engine.
    for (const char* filled : {"fa_client_balance.pay_user", "fa_vendor_balance.pay_user", "ad_order.ae",
                               "crm_client.create_user", "an_salesgoal.key_id", "security_client.user_id"})
        EXPECT_TRUE(held.contains(QLatin1String(filled))) << filled << " in " << held.join(", ").toStdString();
}

} // namespace
} // namespace k7::test
