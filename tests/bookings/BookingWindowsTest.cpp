// The booking editor and list as a user drives them.
#include "bookings/BookingEditor.h"
#include "bookings/BookingList.h"
#include "platform/grid/Grid.h"
#include "schedule/SpotGrid.h"
#include "schedule/SpotModel.h"
#include "support/LostConnection.h"
#include "support/SpotTyping.h"
#include "support/TestDb.h"
#include "support/TypedNumbers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace k7::test {
namespace {

using namespace k7::bookings;

// A picked slot as the "选择时段" list gives it.
QStringList slotRow(int id, const QString& mask)
{
    // The fields, in order, are the id, start 0800, end 0830, program 节目<id>, position A, the
    // weekday mask, length 600, and then ten empty fields. The mask has one character per weekday
    // from Monday: '一二三四五..' opens Monday to Friday and '......日' opens Sunday only, as the
    // open-cell checks below expect.
    QStringList r = {QString::number(id), "0800", "0830", QStringLiteral("节目%1").arg(id), "A", mask, "600"};
    for (int i = 0; i < 10; ++i)
        r << QString();
    return r;
}

// Fixture for the editor and list windows on a seeded database; picked and slotAnswer serve the
// picker installed in SetUp.
class BookingWindows : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Seeds client 1 with product 11, and two TV1 dayparts, both 600 long: 101 on weekdays and
        // 102 on Sundays.
        for (const char* sql : {
                 "INSERT INTO crm_Client (Client_ID, Client_Name, Checked_Flag) VALUES (1, '江南食品', 1)",
                 "INSERT INTO m_Product (Product_ID, Client_ID, Product_Name) VALUES (11, 1, '酱油')",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Dayofweek, Length) "
                 "VALUES (101, 'TV1', '0800', '0830', '早间新闻', '一二三四五..', 600)",
                 "INSERT INTO s_Daypart (Daypart_ID, Media_ID, Start_Time, End_Time, Program_Name, Dayofweek, Length) "
                 "VALUES (102, 'TV1', '1900', '1930', '周日剧场', '......日', 600)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
        // Today 20261215 fixes the proposed period and the day part of new numbers (KE261215...).
        // Rights '1111' grant everything; with '1110', WithoutLockTheStatusButtonsStayOff shows
        // that the last character governs Lock.
        session().strUserID = "admin";
        session().strToday = "20261215";
        session().strRights = "1111";
        session().intDisplayMode = 0;
        session().blnAllClients = true;
        // The editor's picker is replaced for every test. It records each caption, answers the
        // client and product queries with client 1 and product 11, and returns slotAnswer for any
        // other caption, such as the slot list.
        BookingEditor::picker() = [this](QWidget*, const QString& caption, const SqlFragment&, const QString&, bool) {
            picked << caption;
            if (caption == QStringLiteral("客户名称查询"))
                return std::optional<dialogs::PickAnswer>(dialogs::PickAnswer{{"1", "", "江南食品"}});
            if (caption == QStringLiteral("产品名称查询"))
                return std::optional<dialogs::PickAnswer>(dialogs::PickAnswer{{"11", "江南食品", "酱油"}});
            return slotAnswer;
        };
    }
    void TearDown() override
    {
        // picker() is shared by every editor, so it is cleared here; otherwise a later test would
        // keep this fixture's function and its this pointer.
        BookingEditor::picker() = nullptr;
        DbTest::TearDown();
    }
    QString cell(const QString& sql)
    {
        Recordset rs;
        EXPECT_TRUE(db().select(sql, {}, rs)) << sql.toStdString();
        // Gives the first column of the first row, or an empty text when the query returns no row.
        return rs.size() ? rs.text(0, 0) : QString();
    }
    // A new booking of client 1 / product 11 with the two slots, lengths typed.
    void fillNew(BookingEditor& e)
    {
        // Client comes before product, then the slots: two rows come back in the order given, and
        // lengths 15 and 30 are typed into them.
        e.pickClient();
        e.pickProduct();
        slotAnswer = dialogs::PickAnswer{slotRow(101, "一二三四五.."), slotRow(102, "......日")};
        e.addSlots();
        ASSERT_EQ(e.slotGrid()->rowCount(), 2);
        e.slotGrid()->setValue(0, "Length", "15");
        e.slotGrid()->setValue(1, "Length", "30");
    }
    // Hold KE261201001 with one spot and a remark an older version stored
    // beyond today's column (a wider column on PostgreSQL).
    void storedHold(const QString& remark)
    {
        // Only PostgreSQL needs the wider Remark column to take a remark longer than 500
        // characters.
        if (GetParam() == "postgres") {
            ASSERT_TRUE(db().exec("ALTER TABLE ad_Keep ALTER COLUMN Remark TYPE VARCHAR(1000)"));
        }
        // MIN(Media_Type) takes a type that exists in re_Media_Type, so the hold can load.
        ASSERT_TRUE(db().exec("INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, "
                              "Keep_Dateline, Remark, Create_User, Create_Date) "
                              "SELECT 'KE261201001', 1, 11, MIN(Media_Type), '20261201', '20261231', '20261130', ?, "
                              "'admin', '20261201' FROM re_Media_Type",
                              {remark}));
        ASSERT_TRUE(db().exec("INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Line_No) "
                              "VALUES ('KE261201001', 1, 101, '20261201', 15, 1, 1)"));
    }
    // The captions the picker was asked for, in call order.
    QStringList picked;
    // What the picker answers for the slot list; fillNew sets it before calling addSlots.
    std::optional<dialogs::PickAnswer> slotAnswer;
};

