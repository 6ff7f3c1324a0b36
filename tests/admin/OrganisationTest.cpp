/*
 * Drives the organisation admin screens (company, department, market and product dialogs and the
 * three-level media type window) against a test database that may be Postgres or SQLite. Each test
 * seeds rows with plain SQL, works a dialog as a user would or calls a store directly, and then
 * checks three things: the message boxes captured by the test seams, the dialog's focus and
 * visibility, and the rows and Log entries written. Stores are called directly where a rule must
 * hold for every caller and not only for the dialog. The fixture's session fields feed
 * UserContext::fromSession and the user columns that saves stamp.
 */
#include "admin/AdminUi.h"
#include "admin/CompanyDialog.h"
#include "admin/DeptDialog.h"
#include "admin/data/KeyDraw.h"
#include "admin/MarketDialog.h"
#include "admin/MediaTypeWindow.h"
#include "admin/ProductDialog.h"
#include "admin/data/CompanyStore.h"
#include "admin/data/DeptStore.h"
#include "admin/data/MarketStore.h"
#include "admin/data/ProductStore.h"
#include "lists/ListHooks.h"
#include "lists/TemplateList.h"
#include "platform/database/KeyAllocator.h"
#include "platform/grid/Grid.h"
#include "support/LockWait.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "support/TextWidths.h"
#include "support/UserTyping.h"

#include <QAccessible>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace k7;
using namespace k7::admin;

namespace {

// Encodes a 4x3 image filled with one colour as PNG in memory; the logo tests expect these exact
// bytes back from IconFile, so the image must not be re-encoded on save.
QByteArray pngBytes(QColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes the bytes to the named file in the temporary directory and returns its full path; the
// extension is free, so a PNG may carry a .jpg name.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

// Fixture shared by every test here; the tests read everything they check through db(), session()
// and the captured seams.
class Organisation : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the session fields below are then set on top of it for every
        // test.
        test::DbTest::SetUp();
        session().strUserID = "me";
        session().strGroupID = "G";
        session().strToday = "20261214";
        session().intKeyUseUpper = 0;
        session().blnAllMarkets = true;
        session().blnAllClients = true;
    }
    // text and count run one scalar query with positional parameters; a NULL result reads as an
    // empty string or as 0 through QVariant's conversions.
    QString text(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toString(); }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }
    // Texts of every message box shown since the last seams.messages.clear(), in the order they
    // appeared.
    QStringList shown() const { return seams.messages.texts(); }
};
K7_DB_TEST_SUITE(Organisation);

// Refusals come one at a time in a fixed order: blank key, blank name, duplicate key. Each keeps
// the dialog open with focus on the offending box.
TEST_P(Organisation, CompanyChecksInOrderAndKeepsItsKeyAsTyped)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲')"));
    struct Case { const char* id; const char* name; const char* message; const char* focus; };
    // A key of blanks only counts as empty, yet a key with text keeps its blanks (tested below),
    // so the emptiness check and the stored key treat blanks differently.
    const Case cases[] = {
        {"   ", "乙", "公司代号不能不空!", "txtField_0"},
        {"C2", "  ", "公司名称不能为空!", "txtField_2"},
        {"C1", "乙", "公司代号已经存在!", "txtField_0"},
    };
    for (const Case& c : cases) {
        seams.messages.clear();
        // A fresh dialog per case, so one case's typed values cannot reach the next.
        CompanyDialog d(RecordRequest::newRecord());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.field(0)->setText(QString::fromUtf8(c.id));
        d.field(2)->setText(QString::fromUtf8(c.name));
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.id;
        EXPECT_EQ(seams.messages.shown.back().title, "公司信息");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.message;
        EXPECT_TRUE(d.isVisible());
    }
    // Three refusals wrote nothing: only the seeded C1 remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 1);

    // The key keeps its blanks: " C1 " is not C1, and the log row and the key
    // handed back carry it the same way; the other texts are trimmed.
    for (const char* id : {" C1 ", " C2"}) {
        seams.messages.clear();
        CompanyDialog d(RecordRequest::newRecord());
        d.field(0)->setText(QString::fromUtf8(id));
        d.field(2)->setText("  乙公司 ");
        d.field(4)->setText("O'Neil 路 ");
        d.okButton()->click();
        EXPECT_EQ(shown(), QStringList{"修改保存成功!"}) << id;
        // The key handed back to the caller carries the blanks exactly as typed, so a list can
        // reselect the padded row.
        EXPECT_EQ(d.recordResult().savedKey, QString::fromUtf8(id));
        EXPECT_EQ(text("SELECT Company_Name FROM m_Company WHERE Company_ID = ?", {QString::fromUtf8(id)}), "乙公司");
        EXPECT_EQ(text("SELECT Add_Register FROM m_Company WHERE Company_ID = ?", {QString::fromUtf8(id)}), "O'Neil 路");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Company' AND Action_Name = '新增' AND "
                        + Dialect::quote("Key") + " = ?",
                        {QString::fromUtf8(id)}),
                  1);
    }
    // Only the seeded C1 matches: " C1 " and " C2" are distinct keys and were stored beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company WHERE Company_ID IN ('C1', 'C2')"), 1);
    // The log description joins the dialog's title with the trimmed name, not the typed one.
    EXPECT_EQ(text("SELECT Description FROM Log WHERE Program_ID = 'Company' AND Action_Name = '新增' AND "
                   + Dialect::quote("Key") + " = ' C2'"),
              "公司信息 [乙公司]");

    // A company stored with blanks opens and saves under the same key.
    CompanyDialog edit(RecordRequest::edit(" C1 "));
    EXPECT_EQ(edit.field(2)->text(), "乙公司");
    edit.field(3)->setText("Yi");
    edit.okButton()->click();
    EXPECT_EQ(text("SELECT English_Name FROM m_Company WHERE Company_ID = ' C1 '"), "Yi");
    // The unpadded C1 keeps a NULL or empty English name, which COALESCE reads as "": the edit
    // went only to " C1 ".
    EXPECT_EQ(text("SELECT COALESCE(English_Name, '') FROM m_Company WHERE Company_ID = 'C1'"), "");
}

