// The run-down list, its new run-down dialog and the editor as a user drives them.
#include "RundownFixture.h"

#include "airing/RundownEditor.h"
#include "airing/RundownList.h"
#include "core/Hooks.h"
#include "platform/grid/Grid.h"
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFont>
#include <QKeyEvent>
#include <QTimer>

namespace k7::test {
namespace {

using airing::RundownEditor;
using airing::RundownList;

// Each test starts as group G1 with every right, so a test narrows the rights itself through
// setRights.
class RundownWindows : public RundownDbTest {
protected:
    void SetUp() override
    {
        RundownDbTest::SetUp();
        session().strGroupID = "G1";
        session().intDisplayMode = 0;
        setRights("1111");
    }
    void TearDown() override
    {
        // Deletes an editor still open through the static openEditor, so one opened from the list
        // does not outlive its test.
        if (RundownEditor* e = RundownEditor::openEditor())
            delete e;
        RundownDbTest::TearDown();
    }
    void setRights(const QString& r)
    {
        // Replaces the group's single AdList row. The four digits of r fill Change, read, Print
        // and lock in that order, so "0010" grants Print alone.
        ASSERT_TRUE(db().exec("DELETE FROM Security_Group WHERE Group_ID = 'G1'"));
        ASSERT_TRUE(db().exec("INSERT INTO Security_Group (Group_ID, Program_ID, Change, \"read\", Print, \"lock\") "
                              "VALUES ('G1', 'AdList', ?, ?, ?, ?)",
                              {r.mid(0, 1).toInt(), r.mid(1, 1).toInt(), r.mid(2, 1).toInt(), r.mid(3, 1).toInt()}));
    }
    static void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The event is sent straight to the widget and handled before press returns.
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &e);
    }
    // Each row as "S <period> <program>" for a slot row (with "yellow bold"
    // when drawn so) or "<item>/<id> <pos>" for a spot row ("red" when marked).
    static QStringList shown(grid::Grid* g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            const QModelIndex cell = g->model()->index(r, g->columnByKey("Program"));
            // Kind "1" marks a slot row. Its colour and font are read from the Program cell, while
            // a spot's red is read from column 0.
            if (g->text(r, "Kind") == "1") {
                const bool yellow = cell.data(Qt::BackgroundRole).value<QColor>() == QColor(255, 255, 192);
                out << QStringLiteral("S %1 %2%3%4")
                           .arg(g->text(r, "TimePeriod"), g->text(r, "Program"),
                                yellow ? QStringLiteral(" yellow") : QString(),
                                cell.data(Qt::FontRole).value<QFont>().bold() ? QStringLiteral(" bold") : QString());
            } else {
                const bool red = g->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 0);
                out << QStringLiteral("%1/%2 %3%4")
                           .arg(g->text(r, "Item"), g->text(r, "ID"), g->text(r, "Pos"),
                                red ? QStringLiteral(" red") : QString());
            }
        }
        return out;
    }
    static void drag(RundownEditor& e, int from, int to)
    {
        // The grid row is moved first and rowMoved is then emitted by hand, so the editor reacts
        // as to a user's drag and may refuse or renumber.
        e.grid()->moveRow(from, to);
        emit e.grid()->rowMoved(from, to);
    }
};

