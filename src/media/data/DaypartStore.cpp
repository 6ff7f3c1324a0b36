#include "media/data/DaypartStore.h"

#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"

#include <QDate>

namespace k7::media {

namespace {

// The columns a save writes besides Daypart_ID and Media_ID, in the order
// of `values()`.
const QStringList& writtenColumns()
{
    static const QStringList cols = {
        QStringLiteral("Vendor_ID"),    QStringLiteral("Start_Date"),   QStringLiteral("End_Date"),
        QStringLiteral("Start_Time"),   QStringLiteral("End_Time"),     QStringLiteral("Program_Name"),
        QStringLiteral("Program_Type"), QStringLiteral("Position"),     QStringLiteral("Project"),
        QStringLiteral("Project_Detail"), QStringLiteral("Dayofweek"),  QStringLiteral("Length"),
        QStringLiteral("Is_Active"),    QStringLiteral("Audit_Flag"),   QStringLiteral("Auto_Flag"),
        QStringLiteral("c_Field1"),     QStringLiteral("c_Field2"),     QStringLiteral("c_Field3"),
        QStringLiteral("c_Field4"),     QStringLiteral("c_Field5"),     QStringLiteral("n_Field1"),
        QStringLiteral("n_Field2"),     QStringLiteral("n_Field3"),     QStringLiteral("n_Field4"),
        QStringLiteral("n_Field5"),     QStringLiteral("Vendor_Code"),  QStringLiteral("Remark"),
    };
    return cols;
}

QString plainNumber(QString t)
{
    return t.remove(QLatin1Char(',')).trimmed();
}

qint64 wholeValue(const QString& t)
{
    return static_cast<qint64>(plainNumber(t).toDouble());
}

double numberValue(const QString& t)
{
    return plainNumber(t).toDouble();
}

QVariantList values(const Daypart& d)
{
    QVariantList v{d.vendorId, d.startDate, d.endDate, d.startTime, d.endTime, d.programName,
                   d.programType, d.position, d.project, d.projectDetail, d.dayofweek, wholeValue(d.length),
                   d.active ? 1 : 0, d.audit ? 1 : 0, d.autoAudit ? 1 : 0};
    for (const QString& c : d.cField)
        v << c;
    for (const QString& n : d.nField)
        v << numberValue(n);
    v << d.vendorCode << d.remark;
    return v;
}

QString numberText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const double d = v.toString().toDouble();
    return d == 0 ? QString() : QString::number(d, 'g', 15);
}

QString captionOf(const std::vector<ColumnSetting>& settings, const QString& key, const QString& fallback)
{
    for (const ColumnSetting& s : settings)
        if (s.fieldId.compare(key, Qt::CaseInsensitive) == 0)
            return s.caption;
    return fallback;
}

} // namespace

