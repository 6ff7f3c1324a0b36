#include "clients/data/PartyStore.h"

#include "admin/data/CompanyStore.h"
#include "admin/data/KeyDraw.h"
#include "core/KeyFilters.h"
#include "core/MarkedRows.h"
#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"

#include <QDateTime>

namespace k7::clients {

const PartyKind& clientKind()
{
    static const PartyKind kind{
        QStringLiteral("crm_Client"),
        QStringLiteral("Client_ID"),
        QStringLiteral("Client"),
        QStringLiteral("crm_Client_Change"),
        QStringLiteral("Security_Client"),
        QStringLiteral("Flag_Client"),
        {QStringLiteral("Client_Level"), QStringLiteral("Client_Source"), QStringLiteral("Client_Type"),
         QStringLiteral("Client_Trade"), QStringLiteral("Client_Area"), QStringLiteral("Client_Kind"),
         QStringLiteral("Client_P1"), QStringLiteral("Client_P2")},
        QStringLiteral("Client"),
        QStringLiteral("客户信息"),
        QStringLiteral("客户名称不能不空!"),
        QStringLiteral("客户名称长度不能小于"),
        QStringLiteral("该客户已经存在!"),
        QStringLiteral("客户"),
    };
    return kind;
}

namespace {

QString shownTime(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty())
        return QString();
    const QDateTime t = v.toDateTime();
    return t.isValid() ? fmt::dateTimeMinutes(t) : v.toString();
}

} // namespace

PartyStore::PartyStore(Database& db, UserContext user, PartyKind kind) : Store(db, std::move(user)), m_kind(std::move(kind))
{
    // The widths as the client and vendor tables declare them.
    const auto text = [](const QString& column, int width, const QString& caption) {
        return TypedText{column, Text(width), caption};
    };
    m_typed = {
        text(m_kind.nameColumn(), 100, m_kind.noun + QStringLiteral("名称")),
        text(QStringLiteral("Add_Register"), 200, QStringLiteral("注册地址")),
        text(QStringLiteral("Add_Invoice"), 200, QStringLiteral("经营地址")),
        text(m_kind.groupColumn(), 30, m_kind.noun + QStringLiteral("集团")),
        {QStringLiteral("PostCode"), Digits(Text(6)), QStringLiteral("邮政编码")},
        text(QStringLiteral("Web"), 30, QStringLiteral("公司网站")),
        text(QStringLiteral("Corporation"), 30, QStringLiteral("法人代表")),
        text(QStringLiteral("Mail"), 30, QStringLiteral("电子邮件")),
        text(QStringLiteral("Tel"), 30, QStringLiteral("电话号码")),
        text(QStringLiteral("Fax"), 30, QStringLiteral("传真号码")),
        text(QStringLiteral("Account_ID"), 50, QStringLiteral("公司帐号")),
        text(QStringLiteral("Account_Name"), 50, QStringLiteral("开户名称")),
        text(QStringLiteral("Bank_Name"), 30, QStringLiteral("开户银行")),
        text(QStringLiteral("Business_Licence"), 30, QStringLiteral("营业执照")),
        text(QStringLiteral("Tax_NO"), 30, QStringLiteral("税务登记号")),
        {m_kind.customColumn(3), RawText(20), QStringLiteral("自定义项目3")},
        {m_kind.customColumn(4), RawText(20), QStringLiteral("自定义项目4")},
        text(QStringLiteral("Remark"), 500, QStringLiteral("备注")),
    };
}

const PartyStore::TypedText* PartyStore::typedColumn(const QString& column) const
{
    for (const TypedText& t : m_typed)
        if (t.column == column)
            return &t;
    return nullptr;
}

void PartyStore::setCaption(const QString& column, const QString& caption)
{
    for (TypedText& t : m_typed)
        if (t.column == column)
            t.caption = caption;
}

Result<QStringList> PartyStore::lookup(const QString& column) const
{
    // Names come from the kind, never from a user.
    return readColumn(QStringLiteral("SELECT %1 FROM t_%1").arg(column));
}