// A box may take fewer characters than its column: a longer stored text
// is shown whole, edited within its length and saved whole.
TEST_P(Organisation, AStoredTextLongerThanItsBoxIsKeptWhole)
{
    // 60 characters, more than the name box takes, so the box starts above its own limit.
    const QString name(60, QChar(u'甲'));
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', ?)", {name}));
    CompanyDialog d(RecordRequest::edit("C1"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QLineEdit* box = d.field(2);
    EXPECT_EQ(box->text(), name);
    box->setFocus();
    // At the end of a box already past its limit, typed keys are dropped rather than cutting the
    // stored text.
    box->end(false);
    QTest::keyClicks(box, "x");
    EXPECT_EQ(box->text(), name) << "no longer than it was given";
    // Backspace takes the text to 59; inserting one character brings it back to 60, so the save
    // writes 59 original characters plus the new one.
    QTest::keyClick(box, Qt::Key_Backspace);
    box->insert(QStringLiteral("乙"));  // as an input method commits it
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible()) << shown().join('|').toStdString();
    EXPECT_EQ(text("SELECT Company_Name FROM m_Company WHERE Company_ID = 'C1'"), name.chopped(1) + QStringLiteral("乙"));
}

// Rows hold texts an older version stored beyond what their columns take
// today. Saved with another change each goes back as it was; typed anew,
// such a text is refused naming its field and nothing is written.
TEST_P(Organisation, TextsTheUserDidNotChangeAreSavedBackAsTheyWere)
{
    // 120 characters; the columns below are widened to 300 so rows can hold texts beyond the
    // limits the stores check today (company name 100, department remark 200, market and product
    // remarks 50).
    const QString longer(120, QChar(u'长'));
    for (const auto& [table, column] : {std::pair{"m_Company", "Company_Name"}, std::pair{"m_Dept", "Remark"},
                                        std::pair{"m_Market", "Remark"}, std::pair{"m_Product", "Remark"}})
        test::widenColumn(db(), table, column, 300);
    // widenColumn asserts inside a helper, and gtest returns only from that helper on a fatal
    // failure, so the test must stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', ?)", {longer + longer}));
    // 250 characters against the 200 the department remark allows.
    ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name, Remark) VALUES ('D1', '销售部', ?)",
                          {longer + longer + longer.left(10)}));
    ASSERT_TRUE(db().exec("INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Remark) VALUES ('M1', '北京', '城市', ?)",
                          {longer}));
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (1, '甲客户')"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Product (Product_ID, Client_ID, Product_Name, Remark) VALUES (6, 1, '饼干', ?)",
                          {longer}));
    const UserContext me = UserContext::fromSession(session());
    using Refusal = std::pair<QString, QString>;
    // Turns a save result into an empty pair on success, or into the refused field and message;
    // comparing with Refusal() therefore means the save was accepted.
    const auto told = [](const auto& saved) { return saved ? Refusal{} : Refusal{saved.error().field, saved.error().text}; };
    // Each helper loads the stored row, applies one change and saves it through a store built for
    // that call, so every case starts from what is in the table.
    const auto company = [&](const std::function<void(Company&)>& change) {
        const CompanyStore store(db(), me);
        Company c = store.load("C1").value();
        change(c);
        return told(store.save(c, false, std::nullopt));
    };
    const auto dept = [&](const std::function<void(Dept&)>& change) {
        const DeptStore store(db(), me);
        Dept d = store.load("D1").value();
        change(d);
        return told(store.save(d, false));
    };
    const auto market = [&](const std::function<void(Market&)>& change) {
        const MarketStore store(db(), me);
        Market m = store.load("M1").value();
        change(m);
        return told(store.save(m, false));
    };
    const auto product = [&](const std::function<void(Product&)>& change) {
        const ProductStore store(db(), me);
        Product p = store.load("6").value();
        change(p);
        return told(store.save(p));
    };
    // untouched changes some other field of a row holding an over-long text; retyped sets the long
    // field one past its limit; kept reads both columns back joined by '/'.
    struct Case {
        std::function<Refusal()> untouched, retyped;
        const char* kept;
        QString keptValue;
        Refusal refusal;
    };
    const Case cases[] = {
        {[&] { return company([](Company& c) { c.tel = "010-1"; }); },
         [&] { return company([](Company& c) { c.name = QString(101, QChar(u'新')); }); },
         "SELECT Company_Name || '/' || Tel FROM m_Company", longer + longer + "/010-1",
         {"Company_Name", "中文名称不能超过100个字符!"}},
        {[&] { return dept([](Dept& d) { d.name = "市场部"; }); },
         [&] { return dept([](Dept& d) { d.remark = QString(201, QChar(u'新')); }); },
         "SELECT Remark || '/' || Dept_Name FROM m_Dept", longer + longer + longer.left(10) + "/市场部",
         {"Remark", "工作描述不能超过200个字符!"}},
        {[&] { return market([](Market& m) { m.englishName = "Beijing"; }); },
         [&] { return market([](Market& m) { m.remark = QString(51, QChar(u'新')); }); },
         "SELECT Remark || '/' || English_Name FROM m_Market", longer + "/Beijing", {"Remark", "备注不能超过50个字符!"}},
        {[&] { return product([](Product& p) { p.tel = "020-2"; }); },
         [&] { return product([](Product& p) { p.remark = QString(51, QChar(u'新')); }); },
         "SELECT Remark || '/' || Tel FROM m_Product", longer + "/020-2", {"Remark", "备注不能超过50个字符!"}},
    };
    // For each table the untouched save must succeed and write its other change while the long
    // text stays whole. The retyped save must then be refused naming the field, and the same query
    // shows nothing changed. Example: a company name of 240 characters survives a phone change,
    // while a new 101-character name is refused against the limit of 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        EXPECT_EQ(c.untouched(), Refusal());
        EXPECT_EQ(text(c.kept), c.keptValue);
        EXPECT_EQ(c.retyped(), c.refusal);
        EXPECT_EQ(text(c.kept), c.keptValue);
    }
}

