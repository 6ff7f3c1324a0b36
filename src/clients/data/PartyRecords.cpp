/*
 * Builds the client-table kinds as function-local statics and implements the stores that load,
 * check and save the contacts, contact records and documents kept under a party. Every save runs
 * the same sequence: check the input, open a transaction, get the stored record's key through
 * heldKey, judge the row against its column table, then either draw a new key and insert with the
 * party column stamped, or update through updateHeld restricted to the party the record was read
 * under, and commit. Any early return leaves the transaction uncommitted. The PartyRecordStore
 * helpers build the WHERE fragments, lock contacts and write log rows that name the party.
 */
#include "clients/data/PartyRecords.h"

#include "admin/data/KeyDraw.h"
#include "clients/data/PartyStore.h"
#include "core/KeyFilters.h"
#include "platform/database/KeyAllocator.h"

namespace k7::clients {

using admin::trimmed;

// Built once on the first call and returned by reference, so every kind below copies the same
// link. The name label opens with "] " because log() appends it right after the record's text,
// closing the bracket that the kind's log label opened.
const PartyLink& clientLink()
{
    static const PartyLink link{QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), QStringLiteral("Client_Name"),
                                QStringLiteral("] 客户名称["), QStringLiteral("CRM"), QStringLiteral("ClientChance")};
    return link;
}

const ContactKind& clientContactKind()
{
    // The four flags follow ContactKind's order (requireName1, requireDept, uniqueName,
    // nameFixed), so a client contact needs no second name or department, need not have a unique
    // name, and may be renamed.
    static const ContactKind kind{clientLink(), QStringLiteral("crm_Contact"), QStringLiteral("客户联系人信息["),
                                  QStringLiteral("昵称:"), false, false, false, false};
    return kind;
}

const VisitKind& clientVisitKind()
{
    // Both flags are true, so a client contact record needs a chosen contact name and a non-empty
    // remark.
    static const VisitKind kind{clientLink(), QStringLiteral("crm_Visit"), QStringLiteral("crm_Contact"), true, true};
    return kind;
}

const DocumentKind& clientDocumentKind()
{
    static const DocumentKind kind{clientLink(), QStringLiteral("crm_File")};
    return kind;
}

// ------------------------------------------------------------------ common

QString PartyRecordStore::partyName(qint64 party) const
{
    // A failed read and a missing party both give an empty name, so a log row is still written
    // without it.
    auto rs = read(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_link.parentName, m_link.parentTable, m_link.parentColumn),
                   {party});
    return rs && !rs->empty() ? rs->text(0, 0) : QString();
}

Status PartyRecordStore::log(qint64 party, qint64 chance, const QString& action, const QString& label,
                             const QString& what) const
{
    // The row is keyed by the party number as text. With a record text of "A", the label
    // "客户联系人信息[" and a party named "B", the text reads 客户联系人信息[A] 客户名称[B]. A chance above 0 logs
    // under ClientChance; any other chance logs under CRM.
    return writeLog(m_link.programFor(chance), QString::number(party), action,
                    label + what + m_link.nameLabel + partyName(party) + QLatin1Char(']'));
}

Status PartyRecordStore::updateHeld(const QString& table, qint64 id, const SqlFragment& update) const
{
    const Status written = writeHeld(update);
    // Success, or any error other than Changed, passes straight through. Only Changed (nothing
    // written) needs the row looked up by ID alone to tell its cause.
    if (written || written.error().kind != StoreError::Kind::Changed)
        return written;
    // Nothing written: gone, or the number names another party's record now.
    auto there = read(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(table), {id});
    if (!there)
        return there.error();
    // A row found by ID alone exists under another party, so Changed stands; no row at all means
    // the record is gone.
    return there->empty() ? Status(StoreError::missing()) : written;
}

SqlFragment PartyRecordStore::underParty(qint64 party) const
{
    // The fragment starts with " AND ", so it can only follow a WHERE clause that already has a
    // condition.
    return SqlFragment(QStringLiteral(" AND %1 = ?").arg(m_link.parentColumn), {party});
}

