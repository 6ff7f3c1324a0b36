// News items with their read receipts, and the activity log viewer.
#include "MessagesTestUtil.h"
#include "messages/LogViewer.h"
#include "messages/NewsEditor.h"
#include "messages/data/NewsStore.h"
#include "platform/grid/Grid.h"
#include "support/StoredValues.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace k7;
using namespace k7::messages;

// Today is fixed at 20261214, so "current" news and the editor's dates are judged against that
// day.
class NewsLog : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20261214";
    }
    qint64 addNews(const QString& title, const QString& from, const QString& to)
    {
        const Status saved = test::newsStore().save(0, title, "正文", QDate::fromString(from, "yyyyMMdd"),
                                                    QDate::fromString(to, "yyyyMMdd"));
        EXPECT_TRUE(saved) << saved.error().text.toStdString();
        // MAX(News_ID) gives the id of the item just saved, since nothing else writes news here.
        return db().scalar("SELECT MAX(News_ID) FROM re_News").toLongLong();
    }
    int receipts(qint64 id) { return db().scalar("SELECT COUNT(*) FROM re_News_User WHERE News_ID = ?", {id}).toInt(); }
};
K7_DB_TEST_SUITE(NewsLog);

TEST_P(NewsLog, CurrentNewsUnreadFirstAndOneReceiptPerUser)
{
    // In an empty table the ids start at 1 and rise by one.
    EXPECT_EQ(addNews("旧", "20261201", "20261214"), 1);
    EXPECT_EQ(addNews("It's new", "20261214", "20261220"), 2);
    // This item starts tomorrow, so it is not current on 20261214.
    addNews("明天", "20261215", "20261220");
    ASSERT_TRUE(db().exec("UPDATE re_News SET Create_Date = '20261201' WHERE News_ID = 1"));

    NewsReader reader;
    // Loading the same item twice writes only one receipt for ann.
    reader.LoadNewsItem(1);
    EXPECT_EQ(reader.textBox()->toPlainText(), "正文");
    reader.LoadNewsItem(1);
    EXPECT_EQ(receipts(1), 1);

    std::vector<NewsHeadline> news;
    // Items 1 and 2 cover the day, and item 3 does not. The unread one comes first, and item 1
    // shows as read from ann's receipt.
    ASSERT_TRUE(test::take(test::newsStore().current("20261214"), news));
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].title, "It's new");
    EXPECT_FALSE(news[0].read);
    EXPECT_EQ(news[1].title, "旧");
    EXPECT_TRUE(news[1].read);

    test::OtherUser other(testDb().settings(), "o'neil");
    // The other user marks the item twice, but only one receipt is added, for a total of 2.
    test::as(other.session(), session(), [&] {
        ASSERT_TRUE(test::newsStore().markRead(1));
        ASSERT_TRUE(test::newsStore().markRead(1));
    });
    EXPECT_EQ(receipts(1), 2);
}

TEST_P(NewsLog, EditorChecksSavesAndLogsOpening)
{
    struct Case { QString title, body; int startOffset; QString shown; };
    const std::vector<Case> cases = {
        {"  ", "x", 0, "标题不能不空!"},
        {"t", "  ", 0, "内容不能为空!"},
        {"t", "x", 1, "开始日期不能大于结束日期!"},
    };
    for (const Case& c : cases) {
        seams.messages.clear();
        NewsEditor dlg(RecordRequest::newRecord());
        dlg.titleEdit()->setText(c.title);
        dlg.bodyEdit()->setPlainText(c.body);
        // A positive offset puts the start date that many days after the end date.
        dlg.dateEdit(0)->setDate(dlg.dateEdit(1)->date().addDays(c.startOffset));
        dlg.okButton()->click();
        EXPECT_EQ(seams.messages.texts(), QStringList{c.shown});
    }
    // None of the refused cases wrote a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_News").toInt(), 0);

    const qint64 id = addNews("标题", "20261214", "20261214");
    // The edit is made as bo, yet createUser stays ann.
    session().strUserID = "bo";
    seams.messages.clear();
    NewsEditor dlg(RecordRequest::edit(QString::number(id)));
    EXPECT_EQ(dlg.titleEdit()->text(), "标题");
    dlg.bodyEdit()->setPlainText("新的正文");
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    NewsItem item;
    ASSERT_TRUE(test::take(test::newsStore().load(id), item));
    EXPECT_EQ(item.body, "新的正文");
    EXPECT_EQ(item.createUser, "ann");
    // Opening an item for editing logs a 浏览 entry keyed by its title. Key is passed through
    // Dialect::quote for the column name.
    EXPECT_EQ(db().scalar(QString("SELECT COUNT(*) FROM Log WHERE Program_ID = 'News' AND %1 = '标题' "
                                  "AND Action_Name = '浏览'").arg(Dialect::quote("Key"))).toInt(), 1);
}