TEST_P(BookingWindows, NewBookingOpensOnlyTheSlotsDaysTakesCountsAndSaves)
{
    BookingEditor e(RecordRequest::newRecord());
    // A month from today, a month long; the hold 15 days after the start.
    EXPECT_EQ(e.dateBox(0)->date(), QDate(2027, 1, 15));
    EXPECT_EQ(e.dateBox(1)->date(), QDate(2027, 2, 15));
    EXPECT_EQ(e.dateBox(2)->date(), QDate(2027, 1, 30));
    EXPECT_EQ(e.mediaTypeBox()->currentText(), "电视");
    fillNew(e);
    EXPECT_EQ(e.clientBox()->text(), "江南食品");
    EXPECT_EQ(e.productBox()->text(), "酱油");

    schedule::SpotSheet& sheet = e.spotGrid()->sheet();
    // 2027-01-15 to 2027-02-15 inclusive is 17 days of January and 15 of February: 32 day columns.
    ASSERT_EQ(sheet.dayCount(), 32);
    for (int d = 0; d < sheet.dayCount(); ++d) {
        const int weekday = sheet.date(d).dayOfWeek();
        // Row 0 (slot 101) opens Monday to Friday and row 1 (slot 102) Sunday only, as their masks
        // say.
        EXPECT_EQ(sheet.isOpen(0, d), weekday <= 5) << d;
        EXPECT_EQ(sheet.isOpen(1, d), weekday == 7) << d;
    }
    // "输入档次" over the first week: only open cells take the count.
    e.spotGrid()->setCountPrompt([](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>("2");
    });
    QTableView* v = e.spotGrid()->view();
    // Model column 0 shows the row total, so columns 1 to 7 are days 0 to 6 of both rows. The
    // block is selected again after setCurrentIndex, so its top-left cell is current and the block
    // is the selection that inputSpots works on.
    v->selectionModel()->select(QItemSelection(v->model()->index(0, 1), v->model()->index(1, 7)),
                                QItemSelectionModel::ClearAndSelect);
    v->setCurrentIndex(v->model()->index(0, 1));
    v->selectionModel()->select(QItemSelection(v->model()->index(0, 1), v->model()->index(1, 7)),
                                QItemSelectionModel::ClearAndSelect);
    e.spotGrid()->inputSpots();
    int open0 = 0;
    for (int d = 0; d < 7; ++d)
        open0 += sheet.isOpen(0, d) ? 1 : 0;
    // Days 0 to 6 run from Friday 2027-01-15 to Thursday 2027-01-21. Five weekdays are open in row
    // 0, giving 10, and one Sunday (2027-01-17) in row 1, giving 2.
    EXPECT_EQ(sheet.total(0), 2 * open0);
    EXPECT_EQ(sheet.total(1), 2);  // one Sunday in the first week

    // A 3 × 4 spreadsheet block: open cells take it, closed ones keep theirs.
    QApplication::clipboard()->setText("1\t1\t1\t1\r\n1\t1\t1\t1\r\n1\t1\t1\t1\r\n");
    e.spotGrid()->setCurrentCell(0, 14);
    e.spotGrid()->pasteSpots();
    int pasted = 0;
    for (int d = 14; d < 18; ++d)
        pasted += sheet.isOpen(0, d) ? 1 : 0;
    EXPECT_EQ(sheet.total(0), 2 * open0 + pasted);
    // A cell that is no whole number refuses the whole block.
    const int before = sheet.total(0);
    // The 1.5 makes the whole text unreadable as counts, so no cell changes.
    QApplication::clipboard()->setText("1\t1.5\n");
    e.spotGrid()->pasteSpots();
    EXPECT_EQ(seams.messages.texts().last(), "剪贴板中未含表格以及档次内容!");
    EXPECT_EQ(sheet.total(0), before);
    EXPECT_TRUE(e.isChanged());

    e.okButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    // The first number of 2026-12-15.
    EXPECT_EQ(e.recordResult().savedKey, "KE261215001");
    // There is one spot row per day with a count: 5 + 2 = 7 for slot 101. The sum is 12 + 3 = 15
    // spots.
    EXPECT_EQ(cell("SELECT Count(*) FROM ad_Keep_Spot WHERE Keep_ID='KE261215001' AND Daypart_ID=101"),
              QString::number(open0 + pasted));
    const int sundays = sheet.total(1);  // the first week's and the block's Sunday
    EXPECT_EQ(sundays, 3);
    EXPECT_EQ(cell("SELECT Sum(Spot) FROM ad_Keep_Spot WHERE Keep_ID='KE261215001'").toDouble(), double(before + sundays));
    EXPECT_EQ(cell("SELECT Create_User FROM ad_Keep WHERE Keep_ID='KE261215001'"), "admin");

    // Opened again it shows what was saved, unchanged.
    BookingEditor again(RecordRequest::edit("KE261215001"));
    ASSERT_EQ(again.slotGrid()->rowCount(), 2);
    EXPECT_EQ(again.spotGrid()->sheet().total(0), before);
    EXPECT_EQ(again.spotGrid()->sheet().total(1), sundays);
    EXPECT_EQ(again.slotGrid()->text(1, "Length"), "30");
    EXPECT_FALSE(again.dateBox(0)->isEnabled());
    EXPECT_FALSE(again.isChanged());
}

