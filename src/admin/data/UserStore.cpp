/*
 * Reads and writes one sys_User account together with its nine grant tables, and builds the mail
 * telling the user of the change. load fills the account with its company, group and department
 * names. loadScopes fills each ScopeList so that ticked equals granted. save runs check first,
 * then in one transaction judges the columns, inserts or updates the user row, rewrites or empties
 * each grant table, and adds the log row. Only after the commit are the lists marked as stored;
 * accountMail uses the id that save reports.
 */
#include "admin/data/UserStore.h"
#include "platform/store/LogRow.h"

#include "core/KeyFilters.h"
#include "core/Passwords.h"

#include <QDate>

namespace k7::admin {

namespace {

const QString kProgram = QStringLiteral("User");
const QString kProductName = QStringLiteral("K7 Velm");
const QString kGoneText = QStringLiteral("数据已被删除,请重新查询!");

// How one grid is read: its master rows with the tick, then the grants
// whose master row is gone, so that a save never drops them unseen.
struct ScopeQuery {
    QString columns;   // in the order of the grid's columns
    QString from;
    QString keyExpr;   // the master key in `from`
    QString where;     // extra condition (may hold the tick test as %SEL%)
    QString orphans;   // the grid's columns for a bare grant row (S. is the grant)
    // master and masterKey name the table and column in which an orphan's key is looked up.
    QString master, masterKey;
    // Positions in the select list, applied to the whole union.
    QString order;
};

// Every orphans list puts the grant key where the spec's keyIndex expects it, so key() reads it
// alike from both parts. Market's list starts with an empty parent: '', then S.Market_ID.
ScopeQuery queryOf(ScopeKind kind)
{
    using K = ScopeKind;
    switch (kind) {
    case K::Client:
        return {"C.Client_ID, COALESCE(M.Company_Name,''), C.Client_Name",
                "crm_Client C LEFT JOIN m_Company M ON M.Company_ID=C.Company_ID", "C.Client_ID", "",
                "S.Client_ID, '', ''", "crm_Client", "Client_ID", "2, 1"};
    case K::Company:
        return {"M.Company_ID, M.Company_Name", "m_Company M", "M.Company_ID", "", "S.Company_ID, ''", "m_Company",
                "Company_ID", "1"};
    case K::Dept:
        return {"D.Dept_ID, COALESCE(M.Company_Name,''), D.Dept_Name",
                "m_Dept D LEFT JOIN m_Company M ON M.Company_ID=D.Company_ID", "D.Dept_ID", "", "S.Dept_ID, '', ''",
                "m_Dept", "Dept_ID", "2, 1"};
    case K::User:
        // Other users who do not see every client, and whoever is granted.
        return {"U.User_ID, COALESCE(M.Company_Name,''), COALESCE(D.Dept_Name,''), U.User_Name",
                "sys_User U LEFT JOIN m_Company M ON M.Company_ID=U.Company_ID LEFT JOIN m_Dept D ON D.Dept_ID=U.Dept_ID",
                "U.User_ID", "U.User_ID<>? AND (U.Flag_Client=0 OR %SEL%=1)", "S.\"user\", '', '', ''", "sys_User",
                "User_ID", "1"};
    case K::Market:
        return {"K.Parent_Market, K.Market_ID, K.Market_Name", "m_Market K", "K.Market_ID", "",
                "'', S.Market_ID, ''", "m_Market", "Market_ID", "1, 2"};
    case K::Vendor:
        return {"V.Vendor_ID, V.Vendor_Name, COALESCE(M.Company_Name,'')",
                "sms_Vendor V LEFT JOIN m_Company M ON M.Company_ID=V.Company_ID", "V.Vendor_ID", "",
                "S.Vendor_ID, '', ''", "sms_Vendor", "Vendor_ID", "1"};
    case K::Media:
        return {"A.Media_ID, A.Media_Name, A.Media_Type", "m_Media A", "A.Media_ID", "", "S.Media_ID, '', ''",
                "m_Media", "Media_ID", "1"};
    case K::MediaType:
        return {"T.Media_Type, T.Remark", "re_Media_Type T", "T.Media_Type", "", "S.Media_Type, ''",
                "re_Media_Type", "Media_Type", "1"};
    case K::Daypart:
        return {"P.Daypart_ID, COALESCE(A.Media_Name,''), P.Program_Name",
                "s_Daypart P LEFT JOIN m_Media A ON A.Media_ID=P.Media_ID", "P.Daypart_ID", "",
                "S.Daypart_ID, '', ''", "s_Daypart", "Daypart_ID", "1"};
    }
    // Reached only with a value outside ScopeKind; the query is then empty.
    return {};
}

// Grant tables with whole-number keys get the key bound as a 64-bit integer, so the text "0042"
// binds as 42; other tables get the text.
QVariant keyValue(const ScopeSpec& spec, const QString& key)
{
    if (spec.integerKey)
        return key.toLongLong();
    return key;
}

} // namespace

// PW_Status and PW_Date are read-only here, so the judged insert and update leave them out and
// save supplies them as extra values. showAll's indexes 0 to 5 are the flagIndex values of the
// ScopeSpecs.
const RecordTable<UserAccount>& userTable()
{
    using A = UserAccount;
    static const RecordTable<A> t(QStringLiteral("sys_User"), {
        col(&A::userId, "User_ID", RawText(20)).key().named(u"用户代号"),
        col(&A::userName, "User_Name", RawText(50)).named(u"用户名称"),
        col(&A::companyId, "Company_ID", RawText(20)).named(u"所属公司"),
        col(&A::groupId, "Group_ID", RawText(20)).named(u"用户组"),
        col(&A::deptId, "Dept_ID", RawText(20)).named(u"所属部门"),
        col(&A::title, "Title", RawText(50)).named(u"部门职务"),
        col(&A::mail, "Mail", RawText(100)).named(u"电子邮件"),
        col(&A::mobile, "Mobile_Phone", RawText(50)).named(u"移动电话"),
        col(&A::remark, "Remark", RawText(200)).named(u"备注"),
        col(&A::active, "Is_Active", Flag()),
        col(&A::showAll, 0, "Flag_Client", Flag()),
        col(&A::showAll, 1, "Flag_City", Flag()),
        col(&A::showAll, 2, "Flag_Vendor", Flag()),
        col(&A::showAll, 3, "Flag_Media", Flag()),
        col(&A::showAll, 4, "Flag_Media_Type", Flag()),
        col(&A::showAll, 5, "Flag_Daypart", Flag()),
        col(&A::costShowClient, "Cost_ShowClient", Flag()),
        col(&A::costChangeClient, "Cost_ChangeClient", Flag()),
        col(&A::costShowVendor, "Cost_ShowVendor", Flag()),
        col(&A::costChangeVendor, "Cost_ChangeVendor", Flag()),
        col(&A::remindStart, "Flag_Start", Flag()),
        col(&A::remindEnd, "Flag_End", Flag()),
        col(&A::pwStatus, "PW_Status", Integer(NumberRange::smallInt())).readOnly(),
        col(&A::pwDate, "PW_Date", Date()).readOnly(),
    });
    return t;
}

// Slot g holds kind g, matching the ScopeKind order.
ScopeLists MakeScopeLists()
{
    ScopeLists lists;
    for (int g = 0; g < kScopeKinds; ++g)
        lists[size_t(g)] = ScopeList(ScopeAt(g));
    return lists;
}

// Commas are dropped from a typed id: "ab,c" is stored as "abc". Only a new user's id goes through
// this; an existing id is used as loaded.
QString UserStore::StoredId(const QString& typed)
{
    QString id = typed;
    id.remove(QLatin1Char(','));
    return id;
}

// The session's date string when it has one, otherwise the local date as eight digits. save stores
// it as PW_Date and accountMail prints it.
QString UserStore::today() const
{
    return m_user.today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) : m_user.today;
}

