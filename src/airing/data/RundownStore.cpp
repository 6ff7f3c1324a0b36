/*
 * Reads and writes run-downs: the list grid's SQL pieces and filter fields, the day's spots for
 * the editor, the header key, the media a new run-down may use, and the save and delete of a
 * run-down. The editor reads the spots, builds its rows from them and hands back one position per
 * spot. Save writes the header and all positions inside one transaction and only then the log row.
 * Remove deletes the header the same way. A log failure after a commit comes back in logError
 * beside a successful result.
 */
#include "airing/data/RundownStore.h"

#include "airing/data/Airing.h"
#include "core/RowScopes.h"
#include "platform/database/KeyAllocator.h"
#include "platform/money/TypedNumber.h"

namespace k7::airing {

QString rundownLogText(bool created, const QString& mediaId, const QString& showDate)
{
    // The verb comes first, so both texts share the medium and day part.
    return (created ? QStringLiteral("新增") : QStringLiteral("编辑")) +
           QStringLiteral("广告播出串联单,媒体编号 [%1] 播出日期 [%2]").arg(mediaId, dayText(showDate));
}

// The medium is an inner join, so a header whose medium row is absent is not listed. The two users
// are left joins.
SqlFragment rundownListSelect()
{
    // The grid's columns by key: the names of creator and modifier stand in
    // the columns of their IDs (empty when no user has the ID).
    return SqlFragment(QStringLiteral(
        "SELECT A.List_ID, A.Media_ID, M.Media_Name, M.Media_Type, A.Show_Date, A.Status, A.Update_Flag, "
        "U1.User_Name AS Create_User, A.Create_Date, U2.User_Name AS Modify_User, A.Modify_Date "
        "FROM s_AdList A "
        "INNER JOIN m_Media M ON M.Media_ID=A.Media_ID "
        "LEFT JOIN sys_User U1 ON U1.User_ID=A.Create_User "
        "LEFT JOIN sys_User U2 ON U2.User_ID=A.Modify_User "));
}

SqlFragment rundownListCondition(const UserContext& user)
{
    // The condition opens with its own "Where" and ends with a space, so further conditions can
    // follow it.
    return SqlFragment(QStringLiteral("Where A.Media_ID IN")) + core::MediaScopeSQL(user) + QStringLiteral(" ");
}

QString rundownListOrder()
{
    return QStringLiteral("A.Media_ID, A.Show_Date");
}

core::FilterFieldTable rundownFilterFields()
{
    core::FilterFieldTable fields;
    // Every field is a column of the header table, so the list's alias "A." is prefixed to it.
    // Only the number fields carry a value list.
    const auto field = [&](const char* column, const char* caption, const char* kind, const QString& list = {}) {
        fields << core::FilterFieldRow(QStringLiteral("A.") + QString::fromLatin1(column), QString::fromUtf8(caption),
                                       QString::fromLatin1(kind), list);
    };
    field("Media_ID", "媒体代号", "STRING");
    field("Show_Date", "播出日期(YYYYMMDD)", "DATE");
    field("Status", "审核状态", "NUMBER", QStringLiteral(" |0|1|"));
    field("Update_Flag", "更新状态", "NUMBER", QStringLiteral(" |0|1|"));
    field("Create_User", "建立人员", "STRING");
    field("Create_Date", "建立日期(YYYYMMDD)", "DATE");
    return fields;
}

Result<std::vector<RundownSpot>> RundownStore::spots(const QString& mediaId, const QString& showDate,
                                                     bool placedOnly) const
{
    // One FROM clause serves both the size check and the read, so both count the same rows. Each
    // piece ends with a space so that the optional Pos condition can be appended.
    const QString from = QStringLiteral(
                             "FROM s_Daypart D "
                             "INNER JOIN ad_Order_Detail OD ON OD.Daypart_ID=D.Daypart_ID "
                             "INNER JOIN ad_Order_Spot OS ON OS.Item=OD.Item "
                             "INNER JOIN ad_Order O ON O.Order_ID=OD.Order_ID "
                             "INNER JOIN m_Material M ON M.Material_ID=OD.Material_ID "
                             "INNER JOIN m_Product P ON P.Product_ID=O.Product_ID "
                             "WHERE D.Media_ID=? AND OS.Show_Date=? AND O.Is_Active=1 AND O.Cancel_Status=0 "
                             "AND OD.Kind=1 ")
                         + (placedOnly ? QStringLiteral("AND OS.Pos>0 ") : QString());
    // When boundSpotList fails, its error is returned and no spot is read.
    if (Status bounded = boundSpotList(db(), from, {mediaId, showDate}, QStringLiteral("当日广告")); !bounded)
        return bounded.error();
    // Start time, then slot ID, keeps each slot's spots together, which buildRundown needs. Within
    // a slot the stored position orders the spots, and item and ID break ties between equal
    // positions such as several 0s.
    auto rs = read(QStringLiteral(
                       "SELECT D.Daypart_ID, D.Start_Time, D.End_Time, D.Program_Name, D.Position, "
                       "D.Length AS daypart_length, OD.PIB, OD.Length, OD.Type_Code, OD.Item, OD.Order_ID, "
                       "O.Order_Remark, M.Material_Name, P.Product_Name, OS.Pos, OS.ID ")
                       + from + QStringLiteral("ORDER BY D.Start_Time, D.Daypart_ID, OS.Pos, OD.Item, OS.ID"),
                   {mediaId, showDate});
    if (!rs)
        return rs.error();
    std::vector<RundownSpot> out;
    out.reserve(size_t(rs->size()));
    for (int i = 0; i < rs->size(); ++i) {
        // A spot whose slot, line or number cannot be read names no row the
        // run-down could place: it is not listed.
        const Held<int> daypart = rs->integer(i, QStringLiteral("Daypart_ID"));
        const Held<int> item = rs->integer(i, QStringLiteral("Item"));
        const Held<int> id = rs->integer(i, QStringLiteral("ID"));
        if (daypart.isUnread() || item.isUnread() || id.isUnread())
            continue;
        RundownSpot s;
        s.daypartId = *daypart;
        s.startTime = rs->text(i, QStringLiteral("Start_Time"));
        s.endTime = rs->text(i, QStringLiteral("End_Time"));
        s.programName = rs->text(i, QStringLiteral("Program_Name"));
        s.position = rs->text(i, QStringLiteral("Position"));
        s.daypartLength = rs->text(i, QStringLiteral("daypart_length"));
        s.pib = rs->text(i, QStringLiteral("PIB"));
        s.length = rs->text(i, QStringLiteral("Length"));
        s.typeCode = rs->text(i, QStringLiteral("Type_Code"));
        s.item = *item;
        s.id = *id;
        s.orderId = rs->text(i, QStringLiteral("Order_ID"));
        s.orderRemark = rs->text(i, QStringLiteral("Order_Remark"));
        s.materialName = rs->text(i, QStringLiteral("Material_Name"));
        s.productName = rs->text(i, QStringLiteral("Product_Name"));
        s.pos = rs->integer(i, QStringLiteral("Pos"));  // unread is shown so and marked
        out.push_back(std::move(s));
    }
    return out;
}

Result<std::optional<qint64>> RundownStore::listId(const QString& mediaId, const QString& showDate) const
{
    auto rs = read(QStringLiteral("SELECT List_ID FROM s_AdList WHERE Media_ID=? AND Show_Date=?"), {mediaId, showDate});
    if (!rs)
        return rs.error();
    if (rs->empty())
        return std::optional<qint64>();
    // The first row's key is returned.
    return std::optional<qint64>(rs->value(0, 0).toLongLong());
}

Result<std::vector<RundownMedium>> RundownStore::media() const
{
    // Each scope adds an IN list from the user's context. The medium's type must map to the system
    // type TV or RD, and the medium must have Daypart_Flag 1.
    SqlFragment q(QStringLiteral("SELECT M.Media_ID, M.Media_Name FROM m_Media M "
                                 "INNER JOIN re_Media_Type MT ON MT.Media_Type=M.Media_Type "
                                 "WHERE M.Media_ID IN"));
    q += core::MediaScopeSQL(user());
    q += QStringLiteral(" AND M.Media_Type IN");
    q += core::MediaTypeScopeSQL(user());
    q += QStringLiteral(" AND M.Market_ID IN");
    q += core::MarketScopeSQL(user());
    q.append(QStringLiteral(" AND (MT.Media_Type_SYS=? OR MT.Media_Type_SYS=?) AND M.Daypart_Flag=1 "
                            "ORDER BY M.Media_ID"),
             {QStringLiteral("TV"), QStringLiteral("RD")});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    std::vector<RundownMedium> out;
    for (int i = 0; i < rs->size(); ++i)
        out.push_back({rs->text(i, 0), rs->text(i, 1)});
    return out;
}

Result<SavedRundown> RundownStore::save(const QString& mediaId, const QString& showDate, bool isNew,
                                        const std::vector<RundownPosition>& positions) const
{
    // The first character of the user's rights string is the change right; without '1' nothing is
    // read or written.
    if (!user().rights.startsWith(QLatin1Char('1')))
        return StoreError::refused(QStringLiteral("您没有修改的权限!"));
    // A new run-down writes its day; a stored one is found by it.
    if (const QString why = notADate(showDate, QStringLiteral("播出日期")); isNew && !why.isEmpty())
        return StoreError::refused(why, QStringLiteral("Show_Date"));
    Database& d = db();
    DbError e;
    SavedRundown out;
    out.created = isNew;
    {
        Transaction tx(d, &e);
        // A transaction that does not start returns the database error before any write.
        if (!tx.started())
            return StoreError::database(e);
        if (isNew) {
            // The allocator serialises new run-downs: a second user creating
            // the same medium and day waits here and then finds the first one.
            KeyAllocator keys(d);
            const auto key = keys.nextKey(QStringLiteral("s_AdList"), QStringLiteral("List_ID"), &e);
            if (!key)
                return StoreError::database(e);
            Recordset existing;
            if (!d.select(QStringLiteral("SELECT List_ID FROM s_AdList WHERE Media_ID=? AND Show_Date=?"),
                          {mediaId, showDate}, existing, &e))
                return StoreError::database(e);
            if (!existing.empty())
                return StoreError::refused(kRundownExistsText);
            out.listId = *key;
            // Status and Update_Flag take the column defaults.
            if (!d.exec(QStringLiteral("INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {out.listId, mediaId, showDate, user().userId, user().today}, &e))
                return StoreError::database(e);
        } else {
            // The header is read again with the dialect's forUpdate suffix inside the transaction.
            // When it is gone meanwhile, the save is missing() and no position is written.
            Recordset current;
            if (!d.select(QStringLiteral("SELECT List_ID FROM s_AdList WHERE Media_ID=? AND Show_Date=?") +
                              d.dialect().forUpdate(),
                          {mediaId, showDate}, current, &e))
                return StoreError::database(e);
            if (current.empty())
                return StoreError::missing();
            // The key is taken from the row read now, not from the caller.
            out.listId = current.value(0, 0).toLongLong();
            // Only the modifier and the modify date change; the row is found by medium and day, as
            // in the read above.
            if (!d.exec(QStringLiteral("UPDATE s_AdList SET Modify_User=?, Modify_Date=? WHERE Media_ID=? AND Show_Date=?"),
                        {user().userId, user().today, mediaId, showDate}, &e))
                return StoreError::database(e);
        }
        // One update per position, its WHERE clause built by spotOfOrder from the item, the day,
        // the spot ID and the order ID the editor read. The first failing write returns before the
        // commit. An empty list saves the header alone.
        for (const RundownPosition& p : positions)
            if (Status s = writeHeld(SqlFragment(QStringLiteral("UPDATE ad_Order_Spot SET Pos=? WHERE "), {p.pos}) +
                                     spotOfOrder(p.item, showDate, p.id, p.orderId));
                !s)
                return s.error();
        if (!tx.commit(&e))
            return StoreError::database(e);
    }
    // The log follows the commit; its failure does not undo the save.
    if (Status logged = writeLog(kRundownProgram, QString::number(out.listId),
                                 isNew ? QStringLiteral("新增") : QStringLiteral("编辑"),
                                 rundownLogText(isNew, mediaId, showDate));
        !logged)
        out.logError = logged.error();
    // created is true only for a new run-down; a failed log row is carried in logError beside the
    // saved key.
    return out;
}

Result<SavedRundown> RundownStore::remove(qint64 listId, const QString& mediaId, const QString& showDate) const
{
    Database& d = db();
    DbError e;
    {
        Transaction tx(d, &e);
        if (!tx.started())
            return StoreError::database(e);
        // The delete names key, medium and day together. A failing deleteHeld returns its error
        // before the commit, and no log row is written.
        if (Status s = deleteHeld({QStringLiteral("DELETE FROM s_AdList WHERE List_ID=? AND Media_ID=? AND Show_Date=?"),
                                   {listId, mediaId, showDate}});
            !s)
            return s.error();
        if (!tx.commit(&e))
            return StoreError::database(e);
    }
    // The result carries the deleted key; created stays false.
    SavedRundown out;
    out.listId = listId;
    // The delete writes its own verb and text rather than rundownLogText.
    if (Status logged = writeLog(kRundownProgram, QString::number(listId), QStringLiteral("删除"),
                                 QStringLiteral("删除广告播出串联单，媒体代号[%1] 播出日期[%2]").arg(mediaId, dayText(showDate)));
        !logged)
        out.logError = logged.error();
    return out;
}

} // namespace k7::airing