Result<QStringList> PartyStore::companies() const
{
    return readColumn(QStringLiteral("SELECT Company_ID FROM m_Company"));
}

Result<std::vector<NumberedEntry>> PartyStore::provinces() const
{
    auto rs = read(QStringLiteral("SELECT Province_Name, Province FROM m_Province"));
    if (!rs)
        return rs.error();
    std::vector<NumberedEntry> out;
    for (int i = 0; i < rs->size(); ++i)
        out.emplace_back(rs->text(i, 0), rs->value(i, 1).toInt());
    return out;
}

Result<std::vector<NumberedEntry>> PartyStore::cities(std::optional<int> province) const
{
    auto rs = province ? read(QStringLiteral("SELECT City_Name, City FROM m_City WHERE Province = ?"), {*province})
                       : read(QStringLiteral("SELECT City_Name, City FROM m_City"));
    if (!rs)
        return rs.error();
    std::vector<NumberedEntry> out;
    for (int i = 0; i < rs->size(); ++i)
        out.emplace_back(rs->text(i, 0), rs->value(i, 1).toInt());
    return out;
}

Result<Party> PartyStore::load(qint64 id) const
{
    auto rs = read(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_kind.table, m_kind.keyColumn), {id});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    Party p;
    p.id = id;
    QStringList columns{QStringLiteral("Company_ID"), QStringLiteral("Create_User"), QStringLiteral("Date1")};
    for (const TypedText& t : m_typed)
        columns << t.column;
    columns << m_kind.lists;
    for (const QString& c : columns)
        p.text.insert(c, rs->text(0, c));
    p.province = rs->integer(0, QStringLiteral("Province"));
    p.city = rs->integer(0, QStringLiteral("City"));
    p.active = rs->flag(0, QStringLiteral("Is_Active"));
    p.fact = rs->flag(0, QStringLiteral("Fact"));
    p.createDate = rs->text(0, QStringLiteral("Create_Date"));
    p.firstContact = shownTime(rs->value(0, QStringLiteral("Date2")));
    p.lastContact = shownTime(rs->value(0, QStringLiteral("Date3")));
    const QVariant logo = rs->value(0, QStringLiteral("IconFile"));
    p.logoType = rs->text(0, QStringLiteral("IconFileType"));
    if (!p.logoType.isEmpty() && !logo.isNull())
        p.logo = logo.toByteArray();
    return p;
}

Status PartyStore::check(const Party& p, bool isNew, int nameLength) const
{
    const QString name = p.value(m_kind.nameColumn()).trimmed();
    if (name.isEmpty())
        return StoreError::refused(m_kind.nameEmpty, m_kind.nameColumn());
    if (name.size() < nameLength)
        return StoreError::refused(m_kind.nameShort + QString::number(nameLength) + QLatin1Char('!'),
                                   m_kind.nameColumn());
    if (p.value(QStringLiteral("Company_ID")).isEmpty())
        return StoreError::refused(QStringLiteral("所属公司不能为空!"), QStringLiteral("Company_ID"));
    const QString mail = p.value(QStringLiteral("Mail"));
    if (!mail.trimmed().isEmpty() && !core::IsValidEmail(mail))
        return StoreError::refused(QStringLiteral("邮箱格式不正确!"), QStringLiteral("Mail"));
    // Only a new row is tested: a stored one keeps or takes any name.
    if (!isNew)
        return ok();
    auto rs = read(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_kind.table, m_kind.nameColumn()), {name});
    if (!rs)
        return rs.error();
    if (!rs->empty())
        return StoreError::refused(m_kind.nameTaken, m_kind.nameColumn());
    return ok();
}