TEST_P(Organisation, CompanyLogosComeFromTheirContent)
{
    QTemporaryDir dir;
    const QByteArray red = pngBytes(Qt::red);
    const QString logo = writeFile(dir, "logo.jpg", red);  // the name lies; the content decides
    const QString text_ = writeFile(dir, "notes.jpg", "just text");

    CompanyDialog d(RecordRequest::newRecord());
    d.show();
    // Continuous add keeps the dialog open after each save, so one dialog adds both L1 and L2.
    d.continuousBox()->setChecked(true);
    // seams.files.files is what the file picker returns to the next changeLogoButton click.
    seams.files.files = {text_};
    d.changeLogoButton()->click();
    // The text file is refused by its content despite its .jpg name, and the dialog does not turn
    // dirty.
    EXPECT_EQ(shown(), QStringList{"所选文件不是图片!"});
    EXPECT_FALSE(d.isChanged());
    seams.files.files = {logo};
    d.changeLogoButton()->click();
    EXPECT_TRUE(d.isChanged());
    EXPECT_FALSE(d.logo()->pixmap().isNull());
    // Two companies in a row; the logo chosen for the first goes with both.
    for (const char* id : {"L1", "L2"}) {
        d.field(0)->setText(id);
        d.field(2)->setText(QString("公司") + id);
        d.okButton()->click();
    }
    // Still open because of continuous add; savedKey names the last company saved.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.recordResult().savedKey, "L2");
    for (const char* id : {"L1", "L2"}) {
        Recordset rs;
        ASSERT_TRUE(db().select("SELECT IconFileType, IconFile FROM m_Company WHERE Company_ID = ?", {id}, rs));
        // The stored type follows the PNG content, not the .jpg name the file was given.
        EXPECT_EQ(rs.text(0, 0), ".png") << id;
        EXPECT_EQ(rs.value(0, 1).toByteArray(), red) << id;
    }

    // Opened again the logo shows; an edit that leaves it alone keeps it; removing empties it.
    CompanyDialog edit(RecordRequest::edit("L1"));
    EXPECT_FALSE(edit.logo()->pixmap().isNull());
    EXPECT_FALSE(edit.isChanged());
    edit.field(3)->setText("Red Ltd");
    edit.okButton()->click();
    EXPECT_EQ(db().scalar("SELECT IconFile FROM m_Company WHERE Company_ID = 'L1'").toByteArray(), red);
    CompanyDialog again(RecordRequest::edit("L1"));
    again.clearLogoButton()->click();
    EXPECT_TRUE(again.logo()->pixmap().isNull());
    again.okButton()->click();
    EXPECT_EQ(text("SELECT IconFileType FROM m_Company WHERE Company_ID = 'L1'"), "");
    EXPECT_TRUE(db().scalar("SELECT IconFile FROM m_Company WHERE Company_ID = 'L1'").toByteArray().isEmpty());
    // Two edits of L1, the rename and the logo removal, each leave one edit row in the log.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Company' AND Action_Name = '编辑'"), 2);

    // A chosen file removed before the save fails it: nothing written, the dialog dirty.
    CompanyDialog gone(RecordRequest::edit("L2"));
    const QString blue = writeFile(dir, "blue.png", pngBytes(Qt::blue));
    seams.files.files = {blue};
    gone.changeLogoButton()->click();
    // The file goes away after it was chosen but before the save; the save fails, so the file is
    // read at save time.
    QFile::remove(blue);
    seams.messages.clear();
    gone.okButton()->click();
    // Exactly one message is shown; its text is not pinned here, only that the save stopped.
    EXPECT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_TRUE(gone.isChanged());
    // L2 keeps the red logo from its first save.
    EXPECT_EQ(db().scalar("SELECT IconFile FROM m_Company WHERE Company_ID = 'L2'").toByteArray(), red);
}

TEST_P(Organisation, ACompanyDeletedMeanwhileIsNotWrittenAgain)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲')"));
    CompanyDialog d(RecordRequest::edit("C1"));
    // On edit the key box is read-only, so the row can only be saved under the key it was opened
    // with.
    EXPECT_TRUE(d.field(0)->isReadOnly());
    d.field(2)->setText("甲方");
    // The row vanishes while the dialog is open; the save must not insert it again.
    ASSERT_TRUE(db().exec("DELETE FROM m_Company"));
    seams.messages.clear();
    d.okButton()->click();
    EXPECT_EQ(shown(), QStringList{"数据已被删除,请重新查询!"});
    // The dialog stays dirty, so the user's edit is still there after the refusal.
    EXPECT_TRUE(d.isChanged());
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Company"), 0);
}

