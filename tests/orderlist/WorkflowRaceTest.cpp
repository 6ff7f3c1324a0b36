// Two users acting on one order at once, each on a connection of their own.
#include "OrderFixture.h"

#include <QCoreApplication>
#include <atomic>
#include <thread>

using namespace k7;
using namespace k7::orderlist;

namespace {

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
    addHandler(QStringLiteral("R1"), 1, QStringLiteral("p1"));
    addHandler(QStringLiteral("R1"), 1, QStringLiteral("p2"));

    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    struct Outcome {
        bool ok = false;
        StoreError::Kind kind = StoreError::Kind::Database;
        QString text;
    };
    Outcome out[2];
    const ConnectionSettings settings = testDb().settings();
    auto user = [&](int n, const QString& id, const QString& name, const QString& handler) {
        Database conn;
        DbError e;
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

    ASSERT_NE(out[0].ok, out[1].ok) << out[0].text.toStdString() << " / " << out[1].text.toStdString();
    const int loser = out[0].ok ? 1 : 0;
    EXPECT_EQ(out[loser].kind, StoreError::Kind::Changed);
    EXPECT_EQ(out[loser].text, QStringLiteral("数据已被更新,请重新查询!"));
    const QString winnerHandler = out[0].ok ? QStringLiteral("h1") : QStringLiteral("h2");
    const QString loserUser = out[0].ok ? QStringLiteral("p2") : QStringLiteral("p1");
    EXPECT_EQ(pending(QStringLiteral("R1"), 2), QStringList{winnerHandler});
    // The loser's own row stays pending, its handler row, message and log line never landed.
    EXPECT_EQ(pending(QStringLiteral("R1"), 1), QStringList{loserUser});
    EXPECT_EQ(scalar("Select Count(*) From ass_Message").toInt(), 1);
    EXPECT_EQ(scalar("Select Audit_Result From ad_Order_Audit Where Order_ID='R1'").toString().count(QStringLiteral("通过审核")), 1);
    EXPECT_EQ(scalar("Select Order_Status From ad_Order Where Order_ID='R1'").toInt(), 2);
}

} // namespace
