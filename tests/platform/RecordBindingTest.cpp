/*
 * Tests a binding that ties a record type's members to form controls, and the table description it
 * binds through. A static table maps each Contact member to a stored column with a kind (text with
 * a width, date, flag, amount), plus an optional key mark or display name. A test form puts one
 * widget per column under a shared root, tagged with a "column" property. The binding finds those
 * widgets and can bind or unbind columns by name. fill writes a record into the controls, collect
 * reads them back and returns a Status naming the field it refused, and the table's check applies
 * the same column limits before a write.
 */
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace k7;

namespace {

// since is a date held as "yyyyMMdd" text, met a Held date, and untouched maps to the "Other"
// column, which gets no control.
struct Contact {
    QString code, name, remark, kind, since, amountText;
    bool active = false;
    Money limit;
    Held<QDate> met;
    QString untouched;
};

// Built once on first call and shared by every test here.
const RecordTable<Contact>& contactTable()
{
    // Columns without named() give their own name in refusals ("Credit不能大于…"); Contact_Name's
    // display name gives "联系人不能超过20个字符!".
    static const RecordTable<Contact> t(QStringLiteral("t_Contact"), {
        col(&Contact::code, "Code", Text(10)).key(),
        col(&Contact::name, "Contact_Name", Text(20)).named(u"联系人"),
        col(&Contact::remark, "Remark", Text(20)),
        col(&Contact::kind, "Kind", Text()),
        col(&Contact::since, "Start_Date", Date()),
        col(&Contact::active, "Is_Active", Flag()),
        col(&Contact::limit, "Credit", Amount()),
        col(&Contact::met, "Met_Date", Date()),
        col(&Contact::untouched, "Other", Text()),
    });
    return t;
}

// A form as the dialogs make them: boxes carrying their column's name.
struct ContactForm {
    // Must stay the first member: the add calls in the following initialisers parent their widgets
    // to root, so it has to exist already.
    QWidget root;
    QLineEdit* code = add<QLineEdit>("Code");
    QLineEdit* name = add<QLineEdit>("Contact_Name");
    QPlainTextEdit* remark = add<QPlainTextEdit>("Remark");
    QComboBox* kind = add<QComboBox>("Kind");
    ui::DateEdit* since = add<ui::DateEdit>("Start_Date");
    QCheckBox* active = add<QCheckBox>("Is_Active");
    QLineEdit* limit = add<QLineEdit>("Credit");
    // Has no column property, so the first test binds it by name with bind().
    QLineEdit* met = nullptr;  // named by the dialog, no column property

    ContactForm()
    {
        // Each item carries a shown text and a stored value; fill selects by the value, so "A"
        // shows 代理.
        kind->addItem("客户", "C");
        kind->addItem("代理", "A");
        // An empty date shows as this least date, and collect turns the least date back into ""
        // (second test).
        since->setMinimumDate(QDate(1900, 1, 1));
        met = new QLineEdit(&root);
    }
    template <class W>
    W* add(const char* column)
    {
        // Parented to root, which deletes it; the "column" property is what the binding looks for.
        auto* w = new W(&root);
        w->setProperty("column", QString::fromLatin1(column));
        return w;
    }
};

} // namespace

TEST(RecordBinding, FillShowsEachKindAndCollectReadsItBack)
{
    ContactForm form;
    ui::RecordBinding<Contact> binding(contactTable(), &form.root);
    binding.bind("Met_Date", form.met);
    // Lookup ignores case: "contact_name" finds the Contact_Name box. "Other" has no box, so it
    // yields nullptr.
    EXPECT_EQ(binding.control("contact_name"), form.name);
    EXPECT_EQ(binding.control("Other"), nullptr);

    Contact c;
    c.code = "A1";
    c.name = "甲";
    c.remark = "line 1\nline 2";
    c.kind = "A";
    c.since = "20261215";
    c.active = true;
    c.limit = Money::fromString("1500.5");
    c.met = QDate(2025, 3, 4);
    c.untouched = "kept";
    binding.fill(c);
    EXPECT_EQ(form.code->text(), "A1");
    EXPECT_EQ(form.remark->toPlainText(), "line 1\nline 2");
    EXPECT_EQ(form.kind->currentText(), "代理");  // chosen by the item's data
    EXPECT_EQ(form.since->date(), QDate(2026, 12, 15));
    EXPECT_TRUE(form.active->isChecked());
    // Amounts show two decimals: 1500.5 becomes "1500.50".
    EXPECT_EQ(form.limit->text(), "1500.50");
    EXPECT_EQ(form.met->text(), "20250304");

    form.name->setText("乙");
    form.kind->setCurrentIndex(0);
    form.since->setDate(QDate(2027, 1, 2));
    form.active->setChecked(false);
    form.limit->setText("1,000.25");
    form.met->setText("20240101");
    Contact back;
    // Seeded so the check below shows that collect leaves columns without a control as they were.
    back.untouched = "mine";
    ASSERT_TRUE(binding.collect(back).ok());
    EXPECT_EQ(back.code, "A1");
    EXPECT_EQ(back.name, "乙");
    EXPECT_EQ(back.remark, "line 1\nline 2");
    EXPECT_EQ(back.kind, "C");
    EXPECT_EQ(back.since, "20270102");
    EXPECT_FALSE(back.active);
    EXPECT_EQ(back.limit.units(), Money::fromString("1000.25").units());
    EXPECT_EQ(back.met, Held<QDate>(QDate(2024, 1, 1)));
    EXPECT_EQ(back.untouched, "mine");  // no control, left alone
}

