// The definition editor over a real database.
#include "lists/ListDefinition.h"
#include "lists/TemplateEditDialog.h"
#include "platform/grid/Grid.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/UserTyping.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace k7;
using namespace k7::lists;

class DefinitionEditor : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strGroupID = "G";
    }
    void groupRights(const QString& change)
    {
        ASSERT_TRUE(db().exec(QString("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                      "VALUES ('G', 'Group', ?, 1, 1, 0)")
                                  .arg(Dialect::quote("Read"), Dialect::quote("Lock")),
                              {change.toInt()}));
    }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
};
K7_DB_TEST_SUITE(DefinitionEditor);

TEST_P(DefinitionEditor, NewDefinitionIsCheckedThenSavedInAllThreeTables)
{
    groupRights("1");
    TemplateEditDialog e(RecordRequest::edit("Fresh"));
    e.show();  // the column count applies as it loses the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    ASSERT_EQ(seams.messages.texts(), QStringList{"记录已被删除,请重新查询!"});
    seams.messages.clear();
    EXPECT_EQ(e.field(0)->text(), "Fresh");
    EXPECT_EQ(e.field(10)->text(), "000010000100");
    ASSERT_EQ(e.columnGrid()->rowCount(), 11);
    EXPECT_EQ(e.columnGrid()->text(10, "Col"), "11");
    EXPECT_FALSE(e.isChanged());

    // Each check in turn, until the definition may be saved.
    const auto refusal = [&] {
        seams.messages.clear();
        EXPECT_FALSE(e.SaveDefinition());
        return seams.messages.shown.empty() ? QString() : seams.messages.shown.back().text;
    };
    EXPECT_EQ(refusal(), "功能名称不能为空!");
    e.field(1)->setText("新列表");
    e.combo(1)->setFocus();
    e.combo(1)->setCurrentText("1");
    e.field(1)->setFocus();  // leaving the count applies it
    EXPECT_EQ(e.columnGrid()->rowCount(), 1);
    EXPECT_EQ(refusal(), "列标题不能为空!");
    EXPECT_EQ(e.tabs()->currentIndex(), 1);
    e.columnGrid()->setValue(0, "Col_Text", "名称");
    e.columnGrid()->setValue(0, "Col_Key", "Group_Name");
    e.columnGrid()->setValue(0, "Col_Field", "G.Group_Name");
    EXPECT_EQ(refusal(), "查询字段条件不能为空!");
    e.addFilterRow();
    e.filterGrid()->setValue(0, "Field_ID", "G.Group_Name");
    e.filterGrid()->setValue(0, "Field_Name", "名称");
    e.filterGrid()->setValue(0, "Field_Type", "STRING");
    e.filterGrid()->setValue(0, "Combo_SQL", "Select Group_Name From sys_Group");
    e.filterGrid()->setValue(0, "Combo_List", "A|B|");
    EXPECT_EQ(refusal(), "下拉框列表与下拉框SQL语句冲突!");
    e.filterGrid()->setValue(0, "Combo_List", "");
    e.filterGrid()->setValue(0, "Field_Default_Flag", "SQL语句");
    e.statement(12)->setPlainText("Select G.Group_Name From no_Such_Table G");
    EXPECT_FALSE(refusal().isEmpty());  // the provider's text, under "错误"
    EXPECT_EQ(seams.messages.shown.back().title, "错误");
    e.statement(12)->setPlainText("Select G.Group_Name From sys_Group G");
    e.field(11)->setText("it's typed");

    seams.messages.clear();
    ASSERT_TRUE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_FALSE(e.isChanged());
    ListDefinition d;
    ASSERT_EQ(LoadDefinition("Fresh", d), LoadResult::Loaded);
    EXPECT_EQ(d.programName, "新列表");
    EXPECT_EQ(d.cols, Held<int>(1));
    EXPECT_EQ(d.delSql, "it's typed");
    ASSERT_EQ(d.columns.size(), 1u);
    EXPECT_EQ(d.columns[0].key, "Group_Name");
    ASSERT_EQ(d.filters.size(), 1u);
    EXPECT_EQ(d.filters[0].defaultFlag, Held<int>(2));
}

