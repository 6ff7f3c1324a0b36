// Airing of booked spots: the orders and spots read for monitoring, the save
// of the airing state with its log rows, and the airing proof workbook.
#include "MonitorFixture.h"
#include "orders/data/OrderRules.h"
#include "Stopper.h"
#include "ReadBack.h"
#include "airing/data/Airing.h"
#include "airing/data/MonitorDetail.h"
#include "airing/data/MonitorProof.h"
#include "airing/data/MonitorStore.h"
#include "support/Office.h"

namespace k7::test {
namespace {

using namespace k7::airing;

// Adds nothing to MonitorDb; it gives the suite its own name.
class Monitor : public MonitorDb {};

TEST_P(Monitor, OrdersAreActiveOnesWithAnAuditedSlotLineInTheClientScope)
{
    struct Case {
        const char* name;
        bool allClients;
        QString expected;
    } cases[] = {
        {"every client", true, "O1|O2"},
        {"only the user's clients", false, "O2"},
    };
    // Client 2 becomes ann's and client 1 becomes bob's, so with the scope limited only O2
    // remains.
    ASSERT_TRUE(db().exec("UPDATE crm_Client SET Create_User=CASE WHEN Client_ID=2 THEN 'ann' ELSE 'bob' END"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session().blnAllClients = c.allClients;
        // The condition is built from the session after the flag is set, so each case reads under
        // its own scope.
        auto orders = store().orders(monitorOrderCondition(UserContext::fromSession(session())));
        ASSERT_TRUE(orders.ok()) << orders.error().text.toStdString();
        QStringList ids;
        for (const MonitorOrder& o : *orders)
            ids << o.orderId;
        EXPECT_EQ(ids.join('|'), c.expected);
        // The first order's status name is the text listed for Order_Status 2, which every fixture
        // order carries.
        EXPECT_EQ(orders->front().statusName, "时段审核");
    }
}

TEST_P(Monitor, TheDetailHasOneRowPerSpotOfTheAuditedSlotLinesWithTheirMaterial)
{
    // Marks spot 101/ID 2 as aired with a reason before the read, so its row shows the aired text
    // and 停电.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1, Reason='停电' WHERE Item=101 AND ID=2"));
    auto spots = store().spots("O1");
    ASSERT_TRUE(spots.ok()) << spots.error().text.toStdString();
    QStringList rows;
    for (const MonitorSpot& s : *spots)
        rows << QString("%1/%2/%3/%4/%5/%6").arg(s.item).arg(s.showDate).arg(s.id).arg(s.productName)
                    .arg(s.aired ? kMonitorAiredText : kMonitorMissedText).arg(s.reason);
    // Line 103 has no slot and 104 no material: neither gives a row.
    EXPECT_EQ(rows.join('|'), "101/20270115/1/米酒-A春节篇/未播/|101/20270115/2/米酒-A春节篇/已播/停电|"
                              "101/20270116/1/米酒-A春节篇/未播/|101/20270203/1/米酒-A春节篇/未播/|"
                              "102/20270115/1/米酒-B元宵篇/未播/");
    // startTime keeps the stored "0930" unformatted.
    EXPECT_EQ(spots->front().startTime, "0930");
    EXPECT_EQ(spots->front().orderId, "O1");
    auto reasons = store().reasons();
    ASSERT_TRUE(reasons.ok());
    // Exactly the two reasons the fixture left in t_Reason.
    EXPECT_EQ(reasons->size(), 2);
    EXPECT_TRUE(reasons->contains("节目调整"));
}

// The detail never holds more rows than an order may: counted first, over
// the rows it would list only, and refused unread beyond the order limit.
TEST_P(Monitor, ADetailBeyondTheOrderLimitIsRefusedUnread)
{
    // Line 104 (no material, so not listed) takes as many more spots as an order may hold.
    ASSERT_TRUE(db().exec("INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot) "
                          "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i <= ?) "
                          "SELECT 104, '20270115', i, 1 FROM n",
                          {qint64(orders::kMaxOrderSpots)}));
    auto listed = store().spots("O1");
    ASSERT_TRUE(listed.ok()) << listed.error().text.toStdString();
    EXPECT_EQ(listed->size(), 5u);

    // Giving 104 material 5 makes its N+1 spots listable. The total becomes 5 + N + 1 = N + 6
    // rows, which is the 300,006 in the refusal.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Material_ID = 5 WHERE Item = 104"));
    const auto refused = store().spots("O1");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(refused.error().text, "排期明细共300,006条,不能多于300,000条!");
    // Checks that the literal text and spotListRefusal agree for the same count.
    EXPECT_EQ(refused.error().text, spotListRefusal("排期明细", orders::kMaxOrderSpots + 6));
}

TEST_P(Monitor, ASaveWritesEveryMarkAndLogsEachUnderItsOrderAfterTheCommit)
{
    // Fields are order, item, date, ID, aired, remark and reason. The flags below show 准时 landing
    // in Show_Remark.
    const std::vector<MonitorMark> marks = {
        {"O1", 101, "20270115", 1, true, "准时", ""},
        {"O1", 101, "20270115", 2, true, "", "停电"},  // aired keeps its reason
        {"O2", 105, "20270115", 1, false, "", "节目调整"},
    };
    auto saved = store().save(marks);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(saved->written, 3);
    EXPECT_FALSE(saved->logError.has_value());
    // Spots without a mark keep flag 0. The aired mark with a reason stores it, giving "1,停电,".
    EXPECT_EQ(flags(101), "20270115,1,1,,准时|20270115,2,1,停电,|20270116,1,0,,|20270203,1,0,,");
    EXPECT_EQ(flags(105), "20270115,1,0,节目调整,");
    // Each log row is keyed by its own order and shows the date reformatted from 20270115 to
    // 2027-01-15.
    EXPECT_EQ(logs(), "O1,编辑,设置已播 明细序号[101] 编号[1] 播出日期[2027-01-15]|"
                      "O1,编辑,设置已播 明细序号[101] 编号[2] 播出日期[2027-01-15]|"
                      "O2,编辑,设置未播 明细序号[105] 编号[1] 播出日期[2027-01-15]");
}

TEST_P(Monitor, ASaveFailingOnItsLastStatementWritesNoSpotAndNoLogRow)
{
    // The update of 105 is the third and last one. Its failure also undoes the updates of 101 and
    // 102, so no spot is aired and no log row exists.
    refuseUpdatesOf(105);
    auto failed = store().save({{"O1", 101, "20270115", 1, true, "", ""},
                                {"O1", 102, "20270115", 1, true, "", ""},
                                {"O2", 105, "20270115", 1, true, "", ""}});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, StoreError::Kind::Database);
    EXPECT_EQ(column("SELECT Count(*) FROM ad_Order_Spot WHERE Show_Flag=1"), "0");
    EXPECT_EQ(logs(), "");
}

// A reason or remark beyond its column is refused before any spot is
// written, naming the field; one of its width in Chinese characters fits.
TEST_P(Monitor, AReasonOrRemarkBeyondItsColumnIsRefusedAndNothingWritten)
{
    // refusal is the expected message, and null means the values must be stored.
    struct Case {
        QString remark, reason;
        const char* refusal;  // null: stored
    };
    // A 201-character remark and a 51-character reason are refused; exactly 200 and 50 characters
    // are stored.
    const Case cases[] = {
        {QString(201, QChar(u'注')), QString(), "备注不能超过200个字符!"},
        {QString(), QString(51, QChar(u'因')), "错漏播原因不能超过50个字符!"},
        {QString(200, QChar(u'注')), QString(50, QChar(u'因')), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "fits");
        // The first mark is aired. In a refused case, the zero count below shows that even the
        // valid mark was not written.
        auto saved = store().save({{"O1", 101, "20270115", 1, true, "", ""},
                                   {"O1", 101, "20270115", 2, false, c.remark, c.reason}});
        if (c.refusal) {
            ASSERT_FALSE(saved.ok());
            EXPECT_EQ(saved.error().text, QString::fromUtf8(c.refusal));
            // The fitting case runs last. Placed earlier, its aired mark would break this
            // zero-count check.
            EXPECT_EQ(column("SELECT Count(*) FROM ad_Order_Spot WHERE Show_Flag=1"), "0");
        } else {
            ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
            EXPECT_EQ(column("SELECT Show_Remark FROM ad_Order_Spot WHERE Item=101 AND ID=2 AND Show_Date='20270115'"),
                      c.remark);
            EXPECT_EQ(column("SELECT Reason FROM ad_Order_Spot WHERE Item=101 AND ID=2 AND Show_Date='20270115'"),
                      c.reason);
        }
    }
}

// A remark an older version stored beyond today's column stands while the
// spot's airing is set; typed anew beyond it, it is refused.
TEST_P(Monitor, ARemarkStoredEarlierStandsUntilTheUserChangesIt)
{
    // Only on postgres is the column widened, so that the 300-character remark can be written at
    // all.
    if (GetParam() == "postgres") {
        ASSERT_TRUE(db().exec("ALTER TABLE ad_Order_Spot ALTER COLUMN Show_Remark TYPE VARCHAR(1000)"));
    }
    const QString remark(300, QChar(u'注'));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Remark = ? WHERE Item=101 AND ID=2 AND Show_Date='20270115'",
                          {remark}));
    const QString spot = "SELECT Show_Flag, Show_Remark FROM ad_Order_Spot WHERE Item=101 AND ID=2 AND Show_Date='20270115'";
    // One added character makes the remark a change, so the 200 limit applies and the spot stays
    // "0," plus the old remark.
    auto refused = store().save({{"O1", 101, "20270115", 2, true, remark + QChar(u'改'), ""}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "备注不能超过200个字符!");
    EXPECT_EQ(column(spot), "0," + remark);
    // The same 300-character remark sent back unchanged is not checked against the limit, and only
    // the flag changes.
    auto saved = store().save({{"O1", 101, "20270115", 2, true, remark, ""}});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(column(spot), "1," + remark);
}

TEST_P(Monitor, ASaveNeedsTheChangeRight)
{
    // The rights "0111" replace the default "1111". left(14) takes the first spot of 101, which
    // stays at flag 0.
    auto refused = store("0111").save({{"O1", 101, "20270115", 1, true, "", ""}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, StoreError::Kind::Refused);
    EXPECT_EQ(flags(101).left(14), "20270115,1,0,,");
}

// A spot is written only under the order the detail read it from: one gone
// since, or whose line number another order's line carries by now (105 is
// O2's), refuses the whole save as changed; no spot and no log row is
// written, the spots written before it included.
TEST_P(Monitor, ASpotItsOrderNoLongerHoldsRefusesTheWholeSave)
{
    const struct {
        const char* name;
        MonitorMark stale;
    } cases[] = {
        {"a spot gone", {"O1", 101, "20271231", 9, true, "准时", ""}},
        {"another order's spot under the line's number", {"O1", 105, "20270115", 1, true, "准时", ""}},
    };
    // Taken once before the loop, so each case must leave the same state it found.
    const QString before = flags(101) + '/' + flags(102) + '/' + flags(105);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale mark sits between two valid ones, and neither the mark before it nor the mark
        // after it is written.
        auto saved = store().save({{"O1", 101, "20270115", 1, true, "准时", ""},
                                   c.stale,
                                   {"O1", 102, "20270115", 1, false, "", "停电"}});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Changed);
        EXPECT_EQ(saved.error().text, "数据已被更新,请重新查询!");
        EXPECT_EQ(flags(101) + '/' + flags(102) + '/' + flags(105), before);
        EXPECT_EQ(logs(), "");
    }
}

