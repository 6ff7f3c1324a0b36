/*
 * Reads, checks, saves and deletes maintenance periods of a slot in s_Daypart_Maintain, and builds
 * their list query. validate() first refuses a blank code or day, then judges each value against
 * its column through a StoredOnce row of the stored period, then checks day order and that the
 * code names an active slot. save() hands saveSlotRecord a check lambda that runs this validation
 * and a write lambda that inserts or updates. Both lambdas use the same StoredOnce, so the values
 * written are bound by the same stored row that judged them. A failed read comes back through the
 * DbError out-parameter, never as an issue.
 */
#include "media/data/MaintenanceStore.h"

#include "media/data/SlotRecords.h"
#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"

namespace k7::media {

namespace {
// Program name passed to each log, save and delete helper here, so every row this store logs is
// filed under it.
const QString kProgram = QStringLiteral("TimeMaintenance");
}

bool MaintenanceStore::reasons(QStringList& out, DbError* error)
{
    // Cleared first, so a failed select leaves the caller an empty list; rows come in whatever
    // order the database returns, as the query has no ORDER BY.
    out.clear();
    Recordset rs;
    if (!m_db.select(QStringLiteral("Select Reason From t_Daypart_Maintain"), {}, rs, error))
        return false;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return true;
}

bool MaintenanceStore::load(qint64 id, Maintenance& out, DbError* error)
{
    Recordset rs;
    // The inner join gives no row for a period whose slot row is gone; the fields below are read
    // by their position in this select list.
    if (!readSlotRecord(m_db,
                        QStringLiteral("Select DM.ID, DM.Daypart_ID, DM.Start_Date, DM.End_Date, DM.Reason, DM.Remark, "
                                       "D.Program_Name From s_Daypart_Maintain DM "
                                       "Inner Join s_Daypart D ON D.Daypart_ID=DM.Daypart_ID Where DM.ID=?"),
                        id, rs, error))
        return false;
    out.id = rs.value(0, 0).toLongLong();
    out.daypartId = rs.value(0, 1).toLongLong();
    out.startDate = rs.text(0, 2);
    out.endDate = rs.text(0, 3);
    out.reason = rs.text(0, 4);
    out.remark = rs.text(0, 5);
    out.programName = rs.text(0, 6);
    return true;
}

bool MaintenanceStore::logBrowse(const Maintenance& m, DbError* error)
{
    return logSlotRecordBrowse(m_db, m_user, kProgram, m.id, m.daypartId, m.programName, error);
}

StoredOnce MaintenanceStore::storedRow(qint64 id)
{
    // Compares against the four columns a user can change; id 0 gives an empty condition, the case
    // of a new period with no stored row.
    return StoredOnce(m_db, QStringLiteral("s_Daypart_Maintain"),
                      {QStringLiteral("Start_Date"), QStringLiteral("End_Date"), QStringLiteral("Reason"),
                       QStringLiteral("Remark")},
                      id != 0 ? SqlFragment(QStringLiteral("ID = ?"), {id}) : SqlFragment());
}

std::optional<MaintenanceIssue> MaintenanceStore::validate(qint64 id, const MaintenanceInput& in, DbError* error)
{
    // This public check builds a throwaway stored row; save() builds its own and keeps it so its
    // writes bind what was judged.
    StoredOnce stored = storedRow(id);
    return validate(in, stored, error);
}

std::optional<MaintenanceIssue> MaintenanceStore::validate(const MaintenanceInput& in, StoredOnce& stored,
                                                           DbError* error)
{
    // The first failing rule, in the order below, is the one returned, so a blank code hides every
    // later issue; error must be non-null, since the failure paths write through it unchecked.
    if (in.code.trimmed().isEmpty())
        return MaintenanceIssue{MaintenanceField::Code, QStringLiteral("代号不能不空!")};
    // A day of blanks is none: judged as it is written, without them.
    if (storedValue(Date(), in.startDate).toString().isEmpty())
        return MaintenanceIssue{MaintenanceField::StartDate, QStringLiteral("开始日期不能为空!")};
    if (storedValue(Date(), in.endDate).toString().isEmpty())
        return MaintenanceIssue{MaintenanceField::EndDate, QStringLiteral("结束日期不能为空!")};
    // Each value against its column; what the stored period holds
    // unchanged was not typed now (read once, only when one is refused).
    struct Held {
        MaintenanceField field;
        const char* column;
        ColumnType type;
        QString caption, value;
    };
    // The first refused entry is reported: start day before end day before reason before remark.
    const Held held[] = {
        {MaintenanceField::StartDate, "Start_Date", Date(), QStringLiteral("开始日期"), in.startDate},
        {MaintenanceField::EndDate, "End_Date", Date(), QStringLiteral("结束日期"), in.endDate},
        {MaintenanceField::Reason, "Reason", RawText(kReasonWidth), QStringLiteral("维护原因"), in.reason},
        {MaintenanceField::Remark, "Remark", Text(kRemarkWidth), QStringLiteral("备注"), in.remark},
    };
    for (const Held& h : held) {
        // refusalOf judges the typed value against the column type and caption; stored.refusal
        // weighs that verdict against the stored row, and an empty text back means accepted.
        const Result<QString> why =
            stored.refusal(refusalOf(h.type, h.value, h.caption), QLatin1String(h.column), h.type, h.value);
        // A failed read of the stored row is an error, not an issue: nullopt with error set, so
        // callers must look at error to tell it from a pass.
        if (!why) {
            *error = DbError{why.error().text, {}, why.error().connectionLost};
            return std::nullopt;
        }
        if (!why->isEmpty())
            return MaintenanceIssue{h.field, *why};
    }
    // The days as they are written.
    if (stored.bound(QStringLiteral("Start_Date"), Date(), in.startDate).toString()
        > stored.bound(QStringLiteral("End_Date"), Date(), in.endDate).toString())
        return MaintenanceIssue{MaintenanceField::StartDate, QStringLiteral("开始日期不能大于结束日期!")};
    // The slot look-up reports failure through its own DbError, checked before its name is used.
    DbError e;
    const QString name = activeSlotName(m_db, slotCode(in.code), &e);
    if (e.isSet()) {
        *error = e;
        return std::nullopt;
    }
    // An active slot with an empty name is refused like the typed look-up does.
    if (name.isEmpty())
        return MaintenanceIssue{MaintenanceField::Code, QStringLiteral("时段代号输入不正确!")};
    return std::nullopt;
}

MaintenanceSaveResult MaintenanceStore::save(qint64 id, qint64 readSlot, const MaintenanceInput& in)
{
    MaintenanceSaveResult out;
    // Inside the saving transaction, against the stored period as it reads it.
    StoredOnce stored = storedRow(id);
    // Records any issue in out; a pass needs both no issue and no error, so a failed read stops
    // the save as surely as a refused value.
    const auto check = [&](DbError* error) {
        out.issue = validate(in, stored, error);
        return !out.issue && !error->isSet();
    };
    // The slot key of the typed code, written by both the insert and the update.
    const qint64 slot = slotCode(in.code);
    // The days, reason and remark as their checks judged them (without the
    // blanks around them; as the stored period holds them where only it
    // held them): both engines store what was checked.
    QVariant from, to, reason, remark;
    // Called with the key to use and whether the row is new, so the insert and update branches
    // share one binding of the four values.
    const auto write = [&](qint64 key, bool isNew, DbError* error) {
        from = stored.bound(QStringLiteral("Start_Date"), Date(), in.startDate);
        to = stored.bound(QStringLiteral("End_Date"), Date(), in.endDate);
        reason = stored.bound(QStringLiteral("Reason"), RawText(kReasonWidth), in.reason);
        remark = stored.bound(QStringLiteral("Remark"), Text(kRemarkWidth), in.remark);
        // A new row records the creating user and day from the user context; an update leaves
        // those columns as stored.
        if (isNew)
            return m_db.exec(QStringLiteral("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, "
                                            "Reason, Remark, Create_User, Create_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, slot, from, to, reason, remark, m_user.userId, m_user.today}, error);
        // Held to the slot the window read the period with.
        if (Status s = writeHeld(m_db, {QStringLiteral("UPDATE s_Daypart_Maintain SET Daypart_ID=?, Start_Date=?, "
                                                       "End_Date=?, Reason=?, Remark=? WHERE ID=? AND Daypart_ID=?"),
                                        {slot, from, to, reason, remark, key, readSlot}});
            !s) {
            // A Changed failure, the row no longer matching both ID and the read slot, is handed
            // to refuseHeldRecord to word the refusal; any other failure is copied with its
            // connection-lost flag.
            if (s.error().kind == StoreError::Kind::Changed)
                refuseHeldRecord(m_db, QStringLiteral("s_Daypart_Maintain"), key, error);
            else if (error)
                *error = DbError{s.error().text, {}, s.error().connectionLost};
            return false;
        }
        return true;
    };
    // The log text uses the trimmed code, the days as stored values formatted for display, and the
    // reason as typed.
    out.id = saveSlotRecord(m_db, m_user, kProgram, QStringLiteral("s_Daypart_Maintain"), id, check, write,
                            QStringLiteral("时段[%1] 维护周期[%2-%3] 维护原因[%4]")
                                .arg(in.code.trimmed(), fmt::date(storedValue(Date(), in.startDate).toString()),
                                     fmt::date(storedValue(Date(), in.endDate).toString()), in.reason),
                            &out.error, &out.logError);
    // The returned id is the only success signal: 0 means nothing was saved, whatever issue or
    // error explains it.
    out.saved = out.id != 0;
    return out;
}

// The caller's description reaches the helper through a lambda that returns it unchanged; readSlot
// holds the delete to the slot the window read.
bool MaintenanceStore::remove(qint64 id, qint64 readSlot, const QString& logDescription, DbError* error,
                              DbError* logError)
{
    // No capacity changes with a period.
    return deleteSlotRecord(m_db, m_user, kProgram, QStringLiteral("s_Daypart_Maintain"), id, readSlot, {},
                            [&] { return logDescription; }, error, logError);
}

// The period's own days are renamed MStart_Date and MEnd_Date so they do not collide with the
// slot's Start_Date and End_Date in the same result row.
SqlFragment MaintenanceStore::listQuery(const QString& mediaId, const SqlFragment& condition) const
{
    return mediumListQuery(
        QStringLiteral("Select DM.ID, DM.Create_Date, DM.Create_User, DM.Start_Date As MStart_Date, "
                       "DM.End_Date As MEnd_Date, DM.Reason, DM.Remark, D.Media_ID, D.Daypart_ID, "
                       "D.Start_Time, D.End_Time, D.Start_Date, D.End_Date, D.Program_Name, D.Program_Type, "
                       "D.Position, D.Dayofweek, D.Project, D.Project_Detail, M.Media_Name "
                       "From s_Daypart_Maintain DM Inner Join s_Daypart D ON D.Daypart_ID=DM.Daypart_ID "
                       "Inner Join m_Media M ON M.Media_ID=D.Media_ID "),
        QStringLiteral("DM"), mediaId, condition);
}

} // namespace k7::media