// A remark an older version stored beyond today's column, shown whole and
// not touched, does not stop the save of the hold's new day.
TEST_P(BookingWindows, ARemarkStoredLongerThanItsColumnDoesNotStopASave)
{
    const QString remark(600, QChar(u'注'));
    storedHold(remark);
    ASSERT_FALSE(HasFatalFailure());
    BookingEditor e(RecordRequest::edit("KE261201001"));
    // The remark is shown whole, all 600 characters.
    EXPECT_EQ(e.remarkBox()->toPlainText(), remark);
    e.dateBox(2)->setDate(QDate(2026, 11, 28));
    ASSERT_TRUE(e.isChanged());
    e.okButton()->click();
    // Only the success message appears: the untouched remark raised no refusal.
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_EQ(cell("SELECT Keep_Dateline FROM ad_Keep"), "20261128");
    EXPECT_EQ(cell("SELECT Remark FROM ad_Keep"), remark);
}

// The connection lost before the save reads the stored booking for its
// checks: a failed read, reported with the reconnect offered, not a value to
// mend; nothing is written, and once connected again the save goes through.
TEST_P(BookingWindows, ALostConnectionAtTheSavesChecksOffersTheReconnect)
{
    const QString remark(600, QChar(u'注'));
    storedHold(remark);
    ASSERT_FALSE(HasFatalFailure());
    BookingEditor e(RecordRequest::edit("KE261201001"));
    e.dateBox(2)->setDate(QDate(2026, 11, 28));
    ASSERT_TRUE(e.isChanged());
    seams.messages.clear();
    {
        // While LostConnection is in scope the connection is down; the save's read for its checks
        // fails, and the reconnect is offered once.
        const LostConnection lost(testDb());
        e.okButton()->click();
        EXPECT_EQ(lost.offers(), 1);
    }
    // The message is the connection's, not a refusal. The hold is still 20261130, and the editor
    // keeps its change so the second click can save it.
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据库连接未打开"});
    EXPECT_EQ(cell("SELECT Keep_Dateline FROM ad_Keep"), "20261130");
    EXPECT_TRUE(e.isChanged());

    seams.messages.clear();
    e.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_EQ(cell("SELECT Keep_Dateline FROM ad_Keep"), "20261128");
    EXPECT_EQ(cell("SELECT Remark FROM ad_Keep"), remark);
}

TEST_P(BookingWindows, AnOpenDayCellTakesAnyTextAndATextCountsNothing)
{
    BookingEditor e(RecordRequest::newRecord());
    fillNew(e);
    schedule::SpotGrid* grid = e.spotGrid();
    const schedule::SpotSheet& sheet = grid->sheet();
    int open = 0, closed = 0;
    // open is the first day row 0 opens and closed the first day it does not; the first week holds
    // both.
    while (!sheet.isOpen(0, open))
        ++open;
    while (sheet.isOpen(0, closed))
        ++closed;
    QAbstractItemModel* m = grid->view()->model();
    // dayColumn maps a day index to its model column.
    const QModelIndex at = m->index(0, schedule::SpotModel::dayColumn(open));
    ASSERT_TRUE(m->setData(at, "3"));
    EXPECT_EQ(sheet.total(0), 3);

    // Typed as a user types it: the text stays in the cell and counts 0.
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    grid->view()->setFocus();
    grid->setCurrentCell(0, open);
    // Typing opens an editor in the cell, so focus leaves the view; Return in that editor commits
    // the text, which replaces the 3.
    QTest::keyClicks(grid->view(), "x");
    ASSERT_NE(QApplication::focusWidget(), grid->view());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(at.data().toString(), "x");
    EXPECT_EQ(sheet.total(0), 0);
    EXPECT_TRUE(e.isChanged());
    // A leading digit does not make 5x a number, and a Chinese numeral is not read as one; both
    // stay as typed and count 0.
    for (const QString& text : {QStringLiteral("5x"), QStringLiteral("一")}) {
        ASSERT_TRUE(m->setData(at, text)) << text.toStdString();
        EXPECT_EQ(at.data().toString(), text);
        EXPECT_EQ(sheet.total(0), 0);
    }
    // A closed day refuses any text.
    EXPECT_FALSE(m->setData(m->index(0, schedule::SpotModel::dayColumn(closed)), "x"));
    // A number takes the place of the text; Delete empties the cell.
    ASSERT_TRUE(m->setData(at, "2"));
    EXPECT_EQ(at.data().toString(), "2");
    EXPECT_EQ(sheet.total(0), 2);
    ASSERT_TRUE(m->setData(at, "x"));
    grid->setCurrentCell(0, open);
    // Delete clears a text just as it clears a count.
    QTest::keyClick(grid->view(), Qt::Key_Delete);
    EXPECT_EQ(at.data().toString(), "");
}