QString Daypart::field(const QString& key) const
{
    const QString k = key.toLower();
    auto is = [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Daypart_ID"))
        return id ? QString::number(id) : QString();
    if (is("Vendor_ID"))
        return vendorId ? QString::number(vendorId) : QString();
    if (is("Vendor_Name")) return vendorName;
    if (is("Start_Date")) return startDate;
    if (is("End_Date")) return endDate;
    if (is("Start_Time")) return startTime;
    if (is("End_Time")) return endTime;
    if (is("Program_Name")) return programName;
    if (is("Program_Type")) return programType;
    if (is("Position")) return position;
    if (is("Project")) return project;
    if (is("Project_Detail")) return projectDetail;
    if (is("Dayofweek")) return dayofweek;
    if (is("Length")) return length;
    if (is("Is_Active")) return active ? QStringLiteral("1") : QStringLiteral("0");
    if (is("Audit_Flag")) return audit ? QStringLiteral("1") : QStringLiteral("0");
    if (is("Auto_Flag")) return autoAudit ? QStringLiteral("1") : QStringLiteral("0");
    if (is("Vendor_Code")) return vendorCode;
    if (is("Remark")) return remark;
    if (k.size() == 8 && (k.startsWith(QLatin1String("c_field")) || k.startsWith(QLatin1String("n_field")))) {
        const int i = k.at(7).digitValue() - 1;
        if (i >= 0 && i < 5)
            return k.at(0) == QLatin1Char('c') ? cField[i] : nField[i];
    }
    return QString();
}

bool DaypartStore::load(const QString& mediaId, ActiveFilter filter, std::vector<Daypart>& out, DbError* error)
{
    out.clear();
    SqlFragment q(QStringLiteral("Select D.*, V.Vendor_Name As Vendor_Name_ From s_Daypart D "
                                 "Left Join sms_Vendor V ON V.Vendor_ID=D.Vendor_ID Where D.Media_ID=?"),
                  {mediaId});
    if (filter != ActiveFilter::All)
        q.append(QStringLiteral(" And D.Is_Active=?"), {filter == ActiveFilter::Active ? 1 : 0});
    q += QStringLiteral(" Order By D.Start_Time, D.End_Time, D.Program_Name, D.Position, D.Daypart_ID");
    Recordset rs;
    if (!m_db.select(q.text, q.params, rs, error))
        return false;
    out.reserve(static_cast<size_t>(rs.size()));
    for (int r = 0; r < rs.size(); ++r) {
        auto t = [&](const char* c) { return rs.text(r, QString::fromLatin1(c)); };
        Daypart d;
        d.id = rs.value(r, QStringLiteral("Daypart_ID")).toLongLong();
        d.vendorId = rs.value(r, QStringLiteral("Vendor_ID")).toLongLong();
        d.vendorName = t("Vendor_Name_");
        d.startDate = t("Start_Date");
        d.endDate = t("End_Date");
        d.startTime = t("Start_Time");
        d.endTime = t("End_Time");
        d.programName = t("Program_Name");
        d.programType = t("Program_Type");
        d.position = t("Position");
        d.project = t("Project");
        d.projectDetail = t("Project_Detail");
        d.dayofweek = t("Dayofweek");
        d.length = t("Length");
        d.active = rs.integer(r, QStringLiteral("Is_Active")) != 0;
        d.audit = rs.integer(r, QStringLiteral("Audit_Flag")) != 0;
        d.autoAudit = rs.integer(r, QStringLiteral("Auto_Flag")) != 0;
        for (int i = 0; i < 5; ++i) {
            d.cField[i] = rs.text(r, QStringLiteral("c_Field%1").arg(i + 1));
            d.nField[i] = numberText(rs.value(r, QStringLiteral("n_Field%1").arg(i + 1)));
        }
        d.vendorCode = t("Vendor_Code");
        d.remark = t("Remark");
        out.push_back(std::move(d));
    }
    return true;
}

std::optional<DaypartIssue> DaypartStore::validate(const std::vector<DaypartEdit>& rows,
                                                   const std::vector<ColumnSetting>& settings)
{
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Daypart& d = rows[static_cast<size_t>(r)].slot;
        if (d.vendorName.trimmed().isEmpty())
            return DaypartIssue{r, QStringLiteral("Vendor_Name"), QStringLiteral("供应商不能为空!"), false};
        if (d.startDate.isEmpty())
            return DaypartIssue{r, QStringLiteral("Start_Date"), QStringLiteral("开始日期不能为空!"), false};
        if (d.endDate.isEmpty())
            return DaypartIssue{r, QStringLiteral("End_Date"), QStringLiteral("结束日期不能为空!"), false};
        if (d.startDate > d.endDate)
            return DaypartIssue{r, QStringLiteral("Start_Date"), QStringLiteral("开始日期不能大于结束日期!"), false};
        for (const ColumnSetting& s : settings) {
            if (s.mayBeEmpty || s.fieldId.isEmpty())
                continue;
            if (d.field(s.fieldId).trimmed().isEmpty())
                return DaypartIssue{r, s.fieldId, QStringLiteral("[") + s.caption + QStringLiteral("] 不能为空!"), true};
        }
    }
    return std::nullopt;
}

QString DaypartStore::logText(const Daypart& d, const std::vector<ColumnSetting>& settings)
{
    return captionOf(settings, QStringLiteral("Program_Name"), QStringLiteral("节目名称")) + QLatin1Char('[')
        + d.programName + QStringLiteral("] ")
        + captionOf(settings, QStringLiteral("Position"), QStringLiteral("时段位置")) + QStringLiteral(" [")
        + d.position + QLatin1Char(']');
}

