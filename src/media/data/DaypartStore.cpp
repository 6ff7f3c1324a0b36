/*
 * Stores the time slots of one medium in s_Daypart. daypartTable maps Daypart fields to columns.
 * load reads a medium's slots together with their vendor names. validate checks grid rows top
 * down, and save writes the changed rows after running that same check inside its own transaction.
 * save allocates keys for new rows, updates stored rows only while they still belong to the
 * medium, and remakes capacity rows for rows marked regenerate. remove deletes an unused slot
 * together with its dependent rows. Log rows are written after the commit, so a failed log row
 * never undoes the write. Column settings supply the required fields and the captions used in
 * messages and log text.
 */
#include "media/data/DaypartStore.h"

#include "platform/database/Dialect.h"
#include "platform/database/KeyAllocator.h"
#include "platform/store/LogRow.h"

#include <QDate>

namespace k7::media {

namespace {

// A typed whole number as validate() took it; blank is 0, and so is a
// text validate() refused (never written).
qint64 wholeValue(const QString& t)
{
    return readNumber(t, NumberRange::integer()).whole();
}

// Matches fieldId case-insensitively, and the first match wins even when its caption is empty. The
// fallback is used only when no setting names the key.
QString captionOf(const std::vector<ColumnSetting>& settings, const QString& key, const QString& fallback)
{
    for (const ColumnSetting& s : settings)
        if (s.fieldId.compare(key, Qt::CaseInsensitive) == 0)
            return s.caption;
    return fallback;
}

} // namespace

// Built once on the first call and then shared. Vendor_Name is not a column here; it comes from
// the join in load. The Chinese names label refusals, and namedTable can override them with the
// captions from the settings.
const RecordTable<Daypart>& daypartTable()
{
    // Texts are written as the grid holds them; numbers kept as text are 0
    // when blank.
    static const RecordTable<Daypart> t(QStringLiteral("s_Daypart"), {
        col(&Daypart::id, "Daypart_ID", Integer()).key(),
        col(&Daypart::vendorId, "Vendor_ID", Integer()),
        col(&Daypart::startDate, "Start_Date", Date()).named(u"开始日期"),
        col(&Daypart::endDate, "End_Date", Date()).named(u"结束日期"),
        col(&Daypart::startTime, "Start_Time", Time()),
        col(&Daypart::endTime, "End_Time", Time()),
        col(&Daypart::programName, "Program_Name", RawText(50)).named(u"节目名称"),
        col(&Daypart::programType, "Program_Type", RawText(20)).named(u"节目类型"),
        col(&Daypart::position, "Position", RawText(50)).named(u"时段位置"),
        col(&Daypart::project, "Project", RawText(20)).named(u"项目"),
        col(&Daypart::projectDetail, "Project_Detail", RawText(20)).named(u"栏目"),
        col(&Daypart::dayofweek, "Dayofweek", RawText(7)).named(u"播出星期"),
        col(&Daypart::length, "Length", Integer()).named(u"规格"),
        col(&Daypart::active, "Is_Active", Flag()),
        col(&Daypart::audit, "Audit_Flag", Flag()),
        col(&Daypart::autoAudit, "Auto_Flag", Flag()),
        col(&Daypart::cField, 0, "c_Field1", RawText(50)).named(u"说明1"),
        col(&Daypart::cField, 1, "c_Field2", RawText(50)).named(u"说明2"),
        col(&Daypart::cField, 2, "c_Field3", RawText(50)).named(u"说明3"),
        col(&Daypart::cField, 3, "c_Field4", RawText(50)).named(u"说明4"),
        col(&Daypart::cField, 4, "c_Field5", RawText(50)).named(u"说明5"),
        col(&Daypart::nField, 0, "n_Field1", NumberText()).named(u"说明6"),
        col(&Daypart::nField, 1, "n_Field2", NumberText()).named(u"说明7"),
        col(&Daypart::nField, 2, "n_Field3", NumberText()).named(u"说明8"),
        col(&Daypart::nField, 3, "n_Field4", NumberText()).named(u"说明9"),
        col(&Daypart::nField, 4, "n_Field5", NumberText()).named(u"说明10"),
        col(&Daypart::vendorCode, "Vendor_Code", RawText(30)).named(u"对方编号"),
        col(&Daypart::remark, "Remark", RawText(100)).named(u"备注"),
    });
    return t;
}

QString Daypart::field(const QString& key) const
{
    auto is = [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // A key as its cell shows it: none is empty, one that cannot be read so.
    const auto keyText = [](const Held<qint64>& k) {
        // A key of 42 gives "42", a key of 0 gives "", and an unread key gives the unread marker
        // text.
        return k.isUnread() ? Money::unreadText() : *k ? QString::number(*k) : QString();
    };
    // Keys and the vendor name are answered before the table lookup. Vendor_Name is not a table
    // column, and keys render through keyText rather than through the column's own conversion.
    if (is("Daypart_ID"))
        return keyText(id);
    if (is("Vendor_ID"))
        return keyText(vendorId);
    if (is("Vendor_Name"))
        return vendorName;
    const RecordColumn<Daypart>* c = daypartTable().column(key);
    // A key unknown to s_Daypart gives empty text. A required setting with such a key therefore
    // always fails validate.
    if (!c)
        return QString();
    // Texts as held, flags as 1/0.
    const QVariant v = c->get(*this);
    // A flag renders as "1" or "0" and is never blank, so a required flag column always passes the
    // emptiness check.
    if (c->type.kind == ColumnKind::Flag)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

bool DaypartStore::load(const QString& mediaId, ActiveFilter filter, std::vector<Daypart>& out, DbError* error)
{
    // Cleared first, so a failed select leaves the vector empty.
    out.clear();
    SqlFragment q(QStringLiteral("Select D.*, V.Vendor_Name As Vendor_Name_ From s_Daypart D "
                                 "Left Join sms_Vendor V ON V.Vendor_ID=D.Vendor_ID Where D.Media_ID=?"),
                  {mediaId});
    // ActiveFilter::All adds no condition and returns active and inactive slots alike.
    if (filter != ActiveFilter::All)
        q.append(QStringLiteral(" And D.Is_Active=?"), {filter == ActiveFilter::Active ? 1 : 0});
    // Daypart_ID comes last so that rows tied on the other keys still come back in a fixed order.
    q += QStringLiteral(" Order By D.Start_Time, D.End_Time, D.Program_Name, D.Position, D.Daypart_ID");
    Recordset rs;
    if (!m_db.select(q.text, q.params, rs, error))
        return false;
    out = daypartTable().readAll(rs);
    // The join's column is aliased with a trailing underscore so it cannot clash with any column
    // of D.*.
    const int vendorName = rs.indexOf(QStringLiteral("Vendor_Name_"));
    // Indexing out by r requires readAll to return one Daypart per recordset row, in the same
    // order.
    for (int r = 0; r < rs.size(); ++r)
        out[static_cast<size_t>(r)].vendorName = rs.text(r, vendorName);
    return true;
}

namespace {

// The slots' columns as the grid's header names them, for its refusals.
RecordTable<Daypart> namedTable(const std::vector<ColumnSetting>& settings)
{
    // Works on a copy of the shared table. Settings with an empty fieldId or caption keep the
    // default name.
    RecordTable<Daypart> table = daypartTable();
    for (const ColumnSetting& s : settings)
        if (!s.fieldId.isEmpty() && !s.caption.isEmpty())
            table = table.named(s.fieldId, s.caption);
    return table;
}

} // namespace

std::optional<DaypartIssue> DaypartStore::validate(const std::vector<DaypartEdit>& rows,
                                                   const std::vector<ColumnSetting>& settings, DbError* error)
{
    // Collects no judgements. Stored slots are judged as the database holds them at the time of
    // the call; save uses the private overload inside its own transaction.
    return validate(rows, settings, namedTable(settings), nullptr, error);
}

std::optional<DaypartIssue> DaypartStore::validate(const std::vector<DaypartEdit>& rows,
                                                   const std::vector<ColumnSetting>& settings,
                                                   const RecordTable<Daypart>& table,
                                                   std::vector<std::optional<Judged<Daypart>>>* judged, DbError* error)
{
    // Stops at the first row that fails.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Daypart& d = rows[static_cast<size_t>(r)].slot;
        // What a stored slot holds unchanged was not typed now; a new row
        // (key 0) is checked whole, whatever a row keyed 0 may hold.
        const auto j = d.id == Held<qint64>(0) ? table.judge(d) : table.judge(d, m_db);
        if (!j) {
            // A read failure or a lost connection comes back in error with no issue. std::nullopt
            // also means every row passed, so callers must check error as well.
            if (j.error().kind != StoreError::Kind::Refused) {
                if (error)
                    *error = DbError{j.error().text, {}, j.error().connectionLost};
                return std::nullopt;
            }
            return DaypartIssue{r, j.error().field, j.error().text, false};
        }
        // A row that fails returns at once, so on success judged holds exactly one entry per row,
        // in row order. save depends on this when it indexes judged[r].
        if (judged)
            judged->emplace_back(*j);
        if (d.vendorName.trimmed().isEmpty())
            return DaypartIssue{r, QStringLiteral("Vendor_Name"), QStringLiteral("供应商不能为空!"), false};
        if (d.startDate.isEmpty())
            return DaypartIssue{r, QStringLiteral("Start_Date"), QStringLiteral("开始日期不能为空!"), false};
        if (d.endDate.isEmpty())
            return DaypartIssue{r, QStringLiteral("End_Date"), QStringLiteral("结束日期不能为空!"), false};
        // Plain text comparison orders yyyymmdd strings as dates, because equal-width digit
        // strings compare like numbers.
        if (d.startDate > d.endDate)
            return DaypartIssue{r, QStringLiteral("Start_Date"), QStringLiteral("开始日期不能大于结束日期!"), false};
        // Every setting that may not be empty is checked, hidden columns included.
        for (const ColumnSetting& s : settings) {
            if (s.mayBeEmpty || s.fieldId.isEmpty())
                continue;
            if (d.field(s.fieldId).trimmed().isEmpty())
                return DaypartIssue{r, s.fieldId, QStringLiteral("[") + s.caption + QStringLiteral("] 不能为空!"), true};
        }
    }
    return std::nullopt;
}

// With the default captions, name "News" and position "A1" give "节目名称[News] 时段位置 [A1]". Only the
// second bracket has a space before it.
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
    // One slot per row. The entry stays 0 for rows that are not written.
    std::vector<qint64> keys(rows.size(), 0);
    {
        Transaction tx(m_db, &out.error);
        if (!tx.started())
            return out;
        // Against the stored slots as this transaction reads them.
        const RecordTable<Daypart> table = namedTable(settings);
        std::vector<std::optional<Judged<Daypart>>> judged;
        // Validation runs inside the transaction, so the judgements that the updates bind reflect
        // the rows as this transaction reads them.
        out.issue = validate(rows, settings, table, &judged, &out.error);
        if (out.issue || out.error.isSet())
            return out;
        KeyAllocator allocator(m_db);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            DaypartEdit& e = rows[static_cast<size_t>(r)];
            // Unchanged rows were still validated above, but they are not written.
            if (!e.changed)
                continue;
            // Set before each write, so any early return names the row being written. It is reset
            // to -1 only after the commit.
            out.failedRow = r;
            // A slot whose key cannot be read names no row to write.
            const auto held = heldKey(e.slot.id);
            if (!held) {
                out.error.text = held.error().text;
                return out;
            }
            qint64 key = *held;
            if (key == 0) {
                const std::optional<qint64> k = allocator.nextKey(QStringLiteral("s_Daypart"), QStringLiteral("Daypart_ID"),
                                                             &out.error);
                if (!k)
                    return out;
                key = *k;
                // New: it holds nothing, judged whole under its key.
                Daypart row = e.slot;
                row.id = key;
                const auto fresh = table.judge(row);
                if (!fresh) {
                    // Returning rolls back the rows already written in this save.
                    out.issue = DaypartIssue{r, fresh.error().field, fresh.error().text, false};
                    return out;
                }
                // Media_ID is not in daypartTable, so it is passed as an extra column.
                const SqlFragment insert = fresh->insert(m_user, {{QStringLiteral("Media_ID"), mediaId}});
                if (!m_db.exec(insert.text, insert.params, &out.error))
                    return out;
            } else {
                // Held to the medium the window read: a slot deleted
                // meanwhile may have given its number to another medium's.
                const SqlFragment update = judged[static_cast<size_t>(r)]->update(m_user).append(
                    QStringLiteral(" AND Media_ID = ?"), {mediaId});
                if (Status s = writeHeld(m_db, update); !s) {
                    out.error = DbError{s.error().text, {}, s.error().connectionLost};
                    // Changed means the held update matched no row. A count of 0 means the slot is
                    // gone, so the message becomes kDeletedText. Otherwise the changed text stays.
                    // The count shares out.error, so a failed count overwrites that text.
                    if (s.error().kind == StoreError::Kind::Changed) {
                        const QVariant left = m_db.scalar(QStringLiteral("Select Count(*) From s_Daypart Where Daypart_ID=?"),
                                                          {key}, &out.error);
                        if (left.isValid() && left.toInt() == 0)
                            out.error.text = kDeletedText;
                    }
                    return out;
                }
            }
            if (e.regenerate) {
                // A length that is blank or refused reads as 0, which gives every running day a
                // capacity of 0.
                const CapacitySource src{key, QDate::fromString(e.slot.startDate, QStringLiteral("yyyyMMdd")),
                                         QDate::fromString(e.slot.endDate, QStringLiteral("yyyyMMdd")),
                                         e.slot.dayofweek, static_cast<int>(wholeValue(e.slot.length))};
                if (!regenerateCapacity(m_db, src, &out.error))
                    return out;
            }
            keys[static_cast<size_t>(r)] = key;
            out.written.push_back(r);
        }
        // A failed commit leaves saved false, with failedRow at the last changed row.
        if (!tx.commit(&out.error))
            return out;
    }
    out.failedRow = -1;
    out.saved = true;

