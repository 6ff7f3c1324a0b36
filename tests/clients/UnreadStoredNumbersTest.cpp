// A stored whole number the program cannot read (text in a number column,
// a number beyond int) as the client windows meet it: it is never taken for
// 0. A number naming a list entry is kept as the row holds it, a shown one
// says it cannot be read, and a save that must make a figure of it is
// refused naming the field, writing nothing.
#include "ClientFixture.h"
#include "admin/data/MarketStore.h"
#include "clients/ClientDialog.h"
#include "clients/data/ClientWorkspaceStore.h"
#include "platform/money/Money.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace k7;
using namespace k7::clients;

class UnreadStoredNumbers : public test::ClientFixture {
protected:
    UserContext me() { return UserContext::fromSession(session()); }
    bool onPostgres() { return db().driver() == DbDriver::Postgres; }
};
K7_DB_TEST_SUITE(UnreadStoredNumbers);

TEST_P(UnreadStoredNumbers, AreNeverTakenForZero)
{
    struct Case {
        const char* what;
        const char* table;
        QStringList columns;
        // What PostgreSQL must do before its column takes a number beyond
        // int; empty when it cannot (then only SQLite's text is tried).
        QStringList widenOnPostgres;
        std::function<void()> rows;
        // Drives the window's store and tells what the user and the table see.
        std::function<QString()> act;
        std::function<QString(const QString& stored)> expected;
    };
    // Client 1's phone changed in its dialog and saved.
    const auto saveFromDialog = [&] {
        ClientDialog d(RecordRequest::edit(QStringLiteral("1")), nullptr, "1111");
        d.box("Tel")->setText("010-9");
        d.okButton()->click();
        return d.recordResult().savedKey + '|'
               + rows("SELECT Province, City, Tel FROM crm_Client WHERE Client_ID = 1").join(';');
    };
    const Case cases[] = {
        {"a client saved from its dialog keeps the province and city it could not read",
         "crm_Client",
         {"Province", "City"},
         {"DROP VIEW v_ClientInfo", "ALTER TABLE crm_Client ALTER COLUMN Province TYPE BIGINT",
          "ALTER TABLE crm_Client ALTER COLUMN City TYPE BIGINT"},
         [] {},
         saveFromDialog,
         [](const QString& stored) { return "1|" + stored + '|' + stored + "|010-9"; }},
        {"a client saved from its dialog keeps the city its unread province left unshown",
         "crm_Client",
         {"Province"},
         {"DROP VIEW v_ClientInfo", "ALTER TABLE crm_Client ALTER COLUMN Province TYPE BIGINT"},
         [&] { ASSERT_TRUE(db().exec("UPDATE crm_Client SET City = 1101 WHERE Client_ID = 1")); },
         saveFromDialog,
         [](const QString& stored) { return "1|" + stored + "|1101|010-9"; }},
        {"a contact's sex shows that it cannot be read",
         "crm_Contact",
         {"Sex"},
         {"ALTER TABLE crm_Contact ALTER COLUMN Sex TYPE BIGINT"},
         [&] { contact(7, 1, "张"); },
         [&] {
             auto page = ClientWorkspaceStore(db(), me()).page(ClientPage::Contacts, 1);
             if (!page)
                 return page.error().text;
             QStringList shown;
             for (const auto& r : page->rows)
                 shown << r.value("LinkMan").toString() + ':' + r.value("Sex").toString();
             return shown.join(';');
         },
         [](const QString&) { return "张:" + Money::unreadText(); }},
        {"a market under a parent whose level cannot be read is refused and not written",
         "m_Market",
         {Dialect::quote("Level")},
         {"ALTER TABLE m_Market ALTER COLUMN \"level\" TYPE BIGINT"},
         [&] {
             ASSERT_TRUE(db().exec("INSERT INTO t_Market_Type (Market_Type) VALUES ('省')"));
             ASSERT_TRUE(db().exec("INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Code) "
                                   "VALUES ('P', '北方', '省', '001')"));
         },
         [&] {
             admin::Market m;
             m.id = "P1";
             m.name = "北京";
             m.type = "省";
             m.parentId = "P";
             const auto saved = admin::MarketStore(db(), me()).save(m, true);
             return (saved ? QStringLiteral("saved") : saved.error().text) + '|'
                    + rows("SELECT Market_ID FROM m_Market ORDER BY Market_ID").join(';');
         },
         [](const QString&) { return QStringLiteral("所属地区级别无法读取,请重新输入!|P"); }},
    };
    // Text in a number column only SQLite keeps; a number beyond int both.
    const std::pair<QVariant, bool> marks[] = {{QStringLiteral("abc"), false}, {qlonglong(3000000000), true}};
    for (const Case& c : cases) {
        for (const auto& [mark, onBoth] : marks) {
            if (onPostgres() && (!onBoth || c.widenOnPostgres.isEmpty()))
                continue;
            SCOPED_TRACE(std::string(c.what) + " / " + mark.toString().toStdString());
            // Each mark starts from a database of its own.
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
            if (onPostgres()) {
                for (const QString& sql : c.widenOnPostgres)
                    ASSERT_TRUE(db().exec(sql)) << sql.toStdString();
            }
            c.rows();
            ASSERT_FALSE(HasFatalFailure());
            QStringList sets;
            QVariantList values;
            for (const QString& column : c.columns) {
                sets << column + " = ?";
                values << mark;
            }
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET %2").arg(c.table, sets.join(',')), values));
            EXPECT_EQ(c.act(), c.expected(mark.toString()));
        }
    }
}
