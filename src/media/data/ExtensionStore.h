#pragma once
#include "platform/store/RecordTable.h"
#include "media/data/Resources.h"
#include "platform/database/Database.h"
#include "platform/database/SqlFragment.h"

#include <QString>
#include <optional>

namespace k7::media {

// An extension: extra capacity of one slot on one date (s_Daypart_Append).
struct Extension {
    qint64 id = 0;
    qint64 daypartId = 0;
    QString programName;
    QString date;  // yyyymmdd
    Held<int> length = 0;  // shown as Money::unreadText() when it cannot be read
};

// What the dialog holds: the code and length as typed, the date yyyymmdd
// (empty when none is chosen).
struct ExtensionInput {
    QString code;
    QString date;
    QString length;
};

enum class ExtensionField { Code, Date, Length };

struct ExtensionIssue {
    ExtensionField field;
    QString message;
};

struct ExtensionSaveResult {
    bool saved = false;
    qint64 id = 0;
    std::optional<ExtensionIssue> issue;
    DbError error;     // rolled back; kDeletedText when the record is gone
    DbError logError;  // after the commit; the save stands
};

class ExtensionStore {
public:
    ExtensionStore(Database& db, UserContext user) : m_db(db), m_user(std::move(user)) {}

    // The record with its slot's name; false with kDeletedText when it or
    // its slot is gone.
    bool load(qint64 id, Extension& out, DbError* error = nullptr);
    // The "浏览" log row of an opened record.
    bool logBrowse(const Extension& e, DbError* error = nullptr);

    // The code must name an active slot, a date must be chosen and be a day
    // that exists (or the one the stored record `id` holds unchanged; id 0:
    // a new one) and the length must not be 0; any day will do, running day
    // of the slot or not. A read that fails is no issue: nothing comes back
    // and `error` holds it.
    std::optional<ExtensionIssue> validate(qint64 id, const ExtensionInput& in, DbError* error);

    // Validates inside the saving transaction, then: id 0 adds a record;
    // otherwise updates record `id`, held to `readSlot`, the slot the
    // window read it with (refused when gone, kDeletedText, or another
    // slot's now, the changed text). The extension totals move with it: the
    // stored amount leaves the old slot and date, the new amount joins the
    // new ones (their row made when missing).
    ExtensionSaveResult save(qint64 id, qint64 readSlot, const ExtensionInput& in);

    // Deletes the record of `readSlot`, the slot the window read it with,
    // and takes its stored amount off its date's total. A record gone, or
    // another slot's now, deletes and lowers nothing and is told as gone.
    bool remove(qint64 id, qint64 readSlot, DbError* error, DbError* logError = nullptr);

    // The extensions of the medium's slots under `condition` (a "Where ..."
    // text over the aliases DA, D and M), by medium, start time and slot.
    SqlFragment listQuery(const QString& mediaId, const SqlFragment& condition) const;

private:
    // validate() against `stored`, the record's stored row, whose judgement
    // of the date the save binds.
    std::optional<ExtensionIssue> validate(const ExtensionInput& in, StoredOnce& stored, DbError* error);
    StoredOnce storedRow(qint64 id);

    Database& m_db;
    UserContext m_user;
};

} // namespace k7::media