TEST_P(DefinitionEditor, ChangedIdAsksBeforeReplacingAndLoadsRoundTrip)
{
    groupRights("1");
    TemplateEditDialog e(RecordRequest::edit("Company"));
    EXPECT_TRUE(seams.messages.shown.empty());
    ListDefinition stored;
    ASSERT_EQ(LoadDefinition("Company", stored), LoadResult::Loaded);
    EXPECT_EQ(e.definition(), stored);  // loads every field back as stored

    e.field(0)->setText("Dept");
    seams.messages.answers = {ui::Answer::No};
    EXPECT_FALSE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Question);
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM sys_Template WHERE Program_ID='Dept'").toString(), "部门信息");

    e.field(0)->setText("Company2");
    ASSERT_TRUE(e.SaveDefinition());
    EXPECT_EQ(count("SELECT COUNT(*) FROM sys_Template_Col WHERE Program_ID='Company2'"), int(stored.columns.size()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM sys_Template_Col WHERE Program_ID='Company'"), int(stored.columns.size()));
}

// The key column is read whole as typed: a number beyond its column is
// refused naming the field and nothing is written, never cut to one that
// fits (nor read as 0); letters never reach the box.
TEST_P(DefinitionEditor, TheKeyColumnIsReadWholeAsTyped)
{
    groupRights("1");
    TemplateEditDialog e(RecordRequest::edit("Company"));
    const int stored = db().scalar("SELECT KeyCol FROM sys_Template WHERE Program_ID='Company'").toInt();
    for (const char* typed : {"2147483648", "3000000000", "12345678901234567890"}) {
        SCOPED_TRACE(typed);
        seams.messages.clear();
        e.field(9)->clear();
        QTest::keyClicks(e.field(9), typed);
        EXPECT_EQ(e.field(9)->text(), typed);
        EXPECT_FALSE(e.SaveDefinition());
        EXPECT_EQ(seams.messages.texts(), QStringList{"主键字列不能大于2,147,483,647!"});
        EXPECT_EQ(e.tabs()->currentIndex(), 0);
        EXPECT_EQ(db().scalar("SELECT KeyCol FROM sys_Template WHERE Program_ID='Company'").toInt(), stored);
    }
    e.field(9)->clear();
    QTest::keyClicks(e.field(9), "1x2");
    EXPECT_EQ(e.field(9)->text(), "12");
    seams.messages.clear();
    ASSERT_TRUE(e.SaveDefinition()) << seams.messages.texts().join(" / ").toStdString();
    EXPECT_EQ(db().scalar("SELECT KeyCol FROM sys_Template WHERE Program_ID='Company'").toInt(), 12);
}

// The number cells of a column are read whole at the save, as typed or
// pasted: a text that is no number, or one beyond its column, is refused
// naming the field and nothing is written, never cut to its leading part;
// an empty cell is 0, a code chosen from a list the number before its name.
TEST_P(DefinitionEditor, TheNumberCellsOfAColumnAreReadWhole)
{
    groupRights("1");
    TemplateEditDialog e(RecordRequest::edit("Company"));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    grid::Grid* g = e.columnGrid();
    const auto stored = [&](const char* column) {
        return db().scalar(QString("SELECT %1 FROM sys_Template_Col WHERE Program_ID='Company' AND Col=1")
                               .arg(QLatin1String(column)))
            .toString();
    };
    enum How { Typed, Keyed, Pasted };  // Keyed: key presses only (test::typeKeys)
    const struct {
        const char* key;
        How how;
        const char16_t* entry;
        const char* kept;     // what the column then holds; null: refused
        const char* refusal;
    } cases[] = {
        {"Col_Width", Typed, u"1500", "1500", nullptr},
        {"Col_Width", Typed, u"1x2", "12", nullptr},  // letters never reach the cell
        {"Col_Width", Typed, u"１５", "15", nullptr},  // as an input method commits it
        {"Col_Width", Keyed, u"１a５", "15", nullptr},  // as one hands it on as keys
        {"Col_Width", Typed, u"3000000000", nullptr, "列宽度不能大于2,147,483,647!"},
        {"Col_Width", Pasted, u"12abc", nullptr, "列宽度必须是数字!"},
        {"Col_Width", Pasted, u"1.9", nullptr, "列宽度必须是整数!"},
        {"Col_Width", Pasted, u"-1e3", nullptr, "列宽度必须是数字!"},
        {"Col_Width", Pasted, u"1,200", "1200", nullptr},
        {"Col_Width", Pasted, u"", "0", nullptr},
        {"Col_DataType", Pasted, u"6 - Currency", "6", nullptr},
        {"Col_DataType", Pasted, u"12abc", nullptr, "数据类型必须是数字!"},
        {"Col_DataType", Pasted, u"3000000000", nullptr, "数据类型不能大于2,147,483,647!"},
        {"Col_Alignment", Pasted, u"7", "7", nullptr},
        {"Col_Alignment", Pasted, u"40000", nullptr, "对齐不能大于32,767!"},
    };
    for (const auto& c : cases) {
        const QString entry = QString::fromUtf16(c.entry);
        SCOPED_TRACE(QString("%1 <- %2").arg(c.key, entry).toStdString());
        const QString before = stored(c.key);
        const QVariant shown = g->value(0, c.key);
        if (c.how == Typed)
            ASSERT_TRUE(test::typeIntoCell(*g, 0, c.key, entry));
        else if (c.how == Keyed)
            ASSERT_TRUE(test::keyIntoCell(*g, 0, c.key, entry));
        else if (g->column(g->columnByKey(c.key)).editor == grid::Editor::Combo)
            ASSERT_EQ(g->pasteText(entry, 0, g->columnByKey(c.key)), 1);
        else
            ASSERT_TRUE(test::pasteIntoCell(*g, 0, c.key, entry));
        seams.messages.clear();
        if (c.how == Keyed) {
            EXPECT_EQ(g->text(0, c.key), c.kept);  // plain digits in the cell
        }
        EXPECT_EQ(e.SaveDefinition(), c.kept != nullptr);
        if (c.kept) {
            EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
            EXPECT_EQ(stored(c.key), c.kept);
            continue;
        }
        EXPECT_EQ(seams.messages.texts(), QStringList{c.refusal});
        EXPECT_EQ(e.tabs()->currentIndex(), 1);
        EXPECT_EQ(g->currentColumn(), g->columnByKey(c.key));
        EXPECT_EQ(stored(c.key), before);
        g->setValue(0, c.key, shown);  // the next entry starts from a cell that reads
    }
}

// A column is held to the stored row it was read from, wherever the user
// drags it: an expression stored beyond its column (by an older version)
// goes back as it was; the same text in a column added where the stored
// one stood is refused and nothing is written.
TEST_P(DefinitionEditor, AColumnKeepsTheStoredRowItWasReadFrom)
{
    groupRights("1");
    test::widenColumn(db(), "sys_Template_Col", "Col_Field", 300);
    ASSERT_FALSE(HasFatalFailure());
    const QString field = "C.Company_ID || '" + QString(240, QLatin1Char('x')) + "'";
    const auto stored = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT Col_Key, Col_Field FROM sys_Template_Col WHERE Program_ID='Company' ORDER BY Col",
                                {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + "|" + rs.text(i, 1);
        return out;
    };

    // The first column, dragged to the end.
    ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field=? WHERE Program_ID='Company' AND Col=1", {field}));
    QStringList expected = stored();
    expected.move(0, expected.size() - 1);
    {
        TemplateEditDialog e(RecordRequest::edit("Company"));
        grid::Grid* g = e.columnGrid();
        const int last = g->rowCount() - 1;
        g->moveRow(0, last);
        emit g->rowMoved(0, last);
        EXPECT_EQ(g->text(last, "Col"), QString::number(last + 1));
        EXPECT_EQ(g->text(last, "Col_Key"), "Company_ID");
        seams.messages.clear();
        EXPECT_TRUE(e.SaveDefinition());
        EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
        // Moved back in the same window and saved again: compared where the
        // first save put it.
        g->moveRow(last, 0);
        emit g->rowMoved(last, 0);
        seams.messages.clear();
        EXPECT_TRUE(e.SaveDefinition());
        EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
        g->moveRow(0, last);
        emit g->rowMoved(0, last);
        EXPECT_TRUE(e.SaveDefinition());
    }
    EXPECT_EQ(stored(), expected);

    // The last column with the long text taken away, and a new one added in
    // its place with the same text.
    ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field=? WHERE Program_ID='Company' AND "
                          "Col=(SELECT MAX(Col) FROM sys_Template_Col WHERE Program_ID='Company')",
                          {field}));
    expected = stored();
    {
        TemplateEditDialog e(RecordRequest::edit("Company"));
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        grid::Grid* g = e.columnGrid();
        const int n = g->rowCount();
        for (int count : {n - 1, n}) {
            e.combo(1)->setFocus();
            e.combo(1)->setCurrentText(QString::number(count));
            e.field(1)->setFocus();  // leaving the count applies it
        }
        ASSERT_EQ(g->rowCount(), n);
        EXPECT_TRUE(g->text(n - 1, "Col_Key").isEmpty());
        g->setValue(n - 1, "Col_Text", "新列");
        g->setValue(n - 1, "Col_Key", "Company_ID");
        g->setValue(n - 1, "Col_Field", field);
        seams.messages.clear();
        EXPECT_FALSE(e.SaveDefinition());
        EXPECT_EQ(seams.messages.texts(), QStringList{"列表达式不能超过200个字符!"});
    }
    EXPECT_EQ(stored(), expected);
}

