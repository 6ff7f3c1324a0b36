#include "bookings/data/BookingStore.h"
#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"
#include "platform/store/RecordTable.h"

#include <cmath>

namespace k7::bookings {

namespace {

QString slotFieldList(const QString& prefix, const char* name)
{
    QStringList out;
    for (int i = 1; i <= 5; ++i)
        out << prefix + QString::fromLatin1(name) + QString::number(i);
    return out.join(QStringLiteral(", "));
}

// "?, ?, ?" for an IN list of `n` keys.
QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

int spotCount(const QVariant& v)
{
    return static_cast<int>(std::lround(v.toDouble()));
}

} // namespace

Result<QStringList> BookingStore::mediaTypes() const
{
    return readColumn(QStringLiteral("Select Media_Type From re_Media_Type Order By Order_ID, Media_Type"));
}

Result<QString> BookingStore::systemMediaType(const QString& mediaType) const
{
    auto rs = read(QStringLiteral("SELECT Media_Type_SYS FROM re_Media_Type WHERE Media_Type = ?"), {mediaType});
    if (!rs)
        return rs.error();
    return rs->empty() ? QString() : rs->text(0, 0);
}

Result<LoadedBooking> BookingStore::load(const QString& keepId) const
{
    // Inner joins: a booking whose client, product or media type is gone does not open.
    auto head = readOne(QStringLiteral("SELECT K.Keep_ID, K.Client_ID, K.Product_ID, K.Media_Type, K.Start_Date, "
                                       "K.End_Date, K.Keep_Dateline, K.Remark, K.Create_User, K.Create_Date, K.Status, "
                                       "C.Client_Name, P.Product_Name FROM ad_Keep K "
                                       "INNER JOIN crm_Client C ON C.Client_ID = K.Client_ID "
                                       "INNER JOIN m_Product P ON P.Product_ID = K.Product_ID "
                                       "INNER JOIN re_Media_Type M ON M.Media_Type = K.Media_Type "
                                       "WHERE K.Keep_ID = ?"),
                        {keepId});
    if (!head)
        return head.error();
    LoadedBooking out;
    BookingHeader& h = out.booking.header;
    const Recordset& r = *head;
    // A client or product number that cannot be read names no row: the
    // save would write it back as client 0.
    const Held<int> clientId = r.integer(0, QStringLiteral("Client_ID"));
    const Held<int> productId = r.integer(0, QStringLiteral("Product_ID"));
    if (clientId.isUnread() || productId.isUnread())
        return StoreError::missing();
    h.keepId = r.text(0, QStringLiteral("Keep_ID"));
    h.clientId = *clientId;
    h.clientName = r.text(0, QStringLiteral("Client_Name"));
    h.productId = *productId;
    h.productName = r.text(0, QStringLiteral("Product_Name"));
    h.mediaType = r.text(0, QStringLiteral("Media_Type"));
    h.startDate = r.text(0, QStringLiteral("Start_Date"));
    h.endDate = r.text(0, QStringLiteral("End_Date"));
    h.keepDateline = r.text(0, QStringLiteral("Keep_Dateline"));
    h.remark = r.text(0, QStringLiteral("Remark"));
    h.createUser = r.text(0, QStringLiteral("Create_User"));
    h.createDate = r.text(0, QStringLiteral("Create_Date"));
    h.status = r.integer(0, QStringLiteral("Status"));

    // A spot of a slot that is gone drops out with the inner join. Rows come
    // back as the save wrote them: row by row, each row's days in order.
    auto spots = read(QStringLiteral("SELECT S.Item, S.Line_No, S.Daypart_ID, S.Show_Date, S.Length, S.Spot, "
                                     "D.Start_Time, D.End_Time, D.Program_Name, D.Position, D.Dayofweek, %1, %2 "
                                     "FROM ad_Keep_Spot S INNER JOIN s_Daypart D ON D.Daypart_ID = S.Daypart_ID "
                                     "WHERE S.Keep_ID = ? ORDER BY S.Line_No, S.Item")
                          .arg(slotFieldList(QStringLiteral("D."), "c_Field"),
                               slotFieldList(QStringLiteral("D."), "n_Field")),
                      {keepId});
    if (!spots)
        return spots.error();
    const ColumnType number = NumberText();
    std::vector<BookingSlot>& rows = out.booking.rows;
    Held<int> line = 0;
    QString lastDate;
    for (int i = 0; i < spots->size(); ++i) {
        // Dates outside the period have no day column in the editor.
        const QString date = spots->text(i, QStringLiteral("Show_Date"));
        const int count = spotCount(spots->value(i, QStringLiteral("Spot")));
        if (date < h.startDate || date > h.endDate || count <= 0)
            continue;
        // A slot number that cannot be read names no slot: such a spot drops
        // out as one of a slot that is gone.
        const Held<int> storedDaypart = spots->integer(i, QStringLiteral("Daypart_ID"));
        if (storedDaypart.isUnread())
            continue;
        const int daypart = *storedDaypart;
        // A length that cannot be read is shown so; the save refuses it.
        const QString length = heldText(spots->integer(i, QStringLiteral("Length")));
        // A new row where the stored row number changes; rows stored without
        // one part where the slot or length changes or the days start over.
        // A row number that cannot be read joins no other row.
        const Held<int> lineNo = spots->integer(i, QStringLiteral("Line_No"));
        if (rows.empty() || lineNo.isUnread() || !(lineNo == line) || rows.back().daypartId != daypart ||
            rows.back().length != length || date <= lastDate) {
            BookingSlot s;
            s.daypartId = daypart;
            // Only shown: the save numbers the spots anew. One that cannot be
            // read is not shown.
            if (const Held<int> item = spots->integer(i, QStringLiteral("Item")); item.isHeld())
                s.item = *item;
            s.length = length;
            s.startTime = spots->text(i, QStringLiteral("Start_Time"));
            s.endTime = spots->text(i, QStringLiteral("End_Time"));
            s.programName = spots->text(i, QStringLiteral("Program_Name"));
            s.position = spots->text(i, QStringLiteral("Position"));
            s.dayOfWeek = spots->text(i, QStringLiteral("Dayofweek"));
            for (int f = 1; f <= 5; ++f) {
                s.cFields << spots->text(i, QStringLiteral("c_Field%1").arg(f));
                s.nFields << storedText(number, spots->value(i, QStringLiteral("n_Field%1").arg(f)));
            }
            rows.push_back(std::move(s));
            line = lineNo;
        }
        lastDate = date;
        rows.back().spots[date] = count;
    }

    if (Status logged = writeLog(kProgram, h.keepId, QStringLiteral("浏览"), bookingLogText(h.keepId, h.clientName));
        !logged)
        out.logError = logged.error();
    return out;
}

Result<SavedBooking> BookingStore::save(const Booking& booking) const
{
    const BookingHeader& h = booking.header;
    Database& d = db();
    DbError e;
    SavedBooking out;
    out.created = h.keepId.isEmpty();
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        KeptValues kept;
        const BookingCheck checked = checkBooking(booking, &d, &kept);
        if (!checked)
            return checked.error();
        if (const auto& issue = *checked)
            return StoreError::refused(issue->message, issue->field);
        // The header as judged: what only the stored booking held is written back so.
        const QVariant start = kept.bound(QStringLiteral("Start_Date"), Date(), h.startDate);
        const QVariant end = kept.bound(QStringLiteral("End_Date"), Date(), h.endDate);
        const QVariant dateline = kept.bound(QStringLiteral("Keep_Dateline"), Date(), h.keepDateline);
        const QVariant remark = kept.bound(QStringLiteral("Remark"), RawText(kRemarkWidth), h.remark);
        if (out.created) {
            KeyAllocator keys(d);
            const auto number =
                keys.dailyNumber(QStringLiteral("ad_Keep"), QStringLiteral("Keep_ID"), QStringLiteral("KE"), user().today, &e);
            if (!number)
                return StoreError::database(e);
            out.keepId = *number;
            // Status is left to its default: a new booking is unaudited.
            if (!d.exec(QStringLiteral("INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, "
                                       "End_Date, Keep_Dateline, Remark, Create_User, Create_Date) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {out.keepId, h.clientId, h.productId, h.mediaType, start, end, dateline, remark,
                         user().userId, user().today},
                        &e))
                return StoreError::database(e);
        } else {
            out.keepId = h.keepId;
            // The header first, as every writer of a booking takes it, locked
            // until the commit: a status action or a delete meanwhile waits.
            Recordset current;
            if (!d.select(QStringLiteral("SELECT Status FROM ad_Keep WHERE Keep_ID = ?") + d.dialect().forUpdate(),
                          {out.keepId}, current, &e))
                return StoreError::database(e);
            if (current.empty())
                return StoreError::missing();
            const Held<int> status = current.integer(0, QStringLiteral("Status"));
            if (status.isUnread())
                return StoreError::refused(unreadStateRefusal(QStringLiteral("状态")));
            if (*status != static_cast<int>(BookingStatus::Unaudited))
                return StoreError::changed();
            if (!d.exec(QStringLiteral("UPDATE ad_Keep SET Client_ID = ?, Product_ID = ?, Media_Type = ?, Start_Date = ?, "
                                       "End_Date = ?, Keep_Dateline = ?, Remark = ? WHERE Keep_ID = ?"),
                        {h.clientId, h.productId, h.mediaType, start, end, dateline, remark, out.keepId},
                        &e) ||
                !d.exec(QStringLiteral("DELETE FROM ad_Keep_Spot WHERE Keep_ID = ?"), {out.keepId}, &e))
                return StoreError::database(e);
        }
        // Each spot keeps the row it came from, so two rows of one slot
        // (two lengths, say) open again as two rows.
        std::vector<QVariantList> spots;
        int item = 0, line = 0;
        for (const BookingSlot& s : booking.rows) {
            // checkBooking took the length: a number it holds.
            const Held<int64_t> length = slotLength(s.length).value.wholePart();
            if (length.isUnread())
                return StoreError::refused(QStringLiteral("长度不能为0!"), QStringLiteral("Length"));
            ++line;
            for (const auto& [date, count] : s.spots)
                if (count > 0)
                    spots.push_back({out.keepId, ++item, s.daypartId, date, static_cast<int>(*length), count, line});
        }
        if (!d.insertRows(QStringLiteral("ad_Keep_Spot"),
                          {QStringLiteral("Keep_ID"), QStringLiteral("Item"), QStringLiteral("Daypart_ID"),
                           QStringLiteral("Show_Date"), QStringLiteral("Length"), QStringLiteral("Spot"),
                           QStringLiteral("Line_No")},
                          spots, &e) ||
            !tx.commit(&e))
            return StoreError::database(e);
    }
    // The log follows the commit; its failure does not undo the save.
    if (Status logged = writeLog(kProgram, out.keepId, out.created ? QStringLiteral("新增") : QStringLiteral("编辑"),
                                 bookingLogText(out.keepId, h.clientName));
        !logged)
        out.logError = logged.error();
    return out;
}

