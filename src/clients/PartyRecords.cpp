/*
 * Reads, checks and writes a party's contact persons, contact records and documents, each store
 * bound by its kind to one party table and one record table. All three build on PartyRecordStore,
 * which reads rows, finds the party's name for log lines and rereads a stored row's party key.
 * Each save runs check first, then opens a transaction and, inside it, either draws a new ID or
 * rereads the edited row's stored party, writes, and commits. Save returns the key of the party
 * the row belongs to. The client kinds are function-local statics, built on first call and then
 * shared.
 */
#include "clients/PartyRecords.h"

#include "admin/KeyDraw.h"
#include "core/KeyFilters.h"
#include "platform/database/KeyAllocator.h"

namespace k7::clients {

using admin::trimmed;

// The three client kinds below all embed this one link, so they point at the same party table and
// key column.
const PartyLink& clientLink()
{
    static const PartyLink link{QStringLiteral("crm_Client"), QStringLiteral("Client_ID"), QStringLiteral("Client_Name"),
                                QStringLiteral("] 客户名称["), QStringLiteral("CRM"), QStringLiteral("ClientChance")};
    return link;
}

const ContactKind& clientContactKind()
{
    static const ContactKind kind{clientLink(), QStringLiteral("crm_Contact"), QStringLiteral("客户联系人信息["),
                                  QStringLiteral("昵称:"), false, false, false, false};
    return kind;
}

const VisitKind& clientVisitKind()
{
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
    // Gives an empty name when the read fails or the party row is gone, so a log line is still
    // written, just without the name.
    auto rs = read(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_link.parentName, m_link.parentTable, m_link.parentColumn),
                   {party});
    return rs && !rs->empty() ? rs->text(0, 0) : QString();
}

Status PartyRecordStore::log(qint64 party, qint64 chance, const QString& action, const QString& label,
                             const QString& what) const
{
    // The text is label, then what, then the link's name label, the party's name and a closing
    // ']'. For example, label "A[", what "B" and name "C" give "A[B" + nameLabel + "C]". The
    // program id is chosen by the chance key.
    return writeLog(m_link.programFor(chance), QString::number(party), action,
                    label + what + m_link.nameLabel + partyName(party) + QLatin1Char(']'));
}