SqlFragment PartyRecordStore::heldRow(qint64 id, qint64 party) const
{
    return SqlFragment(QStringLiteral("ID = ?"), {id}) + underParty(party);
}

Status PartyRecordStore::holdContact(const QString& contactTable, qint64 contact, qint64 party) const
{
    // The dialect's row lock holds the contact until the save commits. A contact that is gone or
    // belongs to another party gives Changed, not Missing, because the caller's choice no longer
    // holds.
    auto rs = read(QStringLiteral("SELECT ID FROM %1 WHERE ID = ? AND %2 = ?").arg(contactTable, m_link.parentColumn) +
                       db().dialect().forUpdate(),
                   {contact, party});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::changed();
    return ok();
}

Result<qint64> PartyRecordStore::newKeyUnder(const QString& table, const QString& parentTable, const QString& parentColumn,
                                             qint64 parent, bool hold) const
{
    // The parent row is checked, and optionally locked, before any key is drawn, so a missing
    // parent returns Missing without touching the allocator.
    auto rs = read(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(parentTable, parentColumn) +
                       (hold ? db().dialect().forUpdate() : QString()),
                   {parent});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    DbError e;
    // Never a number given before: records of a deleted one still name it.
    const auto id = KeyAllocator(db()).nextKey(table, QStringLiteral("ID"), &e);
    if (!id)
        return StoreError::database(e);
    return *id;
}

