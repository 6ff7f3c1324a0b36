// Windows of media, slots, materials, messages, targets and the generic
// lists, read before another user took their row away (and another record
// holds its number).
#include "app/stale/StaleRows.h"
#include "admin/data/MediaTypeStore.h"
#include "lists/data/ListDefinition.h"
#include "media/data/DaypartStore.h"
#include "media/data/ExtensionStore.h"
#include "media/data/MaintenanceStore.h"
#include "media/data/MaterialStore.h"
#include "media/data/MediaStore.h"
#include "messages/data/MessageStore.h"
#include "rates/data/PackageStore.h"
#include "rates/data/RatecardStore.h"
#include "reports/data/SalesGoals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace k7::test::stale {

namespace mediacases {

// A store's refusal told as a DbError, as the slot stores tell it.
Status statusOfError(const DbError& e)
{
    // The kinds are told apart only by message text: a DbError whose text equals the changed-row
    // refusal's text becomes that refusal again, and the same holds for the missing-row refusal.
    // Any other text is wrapped as a database error, so a store that rewords either refusal would
    // be reported as a database failure.
    if (e.text == StoreError::changed().text)
        return StoreError::changed();
    if (e.text == StoreError::missing().text)
        return StoreError::missing();
    return StoreError::database(e);
}

// Works for any save result that has a `saved` flag, an optional `issue` with a message and an
// `error`, such as the slot, extension and maintenance results used here. `saved` is checked
// first. A refusal given as an issue comes before the error text, so an issue is never read as a
// database fault.
template <class SaveResult>
Status statusOfSave(const SaveResult& r)
{
    if (r.saved)
        return ok();
    if (r.issue)
        return StoreError::refused(r.issue->message);
    return statusOfError(r.error);
}

// A new slot of `mediaId` saved through the slot window's store; its key.
qint64 newSlot(Database& db, const UserContext& user, const QString& mediaId, qint64 vendorId, const QString& name)
{
    // The slot is built as a window would build a new row. Its key is left unset so that the save
    // has to give it one.
    media::DaypartEdit e;
    e.slot.vendorId = vendorId;
    e.slot.vendorName = QStringLiteral("供应商");
    e.slot.programName = name;
    e.slot.position = QStringLiteral("Z9");
    e.slot.startTime = QStringLiteral("2300");
    e.slot.endTime = QStringLiteral("2330");
    e.slot.startDate = QStringLiteral("20261214");
    e.slot.endDate = QStringLiteral("20261220");
    e.slot.length = QStringLiteral("30");
    // Both flags are set, as the slot_save case also sets them for its edit, so the store takes
    // the row as edited and not as an untouched row.
    e.changed = e.regenerate = true;
    std::vector<media::DaypartEdit> rows{e};
    // `save` takes the rows by reference, and the key it gives is read back from rows[0] below.
    // The copy in `e` never learns it.
    const media::DaypartSaveResult r = media::DaypartStore(db, user).save(mediaId, rows, {});
    EXPECT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
    EXPECT_TRUE(rows[0].slot.id.isHeld());
    // On a failed save, 0 is returned. The EXPECTs above have already recorded the failure, and
    // callers go on with key 0 instead of stopping.
    return rows[0].slot.id.isHeld() ? *rows[0].slot.id : 0;
}

// Gives the slot's own row, then its per-date length rows. Ordering by date keeps two reads of the
// same rows in the same order, so they can be compared as lists.
QStringList slotRows(Database& db, qint64 id)
{
    return rowsOf(db, QStringLiteral("SELECT * FROM s_Daypart WHERE Daypart_ID = ?"), {id})
        + rowsOf(db, QStringLiteral("SELECT * FROM s_Daypart_Length WHERE Daypart_ID = ? ORDER BY \"date\""), {id});
}

// Both members are shared pointers so that each lambda holding a copy of the window sees the same
// row and key as the case that made it.
struct SlotWindow {
    std::shared_ptr<media::DaypartEdit> row = std::make_shared<media::DaypartEdit>();
    std::shared_ptr<qint64> id = std::make_shared<qint64>(0);
};

// A reads BTV1's slots, a fresh one among them; B deletes that one from the
// slot window and saves a slot of SHFM, which holds its key with the rows
// kept per slot.
SlotWindow readSlotAndRedraw(Users& u, Story& s)
{
    // B makes the slot first, so A's read below already contains it, as if A's window was opened
    // after the slot was added.
    SlotWindow w;
    *w.id = newSlot(u.b, u.userB, QStringLiteral("BTV1"), 1, QStringLiteral("夜间新闻"));
    // The All filter is used so that the fresh slot is listed whatever its active state.
    std::vector<media::Daypart> shown;
    DbError e;
    EXPECT_TRUE(media::DaypartStore(u.a, u.userA).load(QStringLiteral("BTV1"), media::ActiveFilter::All, shown, &e))
        << e.text.toStdString();
    // A's copy of the slot is picked out by key from everything A loaded. If the key is absent,
    // `row` keeps its default slot and the EXPECT below fails.
    for (const media::Daypart& d : shown)
        if (d.id == Held<qint64>(*w.id))
            w.row->slot = d;
    EXPECT_EQ(w.row->slot.id, Held<qint64>(*w.id)) << "the window shows the slot";
    // `u` is captured by reference, so the Users object must outlive the story. The window is
    // copied by value, and that copy shares its key through the shared pointer.
    s.removeAndRedraw = [&u, w] {
        DbError err;
        ASSERT_TRUE(media::DaypartStore(u.b, u.userB).remove(QStringLiteral("BTV1"), *w.id, QStringLiteral("x"), &err))
            << err.text.toStdString();
        // These are the tables whose Daypart_ID column refers to a slot. They are handed to
        // takeNumber with the slot table so that the rows kept per slot move along with the key.
        std::vector<std::pair<QString, QString>> carriers;
        for (const char* table : {"s_Daypart_Length", "s_Daypart_Append", "s_Daypart_Maintain", "security_Daypart"})
            carriers.emplace_back(QString::fromLatin1(table), QStringLiteral("Daypart_ID"));
        // The new SHFM slot's key and the deleted BTV1 slot's key are given to takeNumber.
        // Afterwards the key A still holds names a slot of another medium.
        takeNumber(u.b, QStringLiteral("s_Daypart"), QStringLiteral("Daypart_ID"),
                   newSlot(u.b, u.userB, QStringLiteral("SHFM"), 2, QStringLiteral("深夜电台")), *w.id, carriers);
    };
    // These are the rows that now carry the key A read, read on B's connection after the redraw.
    s.otherRows = [&u, w] { return slotRows(u.b, *w.id); };
    return w;
}

// B adds a length to SHFM, which is given the key of BTV1's length
// `freed`, with the prices under it.
void redrawLength(Users& u, qint64 freed)
{
    // B reloads SHFM afresh, so the length is added to SHFM's current state and not to any
    // window's copy.
    auto o = media::MediaStore(u.b, u.userB).load(QStringLiteral("SHFM"));
    ASSERT_TRUE(o.ok());
    media::Medium other = *o;
    // Key 0 marks the length as new, so the store gives it a key.
    other.lengths.push_back({0, QStringLiteral("20"), QStringLiteral("20秒"), QStringLiteral("乙的")});
    const auto drew = media::MediaStore(u.b, u.userB).save(other, false);
    ASSERT_TRUE(drew.ok()) << drew.error().text.toStdString();
    // The added length is taken to be SHFM's largest Length_ID. This holds only while the store
    // hands new lengths ever-larger keys.
    const qint64 added =
        u.b.scalar(QStringLiteral("SELECT MAX(Length_ID) FROM m_Media_Length WHERE Media_ID = 'SHFM'")).toLongLong();
    // Package prices, rate card details and order details carry Length_ID. Passing them moves any
    // rows priced under the new length along with its key, which becomes `freed`.
    takeNumber(u.b, QStringLiteral("m_Media_Length"), QStringLiteral("Length_ID"), added, freed,
               {{QStringLiteral("s_Package_Price"), QStringLiteral("Length_ID")},
                {QStringLiteral("s_Ratecard_Detail"), QStringLiteral("Length_ID")},
                {QStringLiteral("ad_Order_Detail"), QStringLiteral("Length_ID")}});
}

// A length added to BTV1, read by A's medium window, then taken off BTV1 by
// B; with `redraw` B adds a length to SHFM, which holds its key.
std::shared_ptr<media::Medium> readLengthAndTakeIt(Users& u, Story& s, bool redraw)
{
    // Both are shared pointers so that the story's lambdas, which outlive this call, keep using
    // the same window and key.
    auto window = std::make_shared<media::Medium>();
    auto added = std::make_shared<qint64>(0);
    {
        // B's load and save sit in their own block so that B's copy of BTV1 is gone before A
        // reads.
        auto m = media::MediaStore(u.b, u.userB).load(QStringLiteral("BTV1"));
        EXPECT_TRUE(m.ok());
        // If B cannot load BTV1, an empty window is returned and no story callbacks are set.
        if (!m.ok())
            return window;
        media::Medium b = *m;
        b.lengths.push_back({0, QStringLiteral("45"), QStringLiteral("45秒"), QString()});
        EXPECT_TRUE(media::MediaStore(u.b, u.userB).save(b, false).ok());
    }
    auto read = media::MediaStore(u.a, u.userA).load(QStringLiteral("BTV1"));
    EXPECT_TRUE(read.ok());
    if (read.ok())
        *window = *read;
    // The new length is found by its length text "45". If BTV1 held several lengths with that
    // text, the last one in the window's order would be taken.
    for (const media::MediaLength& l : window->lengths)
        if (l.length == QLatin1String("45") && l.lengthId.isHeld())
            *added = *l.lengthId;
    EXPECT_NE(*added, 0) << "the window shows the new length";
    // Removal goes through a fresh load of BTV1 and drops the length by key, not by text. The rest
    // of BTV1 is saved unchanged.
    s.removeAndRedraw = [&u, added, redraw] {
        auto m = media::MediaStore(u.b, u.userB).load(QStringLiteral("BTV1"));
        ASSERT_TRUE(m.ok());
        media::Medium b = *m;
        std::erase_if(b.lengths, [&](const media::MediaLength& l) { return l.lengthId == Held<qint64>(*added); });
        const auto saved = media::MediaStore(u.b, u.userB).save(b, false);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        // Without `redraw`, the freed key is left unused, which gives the plain deleted-length
        // case.
        if (redraw)
            redrawLength(u, *added);
    };
    // Both media rows and every length are read, so any change A's save makes to another medium's
    // lengths shows up here.
    s.otherRows = [&u] {
        return rowsOf(u.b, QStringLiteral("SELECT * FROM m_Media WHERE Media_ID IN ('BTV1', 'SHFM') ORDER BY Media_ID"))
            + rowsOf(u.b, QStringLiteral("SELECT * FROM m_Media_Length ORDER BY Length_ID"));
    };
    // A renames the medium, renames the length B removed and adds a new 60 length. The window
    // saved still lists the removed length under its old key.
    s.save = [&u, window, added] {
        window->name = QStringLiteral("改过的名称");
        for (media::MediaLength& l : window->lengths)
            if (l.lengthId == Held<qint64>(*added))
                l.name = QStringLiteral("四十五秒");
        window->lengths.push_back({0, QStringLiteral("60"), QStringLiteral("60秒"), QString()});
        return statusOf(media::MediaStore(u.a, u.userA).save(*window, false));
    };
    return window;
}

// A record kept per slot (an extension or a maintenance period), made by B
// on slot `readSlot` of BTV1 and read by A's dialog; B deletes it and makes
// one on slot `otherSlot` of SHFM, which holds its number.
struct SlotRecordKind {
    // The table holds these records by an ID column, with a Daypart_ID column naming their slot.
    // Both queries below rely on those two columns.
    QString table;
    // Makes a record on the given slot and returns its new ID.
    std::function<qint64(Database&, const UserContext&, qint64 slot)> add;
    // Deletes record `id` of slot `slot`. It returns false and fills the DbError when the store
    // refuses.
    std::function<bool(Database&, const UserContext&, qint64 id, qint64 slot, DbError*)> remove;
    // This is A's save of the record it read, done against the slot it read it on and returned as
    // a Status.
    std::function<Status(Database&, const UserContext&, qint64 id, qint64 readSlot)> save;
};

SlotRecordKind extensions()
{
    // Id 0 and slot 0 are passed, as for a record not yet stored. The third field is 10 + slot, so
    // the records made on slots 3 and 4 differ: 13 and 14.
    return {QStringLiteral("s_Daypart_Append"),
            [](Database& db, const UserContext& user, qint64 slot) {
                const media::ExtensionSaveResult r =
                    media::ExtensionStore(db, user).save(0, 0, {QString::number(slot), QStringLiteral("20261220"),
                                                                QString::number(10 + slot)});
                EXPECT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
                return r.id;
            },
            [](Database& db, const UserContext& user, qint64 id, qint64 slot, DbError* e) {
                return media::ExtensionStore(db, user).remove(id, slot, e);
            },
            [](Database& db, const UserContext& user, qint64 id, qint64 readSlot) {
                // The save keeps the ID and slot A's dialog read, and only the last field changes
                // to 99.
                return statusOfSave(media::ExtensionStore(db, user).save(
                    id, readSlot, {QString::number(readSlot), QStringLiteral("20261220"), QStringLiteral("99")}));
            }};
}

SlotRecordKind maintenance()
{
    // Each maintenance record B makes covers 20261214 to 20261220 on its slot.
    return {QStringLiteral("s_Daypart_Maintain"),
            [](Database& db, const UserContext& user, qint64 slot) {
                const media::MaintenanceSaveResult r = media::MaintenanceStore(db, user).save(
                    0, 0, {QString::number(slot), QStringLiteral("20261214"), QStringLiteral("20261220"),
                           QStringLiteral("设备检修"), QStringLiteral("乙的")});
                EXPECT_TRUE(r.saved) << (r.issue ? r.issue->message : r.error.text).toStdString();
                return r.id;
            },
            [](Database& db, const UserContext& user, qint64 id, qint64 slot, DbError* e) {
                return media::MaintenanceStore(db, user).remove(id, slot, QStringLiteral("x"), e);
            },
            [](Database& db, const UserContext& user, qint64 id, qint64 readSlot) {
                // A's save widens the period to the whole month and changes both text fields, so
                // every field differs from what B wrote.
                return statusOfSave(media::MaintenanceStore(db, user).save(
                    id, readSlot, {QString::number(readSlot), QStringLiteral("20261201"), QStringLiteral("20261231"),
                                   QStringLiteral("停播"), QStringLiteral("甲的")}));
            }};
}

Story slotRecordStory(Users& u, const SlotRecordKind& kind, bool deleting)
{
    Story s;
    // Slots 3 and 4 are the fixture's slots. The IN (3, 4) query in otherRows must change with
    // them.
    const qint64 readSlot = 3, otherSlot = 4;
    // B makes the record on the slot A will read it from, and A's own read below only checks that
    // it landed there.
    const qint64 id = kind.add(u.b, u.userB, readSlot);
    // What A's dialog read: the record and its slot.
    EXPECT_EQ(u.a.scalar(QStringLiteral("SELECT Daypart_ID FROM %1 WHERE ID = ?").arg(kind.table), {id}).toLongLong(),
              readSlot);
    s.removeAndRedraw = [&u, kind, id, readSlot, otherSlot] {
        DbError e;
        ASSERT_TRUE(kind.remove(u.b, u.userB, id, readSlot, &e)) << e.text.toStdString();
        // No carrier tables are passed, so only the record's own ID moves to the freed number.
        takeNumber(u.b, kind.table, QStringLiteral("ID"), kind.add(u.b, u.userB, otherSlot), id);
    };
    // The length rows of both slots are compared along with the record, so a save that touched
    // either slot's rows shows up too.
    s.otherRows = [&u, kind, id] {
        return rowsOf(u.b, QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(kind.table), {id})
            + rowsOf(u.b, QStringLiteral("SELECT * FROM s_Daypart_Length WHERE Daypart_ID IN (3, 4) "
                                         "ORDER BY Daypart_ID, \"date\""));
    };
    // A's delete of a record that is already gone is expected to be refused as missing. A save
    // case leaves refusedAs as the Story sets it by default.
    if (deleting) {
        s.save = [&u, kind, id, readSlot] {
            DbError e;
            if (kind.remove(u.a, u.userA, id, readSlot, &e))
                return ok();
            return statusOfError(e);
        };
        s.refusedAs = StoreError::Kind::Missing;
    } else {
        s.save = [&u, kind, id, readSlot] { return kind.save(u.a, u.userA, id, readSlot); };
    }
    return s;
}

// A file stored from a fresh temporary file.
media::MaterialFile newFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // The file lies inside `dir`, so the directory must outlive every use of the returned path.
    // QFile closes on destruction, so the bytes are written out once `f` goes out of scope at
    // return.
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Id 0 marks the file as new, and `removed` is false so that the store attaches it.
    return {0, name, path, false};
}