Result<KeptValues> PartyStore::checkColumns(const Party& p, bool isNew) const
{
    // What the row holds unchanged was not typed now; a new row holds nothing yet.
    QStringList columns{QStringLiteral("Date1")};
    for (const TypedText& t : m_typed)
        columns << t.column;
    StoredOnce stored(db(), m_kind.table, columns,
                      isNew ? SqlFragment() : SqlFragment(m_kind.keyColumn + QStringLiteral(" = ?"), {p.id}));
    for (const TypedText& t : m_typed)
        if (Status s = stored.check(t.column, t.type, p.value(t.column), t.caption); !s)
            return s.error();
    if (Status s = stored.check(QStringLiteral("Date1"), Date(), p.value(QStringLiteral("Date1")), kNextContact); !s)
        return s.error();
    return stored.kept();
}

Result<qint64> PartyStore::save(const Party& p, bool isNew, const std::optional<QByteArray>& logo,
                                const Details& details) const
{
    QString logoTypeText;
    if (logo && !logo->isEmpty()) {
        auto t = admin::CompanyStore::logoType(*logo);
        if (!t)
            return t.error();
        logoTypeText = *t;
    }
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    qint64 key = p.id;
    QString hadOwner;
    if (isNew) {
        const auto next = KeyAllocator(db()).nextKey(m_kind.table, m_kind.keyColumn, &e);
        if (!next)
            return StoreError::database(e);
        key = *next;
    } else {
        auto had = lockedOwner(key);
        if (!had)
            return had.error();
        hadOwner = *had;
    }
    const Result<KeptValues> judged = checkColumns(p, isNew);
    if (!judged)
        return judged.error();

    QStringList names;
    QVariantList values;
    auto put = [&](const QString& column, const QVariant& v) {
        names << column;
        values << v;
    };
    for (const TypedText& t : m_typed)
        put(t.column, judged->bound(t.column, t.type, p.value(t.column)));
    for (const QString& column : m_kind.lists)
        put(column, p.value(column));
    put(QStringLiteral("Company_ID"), p.value(QStringLiteral("Company_ID")));
    const QString owner = admin::trimmed(p.value(QStringLiteral("Create_User")));
    put(QStringLiteral("Create_User"), owner);
    put(QStringLiteral("Date1"), judged->bound(QStringLiteral("Date1"), Date(), p.value(QStringLiteral("Date1"))));
    // An unread number nobody replaced stays as the row holds it.
    if (p.province.isHeld())
        put(QStringLiteral("Province"), *p.province);
    if (p.city.isHeld())
        put(QStringLiteral("City"), *p.city);
    put(QStringLiteral("Is_Active"), p.active ? 1 : 0);
    put(QStringLiteral("Fact"), p.fact ? 1 : 0);
    if (logo) {
        put(QStringLiteral("IconFileType"), logo->isEmpty() ? QStringLiteral("") : logoTypeText);
        put(QStringLiteral("IconFile"), logo->isEmpty() ? QVariant(QByteArray("")) : QVariant(*logo));
    }
    QString sql;
    if (isNew) {
        names.prepend(QStringLiteral("Create_Date"));
        values.prepend(user().today);
        names.prepend(m_kind.keyColumn);
        values.prepend(key);
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_kind.table, names.join(QLatin1Char(',')),
                       QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_kind.table, sets.join(QLatin1Char(',')), m_kind.keyColumn);
        values << key;
    }
    if (!db().exec(sql, values, &e))
        return StoreError::database(e);
    if (details) {
        if (Status s = details(db(), key); !s)
            return s.error();
    }
    // Against the owner the row had, not the one the dialog loaded: another
    // user may have handed the record over meanwhile.
    if (isNew || owner != hadOwner) {
        if (Status s = writeOwner(key, hadOwner, owner, user().today); !s)
            return s.error();
    }
    if (!tx.commit(&e))
        return StoreError::database(e);
    return key;
}