TEST_P(RundownWindows, NewRundownNumbersEachSlotAndSavesHeaderAndPositions)
{
    // A new run-down on kDay: each slot is numbered from 1, with no message and nothing changed
    // yet.
    RundownEditor e("TV1", kDay, true, false);
    EXPECT_EQ(shown(e.grid()), (QStringList{"S 06:55-07:00 早间新闻 yellow bold", "103/1 1",
                                            "S 19:30-19:45 黄金剧场/B1 yellow bold", "101/1 1", "101/2 2", "102/1 3"}));
    EXPECT_EQ(seams.messages.texts(), QStringList());
    EXPECT_FALSE(e.isChanged());
    EXPECT_EQ(e.toolbarState().mid(3, 1), "1");  // Save

    // A drag inside the slot renumbers it; moves out of it are refused.
    struct Move {
        const char* name;
        int from, to;
        QString message;
        QStringList after;
    };
    // The moves apply in sequence to the same editor. After the first, slot 11 reads 102/1 1,
    // 101/1 2, 101/2 3, and each refused move must leave that unchanged.
    const std::vector<Move> moves = {
        {"last spot under its slot row", 5, 3, "", {"102/1 1", "101/1 2", "101/2 3"}},
        {"onto the slot row", 4, 2, "广告播出明细不能移动到其它时段!", {"102/1 1", "101/1 2", "101/2 3"}},
        {"a slot row", 2, 4, "节目名称所在行不能移动!", {"102/1 1", "101/1 2", "101/2 3"}},
        {"to row 1", 3, 0, "广告播出明细不能移动到第一行!", {"102/1 1", "101/1 2", "101/2 3"}},
        {"into the other slot", 4, 1, "广告播出明细不能移动到其它时段!", {"102/1 1", "101/1 2", "101/2 3"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        seams.messages.clear();
        drag(e, m.from, m.to);
        // A refused drag shows exactly one message, and an accepted one shows none.
        EXPECT_EQ(seams.messages.texts(), m.message.isEmpty() ? QStringList() : QStringList{m.message});
        EXPECT_EQ(shown(e.grid()).mid(3), m.after);
        // The morning slot and its spot never change through the moves.
        EXPECT_EQ(shown(e.grid()).mid(0, 3),
                  (QStringList{"S 06:55-07:00 早间新闻 yellow bold", "103/1 1", "S 19:30-19:45 黄金剧场/B1 yellow bold"}));
    }
    EXPECT_TRUE(e.isChanged());

    seams.messages.clear();
    // Ctrl+S saves. The header takes number 1, the positions follow the dragged order, and the
    // editor is no longer new.
    press(&e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"保存成功！"});
    EXPECT_FALSE(e.isChanged());
    EXPECT_FALSE(e.isNewRundown());
    EXPECT_EQ(headers(), QStringList{"1|TV1|20270115|ann|20261214|||0|0"});
    EXPECT_EQ(positions().mid(0, 4), (QStringList{"101|1|2", "101|2|3", "102|1|1", "103|1|1"}));
    EXPECT_EQ(logRows(), QStringList{"1|新增|新增广告播出串联单,媒体编号 [TV1] 播出日期 [2027-01-15]"});

    // Reopened: the same order, nothing marked.
    seams.messages.clear();
    // false opens the stored run-down, whose order comes back from the saved positions with
    // nothing marked.
    RundownEditor again("TV1", kDay, false, false);
    EXPECT_EQ(shown(again.grid()).mid(3), (QStringList{"102/1 1", "101/1 2", "101/2 3"}));
    EXPECT_EQ(seams.messages.texts(), QStringList());
    EXPECT_EQ(again.listId(), 1);
}

TEST_P(RundownWindows, StoredGapsAreMarkedRedAndSavingClearsThem)
{
    // Stored positions 1, 2 and 4 under slot 11 leave a gap. Opening shows the run-down error and
    // draws 102/1 in red, numbered 3 on screen.
    addRundown(6, "TV1", kDay);
    setPos(103, 1, 1);
    setPos(101, 1, 1);
    setPos(101, 2, 2);
    setPos(102, 1, 4);
    RundownEditor e("TV1", kDay, false, false);
    EXPECT_EQ(seams.messages.texts(), QStringList{"广告串联单错误!"});
    EXPECT_EQ(shown(e.grid()).mid(3), (QStringList{"101/1 1", "101/2 2", "102/1 3 red"}));
    // Marking a row alone does not count as a change.
    EXPECT_FALSE(e.isChanged());
    seams.messages.clear();
    // Saving writes 3 for 102/1, clears the red and logs an edit under the stored number 6.
    press(&e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"保存成功！"});
    EXPECT_EQ(shown(e.grid()).mid(3), (QStringList{"101/1 1", "101/2 2", "102/1 3"}));
    EXPECT_EQ(positions().mid(2, 1), QStringList{"102|1|3"});
    EXPECT_EQ(logRows(), QStringList{"6|编辑|编辑广告播出串联单,媒体编号 [TV1] 播出日期 [2027-01-15]"});
}