// The messages of a box A's window shows, ID by ID.
std::shared_ptr<qint64> readMessageAndRedraw(Users& u, Story& s)
{
    // The key is shared with the lambdas, which run after this function has returned.
    auto id = std::make_shared<qint64>(0);
    // B writes to A, and the newest ID in the table is then taken as that message. This holds only
    // while nothing else writes a message in between.
    EXPECT_TRUE(messages::MessageStore(u.b, u.userB).send({u.userA.userId}, QStringLiteral("给甲的")).ok());
    *id = u.b.scalar(QStringLiteral("SELECT MAX(ID) FROM ass_Message")).toLongLong();
    // Shown since long ago: the inbox lists it at once.
    EXPECT_TRUE(u.b.exec(QStringLiteral("UPDATE ass_Message SET Show_Time = ? WHERE ID = ?"),
                         {QStringLiteral("2000-01-01 00:00:00"), *id}));
    // A's inbox is loaded only after the show time has been moved back, so the message must
    // already be listed.
    auto inbox = messages::MessageStore(u.a, u.userA).load(messages::Box::Inbox);
    EXPECT_TRUE(inbox.ok());
    bool shown = false;
    if (inbox.ok())
        for (const messages::MessageRow& r : *inbox)
            shown = shown || r.id == *id;
    EXPECT_TRUE(shown) << "the inbox shows the message";
    s.removeAndRedraw = [&u, id] {
        // The sender takes it back from the outbox and writes to another user.
        ASSERT_TRUE(messages::MessageStore(u.b, u.userB).remove(messages::Box::Outbox, {*id}).ok());
        // That message holds the number.
        ASSERT_TRUE(messages::MessageStore(u.b, u.userB).send({QStringLiteral("wangfang")}, QStringLiteral("给王芳的")).ok());
        // The number is taken from the newest message addressed to the other user, which is the
        // one just sent.
        takeNumber(u.b, QStringLiteral("ass_Message"), QStringLiteral("ID"),
                   u.b.scalar(QStringLiteral("SELECT MAX(ID) FROM ass_Message WHERE User_To = 'wangfang'")), *id);
    };
    // This is the message that now holds the old ID, which has another sender and recipient.
    s.otherRows = [&u, id] { return rowsOf(u.b, QStringLiteral("SELECT * FROM ass_Message WHERE ID = ?"), {*id}); };
    return id;
}

