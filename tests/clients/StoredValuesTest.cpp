// What the client stores write into their columns: a date is a day that
// exists or nothing, and a value the stored row holds unchanged never
// blocks the save of what the user did change.
#include "ClientFixture.h"
#include "clients/data/ChanceStore.h"
#include "clients/data/ClientStore.h"
#include "clients/data/PartyRecords.h"
#include "support/StoredValues.h"

#include <functional>

using namespace k7;
using namespace k7::clients;


// Gives each test contact 9 under client 1 and opportunity 5 of client 1, dated 20110301. Stores
// that edit an existing row then have one to load, and new visits, contacts and quotes have a
// parent to hang from.
class ClientValues : public test::ClientFixture {
protected:
    void SetUp() override
    {
        test::ClientFixture::SetUp();
        // A fatal failure in the base setup would leave no usable database, so returning here
        // keeps that failure as the one reported instead of a cascade of failed inserts.
        if (HasFatalFailure())
            return;
        contact(9, 1, "张");
        ASSERT_TRUE(db().exec("INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, "
                              "Chance_Date, Remark) VALUES (5, 1, '续约', 'A', '跟进', '20110301', '')"));
    }
    // Builds a fresh UserContext from the fixture's session on each call; every store below is
    // constructed with it.
    UserContext me() { return UserContext::fromSession(session()); }
    // Joins all result rows with ';' so a table's whole state compares as one string before and
    // after a save.
    QString row(const QString& sql) { return rows(sql).join(QLatin1Char(';')); }
};
K7_DB_TEST_SUITE(ClientValues);

// Each store that writes a date column a user chose: a text that names no
// day is refused naming the field as its window does, on both engines alike
// (no database error), and nothing is written; a day is stored as given.
TEST_P(ClientValues, EveryDateIsADayOrRefusedNamingItsField)
{
    // One path that writes a user-chosen date. column is the field a refusal must name, caption is
    // the window's label that starts the message, and save runs the store with the given text.
    struct Store {
        const char* column;
        const char* caption;
        std::function<Status(const QString& date)> save;
        const char* state;  // what a refused save leaves as it was
    };
    const Store stores[] = {
        {"Date1", "下次联系时间",
         [&](const QString& d) {
             // Tel is changed along with the date, so a refused save that wrote anything would
             // show in Tel as well as Date1; the state query reads both.
             const ClientStore s(db(), me());
             Party p = s.load(1).value();
             p.text["Date1"] = d;
             p.text["Tel"] = "010-9";
             return statusOf(s.save(p, false, std::nullopt));
         },
         "SELECT Date1, Tel FROM crm_Client WHERE Client_ID = 1"},
        {"Date1", "下次联系时间",
         [&](const QString& d) {
             // A new visit (save with true) by contact 9; the state query reads client 1's Date1
             // and the visit count, so a refusal must neither touch the client nor add a visit.
             Visit v;
             v.party = 1;
             v.linkman = 9;
             v.kind = "电话";
             v.type = "初访";
             v.userId = "me";
             v.remark = "谈过";
             v.nextContact = d;
             return statusOf(VisitStore(db(), me(), clientVisitKind()).save(v, true, "张"));
         },
         "SELECT (SELECT Date1 FROM crm_Client WHERE Client_ID = 1), (SELECT COUNT(*) FROM crm_Visit)"},
        {"Brithday", "生日",
         [&](const QString& d) {
             // A new contact for client 1; the refusal must name the column as it stands,
             // Brithday, while its message uses the caption 生日.
             Contact c;
             c.party = 1;
             c.linkman = "王";
             c.sex = 1;
             c.birthday = d;
             return statusOf(ContactStore(db(), me(), clientContactKind()).save(c, true));
         },
         "SELECT Linkman, Brithday FROM crm_Contact ORDER BY ID"},
        {"Chance_Date", "预计日期",
         [&](const QString& d) {
             // Loads through one ChanceStore and saves through another; the subject change lets a
             // refused save show Subject still as stored.
             Chance c = ChanceStore(db(), me()).load(5).value();
             c.date = d;
             c.subject = "改过";
             return statusOf(ChanceStore(db(), me()).save(c, false));
         },
         "SELECT Subject, Chance_Date FROM crm_Client_Chance"},
        {"Create_Date", "预计日期",
         [&](const QString& d) {
             // A new quote under opportunity 5; its column is Create_Date, yet the expected
             // caption is 预计日期, the same as the opportunity's.
             Quote q;
             q.chance = 5;
             q.subject = "报价";
             q.date = d;
             return statusOf(QuoteStore(db(), me()).save(q, true));
         },
         "SELECT Subject, Create_Date FROM crm_Client_Quote"},
    };
    // For every store, each text from test::notDates() is refused first; then one real day must
    // save, which proves the refusals came from the text and not from the store.
    for (const Store& s : stores) {
        for (const QString& d : test::notDates()) {
            SCOPED_TRACE((QString::fromUtf8(s.caption) + ": " + d).toStdString());
            // Read again for each text, so every refusal is compared with the state just before
            // it, not with the state at the start.
            const QString before = row(s.state);
            const Status saved = s.save(d);
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(saved.error().field, s.column);
            // The message is the caption with a fixed tail, e.g. "生日" gives "生日不是有效的日期!".
            EXPECT_EQ(saved.error().text, QString::fromUtf8(s.caption) + "不是有效的日期!");
            EXPECT_EQ(row(s.state), before);
        }
        SCOPED_TRACE(s.caption);
        // 20260228 is a real day. The check is contains() because the state rows also hold other
        // columns and, for visits, a count.
        const Status saved = s.save("20260228");
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_TRUE(row(s.state).contains("20260228")) << row(s.state).toStdString();
    }
}