Status PartyStore::writeOwner(qint64 key, const QString& oldOwner, const QString& owner, const QString& date,
                              const QString& remark) const
{
    DbError e;
    if (!db().exec(QStringLiteral("INSERT INTO %1 (%2, User_1, User_2, Change_Date, Remark) VALUES (?, ?, ?, ?, ?)")
                       .arg(m_kind.changeTable, m_kind.keyColumn),
                   {key, oldOwner, owner, date, remark}, &e))
        return StoreError::database(e);
    // A grant only for an owner who does not see every row and holds none yet.
    if (!db().exec(QStringLiteral("INSERT INTO %1 (User_ID, %2) SELECT User_ID, ? FROM sys_User "
                                  "WHERE User_ID = ? AND %3 = 0 AND NOT EXISTS "
                                  "(SELECT 1 FROM %1 WHERE User_ID = ? AND %2 = ?)")
                       .arg(m_kind.grantTable, m_kind.keyColumn, m_kind.allFlag),
                   {key, owner, owner, key}, &e))
        return StoreError::database(e);
    return ok();
}

Result<QString> PartyStore::serverDate() const
{
    DbError e;
    const QVariant now = db().scalar(QStringLiteral("SELECT ") + db().dialect().now(), {}, &e);
    if (e.isSet())
        return StoreError::database(e);
    if (now.typeId() == QMetaType::QDateTime)
        return now.toDateTime().toString(QStringLiteral("yyyyMMdd"));
    QString t = now.toString().left(10);
    t.remove(QLatin1Char('-'));
    return t;
}

Result<PartyStore::Owner> PartyStore::owner(qint64 key) const
{
    auto rs = read(QStringLiteral("SELECT U.User_ID, U.User_Name FROM %1 R INNER JOIN sys_User U ON R.Create_User = U.User_ID "
                                  "WHERE R.%2 = ?")
                       .arg(m_kind.table, m_kind.keyColumn),
                   {key});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return Owner{};
    return Owner{rs->text(0, 0), rs->text(0, 1)};
}

Result<QHash<qint64, QString>> PartyStore::lockedOwners(const QList<qint64>& keys) const
{
    QHash<qint64, QString> out;
    for (qsizetype at = 0; at < keys.size(); at += core::kKeysPerInList) {
        const QList<qint64> chunk = keys.mid(at, core::kKeysPerInList);
        QVariantList params;
        for (qint64 k : chunk)
            params << k;
        // In key order, so that two writers locking overlapping rows do not
        // deadlock each other.
        Recordset rs;
        DbError e;
        if (!db().select(QStringLiteral("SELECT %2, Create_User FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                                 .arg(m_kind.table, m_kind.keyColumn, core::KeyPlaceholders(chunk.size())) +
                             db().dialect().forUpdate(),
                         params, rs, &e))
            return StoreError::database(e);
        for (int i = 0; i < rs.size(); ++i)
            out.insert(rs.value(i, 0).toLongLong(), rs.text(i, 1));
    }
    return out;
}

Result<QString> PartyStore::lockedOwner(qint64 key) const
{
    auto owners = lockedOwners({key});
    if (!owners)
        return owners.error();
    if (!owners->contains(key))
        return StoreError::missing();
    return owners->value(key);
}

Status PartyStore::handOver(qint64 key, const QString& newOwner, const QString& reason) const
{
    if (const QString why = textTooLong(reason, kChangeReasonWidth, QStringLiteral("交接原因")); !why.isEmpty())
        return StoreError::refused(why, QStringLiteral("Remark"));
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // The previous owner is the one the record has under its lock, named as
    // the dialog names it (empty when it is no user), never the one the
    // dialog showed: a hand-over committed meanwhile would drop out of the
    // history.
    if (auto had = lockedOwner(key); !had)
        return had.error();
    const auto previous = owner(key);
    if (!previous)
        return previous.error();
    if (!db().exec(QStringLiteral("UPDATE %1 SET Create_User = ? WHERE %2 = ?").arg(m_kind.table, m_kind.keyColumn),
                   {newOwner, key}, &e))
        return StoreError::database(e);
    const auto date = serverDate();
    if (!date)
        return date.error();
    if (Status s = writeOwner(key, previous->id, newOwner, *date, reason); !s)
        return s;
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::clients