TEST_P(Organisation, DepartmentsLockTheParentOfAParentAndKeepMissingKeys)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲')"));
    // D2 sits under D1; D3 points at company C9 and parent GONE, neither of which exists.
    ASSERT_TRUE(db().exec("INSERT INTO m_Dept (Dept_ID, Dept_Name, Company_ID, Parent_Dept) VALUES "
                          "('D1', '总部', 'C1', ''), ('D2', '销售', 'C1', 'D1'), ('D3', '财务', 'C9', 'GONE')"));
    {
        DeptDialog d(RecordRequest::edit("D1"));
        // D1 has the sub-department D2, so its parent list is disabled and holds only the blank
        // entry.
        EXPECT_FALSE(d.parentList()->isEnabled());
        EXPECT_EQ(d.parentList()->count(), 1);  // the blank entry: D1 is top-level
        d.nameBox()->setText("总部2");
        d.okButton()->click();
    }
    {
        // A department with sub-departments keeps its parent even if a caller tries to change it.
        ASSERT_TRUE(db().exec("UPDATE m_Dept SET Parent_Dept = 'D3' WHERE Dept_ID = 'D1'"));
        DeptStore store(db(), UserContext::fromSession(session()));
        auto saved = store.save(Dept{"D1", "总部", "C1", "", ""}, false);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(text("SELECT Parent_Dept FROM m_Dept WHERE Dept_ID = 'D1'"), "D3");
        // Restores D1 to top level for the blocks that follow.
        ASSERT_TRUE(db().exec("UPDATE m_Dept SET Parent_Dept = '' WHERE Dept_ID = 'D1'"));
    }
    {
        // Without sub-departments: every other department, never itself.
        DeptDialog d(RecordRequest::edit("D2"));
        EXPECT_TRUE(d.parentList()->isEnabled());
        // D2 is not offered as its own parent, and its stored parent D1 is preselected.
        EXPECT_EQ(d.parentList()->findData("D2"), -1);
        EXPECT_EQ(d.parentList()->currentData().toString(), "D1");
    }
    {
        // A stored company and parent that are gone show as missing and are saved back.
        DeptDialog d(RecordRequest::edit("D3"));
        // Keys that no longer exist show through missingText and are written back unchanged
        // instead of being cleared.
        EXPECT_EQ(d.companyList()->currentText(), DeptDialog::missingText("C9"));
        EXPECT_EQ(d.parentList()->currentText(), DeptDialog::missingText("GONE"));
        // A paste of 60 characters is cut to the remark box's 50.
        d.remarkBox()->insertPlainText(QString(60, QChar('x')));  // as a paste
        EXPECT_EQ(d.remarkBox()->toPlainText().size(), 50);
        d.okButton()->click();
        EXPECT_EQ(text("SELECT Company_ID || '/' || Parent_Dept FROM m_Dept WHERE Dept_ID = 'D3'"), "C9/GONE");
    }
    {
        // New: checks in order, key trimmed, lists kept for the next one.
        DeptDialog d(RecordRequest::newRecord());
        d.continuousBox()->setChecked(true);
        // The third case shows that department keys are trimmed before the duplicate check: " D2"
        // clashes with D2.
        const struct { const char* id; const char* name; const char* message; } cases[] = {
            {" ", "x", "部门代号不能不空!"}, {"D4", " ", "部门名称不能为空!"}, {" D2", "x", "部门代号已经存在!"}};
        for (const auto& c : cases) {
            seams.messages.clear();
            d.idBox()->setText(c.id);
            d.nameBox()->setText(c.name);
            d.okButton()->click();
            EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)});
        }
        // Company and parent are chosen once; continuous add keeps both lists for the second save.
        d.companyList()->setCurrentIndex(d.companyList()->findData("C1"));
        d.parentList()->setCurrentIndex(d.parentList()->findData("D1"));
        // " D4 " is stored as D4: the count below finds it under the trimmed key.
        for (const char* id : {" D4 ", "D5"}) {
            d.idBox()->setText(id);
            d.nameBox()->setText("组");
            d.okButton()->click();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM m_Dept WHERE Dept_ID IN ('D4', 'D5') AND Company_ID = 'C1' "
                        "AND Parent_Dept = 'D1'"),
                  2);
        EXPECT_EQ(d.recordResult().savedKey, "D5");
    }
}

