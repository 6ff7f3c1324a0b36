#pragma once
#include "admin/data/ScopeGrid.h"
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <array>

namespace k7::admin {

// One sys_User row as the user dialog edits it. The stored password is
// never read: the dialog only sets a new one.
struct UserAccount {
    QString userId, userName;
    QString companyId, companyName;  // names only for showing
    QString groupId, groupName;
    QString deptId, deptName;
    QString title, mail, mobile, remark;
    bool active = true;
    // Show-all switches: clients, markets, vendors, media, media types, dayparts.
    std::array<bool, 6> showAll = {false, false, false, false, false, false};
    bool costShowClient = false, costChangeClient = false;
    bool costShowVendor = false, costChangeVendor = false;
    bool remindStart = false, remindEnd = false;
    Held<int> pwStatus = 0;  // as read, for showing only
    QString pwDate;
};

// The columns of sys_User an account is read from and written to, as the
// table holds them; every text is stored as typed. The password, its status
// and date are written by the store itself.
const RecordTable<UserAccount>& userTable();

using ScopeLists = std::array<ScopeList, kScopeKinds>;
ScopeLists MakeScopeLists();

// The account mail: who, what and, only when this save set one, the password.
struct AccountMail {
    QString to, subject, body;
};

class UserStore {
public:
    enum class Loaded { Row, Missing, Failed };
    enum class Problem {
        None, EmptyId, EmptyName, EmptyCompany, EmptyGroup, BadMail, NoMailAddress, NoPassword, IdExists,
        ReadFailed,
        TooLong,  // a text beyond its column: checkColumns tells which
    };
    struct SaveRequest {
        bool isNew = false;
        UserAccount account;
        QString newPassword;  // empty: the stored password stays
        bool mail = false;
    };

    UserStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The ID as it is stored: typed text without its commas.
    static QString StoredId(const QString& typed);

    Loaded load(const QString& userId, UserAccount& out, DbError* error = nullptr);
    // Every row of the grid's master table with the user's grants ticked,
    // and grants whose master row is gone; an empty user gives no ticks.
    bool loadScope(const QString& userId, ScopeList& list, DbError* error = nullptr);
    bool loadScopes(const QString& userId, ScopeLists& lists, DbError* error = nullptr);
    bool logView(const QString& userId, const QString& userName, DbError* error = nullptr);

    // The dialog's checks in their order; IdExists only for a new user.
    Problem check(const SaveRequest& request, DbError* error = nullptr);
    static QString problemText(Problem p);
    // Refuses a text its column cannot hold, naming the field and its
    // column; a value the stored user holds unchanged passes.
    Status checkColumns(const SaveRequest& request) const;

    // Validates (check), then in one transaction checks the columns
    // (checkColumns: TooLong with its text in `error`; ReadFailed when the
    // stored user could not be read) and writes the account, the grant
    // changes of every kind whose show-all switch is off and the log row. A
    // kind whose switch is on is left with no rows. An existing user's
    // PW_Status becomes 0 with a new password and 1 without one. On success
    // `savedId` holds the stored ID and the lists are marked saved.
    bool save(const SaveRequest& request, ScopeLists& lists, QString* savedId, Problem* problem,
              DbError* error = nullptr);

    // The mail of a successful save.
    AccountMail accountMail(const SaveRequest& request, const QString& savedId) const;

    // Rows per statement when grants are written in batches.
    static constexpr int kBatchRows = 50;

private:
    bool writeScope(const QString& userId, const ScopeList& list, DbError* error);
    QString today() const;

    Database& m_db;
    UserContext m_user;
};

} // namespace k7::admin
