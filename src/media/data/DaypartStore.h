#pragma once
#include "media/data/Capacity.h"
#include "media/data/ColumnSettings.h"
#include "media/data/Resources.h"
#include "platform/database/Database.h"
#include "platform/store/RecordTable.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace k7::media {

// One time slot or page (a row of s_Daypart) as the slot grid holds it:
// dates yyyymmdd, times hhmm, numbers as entered (empty counts 0).
struct Daypart {
    Held<qint64> id = 0;  // 0 until its first save commits
    Held<qint64> vendorId = 0;
    QString vendorName;
    QString startDate, endDate, startTime, endTime;
    QString programName, programType, position, project, projectDetail;
    QString dayofweek;
    QString length;
    bool active = true, audit = false, autoAudit = false;
    QString cField[5];
    QString nField[5];
    QString vendorCode, remark;

    // The cell text of grid column `key` (case ignored); "" for others.
    QString field(const QString& key) const;
};

// s_Daypart as the slot grid and the save see it; the vendor's name comes
// from a join and Media_ID from the medium being edited.
const RecordTable<Daypart>& daypartTable();

// A grid row with its marks: changed since loaded or saved, and whether its
// period, weekdays or capacity changed (its capacity rows are made again).
struct DaypartEdit {
    Daypart slot;
    bool changed = false;
    bool regenerate = false;
};

enum class ActiveFilter { Active, Inactive, All };

// The first check a row fails, with the cell to go to.
struct DaypartIssue {
    int row = -1;
    QString column;  // grid column key
    QString message;
    bool critical = false;  // required-field messages; the rest are information
};

struct DaypartSaveResult {
    bool saved = false;
    std::optional<DaypartIssue> issue;  // a failed check (nothing written)
    DbError error;                      // the database refused (rolled back)
    int failedRow = -1;                 // the row the refusal is about
    QStringList logErrors;              // after the commit; the save stands
    std::vector<int> written;           // rows written, top down
};

class DaypartStore {
public:
    DaypartStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The medium's slots under the filter, with their vendor's name (empty
    // when the vendor is gone), by start and end time, programme, position.
    bool load(const QString& mediaId, ActiveFilter filter, std::vector<Daypart>& out, DbError* error = nullptr);

    // Checks every row top down: each column against what it holds (a
    // value the stored slot holds unchanged passes), vendor, dates, order of
    // dates, then each setting that may not be empty, hidden or not. A
    // failed read of a stored slot comes back in `error`.
    std::optional<DaypartIssue> validate(const std::vector<DaypartEdit>& rows,
                                         const std::vector<ColumnSetting>& settings, DbError* error = nullptr);

    // Writes the changed rows of the medium in one transaction, validated
    // (validate) first inside it: new rows get
    // consecutive keys in row order, rows marked `regenerate` get all their
    // capacity rows again, past dates included. A row the medium no longer
    // holds refuses the whole save: kDeletedText when it is gone, the
    // changed text when its number is another medium's slot now. After the
    // commit new rows take their
    // keys, marks are cleared and each written row gets its log row.
    // `settings` give the required fields and the captions of the log text.
    DaypartSaveResult save(const QString& mediaId, std::vector<DaypartEdit>& rows,
                           const std::vector<ColumnSetting>& settings);

    // Deletes a slot of the medium unless rate cards, packages, orders or
    // bookings use it; its capacity, extensions, maintenance and grants go
    // with it. A slot the medium no longer holds (deleted meanwhile, its
    // number perhaps drawn again by another medium's) is gone: kDeletedText,
    // nothing deleted. The log row follows the commit (its failure is only
    // reported in `logError`).
    bool remove(const QString& mediaId, qint64 daypartId, const QString& logDescription, DbError* error,
                DbError* logError = nullptr);

    // The log text of a row: "节目名称[name] 时段位置 [position]" with the
    // captions the settings give.
    static QString logText(const Daypart& d, const std::vector<ColumnSetting>& settings);

private:
    // validate() against `table` (the slots' columns named as the grid
    // shows them), with each row's judgement, which the save binds.
    std::optional<DaypartIssue> validate(const std::vector<DaypartEdit>& rows,
                                         const std::vector<ColumnSetting>& settings, const RecordTable<Daypart>& table,
                                         std::vector<std::optional<Judged<Daypart>>>* judged, DbError* error);

    Database& m_db;
    UserContext m_user;
};

inline const QString kInUseText = QStringLiteral("该记录已被使用,不能删除!");

} // namespace k7::media