// A market's code is its parent's code followed by three digits for its place among the parent's
// children, Level counts from 1 at the top, and Is_End is 1 for a market with no children.
TEST_P(Organisation, MarketCodesLevelsAndLeafFlags)
{
    ASSERT_TRUE(db().exec("INSERT INTO t_Market_Type (Market_Type) VALUES ('省')"));
    MarketStore store(db(), UserContext::fromSession(session()));
    auto add = [&](const QString& id, const QString& parent) {
        Market m;
        m.id = id;
        m.name = id + "市";
        m.type = "省";
        m.parentId = parent;
        auto r = store.save(m, true);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text.toStdString());
    };
    auto codeOf = [&](const QString& id) {
        // Code, Level and Is_End are read back as one "code/level/leaf" string; Level goes through
        // Dialect::quote because of its name.
        return text(QString("SELECT Code || '/' || CAST(%1 AS VARCHAR(5)) || '/' || CAST(Is_End AS VARCHAR(5)) "
                            "FROM m_Market WHERE Market_ID = ?").arg(Dialect::quote("Level")),
                    {id});
    };
    add("A", "");
    add("B", "");
    add("A1", "A");
    add("B1", "B");
    add("B2", "B");
    add("B3", "B");
    EXPECT_EQ(codeOf("A"), "001/1/0");
    // B is the second top-level market, so its code is 002; with children it is not a leaf.
    EXPECT_EQ(codeOf("B"), "002/1/0");
    EXPECT_EQ(codeOf("A1"), "001001/2/1");
    // B3 is B's third child: 002 plus 003, level 2, a leaf.
    EXPECT_EQ(codeOf("B3"), "002003/2/1");

    // Moving A's only child under B: a new code under B, A becomes a leaf.
    MarketDialog d(RecordRequest::edit("A1"));
    // A1 has no children, so its parent chooser is enabled.
    EXPECT_TRUE(d.helpButton(0)->isEnabled());
    d.chooseParent("B", "B市");
    d.okButton()->click();
    EXPECT_EQ(shown().back(), "修改保存成功!");
    // B already has three children, so A1 moved under it becomes 002004.
    EXPECT_EQ(codeOf("A1"), "002004/2/1");
    // A lost its only child and its leaf flag turns back to 1.
    EXPECT_EQ(codeOf("A"), "001/1/1");
    EXPECT_EQ(text("SELECT Modify_User FROM m_Market WHERE Market_ID = 'A1'"), "me");

    // A market with children keeps its parent box locked; an edit keeps its code.
    MarketDialog parent(RecordRequest::edit("B"));
    // B has children: the parent chooser and the parent box are both locked.
    EXPECT_FALSE(parent.helpButton(0)->isEnabled());
    EXPECT_FALSE(parent.field(4)->isEnabled());
    parent.field(8)->setText("备注");
    parent.okButton()->click();
    // An edit that does not move the market keeps its code.
    EXPECT_EQ(codeOf("B"), "002/1/0");
    // The store holds the same rule for any caller: B stays at the top.
    Market moved = *store.load("B");
    moved.parentId = "A";
    ASSERT_TRUE(store.save(moved, false).ok());
    EXPECT_EQ(text("SELECT Parent_Market FROM m_Market WHERE Market_ID = 'B'"), "");
    EXPECT_EQ(codeOf("B"), "002/1/0");

    // New with the list's current market as hint: children of it, one after the other.
    MarketDialog fresh(RecordRequest::newRecord("A"));
    EXPECT_EQ(fresh.field(4)->text(), "A市");
    fresh.continuousBox()->setChecked(true);
    for (const char* id : {"A2", "A3"}) {
        fresh.field(0)->setText(id);
        fresh.field(1)->setText("子");
        fresh.chooseType("省");
        fresh.okButton()->click();
        EXPECT_EQ(fresh.field(4)->text(), "A市");  // the parent stays
        EXPECT_TRUE(fresh.field(0)->text().isEmpty());
    }
    // A1 has moved away, so A's children are numbered again from 001001.
    EXPECT_EQ(codeOf("A2"), "001001/2/1");
    EXPECT_EQ(codeOf("A3"), "001002/2/1");
    EXPECT_EQ(codeOf("A"), "001/1/0");

    // Store-level refusals without the dialog; the last case shows market keys are trimmed for the
    // duplicate check, so " A " clashes with A.
    const struct { const char* id; const char* name; const char* type; const char* message; } cases[] = {
        {" ", "x", "省", "市场代号不能不空!"},
        {"N", " ", "省", "中文名称不能为空!"},
        {"N", "x", "", "市场类型不能为空!"},
        {" A ", "x", "省", "市场代号已经存在!"},
    };
    for (const auto& c : cases) {
        Market m;
        m.id = c.id;
        m.name = c.name;
        m.type = c.type;
        auto r = store.save(m, true);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text, QString::fromUtf8(c.message));
    }
}

// The save writes several statements; the test makes the last one fail and expects none of them to
// remain.
TEST_P(Organisation, AMarketSaveFailingOnItsLastStatementWritesNothing)
{
    ASSERT_TRUE(db().exec("INSERT INTO t_Market_Type (Market_Type) VALUES ('省')"));
    // The leaf-flag update, the last statement of every save, is refused.
    if (db().driver() == DbDriver::Postgres) {
        ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_leaf() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.Is_End <> OLD.Is_End THEN RAISE EXCEPTION 'leaf refused'; END IF; "
                              "RETURN NEW; END $$ LANGUAGE plpgsql"));
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_leaf BEFORE UPDATE ON m_Market FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_leaf()"));
    } else {
        // SQLite form of the same refusal: RAISE(ABORT) fails the update that changes Is_End.
        ASSERT_TRUE(db().exec("CREATE TRIGGER refuse_leaf BEFORE UPDATE OF Is_End ON m_Market "
                              "WHEN NEW.Is_End <> OLD.Is_End BEGIN SELECT RAISE(ABORT, 'leaf refused'); END"));
    }
    ASSERT_TRUE(db().exec("INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Code, Is_End) "
                          "VALUES ('A', '甲', '省', '001', 1)"));
    {
        int level = 1;
        // Level is set by its own statement with a bound parameter; the column name goes through
        // Dialect::quote.
        ASSERT_TRUE(db().exec(QString("UPDATE m_Market SET %1 = ?").arg(Dialect::quote("Level")), {level}));
    }
    MarketDialog d(RecordRequest::newRecord("A"));
    d.show();
    d.field(0)->setText("A1");
    d.field(1)->setText("子");
    d.chooseType("省");
    d.okButton()->click();
    // The database's error text reaches the user in a critical box, and the dialog stays open and
    // dirty.
    EXPECT_TRUE(shown().back().contains("leaf refused")) << shown().back().toStdString();
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Critical);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isChanged());
    // Neither the new row nor a log entry remains, so the whole save ran in one transaction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Market"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Program_ID = 'Market'"), 0);
}