// A filter is held to the stored row it was read from, whatever the user
// does with its row: dragged to the end with its field changed, its
// drop-down statement stored beyond its column (by an older version) goes
// back as it was; dragged back, a second save from the same window compares
// it where the first one wrote it; a filter added with its field and
// statement is refused naming the field, also once the stored one is
// deleted, and nothing is written.
TEST_P(DefinitionEditor, AFilterKeepsTheStoredRowItWasReadFrom)
{
    groupRights("1");
    test::widenColumn(db(), "sys_Filter", "Combo_SQL", 2100);
    ASSERT_FALSE(HasFatalFailure());
    const QString combo = "Select Company_ID From m_Company Where Company_ID <> '" + QString(2000, QLatin1Char('x')) + "'";
    const QString size = QString::number(combo.size());
    ASSERT_TRUE(db().exec("UPDATE sys_Filter SET Combo_SQL=? WHERE Program_ID='Company' AND \"row\"=1", {combo}));
    const auto stored = [&] {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT \"row\", Field_ID, Combo_SQL FROM sys_Filter WHERE Program_ID='Company' "
                                "ORDER BY \"row\"", {}, rs));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out << rs.text(i, 0) + "|" + rs.text(i, 1) + "|" + QString::number(rs.text(i, 2).size());
        return out;
    };
    const QString field = "C.Company_ID || ''";

    TemplateEditDialog e(RecordRequest::edit("Company"));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.tabs()->setCurrentIndex(2);
    grid::Grid* g = e.filterGrid();
    ASSERT_EQ(g->rowCount(), 3);
    ASSERT_EQ(g->text(0, "Field_ID"), "C.Company_ID");
    g->moveRow(0, 2);
    emit g->rowMoved(0, 2);
    g->setValue(2, "Field_ID", field);
    seams.messages.clear();
    EXPECT_TRUE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_EQ(stored(), (QStringList{"1|C.Company_Name|0", "2|C.Is_Active|0", "3|" + field + "|" + size}));

    g->moveRow(2, 0);
    emit g->rowMoved(2, 0);
    seams.messages.clear();
    EXPECT_TRUE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    const QStringList saved{"1|" + field + "|" + size, "2|C.Company_Name|0", "3|C.Is_Active|0"};
    EXPECT_EQ(stored(), saved);

    QTest::mouseClick(e.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(g->rowCount(), 4);
    const std::pair<const char*, QString> cells[] = {
        {"Field_ID", field}, {"Field_Name", "新条件"}, {"Field_Type", "STRING"}, {"Combo_SQL", combo}};
    for (const auto& [key, value] : cells)
        g->setValue(3, key, value);
    seams.messages.clear();
    EXPECT_FALSE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.texts(), QStringList{"下拉框SQL语句不能超过2000个字符!"});
    EXPECT_EQ(stored(), saved);

    g->setCurrentCell(0, g->columnByKey("Field_ID"));
    seams.messages.answers = {ui::Answer::Yes};
    QTest::mouseClick(e.findChild<QPushButton*>("cmdDelete"), Qt::LeftButton);
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->text(2, "Combo_SQL"), combo);
    seams.messages.clear();
    EXPECT_FALSE(e.SaveDefinition());
    EXPECT_EQ(seams.messages.texts(), QStringList{"下拉框SQL语句不能超过2000个字符!"});
    EXPECT_EQ(stored(), saved);
}