// A length added to BTV1, which A's rate card or package window offers; B
// takes it off BTV1 and adds a length to SHFM, which holds its key. The
// rows priced under it are compared.
std::shared_ptr<qint64> offerLengthAndRedraw(Users& u, Story& s)
{
    // Unlike readLengthAndTakeIt, A reads nothing here. The case reads its own window after this
    // returns, and the key alone is what A's window offers.
    auto added = std::make_shared<qint64>(0);
    auto m = media::MediaStore(u.b, u.userB).load(QStringLiteral("BTV1"));
    EXPECT_TRUE(m.ok());
    if (!m.ok())
        return added;
    media::Medium b = *m;
    b.lengths.push_back({0, QStringLiteral("45"), QStringLiteral("45秒"), QString()});
    EXPECT_TRUE(media::MediaStore(u.b, u.userB).save(b, false).ok());
    *added = u.b.scalar(QStringLiteral("SELECT MAX(Length_ID) FROM m_Media_Length WHERE Media_ID = 'BTV1'")).toLongLong();
    // The removal always redraws, so the key A offers always ends up naming a length of SHFM.
    s.removeAndRedraw = [&u, added] {
        auto m = media::MediaStore(u.b, u.userB).load(QStringLiteral("BTV1"));
        ASSERT_TRUE(m.ok());
        media::Medium b = *m;
        std::erase_if(b.lengths, [&](const media::MediaLength& l) { return l.lengthId == Held<qint64>(*added); });
        ASSERT_TRUE(media::MediaStore(u.b, u.userB).save(b, false).ok());
        redrawLength(u, *added);
    };
    // The length row and every package price and rate card detail under its key are read, ordered
    // so that two reads compare as lists.
    s.otherRows = [&u, added] {
        return rowsOf(u.b, QStringLiteral("SELECT * FROM m_Media_Length WHERE Length_ID = ?"), {*added})
            + rowsOf(u.b, QStringLiteral("SELECT * FROM s_Package_Price WHERE Length_ID = ? ORDER BY Package_ID"), {*added})
            + rowsOf(u.b, QStringLiteral("SELECT * FROM s_Ratecard_Detail WHERE Length_ID = ? ORDER BY Ratecard_ID, Item"),
                     {*added});
    };
    return added;
}