TEST_P(Organisation, TwoUsersAddingChildrenOfOneMarketGetDistinctCodes)
{
    if (db().driver() != DbDriver::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    ASSERT_TRUE(db().exec(QString("INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Code, %1) "
                                  "VALUES ('A', '甲', '省', '001', 1)").arg(Dialect::quote("Level"))));
    // This user draws a code and holds the transaction open.
    Transaction tx(db());
    // This transaction takes the m_Market key lock and keeps it until the commit below.
    ASSERT_TRUE(lockKeysOf(db(), "m_Market").ok());
    QString otherCode, otherError;
    // A second connection saves A2 under A from another thread; its result is captured for the
    // checks after join.
    test::SecondConnection other(testDb().settings(), [&](Database& second) {
        Market m;
        m.id = "A2";
        m.name = "乙";
        m.type = "省";
        m.parentId = "A";
        auto r = MarketStore(second, UserContext{}).save(m, true);
        if (r.ok())
            otherCode = second.scalar("SELECT Code FROM m_Market WHERE Market_ID = 'A2'").toString();
        else
            otherError = r.error().text;
    });
    // The other save waits for this transaction's hold on the market codes.
    EXPECT_EQ(other.waitUntilWaitingOnLock(), test::advisoryLock(KeyAllocator::lockKey("m_Market")));
    // While the other save waits, this transaction claims 001001; after the commit the other save
    // must see it and draw 001002, not a second 001001.
    ASSERT_TRUE(db().exec(QString("INSERT INTO m_Market (Market_ID, Market_Name, Market_Type, Parent_Market, Code, %1) "
                                  "VALUES ('A1', '丙', '省', 'A', '001001', 2)").arg(Dialect::quote("Level"))));
    ASSERT_TRUE(tx.commit());
    other.join();
    EXPECT_EQ(other.openError(), "");
    EXPECT_EQ(otherError, "");
    EXPECT_EQ(otherCode, "001002");
}

TEST_P(Organisation, ProductsRefuseADuplicateNameOnInsertButNotOnRename)
{
    ASSERT_TRUE(db().exec("INSERT INTO crm_Client (Client_ID, Client_Name) VALUES (7, '客户七')"));
    // The category key contains '%', and the check below expects it stored and read back exactly
    // as given.
    ASSERT_TRUE(db().exec("INSERT INTO t_Category (Category_ID) VALUES ('饮料%')"));
    ProductDialog d(RecordRequest::newRecord());
    d.continuousBox()->setChecked(true);
    // The padded name is stored trimmed; the first OK is refused only because no client is chosen
    // yet.
    d.field(1)->setText(" 可乐 ");
    d.okButton()->click();
    EXPECT_EQ(shown().back(), "客户不能为空!");
    d.chooseClient(7, "客户七");
    d.chooseCategory("饮料%");
    d.okButton()->click();
    EXPECT_EQ(shown().back(), "修改保存成功!");
    // The saved key is the product's numeric id as text, so queries bind it as a number.
    const QString first = d.recordResult().savedKey;
    EXPECT_EQ(text("SELECT Product_Name FROM m_Product WHERE Product_ID = ?", {first.toLongLong()}), "可乐");
    EXPECT_EQ(text("SELECT Category_ID FROM m_Product WHERE Product_ID = ?", {first.toLongLong()}), "饮料%");
    EXPECT_EQ(text("SELECT " + Dialect::quote("Key") + " FROM Log WHERE Program_ID = 'Product' AND Action_Name = '新增'"),
              first);
    // Continuous add empties the client too: the next one asks for it again.
    EXPECT_TRUE(d.field(8)->text().isEmpty());
    d.field(1)->setText("可乐");
    d.okButton()->click();
    EXPECT_EQ(shown().back(), "客户不能为空!");
    d.chooseClient(7, "客户七");
    d.okButton()->click();
    // Same name and same client on a new product: refused.
    EXPECT_EQ(shown().back(), "产品名称已经存在!");
    d.field(1)->setText("雪碧");
    d.okButton()->click();
    EXPECT_EQ(shown().back(), "修改保存成功!");
    EXPECT_NE(d.recordResult().savedKey, first);

    ProductDialog rename(RecordRequest::edit(d.recordResult().savedKey));
    EXPECT_EQ(rename.field(8)->text(), "客户七");
    // A stored product may take a name in use.
    rename.field(1)->setText(" 可乐");
    // Unchecking Active stores Is_Active as 0, which the count query below reads as a value.
    rename.activeBox()->setChecked(false);
    rename.okButton()->click();
    EXPECT_EQ(shown().back(), "修改保存成功!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Product WHERE Product_Name = '可乐'"), 2);
    // The trimmed rename joins the first product, so two products now share the name.
    EXPECT_EQ(count("SELECT Is_Active FROM m_Product WHERE Product_ID = ?", {d.recordResult().savedKey.toLongLong()}), 0);

    // A product whose client is gone shows no client; a save asks for one.
    ASSERT_TRUE(db().exec("DELETE FROM crm_Client"));
    // The client row is deleted; the product still refers to it, but the dialog shows no client.
    ProductDialog orphan(RecordRequest::edit(first));
    EXPECT_TRUE(orphan.field(8)->text().isEmpty());
    orphan.field(2)->setText("品牌");
    orphan.okButton()->click();
    EXPECT_EQ(shown().back(), "客户不能为空!");
}

TEST_P(Organisation, ReadOnlyDialogsOnlyClose)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '甲')"));
    // The second argument opens the dialog read-only: OK is hidden and Cancel reads as close.
    CompanyDialog d(RecordRequest::edit("C1", true));
    d.show();
    EXPECT_TRUE(d.okButton()->isHidden());
    EXPECT_EQ(d.cancelButton()->text(), "关闭");
    d.field(2)->setText("改");
    seams.messages.clear();
    // Closing after a change neither asks nor writes; the only trace is one browse entry in the
    // log.
    d.cancelButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(text("SELECT Company_Name FROM m_Company"), "甲");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Log WHERE Action_Name = '浏览' AND Program_ID = 'Company'"), 1);
}

