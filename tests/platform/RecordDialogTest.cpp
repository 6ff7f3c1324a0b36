/*
 * Tests the record dialog base through two small subclasses. Sample has a code box and a remark;
 * its saveRecord shows and drops queued store errors before it starts recording keys. OneField
 * wraps a single widget of any kind. The base watches the fields passed to track(), counts edits
 * made outside a Loading scope as a change, and on OK or close decides whether to save, ask, clear
 * for the next record or close, reporting through recordResult(). ScopedSeams records every
 * message shown and feeds queued answers to questions, so tests can check texts and steer the
 * dialog without a real message box.
 */
#include "platform/grid/Grid.h"
#include "platform/grid/GridEditors.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RecordDialog.h"
#include "platform/widgets/Widgets.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace k7;

namespace {

// A record of two fields: a code box and a remark; saves into a list.
class Sample : public ui::RecordDialog {
public:
    // Fields are created and tracked first; the key is then set inside a Loading scope, so an
    // existing record opens unchanged.
    explicit Sample(const RecordRequest& r) : ui::RecordDialog(r)
    {
        setWindowTitle("样例");
        code = new QLineEdit(this);
        code->setObjectName("txtField_0");
        // A refusal naming "Code" puts focus back on this box (the Yes path in the failed-save
        // test).
        code->setProperty("column", "Code");
        remark = new QPlainTextEdit(this);
        remark->setObjectName("txtRemark");
        auto* l = new QVBoxLayout(this);
        l->addWidget(code);
        l->addWidget(remark);
        // Supplies the OK and cancel buttons and the continuous-add box that the tests reach.
        l->addLayout(recordButtons());
        track({code, remark});
        // Typed letters become capitals: "c7" reads "C7".
        typeCapitals(code);
        if (!r.isNew()) {
            Loading loading(*this);
            code->setText(r.key);
        }
    }
    QLineEdit* code;
    QPlainTextEdit* remark;
    std::vector<QString> saved;
    // Consumed front first. Each queued error makes one save fail and keeps the dialog open; once
    // the queue is empty, saves succeed.
    std::deque<StoreError> failures;  // taken in order before saves succeed
    int cleared = 0;

protected:
    bool saveRecord(QString& key) override
    {
        if (!failures.empty()) {
            // The message title is the window title, "样例".
            showError(failures.front());
            failures.pop_front();
            return false;
        }
        saved.push_back(code->text());
        // The key given back becomes recordResult().savedKey.
        key = code->text();
        return true;
    }
    // Runs after each save in continuous mode; the clearing it does is not counted as a change.
    void clearForNext() override
    {
        ++cleared;
        code->clear();
        remark->clear();
    }
    QWidget* firstField() const override { return code; }
};

class RecordDialogTest : public ::testing::Test {
protected:
    // Constructed per test, so each test starts with no recorded messages and no queued answers.
    ui::ScopedSeams seams;
};

} // namespace

TEST_F(RecordDialogTest, OkFollowsTheModeAndTheChangedFlag)
{
    // A new record with nothing typed: OK shows an information message and stays open.
    Sample fresh(RecordRequest::newRecord());
    fresh.show();
    EXPECT_FALSE(fresh.continuousBox()->isHidden());
    fresh.okButton()->click();  // nothing typed
    EXPECT_EQ(seams.messages.texts(), QStringList{"请输入相关的数据!"});
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Information);
    EXPECT_TRUE(fresh.isVisible());

    QTest::keyClicks(fresh.code, "c7");
    EXPECT_EQ(fresh.code->text(), "C7");  // capitals as typed
    EXPECT_TRUE(fresh.isChanged());
    seams.messages.clear();
    fresh.okButton()->click();
    EXPECT_EQ(seams.messages.texts(), QStringList{"修改保存成功!"});
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_TRUE(fresh.recordResult().changed);
    EXPECT_EQ(fresh.recordResult().savedKey, "C7");

    // An existing record filled while loading is unchanged: OK closes without saving.
    Sample existing(RecordRequest::edit("K1"));
    existing.show();
    EXPECT_TRUE(existing.continuousBox()->isHidden());
    EXPECT_FALSE(existing.isChanged());
    existing.okButton()->click();
    EXPECT_FALSE(existing.isVisible());
    EXPECT_TRUE(existing.saved.empty());
    EXPECT_FALSE(existing.recordResult().changed);
}

