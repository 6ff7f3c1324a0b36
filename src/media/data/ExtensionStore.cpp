#include "media/data/ExtensionStore.h"

#include "media/data/SlotRecords.h"
#include "platform/database/Dialect.h"
#include "platform/money/Money.h"
#include "platform/money/TypedNumber.h"
#include "platform/store/RecordTable.h"

namespace k7::media {

namespace {

const QString kProgram = QStringLiteral("TimeAdd");
const QString kLengthField = QStringLiteral("扩版长度");

QString dateCol()
{
    return Dialect::quote(QStringLiteral("Date"));
}

// What an extension's length and a slot's total of a date hold: INTEGER.
NumberRange lengthRange()
{
    return NumberRange::integer().nonNegative();
}

// Adds `amount` to the slot's total on `date`, making the row when missing.
// A total that would pass what its column holds is left as it is and
// `tooLarge` set: the row's own lock keeps the test and the write together.
bool addToTotal(Database& db, qint64 daypartId, const QString& date, int amount, bool* tooLarge, DbError* error)
{
    // A bound that is no number lets nothing past it.
    const Held<int64_t> most = lengthRange().most.wholePart();
    if (most.isUnread()) {
        *tooLarge = true;
        return false;
    }
    int n = 0;
    if (!db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length_Append=Length_Append+? "
                                "WHERE Daypart_ID=? AND %1=? AND Length_Append<=?")
                     .arg(dateCol()),
                 {amount, daypartId, date, qlonglong(*most - amount)}, error, &n))
        return false;
    if (n > 0)
        return true;
    Recordset rs;
    if (!db.select(QStringLiteral("SELECT 1 FROM s_Daypart_Length WHERE Daypart_ID=? AND %1=?").arg(dateCol()),
                   {daypartId, date}, rs, error))
        return false;
    if (!rs.empty()) {
        *tooLarge = true;
        return false;
    }
    return db.exec(QStringLiteral("INSERT INTO s_Daypart_Length (Daypart_ID, %1, Length_Append) VALUES (?, ?, ?)")
                       .arg(dateCol()),
                   {daypartId, date, amount}, error);
}

bool takeFromTotal(Database& db, qint64 daypartId, const QString& date, int amount, DbError* error)
{
    return db.exec(QStringLiteral("UPDATE s_Daypart_Length SET Length_Append=Length_Append-? "
                                  "WHERE Daypart_ID=? AND %1=?")
                       .arg(dateCol()),
                   {amount, daypartId, date}, error);
}

// The stored record as the window read it, of slot `slot`, read and held
// inside the transaction; false when gone or another slot's now.
bool stored(Database& db, qint64 id, qint64 slot, QString* date, Held<int>* length, DbError* error)
{
    Recordset rs;
    if (!db.select(QStringLiteral("Select %1, Length From s_Daypart_Append Where ID=? And Daypart_ID=?").arg(dateCol())
                       + db.dialect().forUpdate(),
                   {id, slot}, rs, error))
        return false;
    if (rs.empty())
        return false;
    *date = rs.text(0, 0);
    *length = rs.integer(0, QStringLiteral("Length"));
    return true;
}

} // namespace

bool ExtensionStore::load(qint64 id, Extension& out, DbError* error)
{
    Recordset rs;
    if (!readSlotRecord(m_db,
                        QStringLiteral("Select DA.ID, DA.Daypart_ID, DA.%1, DA.Length, D.Program_Name "
                                       "From s_Daypart_Append DA Inner Join s_Daypart D ON D.Daypart_ID=DA.Daypart_ID "
                                       "Where DA.ID=?")
                            .arg(dateCol()),
                        id, rs, error))
        return false;
    out.id = rs.value(0, 0).toLongLong();
    out.daypartId = rs.value(0, 1).toLongLong();
    out.date = rs.text(0, 2);
    out.length = rs.integer(0, QStringLiteral("Length"));
    out.programName = rs.text(0, QStringLiteral("Program_Name"));
    return true;
}