// The editor read O1's line 101; it was deleted since and its number went
// to a line of O2. The save is refused with the re-read message, never a
// success, and no position, header change or log row is written.
TEST_P(RundownWindows, ASaveReachingAnotherOrdersSpotIsRefused)
{
    addRundown(6, "TV1", kDay);
    setPos(103, 1, 1);
    setPos(101, 1, 1);
    setPos(101, 2, 2);
    setPos(102, 1, 3);
    RundownEditor e("TV1", kDay, false, false);
    ASSERT_EQ(shown(e.grid()).mid(3), (QStringList{"101/1 1", "101/2 2", "102/1 3"}));
    ASSERT_TRUE(db().exec("UPDATE ad_Order_Detail SET Order_ID = 'O2' WHERE Item = 101"));
    // Renumbered, as a drag would, so that a save would write other positions.
    drag(e, 5, 3);
    const QStringList before = headers();
    seams.messages.clear();
    press(&e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被更新,请重新查询!"});
    EXPECT_EQ(headers(), before);
    EXPECT_EQ(positions().mid(0, 4), (QStringList{"101|1|1", "101|2|2", "102|1|3", "103|1|1"}));
    EXPECT_EQ(logRows(), QStringList());
    // After the refusal the editor is still changed, so the user's order is kept.
    EXPECT_TRUE(e.isChanged());
}

TEST_P(RundownWindows, RefreshThenCloseSavesOnlyWithTheChangeRight)
{
    struct Case {
        const char* rights;
        bool asked;
    };
    // "0010" lacks the Change right and "1111" has it; each case answers Yes to any question.
    for (const Case& c : std::vector<Case>{{"0010", false}, {"1111", true}}) {
        SCOPED_TRACE(c.rights);
        setRights(c.rights);
        seams.messages.clear();
        seams.messages.answers = {ui::Answer::Yes};
        auto* e = new RundownEditor("TV1", kDay, true, false);
        // F5 re-reads the new run-down and marks it changed.
        press(e, Qt::Key_F5);
        EXPECT_EQ(e->isChanged(), true);
        // close returns true in both cases. Only with the Change right is the save question asked,
        // and the Yes answer then writes one header.
        EXPECT_TRUE(e->close());
        EXPECT_EQ(seams.messages.texts().contains("数据已被修改,是否保存其修改的内容?"), c.asked);
        EXPECT_EQ(headers().size(), c.asked ? 1 : 0);
        delete e;
        // Headers and positions are reset, so the next case starts from a new run-down.
        ASSERT_TRUE(db().exec("DELETE FROM s_AdList"));
        ASSERT_TRUE(db().exec("UPDATE ad_Order_Spot SET Pos = 0"));
    }
}

TEST_P(RundownWindows, TheNewRundownDialogOffersMediaAndAWeekAheadAndRefusesADuplicate)
{
    addRundown(3, "TV1", kDay);
    RundownList list;
    QStringList offered;
    QDate date;
    // First New: look at the dialog and choose TV1 on the day that has a run-down.
    QTimer::singleShot(0, [&] {
        airing::RundownAddDialog* d = list.addDialog();
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->mediaBox()->count(); ++i)
            offered << d->mediaBox()->itemText(i);
        date = d->dateBox()->date();
        d->mediaBox()->setCurrentIndex(d->mediaBox()->findText("一套"));
        d->dateBox()->setDate(QDate(2027, 1, 15));
        // TV1 already has a run-down on 2027-01-15, so confirming is refused with the duplicate
        // message and no editor opens.
        d->confirm();
    });
    press(&list, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(offered, (QStringList{"交通台", "一套"}));
    // The dialog's default day is a week after today.
    EXPECT_EQ(date, QDate::currentDate().addDays(7));
    EXPECT_EQ(seams.messages.texts(), QStringList{"此媒体的播出编排记录已存在!"});
    EXPECT_EQ(RundownEditor::openEditor(), nullptr);
    // The dialog is kept with the medium and day last confirmed; the next day opens the editor.
    ASSERT_NE(list.addDialog(), nullptr);
    QString kept;
    QTimer::singleShot(0, [&] {
        airing::RundownAddDialog* d = list.addDialog();
        kept = d->mediaId() + " " + d->showDate();
        d->dateBox()->setDate(QDate(2027, 1, 16));
        d->confirm();
    });
    press(&list, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(kept, "TV1 20270115");
    // Once a free day is confirmed, the dialog is gone and the editor opens as a new run-down for
    // TV1 on 20270116.
    EXPECT_EQ(list.addDialog(), nullptr);
    RundownEditor* e = RundownEditor::openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mediaId() + " " + e->showDate(), "TV1 20270116");
    EXPECT_TRUE(e->isNewRundown());

    // While it is open, Open and New only bring it forward: it keeps its run-down.
    list.grid()->setCurrentCell(0, list.grid()->columnByKey("Media_Name"));
    // With the editor open, Open on a list row and New both leave the open editor on its own
    // run-down.
    press(&list, Qt::Key_O, Qt::ControlModifier);
    press(&list, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(list.addDialog(), nullptr);
    EXPECT_EQ(RundownEditor::openEditor(), e);
    EXPECT_EQ(e->mediaId() + " " + e->showDate(), "TV1 20270116");
}

TEST_P(RundownWindows, PrintTakesTheGridAsShownAndTheSavedKey)
{
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    RundownEditor e("TV1", kDay, true, false);
    QStringList rows;
    // The print rows follow the grid as shown. Slot rows give period, program, length and pib;
    // spot rows give their running position, product, length, pib and tape.
    for (const airing::RundownPrintRow& r : e.printJob().rows)
        rows << (r.slot ? "S " + r.timePeriod + " " + r.program + " " + r.length + " " + r.pib
                        : r.pos + " " + r.productName + " " + r.length + " " + r.pib + " " + r.typeCode);
    EXPECT_EQ(rows, (QStringList{"S 06:55-07:00 早间新闻 5 60", "1 米酒-春节篇 5  ", "S 19:30-19:45 黄金剧场/B1 60 180",
                                 "1 米酒-春节篇 15 第一位 T-101", "2 米酒-春节篇 15 第一位 T-101", "3 糕点 30  T-102"}));
    // listId stays 0 until the run-down is saved, and Ctrl+P refuses while it is 0.
    EXPECT_EQ(e.printJob().listId, 0);
    // Not saved yet: the print refuses.
    press(&e, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.messages.texts(), QStringList{"此播出编排尚未保存,请先保存再打印!"});
    press(&e, Qt::Key_S, Qt::ControlModifier);
    // After Ctrl+S the print job takes the new header's number, 1.
    EXPECT_EQ(e.printJob().listId, 1);
}

TEST(RundownAddDialog, RefusesToConfirmWithoutAMedium)
{
    struct Case {
        const char* name;
        std::vector<airing::RundownMedium> media;
        QStringList messages;
        int result;
    };
    const std::vector<Case> cases = {
        {"no medium in scope", {}, {"媒体名称不能为空!"}, QDialog::Rejected},
        {"a medium", {{"FM1", "交通台"}}, {}, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This test has no fixture, so ScopedSeams records the dialog's messages itself.
        ui::ScopedSeams seams;
        airing::RundownAddDialog d(c.media);
        // An empty media list makes confirm show the empty-name message and leave the dialog
        // rejected; with one medium it is accepted.
        d.confirm();
        EXPECT_EQ(seams.messages.texts(), c.messages);
        EXPECT_EQ(d.result(), c.result);
    }
}

TEST_P(RundownWindows, TheListShowsRundownsAndDeletesOne)
{
    addRundown(3, "TV1", kDay);
    addRundown(4, "FM1", "20270102");
    setPos(101, 1, 2);
    RundownList list;
    grid::Grid* g = list.grid();
    ASSERT_EQ(g->rowCount(), 2);
    // Rows are read in the list's order, with FM1's 2027-01-02 first.
    EXPECT_EQ(g->text(0, "Media_Name") + " " + g->text(0, "Show_Date"), "交通台 2027-01-02");
    EXPECT_EQ(list.toolbarState(), "111011000110");
    // Row 1 is TV1's header 3. The delete asks first, and Yes removes the header while its
    // positions stay.
    g->setCurrentCell(1, g->columnByKey("Media_Name"));
    seams.messages.answers = {ui::Answer::Yes};
    press(&list, Qt::Key_Delete);
    EXPECT_EQ(rows("SELECT List_ID FROM s_AdList"), QStringList{"4"});
    EXPECT_EQ(positions().first(), "101|1|2");
    EXPECT_EQ(g->rowCount(), 1);

    // Print exports the grid and writes no log row.
    session().strTempPath = QDir::tempPath();
    // Print exports the grid to the temp path and opens one file through the desktop seam. The log
    // keeps only the delete row.
    press(&list, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seams.desktop.opened.size(), 1);
    EXPECT_EQ(logRows(), QStringList{"3|删除|删除广告播出串联单，媒体代号[TV1] 播出日期[2027-01-15]"});
}

// The list read run-down 4 of FM1; it was deleted since and a run-down of
// TV1 drew its number. The delete is told as gone and TV1's stays.
TEST_P(RundownWindows, DeletingARundownGoneMeanwhileDeletesNoOther)
{
    addRundown(4, "FM1", "20270102");
    RundownList list;
    grid::Grid* g = list.grid();
    ASSERT_EQ(g->rowCount(), 1);
    // The header the list read is deleted and its number 4 is reused for TV1, so the list's row
    // now stands for a different run-down.
    ASSERT_TRUE(db().exec("DELETE FROM s_AdList"));
    addRundown(4, "TV1", kDay);
    g->setCurrentCell(0, g->columnByKey("Media_Name"));
    seams.messages.answers = {ui::Answer::Yes};
    press(&list, Qt::Key_Delete);
    // The confirmation comes first, then the gone message. TV1's header stays, the row count is
    // unchanged, and no log row is written.
    EXPECT_EQ(seams.messages.texts(), (QStringList{"您确定要删除该记录吗?", "数据已被删除,请重新查询!"}));
    EXPECT_EQ(rows("SELECT List_ID, Media_ID FROM s_AdList"), QStringList{"4|TV1"});
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(logRows(), QStringList());
}

TEST_P(RundownWindows, AHeaderSortLastsUntilTheNextRead)
{
    addRundown(3, "TV1", kDay);
    addRundown(4, "FM1", "20270102");
    RundownList list;
    grid::Grid* g = list.grid();
    const auto media = [g] {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, "Media_ID");
        return out;
    };
    ASSERT_EQ(media(), (QStringList{"FM1", "TV1"}));
    // Sorting by the header reverses the shown order without reading the list again.
    g->sortByColumn(g->columnByKey("Show_Date"), Qt::DescendingOrder);
    EXPECT_EQ(media(), (QStringList{"TV1", "FM1"}));
    // Refresh reads the list in its own order again, and no header claims a sort.
    press(&list, Qt::Key_F5);
    EXPECT_EQ(media(), (QStringList{"FM1", "TV1"}));
    EXPECT_EQ(g->sortColumn(), -1);
}

TEST_P(RundownWindows, ADayWithoutSpotsOffersRefreshAloneAndTheLogTakesTheKey)
{
    addRundown(9, "FM1", "20270116");
    QStringList logged;
    // The hook records the program and key that the editor passes when Ctrl+L asks for the log.
    core::hooks().showLog = [&](QWidget*, const QString& program, const QString& key) { logged << program + " " + key; };
    {
        RundownEditor e("FM1", "20270116", false, false);
        EXPECT_EQ(e.grid()->rowCount(), 0);
        // With no spot on the day, only character 9 of the toolbar state is set.
        EXPECT_EQ(e.toolbarState(), "000000000100");
        press(&e, Qt::Key_L, Qt::ControlModifier);
        // A spot arrives; F5 brings it, and with it Save, Find and Print.
        addSpot(107, "20270116", 1);
        press(&e, Qt::Key_F5);
        EXPECT_EQ(e.grid()->rowCount(), 2);
        EXPECT_EQ(e.toolbarState(), "000101000110");
        EXPECT_TRUE(e.isChanged());
    }
    // The hook is cleared once the editor's scope ends, because its lambda refers to logged, a
    // local of this test.
    core::hooks().showLog = nullptr;
    // The log is asked for under AdList with the run-down's number, 9.
    EXPECT_EQ(logged, QStringList{"AdList 9"});
}

K7_DB_TEST_SUITE(RundownWindows);

} // namespace
} // namespace k7::test