UserStore::Loaded UserStore::load(const QString& userId, UserAccount& a, DbError* error)
{
    a = UserAccount();
    Recordset rs;
    // The joined names come back under aliases ending in an underscore. A group, department or
    // company that no longer exists reads as an empty name through the left joins and COALESCE.
    if (!m_db.select(QStringLiteral(
                         "SELECT U.*, COALESCE(G.Group_Name,'') AS Group_Name_, COALESCE(D.Dept_Name,'') AS Dept_Name_, "
                         "COALESCE(M.Company_Name,'') AS Company_Name_ FROM sys_User U "
                         "LEFT JOIN sys_Group G ON G.Group_ID=U.Group_ID LEFT JOIN m_Dept D ON D.Dept_ID=U.Dept_ID "
                         "LEFT JOIN m_Company M ON M.Company_ID=U.Company_ID WHERE U.User_ID=?"),
                     {userId}, rs, error))
        return Loaded::Failed;
    if (rs.empty())
        return Loaded::Missing;
    userTable().read(rs, 0, a);
    a.companyName = rs.text(0, QStringLiteral("Company_Name_"));
    a.groupName = rs.text(0, QStringLiteral("Group_Name_"));
    a.deptName = rs.text(0, QStringLiteral("Dept_Name_"));
    return Loaded::Row;
}