bool ExtensionStore::logBrowse(const Extension& e, DbError* error)
{
    return logSlotRecordBrowse(m_db, m_user, kProgram, e.id, e.daypartId, e.programName, error);
}

StoredOnce ExtensionStore::storedRow(qint64 id)
{
    return StoredOnce(m_db, QStringLiteral("s_Daypart_Append"), {QStringLiteral("Date")},
                      id != 0 ? SqlFragment(QStringLiteral("ID = ?"), {id}) : SqlFragment());
}

std::optional<ExtensionIssue> ExtensionStore::validate(qint64 id, const ExtensionInput& in, DbError* error)
{
    StoredOnce stored = storedRow(id);
    return validate(in, stored, error);
}

std::optional<ExtensionIssue> ExtensionStore::validate(const ExtensionInput& in, StoredOnce& stored, DbError* error)
{
    if (in.code.trimmed().isEmpty())
        return ExtensionIssue{ExtensionField::Code, QStringLiteral("时段代号不能不空!")};
    // A day of blanks is none: judged as it is written, without them.
    if (storedValue(Date(), in.date).toString().isEmpty())
        return ExtensionIssue{ExtensionField::Date, QStringLiteral("扩版日期不能为空!")};
    // A day that exists, or the one the stored record holds unchanged.
    if (Status s = stored.check(QStringLiteral("Date"), Date(), in.date, QStringLiteral("扩版日期")); !s) {
        if (s.error().kind != StoreError::Kind::Refused) {
            *error = DbError{s.error().text, {}, s.error().connectionLost};
            return std::nullopt;
        }
        return ExtensionIssue{ExtensionField::Date, s.error().text};
    }
    const NumberReading length = readNumber(in.length, lengthRange());
    if (length.empty() || (length.ok() && length.value.isZero()))
        return ExtensionIssue{ExtensionField::Length, QStringLiteral("扩版长度不能为0!")};
    if (!length.ok())
        return ExtensionIssue{ExtensionField::Length, length.message(kLengthField, lengthRange())};

    // The date may lie outside the slot's period or weekdays: such an
    // extension gets a row of its own with capacity 0.
    Recordset rs;
    if (!m_db.select(QStringLiteral("Select Daypart_ID From s_Daypart Where Is_Active=1 And Daypart_ID=?"),
                     {slotCode(in.code)}, rs, error))
        return std::nullopt;
    if (rs.empty())
        return ExtensionIssue{ExtensionField::Code, QStringLiteral("时段代号输入不正确!")};
    return std::nullopt;
}