DaypartSaveResult DaypartStore::save(const QString& mediaId, std::vector<DaypartEdit>& rows,
                                     const std::vector<ColumnSetting>& settings)
{
    DaypartSaveResult out;
    out.issue = validate(rows, settings);
    if (out.issue)
        return out;

    const QStringList& cols = writtenColumns();
    QString insert = QStringLiteral("INSERT INTO s_Daypart (Daypart_ID, Media_ID, ") + cols.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (?, ?") + QStringLiteral(", ?").repeated(static_cast<int>(cols.size()))
        + QLatin1Char(')');
    QString update = QStringLiteral("UPDATE s_Daypart SET ") + cols.join(QStringLiteral("=?, "))
        + QStringLiteral("=? WHERE Daypart_ID=?");

    std::vector<qint64> keys(rows.size(), 0);
    {
        Transaction tx(m_db, &out.error);
        if (!tx.started())
            return out;
        KeyAllocator allocator(m_db);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            DaypartEdit& e = rows[static_cast<size_t>(r)];
            if (!e.changed)
                continue;
            out.failedRow = r;
            qint64 key = e.slot.id;
            const QVariantList v = values(e.slot);
            if (key == 0) {
                const std::optional<qint64> k = allocator.nextKey(QStringLiteral("s_Daypart"), QStringLiteral("Daypart_ID"),
                                                             &out.error);
                if (!k)
                    return out;
                key = *k;
                if (!m_db.exec(insert, QVariantList{key, mediaId} + v, &out.error))
                    return out;
            } else {
                int n = 0;
                if (!m_db.exec(update, v + QVariantList{key}, &out.error, &n))
                    return out;
                if (n == 0) {
                    out.error.text = kDeletedText;
                    return out;
                }
            }
            if (e.regenerate) {
                const CapacitySource src{key, QDate::fromString(e.slot.startDate, QStringLiteral("yyyyMMdd")),
                                         QDate::fromString(e.slot.endDate, QStringLiteral("yyyyMMdd")),
                                         e.slot.dayofweek, static_cast<int>(wholeValue(e.slot.length))};
                if (!regenerateCapacity(m_db, src, &out.error))
                    return out;
            }
            keys[static_cast<size_t>(r)] = key;
            out.written.push_back(r);
        }
        if (!tx.commit(&out.error))
            return out;
    }
    out.failedRow = -1;
    out.saved = true;

    for (int r : out.written) {
        DaypartEdit& e = rows[static_cast<size_t>(r)];
        const bool isNew = e.slot.id == 0;
        e.slot.id = keys[static_cast<size_t>(r)];
        DbError le;
        if (!writeLog(m_db, m_user, QStringLiteral("Time"), QString::number(e.slot.id),
                      isNew ? QStringLiteral("新增") : QStringLiteral("编辑"), logText(e.slot, settings), &le))
            out.logErrors << le.text;
    }
    for (DaypartEdit& e : rows)
        e.changed = e.regenerate = false;
    return out;
}

bool DaypartStore::remove(qint64 daypartId, const QString& logDescription, DbError* error, DbError* logError)
{
    static const char* const usedBy[][2] = {
        {"s_Ratecard_Detail", "Daypart_ID"}, {"s_Package_Detail", "Daypart_ID"},
        {"ad_Order_Detail", "Daypart_ID"},   {"ad_Keep_Spot", "Daypart_ID"},
    };
    static const char* const goesWith[] = {"s_Daypart_Length", "s_Daypart_Append", "s_Daypart_Maintain",
                                           "security_Daypart"};
    {
        Transaction tx(m_db, error);
        if (!tx.started())
            return false;
        for (const auto& ref : usedBy) {
            DbError e;
            const QVariant hit = m_db.scalar(
                QStringLiteral("Select Count(*) From %1 Where %2=?").arg(QLatin1String(ref[0]), QLatin1String(ref[1])),
                {daypartId}, &e);
            if (e.isSet() || hit.toInt() > 0) {
                if (error)
                    *error = e.isSet() ? e : DbError{kInUseText, {}, false};
                return false;
            }
        }
        for (const char* table : goesWith) {
            if (!m_db.exec(QStringLiteral("Delete From %1 Where Daypart_ID=?").arg(QLatin1String(table)), {daypartId},
                           error))
                return false;
        }
        if (!m_db.exec(QStringLiteral("Delete From s_Daypart Where Daypart_ID=?"), {daypartId}, error))
            return false;
        if (!tx.commit(error))
            return false;
    }
    DbError le;
    if (!writeLog(m_db, m_user, QStringLiteral("Time"), QString::number(daypartId), QStringLiteral("删除"),
                  logDescription, &le)
        && logError)
        *logError = le;
    return true;
}

} // namespace k7::media