TEST_F(RecordDialogTest, ContinuousAddClearsAndKeepsTheLastKey)
{
    Sample d(RecordRequest::newRecord());
    d.show();
    d.continuousBox()->setChecked(true);
    for (const char* key : {"A", "B"}) {
        QTest::keyClicks(d.code, key);
        d.okButton()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.isChanged());  // clearing does not count as a change
        EXPECT_TRUE(d.code->text().isEmpty());
    }
    EXPECT_EQ(d.saved, (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(d.cleared, 2);
    EXPECT_EQ(d.recordResult().savedKey, "B");
    d.cancelButton()->click();  // nothing pending: no question
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(seams.messages.texts(), (QStringList{"修改保存成功!", "修改保存成功!"}));
    EXPECT_TRUE(d.recordResult().changed);
}

TEST_F(RecordDialogTest, AFailedSaveKeepsTheDialogOpenAndDirty)
{
    Sample d(RecordRequest::edit("K1"));
    d.show();
    QVERIFY2(QTest::qWaitForWindowActive(&d), "window");
    QTest::keyClicks(d.remark, "x");
    // The first failure shows as critical "数据已被删除…"; the second is left for the save that the Yes
    // answer triggers.
    d.failures = {StoreError::missing(), StoreError::refused("代号不能为空!", "Code")};
    d.okButton()->click();
    EXPECT_EQ(seams.messages.shown.back().text, "数据已被删除,请重新查询!");
    EXPECT_EQ(seams.messages.shown.back().icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown.back().title, "样例");
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isChanged());

    // Closing asks; Yes with a save that fails again stays open.
    seams.messages.clear();
    // Yes runs a save, which takes the queued refusal and shows its text after the question.
    seams.messages.answers = {ui::Answer::Yes};
    d.cancelButton()->click();
    EXPECT_EQ(seams.messages.texts(), (QStringList{"数据已被修改,是否保存其修改的内容?", "代号不能为空!"}));
    EXPECT_EQ(QApplication::focusWidget(), d.code);  // the refused field has the focus
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.saved.empty());

    // Cancel stays, No closes without saving.
    seams.messages.answers = {ui::Answer::Cancel};
    d.close();
    EXPECT_TRUE(d.isVisible());
    seams.messages.answers = {ui::Answer::No};
    d.close();
    EXPECT_FALSE(d.isVisible());
    // changed stays false because no save succeeded.
    EXPECT_FALSE(d.recordResult().changed);
}

TEST_F(RecordDialogTest, ReadOnlyOnlyCloses)
{
    // The second argument opens it read-only: OK is hidden, cancel reads "关闭", and typing never
    // leads to a question.
    Sample d(RecordRequest::edit("K1", true));
    d.show();
    EXPECT_TRUE(d.okButton()->isHidden());
    EXPECT_TRUE(d.continuousBox()->isHidden());
    EXPECT_EQ(d.cancelButton()->text(), "关闭");
    QTest::keyClicks(d.remark, "typed");
    d.cancelButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(seams.messages.shown.empty());
    EXPECT_TRUE(d.saved.empty());

    // A new record is never read-only.
    EXPECT_FALSE(RecordRequest({OpenMode::New, "", true, ""}).isReadOnly());
}

TEST_F(RecordDialogTest, FocusColoursEnterAndALostConnection)
{
    Sample d(RecordRequest::newRecord());
    d.show();
    QVERIFY2(QTest::qWaitForWindowActive(&d), "window");
    d.code->setFocus();
    // The focused field takes the shared focus colour and loses it as focus moves on.
    EXPECT_EQ(d.code->palette().color(QPalette::Base), ui::FieldBehaviour::focusColor());
    // In a one-line box Return moves on like Tab; a multi-line box keeps Return as a line break.
    QTest::keyClick(d.code, Qt::Key_Return);  // Enter moves on like Tab
    EXPECT_EQ(QApplication::focusWidget(), d.remark);
    EXPECT_NE(d.code->palette().color(QPalette::Base), ui::FieldBehaviour::focusColor());
    EXPECT_EQ(d.remark->palette().color(QPalette::Base), ui::FieldBehaviour::focusColor());
    QTest::keyClick(d.remark, Qt::Key_Return);  // a multi-line box takes the line break
    EXPECT_EQ(d.remark->toPlainText(), "\n");

    int reconnects = 0;
    // The handler is static. It is reset to nullptr right after the click so no later test calls
    // this lambda, which holds a reference to a local.
    ui::RecordDialog::connectionLostHandler() = [&](QWidget*) { ++reconnects; };
    // Taken as a lost connection: the handler runs once, the error text is shown, and the record
    // stays changed.
    StoreError lost = StoreError::database(DbError{"server closed the connection", "", true});
    d.failures = {lost};
    d.okButton()->click();
    ui::RecordDialog::connectionLostHandler() = nullptr;
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(seams.messages.shown.back().text, "server closed the connection");
    EXPECT_TRUE(d.isChanged());
}

namespace {

// A stored record of one field of the given kind.
class OneField : public ui::RecordDialog {
public:
    // make runs inside the Loading scope, so the widget's starting value is not a change; tracking
    // also happens before the scope ends.
    OneField(const std::function<QWidget*(QWidget*)>& make) : ui::RecordDialog(RecordRequest::edit("K1"))
    {
        setWindowTitle("样例");
        auto* l = new QVBoxLayout(this);
        Loading loading(*this);
        field = make(this);
        l->addWidget(field);
        l->addLayout(recordButtons());
        track({field});
    }
    QWidget* field;
    int saves = 0;

protected:
    // Always succeeds; the count shows whether OK or the close question led to a save.
    bool saveRecord(QString& key) override
    {
        ++saves;
        key = "K1";
        return true;
    }
};

} // namespace