TEST(RecordBinding, AnEmptyDateIsTheBoxsLeastDateAndAnUnboundColumnStaysTheDialogs)
{
    ContactForm form;
    ui::RecordBinding<Contact> binding(contactTable(), &form.root);
    // fill skips an unbound column and collect leaves it alone, so the box keeps "by hand" and
    // back.name stays empty.
    binding.unbind("Contact_Name");
    form.name->setText("by hand");
    Contact c;
    c.name = "ignored";
    binding.fill(c);
    EXPECT_EQ(form.name->text(), "by hand");
    EXPECT_EQ(form.since->date(), form.since->minimumDate());
    Contact back;
    ASSERT_TRUE(binding.collect(back).ok());
    EXPECT_EQ(back.since, "");
    EXPECT_EQ(back.name, "");
}

// A bound box takes no more than its column's width; a number typed where
// it cannot be stored as typed refuses, naming the field, and nothing of it
// reaches the record.
TEST(RecordBinding, BoxesTakeTheirColumnAndTypedNumbersReadWhole)
{
    ContactForm form;
    form.limit->setAccessibleName(QStringLiteral("信用额度"));
    ui::RecordBinding<Contact> binding(contactTable(), &form.root);
    // The typing limit equals the column's Text width.
    EXPECT_EQ(ui::typingLimit(form.code), 10);
    EXPECT_EQ(ui::typingLimit(form.name), 20);
    // Inserted text is cut too, not only typed text: 25 characters become the Remark width of 20.
    form.remark->insertPlainText(QString(25, QChar(u'备')));  // as a paste
    EXPECT_EQ(form.remark->toPlainText(), QString(20, QChar(u'备')));

    // Full-width digits read as 123.45 and an empty box reads as 0.00. A comma not in a thousands
    // place, a third decimal, non-ASCII-Latin digits and a 14-digit whole part are each refused
    // with their own message.
    const struct {
        const char16_t* typed;
        const char* stored;  // null: refused
        const char16_t* message;
    } cases[] = {
        {u"１２３.４５", "123.45", nullptr},
        {u"12,345.60", "12345.60", nullptr},
        {u"", "0.00", nullptr},
        {u"1,5", nullptr, u"信用额度必须是数字!"},
        {u"0.005", nullptr, u"信用额度最多只能有2位小数!"},
        {u"٣", nullptr, u"信用额度中有不能识别的数字,请用0-9输入!"},
        {u"10000000000000", nullptr, u"信用额度不能大于9,999,999,999,999.99!"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        form.limit->setText(typed);
        Contact back;
        // Seeded with 9, so the empty case's "0.00" shows that collect wrote the amount.
        back.limit = Money::fromInt(9);
        const Status s = binding.collect(back);
        if (c.stored) {
            ASSERT_TRUE(s.ok()) << typed.toStdString();
            EXPECT_EQ(back.limit.toPlain(), QString::fromLatin1(c.stored)) << typed.toStdString();
        } else {
            ASSERT_FALSE(s.ok()) << typed.toStdString();
            // The message uses the box's accessible name, while field still gives the column name.
            EXPECT_EQ(s.error().text, QString::fromUtf16(c.message));
            EXPECT_EQ(s.error().field, "Credit");
        }
    }
}

// The store's last check before it writes: the same refusal on both engines
// for a text beyond its column and an amount beyond what can be held.
TEST(RecordBinding, TheTableRefusesWhatItsColumnsCannotHold)
{
    Contact c;
    // The width counts characters, so ten CJK characters fit Text(10).
    c.code = QString(10, QChar(u'码'));
    c.name = QString(20, QChar(u'名'));
    EXPECT_TRUE(contactTable().check(c).ok());
    c.name += QLatin1Char('x');
    Status s = contactTable().check(c);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, QStringLiteral("联系人不能超过20个字符!"));
    EXPECT_EQ(s.error().field, "Contact_Name");
    // Surrounding blanks are not counted: "  名  " passes, and a remark of exactly 20 characters
    // passes.
    c.name = QStringLiteral("  名  ");  // blanks around a text are not kept
    c.remark = QString(20, QChar(u'注'));
    EXPECT_TRUE(contactTable().check(c).ok());
    // One hundredth (100 units) above the limit is refused.
    c.limit = Money::amountLimit() + Money::fromUnits(100);
    s = contactTable().check(c);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, QStringLiteral("Credit不能大于9,999,999,999,999.99!"));
    // The limit is about 1e17 units, so 100 more additions pass INT64_MAX (about 9.22e18) and the
    // amount becomes the overflow value.
    for (int i = 0; i < 100; ++i)
        c.limit += Money::amountLimit();
    ASSERT_TRUE(c.limit.overflowed());
    EXPECT_EQ(contactTable().check(c).error().text, QStringLiteral("Credit超出了可以保存的范围!"));
    // A computed amount's extra decimals are written rounded, not refused.
    c.limit = Money::fromString("0.005");
    EXPECT_TRUE(contactTable().check(c).ok());
    EXPECT_EQ(contactTable().column("Credit")->stored(c).toString(), "0.01");
}