TEST_P(DefinitionEditor, ReadOnlyWithoutChangeOnGroupsAndColumnCountLimits)
{
    groupRights("0");
    TemplateEditDialog e(RecordRequest::edit("Company"));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_TRUE(e.isReadOnly());
    EXPECT_TRUE(e.findChild<QPushButton*>("cmdOk")->isHidden());
    EXPECT_EQ(e.findChild<QPushButton*>("cmdCancel")->text(), "关闭");

    const int rows = e.columnGrid()->rowCount();
    const QString before = e.combo(1)->currentText();
    for (const char* typed : {"0", "51"}) {
        e.combo(1)->setFocus();
        e.combo(1)->setCurrentText(typed);
        e.field(1)->setFocus();
        EXPECT_EQ(e.combo(1)->currentText(), before);
        EXPECT_EQ(e.columnGrid()->rowCount(), rows);
    }
    e.combo(1)->setFocus();
    e.combo(1)->setCurrentText("35");
    e.field(1)->setFocus();
    EXPECT_EQ(e.columnGrid()->rowCount(), 35);
    EXPECT_EQ(e.columnGrid()->text(34, "Col"), "35");

    // Edits in a read-only editor close without a question and write nothing.
    e.field(1)->setText("改过");
    e.reject();
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(db().scalar("SELECT Program_Name FROM sys_Template WHERE Program_ID='Company'").toString(), "公司信息");
}

