#pragma once
#include "platform/store/RecordTable.h"
#include "platform/store/Store.h"

#include <QString>
#include <functional>
#include <vector>

// The records kept under a party: contact persons, contact records and
// documents. One store each, made for the client or the vendor tables by a
// kind that names the tables, the log program and the texts.

namespace k7::clients {

// The party a record belongs to and how its log rows read.
struct PartyLink {
    QString parentTable;    // crm_Client
    QString parentColumn;   // Client_ID
    QString parentName;     // Client_Name
    QString nameLabel;      // "] 客户名称[" before the party's name in log texts
    QString logProgram;     // CRM
    QString chanceProgram;  // ClientChance for a record of a sales opportunity; empty: always logProgram
    QString programFor(qint64 chance) const
    {
        return chance > 0 && !chanceProgram.isEmpty() ? chanceProgram : logProgram;
    }
};
const PartyLink& clientLink();

// Rows of a record table with their party; the log texts.
class PartyRecordStore : public Store {
public:
    PartyRecordStore(Database& db, UserContext user, PartyLink link)
        : Store(db, std::move(user)), m_link(std::move(link)) {}
    const PartyLink& link() const { return m_link; }
    // The party's name; empty when it is gone.
    QString partyName(qint64 party) const;
    // One log row keyed by the party, with `label` + the record's text +
    // the party's name read now.
    Status log(qint64 party, qint64 chance, const QString& action, const QString& label, const QString& what) const;

protected:
    // Inside a save: `update` of the record `id` of `table`, its WHERE
    // holding the record to the party (or opportunity) the window read it
    // under. Unless it wrote that one row: Missing when the record is gone,
    // Changed when its number now names another party's record; nothing is
    // written either way and the save's transaction rolls back.
    Status updateHeld(const QString& table, qint64 id, const SqlFragment& update) const;
    // " AND <party column> = ?", to append to a statement of one record.
    SqlFragment underParty(qint64 party) const;
    // "ID = ? AND <party column> = ?": the record `id` as read under `party`.
    SqlFragment heldRow(qint64 id, qint64 party) const;
    // Inside a save: the contact `contact` of `contactTable` under `party`,
    // its row locked until the commit, so that a deletion of the contact
    // waits for the record that names it and takes it along. Changed when
    // it is gone or its number names another party's contact.
    Status holdContact(const QString& contactTable, qint64 contact, qint64 party) const;
    // Inside a save: a new key of `table`, never one given before, for a
    // record under the row of `parentTable` whose `parentColumn` is
    // `parent`; Missing when that row is gone. `hold`: the row stays locked
    // until the commit.
    Result<qint64> newKeyUnder(const QString& table, const QString& parentTable, const QString& parentColumn, qint64 parent,
                               bool hold = false) const;
    // One record's write in its own transaction: `write`, run inside it,
    // writes the insert or the held update.
    Status writeInTransaction(const std::function<Status()>& write) const;
    // Runs `statement` on the store's connection.
    Status write(const SqlFragment& statement) const;

private:
    PartyLink m_link;
};

// ---------------------------------------------------------------- contacts

struct ContactKind {
    PartyLink link;
    QString table;              // crm_Contact
    QString logLabel;           // 客户联系人信息[
    QString name1Caption;       // 昵称: / 英文名:*
    bool requireName1 = false;  // "英文名不能不空!"
    bool requireDept = false;   // "工作部门不能不空!"
    bool uniqueName = false;    // a new contact's name is unique over the table: "该联系人已经存在!"
    bool nameFixed = false;     // an existing contact keeps its name
};
const ContactKind& clientContactKind();

struct Contact {
    Held<qint64> id = 0;
    qint64 party = 0;
    QString linkman;
    Held<int> sex = 0;  // 1 男, 2 女, 0 none
    QString name1, birthday, dept, title, telOffice, telHouse, mailOffice, mailPrivate, address, postcode, oicq, msn;
    bool main = false;
    QString p1, p2, remark;
};

// The columns of a contact, a contact record and a document; the table and
// the party's column are the kind's.
const RecordTable<Contact>& contactColumns();

class ContactStore : public PartyRecordStore {
public:
    ContactStore(Database& db, UserContext user, ContactKind kind);
    const ContactKind& kind() const { return m_kind; }
    // A new contact of `party`: the party's phone, business address and postcode.
    Result<Contact> proposal(qint64 party) const;
    Result<Contact> load(qint64 id) const;
    Status check(const Contact& c, bool isNew) const;
    // Checks and writes in one transaction; a main contact takes the mark
    // from the party's other contacts. A stored contact is written only
    // under `c.party`, the party it was read under (updateHeld), and only
    // that party's marks move. The party comes back.
    Result<qint64> save(const Contact& c, bool isNew) const;
    // The log text of a contact.
    QString describe(const Contact& c) const { return c.linkman; }

private:
    ContactKind m_kind;
};

// ---------------------------------------------------------- contact records

struct VisitKind {
    PartyLink link;
    QString table;                // crm_Visit
    QString contactTable;         // crm_Contact
    bool requireContact = true;   // "对方人员不能为空!"
    bool requireRemark = true;    // "联系记录不能为空!"
};
const VisitKind& clientVisitKind();

struct Visit {
    Held<qint64> id = 0;
    qint64 party = 0;
    Held<qint64> chance = 0, linkman = 0;
    QString kind, type, userId, remark;
    bool valid = false;
    QString nextContact;  // the party's next contact date, "yyyymmdd" or empty
};

const RecordTable<Visit>& visitColumns();

class VisitStore : public PartyRecordStore {
public:
    VisitStore(Database& db, UserContext user, VisitKind kind);
    const VisitKind& kind() const { return m_kind; }
    // The party's contacts: name and ID, in the database's order.
    Result<std::vector<std::pair<QString, qint64>>> contacts(qint64 party) const;
    Result<QStringList> lookup(const QString& column) const;  // t_Visit_Kind, t_Visit_Type
    // The party's next contact date.
    QString nextContact(qint64 party) const;
    Result<Visit> load(qint64 id) const;
    // `contactName` is the text of the chosen contact, empty without one.
    Status check(const Visit& v, const QString& contactName) const;
    // Checks and writes in one transaction with the party's stamps: the first
    // contact once, the last contact never earlier than it was, and the next
    // contact date as chosen. A stored record is written only under
    // `v.party`, as it was read, and its contact must be that party's
    // (holdContact). The party comes back.
    Result<qint64> save(const Visit& v, bool isNew, const QString& contactName) const;

private:
    VisitKind m_kind;
};

// ---------------------------------------------------------------- documents

struct DocumentKind {
    PartyLink link;
    QString table;  // crm_File
};
const DocumentKind& clientDocumentKind();

struct Document {
    Held<qint64> id = 0;
    qint64 party = 0;
    Held<qint64> chance = 0;
    QString path, name, type, remark;
};

const RecordTable<Document>& documentColumns();

class DocumentStore : public PartyRecordStore {
public:
    DocumentStore(Database& db, UserContext user, DocumentKind kind);
    const DocumentKind& kind() const { return m_kind; }
    Result<Document> load(qint64 id) const;
    // Path, name and type required; a new document's path not yet registered.
    Status check(const Document& d, bool isNew) const;
    // A stored document is written only under `d.party`, as it was read.
    Result<qint64> save(const Document& d, bool isNew) const;

private:
    DocumentKind m_kind;
};

} // namespace k7::clients