// An edit saves under the party the row already has, not the one the caller sent, so this returns
// the stored party column. A missing row gives missing. Chance is filled only when asked for and
// when the table has a Chance_ID column; otherwise *chance is left untouched.
Result<qint64> PartyRecordStore::reread(const QString& table, qint64 id, qint64* chance) const
{
    DbError e;
    Recordset rs;
    if (!db().select(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {id}, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    if (chance && rs.indexOf(QStringLiteral("Chance_ID")) >= 0)
        *chance = rs.value(0, QStringLiteral("Chance_ID")).toLongLong();
    return rs.value(0, m_link.parentColumn).toLongLong();
}

namespace {

// A key for a new record row, drawn inside the saving transaction.
Result<qint64> newId(Database& db, const QString& table)
{
    DbError e;
    // Drawn on the same Database the saving transaction is open on; a failure comes back as a
    // database error carrying the DbError.
    const auto id = KeyAllocator(db).nextKey(table, QStringLiteral("ID"), &e);
    if (!id)
        return StoreError::database(e);
    return *id;
}

} // namespace

// ---------------------------------------------------------------- contacts

ContactStore::ContactStore(Database& db, UserContext user, ContactKind kind)
    : PartyRecordStore(db, std::move(user), kind.link), m_kind(std::move(kind))
{
}

Result<Contact> ContactStore::proposal(qint64 party) const
{
    // Fills a new contact from the party's invoice address, phone and postcode. A read error
    // propagates; a party with no row still yields a contact with only the party set.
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
    auto rs = read(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(m_kind.table), {id});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    const Recordset& r = *rs;
    // Text of the single loaded row by column name.
    auto t = [&](const char* column) { return r.text(0, QString::fromLatin1(column)); };
    Contact c;
    c.id = id;
    c.party = r.value(0, link().parentColumn).toLongLong();
    c.linkman = t("Linkman");
    c.sex = r.integer(0, QStringLiteral("Sex"));
    c.name1 = t("Name1");
    // The column is named "Brithday"; save writes to the same name, so both lists must stay
    // matched.
    c.birthday = t("Brithday");
    c.dept = t("Dept");
    c.title = t("Title");
    c.telOffice = t("Tel_Office");
    c.telHouse = t("Tel_House");
    c.mailOffice = t("Mail_Office");
    c.mailPrivate = t("Mail_Private");
    c.address = t("Address");
    c.postcode = t("Postcode");
    c.oicq = t("OICQ");
    c.msn = t("MSN");
    // Any nonzero Flag marks the main contact.
    c.main = r.integer(0, QStringLiteral("Flag")) != 0;
    c.p1 = t("Contact_P1");
    c.p2 = t("Contact_P2");
    c.remark = t("Remark");
    return c;
}

Status ContactStore::check(const Contact& c, bool isNew) const
{
    // Rules run in order and the first failure wins, naming the column the dialog should focus.
    if (c.linkman.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系人不能不空!"), QStringLiteral("Linkman"));
    // Only 1 and 2 pass, so an unset sex (0) is refused.
    if (c.sex != 1 && c.sex != 2)
        return StoreError::refused(QStringLiteral("性别不能为空!"), QStringLiteral("Sex"));
    if (m_kind.requireName1 && c.name1.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("英文名不能不空!"), QStringLiteral("Name1"));
    if (m_kind.requireDept && c.dept.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("工作部门不能不空!"), QStringLiteral("Dept"));
    // The format is checked only when an office mail is given.
    if (!c.mailOffice.trimmed().isEmpty() && !core::IsValidEmail(c.mailOffice))
        return StoreError::refused(QStringLiteral("邮箱格式不正确!"), QStringLiteral("Mail_Office"));
    // Only new rows, and only when the kind asks for it. The match is on the trimmed name across
    // the whole table, not only this party's contacts; saved names are trimmed too, so the spacing
    // of input doesn't matter.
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
    if (Status s = check(c, isNew); !s)
        return s.error();
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    qint64 party = c.party;
    QString linkman = trimmed(c.linkman);
    // For an edit, the stored party replaces c.party. With nameFixed, the stored Linkman replaces
    // the typed one, so an edit cannot rename the contact.
    if (!isNew) {
        auto was = reread(m_kind.table, c.id);
        if (!was)
            return was.error();
        party = *was;
        if (m_kind.nameFixed) {
            auto stored = load(c.id);
            if (!stored)
                return stored.error();
            linkman = stored->linkman;
        }
    }
    // Clears Flag on every contact of the party before the row is written, in the same
    // transaction, so after the save this row is the party's only flagged contact.
    if (c.main && !db().exec(QStringLiteral("UPDATE %1 SET Flag = 0 WHERE %2 = ?").arg(m_kind.table, link().parentColumn),
                             {party}, &e))
        return StoreError::database(e);
    // Columns and values are matched by position: a column added here needs its value at the same
    // place below.
    const QStringList columns{
        QStringLiteral("Linkman"),    QStringLiteral("Sex"),        QStringLiteral("Name1"),      QStringLiteral("Brithday"),
        QStringLiteral("Dept"),       QStringLiteral("Title"),      QStringLiteral("Tel_Office"), QStringLiteral("Tel_House"),
        QStringLiteral("Mail_Office"), QStringLiteral("Mail_Private"), QStringLiteral("Address"), QStringLiteral("Postcode"),
        QStringLiteral("OICQ"),       QStringLiteral("MSN"),        QStringLiteral("Flag"),       QStringLiteral("Contact_P1"),
        QStringLiteral("Contact_P2"), QStringLiteral("Create_Date"), QStringLiteral("Create_User"), QStringLiteral("Remark")};
    QVariantList values{linkman,
                        c.sex,
                        trimmed(c.name1),
                        trimmed(c.birthday),
                        trimmed(c.dept),
                        trimmed(c.title),
                        trimmed(c.telOffice),
                        trimmed(c.telHouse),
                        trimmed(c.mailOffice),
                        trimmed(c.mailPrivate),
                        trimmed(c.address),
                        trimmed(c.postcode),
                        trimmed(c.oicq),
                        trimmed(c.msn),
                        c.main ? 1 : 0,
                        trimmed(c.p1),
                        trimmed(c.p2),
                        trimmed(user().today),
                        trimmed(user().userId),
                        trimmed(c.remark)};
    QString sql;
    if (isNew) {
        auto id = newId(db(), m_kind.table);
        if (!id)
            return id.error();
        // Prepending the party and then the ID makes the values start ID, party column, matching
        // the INSERT's column list. The 20 columns plus these two give 22 values, so 22
        // placeholders.
        values.prepend(party);
        values.prepend(*id);
        sql = QStringLiteral("INSERT INTO %1 (ID, %2, %3) VALUES (%4)")
                  .arg(m_kind.table, link().parentColumn, columns.join(QLatin1Char(',')),
                       QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        // Joining with " = ?, " and the format's own " = ?" gives "Linkman = ?, Sex = ?, …, Remark
        // = ?"; the ID appended next fills the WHERE.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(m_kind.table, columns.join(QStringLiteral(" = ?, ")));
        values << c.id;
    }
    // Commit is tried only when the statement succeeded; either failure comes back as a database
    // error.
    if (!db().exec(sql, values, &e) || !tx.commit(&e))
        return StoreError::database(e);
    return party;
}

// ---------------------------------------------------------- contact records

VisitStore::VisitStore(Database& db, UserContext user, VisitKind kind)
    : PartyRecordStore(db, std::move(user), kind.link), m_kind(std::move(kind))
{
}

Result<std::vector<std::pair<QString, qint64>>> VisitStore::contacts(qint64 party) const
{
    // Pairs of name and ID for the contact list, in the order the database returns them, since no
    // ORDER BY is given.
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
    // The column names both the column and its table: "Visit_Kind" reads t_Visit_Kind.
    return readColumn(QStringLiteral("SELECT %1 FROM t_%1").arg(column));
}

QString VisitStore::nextContact(qint64 party) const
{
    // The next contact date is kept on the party row (Date1), not on the record. Empty when the
    // read fails or the party row is gone.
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
    Visit v;
    v.id = id;
    v.party = rs->value(0, link().parentColumn).toLongLong();
    v.chance = rs->value(0, QStringLiteral("Chance_ID")).toLongLong();
    // The Linkman column holds the contact person's ID, not a name.
    v.linkman = rs->value(0, QStringLiteral("Linkman")).toLongLong();
    v.kind = rs->text(0, QStringLiteral("Visit_Kind"));
    v.type = rs->text(0, QStringLiteral("Visit_Type"));
    v.userId = rs->text(0, QStringLiteral("User_ID"));
    v.remark = rs->text(0, QStringLiteral("Remark"));
    // Only a Flag of exactly 1 counts as valid.
    v.valid = rs->integer(0, QStringLiteral("Flag")) == 1;
    v.nextContact = nextContact(v.party);
    return v;
}

Status VisitStore::check(const Visit& v, const QString& contactName) const
{
    // The typed name is checked only when the kind requires it. The ID check at the end runs
    // always, so without that flag a record with no contact is still refused, just after the way,
    // category and remark checks.
    if (m_kind.requireContact && contactName.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("对方人员不能为空!"), QStringLiteral("Linkman"));
    if (v.kind.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系方式不能为空!"), QStringLiteral("Visit_Kind"));
    if (v.type.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系类别不能不空!"), QStringLiteral("Visit_Type"));
    if (m_kind.requireRemark && v.remark.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("联系记录不能为空!"), QStringLiteral("Remark"));
    // Without a contact person there is nothing to point the record at.
    if (v.linkman == 0)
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
    qint64 party = v.party;
    // Order matches both statements' column lists: Linkman, Visit_Type, Visit_Kind, User_ID,
    // Remark, Flag. User_ID is written as given, not trimmed.
    const QVariantList texts{v.linkman, trimmed(v.type), trimmed(v.kind), v.userId, trimmed(v.remark), v.valid ? 1 : 0};
    if (isNew) {
        auto id = newId(db(), m_kind.table);
        if (!id)
            return id.error();
        // ID and party, then the six texts, then Chance_ID: nine values for nine placeholders.
        QVariantList values{*id, party};
        values += texts;
        values << v.chance;
        if (!db().exec(QStringLiteral("INSERT INTO %1 (ID, %2, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(m_kind.table, link().parentColumn),
                       values, &e))
            return StoreError::database(e);
    } else {
        // An edit keeps the record's party and chance as stored; only the six texts change.
        auto was = reread(m_kind.table, v.id);
        if (!was)
            return was.error();
        party = *was;
        QVariantList values = texts;
        values << v.id;
        if (!db().exec(QStringLiteral("UPDATE %1 SET Linkman = ?, Visit_Type = ?, Visit_Kind = ?, User_ID = ?, Remark = ?, "
                                      "Flag = ? WHERE ID = ?")
                           .arg(m_kind.table),
                       values, &e))
            return StoreError::database(e);
    }
    // The first contact is stamped once; the last one never goes back.
    const QString now = db().dialect().now();
    int rows = 0;
    // The party row is updated in the same transaction as the record. The dialect's now expression
    // is spliced into the SQL text, not bound. Date1 takes the next contact as given, so an empty
    // date clears it to an empty string.
    if (!db().exec(QStringLiteral("UPDATE %1 SET Date2 = CASE WHEN Date2 IS NULL THEN %2 ELSE Date2 END, "
                                  "Date3 = CASE WHEN Date3 IS NULL OR Date3 < %2 THEN %2 ELSE Date3 END, "
                                  "Date1 = ? WHERE %3 = ?")
                       .arg(link().parentTable, now, link().parentColumn),
                   {trimmed(v.nextContact), party}, &e, &rows))
        return StoreError::database(e);
    // No row touched means the party row is gone; returning here leaves the transaction
    // uncommitted.
    if (rows == 0)
        return StoreError::missing();
    if (!tx.commit(&e))
        return StoreError::database(e);
    return party;
}

// ---------------------------------------------------------------- documents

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
    Document d;
    d.id = id;
    d.party = rs->value(0, link().parentColumn).toLongLong();
    d.chance = rs->value(0, QStringLiteral("Chance_ID")).toLongLong();
    d.path = rs->text(0, QStringLiteral("File_Path"));
    d.name = rs->text(0, QStringLiteral("File_Name"));
    d.type = rs->text(0, QStringLiteral("File_Type"));
    d.remark = rs->text(0, QStringLiteral("Remark"));
    return d;
}

Status DocumentStore::check(const Document& d, bool isNew) const
{
    // Checks run in order, path first; the first failure names the column to focus.
    if (d.path.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件路径不能不空!"), QStringLiteral("File_Path"));
    if (d.name.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件名称不能不空!"), QStringLiteral("File_Name"));
    if (d.type.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("文件类型不能不空!"), QStringLiteral("File_Type"));
    // Only a new document's path is checked against the whole table; an edit may set any path.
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
    qint64 party = d.party;
    const QVariantList texts{trimmed(d.path), trimmed(d.name), trimmed(d.type), trimmed(d.remark)};
    if (isNew) {
        auto id = newId(db(), m_kind.table);
        if (!id)
            return id.error();
        // ID, create date, create user, party and chance, then the four texts: nine values in the
        // INSERT's column order.
        QVariantList values{*id, trimmed(user().today), trimmed(user().userId), party, d.chance};
        values += texts;
        if (!db().exec(QStringLiteral("INSERT INTO %1 (ID, Create_Date, Create_User, %2, Chance_ID, File_Path, File_Name, "
                                      "File_Type, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(m_kind.table, link().parentColumn),
                       values, &e))
            return StoreError::database(e);
    } else {
        auto was = reread(m_kind.table, d.id);
        if (!was)
            return was.error();
        party = *was;
        // An edit changes only path, name, type and remark; the party, chance and create stamps
        // stay as stored.
        QVariantList values = texts;
        values << d.id;
        if (!db().exec(QStringLiteral("UPDATE %1 SET File_Path = ?, File_Name = ?, File_Type = ?, Remark = ? WHERE ID = ?")
                           .arg(m_kind.table),
                       values, &e))
            return StoreError::database(e);
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    return party;
}

} // namespace k7::clients
