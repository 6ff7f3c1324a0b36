#pragma once
#include "platform/store/RecordTable.h"
#include "media/data/Resources.h"
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace k7::media {

// A period in which one slot or page is out of service (s_Daypart_Maintain).
struct Maintenance {
    qint64 id = 0;
    qint64 daypartId = 0;
    QString programName;
    QString startDate, endDate;  // yyyymmdd
    QString reason, remark;
};

// What the dialog holds; dates yyyymmdd, empty when none is chosen.
struct MaintenanceInput {
    QString code;
    QString startDate, endDate;
    QString reason, remark;
};

enum class MaintenanceField { Code, StartDate, EndDate, Reason, Remark };

struct MaintenanceIssue {
    MaintenanceField field;
    QString message;
};

struct MaintenanceSaveResult {
    bool saved = false;
    qint64 id = 0;
    std::optional<MaintenanceIssue> issue;
    DbError error;
    DbError logError;
};

class MaintenanceStore {
public:
    // What s_Daypart_Maintain holds of a reason and a remark; the remark box
    // takes fewer characters than its column.
    static constexpr int kReasonWidth = 50;
    static constexpr int kRemarkWidth = 100;
    static constexpr int kRemarkLength = 95;

    MaintenanceStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The reasons a period may give, as stored.
    bool reasons(QStringList& out, DbError* error = nullptr);

    bool load(qint64 id, Maintenance& out, DbError* error = nullptr);
    bool logBrowse(const Maintenance& m, DbError* error = nullptr);

    // Code of an active slot, both dates days that exist, start not after
    // end, a reason and a (trimmed) remark no longer than their columns; a
    // value the stored period `id` holds unchanged passes (id 0: a new one).
    // A read that fails is no issue: nothing comes back and `error` holds it.
    std::optional<MaintenanceIssue> validate(qint64 id, const MaintenanceInput& in, DbError* error);
    // Validates inside the saving transaction, then: id 0 adds a record;
    // otherwise updates record `id`, held to `readSlot`, the slot the
    // window read it with (refused when gone, kDeletedText, or another
    // slot's now, the changed text). The remark is stored trimmed.
    // Capacity is untouched.
    MaintenanceSaveResult save(qint64 id, qint64 readSlot, const MaintenanceInput& in);
    // Deletes record `id` of `readSlot`, the slot the window read it with;
    // one gone, or another slot's now, deletes nothing and is told as gone.
    // `logDescription` is the text of the "删除" log row.
    bool remove(qint64 id, qint64 readSlot, const QString& logDescription, DbError* error,
                DbError* logError = nullptr);

    // The periods of the medium's slots under `condition` (a "Where ..."
    // text over DM, D and M); the period's own dates as MStart_Date and
    // MEnd_Date.
    SqlFragment listQuery(const QString& mediaId, const SqlFragment& condition) const;

private:
    // validate() against `stored`, the period's stored row, whose judgement
    // the save binds.
    std::optional<MaintenanceIssue> validate(const MaintenanceInput& in, StoredOnce& stored, DbError* error);
    StoredOnce storedRow(qint64 id);

    Database& m_db;
    UserContext m_user;
};

} // namespace k7::media