// Two media types, a class of the first read by A's window; B deletes the
// class and adds one to the second type, which holds its key with the page
// categories under it.
struct MediaClassWindow {
    // All three are keys held as strings. `first` and `second` are media types, and `readClass` is
    // the class A read under `first`.
    QString first, second, readClass;
};

std::shared_ptr<MediaClassWindow> readMediaClassAndRedraw(Users& u, Story& s)
{
    auto w = std::make_shared<MediaClassWindow>();
    // Level 1 with no parent is the type level. The empty keys make both types new.
    admin::MediaTypeStore b(u.b, u.userB);
    EXPECT_TRUE(b.save(1, QString(), {{QString(), QStringLiteral("甲类型"), true}, {QString(), QStringLiteral("乙类型"), true}}).ok());
    const auto types = b.load(1, QString());
    EXPECT_TRUE(types.ok() && types->size() >= 2);
    if (!types.ok() || types->size() < 2)
        return w;
    // The two new types are taken as the last two listed at level 1. This assumes that the store
    // lists new types last.
    w->first = types->at(types->size() - 2).key;
    w->second = types->back().key;
    // Level 2 under `first` is where the class A reads is kept.
    EXPECT_TRUE(b.save(2, w->first, {{QString(), QStringLiteral("甲分类"), true}}).ok());
    const auto read = admin::MediaTypeStore(u.a, u.userA).load(2, w->first);
    // Exactly one class is expected, so `readClass` is that class's key and no other's.
    EXPECT_TRUE(read.ok() && read->size() == 1);
    if (read.ok() && !read->empty())
        w->readClass = read->back().key;
    // The window is shared, so the class key read above is the one removed and renumbered.
    s.removeAndRedraw = [&u, w] {
        admin::MediaTypeStore store(u.b, u.userB);
        ASSERT_TRUE(store.remove(2, w->first, w->readClass).ok());
        ASSERT_TRUE(store.save(2, w->second, {{QString(), QStringLiteral("乙分类"), true}}).ok());
        const auto drawn = store.load(2, w->second);
        ASSERT_TRUE(drawn.ok() && drawn->size() == 1);
        // Compared as the whole numbers the keys are.
        takeNumber(u.b, QStringLiteral("m_Media_Type2"), QStringLiteral("Media_Type2"), drawn->back().key.toLongLong(),
                   w->readClass.toLongLong(), {{QStringLiteral("m_Media_Type3"), QStringLiteral("Media_Type2")}});
    };
    // The class row is matched by its string key, which is the same key A's save and delete use.
    s.otherRows = [&u, w] {
        return rowsOf(u.b, QStringLiteral("SELECT * FROM m_Media_Type2 WHERE Media_Type2 = ?"), {w->readClass});
    };
    return w;
}

