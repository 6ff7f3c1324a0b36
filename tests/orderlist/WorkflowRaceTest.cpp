// Two users acting on one order at once, each on a connection of their own.
#include "OrderFixture.h"
#include "media/data/SlotApproval.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <thread>

using namespace k7;
using namespace k7::orderlist;

namespace {

// The fixture adds nothing; each thread opens its own connection from the test database's
// settings.
class WorkflowRace : public test::OrderFixture {};
K7_DB_TEST_SUITE(WorkflowRace);

TEST_P(WorkflowRace, OneSubmissionWinsTheOtherIsRefusedWhole)
{
    if (GetParam() != QLatin1String("postgres"))
        GTEST_SKIP() << "two writers at once need the shared server";
    addUser(QStringLiteral("p1"), QStringLiteral("一号"));
    addUser(QStringLiteral("p2"), QStringLiteral("二号"));
    addUser(QStringLiteral("h1"), QStringLiteral("甲"));
    addUser(QStringLiteral("h2"), QStringLiteral("乙"));
    // A step that moves on with one handler's submission: both may submit.
    addOrder({.id = QStringLiteral("R1"), .status = 1, .next = 2});
    exec("Update sys_Flow Set Flag=1 Where Item=1");
    // p1 and p2 are both pending handlers at step 1, so either may submit.
    addHandler(QStringLiteral("R1"), 1, QStringLiteral("p1"));
    addHandler(QStringLiteral("R1"), 1, QStringLiteral("p2"));

    // A start barrier: each thread opens its connection and builds its submission, then counts
    // itself ready. The main thread releases both together, so connection time takes no part in
    // the race.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    struct Outcome {
        bool ok = false;
        StoreError::Kind kind = StoreError::Kind::Database;
        QString text;
    };
    // Each thread writes only its own slot, and the slots are read only after both joins.
    Outcome out[2];
    const ConnectionSettings settings = testDb().settings();
    auto user = [&](int n, const QString& id, const QString& name, const QString& handler) {
        Database conn;
        DbError e;
        // A thread that cannot connect still counts itself ready, or the main loop would spin
        // forever; its outcome stays not ok with the connection error as text.
        if (!conn.open(settings, &e)) {
            out[n].text = e.text;
            ++ready;
            return;
        }
        UserContext u;
        u.userId = id;
        u.userName = name;
        OrderFlowStore store(conn, u);
        Submission s;
        s.orderId = QStringLiteral("R1");
        s.current = 1;
        s.target = 2;
        // Each side names a different next handler, h1 or h2, so the pending list at step 2 shows
        // which side won.
        s.handlers = {OrderFixture::handler(handler, handler)};
        s.message = true;
        ++ready;
        while (!go)
            std::this_thread::yield();
        auto r = store.submit(s);
        out[n].ok = r.ok();
        if (!r.ok()) {
            out[n].kind = r.error().kind;
            out[n].text = r.error().text;
        }
        conn.close();
    };
    // Lines with vendors so that the booking check passes on both sides.
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID) Values (1,'R1',1,3)");
    std::thread a(user, 0, QStringLiteral("p1"), QStringLiteral("一号"), QStringLiteral("h1"));
    std::thread b(user, 1, QStringLiteral("p2"), QStringLiteral("二号"), QStringLiteral("h2"));
    while (ready < 2)
        std::this_thread::yield();
    go = true;
    a.join();
    b.join();

    // Exactly one side may succeed; if both failed, for example on connecting, the test stops here
    // and prints both texts.
    ASSERT_NE(out[0].ok, out[1].ok) << out[0].text.toStdString() << " / " << out[1].text.toStdString();
    const int loser = out[0].ok ? 1 : 0;
    EXPECT_EQ(out[loser].kind, StoreError::Kind::Changed);
    EXPECT_EQ(out[loser].text, QStringLiteral("数据已被更新,请重新查询!"));
    const QString winnerHandler = out[0].ok ? QStringLiteral("h1") : QStringLiteral("h2");
    const QString loserUser = out[0].ok ? QStringLiteral("p2") : QStringLiteral("p1");
    // Only the winner's handler is pending at step 2.
    EXPECT_EQ(pending(QStringLiteral("R1"), 2), QStringList{winnerHandler});
    // The loser's own row stays pending, its handler row, message and log line never landed.
    EXPECT_EQ(pending(QStringLiteral("R1"), 1), QStringList{loserUser});
    EXPECT_EQ(scalar("Select Count(*) From ass_Message").toInt(), 1);
    EXPECT_EQ(scalar("Select Audit_Result From ad_Order_Audit Where Order_ID='R1'").toString().count(QStringLiteral("通过审核")), 1);
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='R1'").toInt(), 2);
}