// ---- the detail's ticks, marks and edit rules

TEST_P(Monitor, TheReasonIsEditableOnNotAiredRowsOnlyAndTheRemarkWithTheChangeRight)
{
    // Sets 101/ID 2 to aired, so row 1 loads aired while row 0 does not.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1 WHERE Item=101 AND ID=2"));
    auto spots = store().spots("O1");
    ASSERT_TRUE(spots.ok());
    MonitorDetail d;
    d.load(*spots);
    ASSERT_TRUE(d.spot(1).aired);
    ASSERT_FALSE(d.spot(0).aired);
    using F = MonitorDetail::Field;
    struct Case {
        const char* name;
        int row;
        F field;
        bool mayChange;
        bool editable;
    } cases[] = {
        {"reason of a spot not aired", 0, F::Reason, true, true},
        {"reason of an aired spot", 1, F::Reason, true, false},
        {"remark of an aired spot", 1, F::Remark, true, true},
        {"remark without the Change right", 0, F::Remark, false, false},
        {"reason without the Change right", 0, F::Reason, false, false},
        {"any other column", 0, F::Other, true, false},
    };
    // canEdit and edit must agree. A row is marked only when its edit was allowed, and reloading
    // clears the marks before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.canEdit(c.row, c.field, c.mayChange), c.editable);
        EXPECT_EQ(d.edit(c.row, c.field, "x", c.mayChange), c.editable);
        EXPECT_EQ(d.marked(c.row), c.editable);
        d.load(*spots);
    }
    // Marked not aired, the aired row's reason opens.
    d.toggleTick(1);
    // Returns true because a ticked row changed. The aired row is now marked not aired, and its
    // reason becomes editable.
    ASSERT_TRUE(d.setTickedAired(false));
    EXPECT_TRUE(d.canEdit(1, F::Reason, true));
}