// A row holds what an older version stored: a remark beyond what its column
// takes today, a day that does not exist. Loaded and saved with another
// change, it goes back as it was; typed anew, the same kind of value is
// refused naming its field.
TEST_P(ClientValues, AValueTheUserDidNotChangeNeverBlocksASave)
{
    // long600 is over the client remark limit of 500 named below; long250 is over the 200 for
    // contacts and opportunities and the 50 for products. Widening the columns to 1000 lets the
    // database hold them as an old row would.
    const QString long600(600, QChar(u'注')), long250(250, QChar(u'注'));
    test::widenColumn(db(), "crm_Client", "Remark", 1000);
    test::widenColumn(db(), "crm_Contact", "Remark", 1000);
    test::widenColumn(db(), "crm_Client_Chance", "Remark", 1000);
    test::widenColumn(db(), "m_Product", "Remark", 1000);
    // A fatal failure raised inside any of the four widenColumn calls stops the test here, before
    // the updates depend on the wider columns.
    ASSERT_FALSE(HasFatalFailure());
    // 20260230 names no day (February has no 30th), and 00000000 names none either, so these rows
    // hold dates the stores would refuse if typed.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Remark = ?, Date1 = '20260230' WHERE Client_ID = 1", {long600}));
    ASSERT_TRUE(db().exec("UPDATE crm_Contact SET Remark = ?, Brithday = '00000000' WHERE ID = 9", {long250}));
    ASSERT_TRUE(db().exec("UPDATE crm_Client_Chance SET Remark = ?, Chance_Date = '20260230' WHERE ID = 5", {long250}));
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name, Remark) VALUES (7, 1, '产品乙', ?)",
                          {long250}));
    const ClientStore clients(db(), me());
    const ContactStore contacts(db(), me(), clientContactKind());
    const ChanceStore chances(db(), me());
    const VisitStore visits(db(), me(), clientVisitKind());
    // Visit 4 of client 1 and contact 9 gives the contact-record case an existing visit to load
    // and save again.
    visit(4, 1, 9, "2011-01-05 10:00:00", "me", 1, "首访");

    struct Retyped {
        std::function<Status()> save;
        const char* field;
        const char* message;
    };
    // untouched changes another field and must save. kept concatenates the stored odd values with
    // that field, and keptValue is its expected result, which must still hold after every retyped
    // refusal.
    struct Case {
        const char* what;
        std::function<Status()> untouched;  // another field changed
        const char* kept;                   // the stored values, unchanged by it
        QString keptValue;
        std::vector<Retyped> retyped;
    };
    // Each helper loads the stored row, applies one change and saves it as an edit (false), so
    // only that change differs from what is stored.
    const auto client = [&](const std::function<void(Party&)>& change) {
        Party p = clients.load(1).value();
        change(p);
        return statusOf(clients.save(p, false, std::nullopt));
    };
    const auto contact = [&](const std::function<void(Contact&)>& change) {
        Contact c = contacts.load(9).value();
        change(c);
        return statusOf(contacts.save(c, false));
    };
    const auto chance = [&](const std::function<void(Chance&)>& change) {
        Chance c = chances.load(5).value();
        change(c);
        return statusOf(chances.save(c, false));
    };
    // Products are written as a list: writeProducts gets the edited rows and the stored ones,
    // inside a transaction the helper opens; only product 7 is changed.
    const auto product = [&](const std::function<void(Product&)>& change) -> Status {
        const std::vector<Product> stored = clients.products(1).value();
        std::vector<Product> rows = stored;
        for (Product& p : rows)
            if (p.id == Held<qint64>(7))
                change(p);
        DbError e;
        Transaction tx(db(), &e);
        // A refusal returns before commit, so the transaction that held the attempt is never
        // committed.
        if (Status s = clients.writeProducts(1, rows, stored); !s)
            return s;
        EXPECT_TRUE(tx.commit(&e)) << e.text.toStdString();
        return ok();
    };
    // Traced for the client: after Tel becomes 010-2 the row reads long600/20260230/010-2. Typing
    // long600 plus "x" (601 characters, over 500) or month 13 is then refused. For opportunities,
    // 2026-02-28 is refused even though it names a real day, because of its dashed form.
    const std::vector<Case> cases = {
        {"client",
         [&] { return client([](Party& p) { p.text["Tel"] = "010-2"; }); },
         "SELECT Remark || '/' || Date1 || '/' || Tel FROM crm_Client WHERE Client_ID = 1",
         long600 + "/20260230/010-2",
         {{[&] { return client([&](Party& p) { p.text["Remark"] = long600 + "x"; }); }, "Remark", "备注不能超过500个字符!"},
          {[&] { return client([](Party& p) { p.text["Date1"] = "20261301"; }); }, "Date1",
           "下次联系时间不是有效的日期!"}}},
        {"contact record",
         [&] {
             Visit v = visits.load(4).value();
             v.remark = "又谈过";
             return statusOf(visits.save(v, false, "张"));
         },
         "SELECT Date1 FROM crm_Client WHERE Client_ID = 1",
         "20260230",
         {{[&] {
               Visit v = visits.load(4).value();
               v.nextContact = "20260231";
               return statusOf(visits.save(v, false, "张"));
           },
           "Date1", "下次联系时间不是有效的日期!"}}},
        {"contact",
         [&] { return contact([](Contact& c) { c.title = "经理"; }); },
         "SELECT Remark || '/' || Brithday || '/' || Title FROM crm_Contact WHERE ID = 9",
         long250 + "/00000000/经理",
         {{[&] { return contact([&](Contact& c) { c.remark = QString(201, QChar(u'新')); }); }, "Remark",
           "备注不能超过200个字符!"},
          {[&] { return contact([](Contact& c) { c.birthday = "00000101"; }); }, "Brithday", "生日不是有效的日期!"}}},
        {"opportunity",
         [&] { return chance([](Chance& c) { c.subject = "续约二"; }); },
         "SELECT Remark || '/' || Chance_Date || '/' || Subject FROM crm_Client_Chance WHERE ID = 5",
         long250 + "/20260230/续约二",
         {{[&] { return chance([&](Chance& c) { c.remark = long250 + "x"; }); }, "Remark", "备注不能超过200个字符!"},
          {[&] { return chance([](Chance& c) { c.date = "2026-02-28"; }); }, "Chance_Date", "预计日期不是有效的日期!"}}},
        {"product",
         [&] { return product([](Product& p) { p.tel = "020-3"; }); },
         "SELECT Remark || '/' || Tel FROM m_Product WHERE Product_ID = 7",
         long250 + "/020-3",
         {{[&] { return product([&](Product& p) { p.remark = QString(51, QChar(u'新')); }); }, "Remark",
           "备注不能超过50个字符!"}}},
    };
    // The untouched save runs first, so the row holds the changed field before the retyped
    // refusals are checked against the same keptValue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status saved = c.untouched();
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(db().scalar(c.kept).toString(), c.keptValue);
        for (const Retyped& r : c.retyped) {
            SCOPED_TRACE(r.message);
            const Status refused = r.save();
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().field, r.field);
            EXPECT_EQ(refused.error().text, QString::fromUtf8(r.message));
            EXPECT_EQ(db().scalar(c.kept).toString(), c.keptValue);
        }
    }
}
