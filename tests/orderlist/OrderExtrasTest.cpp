// Contract data, schedule groups with their synchronisation, and the airing count.
#include "OrderFixture.h"
#include "orderlist/data/OrderExtras.h"
#include "orderlist/data/OrderFlow.h"
#include "orderlist/data/OrderListQuery.h"
#include "support/StoredValues.h"

#include <functional>

using namespace k7;
using namespace k7::orderlist;

namespace {

class OrderExtras : public test::OrderFixture {};
K7_DB_TEST_SUITE(OrderExtras);

TEST_P(OrderExtras, ContractRoundTripKeepsAnEmptyDateEmptyAndRefusesAStaleSave)
{
    addOrder({.id = QStringLiteral("C1")});
    exec("Update ad_Order Set Remark='不动' Where Order_ID='C1'");
    ContractStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    auto read = store.load(QStringLiteral("C1"));
    ASSERT_TRUE(read.ok());
    Contract c = *read;
    c.number = QStringLiteral("HT-'01");
    c.signedFlag = true;
    c.signedDate = QStringLiteral("20261201");
    c.sentFlag = true;  // ticked, but its picker holds no date
    c.remark = QStringLiteral("备注");
    ASSERT_TRUE(store.save(QStringLiteral("C1"), *read, c).ok());
    auto back = store.load(QStringLiteral("C1"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, c);
    EXPECT_EQ(back->sentDate, QString());
    EXPECT_EQ(back->receivedDate, QString());
    EXPECT_EQ(scalar("Select Remark From ad_Order Where Order_ID='C1'").toString(), QStringLiteral("不动"));
    // A save from the first read: the stored contract changed since.
    Contract late = *read;
    late.number = QStringLiteral("HT-02");
    EXPECT_EQ(store.save(QStringLiteral("C1"), *read, late).error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(store.load(QStringLiteral("C1"))->number, QStringLiteral("HT-'01"));
    EXPECT_EQ(store.load(QStringLiteral("none")).error().kind, StoreError::Kind::Missing);
}

// The contract's texts take at most their columns' widths (its remark box
// takes fewer): one character more is refused, naming the field, and
// nothing is written.
TEST_P(OrderExtras, ContractTextsBeyondTheirWidthsAreRefused)
{
    addOrder({.id = QStringLiteral("C1")});
    ContractStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    const auto read = store.load(QStringLiteral("C1"));
    ASSERT_TRUE(read.ok());
    Contract c = *read;
    c.number = QString(50, u'合');
    c.remark = QString(501, u'注');
    EXPECT_EQ(store.save(QStringLiteral("C1"), *read, c).error().text, QStringLiteral("备注不能超过500个字符!"));
    c.remark = QString(500, u'注');
    c.number += u'号';
    EXPECT_EQ(store.save(QStringLiteral("C1"), *read, c).error().text, QStringLiteral("合同编号不能超过50个字符!"));
    EXPECT_EQ(*store.load(QStringLiteral("C1")), *read);
    c.number.chop(1);
    ASSERT_TRUE(store.save(QStringLiteral("C1"), *read, c).ok());
    EXPECT_EQ(*store.load(QStringLiteral("C1")), c);
}

// The days the contract and a schedule group write: one that exists is
// stored as given; any other text is refused naming the field as the
// window shows it, nothing written, on either engine.
TEST_P(OrderExtras, ContractAndGroupDatesTakeADayThatExists)
{
    addOrder({.id = QStringLiteral("C1")});
    ContractStore contracts(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    ScheduleGroupStore groups(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    const auto contract = [&](QString Contract::*date, const QString& day) {
        const auto read = contracts.load(QStringLiteral("C1"));
        EXPECT_TRUE(read.ok());
        Contract c = *read;
        c.*date = day;
        return contracts.save(QStringLiteral("C1"), *read, c);
    };
    const auto group = [&](QString ScheduleGroup::*date, const QString& day) -> Status {
        auto g = groups.seed(QStringLiteral("C1"));
        if (!g)
            return g.error();
        ScheduleGroup changed = *g;
        changed.*date = day;
        auto saved = groups.save(changed);
        return saved ? Status(ok()) : Status(saved.error());
    };
    // The day each field is given at the end: a group's period holds its member's.
    const struct {
        const char16_t* field;
        const char* day;
        std::function<Status(const QString&)> save;
    } dates[] = {
        {u"合同已签日期", "20270115", [&](const QString& d) { return contract(&Contract::signedDate, d); }},
        {u"合同递出日期", "20270115", [&](const QString& d) { return contract(&Contract::sentDate, d); }},
        {u"合同收到日期", "20270115", [&](const QString& d) { return contract(&Contract::receivedDate, d); }},
        {u"开始日期", "20261215", [&](const QString& d) { return group(&ScheduleGroup::startDate, d); }},
        {u"结束日期", "20270215", [&](const QString& d) { return group(&ScheduleGroup::endDate, d); }},
    };
    const auto written = [this] {
        return QString::number(scalar("Select Count(*) From ad_Group").toInt()) + '|' +
               scalar("Select Contract_Date || Contract_Date1 || Contract_Date2 || Group_ID From ad_Order").toString();
    };
    for (const auto& d : dates) {
        const QString field = QString::fromUtf16(d.field);
        SCOPED_TRACE(field.toStdString());
        for (const QString& day : test::notDates()) {
            SCOPED_TRACE(day.toStdString());
            const Status s = d.save(day);
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error().kind, StoreError::Kind::Refused);
            EXPECT_EQ(s.error().text, field + QStringLiteral("不是有效的日期!"));
            EXPECT_EQ(written(), QStringLiteral("0|"));
        }
    }
    for (const auto& d : dates)
        ASSERT_TRUE(d.save(QString::fromLatin1(d.day)).ok()) << QString::fromUtf16(d.field).toStdString();
    EXPECT_EQ(scalar("Select Contract_Date || Contract_Date1 || Contract_Date2 From ad_Order").toString(),
              QStringLiteral("202701152027011520270115"));
    EXPECT_EQ(scalar("Select Count(*) From ad_Group Where Start_Date = '20261215' Or End_Date = '20270215'").toInt(), 2);
}

// What an older version stored beyond today's columns (a longer remark, a
// day typed by hand) is written back as it is by a save that changes
// something else; changed to another such value it is refused by its field.
TEST_P(OrderExtras, AValueStoredEarlierStandsUntilTheUserChangesIt)
{
    const bool pg = GetParam() == QStringLiteral("postgres");
    if (pg) {
        exec("Alter Table ad_Order Alter Column Contract_Remark Type VARCHAR(1000)");
    }
    const QString remark(600, u'注');
    const QString day = pg ? QStringLiteral("00000000") : QStringLiteral("2026-02-30");
    addOrder({.id = QStringLiteral("C1")});
    exec("Update ad_Order Set Contract_Remark = ?, Contract_Flag1 = 1, Contract_Date1 = ?, Group_ID = 'MB1'",
         {remark, day});
    exec("Insert Into ad_Group (Group_ID,Client_ID,Product_ID,Start_Date,End_Date,Media_Type) "
         "Values ('MB1',1,1,?,'20270131','电视')",
         {day});

    ContractStore contracts(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    const auto read = contracts.load(QStringLiteral("C1"));
    ASSERT_TRUE(read.ok());
    for (const auto& [why, change] : std::vector<std::pair<QString, std::function<void(Contract&)>>>{
             {QStringLiteral("备注不能超过500个字符!"), [](Contract& c) { c.remark += u'改'; }},
             {QStringLiteral("合同递出日期不是有效的日期!"), [](Contract& c) { c.sentDate = QStringLiteral("20261301"); }},
         }) {
        Contract c = *read;
        change(c);
        EXPECT_EQ(contracts.save(QStringLiteral("C1"), *read, c).error().text, why);
    }
    Contract c = *read;
    c.number = QStringLiteral("HT-9");
    const Status kept = contracts.save(QStringLiteral("C1"), *read, c);
    ASSERT_TRUE(kept.ok()) << kept.error().text.toStdString();
    EXPECT_EQ(*contracts.load(QStringLiteral("C1")), c);
    EXPECT_EQ(c.remark, remark);
    EXPECT_EQ(c.sentDate, day);

    ScheduleGroupStore groups(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    auto g = groups.load(QStringLiteral("MB1"));
    ASSERT_TRUE(g.ok());
    ScheduleGroup touched = *g;
    touched.startDate = QStringLiteral("20261301");
    EXPECT_EQ(groups.save(touched).error().text, QStringLiteral("开始日期不是有效的日期!"));
    ScheduleGroup changed = *g;
    changed.endDate = QStringLiteral("20270228");
    const auto saved = groups.save(changed);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(scalar("Select Start_Date || '|' || End_Date From ad_Group").toString(), day + QStringLiteral("|20270228"));
}

// Blanks around a text at its column's width or around a day are not
// counted, and not written: each value is stored as the check judged it,
// the same on both engines (never a text one longer than its column).
TEST_P(OrderExtras, ContractValuesAreStoredAsTheyWereChecked)
{
    addOrder({.id = QStringLiteral("C1")});
    ContractStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    const QString number(50, QChar(u'合')), remark(500, QChar(u'注'));
    const struct {
        const char* column;
        std::function<void(Contract&)> type;
        QString stored;
    } cases[] = {
        {"Contract_No", [&](Contract& c) { c.number = " " + number; }, number},
        {"Contract_No", [&](Contract& c) { c.number = number + "  "; }, number},
        {"Contract_Date", [](Contract& c) { c.signedDate = " 20260101"; }, "20260101"},
        {"Contract_Date1", [](Contract& c) { c.sentDate = "20260102 "; }, "20260102"},
        {"Contract_Date2", [](Contract& c) { c.receivedDate = " 20260103 "; }, "20260103"},
        {"Contract_Remark", [&](Contract& c) { c.remark = "\n" + remark + " "; }, remark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        auto read = store.load(QStringLiteral("C1"));
        ASSERT_TRUE(read.ok());
        Contract typed = *read;
        c.type(typed);
        const Status saved = store.save(QStringLiteral("C1"), *read, typed);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("Select %1 From ad_Order Where Order_ID='C1'").arg(c.column)).toString(),
                  c.stored);
    }
}

TEST_P(OrderExtras, NewGroupNumberedByDayWithMembersAndCopiedLinesInMonitoredMarkets)
{
    exec("Update m_Market Set Monitor_ACN=1 Where Market_ID In ('BJ','GZ')");
    exec("Insert Into m_Media (Media_ID,Media_Name,Market_Flag) Values ('TVALL','全国台',1),('TVSH','上海台',0),"
         "('TVBJ','北京台',0)");
    exec("Insert Into m_Media_Market (Media_ID,Market_ID) Values ('TVBJ','BJ')");
    addOrder({.id = QStringLiteral("G1"), .market = QStringLiteral("BJ")});
    addOrder({.id = QStringLiteral("G2"), .market = QStringLiteral("SH")});
    addOrder({.id = QStringLiteral("G3"), .market = QStringLiteral("GZ"), .lock = 1});  // monitored but locked
    addOrder({.id = QStringLiteral("G4"), .market = QStringLiteral("GZ"), .start = QStringLiteral("20261201")});
    // G2 (SH): one line on a medium of every market, one on a local medium; G1 (BJ): a Beijing line.
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Media_ID,\"row\",GRPs,Length) Values "
         "(1,'G2',1,'TVALL',1,2.5,15),(2,'G2',1,'TVSH',2,1,15),(3,'G1',1,'TVBJ',1,3,30)");
    exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (1,'20270105',1,2),(1,'20270301',1,5),"
         "(3,'20270110',1,1)");

    ScheduleGroupStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    auto g = store.seed(QStringLiteral("G1"));
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g->clientName, QStringLiteral("甲客户"));
    // The picker offers the orders of the same client, product and type within the period.
    const SqlFragment q = store.candidateQuery(*g, {QStringLiteral("G1")});
    Recordset rs;
    ASSERT_TRUE(db().select(q.text, q.params, rs));
    QStringList offered;
    for (int i = 0; i < rs.size(); ++i)
        offered << rs.text(i, 0);
    EXPECT_EQ(offered, (QStringList{"G2", "G3"}));  // G4 starts before the period

    g.value().members.push_back({.orderId = QStringLiteral("G2"), .startDate = QStringLiteral("20270101"), .endDate = QStringLiteral("20270131")});
    g.value().members.push_back({.orderId = QStringLiteral("G3"), .startDate = QStringLiteral("20270101"), .endDate = QStringLiteral("20270131")});
    auto saved = store.save(*g);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(*saved, QStringLiteral("MB261214001"));
    EXPECT_EQ(scalar("Select Count(*) From ad_Order Where Group_ID='MB261214001'").toInt(), 3);
    ASSERT_TRUE(store.sync(*saved).ok());

    // G1 in Beijing receives G2's line of every market with its spots inside G1's period.
    Recordset copies;
    ASSERT_TRUE(db().select(QStringLiteral("Select Order_ID,Parent_Order,Parent_Item,Item From ad_Order_Detail "
                                           "Where Kind=0 Order By Order_ID,Parent_Item"),
                            {}, copies));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.text(0, 0), QStringLiteral("G1"));
    EXPECT_EQ(copies.text(0, 1), QStringLiteral("G2"));
    EXPECT_EQ(copies.value(0, 2).toInt(), 1);
    EXPECT_EQ(scalar("Select Sum(Spot) From ad_Order_Spot Where Item=?", {copies.value(0, 3)}).toInt(), 2);
    EXPECT_EQ(scalar("Select Spots From ad_Order Where Order_ID='G1'").toInt(), 3);
    // A new copy starts without points of its own.
    EXPECT_DOUBLE_EQ(scalar("Select GRPs From ad_Order Where Order_ID='G1'").toDouble(), 3.0);

    // Points typed on the copy survive the next run.
    exec("Update ad_Order_Detail Set GRPs=4.5 Where Kind=0");
    ASSERT_TRUE(store.sync(*saved).ok());
    EXPECT_DOUBLE_EQ(scalar("Select GRPs From ad_Order_Detail Where Kind=0").toDouble(), 4.5);

    // The existing group: a member whose dates lie outside a narrowed period blocks the save.
    auto again = store.load(*saved);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->members.size(), 3u);
    again.value().endDate = QStringLiteral("20270120");
    EXPECT_EQ(store.save(*again).error().text, QStringLiteral("订单结束日期错误!"));
    again.value().endDate = QStringLiteral("20270131");
    again.value().members.pop_back();
    ASSERT_TRUE(store.save(*again).ok());
    EXPECT_EQ(scalar("Select Count(*) From ad_Order Where Group_ID='MB261214001'").toInt(), 2);
}

