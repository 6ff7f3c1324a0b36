#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RecordBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace k7;

namespace {

struct Contact {
    QString code, name, remark, kind, since, amountText;
    bool active = false;
    Money limit;
    QDate met;
    QString untouched;
};

const RecordTable<Contact>& contactTable()
{
    static const RecordTable<Contact> t(QStringLiteral("t_Contact"), {
        col(&Contact::code, "Code", Text(10)).key(),
        col(&Contact::name, "Contact_Name", Text(20)),
        col(&Contact::remark, "Remark", Text()),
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
    QWidget root;
    QLineEdit* code = add<QLineEdit>("Code");
    QLineEdit* name = add<QLineEdit>("Contact_Name");
    QPlainTextEdit* remark = add<QPlainTextEdit>("Remark");
    QComboBox* kind = add<QComboBox>("Kind");
    ui::DateEdit* since = add<ui::DateEdit>("Start_Date");
    QCheckBox* active = add<QCheckBox>("Is_Active");
    QLineEdit* limit = add<QLineEdit>("Credit");
    QLineEdit* met = nullptr;  // named by the dialog, no column property

    ContactForm()
    {
        kind->addItem("客户", "C");
        kind->addItem("代理", "A");
        since->setMinimumDate(QDate(1900, 1, 1));
        met = new QLineEdit(&root);
    }
    template <class W>
    W* add(const char* column)
    {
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
    EXPECT_EQ(form.limit->text(), "1500.50");
    EXPECT_EQ(form.met->text(), "20250304");

    form.name->setText("乙");
    form.kind->setCurrentIndex(0);
    form.since->setDate(QDate(2027, 1, 2));
    form.active->setChecked(false);
    form.limit->setText("1,000.25");
    form.met->setText("20240101");
    Contact back;
    back.untouched = "mine";
    binding.collect(back);
    EXPECT_EQ(back.code, "A1");
    EXPECT_EQ(back.name, "乙");
    EXPECT_EQ(back.remark, "line 1\nline 2");
    EXPECT_EQ(back.kind, "C");
    EXPECT_EQ(back.since, "20270102");
    EXPECT_FALSE(back.active);
    EXPECT_EQ(back.limit.units(), Money::fromString("1000.25").units());
    EXPECT_EQ(back.met, QDate(2024, 1, 1));
    EXPECT_EQ(back.untouched, "mine");  // no control, left alone
}

TEST(RecordBinding, AnEmptyDateIsTheBoxsLeastDateAndAnUnboundColumnStaysTheDialogs)
{
    ContactForm form;
    ui::RecordBinding<Contact> binding(contactTable(), &form.root);
    binding.unbind("Contact_Name");
    form.name->setText("by hand");
    Contact c;
    c.name = "ignored";
    binding.fill(c);
    EXPECT_EQ(form.name->text(), "by hand");
    EXPECT_EQ(form.since->date(), form.since->minimumDate());
    Contact back;
    binding.collect(back);
    EXPECT_EQ(back.since, "");
    EXPECT_EQ(back.name, "");
}