// Two handlers approve two orders at once whose lines together need more
// than the slot has left: the approvals take the slot one after the other,
// so exactly one gets it.
TEST_P(WorkflowRace, TwoApprovalsOfOneSlotTakeItsLastSecondsOnce)
{
    if (GetParam() != QLatin1String("postgres"))
        GTEST_SKIP() << "two writers at once need the shared server";
    addUser(QStringLiteral("p1"), QStringLiteral("一号"));
    addUser(QStringLiteral("p2"), QStringLiteral("二号"));
    addUser(QStringLiteral("h1"), QStringLiteral("甲"));
    // 30 s left on the 5th; each order books 2 x 15 s there, at the slot step.
    exec("Insert Into s_Daypart (Daypart_ID,Audit_Flag,Auto_Flag) Values (9,1,1)");
    exec("Insert Into s_Daypart_Length (Daypart_ID,\"date\",Length,Length_Append) Values (9,'20270105',20,10)");
    for (int n = 1; n <= 2; ++n) {
        const QString id = QStringLiteral("S%1").arg(n);
        addOrder({.id = id, .status = 2, .next = 3});
        addHandler(id, 2, QStringLiteral("p%1").arg(n));
        exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Vendor_ID,Daypart_ID,Length) Values (?,?,1,3,9,15)",
             {n, id});
        // Item n is both order n's detail line and the item of its two spot rows, IDs 1 and 2,
        // with one spot each.
        exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (?,'20270105',1,1),(?,'20270105',2,1)", {n, n});
    }

    // The test holds the slot first: both approvals must come to wait on it.
    const qint64 key = media::slotLockKey(9);
    DbError e;
    // The test's own transaction takes the slot's advisory lock, which PostgreSQL holds until that
    // transaction ends. Both approvals then queue behind it.
    std::optional<Transaction> barrier(std::in_place, db(), &e);
    ASSERT_TRUE(db().exec(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"), {key}, &e))
        << e.text.toStdString();

    struct Outcome {
        bool ok = false;
        QString text;
    };
    Outcome out[2];
    const ConnectionSettings settings = testDb().settings();
    // On a failed connection the outcome keeps ok false and the error text, and the approval is
    // never tried.
    auto approve = [&](int n) {
        Database conn;
        DbError ce;
        if (!conn.open(settings, &ce)) {
            out[n].text = ce.text;
            return;
        }
        const QString who = QStringLiteral("p%1").arg(n + 1);
        Submission s;
        s.orderId = QStringLiteral("S%1").arg(n + 1);
        s.current = 2;
        s.target = 3;
        s.handlers = {OrderFixture::handler(QStringLiteral("h1"), QStringLiteral("甲"))};
        auto r = OrderFlowStore(conn, as(who, who)).submit(s);
        out[n].ok = r.ok();
        if (!r.ok())
            out[n].text = r.error().text;
        conn.close();
    };
    std::thread a(approve, 0), b(approve, 1);

    // Both backends wait on the slot's advisory lock (its 64-bit key split in two halves).
    const auto high = qint64(quint64(key) >> 32), low = qint64(quint64(key) & 0xFFFFFFFFu);
    // Polls for up to 30 s until both approvals are seen waiting, not granted, on the slot's key.
    QDeadlineTimer deadline(30000);
    int waiting = 0;
    while (!deadline.hasExpired()) {
        waiting = scalar("Select Count(*) From pg_locks L Inner Join pg_database D On D.oid=L.database "
                         "Where D.datname=current_database() And L.locktype='advisory' And Not L.granted "
                         "And L.classid::bigint=? And L.objid::bigint=? And L.objsubid=1",
                         {high, low})
                      .toInt();
        if (waiting == 2)
            break;
        std::this_thread::yield();
    }
    // EXPECT rather than ASSERT: the barrier must still be committed and both threads joined,
    // because destroying a joinable std::thread terminates the program.
    EXPECT_EQ(waiting, 2) << "the approvals did not wait on the slot";
    // The commit releases the lock and lets the approvals take the slot one after the other; reset
    // ends the transaction object before the joins.
    ASSERT_TRUE(barrier->commit(&e)) << e.text.toStdString();
    barrier.reset();
    a.join();
    b.join();

    ASSERT_NE(out[0].ok, out[1].ok) << out[0].text.toStdString() << " / " << out[1].text.toStdString();
    const int loser = out[0].ok ? 1 : 0;
    // The loser finds the slot already taken and is refused with the slot-not-approved text.
    EXPECT_EQ(out[loser].text, QStringLiteral("广告订单中时段/版面未审核!"));
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Detail Where Daypart_Flag=1").toInt(), 1);
    // 30 s approved on the slot is the winner's two 15 s spots alone.
    EXPECT_EQ(scalar("Select Length_Audit From v_DaypartLength1 Where Daypart_ID=9").toInt(), 30);
    // The loser's order stays at step 2.
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID=?", {QStringLiteral("S%1").arg(loser + 1)}).toInt(),
              2);
}

} // namespace