TEST_P(Organisation, TheCompanyListAddsThroughItsDialogAndReselects)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('A', '甲'), ('B', '乙')"));
    // Grants group G every right on Company so the list allows adding; Read and Lock go through
    // Dialect::quote.
    ASSERT_TRUE(db().exec(QString("INSERT INTO Security_Group (Group_ID, Program_ID, Change, %1, Print, %2) "
                                  "VALUES ('G', 'Company', 1, 1, 1, 1)")
                              .arg(Dialect::quote("Read"), Dialect::quote("Lock"))));
    session().intDisplayMode = 0;
    // Registers the record dialogs the list opens on Ctrl+N.
    RegisterRecordDialogs();
    lists::TemplateList list("Company");
    ASSERT_EQ(list.grid()->rowCount(), 2);
    // The modal dialog is driven once it shows: two companies with continuous add.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CompanyDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->continuousBox()->setChecked(true);
        for (const char* id : {"C", "D"}) {
            d->field(0)->setText(id);
            d->field(2)->setText(QString("公司") + id);
            d->okButton()->click();
        }
        d->cancelButton()->click();
    });
    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier);
    lists::RegisterRecordDialog("Company", {});
    // After the modal dialog closes the list is reloaded with both new companies, and the current
    // row is the last one saved.
    EXPECT_EQ(list.grid()->rowCount(), 4);
    EXPECT_EQ(list.grid()->text(list.grid()->currentRow(), 1), "D");
}

namespace {
// Types into the name cell of `row` as a user does: the editor opens on the key press.
void typeName(grid::Grid* g, int row, const QString& page, const QString& text)
{
    // Selects the name cell of the level whose column suffix is page.
    g->setCurrentCell(row, g->columnByKey("Media_Type_Name" + page));
    g->view()->setFocus();
    QTest::keyClick(g->view(), Qt::Key_F2);  // opens the editor
    // Lets the editor open and take focus before it is looked up.
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(text);  // what the user typed (Chinese included)
    // Return commits the edit to the grid model, which marks the window dirty.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}
} // namespace

// Each tab edits one level; a tab is enabled only once the level above has a saved row to hang
// entries under.
TEST_P(Organisation, MediaTypeClassesEditThreeLevels)
{
    MediaTypeWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grid::Grid* types = w.levelGrid(0);
    EXPECT_EQ(types->rowCount(), 1);  // the blank entry row alone
    EXPECT_FALSE(w.tabs()->isTabEnabled(1));
    EXPECT_FALSE(w.tabs()->isTabEnabled(2));

    typeName(types, 0, "1", "O'TV");
    EXPECT_TRUE(w.isChanged());
    // Typing into the blank row turns it into an entry and appends a new blank row.
    ASSERT_EQ(types->rowCount(), 2);  // a new blank row below the one typed into
    typeName(types, 1, "1", "x");
    ASSERT_EQ(types->rowCount(), 3);
    // A row typed into and then emptied is skipped on save: one row is stored.
    types->setValue(1, "Media_Type_Name1", "");  // typed, then emptied: not inserted
    w.saveButton()->click();
    EXPECT_EQ(shown(), QStringList{"修改保存成功!"});
    EXPECT_EQ(text("SELECT Media_Type_Name1 FROM m_Media_Type1"), "O'TV");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Type1"), 1);
    ASSERT_EQ(types->rowCount(), 2);
    // After the save the row carries the key the database assigned, and the second tab opens.
    EXPECT_FALSE(types->value(0, "Media_Type1").toString().isEmpty());
    EXPECT_TRUE(w.tabs()->isTabEnabled(1));

    // A class under the type, a page category under the class.
    w.tabs()->setCurrentIndex(1);
    typeName(w.levelGrid(1), 0, "2", "新闻");
    w.saveButton()->click();
    EXPECT_TRUE(w.tabs()->isTabEnabled(2));
    w.tabs()->setCurrentIndex(2);
    typeName(w.levelGrid(2), 0, "3", "头版");
    // Leaving the page with unsaved changes asks and stays; No drops the edits.
    seams.messages.clear();
    seams.messages.answers = {ui::Answer::No};
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    EXPECT_EQ(shown(), QStringList{"数据已被修改,是否保存其修改的内容?"});
    EXPECT_EQ(w.levelGrid(2)->rowCount(), 1);
    typeName(w.levelGrid(2), 0, "3", "头版");
    w.saveButton()->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Type3 T JOIN m_Media_Type2 C ON C.Media_Type2 = T.Media_Type2 "
                    "JOIN m_Media_Type1 M ON M.Media_Type1 = C.Media_Type1"),
              1);

    // Saving untouched rows writes nothing and says nothing.
    seams.messages.clear();
    // Committing an empty name to the blank row changes nothing, so the save writes nothing and
    // shows no message.
    typeName(w.levelGrid(2), 1, "3", "");
    w.saveButton()->click();
    EXPECT_TRUE(shown().isEmpty());

    // Deleting asks first; an entry with entries below it is refused.
    w.tabs()->setCurrentIndex(1);
    w.tabs()->setCurrentIndex(0);
    types->setCurrentCell(0, types->columnByKey("Media_Type_Name1"));
    seams.messages.answers = {ui::Answer::No};
    // Answering No to the confirmation leaves the row in place.
    w.deleteButton()->click();
    EXPECT_EQ(shown().back(), "您确定要删除该记录吗?");
    EXPECT_EQ(types->rowCount(), 2);
    seams.messages.answers = {ui::Answer::Yes};
    // Yes confirms, but the type has a class beneath it and the delete is refused.
    w.deleteButton()->click();
    EXPECT_EQ(shown().back(), "该媒体类型在媒体分类资料中引用,不能删除!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Type1"), 1);
    MediaTypeStore store(db(), UserContext::fromSession(session()));
    // Removes the page category, then the class, lowest level first; remove takes the level, the
    // parent key and the key.
    EXPECT_TRUE(store.remove(3, text("SELECT Media_Type2 FROM m_Media_Type3"), text("SELECT Media_Type3 FROM m_Media_Type3")).ok());
    EXPECT_EQ(store.remove(2, text("SELECT Media_Type1 FROM m_Media_Type2"), text("SELECT Media_Type2 FROM m_Media_Type2")).ok(),
              true);
    seams.messages.answers = {ui::Answer::Yes};
    // With nothing beneath it, the type can now be deleted, and only the blank row remains.
    w.deleteButton()->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM m_Media_Type1"), 0);
    EXPECT_EQ(types->rowCount(), 1);
}