TEST_P(Monitor, TickThreeMarkAiredAndSaveWritesThemAndClearsTheMarks)
{
    auto spots = store().spots("O1");
    ASSERT_TRUE(spots.ok());
    MonitorDetail d;
    d.load(*spots);
    // Nothing ticked: nothing changes.
    EXPECT_FALSE(d.setTickedAired(true));
    EXPECT_FALSE(d.changed());
    // Rows 0, 2 and 4 are 101 on the 15th with ID 1, 101 on the 16th, and 102 on the 15th.
    for (const int row : {0, 2, 4})
        d.toggleTick(row);
    EXPECT_FALSE(d.changed());  // ticks are no changes
    ASSERT_TRUE(d.edit(0, MonitorDetail::Field::Reason, "停电", true));
    ASSERT_TRUE(d.setTickedAired(true));
    EXPECT_TRUE(d.changed());
    // The reason edit on row 0 and its aired mark merge into one mark, so three ticked rows give
    // three marks.
    const auto marks = d.marks();
    ASSERT_EQ(marks.size(), 3u);
    auto saved = store().save(marks);
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    d.saved();
    EXPECT_FALSE(d.changed());
    EXPECT_TRUE(d.marks().empty());
    // Row 0 is aired with 停电 and the 16th is aired, while ID 2 and the February spot stay 0.
    EXPECT_EQ(flags(101), "20270115,1,1,停电,|20270115,2,0,,|20270116,1,1,,|20270203,1,0,,");
    EXPECT_EQ(flags(102), "20270115,1,1,,");
    EXPECT_EQ(column("SELECT Count(*) FROM Log WHERE Program_ID='Monitor' AND \"key\"='O1'"), "3");

    // A reload drops ticks and marks but keeps an unsaved change known.
    d.toggleTick(3);
    // Marks row 3 before reloading. The reload drops the tick and the mark, yet changed() stays
    // true.
    ASSERT_TRUE(d.setTickedAired(true));
    d.load(*spots);
    EXPECT_TRUE(d.changed());
    EXPECT_FALSE(d.ticked(3));
    EXPECT_TRUE(d.marks().empty());
}

