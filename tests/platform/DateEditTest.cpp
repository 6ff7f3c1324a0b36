// The date box: a date typed in full is that date, however the cursor came
// into the box and whichever separators are typed; a single section typed
// over changes that section alone.
#include "platform/widgets/DateEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace k7;

namespace {

// The ways the cursor can reach the date box before the keys are typed; each test case is run once
// for each of them.
enum class Entry { Tab, ClickYear, ClickDay, SelectAll };

const char* name(Entry e)
{
    switch (e) {
    case Entry::Tab: return "tab";
    case Entry::ClickYear: return "click on the year";
    case Entry::ClickDay: return "click on the day";
    case Entry::SelectAll: return "all selected";
    }
    return "";
}

// A window with a box before the date box; the date box starts on 2026-12-14.
class DateBox {
public:
    // Waiting until the window is active matters because QTest key clicks go to the focused
    // widget, and focus only counts in the active window.
    DateBox()
    {
        // The plain line edit sits before the date box, so Tab from it moves focus into the date
        // box.
        auto* l = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        date = new ui::DateEdit(QDate(2026, 12, 14), &window);
        l->addWidget(before);
        l->addWidget(date);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void enter(Entry how)
    {
        // The date box's inner QLineEdit is what the mouse clicks aim at, since its font metrics
        // give the x position of each section.
        QLineEdit* text = date->findChild<QLineEdit*>();
        switch (how) {
        case Entry::Tab:
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        case Entry::ClickYear:
            // Four pixels from the left edge lands on the first characters of "2026-12-14", which
            // is the year.
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
            break;
        case Entry::ClickDay:
            // The width of "2026-12-1" puts the click between the two digits of the day, so inside
            // the day section.
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->fontMetrics().horizontalAdvance("2026-12-1"),
                                                                text->height() / 2));
            break;
        case Entry::SelectAll:
            date->setFocus();
            date->selectAll();
            break;
        }
        // The failure message names the entry way, so a box that did not take focus shows which
        // way failed.
        ASSERT_TRUE(date->hasFocus()) << name(how);
    }
    // Return ends the editing before date() is read, so the value checked is the committed one.
    QDate type(Entry how, const QString& keys)
    {
        enter(how);
        QTest::keyClicks(date, keys);
        QTest::keyClick(date, Qt::Key_Return);
        return date->date();
    }

    QWidget window;
    QLineEdit* before;
    ui::DateEdit* date;
};

} // namespace

// Each pair of entry way and keys gets a new box, so no typing from an earlier case is still in
// the box.
TEST(DateEdit, ADateTypedInFullIsThatDate)
{
    // The cases cover the separators '-', '/', '.' and space, no separator at all, one-digit
    // months and days, and the leap day 2028-02-29.
    const struct {
        const char* keys;
        QDate date;
    } cases[] = {
        {"2027-01-01", QDate(2027, 1, 1)}, {"20270101", QDate(2027, 1, 1)},  {"2027/1/1", QDate(2027, 1, 1)},
        {"2027-1-1", QDate(2027, 1, 1)},   {"2027.12.31", QDate(2027, 12, 31)}, {"20271130", QDate(2027, 11, 30)},
        {"2028-02-29", QDate(2028, 2, 29)}, {"2027 3 5", QDate(2027, 3, 5)},  {"2027-10-9", QDate(2027, 10, 9)},
    };
    for (Entry how : {Entry::Tab, Entry::ClickYear, Entry::ClickDay, Entry::SelectAll})
        for (const auto& c : cases) {
            DateBox box;
            EXPECT_EQ(box.type(how, QString::fromLatin1(c.keys)), c.date) << c.keys << ", " << name(how);
        }
}

TEST(DateEdit, OneSectionTypedOverChangesThatSectionAlone)
{
    {
        DateBox box;
        // Entering by Tab and typing only a year keeps month 12 and day 14 from the start date.
        EXPECT_EQ(box.type(Entry::Tab, "2028"), QDate(2028, 12, 14));
    }
    {
        DateBox box;
        // One digit typed over the clicked day changes only the day: 14 becomes 5.
        EXPECT_EQ(box.type(Entry::ClickDay, "5"), QDate(2026, 12, 5));
    }
    {
        DateBox box;
        EXPECT_EQ(box.type(Entry::ClickDay, "25"), QDate(2026, 12, 25));
    }
    {
        // A slip taken back with Backspace, then the rest of the date.
        DateBox box;
        // "203" then Backspace leaves "20", and "27-02-03" completes it to 2027-02-03.
        box.enter(Entry::Tab);
        QTest::keyClicks(box.date, "203");
        QTest::keyClick(box.date, Qt::Key_Backspace);
        QTest::keyClicks(box.date, "27-02-03");
        QTest::keyClick(box.date, Qt::Key_Return);
        EXPECT_EQ(box.date->date(), QDate(2027, 2, 3));
    }
}
