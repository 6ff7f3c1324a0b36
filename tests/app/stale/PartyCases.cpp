// A party's record read before another user deleted it and saved a record
// of another party, which holds the freed number: contacts, contact records,
// documents, opportunities and quotes, in the client and the vendor
// workspace.
#include "app/stale/StaleRows.h"
#include "clients/data/ChanceListStore.h"
#include "clients/data/ChanceStore.h"
#include "clients/data/ClientWorkspaceStore.h"
#include "clients/data/PartyRecords.h"
#include "vendors/data/VendorStore.h"
#include "vendors/data/WorkspaceStore.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace k7::test::stale {

// Apart from the other parts' helpers: the parts are built as one unit.
namespace partycases {
namespace {

using clients::Chance;
using clients::ChanceListStore;
using clients::ChanceStore;
using clients::ClientWorkspaceStore;
using clients::Contact;
using clients::ContactKind;
using clients::ContactStore;
using clients::Document;
using clients::DocumentStore;
using clients::PartyWorkspaceStore;
using clients::Quote;
using clients::QuoteStore;
using clients::RecordPage;
using clients::Visit;
using clients::VisitKind;
using clients::VisitStore;

// One side of the workspaces: its tables and record kinds, and two parties
// with one contact each: A's window reads a record of `mine`, B's new
// record goes to `other`.
struct Side {
    const char* table;  // the party's table
    const char* key;    // its key
    const char* contact;
    const char* visit;
    const char* file;
    const ContactKind& (*contactKind)();
    const VisitKind& (*visitKind)();
    const clients::DocumentKind& (*documentKind)();
    std::unique_ptr<PartyWorkspaceStore> (*workspace)(Database& db, const UserContext& user);
    qint64 mine, other;
    qint64 mineContact, otherContact;
};

const Side& clientSide()
{
    static const Side s{"crm_Client", "Client_ID", "crm_Contact", "crm_Visit", "crm_File",
                        &clients::clientContactKind, &clients::clientVisitKind, &clients::clientDocumentKind,
                        [](Database& db, const UserContext& user) -> std::unique_ptr<PartyWorkspaceStore> {
                            return std::make_unique<ClientWorkspaceStore>(db, user);
                        },
                        1, 2, 1, 3};
    return s;
}

const Side& vendorSide()
{
    static const Side s{"sms_Vendor", "Vendor_ID", "sms_Contact", "sms_Visit", "sms_File",
                        &vendors::vendorContactKind, &vendors::vendorVisitKind, &vendors::vendorDocumentKind,
                        [](Database& db, const UserContext& user) -> std::unique_ptr<PartyWorkspaceStore> {
                            return std::make_unique<vendors::WorkspaceStore>(db, user);
                        },
                        1, 2, 1, 3};
    return s;
}

QString sql(const char* text, const Side& s)
{
    return QString::fromUtf8(text)
        .replace(QStringLiteral("{party}"), QString::fromLatin1(s.table))
        .replace(QStringLiteral("{key}"), QString::fromLatin1(s.key))
        .replace(QStringLiteral("{contact}"), QString::fromLatin1(s.contact))
        .replace(QStringLiteral("{visit}"), QString::fromLatin1(s.visit))
        .replace(QStringLiteral("{file}"), QString::fromLatin1(s.file));
}

// Everything of a party a stale save could reach: its contact stamps, its
// contacts, the contact records under them, its documents, opportunities
// and quotes.
QStringList partyRows(Database& db, const Side& s, qint64 party)
{
    QStringList rows = rowsOf(db, sql("SELECT Date1, Date2, Date3 FROM {party} WHERE {key} = ?", s), {party})
        + rowsOf(db, sql("SELECT * FROM {contact} WHERE {key} = ? ORDER BY ID", s), {party})
        + rowsOf(db, sql("SELECT * FROM {visit} WHERE {key} = ? OR Linkman IN (SELECT ID FROM {contact} WHERE {key} = ?) "
                         "ORDER BY ID", s),
                 {party, party})
        + rowsOf(db, sql("SELECT * FROM {file} WHERE {key} = ? ORDER BY ID", s), {party});
    if (&s == &clientSide())
        rows += rowsOf(db, QStringLiteral("SELECT * FROM crm_Client_Chance WHERE Client_ID = ? ORDER BY ID"), {party})
            + rowsOf(db, QStringLiteral("SELECT Q.* FROM crm_Client_Quote Q INNER JOIN crm_Client_Chance C ON C.ID = Q.Chance_ID "
                                        "WHERE C.Client_ID = ? ORDER BY Q.ID"),
                     {party});
    return rows;
}

qint64 newest(Database& db, const QString& table, const Side& s, qint64 party)
{
    return db.scalar(sql("SELECT MAX(ID) FROM %1 WHERE {key} = ?", s).arg(table), {party}).toLongLong();
}

// B's new contact of `party`, its ID.
qint64 newContact(Users& u, const Side& s, qint64 party, const QString& name, bool main)
{
    Contact c;
    c.party = party;
    c.linkman = name;
    c.sex = 1;
    c.name1 = name + QStringLiteral("E");
    c.dept = QStringLiteral("市场部");
    c.telOffice = QStringLiteral("010-5550") + QString::number(party);
    c.main = main;
    const auto saved = ContactStore(u.b, u.userB, s.contactKind()).save(c, true);
    EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
    return newest(u.b, QString::fromLatin1(s.contact), s, party);
}

// B's new contact record of `party`, naming its contact `contact`.
qint64 newVisit(Users& u, const Side& s, qint64 party, qint64 contact, const QString& remark)
{
    Visit v;
    v.party = party;
    v.linkman = contact;
    v.kind = QStringLiteral("电话");
    v.type = QStringLiteral("初访");
    v.userId = u.userB.userId;
    v.remark = remark;
    const auto saved = VisitStore(u.b, u.userB, s.visitKind()).save(v, true, QStringLiteral("对方"));
    EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
    return newest(u.b, QString::fromLatin1(s.visit), s, party);
}

// B's new document of `party`.
qint64 newFile(Users& u, const Side& s, qint64 party, const QString& name)
{
    Document d;
    d.party = party;
    d.path = QStringLiteral("/srv/共享/") + name + QStringLiteral(".docx");
    d.name = name;
    d.type = QStringLiteral("方案");
    const auto saved = DocumentStore(u.b, u.userB, s.documentKind()).save(d, true);
    EXPECT_TRUE(saved.ok()) << saved.error().text.toStdString();
    return newest(u.b, QString::fromLatin1(s.file), s, party);
}

// One kind of record under a party, as the stories below take it.
struct RecordKind {
    bool contact = false, visitKind = false;
    // B makes one of `party`; `late`: the one given the freed number.
    qint64 make(Users& u, const Side& s, qint64 party, bool late) const
    {
        const QString what = late ? QStringLiteral("李四") : QStringLiteral("张三");
        if (contact)
            return newContact(u, s, party, what, late);
        if (visitKind)
            return newVisit(u, s, party, party == s.mine ? s.mineContact : s.otherContact, what + QStringLiteral("的联系"));
        return newFile(u, s, party, what + QStringLiteral("的方案"));
    }
    // Its table, and the rows of other tables that carry its number.
    QString table(const Side& s) const
    {
        return QString::fromLatin1(contact ? s.contact : visitKind ? s.visit : s.file);
    }
    std::vector<std::pair<QString, QString>> carriers(const Side& s) const
    {
        if (contact)
            return {{QString::fromLatin1(s.visit), QStringLiteral("Linkman")}};
        return {};
    }
    // Deleted through the workspace, held to `party`.
    Status remove(Database& db, const UserContext& user, const Side& s, qint64 id, qint64 party) const
    {
        const auto store = s.workspace(db, user);
        if (contact)
            return store->deleteContact(id, party);
        if (visitKind)
            return store->deleteVisit(id, party);
        return store->deleteFile(id, party);
    }
    // A's dialog: reads the record now, and later saves it with a change.
    std::function<Status()> editor(Users& u, const Side& s, qint64 id) const
    {
        if (contact) {
            auto read = ContactStore(u.a, u.userA, s.contactKind()).load(id);
            EXPECT_TRUE(read.ok());
            auto window = std::make_shared<Contact>(read.ok() ? *read : Contact{});
            return [&u, &s, window] {
                window->telOffice = QStringLiteral("010-99999999");
                window->main = true;
                return statusOf(ContactStore(u.a, u.userA, s.contactKind()).save(*window, false));
            };
        }
        if (visitKind) {
            auto read = VisitStore(u.a, u.userA, s.visitKind()).load(id);
            EXPECT_TRUE(read.ok());
            auto window = std::make_shared<Visit>(read.ok() ? *read : Visit{});
            return [&u, &s, window] {
                window->remark = QStringLiteral("改过的联系记录");
                window->nextContact = QStringLiteral("20270301");
                return statusOf(VisitStore(u.a, u.userA, s.visitKind()).save(*window, false, QStringLiteral("对方")));
            };
        }
        auto read = DocumentStore(u.a, u.userA, s.documentKind()).load(id);
        EXPECT_TRUE(read.ok());
        auto window = std::make_shared<Document>(read.ok() ? *read : Document{});
        return [&u, &s, window] {
            window->remark = QStringLiteral("改过的说明");
            return statusOf(DocumentStore(u.a, u.userA, s.documentKind()).save(*window, false));
        };
    }
};

// A's window reads a record of kind `k` of A's party; B deletes it and
// makes one of the other party, which holds that number. `edit`: A saves
// the record, else A deletes it from the workspace page it read.
Story recordStory(Users& u, const Side& s, const RecordKind& k, bool edit)
{
    Story story;
    const qint64 id = k.make(u, s, s.mine, false);
    std::function<Status()> saveEdited;
    if (edit) {
        saveEdited = k.editor(u, s, id);
    } else {
        // The workspace page A deletes from lists it.
        const RecordPage page = k.contact ? RecordPage::Contacts : k.visitKind ? RecordPage::Visits : RecordPage::Files;
        auto listed = s.workspace(u.a, u.userA)->recordPage(page, s.mine);
        EXPECT_TRUE(listed.ok());
        bool shown = false;
        for (const auto& row : listed.ok() ? listed->rows : std::vector<QHash<QString, QVariant>>{})
            shown = shown || row.value(QStringLiteral("ID")).toLongLong() == id;
        EXPECT_TRUE(shown);
    }
    story.removeAndRedraw = [&u, &s, k, id] {
        ASSERT_TRUE(k.remove(u.b, u.userB, s, id, s.mine).ok());
        takeNumber(u.b, k.table(s), QStringLiteral("ID"), k.make(u, s, s.other, true), id, k.carriers(s));
        ASSERT_FALSE(::testing::Test::HasFailure());
        // A contact taken along by a deletion takes its contact records.
        if (k.contact)
            newVisit(u, s, s.other, id, QStringLiteral("李四的联系"));
    };
    story.otherRows = [&u, &s] { return partyRows(u.b, s, s.other); };
    if (edit) {
        story.save = saveEdited;
    } else {
        story.save = [&u, &s, k, id] { return k.remove(u.a, u.userA, s, id, s.mine); };
        story.refusedAs = StoreError::Kind::Missing;
    }
    return story;
}

constexpr RecordKind kContact{true, false};
constexpr RecordKind kVisit{false, true};
constexpr RecordKind kFile{false, false};

// A's opportunity is one of client 3 B has made; B's other one is client 2's.
constexpr qint64 kChanceClient = 3;
constexpr qint64 kOtherChanceClient = 2;
// A's quote is one of opportunity 103 (client 2) B has made; B's other one
// is of opportunity 101 (client 1).
constexpr qint64 kQuoteChance = 103;
constexpr qint64 kOtherQuoteChance = 101;
constexpr qint64 kOtherQuoteClient = 1;

// B's new opportunity of `client`, its ID.
qint64 newChance(Users& u, qint64 client, const QString& subject)
{
    Chance c;
    c.client = client;
    c.subject = subject;
    c.level = QStringLiteral("高");
    c.status = QStringLiteral("跟进中");
    const auto saved = ChanceStore(u.b, u.userB).save(c, true);
    EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().text.toStdString());
    return newest(u.b, QStringLiteral("crm_Client_Chance"), clientSide(), client);
}

// B's new quote of opportunity `chance`, its ID.
qint64 newQuote(Users& u, qint64 chance, const QString& subject)
{
    Quote q;
    q.chance = chance;
    q.subject = subject;
    q.date = QStringLiteral("20270110");
    const auto saved = QuoteStore(u.b, u.userB).save(q, true);
    EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().text.toStdString());
    return saved.ok() ? *saved : 0;
}