// A name takes as many characters as its column holds at every level and is
// refused one beyond, naming the level: nothing of the save is written. The
// grid's editor takes no more than that.
TEST_P(Organisation, MediaTypeNamesBeyondTheirColumnsAreRefused)
{
    ASSERT_TRUE(db().exec("INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('1', '电视')"));
    ASSERT_TRUE(db().exec("INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('1', '1', '新闻')"));
    MediaTypeStore store(db(), UserContext::fromSession(session()));
    const char* fields[3] = {"媒体类型", "媒体分类", "版面类别"};
    const QString parents[3] = {QString(), "1", "1"};
    for (int level = 1; level <= 3; ++level)
        for (const test::TextAtWidth& t : test::textsAround(50)) {
            SCOPED_TRACE(QStringLiteral("level %1: %2 x %3").arg(level).arg(t.text.left(1)).arg(t.text.size()).toStdString());
            const QString table = QStringLiteral("m_Media_Type%1").arg(level);
            const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            // A new entry after a fitting one: a refusal keeps both out.
            const auto written = store.save(level, parents[level - 1], {{QString(), "ok", true}, {QString(), t.text, true}});
            const int stored =
                count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Media_Type_Name%2 = ?").arg(table).arg(level), {t.text});
            if (t.fits) {
                ASSERT_TRUE(written) << written.error().text.toStdString();
                EXPECT_EQ(stored, 1);
            } else {
                ASSERT_FALSE(written);
                EXPECT_EQ(written.error().text, test::tooLongText(QString::fromUtf8(fields[level - 1]), 50));
                EXPECT_EQ(written.error().field, QStringLiteral("Media_Type_Name%1").arg(level));
                // A refusal leaves the table's row count as it was, the fitting entry included.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before);
            }
        }
    // The name of a stored entry as well.
    const auto renamed = store.save(1, QString(), {{"1", QString(51, QChar(u'电')), true}});
    ASSERT_FALSE(renamed);
    EXPECT_EQ(text("SELECT Media_Type_Name1 FROM m_Media_Type1 WHERE Media_Type1 = '1'"), "电视");

    MediaTypeWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    grid::Grid* types = w.levelGrid(0);
    ASSERT_TRUE(test::typeIntoCell(*types, types->rowCount() - 1, "Media_Type_Name1", QString(51, QChar(u'台'))));
    // The editor keeps 50 of the 51 typed characters; the typed row is now second to last because
    // a blank row follows it.
    EXPECT_EQ(types->text(types->rowCount() - 2, "Media_Type_Name1"), QString(50, QChar(u'台')));
}

namespace {
// Actionable controls a screen reader meets without a name.
void unnamedControls(QAccessibleInterface* iface, QStringList& out, int depth = 0)
{
    // Invisible parts are skipped, and the depth cap of 40 bounds the recursion on a malformed
    // tree.
    if (!iface || depth > 40 || iface->state().invisible)
        return;
    switch (iface->role()) {
    case QAccessible::Button: case QAccessible::CheckBox: case QAccessible::ComboBox:
    case QAccessible::EditableText: case QAccessible::PageTab: case QAccessible::Table:
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            out << (iface->object() ? iface->object()->objectName() : QString("?"));
        break;
    default:
        break;
    }
    // A table's own name is checked above, but its cells are not walked.
    if (iface->role() == QAccessible::Table)
        return;  // cells are the grid's own business
    for (int i = 0; i < iface->childCount(); ++i)
        unnamedControls(iface->child(i), out, depth + 1);
}
} // namespace

TEST_P(Organisation, EveryControlHasANameAReaderSpeaks)
{
    // All five screens are opened new, and each must show no unnamed control while visible.
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.emplace_back(new CompanyDialog(RecordRequest::newRecord()));
    windows.emplace_back(new DeptDialog(RecordRequest::newRecord()));
    windows.emplace_back(new MarketDialog(RecordRequest::newRecord()));
    windows.emplace_back(new ProductDialog(RecordRequest::newRecord()));
    windows.emplace_back(new MediaTypeWindow);
    for (auto& w : windows) {
        w->show();
        QStringList unnamed;
        unnamedControls(QAccessible::queryAccessibleInterface(w.get()), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << w->objectName().toStdString() << ": " << unnamed.join(", ").toStdString();
        w->hide();
    }
    // The walk does meet a box without a name.
    auto* planted = new QLineEdit(windows[0].get());
    planted->setObjectName("planted");
    windows[0]->layout()->addWidget(planted);
    windows[0]->show();
    QStringList unnamed;
    unnamedControls(QAccessible::queryAccessibleInterface(windows[0].get()), unnamed);
    EXPECT_EQ(unnamed, QStringList{"planted"});
}
