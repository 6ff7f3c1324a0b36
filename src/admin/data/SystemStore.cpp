#include "admin/data/SystemStore.h"
#include "platform/store/LogRow.h"

#include "core/KeyFilters.h"

#include <QStringList>

namespace k7::admin {

namespace {

const QString kProgram = QStringLiteral("System");
const QString kDescription = QStringLiteral("系统参数配置");

} // namespace

int LeadingNumber(const QString& text)
{
    int n = 0;
    for (QChar c : text) {
        if (!c.isDigit() || n > 99999)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

SystemStore::Loaded SystemStore::load(SystemValues& v, DbError* error)
{
    v = SystemValues();
    Recordset rs;
    if (!m_db.select(QStringLiteral("SELECT * FROM sys_System"), {}, rs, error))
        return Loaded::Failed;
    if (rs.empty())
        return Loaded::Empty;
    v.displayMode = rs.integer(0, QStringLiteral("DisplayMode")) == 1 ? 1 : 0;
    v.keyUseUpper = rs.integer(0, QStringLiteral("KeyUseUpper")) == 1 ? 1 : 0;
    v.checkMessage = rs.integer(0, QStringLiteral("Check_Message")) == 1 ? 1 : 0;
    const int minute = rs.integer(0, QStringLiteral("Check_Minute"));
    v.checkMinute = v.checkMessage == 1 && minute >= 1 && minute <= 30 ? minute : 0;
    for (int i = 0; i < 6; ++i)
        v.captions[size_t(i)] = rs.text(0, QStringLiteral("P%1").arg(i + 1));
    const QString audit = rs.text(0, QStringLiteral("Check_Account"));
    for (int i = 0; i < 3; ++i)
        v.audit[size_t(i)] = audit.size() == 3 && audit[i] == QLatin1Char('1');
    v.mailAddress = rs.text(0, QStringLiteral("Mail_Address"));
    v.mailSmtp = rs.text(0, QStringLiteral("Mail_SMTP"));
    v.mailCheck = rs.integer(0, QStringLiteral("Mail_Check")) == 1;
    v.mailUser = rs.text(0, QStringLiteral("Mail_User"));
    v.ftpAddress = rs.text(0, QStringLiteral("Ftp_Address"));
    v.ftpUser = rs.text(0, QStringLiteral("Ftp_User"));
    v.ftpMonitorPath = rs.text(0, QStringLiteral("Ftp_Monitor_Path"));
    v.startDays = rs.integer(0, QStringLiteral("Start_Date"));
    v.endDays = rs.integer(0, QStringLiteral("End_Date"));
    return Loaded::Row;
}

bool SystemStore::logView(DbError* error)
{
    return InsertLogRow(m_db, m_user.userId, kProgram, QString(), QStringLiteral("浏览"), kDescription, error);
}

SystemStore::Problem SystemStore::check(const SystemValues& v)
{
    // The address is tested as typed: a surrounding blank fails.
    // No interval is tested: polling on with none is stored as 0 minutes,
    // which sign-in reads as polling off.
    if (!v.mailAddress.isEmpty() && !core::IsValidEmail(v.mailAddress))
        return Problem::BadMailAddress;
    return Problem::None;
}

QString SystemStore::problemText(Problem p)
{
    switch (p) {
    case Problem::BadMailAddress: return QStringLiteral("邮件地址格式输入错误!");
    case Problem::None: break;
    }
    return QString();
}

bool SystemStore::save(const SystemValues& v, DbError* error)
{
    QStringList columns = {QStringLiteral("DisplayMode"), QStringLiteral("KeyUseUpper"),
                           QStringLiteral("Check_Message"), QStringLiteral("Check_Minute")};
    QVariantList values = {v.displayMode == 1 ? 1 : 0, v.keyUseUpper == 1 ? 1 : 0, v.checkMessage == 1 ? 1 : 0,
                           v.checkMessage == 1 ? v.checkMinute : 0};
    for (int i = 0; i < 6; ++i) {
        columns << QStringLiteral("P%1").arg(i + 1);
        values << v.captions[size_t(i)].trimmed();
    }
    QString audit;
    for (bool on : v.audit)
        audit += on ? QLatin1Char('1') : QLatin1Char('0');
    columns << QStringLiteral("Check_Account") << QStringLiteral("Mail_Address") << QStringLiteral("Mail_SMTP")
            << QStringLiteral("Mail_Check") << QStringLiteral("Mail_User");
    values << audit << v.mailAddress << v.mailSmtp << (v.mailCheck ? 1 : 0) << v.mailUser;
    columns << QStringLiteral("Ftp_Address") << QStringLiteral("Ftp_User") << QStringLiteral("Ftp_Monitor_Path")
            << QStringLiteral("Start_Date") << QStringLiteral("End_Date");
    values << v.ftpAddress.trimmed() << v.ftpUser.trimmed() << v.ftpMonitorPath.trimmed() << v.startDays
           << v.endDays;
    // A password box left empty keeps what is stored.
    if (!v.mailPassword.isEmpty()) {
        columns << QStringLiteral("Mail_Password");
        values << v.mailPassword;
    }
    if (!v.ftpPassword.trimmed().isEmpty()) {
        columns << QStringLiteral("Ftp_Password");
        values << v.ftpPassword.trimmed();
    }

    Transaction t(m_db, error);
    if (!t.started())
        return false;
    QStringList sets;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        sets << columns[i] + QStringLiteral(" = ?");
        // A bare parameter in a select list has no type on PostgreSQL.
        marks << (values[i].typeId() == QMetaType::Int ? QStringLiteral("CAST(? AS INTEGER)") : QStringLiteral("?"));
    }
    int rows = 0;
    if (!m_db.exec(QStringLiteral("UPDATE sys_System SET ") + sets.join(QStringLiteral(", ")), values, error, &rows))
        return false;
    if (rows == 0) {
        // The first row; a row another client committed meanwhile is updated instead.
        QVariantList params = values;
        int inserted = 0;
        if (!m_db.exec(QStringLiteral("INSERT INTO sys_System (") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(") SELECT ") + marks.join(QStringLiteral(", "))
                           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM sys_System)"),
                       params, error, &inserted))
            return false;
        if (inserted == 0
            && !m_db.exec(QStringLiteral("UPDATE sys_System SET ") + sets.join(QStringLiteral(", ")), values, error))
            return false;
    }
    if (!InsertLogRow(m_db, m_user.userId, kProgram, QString(), QStringLiteral("编辑"), kDescription, error))
        return false;
    return t.commit(error);
}

} // namespace k7::admin