bool UserStore::loadScope(const QString& userId, ScopeList& list, DbError* error)
{
    const ScopeSpec& spec = list.spec();
    const ScopeQuery q = queryOf(list.kind());
    // A correlated test per master row: 1 when this user holds a grant on that key. Its
    // placeholder is the first userId bound.
    const QString tick = QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM %1 S WHERE S.User_ID=? AND S.%2=%3) THEN 1 ELSE 0 END)")
                             .arg(spec.table, spec.column, q.keyExpr);
    QVariantList params{userId};
    QString sql = QStringLiteral("SELECT %1, %2 AS Sel FROM %3").arg(q.columns, tick, q.from);
    // Placeholders bind in text order: the tick in the select list, then one that the condition
    // holds itself, then the tick again when the condition holds %SEL%. The User grid's own
    // placeholder is U.User_ID<>?, which leaves the edited user out of the list.
    if (!q.where.isEmpty()) {
        QString where = q.where;
        where.replace(QStringLiteral("%SEL%"), tick);
        sql += QStringLiteral(" WHERE ") + where;
        params << userId;
        if (q.where.contains(QStringLiteral("%SEL%")))
            params << userId;
    }
    // The second part lists grants whose master row is gone, always ticked; DISTINCT merges
    // duplicate grant rows. The ORDER BY positions sort the union as a whole.
    sql += QStringLiteral(" UNION ALL SELECT DISTINCT %1, 1 FROM %2 S WHERE S.User_ID=? AND NOT EXISTS "
                          "(SELECT 1 FROM %3 M WHERE M.%4=S.%5) ORDER BY %6")
               .arg(q.orphans, spec.table, q.master, q.masterKey, spec.column, q.order);
    params << userId;

    Recordset rs;
    if (!m_db.select(sql, params, rs, error))
        return false;
    const int cols = int(spec.columns.size());
    list.rows.clear();
    list.rows.reserve(size_t(rs.size()));
    for (const QSqlRecord& rec : rs.rows()) {
        ScopeRow row;
        row.cells.reserve(cols);
        // Cells are read by position; a NULL becomes an empty string.
        for (int c = 0; c < cols; ++c) {
            const QVariant v = rec.value(c);
            row.cells << (v.isNull() ? QString() : v.toString());
        }
        // The Sel column follows the grid's columns. ticked and granted start equal, so a fresh
        // list has no added or removed keys.
        row.granted = row.ticked = rec.value(cols).toInt() != 0;
        list.rows.push_back(std::move(row));
    }
    return true;
}

bool UserStore::loadScopes(const QString& userId, ScopeLists& lists, DbError* error)
{
    bool ok = true;
    // A grid that cannot be read stays empty; the others are still filled.
    for (ScopeList& list : lists) {
        DbError e;
        if (!loadScope(userId, list, &e)) {
            list.rows.clear();
            // Only the first failing grid's error is reported; ok stays false once any grid fails.
            if (ok && error)
                *error = e;
            ok = false;
        }
    }
    return ok;
}

bool UserStore::logView(const QString& userId, const QString& userName, DbError* error)
{
    return InsertLogRow(m_db, m_user.userId, kProgram, userId, QStringLiteral("浏览"),
                        QStringLiteral("用户名称[") + userName + QLatin1Char(']'), error);
}

