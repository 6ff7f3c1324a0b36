/*
 * Holds the rules of bookings apart from any window: status names, the check of a booking before
 * it is saved, the four status changes and when their buttons are enabled, and the list's query,
 * sort keys and filter fields. checkBooking tests the header first and then each slot, and returns
 * the first issue it finds, or a database error when reading the stored booking fails. For a
 * stored booking it compares against what the database holds, so a value the user left unchanged
 * is never refused.
 */
#include "bookings/data/BookingStore.h"
#include "platform/database/Dialect.h"
#include "platform/money/Money.h"
#include "platform/store/RecordTable.h"

#include <string_view>

namespace k7::bookings {

QString statusName(int status)
{
    // Every status other than 0 and 1 is named 作废.
    switch (status) {
    case 0: return QStringLiteral("未审核");
    case 1: return QStringLiteral("已审核");
    default: return QStringLiteral("作废");
    }
}

QString bookingLogText(const QString& keepId, const QString& clientName)
{
    return QStringLiteral("预订单号[%1] 客户名称[%2]").arg(keepId, clientName);
}

NumberReading slotLength(const QString& typed)
{
    return readNumber(typed, kLengthRange);
}

BookingCheck checkBooking(const Booking& booking, Database* stored, KeptValues* kept)
{
    using Found = std::optional<BookingIssue>;
    const BookingHeader& h = booking.header;
    if (h.clientName.trimmed().isEmpty())
        return Found(BookingIssue{QStringLiteral("客户名称不能不空!"), QStringLiteral("client")});
    if (h.productName.trimmed().isEmpty())
        return Found(BookingIssue{QStringLiteral("产品名称不能不空!"), QStringLiteral("product")});
    // What the stored booking holds unchanged passes: only what the user
    // changed is held to its column.
    const bool isStored = stored && !h.keepId.isEmpty();
    const struct {
        QString why, column;
        ColumnType type;
        const QString* value;
    } fields[] = {
        // The days as they are written, without the blanks around them.
        {refusalOf(Date(), h.startDate, QStringLiteral("开始日期")), QStringLiteral("Start_Date"), Date(), &h.startDate},
        {refusalOf(Date(), h.endDate, QStringLiteral("结束日期")), QStringLiteral("End_Date"), Date(), &h.endDate},
        {refusalOf(Date(), h.keepDateline, QStringLiteral("保留期限")), QStringLiteral("Keep_Dateline"), Date(),
         &h.keepDateline},
        {textTooLong(h.remark, kRemarkWidth, QStringLiteral("备注")), QStringLiteral("Remark"), RawText(kRemarkWidth),
         &h.remark},
    };
    StoredOnce header(isStored ? stored : nullptr, QStringLiteral("ad_Keep"),
                      {QStringLiteral("Start_Date"), QStringLiteral("End_Date"), QStringLiteral("Keep_Dateline"),
                       QStringLiteral("Remark")},
                      SqlFragment(QStringLiteral("Keep_ID = ?"), {h.keepId}));
    for (const auto& f : fields) {
        // A failed read of the stored header ends the check with its error; an empty text means
        // the field passed.
        const Result<QString> why = header.refusal(f.why, f.column, f.type, *f.value);
        if (!why)
            return why.error();
        if (!why->isEmpty())
            return Found(BookingIssue{*why, f.column});
    }
    // The kept values are filled only after all four header fields have passed.
    if (kept)
        *kept = header.kept();
    for (size_t i = 0; i < booking.rows.size(); ++i) {
        const BookingSlot& s = booking.rows[i];
        const int row = static_cast<int>(i);
        // A length the booking held unread is shown so and never taken for one.
        if (s.length == Money::unreadText())
            return Found(BookingIssue{unreadRefusal(QStringLiteral("长度")), {}, row, QStringLiteral("Length")});
        // The check order is unread text, then empty or zero, then the range, so a zero length
        // gets its own message and not the range message.
        const NumberReading length = slotLength(s.length);
        if (length.empty() || (length.ok() && length.value.isZero()))
            return Found(BookingIssue{QStringLiteral("长度不能为0!"), {}, row, QStringLiteral("Length")});
        if (!length.ok())
            return Found(
                BookingIssue{length.message(QStringLiteral("长度"), kLengthRange), {}, row, QStringLiteral("Length")});
        qint64 total = 0;
        for (const auto& [date, count] : s.spots) {
            // The total adds every count, including those on unreadable dates and those below 1,
            // so counts of 2 and -2 give 0 and the slot is refused.
            total += count;
            // A day the booking holds a spot on already stands as stored.
            const QString why = notADate(date, QStringLiteral("播出日期"));
            // Only an unreadable date with a count above 0 can be refused.
            if (why.isEmpty() || count <= 0)
                continue;
            if (isStored) {
                auto spot = StoredRow::read(*stored, QStringLiteral("ad_Keep_Spot"), {QStringLiteral("Show_Date")},
                                            {QStringLiteral("Keep_ID = ? AND Show_Date = ?"), {h.keepId, date}});
                if (!spot)
                    return spot.error();
                if (spot->exists())
                    continue;
            }
            // The first such day refuses the slot, and the issue points at its total column.
            return Found(BookingIssue{why, {}, row, QStringLiteral("total")});
        }
        if (total == 0)
            return Found(BookingIssue{QStringLiteral("次数不能为于0!"), {}, row, QStringLiteral("total")});
    }
    return Found();
}

const std::vector<StatusChange>& statusChanges()
{
    // Each entry holds the status to set, the question asked, and the button and log text; 设定未审核
    // and 重置状态 both set status 0.
    static const std::vector<StatusChange> changes = {
        {1, QStringLiteral("您确定要将所选择的预订单设为已审核状态吗?"), QStringLiteral("设定已审核")},
        {0, QStringLiteral("您确定要将所选择的预订单设为未审核状态吗?"), QStringLiteral("设定未审核")},
        {2, QStringLiteral("您确定要将所选择的预订单设为作废状态吗?"), QStringLiteral("设定作废")},
        {0, QStringLiteral("您确定要为所选择的预订单重置状态吗?"), QStringLiteral("重置状态")},
    };
    return changes;
}

StatusButtons statusButtons(bool lock, const std::vector<TickedBooking>& ticked)
{
    // With no ticked rows all four buttons simply follow the lock.
    StatusButtons b{lock, lock, lock, lock};
    const QString unaudited = statusName(0), audited = statusName(1), voided = statusName(2);
    for (const TickedBooking& t : ticked) {
        if (t.statusName != unaudited)
            b.checked = false;
        // Taking back or voiding needs an audit or no spot of Value 0.
        if (t.statusName != audited && t.valueFlag > 0)
            b.unchecked = b.blankout = false;
        if (t.statusName != voided)
            b.reset = false;
    }
    return b;
}

SqlFragment bookingListSelect()
{
    // Value is quoted in the database's own way before it goes into the query.
    const QString value = Dialect::quote(QStringLiteral("Value"));
    // The inner joins leave out any booking whose client, product or creating user has no row.
    return SqlFragment(QStringLiteral(
        "SELECT K.Keep_ID, K.Client_ID, K.Product_ID, K.Media_Type, K.Start_Date, K.End_Date, K.Keep_Dateline, "
        "K.Remark, K.Create_User, K.Create_Date, K.Status, K.Audit_User, K.Audit_Date, "
        "C.Client_Name, P.Product_Name, U.User_Name, "
        "CASE WHEN K.Status=0 THEN '未审核' WHEN K.Status=1 THEN '已审核' ELSE '作废' END AS Status_Name, "
        "(SELECT Count(*) FROM ad_Keep_Spot KS WHERE KS.Keep_ID=K.Keep_ID AND KS.%1=0) AS ValueFlag "
        "FROM ad_Keep K "
        "INNER JOIN crm_Client C ON C.Client_ID=K.Client_ID "
        "INNER JOIN m_Product P ON P.Product_ID=K.Product_ID "
        "INNER JOIN sys_User U ON U.User_ID=K.Create_User ").arg(value));
}

QHash<QString, QString> bookingOrderBy()
{
    QHash<QString, QString> m;
    // Each key is the lower-case column name; for example keep_id maps to K.Keep_ID.
    for (const char* k : {"Keep_ID", "Start_Date", "End_Date", "Keep_Dateline", "Create_Date", "Remark", "Status"})
        m.insert(QString::fromLatin1(k).toLower(), QStringLiteral("K.") + QString::fromLatin1(k));
    // Sorting by status name uses the numeric status, so 未审核, 已审核 and 作废 sort in that order.
    m.insert(QStringLiteral("status_name"), QStringLiteral("K.Status"));
    m.insert(QStringLiteral("client_name"), QStringLiteral("C.Client_Name"));
    m.insert(QStringLiteral("product_name"), QStringLiteral("P.Product_Name"));
    m.insert(QStringLiteral("user_name"), QStringLiteral("U.User_Name"));
    return m;
}

core::FilterFieldTable bookingFilterFields()
{
    core::FilterFieldTable fields;
    const auto field = [&](const char* column, const char* caption, const char* kind, const QString& list = {},
                           const QString& help = {}) {
        // Codes are whole numbers: as text they take every condition of a text field.
        const QString c = QStringLiteral("K.") + QString::fromLatin1(column);
        // For example, Client_ID becomes CAST(K.Client_ID AS VARCHAR(20)), while Keep_ID and every
        // column not ending in _ID stay as they are.
        const QString id = std::string_view(column).ends_with("_ID") && std::string_view(column) != "Keep_ID"
                               ? QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(c)
                               : c;
        fields << core::FilterFieldRow(id, QString::fromUtf8(caption), QString::fromLatin1(kind), list, help);
    };
    field("Keep_ID", "预订单号", "STRING");
    field("Client_ID", "客户代号", "STRING");
    field("Product_ID", "产品代号", "STRING");
    field("Start_Date", "开始日期(YYYYMMDD)", "DATE");
    field("End_Date", "结束日期(YYYYMMDD)", "DATE");
    field("Keep_Dateline", "保留期限(YYYYMMDD)", "DATE");
    field("Status", "审核状态", "NUMBER", QStringLiteral("0 - 未审核 | 1 - 已审核 | 2 - 作废"));
    field("Create_User", "建立人员", "STRING", {}, QStringLiteral("Select User_ID From sys_User"));
    field("Create_Date", "建立日期(YYYYMMDD)", "DATE");
    return fields;
}

} // namespace k7::bookings