// ---- the airing proof

class MonitorProof : public Monitor {
protected:
    // Reads the order's proof rows; if the read fails, an empty list goes on. The sheet is stamped
    // with the fixed time that cell AG5 shows, stop becomes the run's progress, and the file is
    // named show_tv_ plus the order id.
    output::RunResult print(const QString& orderId, Stopper* stop = nullptr)
    {
        auto rows = readProofRows(db(), orderId);
        EXPECT_TRUE(rows.ok());
        ProofSheet sheet(rows ? *rows : std::vector<ProofRow>{}, "2027-02-10 08:05");
        output::RunContext ctx{db(), output::OutputOptions{}};
        ctx.progress = stop;
        return output::runOutput(sheet, {orderId}, ctx, kMonitorCaption, "show_tv_" + orderId);
    }
    // Reads the cell's "v" entry from the read-back workbook as text.
    static QString at(const QJsonObject& b, const QString& sheet, const QString& cell)
    {
        return cellOf(b, sheet, cell).value("v").toVariant().toString();
    }
};

TEST_P(MonitorProof, OnlyAiredSpotsOfManagedLinesCountSummedPerDay)
{
    // Every spot is aired except 101's on the 16th. Setting Spot to 2 on 101/ID 2 makes the 15th
    // sum 1 + 2 = 3.
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1 WHERE NOT (Item=101 AND Show_Date='20270116')"));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Spot=2 WHERE Item=101 AND ID=2"));
    auto rows = readProofRows(db(), "O1");
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    QStringList got;
    for (const ProofRow& r : *rows)
        got << QString("%1/%2/%3/%4/%5").arg(r.mediaId, r.month).arg(r.item).arg(r.showDate).arg(r.spots);
    // 103 has no slot, 104 no material, 101 on the 16th did not air.
    EXPECT_EQ(got.join('|'), "TV1/202701/101/20270115/3|TV1/202702/101/20270203/1|TV2/202701/102/20270115/1");
    // The slot text turns "0930" and "1000" into 9:30-10:00 and appends program and position.
    EXPECT_EQ(proofSlotText(rows->front()), "9:30-10:00 剧场-A1");
}