// The group dialog saves the orders it listed: one deleted since, its
// number drawn again by another client's order, is refused and nothing of
// the save stays; an order the group holds stays a member whatever it has
// become since it joined.
TEST_P(OrderExtras, AGroupTakesOnlyTheOrdersItListed)
{
    monitoredGroup();
    addOrder({.id = QStringLiteral("N1")});
    ScheduleGroupStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    auto g = store.load(QStringLiteral("MB1"));
    ASSERT_TRUE(g.ok());
    g.value().members.push_back({.orderId = QStringLiteral("N1"), .startDate = QStringLiteral("20270101"),
                                 .endDate = QStringLiteral("20270131")});
    const auto redraw = [&](int client) {
        exec("Delete From ad_Order Where Order_ID='N1'");
        exec("Delete From ad_Order_Audit Where Order_ID='N1'");
        addOrder({.id = QStringLiteral("N1"), .client = client});
    };
    redraw(2);
    const auto stored = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("Select O.Order_ID,O.Client_ID,O.Group_ID,G.Start_Date,G.End_Date "
                                               "From ad_Order O Left Join ad_Group G On G.Group_ID=O.Group_ID "
                                               "Order By O.Order_ID"),
                                {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << QStringList{rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 3), rs.text(i, 4)}.join(u'|');
        return out;
    };
    const QStringList before = stored();
    g.value().endDate = QStringLiteral("20270215");
    const auto refused = store.save(*g);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(refused.error().text, QStringLiteral("数据已被更新,请重新查询!"));
    EXPECT_EQ(stored(), before);
    auto seeded = store.seed(QStringLiteral("M1"));
    ASSERT_TRUE(seeded.ok());
    seeded.value().members.push_back(g->members.back());
    EXPECT_EQ(store.save(*seeded).error().kind, StoreError::Kind::Changed);
    EXPECT_EQ(stored(), before);

    // N1 as listed, and M1 given to another client since it joined.
    redraw(1);
    exec("Update ad_Order Set Client_ID=2 Where Order_ID='M1'");
    ASSERT_TRUE(store.save(*g).ok());
    EXPECT_EQ(scalar("Select Count(*) From ad_Order Where Group_ID='MB1'").toInt(), 4);
    // Taken off the list, an order leaves the group.
    g.value().members.erase(g.value().members.begin());
    ASSERT_TRUE(store.save(*g).ok());
    EXPECT_EQ(scalar("Select Group_ID From ad_Order Where Order_ID='M1'").toString(), QString());
    EXPECT_EQ(scalar("Select Count(*) From ad_Order Where Group_ID='MB1'").toInt(), 3);
}