Status PartyRecordStore::writeInTransaction(const std::function<Status()>& write) const
{
    DbError e;
    // If `write` fails or the commit fails, the transaction is never committed, and the error from
    // the failing step is returned.
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    if (Status s = write(); !s)
        return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

Status PartyRecordStore::write(const SqlFragment& statement) const
{
    DbError e;
    // A failed exec is reported as a database error that carries the driver's DbError.
    if (!db().exec(statement.text, statement.params, &e))
        return StoreError::database(e);
    return ok();
}

namespace {

// A key for a new record row, drawn inside the saving transaction.
Result<qint64> newId(Database& db, const QString& table)
{
    // Unlike newKeyUnder, this does not check for a parent row. The savers call it only after the
    // row has been judged, so a refused row draws no key.
    DbError e;
    const auto id = KeyAllocator(db).nextKey(table, QStringLiteral("ID"), &e);
    if (!id)
        return StoreError::database(e);
    return *id;
}

} // namespace

// ---------------------------------------------------------------- contacts

const RecordTable<Contact>& contactColumns()
{
    // Columns with no named() caption, such as Flag, which maps to `main`, have no display name.
    // Postcode accepts at most six characters, and they must be digits.
    static const RecordTable<Contact> t(QStringLiteral("crm_Contact"), {
        col(&Contact::id, "ID", Integer()).key(),
        col(&Contact::linkman, "Linkman", Text(30)).named(u"联系人"),
        col(&Contact::sex, "Sex", Integer(NumberRange::smallInt())).named(u"性别"),
        col(&Contact::name1, "Name1", Text(30)).named(u"昵称"),
        col(&Contact::birthday, "Brithday", Date()).named(u"生日"),
        col(&Contact::dept, "Dept", Text(30)).named(u"工作部门"),
        col(&Contact::title, "Title", Text(30)).named(u"职位"),
        col(&Contact::telOffice, "Tel_Office", Text(30)).named(u"公司电话"),
        col(&Contact::telHouse, "Tel_House", Text(30)).named(u"移动电话"),
        col(&Contact::mailOffice, "Mail_Office", Text(50)).named(u"公司邮件"),
        col(&Contact::mailPrivate, "Mail_Private", Text(50)).named(u"其他"),
        col(&Contact::address, "Address", Text(100)).named(u"地址"),
        col(&Contact::postcode, "Postcode", Digits(Text(6))).named(u"邮编"),
        col(&Contact::oicq, "OICQ", Text(20)).named(u"OICQ"),
        col(&Contact::msn, "MSN", Text(50)).named(u"MSN"),
        col(&Contact::main, "Flag", Flag()),
        col(&Contact::p1, "Contact_P1", Text(20)).named(u"自定义项目1"),
        col(&Contact::p2, "Contact_P2", Text(20)).named(u"自定义项目2"),
        col(&Contact::remark, "Remark", Text(200)).named(u"备注"),
    });
    return t;
}

ContactStore::ContactStore(Database& db, UserContext user, ContactKind kind)
    : PartyRecordStore(db, std::move(user), kind.link), m_kind(std::move(kind))
{
}

Result<Contact> ContactStore::proposal(qint64 party) const
{
    // A party that is gone yields a contact that has only its party set, with no error. The
    // address comes from the party's Add_Invoice column.
    auto rs = read(QStringLiteral("SELECT Add_Invoice, Tel, PostCode FROM %1 WHERE %2 = ?").arg(link().parentTable, link().parentColumn),
                   {party});
    if (!rs)
        return rs.error();
    Contact c;
    c.party = party;
    if (!rs->empty()) {
        c.address = rs->text(0, 0);
        c.telOffice = rs->text(0, 1);
        c.postcode = rs->text(0, 2);
    }
    return c;
}

Result<Contact> ContactStore::load(qint64 id) const
{
    // The party is read from the row by the link's party column, which is not among
    // contactColumns, so the stored contact keeps the party it was found under.
    auto rs = read(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(m_kind.table), {id});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    Contact c = contactColumns().read(*rs, 0);
    c.id = id;
    c.party = rs->value(0, link().parentColumn).toLongLong();
    return c;
}

Status ContactStore::check(const Contact& c, bool isNew) const
{
    // The checks run in this order and the first failure is returned, so a blank name hides every
    // later problem.
    if (c.linkman.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系人不能不空!"), QStringLiteral("Linkman"));
    // A stored sex that cannot be read is its column's to keep or refuse.
    if (c.sex.isHeld() && *c.sex != 1 && *c.sex != 2)
        return StoreError::refused(QStringLiteral("性别不能为空!"), QStringLiteral("Sex"));
    if (m_kind.requireName1 && c.name1.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("英文名不能不空!"), QStringLiteral("Name1"));
    if (m_kind.requireDept && c.dept.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("工作部门不能不空!"), QStringLiteral("Dept"));
    // The address is checked only when one is given; an empty office mail passes.
    if (!c.mailOffice.trimmed().isEmpty() && !core::IsValidEmail(c.mailOffice))
        return StoreError::refused(QStringLiteral("邮箱格式不正确!"), QStringLiteral("Mail_Office"));
    // Only a new contact is checked, and only when the kind asks for it. The trimmed name is
    // compared for equality with every stored Linkman of the table, whichever party it belongs to.
    if (isNew && m_kind.uniqueName) {
        auto rs = read(QStringLiteral("SELECT 1 FROM %1 WHERE Linkman = ?").arg(m_kind.table), {c.linkman.trimmed()});
        if (!rs)
            return rs.error();
        if (!rs->empty())
            return StoreError::refused(QStringLiteral("该联系人已经存在!"), QStringLiteral("Linkman"));
    }
    return ok();
}

Result<qint64> ContactStore::save(const Contact& c, bool isNew) const
{
    // The check runs before the transaction opens, so a refused contact never starts one.
    if (Status s = check(c, isNew); !s)
        return s.error();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // A stored contact stays with the party the window read it under.
    const qint64 party = c.party;
    QString linkman = trimmed(c.linkman);
    // A new one draws its key below; a stored one's must be read.
    const auto key = isNew ? Result<qint64>(qint64(0)) : heldKey(c.id);
    if (!key)
        return key.error();
    qint64 id = *key;
    // With nameFixed, the name stored under this party replaces the typed one, so a rename is
    // dropped rather than refused.
    if (!isNew && m_kind.nameFixed) {
        const SqlFragment where = heldRow(id, party);
        auto stored = read(QStringLiteral("SELECT Linkman FROM %1 WHERE ").arg(m_kind.table) + where.text, where.params);
        if (!stored)
            return stored.error();
        // None: the held update below refuses.
        if (!stored->empty())
            linkman = stored->text(0, 0);
    }
    // The row is a copy, so the forced name and the new key never reach the caller's contact.
    Contact row = c;
    row.linkman = linkman;
    // Every save stamps the contact as made now, by this user.
    std::vector<ColumnValue> stamp{{QStringLiteral("Create_Date"), trimmed(user().today)},
                                   {QStringLiteral("Create_User"), trimmed(user().userId)}};
    // The second name is labelled as the kind labels it.
    QString name1 = m_kind.name1Caption;
    // A caption such as "英文名:*" becomes "英文名", so refusals from the Name1 column read the kind's
    // label without its marks.
    name1.remove(QLatin1Char('*')).remove(QLatin1Char(':'));
    const RecordTable<Contact> table = contactColumns().in(m_kind.table).named(QStringLiteral("Name1"), name1);
    // A new contact holds nothing yet; a stored one keeps what it holds unchanged.
    const auto judged = isNew ? table.judge(row) : table.judge(row, db(), heldRow(id, party));
    if (!judged)
        return judged.error();
    if (isNew) {
        // The key is drawn only after judging succeeds, so a refused row draws no key.
        auto drawn = newId(db(), m_kind.table);
        if (!drawn)
            return drawn.error();
        id = *drawn;
        row.id = id;
        // The party column is stamped only on insert. An update never writes it, so a stored
        // contact cannot move to another party.
        stamp.push_back({link().parentColumn, party});
        if (Status s = write(judged->insert(user(), stamp)); !s)
            return s.error();
    } else if (Status s = updateHeld(m_kind.table, id, judged->update(user(), stamp) + underParty(party)); !s) {
        return s.error();
    }
    // The main mark leaves the party's other contacts, once this one is written.
    if (c.main && !db().exec(QStringLiteral("UPDATE %1 SET Flag = 0 WHERE %2 = ? AND ID <> ?").arg(m_kind.table, link().parentColumn),
                             {party, id}, &e))
        return StoreError::database(e);
    // The update that clears the other contacts' main marks commits together with the contact, so
    // the marks never change unless the contact is written.
    if (!tx.commit(&e))
        return StoreError::database(e);
    // The party, not the contact's key, is returned, even for a new contact.
    return party;
}

// ---------------------------------------------------------- contact records

const RecordTable<Visit>& visitColumns()
{
    static const RecordTable<Visit> t(QStringLiteral("crm_Visit"), {
        col(&Visit::id, "ID", Integer()).key(),
        col(&Visit::chance, "Chance_ID", Integer()).insertOnly(),
        col(&Visit::linkman, "Linkman", Integer()).named(u"对方人员"),
        col(&Visit::type, "Visit_Type", Text(20)).named(u"联系类别"),
        col(&Visit::kind, "Visit_Kind", Text(20)).named(u"联系方式"),
        col(&Visit::userId, "User_ID", Text(20)).named(u"我方人员"),
        col(&Visit::remark, "Remark", Text(500)).named(u"联系记录"),
        col(&Visit::valid, "Flag", Flag()),
    });
    return t;
}

VisitStore::VisitStore(Database& db, UserContext user, VisitKind kind)
    : PartyRecordStore(db, std::move(user), kind.link), m_kind(std::move(kind))
{
}

Result<std::vector<std::pair<QString, qint64>>> VisitStore::contacts(qint64 party) const
{
    // Each pair is the contact's name and its ID as read; an empty list means the party has no
    // contacts.
    auto rs = read(QStringLiteral("SELECT Linkman, ID FROM %1 WHERE %2 = ?").arg(m_kind.contactTable, link().parentColumn), {party});
    if (!rs)
        return rs.error();
    std::vector<std::pair<QString, qint64>> out;
    for (int i = 0; i < rs->size(); ++i)
        out.emplace_back(rs->text(i, 0), rs->value(i, 1).toLongLong());
    return out;
}

Result<QStringList> VisitStore::lookup(const QString& column) const
{
    // The column name is placed into the SQL text twice: lookup("Visit_Kind") runs SELECT
    // Visit_Kind FROM t_Visit_Kind.
    return readColumn(QStringLiteral("SELECT %1 FROM t_%1").arg(column));
}

QString VisitStore::nextContact(qint64 party) const
{
    // A failed read and a missing party both give an empty date, the same as a party with no date
    // set.
    auto rs = read(QStringLiteral("SELECT Date1 FROM %1 WHERE %2 = ?").arg(link().parentTable, link().parentColumn), {party});
    return rs && !rs->empty() ? rs->text(0, 0) : QString();
}

Result<Visit> VisitStore::load(qint64 id) const
{
    auto rs = read(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(m_kind.table), {id});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    Visit v = visitColumns().read(*rs, 0);
    v.id = id;
    v.party = rs->value(0, link().parentColumn).toLongLong();
    // Each load also reads the party's current next contact date, so it shows the party's date as
    // it is now, not as it was when the record was written.
    v.nextContact = nextContact(v.party);
    return v;
}

Status VisitStore::check(const Visit& v, const QString& contactName) const
{
    // The contact's name and its ID are checked separately: the name is required only when the
    // kind asks for it, but a held ID of 0 is refused in every case.
    if (m_kind.requireContact && contactName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("对方人员不能为空!"), QStringLiteral("Linkman"));
    if (v.kind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系方式不能为空!"), QStringLiteral("Visit_Kind"));
    if (v.type.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系类别不能不空!"), QStringLiteral("Visit_Type"));
    if (m_kind.requireRemark && v.remark.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系记录不能为空!"), QStringLiteral("Remark"));
    // Without a contact person there is nothing to point the record at.
    if (v.linkman == Held<qint64>(0))
        return StoreError::refused(QStringLiteral("对方人员不能为空!"), QStringLiteral("Linkman"));
    return ok();
}

Result<qint64> VisitStore::save(const Visit& v, bool isNew, const QString& contactName) const
{
    if (Status s = check(v, contactName); !s)
        return s.error();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // A stored record stays with the party the window read it under, and
    // names a contact of that party (one that cannot be read is kept as
    // stored, as its column's check lets it).
    const qint64 party = v.party;
    // The contact is locked before the key is read or the row judged. A contact that cannot be
    // read (not held) skips the lock.
    if (v.linkman.isHeld())
        if (Status s = holdContact(m_kind.contactTable, *v.linkman, party); !s)
            return s.error();
    // A new one draws its key below; a stored one's must be read.
    const auto key = isNew ? Result<qint64>(qint64(0)) : heldKey(v.id);
    if (!key)
        return key.error();
    qint64 id = *key;
    const RecordTable<Visit> table = visitColumns().in(m_kind.table);
    Visit row = v;  // a new one takes its key below
    // A new record is judged on its own; a stored one is judged against its row as held under the
    // party.
    const auto judged = isNew ? table.judge(row) : table.judge(row, db(), heldRow(id, party));
    if (!judged)
        return judged.error();
    // The party's next contact date: a day, or the one it holds unchanged.
    StoredOnce parentRow(db(), link().parentTable, {QStringLiteral("Date1")},
                         SqlFragment(link().parentColumn + QStringLiteral(" = ?"), {party}));
    // The date is checked against the party row before anything is written, so a refused date
    // leaves the record untouched.
    if (Status s = parentRow.check(QStringLiteral("Date1"), Date(), v.nextContact, PartyStore::kNextContact); !s)
        return s.error();
    if (isNew) {
        auto drawn = newId(db(), m_kind.table);
        if (!drawn)
            return drawn.error();
        row.id = *drawn;
        if (Status s = write(judged->insert(user(), {{link().parentColumn, party}})); !s)
            return s.error();
    } else if (Status s = updateHeld(m_kind.table, id, judged->update(user()) + underParty(party)); !s) {
        return s.error();
    }
    // The first contact is stamped once; the last one never goes back.
    const QString now = db().dialect().now();
    int rows = 0;
    // Date2 is set to the current time only when it is empty (the first contact). Date3 moves up
    // to the current time and is never lowered: a stored Date3 later than the current time stays.
    // Date1 takes the bound next contact date.
    if (!db().exec(QStringLiteral("UPDATE %1 SET Date2 = CASE WHEN Date2 IS NULL THEN %2 ELSE Date2 END, "
                                  "Date3 = CASE WHEN Date3 IS NULL OR Date3 < %2 THEN %2 ELSE Date3 END, "
                                  "Date1 = ? WHERE %3 = ?")
                       .arg(link().parentTable, now, link().parentColumn),
                   {parentRow.bound(QStringLiteral("Date1"), Date(), v.nextContact), party}, &e, &rows))
        return StoreError::database(e);
    // No party row updated means the party is gone. Returning Missing without committing leaves
    // the record's insert or update uncommitted as well.
    if (rows == 0)
        return StoreError::missing();
    if (!tx.commit(&e))
        return StoreError::database(e);
    return party;
}

// ---------------------------------------------------------------- documents

const RecordTable<Document>& documentColumns()
{
    // Chance_ID is insert-only, so a stored document keeps the opportunity it was created under.
    static const RecordTable<Document> t(QStringLiteral("crm_File"), {
        col(&Document::id, "ID", Integer()).key(),
        col(&Document::chance, "Chance_ID", Integer()).insertOnly(),
        col(&Document::path, "File_Path", Text(255)).named(u"文件路径"),
        col(&Document::name, "File_Name", Text(100)).named(u"文件名称"),
        col(&Document::type, "File_Type", Text(50)).named(u"文件类型"),
        col(&Document::remark, "Remark", Text(200)).named(u"文件说明"),
    });
    return t;
}

DocumentStore::DocumentStore(Database& db, UserContext user, DocumentKind kind)
    : PartyRecordStore(db, std::move(user), kind.link), m_kind(std::move(kind))
{
}

Result<Document> DocumentStore::load(qint64 id) const
{
    auto rs = read(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(m_kind.table), {id});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    Document d = documentColumns().read(*rs, 0);
    d.id = id;
    d.party = rs->value(0, link().parentColumn).toLongLong();
    return d;
}

Status DocumentStore::check(const Document& d, bool isNew) const
{
    // The path is checked for uniqueness only on a new document, on its trimmed text, across the
    // whole table.
    if (d.path.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件路径不能不空!"), QStringLiteral("File_Path"));
    if (d.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件名称不能不空!"), QStringLiteral("File_Name"));
    if (d.type.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件类型不能不空!"), QStringLiteral("File_Type"));
    if (isNew) {
        auto rs = read(QStringLiteral("SELECT 1 FROM %1 WHERE File_Path = ?").arg(m_kind.table), {d.path.trimmed()});
        if (!rs)
            return rs.error();
        if (!rs->empty())
            return StoreError::refused(QStringLiteral("该文件已经存在!"), QStringLiteral("File_Path"));
    }
    return ok();
}

Result<qint64> DocumentStore::save(const Document& d, bool isNew) const
{
    if (Status s = check(d, isNew); !s)
        return s.error();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // A stored document stays with the party the window read it under.
    const qint64 party = d.party;
    const RecordTable<Document> table = documentColumns().in(m_kind.table);
    Document row = d;  // a new one takes its key below
    // A new one draws its key below; a stored one's must be read.
    const auto key = isNew ? Result<qint64>(qint64(0)) : heldKey(d.id);
    if (!key)
        return key.error();
    qint64 id = *key;
    const auto judged = isNew ? table.judge(row) : table.judge(row, db(), heldRow(id, party));
    if (!judged)
        return judged.error();
    if (isNew) {
        auto drawn = newId(db(), m_kind.table);
        if (!drawn)
            return drawn.error();
        row.id = *drawn;
        // Creation date and user are stamped only on insert. Contacts, by contrast, stamp them on
        // every save.
        if (Status s = write(judged->insert(user(), {{QStringLiteral("Create_Date"), trimmed(user().today)},
                                                     {QStringLiteral("Create_User"), trimmed(user().userId)},
                                                     {link().parentColumn, party}}));
            !s)
            return s.error();
    } else if (Status s = updateHeld(m_kind.table, id, judged->update(user()) + underParty(party)); !s) {
        return s.error();
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    // As with the other stores, the party is returned, not the document's key.
    return party;
}

} // namespace k7::clients