TEST_P(NewsLog, ViewerListsOneProgramAndKey)
{
    const QString now = db().dialect().now();
    const QString ins = QString("INSERT INTO Log (Program_ID, %1, Action_Time, User_ID, Action_Name, Description) "
                                "VALUES (?, ?, %2, ?, ?, ?)").arg(Dialect::quote("Key"), now);
    ASSERT_TRUE(db().exec(ins, {"Client", "C1", "ann", "新增", "甲"}));
    ASSERT_TRUE(db().exec(ins, {"Client", "C12", "bo", "编辑", "乙"}));
    ASSERT_TRUE(db().exec(ins, {"Client", "D3", "ann", "删除", "丙"}));
    ASSERT_TRUE(db().exec(ins, {"News", "C1", "ann", "浏览", "丁"}));
    ASSERT_TRUE(db().exec(ins, {"Uncatalogued", "C1", "ann", "浏览", "戊"}));

    // Opened for "client" and key C1, the viewer lists rows with keys C1 and C12 but not D3. Keys
    // are sorted because the grid order is not checked.
    LogViewer opened(nullptr, "client", "C1");
    grid::Grid* g = opened.logGrid();
    EXPECT_EQ(opened.programList()->currentText(), "客户信息");
    ASSERT_EQ(g->rowCount(), 2);
    QStringList keys{g->text(0, "Key"), g->text(1, "Key")};
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"C1", "C12"}));
    EXPECT_FALSE(opened.filtersChanged());

    LogViewer all;
    EXPECT_EQ(all.programList()->currentText(), "所有");
    EXPECT_EQ(all.logGrid()->rowCount(), 0);
    all.showButton()->click();
    // Five rows were inserted, but the "Uncatalogued" program's row is not listed, which leaves 4.
    EXPECT_EQ(all.logGrid()->rowCount(), 4);
    all.actionList()->setCurrentText("删除");
    all.showButton()->click();
    ASSERT_EQ(all.logGrid()->rowCount(), 1);
    EXPECT_EQ(all.logGrid()->text(0, "Description"), "丙");
    // Index 0 clears the action filter before the user filter is applied.
    all.actionList()->setCurrentIndex(0);
    all.setUser("bo", "博");
    all.showButton()->click();
    ASSERT_EQ(all.logGrid()->rowCount(), 1);
    EXPECT_EQ(all.logGrid()->text(0, "User_ID"), "bo");
    // Start after end: nothing.
    all.dateEdit(0)->setDate(QDate::currentDate().addDays(1));
    all.showButton()->click();
    EXPECT_EQ(all.logGrid()->rowCount(), 0);
}

TEST_P(NewsLog, AnItemDeletedMeanwhileIsToldAsGoneAndNothingIsWritten)
{
    const qint64 id = addNews("标题", "20261214", "20261214");
    // The editor loads the item before it is deleted, so its OK meets a missing row.
    NewsEditor dlg(RecordRequest::edit(QString::number(id)));
    ASSERT_TRUE(db().exec("DELETE FROM re_News WHERE News_ID = ?", {id}));

    const Status saved = test::newsStore().save(id, "t", "x", QDate(2026, 12, 14), QDate(2026, 12, 14));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Missing);
    EXPECT_EQ(test::newsStore().load(id).error().kind, StoreError::Kind::Missing);

    seams.messages.clear();
    dlg.bodyEdit()->setPlainText("新的正文");
    dlg.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被删除,请重新查询!"});
    // The refused save did not create the item again.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM re_News").toInt(), 0);

    // The reader shows nothing for it, and writes no receipt.
    seams.messages.clear();
    // For a missing item the reader shows no text, no message and writes no receipt.
    NewsReader reader;
    reader.LoadNewsItem(id);
    EXPECT_TRUE(reader.textBox()->toPlainText().isEmpty());
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_EQ(receipts(id), 0);
}

// A title an older version stored beyond what its column takes today goes
// back as it was when the user changes the body; typed anew, one that long
// is refused naming the field. A day the date columns cannot hold is
// refused too, and nothing is written.
TEST_P(NewsLog, ATitleTheUserDidNotChangeIsSavedBackAsItWas)
{
    // The column is widened so that a 250-character title can be stored. HasFatalFailure stops the
    // test if the widening failed inside the helper.
    test::widenColumn(db(), "re_News", "Title", 300);
    ASSERT_FALSE(HasFatalFailure());
    const qint64 id = addNews("标题", "20261214", "20261231");
    const QString title(250, QChar(u'题'));
    ASSERT_TRUE(db().exec("UPDATE re_News SET Title = ? WHERE News_ID = ?", {title, id}));
    const auto kept = [&] {
        return db().scalar("SELECT Title || '/' || Body || '/' || Start_Date FROM re_News WHERE News_ID = ?", {id}).toString();
    };
    const NewsItem item = test::newsStore().load(id).value();
    // The unchanged title is passed back as loaded, and the save is accepted even though it is
    // over the 200-character limit.
    const Status saved = test::newsStore().save(id, item.title, "新的正文", QDate(2026, 12, 14), QDate(2026, 12, 31));
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    EXPECT_EQ(kept(), title + "/新的正文/20261214");

    const struct {
        QString title;
        QDate start;
        const char* field;
        const char* message;
    } cases[] = {
        {QString(201, QChar(u'新')), QDate(2026, 12, 14), "Title", "标题不能超过200个字符!"},
        {title, QDate(10000, 1, 1), "Start_Date", "开始日期不是有效的日期!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Status saved = test::newsStore().save(id, c.title, "又一个正文", c.start, QDate(2026, 12, 31));
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, StoreError::Kind::Refused);
        EXPECT_EQ(saved.error().field, c.field);
        EXPECT_EQ(saved.error().text, c.message);
        EXPECT_EQ(kept(), title + "/新的正文/20261214");
    }
}
