#include "core/CreateDatabase.h"

#include "core/Passwords.h"
#include "platform/database/Migrations.h"

namespace k7::core {

NewDatabase CreateDatabase(const ConnectionSettings& settingsIn, bool demo, const QString& adminPassword)
{
    NewDatabase out;
    ConnectionSettings settings = settingsIn;
    settings.createIfMissing = true;
    Database db;
    DbError e;
    if (!db.open(settings, &e)) {
        out.error = e.text;
        return out;
    }
    if (Migrations::currentVersion(db) > 0 || db.tableExists(QStringLiteral("sys_User"))) {
        out.error = QStringLiteral("数据库中已有数据表,未作任何修改");
        return out;
    }
    Migrations m;
    if (!m.apply(db, &e) || (demo && !m.applyDemo(db, &e))) {
        out.error = e.text;
        return out;
    }
    out.adminId = QStringLiteral("admin");
    out.generated = adminPassword.isEmpty();
    out.adminPassword = out.generated ? RandomPassword() : adminPassword;
    const QString hash = HashPassword(out.adminPassword);
    int affected = 0;
    // Users that come without a password (the demo's) share the initial
    // one, so no account can be entered with an empty password.
    if (hash.isEmpty()
        || !db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 0 WHERE User_ID = ?"),
                    {hash, out.adminId}, &e, &affected)
        || affected != 1
        || !db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 0 WHERE Password = ''"), {hash}, &e)) {
        out.error = e.isSet() ? e.text : QStringLiteral("无法设置管理员密码");
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace k7::core
