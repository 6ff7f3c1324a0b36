#pragma once
#include "platform/store/Store.h"

#include <QString>
#include <vector>

namespace k7::core {

// The sign-in's check of a user and password. There is no user yet, so it
// works on the bare connection.
class SignInStore {
public:
    explicit SignInStore(Database& db) : m_db(db) {}

    enum class Verdict { UnknownUser, WrongPassword, Accepted };
    // Against the active users of active groups. An accepted password kept
    // from before hashing is replaced by its hash (a failed rewrite keeps the
    // old one and still signs in).
    Result<Verdict> verify(const QString& userId, const QString& password) const;

private:
    Database& m_db;
};

// One command of the menus with the group's rights on its program.
struct MenuEntry {
    QString programName;
    QString band;
    QString menu;
    QString rights;  // Change, Read, Print, Lock as "1"/"0"; "0000" without a row
};

// What the signed-in user's group may do, and the user's own row.
class AccessStore : public Store {
public:
    using Store::Store;

    // The group's rights on a program; "0000" when it has no row.
    Result<QString> programRights(const QString& programId) const;
    // The program behind a menu command; empty when none.
    Result<QString> programOfTool(const QString& band, const QString& tool) const;
    // Every catalogued command that has a menu, in catalogue order.
    Result<std::vector<MenuEntry>> menuEntries() const;
    // The user's row with the group's name; missing when the user is gone.
    Result<Recordset> userRow() const;

    struct PasswordState {
        int status = 0;  // 0: the initial password an administrator gave
        QString changed;  // yyyymmdd of the last change
    };
    Result<PasswordState> passwordState() const;
};

} // namespace k7::core
