/*
 * Connects the session at sign-in. It reads the settings file, opens a new shared connection,
 * checks the role's rights on the tables, migrates an older schema forward, then stamps the client
 * version and rejects a client older than the stored one. Each step reports its own failure to the
 * user before returning false.
 */
#include "core/ConnectDatabase.h"

#include "core/Connection.h"
#include "core/CreateDatabase.h"
#include "core/Settings.h"
#include "core/StoreCalls.h"
#include "platform/database/Migrations.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

namespace k7::core {

namespace {
const QString kSystemTip = QStringLiteral("系统提示");

// A role the server lets in may still have no right on the tables: say
// which it lacks and what the administrator grants.
QString missingRights(const TableRights& rights, const ConnectionSettings& cs)
{
    // With five lacking tables, the first three are joined with "、" and " 等 5 个" is appended.
    const int shown = 3;
    QString tables = rights.lacking.mid(0, shown).join(QStringLiteral("、"));
    if (rights.lacking.size() > shown)
        tables += QStringLiteral(" 等 %1 个").arg(rights.lacking.size());
    return QStringLiteral("数据库用户“%1”没有读写数据库 %2 中本系统数据表的权限,不能登录。\n缺少权限的数据表:%3。\n")
               .arg(rights.role, DatabaseLocation(cs), tables)
        + TableGrants(rights);
}

bool bringSchemaUpToDate(Database& db, const ConnectionSettings& cs, QWidget* parent)
{
    Migrations m;
    TableRights rights;
    DbError e;
    // A failure to query the rights is reported as is, apart from the case where the query works
    // but tables are lacking.
    if (!db.tableRights(QStringLiteral("sys_Schema_Version"), rights, &e)) {
        ui::critical(parent, kSystemTip, e.text);
        return false;
    }
    if (!rights.lacking.isEmpty()) {
        ui::critical(parent, kSystemTip, missingRights(rights, cs));
        return false;
    }
    const int have = Migrations::currentVersion(db);
    const int want = m.targetVersion();
    // When the versions match, nothing is migrated.
    if (have == want)
        return true;
    // A database without any of our tables is made by --create-database,
    // never at sign-in: built here it would have no user to sign in with.
    if (have == 0 && !db.tableExists(QStringLiteral("sys_User"))) {
        ui::critical(parent, kSystemTip,
                     QStringLiteral("数据库 %1 中没有本系统的数据表,不能登录。\n请由系统管理员建立数据库"
                                    "(k7velm --create-database)。")
                         .arg(DatabaseLocation(cs)));
        return false;
    }
    // The database was migrated past what this program knows, so it cannot be used.
    if (have > want) {
        ui::messages().show(parent, ui::Icon::Information, kSystemTip,
                            QStringLiteral("您所使用的版本太旧,请联系管理员!"), ui::Buttons::Ok, ui::Answer::Ok);
        return false;
    }
    // The rights are passed on so ExplainSchemaError can tell the case of a role that does not own
    // the tables.
    if (!m.apply(db, &e)) {
        ui::critical(parent, kSystemTip,
                     QStringLiteral("数据库结构版本(%1)低于程序所需版本(%2),升级失败,数据库未作任何修改。请联系管理员!\n\n%3")
                         .arg(have)
                         .arg(want)
                         .arg(ExplainSchemaError(e, cs, rights)));
        return false;
    }
    return true;
}
} // namespace

bool ConnectDatabase(QWidget* parent)
{
    Session& s = Session::current();
    ConnectionSettings cs = ReadConnectionSettings(s.strIniFile, s.strAppPath);
    // Session connections get a 40-second command timeout, unlike the 10-second connect timeout
    // used for testing in ConnectionDialog.
    cs.commandTimeoutSeconds = 40;
    Database& db = s.newDb();
    DbError e;
    if (!db.open(cs, &e)) {
        ui::critical(parent, kSystemTip, e.text);
        s.dropDb();
        return false;
    }
    if (!bringSchemaUpToDate(db, cs, parent)) {
        s.dropDb();
        return false;
    }
    const QString version = ClientVersion();
    const auto stored = Reported(parent, [&] { return StampClientVersion(db, version); });
    if (!stored)
        return false;
    // The ten-digit codes have a fixed width, so string order equals numeric order: "0000000002" <
    // "0000000010". An empty result (no row stored) is accepted.
    if (!stored->isEmpty() && version < *stored) {
        ui::messages().show(parent, ui::Icon::Information, kSystemTip,
                            QStringLiteral("您所使用的版本太旧,请联系管理员!"), ui::Buttons::Ok, ui::Answer::Ok);
        s.dropDb();
        return false;
    }
    return true;
}

} // namespace k7::core