ExtensionSaveResult ExtensionStore::save(qint64 id, qint64 readSlot, const ExtensionInput& in)
{
    ExtensionSaveResult out;
    // Inside the saving transaction, against the stored record as it reads it.
    StoredOnce held = storedRow(id);
    const auto check = [&](DbError* error) {
        out.issue = validate(in, held, error);
        return !out.issue && !error->isSet();
    };
    const qint64 slot = slotCode(in.code);
    // validate() refused a length that does not read.
    const int length = int(readNumber(in.length, lengthRange()).whole());
    bool tooLarge = false, unreadLength = false;
    const auto write = [&](qint64 key, bool isNew, DbError* error) {
        // The day as its check judged it (without the blanks around it; as
        // the stored record holds it where only that held it): both engines
        // store what was checked, and its capacity row is that day's.
        const QString date = held.bound(QStringLiteral("Date"), Date(), in.date).toString();
        if (isNew) {
            if (!m_db.exec(QStringLiteral("INSERT INTO s_Daypart_Append (ID, Daypart_ID, %1, Length, Create_Date, "
                                          "Create_User) VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(dateCol()),
                           {key, slot, date, length, m_user.today, m_user.userId}, error))
                return false;
        } else {
            // The amount to give back is the stored one, read under the
            // write; the record is held to the slot the window read it with.
            QString oldDate;
            Held<int> oldLength;
            if (!stored(m_db, key, readSlot, &oldDate, &oldLength, error)) {
                if (error && !error->isSet())
                    refuseHeldRecord(m_db, QStringLiteral("s_Daypart_Append"), key, error);
                return false;
            }
            // The slot's total gives back the stored length: one that cannot
            // be read makes no total.
            if (oldLength.isUnread()) {
                unreadLength = true;
                return false;
            }
            if (Status s = writeHeld(m_db, {QStringLiteral("UPDATE s_Daypart_Append SET Daypart_ID=?, %1=?, Length=? "
                                                           "WHERE ID=? AND Daypart_ID=?")
                                                .arg(dateCol()),
                                            {slot, date, length, key, readSlot}});
                !s) {
                if (error)
                    *error = DbError{s.error().text, {}, s.error().connectionLost};
                return false;
            }
            if (!takeFromTotal(m_db, readSlot, oldDate, *oldLength, error))
                return false;
        }
        return addToTotal(m_db, slot, date, length, &tooLarge, error);
    };
    out.id = saveSlotRecord(m_db, m_user, kProgram, QStringLiteral("s_Daypart_Append"), id, check, write,
                            QStringLiteral("时段[%1] 扩版日期[%2] 扩版长度[%3]")
                                .arg(in.code.trimmed(), fmt::date(storedValue(Date(), in.date).toString()),
                                     in.length.trimmed()),
                            &out.error, &out.logError);
    out.saved = out.id != 0;
    if (tooLarge) {
        out.issue = ExtensionIssue{ExtensionField::Length,
                                   NumberReading{NumberReading::Fault::TooLarge, {}}.message(
                                       kLengthField + QStringLiteral("合计"), lengthRange())};
        out.error = DbError();
    }
    if (unreadLength) {
        out.issue = ExtensionIssue{ExtensionField::Length, unreadStateRefusal(kLengthField)};
        out.error = DbError();
    }
    return out;
}

bool ExtensionStore::remove(qint64 id, qint64 readSlot, DbError* error, DbError* logError)
{
    QString date;
    Held<int> length;
    bool existed = false;
    const auto giveBack = [&](DbError* e) {
        DbError read;
        existed = stored(m_db, id, readSlot, &date, &length, &read);
        if (read.isSet()) {
            if (e)
                *e = read;
            return false;
        }
        if (!existed)
            return true;
        // The total cannot give back a length that cannot be read.
        if (length.isUnread()) {
            if (e)
                e->text = unreadStateRefusal(kLengthField);
            return false;
        }
        return takeFromTotal(m_db, readSlot, date, *length, e);
    };
    return deleteSlotRecord(
        m_db, m_user, kProgram, QStringLiteral("s_Daypart_Append"), id, readSlot, giveBack,
        [&] {
            return QStringLiteral("扩版日期[%1] 扩版长度[%2]")
                .arg(fmt::date(date), existed ? heldText(length) : QString());
        },
        error, logError);
}

SqlFragment ExtensionStore::listQuery(const QString& mediaId, const SqlFragment& condition) const
{
    return mediumListQuery(
        QStringLiteral("Select DA.ID, DA.Create_Date, DA.Create_User, DA.%1 As Append_Date, DA.Length, "
                       "D.Media_ID, D.Daypart_ID, D.Start_Time, D.End_Time, D.Start_Date, D.End_Date, "
                       "D.Program_Name, D.Program_Type, D.Position, D.Dayofweek, D.Project, D.Project_Detail, "
                       "M.Media_Name From s_Daypart_Append DA "
                       "Inner Join s_Daypart D ON D.Daypart_ID=DA.Daypart_ID "
                       "Inner Join m_Media M ON M.Media_ID=D.Media_ID ")
            .arg(dateCol()),
        QStringLiteral("DA"), mediaId, condition);
}

} // namespace k7::media
