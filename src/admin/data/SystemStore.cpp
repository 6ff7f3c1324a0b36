#include "admin/data/SystemStore.h"
#include "platform/store/LogRow.h"

#include "core/KeyFilters.h"

#include <QStringList>

namespace k7::admin {

namespace {

const QString kProgram = QStringLiteral("System");
const QString kDescription = QStringLiteral("系统参数配置");

} // namespace

const RecordTable<SystemValues>& systemTable()
{
    using V = SystemValues;
    static const RecordTable<V> t(QStringLiteral("sys_System"), {
        col(&V::displayMode, "DisplayMode", Integer(NumberRange::smallInt())),
        col(&V::keyUseUpper, "KeyUseUpper", Integer(NumberRange::smallInt())),
        col(&V::checkMessage, "Check_Message", Integer(NumberRange::smallInt())),
        col(&V::checkMinute, "Check_Minute", Integer(NumberRange::smallInt())).named(u"间隔时间(分钟)"),
        col(&V::captions, 0, "P1", Text(50)).named(u"客户\"自定义项目1\"显示为"),
        col(&V::captions, 1, "P2", Text(50)).named(u"客户\"自定义项目2\"显示为"),
        col(&V::captions, 2, "P3", Text(50)).named(u"客户\"自定义项目3\"显示为"),
        col(&V::captions, 3, "P4", Text(50)).named(u"客户\"自定义项目4\"显示为"),
        col(&V::captions, 4, "P5", Text(50)).named(u"联系人\"自定义1\"显示为"),
        col(&V::captions, 5, "P6", Text(50)).named(u"联系人\"自定义2\"显示为"),
        col(&V::mailAddress, "Mail_Address", RawText(100)).named(u"邮件地址"),
        col(&V::mailSmtp, "Mail_SMTP", RawText(100)).named(u"服务器名"),
        col(&V::mailCheck, "Mail_Check", Flag()),
        col(&V::mailUser, "Mail_User", RawText(100)).named(u"验证帐号"),
        col(&V::mailPassword, "Mail_Password", RawText(100)).named(u"验证密码"),
        col(&V::ftpAddress, "Ftp_Address", Text(100)).named(u"FTP地址"),
        col(&V::ftpUser, "Ftp_User", Text(50)).named(u"FTP帐号"),
        col(&V::ftpPassword, "Ftp_Password", Text(100)).named(u"FTP密码"),
        col(&V::ftpMonitorPath, "Ftp_Monitor_Path", Text(200)).named(u"FTP监控目录"),
        col(&V::startDays, "Start_Date", Integer()).named(u"首播提醒天数"),
        col(&V::endDays, "End_Date", Integer()).named(u"截播提醒天数"),
    });
    return t;
}

NumberRange reminderDays()
{
    return NumberRange::whole(0, 999);
}

SystemStore::Loaded SystemStore::load(SystemValues& v, DbError* error)
{
    v = SystemValues();
    Recordset rs;
    if (!m_db.select(QStringLiteral("SELECT * FROM sys_System"), {}, rs, error))
        return Loaded::Failed;
    if (rs.empty())
        return Loaded::Empty;
    systemTable().read(rs, 0, v);
    // Codes other than those the dialog offers read as its other choice,
    // one that cannot be read among them: the choice is what the dialog
    // shows and saves.
    const Held<int> one = 1;
    v.displayMode = v.displayMode == one ? 1 : 0;
    v.keyUseUpper = v.keyUseUpper == one ? 1 : 0;
    v.checkMessage = v.checkMessage == one ? 1 : 0;
    if (v.checkMessage != one || v.checkMinute.isUnread() || *v.checkMinute < 1 || *v.checkMinute > 30)
        v.checkMinute = 0;
    v.mailCheck = rs.integer(0, QStringLiteral("Mail_Check")) == one;
    v.mailPassword.clear();
    v.ftpPassword.clear();
    const QString audit = rs.text(0, QStringLiteral("Check_Account"));
    for (int i = 0; i < 3; ++i)
        v.audit[size_t(i)] = audit.size() == 3 && audit[i] == QLatin1Char('1');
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

Status SystemStore::checkColumns(const SystemValues& v) const
{
    const Result<KeptValues> judged = judgeColumns(v);
    if (!judged)
        return judged.error();
    return ok();
}

Result<KeptValues> SystemStore::judgeColumns(const SystemValues& v) const
{
    // The one row there is, whichever it is.
    const SqlFragment theRow(QStringLiteral("1 = 1"));
    const auto judged = systemTable().judge(v, m_db, theRow);
    if (!judged)
        return judged.error();
    StoredOnce stored(m_db, systemTable().table(), {QStringLiteral("Start_Date"), QStringLiteral("End_Date")}, theRow);
    for (const RecordColumn<SystemValues>* days :
         {systemTable().column(QStringLiteral("Start_Date")), systemTable().column(QStringLiteral("End_Date"))})
        if (Status s = stored.check(days->name, Integer(reminderDays()), days->get(v), days->field()); !s)
            return s.error();
    // Days beyond three digits that the row holds are whole numbers the
    // member holds as they are: the table's judgement is what binds.
    return judged->kept();
}

bool SystemStore::save(const SystemValues& typed, DbError* error)
{
    SystemValues v = typed;
    const Held<int> one = 1;
    v.displayMode = v.displayMode == one ? 1 : 0;
    v.keyUseUpper = v.keyUseUpper == one ? 1 : 0;
    v.checkMessage = v.checkMessage == one ? 1 : 0;
    if (v.checkMessage != one)
        v.checkMinute = 0;
    Transaction t(m_db, error);
    if (!t.started())
        return false;
    // Against the stored row as this transaction reads it; a failed read
    // keeps its lost connection.
    const Result<KeptValues> judged = judgeColumns(typed);
    if (!judged) {
        if (error)
            *error = DbError{judged.error().text, {}, judged.error().connectionLost};
        return false;
    }
    // Each value as judged: what only the stored row held is written back so.
    QStringList columns;
    QVariantList values;
    for (const RecordColumn<SystemValues>& c : systemTable().columns()) {
        // A password box left empty keeps what is stored.
        if (c.name == QLatin1String("Mail_Password") && v.mailPassword.isEmpty())
            continue;
        if (c.name == QLatin1String("Ftp_Password") && v.ftpPassword.trimmed().isEmpty())
            continue;
        columns << c.name;
        values << judged->bound(c.name, c.type, c.get(v));
    }
    QString audit;
    for (bool on : v.audit)
        audit += on ? QLatin1Char('1') : QLatin1Char('0');
    columns << QStringLiteral("Check_Account");
    values << audit;
    QStringList sets;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        sets << columns[i] + QStringLiteral(" = ?");
        // A bare parameter in a select list has no type on PostgreSQL.
        marks << (values[i].typeId() == QMetaType::QString ? QStringLiteral("?") : QStringLiteral("CAST(? AS INTEGER)"));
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