// The typed day-cell table as a user types it: a whole number counts and
// is stored, a text that is no number stays as typed and counts 0 (there is
// nowhere to store it), a number no cell holds is refused with a message.
TEST_P(BookingWindows, TypedDayCellsCountWholeNumbersAndKeepOtherTextsAsTyped)
{
    BookingEditor e(RecordRequest::newRecord());
    fillNew(e);
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    schedule::SpotGrid* grid = e.spotGrid();
    const schedule::SpotSheet& sheet = grid->sheet();
    QAbstractItemModel* m = grid->view()->model();
    std::vector<int> open;
    for (int d = 0; d < sheet.dayCount(); ++d)
        if (sheet.isOpen(0, d))
            open.push_back(d);
    // typedSpotCells() gives each typed text with its refusal message if any, whether it stays as
    // text, and the count it adds.
    const std::vector<TypedSpotCell>& cases = typedSpotCells();
    // Each case takes its own open day of row 0.
    ASSERT_GE(open.size(), cases.size());
    const auto shown = [&](int row, int day) { return m->index(row, schedule::SpotModel::dayColumn(day)).data().toString(); };
    int total = 0;
    QStringList stored;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TypedSpotCell& c = cases[i];
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        seams.messages.clear();
        typeIntoSpotCell(*grid, 0, open[i], typed);
        if (c.refusal) {
            EXPECT_EQ(seams.messages.texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(shown(0, open[i]), "");
        } else {
            EXPECT_TRUE(seams.messages.texts().isEmpty()) << seams.messages.texts().join(" / ").toStdString();
            // An accepted number is shown as its count, which may differ from what was typed; a
            // text is shown as typed.
            EXPECT_EQ(shown(0, open[i]), c.text ? typed : QString::number(c.spots));
        }
        total += c.spots;
        EXPECT_EQ(sheet.total(0), total);
        // Only days with a positive count become spot rows, listed as date|count.
        if (c.spots > 0)
            stored << sheet.date(open[i]).toString("yyyyMMdd") + "|" + QString::number(c.spots);
    }
    int sunday = 0;
    while (!sheet.isOpen(1, sunday))
        ++sunday;
    // Row 1 gets one Sunday spot, so its total passes the save's check.
    ASSERT_TRUE(m->setData(m->index(1, schedule::SpotModel::dayColumn(sunday)), "1"));
    e.okButton()->click();
    ASSERT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(rows("SELECT Show_Date, CAST(Spot AS INTEGER) FROM ad_Keep_Spot "
                   "WHERE Keep_ID = 'KE261215001' AND Daypart_ID = 101 ORDER BY Show_Date"),
              stored);
    // Opened again: the counts as stored; the texts were not stored.
    BookingEditor again(RecordRequest::edit("KE261215001"));
    const schedule::SpotSheet& back = again.spotGrid()->sheet();
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.total(0), total);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(back.count(0, open[i]), cases[i].spots) << i;
}

TEST_P(BookingWindows, ChecksRefuseAndFocusTheFieldAtFault)
{
    BookingEditor e(RecordRequest::newRecord());
    e.remarkBox()->setPlainText("x");
    e.okButton()->click();
    // With no client picked, the first check fails before any other, whatever the remark.
    EXPECT_EQ(seams.messages.texts().last(), "客户名称不能不空!");
    fillNew(e);
    // Neither row has counts. Row 0, which still has length 15, fails its total check first, so
    // row 1's empty length is never reached, and the spot grid moves to row 0.
    e.slotGrid()->setValue(1, "Length", "");
    e.okButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "次数不能为于0!");  // row 0 has its length, no counts
    EXPECT_EQ(e.spotGrid()->currentRow(), 0);
    EXPECT_EQ(cell("SELECT Count(*) FROM ad_Keep"), "0");
    EXPECT_TRUE(e.isChanged());

    // A length typed into its cell reaches the check whole: never cut to one that fits.
    e.show();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    // Each length is above 2147483647. Typed through the cell editor it stays whole in the grid,
    // and the save refuses it with the maximum in the message, writing no header.
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(typeIntoCell(*e.slotGrid(), 0, "Length", typed));
        EXPECT_EQ(e.slotGrid()->value(0, "Length").toString(), typed);
        e.okButton()->click();
        EXPECT_EQ(seams.messages.texts().last(), "长度不能大于2,147,483,647!");
        EXPECT_EQ(cell("SELECT Count(*) FROM ad_Keep"), "0");
    }
}

