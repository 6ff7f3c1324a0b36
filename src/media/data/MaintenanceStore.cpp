#include "media/data/MaintenanceStore.h"

#include "media/data/SlotRecords.h"
#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"

namespace k7::media {

namespace {
const QString kProgram = QStringLiteral("TimeMaintenance");
}

bool MaintenanceStore::reasons(QStringList& out, DbError* error)
{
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

std::optional<MaintenanceIssue> MaintenanceStore::validate(const MaintenanceInput& in, DbError* error)
{
    if (in.code.trimmed().isEmpty())
        return MaintenanceIssue{MaintenanceField::Code, QStringLiteral("代号不能不空!")};
    if (in.startDate.isEmpty())
        return MaintenanceIssue{MaintenanceField::StartDate, QStringLiteral("开始日期不能为空!")};
    if (in.endDate.isEmpty())
        return MaintenanceIssue{MaintenanceField::EndDate, QStringLiteral("结束日期不能为空!")};
    if (in.startDate > in.endDate)
        return MaintenanceIssue{MaintenanceField::StartDate, QStringLiteral("开始日期不能大于结束日期!")};
    if (const QString why = textTooLong(in.reason, kReasonWidth, QStringLiteral("维护原因")); !why.isEmpty())
        return MaintenanceIssue{MaintenanceField::Reason, why};
    if (const QString why = textTooLong(in.remark.trimmed(), kRemarkWidth, QStringLiteral("备注")); !why.isEmpty())
        return MaintenanceIssue{MaintenanceField::Remark, why};
    DbError e;
    const QString name = activeSlotName(m_db, slotCode(in.code), &e);
    if (e.isSet()) {
        if (error)
            *error = e;
        return MaintenanceIssue{MaintenanceField::Code, e.text};
    }
    // An active slot with an empty name is refused like the typed look-up does.
    if (name.isEmpty())
        return MaintenanceIssue{MaintenanceField::Code, QStringLiteral("时段代号输入不正确!")};
    return std::nullopt;
}

MaintenanceSaveResult MaintenanceStore::save(qint64 id, const MaintenanceInput& in)
{
    MaintenanceSaveResult out;
    out.issue = validate(in, &out.error);
    if (out.issue || out.error.isSet())
        return out;
    const qint64 slot = slotCode(in.code);
    const QString remark = in.remark.trimmed();
    const auto write = [&](qint64 key, bool isNew, DbError* error) {
        if (isNew)
            return m_db.exec(QStringLiteral("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, "
                                            "Reason, Remark, Create_User, Create_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {key, slot, in.startDate, in.endDate, in.reason, remark, m_user.userId, m_user.today},
                             error);
        int n = 0;
        if (!m_db.exec(QStringLiteral("UPDATE s_Daypart_Maintain SET Daypart_ID=?, Start_Date=?, End_Date=?, "
                                      "Reason=?, Remark=? WHERE ID=?"),
                       {slot, in.startDate, in.endDate, in.reason, remark, key}, error, &n))
            return false;
        if (n == 0 && error)
            error->text = kDeletedText;
        return n > 0;
    };
    out.id = saveSlotRecord(m_db, m_user, kProgram, QStringLiteral("s_Daypart_Maintain"), id, write,
                            QStringLiteral("时段[%1] 维护周期[%2-%3] 维护原因[%4]")
                                .arg(in.code.trimmed(), fmt::date(in.startDate), fmt::date(in.endDate), in.reason),
                            &out.error, &out.logError);
    out.saved = out.id != 0;
    return out;
}

bool MaintenanceStore::remove(qint64 id, const QString& logDescription, DbError* error, DbError* logError)
{
    // No capacity changes with a period.
    return deleteSlotRecord(m_db, m_user, kProgram, QStringLiteral("s_Daypart_Maintain"), id, {},
                            [&] { return logDescription; }, error, logError);
}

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
