/*
 * Approves an order's unapproved resource lines on managed slots inside the caller's transaction.
 * Lines on slots without resource audit are approved in one update. The remaining lines, on slots
 * that audit themselves, are read in slot order. Each line is approved on its own once the slot's
 * lock is taken, provided every date it airs has room for its spots. slotLockKey turns a slot ID
 * into the key that lock statement takes.
 */
#include "media/data/SlotApproval.h"

#include "platform/database/KeyAllocator.h"
#include "platform/money/Money.h"

namespace k7::media {

// Derives the key from the text "s_Daypart:" plus the ID, so every caller locking the same slot
// asks for the same key.
qint64 slotLockKey(qint64 daypartId)
{
    return KeyAllocator::lockKey(QStringLiteral("s_Daypart:") + QString::number(daypartId));
}

Status approveSlotLines(Database& db, const QString& orderId)
{
    DbError e;
    if (!db.inTransaction()) {
        // Outside a transaction the lock would end with the statement.
        e.text = QStringLiteral("时段审核必须在事务中进行");
        return StoreError::database(e);
    }
    // Lines on slots with Audit_Flag 0 need no capacity count, so they are approved here and drop
    // out of the Daypart_Flag = 0 read below.
    if (!db.exec(QStringLiteral("UPDATE ad_Order_Detail SET Daypart_Flag = 1 WHERE Order_ID = ? AND Daypart_Flag = 0 "
                                "AND Daypart_ID > 0 AND Daypart_ID IN (SELECT Daypart_ID FROM s_Daypart WHERE Audit_Flag = 0)"),
                 {orderId}, &e))
        return StoreError::database(e);

    Recordset lines;
    // Ordering by Daypart_ID gives the lock order the loop relies on, and keeps each slot's lines
    // together so each slot is locked once.
    if (!db.select(QStringLiteral("SELECT D.Item, D.Daypart_ID, D.Length FROM ad_Order_Detail D "
                                  "INNER JOIN s_Daypart P ON P.Daypart_ID = D.Daypart_ID "
                                  "WHERE D.Order_ID = ? AND D.Daypart_Flag = 0 AND D.Daypart_ID > 0 "
                                  "AND P.Audit_Flag = 1 AND P.Auto_Flag = 1 ORDER BY D.Daypart_ID, D.Item"),
                   {orderId}, lines, &e))
        return StoreError::database(e);
    // An empty lock text means the dialect has no per-key lock statement, and the loop then issues
    // none.
    const QString lock = db.dialect().transactionLock();
    // Slot IDs read here are above 0, so the first line always takes its slot's lock.
    qint64 lockedSlot = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 item = lines.value(i, 0).toLongLong();
        const qint64 slot = lines.value(i, 1).toLongLong();
        // Slots in key order, so two approvals never wait on each other crosswise.
        if (!lock.isEmpty() && slot != lockedSlot) {
            if (!db.exec(lock, {slotLockKey(slot)}, &e))
                return StoreError::database(e);
            lockedSlot = slot;
        }
        // All of the line's spots of a date count together: a line stores one
        // row per spot.
        Recordset days;
        // The left join keeps every date the line airs on, so a date without a capacity row shows
        // Found 0 instead of vanishing and silently passing.
        if (!db.select(QStringLiteral("SELECT S.Show_Date, SUM(S.Spot) AS N, MAX(L.Length_All) AS Length_All, "
                                      "MAX(L.Length_Audit) AS Length_Audit, COUNT(L.Daypart_ID) AS Found "
                                      "FROM ad_Order_Spot S LEFT JOIN v_DaypartLength1 L "
                                      "ON L.Daypart_ID = ? AND L.\"date\" = S.Show_Date "
                                      "WHERE S.Item = ? AND S.Spot > 0 GROUP BY S.Show_Date"),
                       {slot, item}, days, &e))
            return StoreError::database(e);
        // A length that cannot be read makes no figure: the line waits for
        // a hand's approval.
        const Held<int> stored = lines.integer(i, "Length");
        if (stored.isUnread())
            continue;
        const Money length = Money::fromInt(*stored);
        // A line with no date carrying spots starts as not fitting and stays unapproved.
        bool fits = !days.empty();
        for (int k = 0; fits && k < days.size(); ++k) {
            const qint64 spots = days.value(k, "N").toLongLong();
            const Held<int> found = days.integer(k, "Found");  // a count: always read
            // Example: audited 600, line length 30, 4 spots that date gives 600 + 120 = 720, which
            // fits a capacity of 900 but not one of 700. The loop stops at the first date that
            // fails.
            fits = found.isHeld() && *found > 0
                   && Money::fromVariant(days.value(k, "Length_Audit")) + length * spots
                          <= Money::fromVariant(days.value(k, "Length_All"));
        }
        // Approves only this line by Item, so the next line on the same slot is checked after it.
        if (fits && !db.exec(QStringLiteral("UPDATE ad_Order_Detail SET Daypart_Flag = 1 WHERE Item = ?"), {item}, &e))
            return StoreError::database(e);
    }
    return ok();
}

} // namespace k7::media