TEST_P(OrderExtras, SyncDropsTheCopiesOfAMemberNoLongerMonitoredAndKeepsFrozenOnes)
{
    monitoredGroup();
    // One own line each, 2 spots at 1.5 points a spot.
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Media_ID,\"row\",GRPs,Length) Values "
         "(1,'M1',1,'TVALL',1,1.5,15),(2,'M2',1,'TVALL',1,1.5,15),(3,'M3',1,'TVALL',1,1.5,15)");
    exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (1,'20270105',1,2),(2,'20270106',1,2),"
         "(3,'20270107',1,2)");
    ScheduleGroupStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    ASSERT_TRUE(store.sync(QStringLiteral("MB1")).ok());
    auto copiesOf = [&](const char* order) {
        return scalar("Select Count(*) From ad_Order_Detail Where Order_ID=? And Kind=0", {QString::fromLatin1(order)}).toInt();
    };
    auto spotsOf = [&](const char* order) {
        return scalar("Select Spots From ad_Order Where Order_ID=?", {QString::fromLatin1(order)}).toInt();
    };
    ASSERT_EQ(copiesOf("M2"), 2);
    ASSERT_EQ(spotsOf("M2"), 6);

    // Shanghai stops monitoring; Guangzhou's order has moved on to the next step.
    exec("Update m_Market Set Monitor_ACN=0 Where Market_ID='SH'");
    exec("Update ad_Order Set Order_Status=1 Where Order_ID='M3'");
    exec("Update ad_Order_Detail Set GRPs=9 Where Order_ID='M3' And Kind=0");
    ASSERT_TRUE(store.sync(QStringLiteral("MB1")).ok());

    EXPECT_EQ(copiesOf("M2"), 0);
    EXPECT_EQ(spotsOf("M2"), 2);
    EXPECT_DOUBLE_EQ(scalar("Select GRPs From ad_Order Where Order_ID='M2'").toDouble(), 3.0);
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Spot S Inner Join ad_Order_Detail D On D.Item=S.Item "
                     "Where D.Order_ID='M2'").toInt(), 1);
    EXPECT_EQ(copiesOf("M1"), 2);
    EXPECT_EQ(spotsOf("M1"), 6);
    // The order past its first step keeps its copies as they were.
    EXPECT_EQ(copiesOf("M3"), 2);
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Detail Where Order_ID='M3' And Kind=0 And GRPs=9").toInt(), 2);
}

