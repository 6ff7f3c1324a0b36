#pragma once
#include "platform/database/Database.h"
#include "platform/session/UserContext.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <array>

namespace k7::admin {

// The one row of sys_System as the settings dialog edits it.
struct SystemValues {
    Held<int> displayMode = 1;     // 1: lists open empty; 0: they load at once
    Held<int> keyUseUpper = 1;     // 1: code boxes turn letters into capitals
    Held<int> checkMessage = 1;    // 1: the main window polls for messages
    Held<int> checkMinute = 10;    // 1..30 while polling; 0 when none was chosen
    std::array<QString, 6> captions;  // P1..P6
    std::array<bool, 3> audit = {false, false, false};  // Check_Account
    QString mailAddress, mailSmtp;
    bool mailCheck = false;
    QString mailUser;
    QString mailPassword;    // never read back; empty keeps the stored one
    QString ftpAddress, ftpUser, ftpMonitorPath;
    QString ftpPassword;     // never read back; empty keeps the stored one
    Held<int> startDays = 0;       // first-airing reminder days
    Held<int> endDays = 0;         // last-airing reminder days
};

// The columns of sys_System the dialog writes, as the table holds them
// (Check_Account is made from the audit flags). Captions and FTP values are
// stored trimmed, mail values as typed.
const RecordTable<SystemValues>& systemTable();
// What a reminder-day box takes: whole days, at most three digits.
NumberRange reminderDays();

class SystemStore {
public:
    enum class Loaded { Row, Empty, Failed };
    enum class Problem { None, BadMailAddress };

    SystemStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The first row; with none, `values` holds what sign-in uses without a row.
    // Passwords are never returned.
    Loaded load(SystemValues& values, DbError* error = nullptr);
    // The "浏览" row of an opening that found a row.
    bool logView(DbError* error = nullptr);

    static Problem check(const SystemValues& values);
    static QString problemText(Problem p);
    // Refuses a value its column cannot hold (a text beyond its width,
    // reminder days beyond three digits), naming the field and its column;
    // a value the stored row holds unchanged passes.
    Status checkColumns(const SystemValues& values) const;

    // Writes the 22 columns (an empty password leaves the stored one) into
    // the row there is, or a first row, with the "编辑" log row, in one
    // transaction. Captions and FTP values are trimmed; mail values are kept
    // as typed. Values checkColumns refuses, inside the transaction, write
    // nothing: false, its text in `error` (a failed read of the stored row
    // with its lost connection).
    bool save(const SystemValues& values, DbError* error = nullptr);

private:
    // checkColumns' judgement: what it kept of the stored row.
    Result<KeptValues> judgeColumns(const SystemValues& values) const;

    Database& m_db;
    UserContext m_user;
};

} // namespace k7::admin