TEST_P(MonitorProof, EachMediumGetsItsOwnSheetWithARowPerLineAndMonth)
{
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1"));
    const output::RunResult r = print("O1");
    ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
    const QJsonObject b = readBack(r.path);
    const QJsonArray sheets = b["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);  // the template sheet is gone
    EXPECT_EQ(sheets[0].toString(), "一套");
    const QString second = sheets[1].toString();
    EXPECT_NE(second, "一套");
    // The sheet name drops the colon of 二套:体育, while cell A3 still shows it.
    EXPECT_FALSE(second.contains(':'));  // the medium's name as the spreadsheet allows it
    struct Cell {
        QString sheet;
        const char* cell;
        // Day d sits in the column of letter 'A'+d+6, so V is the 15th and W the 16th. V7 is 2 for
        // 101's two spots on the 15th, and J8 is 1 for the 3rd in row 202702.
        const char* value;
    } cells[] = {
        {"一套", "A3", "一套广告播出证明"}, {"一套", "C5", "米酒"}, {"一套", "N5", "HT-001"},
        {"一套", "AG5", "2027-02-10 08:05"}, {"一套", "B32", "一套"},
        {"一套", "A7", "A春节篇"}, {"一套", "D7", "15秒"}, {"一套", "F7", "9:30-10:00 剧场-A1"},
        {"一套", "G7", "202701"}, {"一套", "V7", "2"}, {"一套", "W7", "1"}, {"一套", "U7", ""},
        {"一套", "G8", "202702"}, {"一套", "J8", "1"}, {"一套", "A9", ""},
        {second, "A3", "二套:体育广告播出证明"}, {second, "A7", "B元宵篇"}, {second, "V7", "1"},
        {second, "B32", "二套:体育"}, {second, "A8", ""},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(at(b, c.sheet, c.cell), c.value) << c.cell;
}

TEST_P(MonitorProof, LinesPastNineteenAddEmptyDataRowsAndMoveTheFootDown)
{
    // 19 lines fill the template's data rows exactly, and 21 add two rows.
    for (const int lines : {19, 21}) {
        SCOPED_TRACE(lines);
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Spot"));
        ASSERT_TRUE(db().exec("DELETE FROM ad_Order_Detail"));
        for (int i = 1; i <= lines; ++i) {
            // Line i airs on day i of March with a Spot count of i, so that day's cell must hold
            // i.
            line(200 + i, "O2", "TV1", 11, 1, 5, "0930", "1000");
            spot(200 + i, QString("202703%1").arg(i, 2, 10, QChar('0')), 1, i);
        }
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1"));
        const output::RunResult r = print("O2");
        ASSERT_EQ(r.status, output::RunResult::Status::Done) << r.message.toStdString();
        const QJsonObject b = readBack(r.path);
        const int extra = std::max(0, lines - 19);
        // Data rows start at row 7, so line i sits at row 6+i. The foot rows 28 and 32 move down
        // by extra.
        const QString last = QString::number(6 + lines);
        EXPECT_EQ(at(b, "一套", "G" + last), "202703");
        EXPECT_EQ(at(b, "一套", "G" + QString::number(7 + lines)), "");
        EXPECT_EQ(at(b, "一套", "B" + QString::number(32 + extra)), "一套");
        EXPECT_EQ(at(b, "一套", "A" + QString::number(28 + extra)), "以上广告已按合同播出,特此证明。");
        // The day of each line holds its count; the added rows keep the frame.
        const int day = lines;  // line i aired on day i
        // Columns past Z take an A prefix. Day 19 gives 'A'+25, which is Z; day 21 gives 28 > 26,
        // which is AB.
        const QString dayCol = day + 7 <= 26 ? QString(QChar('A' + day + 6)) : QString("A") + QChar('A' + day + 6 - 26);
        EXPECT_EQ(at(b, "一套", dayCol + last), QString::number(lines));
        // The added rows carry a border, like the template's rows.
        EXPECT_FALSE(cellOf(b, "一套", "A" + last).value("border").toArray().isEmpty());

        if (lines == 21) {
            EXPECT_TRUE(calcShows(r.path, {"一套广告播出证明", "9:30-10:00 剧场-A1"}));
        }
    }
}

TEST_P(MonitorProof, AStopKeepsTheTemplateSheetAndWhatWasFilled)
{
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Show_Flag=1"));
    Stopper stop;
    // Stops after the first record, so only 101's January row is filled.
    stop.stopAt = 1;  // after the first record
    const output::RunResult r = print("O1", &stop);
    ASSERT_EQ(r.status, output::RunResult::Status::Cancelled) << r.message.toStdString();
    const QJsonObject b = readBack(r.path);
    const QJsonArray sheets = b["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    // Two sheets remain, with the partly filled 一套 second.
    EXPECT_EQ(sheets[1].toString(), "一套");
    EXPECT_EQ(at(b, "一套", "V7"), "2");
    // V7 holds the first record's value. J8 stays empty because the February record was never
    // reached.
    EXPECT_EQ(at(b, "一套", "J8"), "");
}

K7_DB_TEST_SUITE(Monitor);
K7_DB_TEST_SUITE(MonitorProof);

} // namespace
} // namespace k7::test
