/*
 * Checks passwords at sign-in and reads what the signed-in user's group may do, along with the
 * user's own row. SignInStore works on the bare connection and may rewrite a stored password as
 * its hash. AccessStore reads through Store as the current user. Rights are four-character strings
 * of Change, Read, Print and Lock built by rightsAt, with "0000" where the group has no
 * Security_Group row.
 */
#include "core/AccessStore.h"

#include "core/Passwords.h"
#include "platform/database/Dialect.h"

namespace k7::core {

namespace {

// Change, Read, Print, Lock of a Security_Group row from column `first` on.
QString rightsAt(const Recordset& rs, int row, int first)
{
    // Any nonzero value gives '1', so Change 1, Read 0, Print 2, Lock 0 gives "1010".
    QString out;
    for (int i = 0; i < 4; ++i)
        out += rs.value(row, first + i).toInt() != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

const QString kNone = QStringLiteral("0000");

} // namespace

Result<SignInStore::Verdict> SignInStore::verify(const QString& userId, const QString& password) const
{
    Recordset rs;
    DbError e;
    // Only an active user in an active group is found, so an inactive user gets UnknownUser, not
    // WrongPassword.
    if (!m_db.select(QStringLiteral("SELECT U.Password FROM sys_User U INNER JOIN sys_Group G ON U.Group_ID = G.Group_ID "
                                    "WHERE G.Is_Active = 1 AND U.Is_Active = 1 AND U.User_ID = ?"),
                     {userId}, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return Verdict::UnknownUser;
    const QString stored = rs.text(0, 0);
    if (!VerifyPassword(stored, password))
        return Verdict::WrongPassword;
    // The rehash runs only after the password has passed the check against the stored value, so
    // the password in hand is the one that gets hashed. The update's result is not looked at.
    if (!IsPasswordHash(stored)) {
        const QString hash = HashPassword(password);
        if (!hash.isEmpty())
            m_db.exec(QStringLiteral("UPDATE sys_User SET Password = ? WHERE User_ID = ?"), {hash, userId});
    }
    return Verdict::Accepted;
}

Result<QString> AccessStore::programRights(const QString& programId) const
{
    // The columns come in Change, Read, Print, Lock order so that rightsAt reads them from column
    // 0. Read and Lock go through Dialect::quote, while Change and Print are written bare.
    auto rs = read(QStringLiteral("SELECT Change, %1, Print, %2 FROM Security_Group WHERE Program_ID = ? AND Group_ID = ?")
                       .arg(Dialect::quote(QStringLiteral("Read")), Dialect::quote(QStringLiteral("Lock"))),
                   {programId, user().groupId});
    if (!rs)
        return rs.error();
    // Only the first row counts when several rows match.
    return rs->empty() ? kNone : rightsAt(*rs, 0, 0);
}

Result<QString> AccessStore::programOfTool(const QString& band, const QString& tool) const
{
    auto rs = read(QStringLiteral("SELECT Program_ID FROM sys_Program_List WHERE Band_ID = ? AND Menu_ID = ?"),
                   {band, tool});
    if (!rs)
        return rs.error();
    return rs->empty() ? QString() : rs->text(0, 0);
}

// The LEFT JOIN keeps programs that have no rights row. Their Has_Rights is null, which gives
// "0000". COALESCE leaves out a null Menu_ID and an empty one alike.
Result<std::vector<MenuEntry>> AccessStore::menuEntries() const
{
    // The group's rows joined in, so the whole menu costs one read.
    auto rs = read(QStringLiteral("SELECT P.Program_Name, P.Band_ID, P.Menu_ID, S.Group_ID AS Has_Rights, "
                                  "S.Change AS R1, S.%1 AS R2, S.Print AS R3, S.%2 AS R4 "
                                  "FROM sys_Program_List P LEFT JOIN Security_Group S "
                                  "ON S.Program_ID = P.Program_ID AND S.Group_ID = ? "
                                  "WHERE COALESCE(P.Menu_ID, '') <> '' ORDER BY P.Order_ID, P.Program_ID")
                       .arg(Dialect::quote(QStringLiteral("Read")), Dialect::quote(QStringLiteral("Lock"))),
                   {user().groupId});
    if (!rs)
        return rs.error();
    const int fName = rs->indexOf(QStringLiteral("Program_Name"));
    const int fBand = rs->indexOf(QStringLiteral("Band_ID"));
    const int fMenu = rs->indexOf(QStringLiteral("Menu_ID"));
    const int fHas = rs->indexOf(QStringLiteral("Has_Rights"));
    // rightsAt reads four columns from R1, so R2 to R4 must stay right after R1 in the select.
    const int fR1 = rs->indexOf(QStringLiteral("R1"));
    std::vector<MenuEntry> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, fName), rs->text(i, fBand), rs->text(i, fMenu),
                       rs->value(i, fHas).isNull() ? kNone : rightsAt(*rs, i, fR1)});
    return out;
}

Result<Recordset> AccessStore::userRow() const
{
    // The inner join also makes a user whose group row is gone come back missing.
    return readOne(QStringLiteral("SELECT U.*, G.Group_Name FROM sys_User U INNER JOIN sys_Group G "
                                  "ON U.Group_ID = G.Group_ID WHERE U.User_ID = ?"),
                   {user().userId});
}

Result<AccessStore::PasswordState> AccessStore::passwordState() const
{
    auto rs = readOne(QStringLiteral("SELECT PW_Status, PW_Date FROM sys_User WHERE User_ID = ?"), {user().userId});
    if (!rs)
        return rs.error();
    // A state that cannot be read asks for a new password, as the initial one does.
    const Held<int> status = rs->integer(0, QStringLiteral("PW_Status"));
    return PasswordState{status.isHeld() ? *status : 0, rs->text(0, QStringLiteral("PW_Date"))};
}

} // namespace k7::core