// A refused date goes back to what it was and still counts as a change; a
// new start or end lays the days out again, refused or not.
TEST_P(BookingWindows, ARefusedDateGoesBackAndMarksTheBookingChanged)
{
    // box 0 is the start, 1 the end and 2 the hold; rowsLeft is how many slot rows survive the
    // refused change.
    struct Case {
        int box;
        QDate date;
        const char* message;
        int rowsLeft;
    };
    // The proposed period is 2027-01-15 to 2027-02-15, with hold 2027-01-30. A start of 2027-03-01
    // passes the end, an end of 2027-01-01 precedes the start, a start of 2027-02-01 passes the
    // hold, and a hold of 2027-01-10 precedes the start. Start and end changes clear the rows even
    // when refused; the hold change keeps both rows.
    const Case cases[] = {
        {0, QDate(2027, 3, 1), "开始日期不能大于结束日期!", 0},
        {1, QDate(2027, 1, 1), "结束日期不能小于开始日期!", 0},
        {0, QDate(2027, 2, 1), "开始日期不能大于保留期限!", 0},
        {2, QDate(2027, 1, 10), "保留期限不能小于开始日期!", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BookingEditor e(RecordRequest::newRecord());
        fillNew(e);
        const QDate was = e.dateBox(c.box)->date();
        e.dateBox(c.box)->setDate(c.date);
        // The check runs through dateEdited, called directly after setDate.
        e.dateEdited(c.box);
        EXPECT_EQ(seams.messages.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(e.dateBox(c.box)->date(), was);
        EXPECT_EQ(e.slotGrid()->rowCount(), c.rowsLeft);
        // The date went back, so the days laid out again are the same 32.
        EXPECT_EQ(e.spotGrid()->sheet().dayCount(), 32);
        EXPECT_TRUE(e.isChanged());
    }
    // An accepted new end lays the days out again without the rows.
    BookingEditor e(RecordRequest::newRecord());
    fillNew(e);
    e.dateBox(1)->setDate(QDate(2027, 1, 31));
    e.dateEdited(1);
    EXPECT_EQ(e.slotGrid()->rowCount(), 0);
    // 2027-01-15 to 2027-01-31 is 17 days.
    EXPECT_EQ(e.spotGrid()->sheet().dayCount(), 17);
    EXPECT_TRUE(e.isChanged());
}

TEST_P(BookingWindows, ProposedPeriodFollowsTheCalendar)
{
    // 2024-01-31 plus a month is 2024-02-29, because QDate::addMonths clamps to the last day of
    // the month; the end and the hold follow from that start.
    const std::pair<const char*, QDate> cases[] = {
        {"20240131", QDate(2024, 2, 29)},  // leap year: the month's last day
        {"20261215", QDate(2027, 1, 15)},
    };
    for (const auto& [today, start] : cases) {
        session().strToday = QString::fromLatin1(today);
        BookingEditor e(RecordRequest::newRecord());
        EXPECT_EQ(e.dateBox(0)->date(), start) << today;
        EXPECT_EQ(e.dateBox(1)->date(), start.addMonths(1)) << today;
        EXPECT_EQ(e.dateBox(2)->date(), start.addDays(15)) << today;
    }
}

TEST_P(BookingWindows, RowButtonsCopyPasteInsertAndDelete)
{
    BookingEditor e(RecordRequest::newRecord());
    fillNew(e);
    e.slotGrid()->setCurrentCell(0, e.slotGrid()->columnByKey("Length"));
    // insertRow puts an empty row above the current row 0.
    e.insertRow();
    ASSERT_EQ(e.slotGrid()->rowCount(), 3);
    EXPECT_EQ(e.slotGrid()->text(0, "Daypart_ID"), "");
    // Copies row 2 (slot 102) and pastes it onto the empty row 0.
    e.slotGrid()->setCurrentCell(2, 3);
    e.copyRow();
    e.slotGrid()->setCurrentCell(0, 3);
    e.pasteRow();
    EXPECT_EQ(e.slotGrid()->text(0, "Daypart_ID"), "102");
    // The pasted row opens the copied slot's days.
    EXPECT_TRUE(e.spotGrid()->sheet().isOpen(0, 2));  // 2027-01-17 is a Sunday
    // Deleting row 0 also drops the copied row, so the next paste leaves row 0, now slot 101, as
    // it is.
    e.deleteRow();
    EXPECT_EQ(e.slotGrid()->rowCount(), 2);
    e.slotGrid()->setCurrentCell(0, 3);
    e.pasteRow();  // nothing copied any more
    EXPECT_EQ(e.slotGrid()->text(0, "Daypart_ID"), "101");
}

// A copied row pasted into an inserted one: the same slot in two rows, one
// length changed, saves and opens again as entered.
TEST_P(BookingWindows, APastedRowOfTheSameSlotSavesAndOpensAgainAsEntered)
{
    BookingEditor e(RecordRequest::newRecord());
    fillNew(e);
    // put pastes one count into one cell through the clipboard, the way pasteSpots reads it.
    const auto put = [&](int row, int day, int count) {
        e.spotGrid()->setCurrentCell(row, day);
        QApplication::clipboard()->setText(QString::number(count) + "\n");
        e.spotGrid()->pasteSpots();
    };
    // Row 1 is slot 102; days 2 and 9 are the Sundays 2027-01-17 and 2027-01-24, so its total is
    // 3.
    put(1, 2, 2);  // 2027-01-17, a Sunday of the second slot
    put(1, 9, 1);  // 2027-01-24
    e.slotGrid()->setCurrentCell(1, 3);
    e.copyRow();
    // Inserting above row 1 moves the copied slot-102 row to row 2, leaving an empty row 1 for the
    // paste.
    e.insertRow();  // above the copied row
    ASSERT_EQ(e.slotGrid()->rowCount(), 3);
    e.slotGrid()->setCurrentCell(1, 3);
    e.pasteRow();
    EXPECT_EQ(e.slotGrid()->text(1, "Daypart_ID"), "102");
    // The pasted row gets length 45, so the two slot-102 rows differ only in length and keep the
    // same counts.
    e.slotGrid()->setValue(1, "Length", "45");
    // Day 0 is Friday 2027-01-15, which is open for slot 101.
    put(0, 0, 1);  // the first slot needs a count of its own
    e.okButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    const QString id = e.recordResult().savedKey;
    ASSERT_FALSE(id.isEmpty());

    BookingEditor again(RecordRequest::edit(id));
    ASSERT_EQ(again.slotGrid()->rowCount(), 3);
    // The reopened rows are 101/15, then the pasted 102/45, then the copied 102/30; each slot-102
    // row has 2 + 1 = 3 spots.
    const QStringList want[] = {{"101", "15"}, {"102", "45"}, {"102", "30"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(again.slotGrid()->text(r, "Daypart_ID"), want[r][0]) << r;
        EXPECT_EQ(again.slotGrid()->text(r, "Length"), want[r][1]) << r;
    }
    EXPECT_EQ(again.spotGrid()->sheet().total(1), 3);
    EXPECT_EQ(again.spotGrid()->sheet().total(2), 3);
    EXPECT_EQ(again.spotGrid()->sheet().count(1, 2), 2);
    EXPECT_FALSE(again.isChanged());
}

// 粘贴行 copies every day cell as it shows, a typed text as well as a count;
// the text still counts nothing.
TEST_P(BookingWindows, APastedRowShowsTheCopiedCountsAndTypedTexts)
{
    struct Case {
        const char* what;
        bool intoInsertedRow;
    };
    const Case cases[] = {{"into a slot row", false}, {"into an inserted row", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.messages.clear();
        seams.messages.answers.clear();
        BookingEditor e(RecordRequest::newRecord());
        fillNew(e);
        QAbstractItemModel* m = e.spotGrid()->view()->model();
        const schedule::SpotSheet& sheet = e.spotGrid()->sheet();
        const auto at = [&](int row, int day) { return m->index(row, schedule::SpotModel::dayColumn(day)); };
        // 2027-01-17 and 2027-01-24 are Sundays of the second slot; 2027-01-15 a Friday of the first.
        ASSERT_TRUE(m->setData(at(1, 2), "2"));
        ASSERT_TRUE(m->setData(at(1, 9), "待定"));
        ASSERT_TRUE(m->setData(at(0, 0), c.intoInsertedRow ? "1" : "未定"));
        e.slotGrid()->setCurrentCell(1, 3);
        e.copyRow();
        int pasted = 0, copied = 1;
        // With an inserted row, the paste goes to the new row 1 and the copy moves to row 2;
        // otherwise the paste overwrites row 0.
        if (c.intoInsertedRow) {
            e.insertRow();  // above the copied row
            pasted = 1;
            copied = 2;
        }
        e.slotGrid()->setCurrentCell(pasted, 3);
        // The Yes is queued before pasteRow asks whether to overwrite.
        seams.messages.answers = {ui::Answer::Yes};
        e.pasteRow();
        // A slot row is overwritten only when the user says so.
        EXPECT_EQ(seams.messages.texts().contains("现有数据将被覆盖,您确定要继续吗?"), !c.intoInsertedRow);
        EXPECT_EQ(e.slotGrid()->text(pasted, "Daypart_ID"), "102");
        for (int row : {pasted, copied}) {
            EXPECT_EQ(at(row, 2).data().toString(), "2") << row;
            EXPECT_EQ(at(row, 9).data().toString(), "待定") << row;
            // Model column 0 shows the row total: the count of 2, with 待定 adding nothing.
            EXPECT_EQ(m->index(row, 0).data().toString(), "2") << row;
            EXPECT_EQ(sheet.total(row), 2) << row;
        }
        // Day 0 of the pasted row is empty: the copied row had nothing there, so when row 0 is
        // overwritten its 未定 is gone.
        EXPECT_EQ(at(pasted, 0).data().toString(), "");
        EXPECT_TRUE(e.isChanged());

        e.okButton()->click();
        EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
        const QString id = e.recordResult().savedKey;
        ASSERT_FALSE(id.isEmpty());
        BookingEditor again(RecordRequest::edit(id));
        // Overwriting keeps two rows; inserting makes three.
        ASSERT_EQ(again.slotGrid()->rowCount(), c.intoInsertedRow ? 3 : 2);
        EXPECT_EQ(again.slotGrid()->text(pasted, "Daypart_ID"), "102");
        EXPECT_EQ(again.spotGrid()->sheet().count(pasted, 2), 2);
        EXPECT_EQ(again.spotGrid()->sheet().total(pasted), 2);
        EXPECT_EQ(again.spotGrid()->sheet().total(copied), 2);
    }
}

// Which buttons a set of ticked rows offers.
TEST(BookingStatusButtons, FollowTheTransitionTable)
{
    struct Case {
        bool lock;
        std::vector<TickedBooking> ticked;
        StatusButtons want;
    };
    // u, a and v are the names of statuses 0, 1 and 2, as the ticked rows carry them.
    const QString u = statusName(0), a = statusName(1), v = statusName(2);
    // Each case gives Lock, the ticked rows and the expected checked, unchecked, blankout and
    // reset flags. Without Lock every flag is off, and with Lock and no tick every flag is on. A
    // tick of status 0 together with one of status 1 gives unchecked and blankout only. Two equal
    // ticks give what one gives.
    const Case cases[] = {
        {true, {}, {true, true, true, true}},
        {false, {}, {false, false, false, false}},
        {false, {{u, 0}}, {false, false, false, false}},
        {true, {{u, 0}}, {true, true, true, false}},
        {true, {{u, 3}}, {true, false, false, false}},
        {true, {{a, 3}}, {false, true, true, false}},
        {true, {{v, 0}}, {false, true, true, true}},
        {true, {{v, 2}}, {false, false, false, true}},
        {true, {{u, 0}, {a, 1}}, {false, true, true, false}},
        {true, {{v, 0}, {v, 0}}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        const StatusButtons b = statusButtons(c.lock, c.ticked);
        EXPECT_EQ(b.checked, c.want.checked);
        EXPECT_EQ(b.unchecked, c.want.unchecked);
        EXPECT_EQ(b.blankout, c.want.blankout);
        EXPECT_EQ(b.reset, c.want.reset);
    }
}

class BookingListWindow : public BookingWindows {
protected:
    void SetUp() override
    {
        BookingWindows::SetUp();
        // Two bookings of client 1 and product 11 over 2027-01-01 to 2027-01-07, each with one
        // spot of slot 101: KE261201001 is unaudited with hold 2027-01-10, and KE261201002 is
        // audited (Status 1) with hold 2027-01-20.
        for (const char* sql : {
                 "INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, "
                 "Create_User, Create_Date, Status) VALUES ('KE261201001', 1, 11, '电视', '20270101', '20270107', "
                 "'20270110', 'admin', '20261201', 0)",
                 "INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, "
                 "Create_User, Create_Date, Status) VALUES ('KE261201002', 1, 11, '电视', '20270101', '20270107', "
                 "'20270120', 'admin', '20261201', 1)",
                 "INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot) "
                 "VALUES ('KE261201001', 1, 101, '20270104', 15, 2)",
                 "INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot) "
                 "VALUES ('KE261201002', 1, 101, '20270105', 15, 1)",
             })
            ASSERT_TRUE(db().exec(QString::fromUtf8(sql))) << sql;
    }
    static void command(BookingList& l, const char* item)
    {
        // The menu action is found by object name and must be enabled; an ASSERT failing here ends
        // only this helper, and the calling test goes on.
        QAction* a = l.gridMenu()->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    static int rowOf(BookingList& l, const QString& key)
    {
        for (int r = 0; r < l.grid()->rowCount(); ++r)
            if (l.grid()->text(r, "Keep_ID") == key)
                return r;
        // Gives -1 when no row shows the key.
        return -1;
    }
};

TEST_P(BookingListWindow, ListsByDeadlineAndChangesTheTickedStatuses)
{
    BookingList l;
    ASSERT_EQ(l.grid()->rowCount(), 2);
    EXPECT_EQ(l.toolbarState(), "111011000110");  // Change: no read-only state
    // Rows are listed by hold deadline, latest first.
    EXPECT_EQ(l.grid()->text(0, "Keep_ID"), "KE261201002");  // the later deadline first
    EXPECT_EQ(l.grid()->text(0, "Status_Name"), "已审核");
    // Dates are listed with dashes, not in their stored form.
    EXPECT_EQ(l.grid()->text(1, "Keep_Dateline"), "2027-01-10");
    const int u = rowOf(l, "KE261201001");
    // The unaudited booking has a spot of Value 0: it can be audited only.
    l.setTicked(u, true);
    EXPECT_TRUE(l.statusButton(0)->isEnabled());
    EXPECT_FALSE(l.statusButton(1)->isEnabled());
    EXPECT_FALSE(l.statusButton(2)->isEnabled());
    EXPECT_FALSE(l.statusButton(3)->isEnabled());
    seams.messages.answers = {ui::Answer::Yes};
    // The queued Yes answers the confirmation. The audit sets Status on the header and the spot,
    // sets Audit_User to the session user, and logs 设定已审核 under program TimeOrder.
    l.changeStatus(0);
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    EXPECT_EQ(cell("SELECT Status FROM ad_Keep WHERE Keep_ID='KE261201001'"), "1");
    EXPECT_EQ(cell("SELECT Status FROM ad_Keep_Spot WHERE Keep_ID='KE261201001'"), "1");
    EXPECT_EQ(cell("SELECT Audit_User FROM ad_Keep WHERE Keep_ID='KE261201001'"), "admin");
    EXPECT_EQ(cell("SELECT Count(*) FROM Log WHERE Program_ID='TimeOrder' AND Action_Name='编辑' AND "
                   "\"key\"='KE261201001' AND Description='设定已审核'"),
              "1");
    // Reloaded without ticks: the buttons follow Lock alone.
    for (int r = 0; r < l.grid()->rowCount(); ++r)
        EXPECT_FALSE(l.isTicked(r));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(l.statusButton(i)->isEnabled()) << i;
    // No tick: nothing is written.
    l.changeStatus(2);
    EXPECT_EQ(seams.messages.texts().last(), "请选择要设定的预订单!");
}

TEST_P(BookingListWindow, WithoutLockTheStatusButtonsStayOff)
{
    // '1110' leaves Lock off; neither ticks nor a refresh turn the buttons on.
    session().strRights = "1110";
    BookingList l;
    ASSERT_EQ(l.grid()->rowCount(), 2);
    l.setTicked(0, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(l.statusButton(i)->isEnabled()) << i;
    l.refresh();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(l.statusButton(i)->isEnabled()) << i;
}

TEST_P(BookingListWindow, AnAuditedBookingOpensReadOnlyAndDeleteRemovesTheRow)
{
    BookingList l;
    const int audited = rowOf(l, "KE261201002");
    l.grid()->setCurrentCell(audited, 2);
    bool readOnly = false, sawEditor = false;
    // The editor opens modally from the menu command. This zero-delay timer runs inside its event
    // loop, records whether it is read-only (OK hidden, cancel labelled 关闭) and closes it. Without
    // a modal editor the timer returns at once and sawEditor stays false.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<BookingEditor*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        sawEditor = true;
        readOnly = editor->isReadOnly() && editor->okButton()->isHidden() && editor->cancelButton()->text() == "关闭";
        editor->cancelButton()->click();
    });
    command(l, "mnuEdit");
    EXPECT_TRUE(sawEditor);
    EXPECT_TRUE(readOnly);

    l.grid()->setCurrentCell(rowOf(l, "KE261201002"), 2);
    seams.messages.answers = {ui::Answer::Yes};
    // Delete removes the row and the booking's spots, and logs the client and product names.
    command(l, "mnuDelete");
    EXPECT_EQ(l.grid()->rowCount(), 1);
    EXPECT_EQ(cell("SELECT Count(*) FROM ad_Keep_Spot WHERE Keep_ID='KE261201002'"), "0");
    EXPECT_EQ(cell("SELECT Description FROM Log WHERE Program_ID='TimeOrder' AND Action_Name='删除'"),
              "客户名称[江南食品] 产品名称[酱油]");
}

TEST_P(BookingListWindow, HeaderSortSurvivesARefreshAndPrintExportsAndLogs)
{
    BookingList l;
    ASSERT_EQ(l.grid()->text(0, "Keep_ID"), "KE261201002");
    // Sorting by Keep_ID puts 001 first; the refresh keeps that order key instead of going back to
    // the deadline order.
    l.grid()->sortByColumn(l.grid()->columnByKey("Keep_ID"), Qt::AscendingOrder);
    EXPECT_EQ(l.grid()->text(0, "Keep_ID"), "KE261201001");
    command(l, "mnuRefresh");
    EXPECT_EQ(l.orderKey().toLower(), "keep_id");
    EXPECT_EQ(l.grid()->text(0, "Keep_ID"), "KE261201001");

    // Print writes to the temp path, hands one file to the desktop to open, and logs a print row.
    session().strTempPath = QDir::tempPath();
    command(l, "mnuPrint");
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(cell("SELECT Count(*) FROM Log WHERE Program_ID='TimeOrder' AND Action_Name='打印'"), "1");
}

// Choosing another media type is no change by itself; a stored booking
// keeps its rows and spots whatever else is saved with the new type.
TEST_P(BookingListWindow, AnotherMediaTypeKeepsTheStoredSpots)
{
    // The stored spot as length|count|day; both saves below must leave it as it is.
    const QString was = cell("SELECT Length || '|' || CAST(Spot AS INTEGER) || '|' || Show_Date FROM ad_Keep_Spot "
                             "WHERE Keep_ID='KE261201001'");
    ASSERT_EQ(was, "15|2|20270104");
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted by hand to run the editor's handler.
    const auto choose = [](BookingEditor& e, const QString& type) {
        const int at = e.mediaTypeBox()->findText(type);
        ASSERT_GE(at, 0);
        e.mediaTypeBox()->setCurrentIndex(at);
        emit e.mediaTypeBox()->activated(at);
    };
    {
        BookingEditor e(RecordRequest::edit("KE261201001"));
        ASSERT_EQ(e.slotGrid()->rowCount(), 1);
        choose(e, "报纸");
        // Choosing another type alone leaves the editor unchanged and keeps the row; OK then
        // closes without saving and shows no message.
        EXPECT_FALSE(e.isChanged());
        EXPECT_EQ(e.slotGrid()->rowCount(), 1);
        seams.messages.clear();
        e.okButton()->click();  // nothing changed: closes without saving
        EXPECT_TRUE(seams.messages.texts().isEmpty());
        EXPECT_FALSE(e.recordResult().changed);
    }
    EXPECT_EQ(cell("SELECT Media_Type FROM ad_Keep WHERE Keep_ID='KE261201001'"), "电视");
    {
        BookingEditor e(RecordRequest::edit("KE261201001"));
        choose(e, "报纸");
        // With the remark changed, the save goes through, storing the new type and keeping the
        // spot.
        e.remarkBox()->setPlainText("改为报纸");
        e.okButton()->click();
        EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
    }
    EXPECT_EQ(cell("SELECT Media_Type FROM ad_Keep WHERE Keep_ID='KE261201001'"), "报纸");
    EXPECT_EQ(cell("SELECT Length || '|' || CAST(Spot AS INTEGER) || '|' || Show_Date FROM ad_Keep_Spot "
                   "WHERE Keep_ID='KE261201001'"),
              was);

    // A refused hold deadline of a stored booking still counts as a change.
    BookingEditor e(RecordRequest::edit("KE261201001"));
    // A hold of 2026-12-01 precedes the start, 2027-01-01, so it is refused and goes back to
    // 2027-01-10; the editor still counts as changed, so OK saves.
    e.dateBox(2)->setDate(QDate(2026, 12, 1));
    e.dateEdited(2);
    EXPECT_EQ(seams.messages.texts().last(), "保留期限不能小于开始日期!");
    EXPECT_EQ(e.dateBox(2)->date(), QDate(2027, 1, 10));
    EXPECT_TRUE(e.isChanged());
    e.okButton()->click();
    EXPECT_EQ(seams.messages.texts().last(), "修改保存成功!");
}

// Instantiates both window suites for the engines the macro supplies.
K7_DB_TEST_SUITE(BookingWindows);
K7_DB_TEST_SUITE(BookingListWindow);

} // namespace
} // namespace k7::test