// Every kind of field the base is given: a change of it alone is saved by
// OK, and closing after it asks; the same change while loading is none.
TEST_F(RecordDialogTest, EveryKindOfFieldMarksTheRecordChanged)
{
    // change must alter the value after show(), either in code or by typing.
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        std::function<void(QWidget*)> change;
    };
    const Case cases[] = {
        {"date box", [](QWidget* p) { return new ui::DateEdit(QDate(2026, 12, 1), p); },
         [](QWidget* w) { static_cast<QDateEdit*>(w)->setDate(QDate(2026, 12, 2)); }},
        {"date box typed", [](QWidget* p) { return new ui::DateEdit(QDate(2026, 12, 1), p); },
         [](QWidget* w) {
             // Key clicks go to the focused widget, so focus comes first.
             w->setFocus();
             QTest::keyClicks(w, "2027-01-05");
         }},
        {"whole number box", [](QWidget* p) { return new QSpinBox(p); },
         [](QWidget* w) { static_cast<QSpinBox*>(w)->setValue(3); }},
        {"number box", [](QWidget* p) { return new QDoubleSpinBox(p); },
         [](QWidget* w) { static_cast<QDoubleSpinBox*>(w)->setValue(2.5); }},
        {"check box", [](QWidget* p) { return new QCheckBox("有效", p); },
         [](QWidget* w) {
             w->setFocus();
             QTest::keyClick(w, Qt::Key_Space);
         }},
        {"list typed into", [](QWidget* p) {
             auto* c = new QComboBox(p);
             c->setEditable(true);
             c->addItems({"甲", "乙"});
             return c;
         },
         [](QWidget* w) { QTest::keyClicks(w, "x"); }},
        {"optional date", [](QWidget* p) {
             // An optional date: its check box being cleared counts as a change, as the next case
             // shows.
             auto* d = new grid::DateCellEditor(true, p);
             d->setValue("20261201");
             return d;
         },
         [](QWidget* w) { static_cast<grid::DateCellEditor*>(w)->dateEdit()->setDate(QDate(2026, 12, 9)); }},
        {"optional date cleared", [](QWidget* p) {
             auto* d = new grid::DateCellEditor(true, p);
             d->setValue("20261201");
             return d;
         },
         [](QWidget* w) { static_cast<grid::DateCellEditor*>(w)->checkBox()->setChecked(false); }},
        {"grid", [](QWidget* p) {
             auto* g = new grid::Grid(p);
             // One Number column; the paste below replaces the row's 1 with 5.
             g->setColumns({{.key = "Amount", .headers = {"金额"}, .type = grid::DataType::Number}});
             g->setEditable(true);
             g->setRowCount(1);
             g->setValue(0, "Amount", 1);
             return g;
         },
         [](QWidget* w) { static_cast<grid::Grid*>(w)->pasteText("5\r\n", 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        {
            // First pass: the change alone makes OK save once and close.
            OneField d(c.make);
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_FALSE(d.isChanged());
            c.change(d.field);
            EXPECT_TRUE(d.isChanged());
            d.okButton()->click();
            EXPECT_EQ(d.saves, 1);
            EXPECT_FALSE(d.isVisible());
        }
        {
            seams.messages.clear();
            // Second pass: closing asks once, and No closes without saving.
            seams.messages.answers = {ui::Answer::No};
            OneField d(c.make);
            d.show();
            c.change(d.field);
            d.cancelButton()->click();
            EXPECT_EQ(seams.messages.texts(), QStringList{"数据已被修改,是否保存其修改的内容?"});
            EXPECT_EQ(d.saves, 0);
        }
    }
}

// A field that changes as it loses the focus (an amount box formats itself)
// does so while QDialog's destructor deletes it: the change must not reach
// the record part, gone by then (the sanitizer build reports the call).
TEST_F(RecordDialogTest, AFieldChangingWhileTheDialogIsDestroyedReachesNothing)
{
    // Rewrites the box on focus-out, as an amount box formats itself, and returns false so the
    // event still reaches the box.
    class Reformat : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::FocusOut)
                static_cast<QLineEdit*>(watched)->setText("1,000.00");
            return false;
        }
    } reformat;
    // On the heap so that delete destroys it while the code box still has focus.
    auto* d = new Sample(RecordRequest::newRecord());
    d->code->installEventFilter(&reformat);
    d->show();
    QVERIFY2(QTest::qWaitForWindowActive(d), "window");
    d->code->setFocus();
    ASSERT_TRUE(d->code->hasFocus());
    // Exactly one textChanged proves the focus-out rewrite happened during destruction; the test
    // then relies on that change reaching nothing of the record part.
    QSignalSpy changes(d->code, &QLineEdit::textChanged);
    // The dialog's children are deleted in QWidget's destructor, after the derived parts are gone.
    delete d;
    EXPECT_EQ(changes.count(), 1) << "the box changed as the dialog went";
}