// A cell opened on an expression an older version stored beyond its column
// shows it whole and hands it on whole while it is unchanged, so 确定 writes
// it back as it was. The user may shorten it, or change it within its
// stored length; a changed text still beyond the column reaches the store,
// which refuses it naming the field. A text typed into a cell that held
// none so long stops at the column, as before. 确定 saves the definition
// with its name changed.
TEST_P(DefinitionEditor, ACellOpenedOnAStoredTextKeepsItWhole)
{
    groupRights("1");
    test::widenColumn(db(), "sys_Template_Col", "Col_Field", 300);
    ASSERT_FALSE(HasFatalFailure());
    const QString field = "C.Company_ID || '" + QString(232, QLatin1Char('x')) + "'";
    ASSERT_EQ(field.size(), 250);
    const QString fresh = QString(250, QLatin1Char('y'));
    const auto stored = [&](int col) {
        return db().scalar("SELECT Col_Field FROM sys_Template_Col WHERE Program_ID='Company' AND Col=?", {col})
            .toString();
    };
    const QString second = stored(2);
    ASSERT_LT(second.size(), 200);
    // Keys pressed in the open cell, then characters typed.
    const auto keys = [](std::vector<Qt::Key> pressed, QString typed) {
        return [pressed, typed](QLineEdit* box) {
            for (Qt::Key k : pressed)
                QTest::keyClick(box, k);
            QTest::keyClicks(box, typed);
        };
    };
    const auto over = [&](QLineEdit* box) {
        box->selectAll();
        QTest::keyClicks(box, fresh);
    };
    std::vector<Qt::Key> shorten(61, Qt::Key_Backspace);
    shorten.insert(shorten.begin(), Qt::Key_End);
    const QString changedAt220 = QString(field).replace(220, 1, QLatin1Char('z'));
    const QString tooLong = "列表达式不能超过200个字符!";
    const struct {
        const char* what;
        int row;                               // 0 holds the long expression
        std::function<void(QLineEdit*)> edit;  // once the cell is open
        Qt::Key close;
        QString held;     // what the cell then holds
        QString refusal;  // empty: 确定 saves
    } cases[] = {
        {"Enter without a change", 0, keys({}, ""), Qt::Key_Return, field, {}},
        {"Escape", 0, keys({}, ""), Qt::Key_Escape, field, {}},
        {"a key that types nothing", 0, keys({Qt::Key_Home}, ""), Qt::Key_Return, field, {}},
        {"one more character at the end", 0, keys({Qt::Key_End}, "z"), Qt::Key_Return, field, {}},
        {"a character changed after the 200th", 0,
         [](QLineEdit* box) {
             box->setCursorPosition(220);
             QTest::keyClick(box, Qt::Key_Delete);
             QTest::keyClicks(box, "z");
         },
         Qt::Key_Return, changedAt220, tooLong},
        {"typed over, beyond the column", 0, over, Qt::Key_Return, fresh, tooLong},
        {"shortened within the column", 0, keys(shorten, "'"), Qt::Key_Return, field.left(189) + "'", {}},
        {"a short one typed over, beyond the column", 1, over, Qt::Key_Return, fresh.left(200), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field=? WHERE Program_ID='Company' AND Col=1", {field}));
        ASSERT_TRUE(db().exec("UPDATE sys_Template_Col SET Col_Field=? WHERE Program_ID='Company' AND Col=2", {second}));
        ASSERT_TRUE(db().exec("UPDATE sys_Template SET Program_Name='公司信息' WHERE Program_ID='Company'"));
        const QString before = stored(c.row + 1);
        TemplateEditDialog e(RecordRequest::edit("Company"));
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        e.tabs()->setCurrentIndex(1);
        grid::Grid* g = e.columnGrid();
        QLineEdit* box = test::openCell(*g, c.row, "Col_Field");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), before);  // shown whole
        c.edit(box);
        QTest::keyClick(box, c.close);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->text(c.row, "Col_Field"), c.held);

        // Something else changed, so that 确定 saves the definition.
        e.field(1)->setText("公司一览");
        seams.messages.clear();
        e.findChild<QPushButton*>("cmdOk")->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
            EXPECT_EQ(stored(c.row + 1), c.held);
        } else {
            EXPECT_EQ(seams.messages.texts(), QStringList{c.refusal});
            EXPECT_EQ(stored(c.row + 1), before);
        }
        EXPECT_EQ(stored(1), c.row == 0 && c.refusal.isEmpty() ? c.held : field);
    }
}