// The month amounts grow by 1000 a month: January is 1000 and December is 12000. Every goal made
// here has the same year and amounts, and only the holder differs.
reports::SalesGoal goalOf(const QString& holder)
{
    reports::SalesGoal g;
    g.keyId = holder;
    g.year = QStringLiteral("2027");
    for (int m = 0; m < 12; ++m)
        g.months[m] = Money::fromInt(1000 * (m + 1));
    return g;
}

} // namespace mediacases

// Each case names a story and builds it from the two users' connections. The helpers above fill in
// what B does and what gets compared, and each case adds A's save and, where it is a delete, the
// refusal expected.
std::vector<Case> mediaCases()
{
    using namespace mediacases;
    return {
        {"slot_save",
         [](Users& u) {
             Story s;
             const SlotWindow w = readSlotAndRedraw(u, s);
             // A edits its stale copy of the slot, which still holds the deleted key, and saves it
             // into BTV1 as an edited row.
             s.save = [&u, w] {
                 std::vector<media::DaypartEdit> rows{*w.row};
                 rows[0].slot.programName = QStringLiteral("改过的节目");
                 rows[0].slot.startDate = QStringLiteral("20261201");
                 rows[0].slot.length = QStringLiteral("60");
                 rows[0].changed = rows[0].regenerate = true;
                 return statusOfSave(media::DaypartStore(u.a, u.userA).save(QStringLiteral("BTV1"), rows, {}));
             };
             return s;
         }},
        {"slot_delete",
         [](Users& u) {
             Story s;
             const SlotWindow w = readSlotAndRedraw(u, s);
             // A deletes by the key its window read. The store's false return is turned back into
             // a refusal by its message text.
             s.save = [&u, w] {
                 DbError e;
                 if (media::DaypartStore(u.a, u.userA).remove(QStringLiteral("BTV1"), *w.id, QStringLiteral("x"), &e))
                     return ok();
                 return statusOfError(e);
             };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"medium_length_held_by_another_medium",
         [](Users& u) {
             Story s;
             // The returned window is not needed here, because the story's lambdas already hold
             // it.
             readLengthAndTakeIt(u, s, true);
             return s;
         }},
        {"medium_length_deleted",
         [](Users& u) {
             Story s;
             readLengthAndTakeIt(u, s, false);
             return s;
         }},
        {"extension_save", [](Users& u) { return slotRecordStory(u, extensions(), false); }},
        {"extension_delete", [](Users& u) { return slotRecordStory(u, extensions(), true); }},
        {"maintenance_save", [](Users& u) { return slotRecordStory(u, maintenance(), false); }},
        {"maintenance_delete", [](Users& u) { return slotRecordStory(u, maintenance(), true); }},
        {"material_file_delete",
         [](Users& u) {
             // A reads material 1 with a file B attached; B removes the file
             // and attaches one to material 2, which holds its number.
             Story s;
             // The directory is shared with removeAndRedraw so that it, and the files written into
             // it, stay alive until that lambda has run.
             auto dir = std::make_shared<QTemporaryDir>();
             media::MaterialStore b(u.b, u.userB);
             auto one = b.load(1);
             EXPECT_TRUE(one.ok());
             if (!one.ok())
                 return s;
             // The attached file's ID is taken as the last of the returned file IDs.
             const auto attached = b.save(*one, {newFile(*dir, QStringLiteral("甲.txt"), "first")});
             EXPECT_TRUE(attached.ok());
             const qint64 file = attached.ok() ? attached->fileIds.back() : 0;
             // What A's dialog shows.
             const auto read = media::MaterialStore(u.a, u.userA).load(1);
             const auto shown = media::MaterialStore(u.a, u.userA).files(1);
             EXPECT_TRUE(read.ok() && shown.ok());
             if (!read.ok() || !shown.ok())
                 return s;
             auto window = std::make_shared<media::Material>(*read);
             auto files = std::make_shared<std::vector<media::MaterialFile>>(*shown);
             EXPECT_TRUE(std::any_of(files->begin(), files->end(), [file](const media::MaterialFile& f) { return f.id == file; }));
             s.removeAndRedraw = [&u, dir, file] {
                 media::MaterialStore store(u.b, u.userB);
                 auto m = store.load(1);
                 ASSERT_TRUE(m.ok());
                 auto stored = store.files(1);
                 ASSERT_TRUE(stored.ok());
                 std::vector<media::MaterialFile> rows = *stored;
                 // Only the file A will later remove is marked. The other files of material 1 are
                 // saved unchanged.
                 for (media::MaterialFile& f : rows)
                     f.removed = f.id == file;
                 ASSERT_TRUE(store.save(*m, rows).ok());
                 auto two = store.load(2);
                 ASSERT_TRUE(two.ok());
                 // The second file is attached to material 2, and its ID is then moved to the
                 // freed number.
                 const auto drew = store.save(*two, {newFile(*dir, QStringLiteral("乙.txt"), "second")});
                 ASSERT_TRUE(drew.ok() && !drew->fileIds.empty());
                 takeNumber(u.b, QStringLiteral("m_Material_Attach"), QStringLiteral("ID"), drew->fileIds.back(), file);
             };
             // Only these columns are compared, so anything else the attachment rows hold is left
             // out of the comparison.
             s.otherRows = [&u] {
                 return rowsOf(u.b, QStringLiteral("SELECT ID, Material_ID, File_Name, Attach_File FROM m_Material_Attach "
                                                   "ORDER BY ID"));
             };
             // A marks the file gone in its stale list, keeping any marks already there, and also
             // edits the remark. The save is expected to be refused as missing.
             s.save = [&u, window, files, file] {
                 for (media::MaterialFile& f : *files)
                     f.removed = f.removed || f.id == file;
                 window->remark = QStringLiteral("去掉文件");
                 return statusOf(media::MaterialStore(u.a, u.userA).save(*window, *files));
             };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"package_price_of_a_length_held_by_another_medium",
         [](Users& u) {
             Story s;
             const auto length = offerLengthAndRedraw(u, s);
             auto read = rates::PackageStore(u.a, u.userA).load(QStringLiteral("PA260105001"));
             EXPECT_TRUE(read.ok());
             // If the package cannot be loaded, an empty package stands in, so `save` is still set
             // and the story can run.
             auto window = std::make_shared<rates::Package>(read.ok() ? *read : rates::Package{});
             s.save = [&u, window, length] {
                 // The new length's price as typed into the window.
                 window->prices.push_back({int(*length), Money::fromInt(500000), Money::fromInt(300000)});
                 return statusOf(rates::PackageStore(u.a, u.userA).save(*window, false));
             };
             return s;
         }},
        {"ratecard_line_of_a_length_held_by_another_medium",
         [](Users& u) {
             Story s;
             const auto length = offerLengthAndRedraw(u, s);
             auto read = rates::RatecardStore(u.a, u.userA).load(QStringLiteral("RA260105001"));
             EXPECT_TRUE(read.ok());
             auto window = std::make_shared<rates::Ratecard>(read.ok() ? *read : rates::Ratecard{});
             // The lengths are read by A before B's removal runs, so the list passed to the save
             // still offers the removed length.
             std::vector<rates::MediaLength> offered;
             EXPECT_TRUE(rates::readMediaLengths(u.a, QStringLiteral("BTV1"), offered));
             auto lengths = std::make_shared<std::vector<rates::MediaLength>>(offered);
             s.save = [&u, window, length, lengths] {
                 // The first line priced at the new length, in the card's style.
                 rates::PricedLine& line = window->lines.front();
                 // The card's style picks where the length goes: old-style cards price each length
                 // in a map keyed by length, while other cards name the length in the line's
                 // Length_ID cell.
                 const bool oldStyle = window->header.kind.oldStyle;
                 if (oldStyle)
                     line.lengthPrices[int(*length)] = {Money::fromInt(9000), Money::fromInt(5000)};
                 else
                     line.cells.insert(QStringLiteral("Length_ID"), *length);
                 return statusOf(rates::RatecardStore(u.a, u.userA).save(*window, false, oldStyle, *lengths));
             };
             return s;
         }},
        {"media_class_save",
         [](Users& u) {
             Story s;
             const auto w = readMediaClassAndRedraw(u, s);
             s.save = [&u, w] {
                 // A renames its stale class under the first type, keeping the key B deleted.
                 return statusOf(admin::MediaTypeStore(u.a, u.userA)
                                     .save(2, w->first, {{w->readClass, QStringLiteral("改过的分类"), true}}));
             };
             return s;
         }},
        {"media_class_delete",
         [](Users& u) {
             Story s;
             const auto w = readMediaClassAndRedraw(u, s);
             // A's delete of the removed class is expected to be refused as missing.
             s.save = [&u, w] { return admin::MediaTypeStore(u.a, u.userA).remove(2, w->first, w->readClass); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"message_read_flag",
         [](Users& u) {
             Story s;
             const auto id = readMessageAndRedraw(u, s);
             s.save = [&u, id] {
                 // A marks its stale inbox message as read with flag 1, while that ID now belongs
                 // to a message between other users.
                 return messages::MessageStore(u.a, u.userA).setReadFlag(messages::Box::Inbox, {*id}, 1);
             };
             return s;
         }},
        {"message_delete",
         [](Users& u) {
             Story s;
             const auto id = readMessageAndRedraw(u, s);
             // A removes from its inbox the ID that now belongs to another user's message, and the
             // removal is expected to be refused as missing.
             s.save = [&u, id] { return messages::MessageStore(u.a, u.userA).remove(messages::Box::Inbox, {*id}); };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
        {"sales_target",
         [](Users& u) {
             // A's salesperson target, deleted from its list by B, whose
             // company target then holds its number.
             Story s;
             // B makes a salesperson goal held by A's user. The store returns the new ID, which
             // falls back to 0 on failure.
             const auto made = reports::SalesGoalStore(u.b, u.userB).save(goalOf(u.userA.userId), reports::GoalKind::User, true);
             EXPECT_TRUE(made.ok());
             const qint64 id = made.ok() ? *made : 0;
             auto read = reports::SalesGoalStore(u.a, u.userA).load(id);
             EXPECT_TRUE(read.ok());
             // If A's load fails, an empty goal stands in, so `save` still has something to save.
             auto window = std::make_shared<reports::SalesGoal>(read.ok() ? *read : reports::SalesGoal{});
             s.removeAndRedraw = [&u, id] {
                 // B deletes through the generic list named GoalUser, not through the goal store,
                 // as B's list window would.
                 auto list = lists::ReadDefinition(u.b, QStringLiteral("GoalUser"));
                 ASSERT_TRUE(list.ok());
                 ASSERT_TRUE(lists::GenericListStore(*list, u.userB).remove(u.b, QString::number(id)).ok());
                 const auto drew =
                     reports::SalesGoalStore(u.b, u.userB).save(goalOf(QStringLiteral("SH")), reports::GoalKind::Company, true);
                 ASSERT_TRUE(drew.ok()) << drew.error().text.toStdString();
                 takeNumber(u.b, QStringLiteral("an_SalesGoal"), QStringLiteral("ID"), *drew, id);
             };
             s.otherRows = [&u, id] { return rowsOf(u.b, QStringLiteral("SELECT * FROM an_SalesGoal WHERE ID = ?"), {id}); };
             s.save = [&u, window] {
                 window->months[0] = Money::fromInt(123);
                 // A changes only January and saves, passing false where B's creating saves pass
                 // true.
                 return statusOf(reports::SalesGoalStore(u.a, u.userA).save(*window, reports::GoalKind::User, false));
             };
             return s;
         }},
        {"list_delete_of_a_record_gone",
         [](Users& u) {
             // A's list of salesperson targets shows one B then deletes.
             Story s;
             const auto made = reports::SalesGoalStore(u.b, u.userB).save(goalOf(u.userA.userId), reports::GoalKind::User, true);
             EXPECT_TRUE(made.ok());
             const qint64 id = made.ok() ? *made : 0;
             // A's list definition is read once and then shared. B's removal below also uses it,
             // with B's user.
             auto list = lists::ReadDefinition(u.a, QStringLiteral("GoalUser"));
             EXPECT_TRUE(list.ok());
             auto definition = std::make_shared<lists::ListDefinition>(list.ok() ? *list : lists::ListDefinition{});
             s.removeAndRedraw = [&u, definition, id] {
                 ASSERT_TRUE(lists::GenericListStore(*definition, u.userB).remove(u.b, QString::number(id)).ok());
             };
             s.otherRows = [&u] { return rowsOf(u.b, QStringLiteral("SELECT * FROM an_SalesGoal ORDER BY ID")); };
             s.save = [&u, definition, id] {
                 // A deletes the same ID through the same definition after B has already deleted
                 // it, so the removal is expected to be refused as missing.
                 return lists::GenericListStore(*definition, u.userA).remove(u.a, QString::number(id));
             };
             s.refusedAs = StoreError::Kind::Missing;
             return s;
         }},
    };
}

} // namespace k7::test::stale