// Tests run in this order and the first failure is returned. For a new user the id is tested as it
// will be stored. Only a new user's id is looked up in sys_User; a failed lookup gives ReadFailed
// with error filled.
UserStore::Problem UserStore::check(const SaveRequest& r, DbError* error)
{
    const UserAccount& a = r.account;
    const QString id = r.isNew ? StoredId(a.userId) : a.userId;
    if (id.trimmed().isEmpty())
        return Problem::EmptyId;
    if (a.userName.trimmed().isEmpty())
        return Problem::EmptyName;
    if (r.isNew && r.newPassword.isEmpty())
        return Problem::NoPassword;
    // Both the id and the shown name must be present; a company whose name came back empty counts
    // as missing.
    if (a.companyId.isEmpty() || a.companyName.trimmed().isEmpty())
        return Problem::EmptyCompany;
    if (a.groupId.isEmpty() || a.groupName.trimmed().isEmpty())
        return Problem::EmptyGroup;
    // The address is tested as typed: a surrounding blank fails.
    if (!a.mail.trimmed().isEmpty() && !core::IsValidEmail(a.mail))
        return Problem::BadMail;
    // With r.mail set, an empty address is refused.
    if (a.mail.trimmed().isEmpty() && r.mail)
        return Problem::NoMailAddress;
    if (r.isNew) {
        Recordset rs;
        if (!m_db.select(QStringLiteral("SELECT 1 FROM sys_User WHERE User_ID=?"), {id}, rs, error))
            return Problem::ReadFailed;
        if (!rs.empty())
            return Problem::IdExists;
    }
    return Problem::None;
}

QString UserStore::problemText(Problem p)
{
    switch (p) {
    case Problem::EmptyId: return QStringLiteral("用户代号不能不空!");
    case Problem::EmptyName: return QStringLiteral("用户名称不能为空!");
    case Problem::NoPassword: return QStringLiteral("登录密码不能为空!");
    case Problem::EmptyCompany: return QStringLiteral("所属公司不能为空!");
    case Problem::EmptyGroup: return QStringLiteral("用户组不能为空!");
    case Problem::BadMail: return QStringLiteral("邮件格式输入错误!");
    case Problem::NoMailAddress: return QStringLiteral("邮件地址不能为空!");
    case Problem::IdExists: return QStringLiteral("用户代号已经存在!");
    // These three have no text here. A failed read or a refused column carries its text in the
    // DbError that save fills, and None needs none.
    case Problem::ReadFailed:
    case Problem::TooLong:
    case Problem::None: break;
    }
    return QString();
}

// A new user is judged on its own, with the id as it will be stored; an existing one is judged
// with the database as well.
Status UserStore::checkColumns(const SaveRequest& r) const
{
    UserAccount row = r.account;
    if (r.isNew) {
        row.userId = StoredId(row.userId);
        return userTable().check(row);
    }
    return userTable().check(row, m_db);
}

bool UserStore::writeScope(const QString& userId, const ScopeList& list, DbError* error)
{
    const ScopeSpec& spec = list.spec();
    const QStringList removed = list.removedKeys();
    // Keys are deleted kBatchRows at a time. Each statement binds userId first, then up to
    // kBatchRows keys, so two and a half batches' worth of keys makes three DELETEs.
    for (qsizetype at = 0; at < removed.size(); at += kBatchRows) {
        const qsizetype n = std::min<qsizetype>(kBatchRows, removed.size() - at);
        QString marks;
        QVariantList params{userId};
        for (qsizetype i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            params << keyValue(spec, removed[at + i]);
        }
        if (!m_db.exec(QStringLiteral("DELETE FROM %1 WHERE User_ID=? AND %2 IN (%3)").arg(spec.table, spec.column, marks),
                       params, error))
            return false;
    }
    // Another window may have granted the same row meanwhile: keep one.
    const QStringList added = list.addedKeys();
    // One prepared statement for every full batch: a fresh statement per
    // batch costs PostgreSQL a prepare and a release besides the insert.
    std::vector<QVariantList> rows;
    rows.reserve(size_t(added.size()));
    for (const QString& key : added)
        rows.push_back({userId, keyValue(spec, key)});
    // Each row binds two values, so the parameter budget is twice kBatchRows. Rows whose grant
    // already exists are skipped rather than failing the save.
    if (!m_db.insertRowsSkippingDuplicates(spec.table, {QStringLiteral("User_ID"), spec.column}, rows, error,
                                           kBatchRows * 2))
        return false;
    return true;
}