// B deletes opportunity `id` and saves one of client 2, which holds its number.
void redrawChance(Users& u, qint64 id)
{
    ASSERT_TRUE(ClientWorkspaceStore(u.b, u.userB).deleteChance(id, kChanceClient).ok());
    takeNumber(u.b, QStringLiteral("crm_Client_Chance"), QStringLiteral("ID"),
               newChance(u, kOtherChanceClient, QStringLiteral("乙的新机会")), id,
               {{QStringLiteral("crm_Client_Quote"), QStringLiteral("Chance_ID")},
                {QStringLiteral("crm_Visit"), QStringLiteral("Chance_ID")},
                {QStringLiteral("crm_File"), QStringLiteral("Chance_ID")}});
}

// B deletes quote `id` and saves one of opportunity 101, which holds its number.
void redrawQuote(Users& u, qint64 id)
{
    ASSERT_TRUE(ChanceListStore(u.b, u.userB).deleteQuote(id, kQuoteChance).ok());
    takeNumber(u.b, QStringLiteral("crm_Client_Quote"), QStringLiteral("ID"),
               newQuote(u, kOtherQuoteChance, QStringLiteral("甲的新报价")), id);
}

} // namespace
} // namespace partycases

std::vector<Case> partyCases()
{
    using namespace partycases;
    return {
        {"contact_edit", [](Users& u) { return recordStory(u, clientSide(), kContact, true); }},
        {"contact_delete", [](Users& u) { return recordStory(u, clientSide(), kContact, false); }},
        {"contact_record_edit", [](Users& u) { return recordStory(u, clientSide(), kVisit, true); }},
        {"contact_record_delete", [](Users& u) { return recordStory(u, clientSide(), kVisit, false); }},
        {"file_edit", [](Users& u) { return recordStory(u, clientSide(), kFile, true); }},
        {"file_delete", [](Users& u) { return recordStory(u, clientSide(), kFile, false); }},
        {"vendor_contact_edit", [](Users& u) { return recordStory(u, vendorSide(), kContact, true); }},
        {"vendor_contact_delete", [](Users& u) { return recordStory(u, vendorSide(), kContact, false); }},
        {"vendor_contact_record_edit", [](Users& u) { return recordStory(u, vendorSide(), kVisit, true); }},
        {"vendor_file_delete", [](Users& u) { return recordStory(u, vendorSide(), kFile, false); }},
        {"contact_record_names_a_stale_contact",
         [](Users& u) {
             // A's new contact record picks 张三 from client 1's contacts;
             // B deletes 张三 and client 2's 李四 holds the number.
             const Side& s = clientSide();
             Story story;
             const qint64 id = kContact.make(u, s, s.mine, false);
             auto listed = VisitStore(u.a, u.userA, s.visitKind()).contacts(s.mine);
             EXPECT_TRUE(listed.ok() && std::any_of(listed->begin(), listed->end(), [id](const auto& c) { return c.second == id; }));
             story.removeAndRedraw = [&u, &s, id] {
                 ASSERT_TRUE(kContact.remove(u.b, u.userB, s, id, s.mine).ok());
                 takeNumber(u.b, kContact.table(s), QStringLiteral("ID"), kContact.make(u, s, s.other, true), id,
                            kContact.carriers(s));
             };
             story.otherRows = [&u, &s] { return partyRows(u.b, s, s.other); };
             story.save = [&u, &s, id] {
                 Visit v;
                 v.party = s.mine;
                 v.linkman = id;
                 v.kind = QStringLiteral("拜访");
                 v.type = QStringLiteral("需求沟通");
                 v.userId = u.userA.userId;
                 v.remark = QStringLiteral("与张三面谈");
                 return statusOf(VisitStore(u.a, u.userA, s.visitKind()).save(v, true, QStringLiteral("张三")));
             };
             return story;
         }},
        {"chance_edit",
         [](Users& u) {
             Story s;
             const qint64 id = newChance(u, kChanceClient, QStringLiteral("丙的机会"));
             auto read = ChanceStore(u.a, u.userA).load(id);
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<Chance>(read.ok() ? *read : Chance{});
             s.removeAndRedraw = [&u, id] { redrawChance(u, id); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), kOtherChanceClient); };
             s.save = [&u, window] {
                 window->subject = QStringLiteral("改过的机会");
                 return statusOf(ChanceStore(u.a, u.userA).save(*window, false));
             };
             return s;
         }},
        {"chance_delete",
         [](Users& u) {
             Story s;
             const qint64 id = newChance(u, kChanceClient, QStringLiteral("丙的机会"));
             s.removeAndRedraw = [&u, id] { redrawChance(u, id); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), kOtherChanceClient); };
             s.save = [&u, id] { return ClientWorkspaceStore(u.a, u.userA).deleteChance(id, kChanceClient); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"quote_edit",
         [](Users& u) {
             Story s;
             const qint64 id = newQuote(u, kQuoteChance, QStringLiteral("乙的报价"));
             auto read = QuoteStore(u.a, u.userA).load(id);
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<Quote>(read.ok() ? *read : Quote{});
             s.removeAndRedraw = [&u, id] { redrawQuote(u, id); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), kOtherQuoteClient); };
             s.save = [&u, window] {
                 window->subject = QStringLiteral("改过的报价");
                 return statusOf(QuoteStore(u.a, u.userA).save(*window, false));
             };
             return s;
         }},
        {"quote_delete",
         [](Users& u) {
             Story s;
             const qint64 id = newQuote(u, kQuoteChance, QStringLiteral("乙的报价"));
             s.removeAndRedraw = [&u, id] { redrawQuote(u, id); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), kOtherQuoteClient); };
             s.save = [&u, id] { return ChanceListStore(u.a, u.userA).deleteQuote(id, kQuoteChance); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
    };
}

} // namespace k7::test::stale