    for (int r : out.written) {
        DaypartEdit& e = rows[static_cast<size_t>(r)];
        // Read before the key is overwritten: new rows still hold 0 here.
        const bool isNew = e.slot.id == Held<qint64>(0);
        e.slot.id = keys[static_cast<size_t>(r)];
        DbError le;
        // A failed log row is only collected in logErrors; the save stands.
        if (!InsertLogRow(m_db, m_user.userId, QStringLiteral("Time"), QString::number(keys[static_cast<size_t>(r)]),
                          isNew ? QStringLiteral("新增") : QStringLiteral("编辑"), logText(e.slot, settings), &le))
            out.logErrors << le.text;
    }
    // Marks are cleared only after a commit. Any early return leaves them set, so a retry submits
    // the same rows again.
    for (DaypartEdit& e : rows)
        e.changed = e.regenerate = false;
    return out;
}

bool DaypartStore::remove(const QString& mediaId, qint64 daypartId, const QString& logDescription, DbError* error,
                          DbError* logError)
{
    // If any of these tables references the slot, the delete is refused.
    static const char* const usedBy[][2] = {
        {"s_Ratecard_Detail", "Daypart_ID"}, {"s_Package_Detail", "Daypart_ID"},
        {"ad_Order_Detail", "Daypart_ID"},   {"ad_Keep_Spot", "Daypart_ID"},
    };
    // Rows in these tables are deleted together with the slot.
    static const char* const goesWith[] = {"s_Daypart_Length", "s_Daypart_Append", "s_Daypart_Maintain",
                                           "security_Daypart"};
    {
        Transaction tx(m_db, error);
        if (!tx.started())
            return false;
        // The slot of the medium the window read goes first: one deleted
        // meanwhile (its number perhaps another medium's now) stops here,
        // and the row stays held while its uses are counted.
        if (Status s = deleteHeld(m_db, {QStringLiteral("Delete From s_Daypart Where Daypart_ID=? And Media_ID=?"),
                                         {daypartId, mediaId}});
            !s) {
            if (error)
                *error = DbError{s.error().text, {}, s.error().connectionLost};
            return false;
        }
        for (const auto& ref : usedBy) {
            DbError e;
            const QVariant hit = m_db.scalar(
                QStringLiteral("Select Count(*) From %1 Where %2=?").arg(QLatin1String(ref[0]), QLatin1String(ref[1])),
                {daypartId}, &e);
            // A failed count also stops the delete, so the slot is never deleted while its uses
            // are unknown.
            if (e.isSet() || hit.toInt() > 0) {
                if (error)
                    *error = e.isSet() ? e : DbError{kInUseText, {}, false};
                return false;
            }
        }
        // Dependent rows are deleted only after every usage count has come back zero.
        for (const char* table : goesWith) {
            if (!m_db.exec(QStringLiteral("Delete From %1 Where Daypart_ID=?").arg(QLatin1String(table)), {daypartId},
                           error))
                return false;
        }
        if (!tx.commit(error))
            return false;
    }
    DbError le;
    // Written after the commit. A failure is reported only when logError is given, and the result
    // is true either way.
    if (!InsertLogRow(m_db, m_user.userId, QStringLiteral("Time"), QString::number(daypartId), QStringLiteral("删除"),
                      logDescription, &le)
        && logError)
        *logError = le;
    return true;
}

} // namespace k7::media