bool UserStore::save(const SaveRequest& r, ScopeLists& lists, QString* savedId, Problem* problem, DbError* error)
{
    DbError local;
    // e is never null, so the steps below can write errors whether or not the caller passed a
    // DbError.
    DbError* e = error ? error : &local;
    const Problem p = check(r, e);
    // problem is set even on success, to None.
    if (problem)
        *problem = p;
    if (p != Problem::None)
        return false;

    const UserAccount& a = r.account;
    const QString id = r.isNew ? StoredId(a.userId) : a.userId;
    UserAccount row = a;
    row.userId = id;
    std::vector<ColumnValue> extra;
    // A password typed here is an initial one: the next sign-in asks for a
    // change. Untouched, the stored password stays and counts as the user's
    // own, so an administrator's save clears a pending change request.
    if (!r.newPassword.isEmpty()) {
        const QString hash = core::HashPassword(r.newPassword);
        if (hash.isEmpty()) {
            e->text = QStringLiteral("密码加密失败");
            return false;
        }
        extra.push_back({QStringLiteral("Password"), hash});
        extra.push_back({QStringLiteral("PW_Status"), 0});
    } else if (!r.isNew) {
        extra.push_back({QStringLiteral("PW_Status"), 1});
    }

    Transaction tx(m_db, e);
    if (!tx.started())
        return false;
    // Against the stored user as this transaction reads it (checkColumns,
    // of the row as written); a row that could not be read is a failed
    // read, its lost connection kept.
    const auto judged = r.isNew ? userTable().judge(row) : userTable().judge(row, m_db);
    // A Refused judgement maps to TooLong and any other to ReadFailed; both return the judgement's
    // text in e.
    if (!judged) {
        const StoreError& why = judged.error();
        if (problem)
            *problem = why.kind == StoreError::Kind::Refused ? Problem::TooLong : Problem::ReadFailed;
        *e = DbError{why.text, {}, why.connectionLost};
        return false;
    }
    if (r.isNew) {
        // Only a new user gets PW_Date; an edit leaves the stored date.
        extra.push_back({QStringLiteral("PW_Date"), today()});
        const SqlFragment w = judged->insert(m_user, std::move(extra));
        if (!m_db.exec(w.text, w.params, e))
            return false;
    } else {
        int affected = 0;
        const SqlFragment w = judged->update(m_user, std::move(extra));
        if (!m_db.exec(w.text, w.params, e, &affected))
            return false;
        // No row updated means the user was deleted after being loaded.
        if (affected == 0) {
            e->text = kGoneText;
            return false;
        }
    }
    // A kind that shows every row keeps no rows of its table, also those
    // other windows wrote.
    for (const ScopeList& list : lists) {
        // flagIndex 0 is shared by Client, Company, Dept and User, so Flag_Client empties all four
        // grant tables. A new user with a switch on has nothing to delete and writes no grants of
        // that kind.
        const bool all = a.showAll[size_t(list.spec().flagIndex)];
        if (all && !r.isNew
            && !m_db.exec(QStringLiteral("DELETE FROM %1 WHERE User_ID=?").arg(list.spec().table), {id}, e))
            return false;
        if (!all && !writeScope(id, list, e))
            return false;
    }
    if (!InsertLogRow(m_db, m_user.userId, kProgram, id, r.isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
                      QStringLiteral("用户名称[") + a.userName + QLatin1Char(']'), e))
        return false;
    if (!tx.commit(e))
        return false;
    // Reached only after the commit, so a failed save leaves every list's granted flags as they
    // were. Lists of show-all kinds count as holding nothing, so their remaining ticks are grants
    // to make on a later save.
    for (ScopeList& list : lists) {
        if (a.showAll[size_t(list.spec().flagIndex)])
            list.markCleared();
        else
            list.markSaved();
    }
    if (savedId)
        *savedId = id;
    return true;
}

// The typed password appears in the body only when one was typed. A today() of eight characters is
// printed as yyyy-MM-dd; any other value is printed as it is.
AccountMail UserStore::accountMail(const SaveRequest& r, const QString& savedId) const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString day = today();
    AccountMail m;
    m.to = r.account.mail;
    m.subject = QStringLiteral("欢迎使用 ") + kProductName;
    m.body = QStringLiteral("尊敬的 ") + r.account.userName + QStringLiteral(":") + crlf + crlf + m_user.userName
        + (r.isNew ? QStringLiteral(" 开通了您登录 ") : QStringLiteral(" 修改了您登录 ")) + kProductName
        + QStringLiteral(" 系统的帐号,请您及时登录系统重新设置密码相关信息.") + crlf + QStringLiteral("用户代号:") + savedId
        + (r.newPassword.isEmpty() ? QString() : QStringLiteral(",登录密码:") + r.newPassword) + QStringLiteral(".")
        + crlf + crlf + m_user.userName + crlf
        + (day.size() == 8 ? day.left(4) + QLatin1Char('-') + day.mid(4, 2) + QLatin1Char('-') + day.mid(6) : day)
        + crlf;
    return m;
}

} // namespace k7::admin