Result<SavedBooking> BookingStore::remove(const QString& keepId, const QString& clientName,
                                          const QString& productName) const
{
    Database& d = db();
    DbError e;
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        // The header first, as every writer of a booking takes it: a save or
        // status change under way ends before the spots are read, so none
        // it writes is left without its booking.
        Recordset held;
        if (!d.select(QStringLiteral("SELECT Keep_ID FROM ad_Keep WHERE Keep_ID = ?") + d.dialect().forUpdate(),
                      {keepId}, held, &e) ||
            !d.exec(QStringLiteral("DELETE FROM ad_Keep_Spot WHERE Keep_ID = ?"), {keepId}, &e) ||
            !d.exec(QStringLiteral("DELETE FROM ad_Keep WHERE Keep_ID = ?"), {keepId}, &e) || !tx.commit(&e))
            return StoreError::database(e);
    }
    SavedBooking out;
    out.keepId = keepId;
    if (Status logged = writeLog(kProgram, keepId, QStringLiteral("删除"),
                                 QStringLiteral("客户名称[%1] 产品名称[%2]").arg(clientName, productName));
        !logged)
        out.logError = logged.error();
    return out;
}

Result<SavedBooking> BookingStore::setStatus(const QStringList& keepIds, const StatusChange& change) const
{
    SavedBooking out;
    if (keepIds.isEmpty())
        return out;
    Database& d = db();
    DbError e;
    const QString in = QStringLiteral(" WHERE Keep_ID IN (%1)").arg(marks(keepIds.size()));
    QVariantList head{change.status, user().userId, user().today};
    QVariantList spots{change.status};
    for (const QString& k : keepIds) {
        head << k;
        spots << k;
    }
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        // The headers first and in one order, as every writer takes them.
        Recordset held;
        if (!d.select(QStringLiteral("SELECT Keep_ID FROM ad_Keep") + in + QStringLiteral(" ORDER BY Keep_ID") +
                          d.dialect().forUpdate(),
                      QVariantList(keepIds.begin(), keepIds.end()), held, &e) ||
            !d.exec(QStringLiteral("UPDATE ad_Keep SET Status = ?, Audit_User = ?, Audit_Date = ?") + in, head, &e) ||
            !d.exec(QStringLiteral("UPDATE ad_Keep_Spot SET Status = ?") + in, spots, &e) || !tx.commit(&e))
            return StoreError::database(e);
    }
    // One row per booking after the commit; a failed one does not stop the rest.
    for (const QString& k : keepIds)
        if (Status logged = writeLog(kProgram, k, QStringLiteral("编辑"), change.logText); !logged && !out.logError)
            out.logError = logged.error();
    out.keepId = keepIds.join(QLatin1Char(','));
    return out;
}

} // namespace k7::bookings
