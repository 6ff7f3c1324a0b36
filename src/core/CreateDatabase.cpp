#include "core/CreateDatabase.h"

#include "core/Passwords.h"

namespace k7::core {

QString ExplainSchemaError(const DbError& error, const ConnectionSettings& settings, const TableRights& rights)
{
    // insufficient_privilege: a role that neither owns the database nor may
    // create in its schema, or that meets a table it does not own.
    if (error.code != QLatin1String("42501"))
        return error.text;
    // Without a user name the client library signs in as the logon's.
    const QString user = !rights.role.isEmpty()              ? rights.role
                         : !settings.user.trimmed().isEmpty() ? settings.user.trimmed()
                                                               : qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    // An upgrade changes tables that only their owner may change: no right
    // to create helps another role.
    if (!rights.owner.isEmpty() && !rights.actsAsOwner)
        return QStringLiteral("升级数据库结构须由本系统数据表的所有者“%1”进行,数据库用户“%2”不是它们的所有者。"
                              "请由系统管理员以数据库用户“%1”(config_R4.ini 中的 User Name=%1)运行一次本程序并登录,"
                              "由它升级数据库。")
            .arg(rights.owner, user);
    return QStringLiteral("数据库用户“%1”不能在数据库“%2”中建立数据表:该用户须是这个数据库的所有者,"
                          "或者拥有在其模式 public 中建立数据表的权限(GRANT CREATE ON SCHEMA public TO %3)。")
        .arg(user, settings.database, SqlName(user));
}

NewDatabase CreateDatabase(const ConnectionSettings& settingsIn, bool demo, const QString& adminPassword,
                           const Migrations& migrations)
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
    const QString adminId = QStringLiteral("admin");
    const QString password = adminPassword.isEmpty() ? RandomPassword() : adminPassword;
    Transaction tx(db, &e);
    if (!tx.started() || !migrations.applyWithin(db, demo, &e)) {
        out.error = e.code == QLatin1String("42501")
            ? ExplainSchemaError(e, settings) + QStringLiteral("\n数据库未作任何修改。")
            : e.text;
        return out;
    }
    // The administrator, and the users that come without a password (the
    // demo's), get the initial password; each its own hash, so no two
    // accounts share a salt and none is left with an empty password.
    Recordset users;
    if (!db.select(QStringLiteral("SELECT User_ID FROM sys_User WHERE User_ID = ? OR Password = '' OR Password IS NULL "
                                  "ORDER BY User_ID"),
                   {adminId}, users, &e)) {
        out.error = e.text;
        return out;
    }
    bool adminSet = false;
    for (int i = 0; i < users.size(); ++i) {
        const QString id = users.text(i, 0);
        const QString hash = HashPassword(password);
        int affected = 0;
        if (hash.isEmpty()
            || !db.exec(QStringLiteral("UPDATE sys_User SET Password = ?, PW_Status = 0 WHERE User_ID = ?"), {hash, id}, &e,
                        &affected)
            || affected != 1) {
            out.error = e.isSet() ? e.text : QStringLiteral("无法设置管理员密码");
            return out;
        }
        adminSet = adminSet || id == adminId;
    }
    if (!adminSet) {
        out.error = QStringLiteral("无法设置管理员密码");
        return out;
    }
    if (!tx.commit(&e)) {
        out.error = e.text;
        return out;
    }
    // The schema, the seed and the demo rows went in as one load.
    db.analyze();
    out.ok = true;
    out.adminId = adminId;
    out.generated = adminPassword.isEmpty();
    out.adminPassword = password;
    return out;
}

} // namespace k7::core