// A member's spot total takes the copies' spots: added up whole, one that
// just fits its column (INTEGER) is stored, one more is refused naming the
// field, and nothing of that sync stays.
TEST_P(OrderExtras, SyncRefusesASpotTotalBeyondItsColumn)
{
    monitoredGroup();
    exec("Insert Into ad_Order_Detail (Item,Order_ID,Kind,Media_ID,\"row\",GRPs,Length) Values "
         "(1,'M1',1,'TVALL',1,0,15),(2,'M2',1,'TVALL',1,0,15),(3,'M3',1,'TVALL',1,0,15)");
    exec("Insert Into ad_Order_Spot (Item,Show_Date,ID,Spot) Values (1,'20270105',1,715827882),"
         "(2,'20270106',1,715827882),(3,'20270107',1,715827882)");
    ScheduleGroupStore store(db(), as(QStringLiteral("a"), QStringLiteral("甲")));
    ASSERT_TRUE(store.sync(QStringLiteral("MB1")).ok());
    const auto stored = [&] {
        return scalar("Select Sum(Spots) From ad_Order").toString() + " in " +
               scalar("Select Count(*) From ad_Order_Spot").toString() + " rows";
    };
    EXPECT_EQ(stored(), "6442450938 in 9 rows");  // 3 x 2,147,483,646

    exec("Update ad_Order_Spot Set Spot=715827883 Where Item In (1,2,3)");
    const Status refused = store.sync(QStringLiteral("MB1"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, QStringLiteral("播出次数不能大于2,147,483,647!"));
    EXPECT_EQ(stored(), "6442450938 in 9 rows");
    EXPECT_EQ(scalar("Select Count(*) From ad_Order_Spot Where Spot=715827882").toInt(), 6);
}

TEST_P(OrderExtras, AiringCountIsWhatTheListShowsWithinTheScopes)
{
    addOrder({.id = QStringLiteral("S1"), .start = QStringLiteral("20261228")});
    addOrder({.id = QStringLiteral("S2"), .start = QStringLiteral("20270104")});
    addOrder({.id = QStringLiteral("S3"), .start = QStringLiteral("20270105")});
    addOrder({.id = QStringLiteral("S4"), .start = QStringLiteral("20261230"), .cancel = 1});
    addOrder({.id = QStringLiteral("S5"), .client = 2, .start = QStringLiteral("20261230")});
    // The cancelled one is listed with its mark, so it counts.
    EXPECT_EQ(*countAiring(db(), orderScope(UserContext::fromSession(session())), true, QStringLiteral("20261228"), 7), 4);
    session().strUserID = QStringLiteral("me");
    session().blnAllClients = false;
    exec("Update crm_Client Set Create_User='other' Where Client_ID=2");
    EXPECT_EQ(*countAiring(db(), orderScope(UserContext::fromSession(session())), true, QStringLiteral("20261228"), 7), 3);
    EXPECT_EQ(*countAiring(db(), orderScope(UserContext::fromSession(session())), false, QStringLiteral("20270131"), 0), 4);
}

TEST_P(OrderExtras, LookupListsAndReminderFlagsComeFromTheirTables)
{
    exec("Delete From sys_Flow Where Item>1");
    exec("Delete From re_Media_Type Where Media_Type<>'电视'");
    auto lists = OrderFlowStore(db(), as(QStringLiteral("a"), QStringLiteral("甲"))).filterLists();
    ASSERT_TRUE(lists.ok()) << lists.error().text.toStdString();
    EXPECT_EQ(lists->steps, QStringLiteral("#1*0;0\t录入|#2;1\t预订"));
    EXPECT_EQ(lists->mediaTypes, QStringLiteral("电视"));
    auto types = ScheduleGroupStore(db(), as(QStringLiteral("a"), QStringLiteral("甲"))).mediaTypes();
    ASSERT_TRUE(types.ok());
    EXPECT_EQ(*types, QStringList{QStringLiteral("电视")});

    addUser(QStringLiteral("a1"), QStringLiteral("甲一"));
    exec("Update sys_User Set Flag_Start=0,Flag_End=1 Where User_ID='a1'");
    auto flags = airingFlags(db(), QStringLiteral("a1"));
    ASSERT_TRUE(flags.ok());
    EXPECT_FALSE(flags->starting);
    EXPECT_TRUE(flags->ending);
    EXPECT_EQ(airingFlags(db(), QStringLiteral("nobody")).error().kind, StoreError::Kind::Missing);
}

} // namespace
