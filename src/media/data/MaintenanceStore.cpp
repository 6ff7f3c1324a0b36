#include "media/data/MaintenanceStore.h"

#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"

namespace k7::media {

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
    if (!m_db.select(QStringLiteral("Select DM.ID, DM.Daypart_ID, DM.Start_Date, DM.End_Date, DM.Reason, DM.Remark, "
                                    "D.Program_Name From s_Daypart_Maintain DM "
                                    "Inner Join s_Daypart D ON D.Daypart_ID=DM.Daypart_ID Where DM.ID=?"),
                     {id}, rs, error))
        return false;
    if (rs.empty()) {
        if (error)
            error->text = kDeletedText;
        return false;
    }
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
    return writeLog(m_db, m_user, QStringLiteral("TimeMaintenance"), QString::number(m.id), QStringLiteral("浏览"),
                    QStringLiteral("时段[%1] 节目名称[%2]").arg(m.daypartId).arg(m.programName), error);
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
    const QString remark = in.remark.trimmed().left(kRemarkLength);
    const bool isNew = id == 0;
    {
        Transaction tx(m_db, &out.error);
        if (!tx.started())
            return out;
        if (!isNew) {
            int n = 0;
            if (!m_db.exec(QStringLiteral("UPDATE s_Daypart_Maintain SET Daypart_ID=?, Start_Date=?, End_Date=?, "
                                          "Reason=?, Remark=? WHERE ID=?"),
                           {slot, in.startDate, in.endDate, in.reason, remark, id}, &out.error, &n))
                return out;
            if (n == 0) {
                out.error.text = kDeletedText;
                return out;
            }
        } else {
            const std::optional<qint64> k =
                KeyAllocator(m_db).nextKey(QStringLiteral("s_Daypart_Maintain"), QStringLiteral("ID"), &out.error);
            if (!k)
                return out;
            id = *k;
            if (!m_db.exec(QStringLiteral("INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, "
                                          "Reason, Remark, Create_User, Create_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {id, slot, in.startDate, in.endDate, in.reason, remark, m_user.userId, m_user.today},
                           &out.error))
                return out;
        }
        if (!tx.commit(&out.error))
            return out;
    }
    out.saved = true;
    out.id = id;
    writeLog(m_db, m_user, QStringLiteral("TimeMaintenance"), QString::number(id),
             isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
             QStringLiteral("时段[%1] 维护周期[%2-%3] 维护原因[%4]")
                 .arg(in.code.trimmed(), fmt::date(in.startDate), fmt::date(in.endDate), in.reason),
             &out.logError);
    return out;
}

bool MaintenanceStore::remove(qint64 id, const QString& logDescription, DbError* error, DbError* logError)
{
    {
        Transaction tx(m_db, error);
        if (!tx.started())
            return false;
        if (!m_db.exec(QStringLiteral("DELETE FROM s_Daypart_Maintain WHERE ID=?"), {id}, error))
            return false;
        if (!tx.commit(error))
            return false;
    }
    DbError le;
    if (!writeLog(m_db, m_user, QStringLiteral("TimeMaintenance"), QString::number(id), QStringLiteral("删除"),
                  logDescription, &le)
        && logError)
        *logError = le;
    return true;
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
