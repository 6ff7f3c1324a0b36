// A party's record read before another user deleted it and saved a record
// of another party, which drew the freed number: contacts, contact records,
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
    // B makes one of `party`; `late`: the one that draws the freed number.
    qint64 make(Users& u, const Side& s, qint64 party, bool late) const
    {
        const QString what = late ? QStringLiteral("李四") : QStringLiteral("张三");
        if (contact)
            return newContact(u, s, party, what, late);
        if (visitKind)
            return newVisit(u, s, party, party == s.mine ? s.mineContact : s.otherContact, what + QStringLiteral("的联系"));
        return newFile(u, s, party, what + QStringLiteral("的方案"));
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

// A's window reads a record of kind `k` of A's party (a new one, so it
// holds the highest number); B deletes it and makes one of the other
// party, which draws that number again. `edit`: A saves the record, else
// A deletes it from the workspace page it read.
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
        const qint64 drawn = k.make(u, s, s.other, true);
        ASSERT_EQ(drawn, id) << "the other party's record draws the freed number";
        // A contact taken along by a deletion takes its contact records.
        if (k.contact)
            newVisit(u, s, s.other, drawn, QStringLiteral("李四的联系"));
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

// The highest opportunity, of client 3, with no quotes.
constexpr qint64 kLastChance = 104;
constexpr qint64 kLastChanceClient = 3;
// The highest quote, of opportunity 103.
constexpr qint64 kLastQuote = 4;
constexpr qint64 kLastQuoteChance = 103;

// B deletes the highest opportunity and saves one of client 2.
void redrawChance(Users& u)
{
    ASSERT_TRUE(ClientWorkspaceStore(u.b, u.userB).deleteChance(kLastChance, kLastChanceClient).ok());
    Chance c;
    c.client = 2;
    c.subject = QStringLiteral("乙的新机会");
    c.level = QStringLiteral("高");
    c.status = QStringLiteral("跟进中");
    const auto saved = ChanceStore(u.b, u.userB).save(c, true);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_EQ(u.b.scalar(QStringLiteral("SELECT Client_ID FROM crm_Client_Chance WHERE ID = ?"), {kLastChance}).toLongLong(), 2)
        << "client 2's opportunity draws the freed number";
}

// B deletes the highest quote and saves one of opportunity 101 (client 1).
void redrawQuote(Users& u)
{
    ASSERT_TRUE(ChanceListStore(u.b, u.userB).deleteQuote(kLastQuote, kLastQuoteChance).ok());
    Quote q;
    q.chance = 101;
    q.subject = QStringLiteral("甲的新报价");
    q.date = QStringLiteral("20270110");
    const auto saved = QuoteStore(u.b, u.userB).save(q, true);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_EQ(*saved, kLastQuote) << "opportunity 101's quote draws the freed number";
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
             // B deletes 张三 and client 2's 李四 draws the number.
             const Side& s = clientSide();
             Story story;
             const qint64 id = kContact.make(u, s, s.mine, false);
             auto listed = VisitStore(u.a, u.userA, s.visitKind()).contacts(s.mine);
             EXPECT_TRUE(listed.ok() && std::any_of(listed->begin(), listed->end(), [id](const auto& c) { return c.second == id; }));
             story.removeAndRedraw = [&u, &s, id] {
                 ASSERT_TRUE(kContact.remove(u.b, u.userB, s, id, s.mine).ok());
                 ASSERT_EQ(kContact.make(u, s, s.other, true), id);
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
             auto read = ChanceStore(u.a, u.userA).load(kLastChance);
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<Chance>(read.ok() ? *read : Chance{});
             s.removeAndRedraw = [&u] { redrawChance(u); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), 2); };
             s.save = [&u, window] {
                 window->subject = QStringLiteral("改过的机会");
                 return statusOf(ChanceStore(u.a, u.userA).save(*window, false));
             };
             return s;
         }},
        {"chance_delete",
         [](Users& u) {
             Story s;
             s.removeAndRedraw = [&u] { redrawChance(u); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), 2); };
             s.save = [&u] { return ClientWorkspaceStore(u.a, u.userA).deleteChance(kLastChance, kLastChanceClient); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"quote_edit",
         [](Users& u) {
             Story s;
             auto read = QuoteStore(u.a, u.userA).load(kLastQuote);
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<Quote>(read.ok() ? *read : Quote{});
             s.removeAndRedraw = [&u] { redrawQuote(u); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), 1); };
             s.save = [&u, window] {
                 window->subject = QStringLiteral("改过的报价");
                 return statusOf(QuoteStore(u.a, u.userA).save(*window, false));
             };
             return s;
         }},
        {"quote_delete",
         [](Users& u) {
             Story s;
             s.removeAndRedraw = [&u] { redrawQuote(u); };
             s.otherRows = [&u] { return partyRows(u.b, clientSide(), 1); };
             s.save = [&u] { return ChanceListStore(u.a, u.userA).deleteQuote(kLastQuote, kLastQuoteChance); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
    };
}

} // namespace k7::test::stale
