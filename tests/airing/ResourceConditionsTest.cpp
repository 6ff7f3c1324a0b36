// The conditions of the resource queries on both databases: the opening
// period, the lists read within the user's scope, Cancel bringing back the
// last confirmed values, and the step condition with "包括以后".
#include "airing/ResourceConditions.h"
#include "airing/data/ResourceConditionLists.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace k7;
using namespace k7::airing;

namespace {

// Runs `act` on the dialog once its modal loop runs, then asks.
bool askWith(ResourceConditions& c, const std::function<void(ResourceConditionDialog*)>& act)
{
    // load comes first because the dialog must exist to serve as the timer's context object; the
    // zero-delay call then runs inside ask's modal loop, and Qt drops it if the dialog is
    // destroyed first.
    c.load();
    QTimer::singleShot(0, c.dialog(), [&c, act] { act(c.dialog()); });
    return c.ask();
}

// Returns every item text of the box in order, "any" entries included.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Narrows media scope to ann's security_Media rows: TV2 has no slots, TV3 is inactive and TV4 has
// no security row, so only TV1 and NP1 should be listed. The lookup tables are emptied first so
// only the rows inserted here show up.
class Conditions : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        session().strUserID = "ann";
        session().strToday = "20101215";
        session().strFlowTitle = QStringList{QStringLiteral("新建"), QStringLiteral("审核"), QStringLiteral("排期"),
                                             QStringLiteral("完成")};
        session().blnAllMedia = false;
        session().blnAllMediaTypes = true;
        ASSERT_TRUE(db().exec("INSERT INTO re_Media_Type (Media_Type, Media_Type_SYS) VALUES (?, ?), (?, ?)",
                              {"TVT", "TV", "NPT", "NP"}));
        ASSERT_TRUE(db().exec("INSERT INTO m_Media (Media_ID, Media_Name, Media_Type, Is_Active, Daypart_Flag) "
                              "VALUES ('TV1', '一台', 'TVT', 1, 1), ('NP1', '日报', 'NPT', 1, 1), "
                              "('TV2', '二台', 'TVT', 1, 0), ('TV3', '三台', 'TVT', 0, 1), "
                              "('TV4', '四台', 'TVT', 1, 1)"));
        for (const char* m : {"TV1", "NP1", "TV2", "TV3"})
            ASSERT_TRUE(db().exec("INSERT INTO security_Media (User_ID, Media_ID) VALUES (?, ?)", {"ann", m}));
        for (const char* t : {"t_Project", "t_Project_Detail", "t_Spot_Type", "m_Company"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        ASSERT_TRUE(db().exec("INSERT INTO t_Project (Project) VALUES ('新闻'), ('体育')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Project_Detail (Project_Detail, Project) VALUES ('早间', '新闻')"));
        ASSERT_TRUE(db().exec("INSERT INTO t_Spot_Type (Spot_Type) VALUES ('常规'), ('赠送')"));
        ASSERT_TRUE(db().exec("INSERT INTO m_Company (Company_ID, Company_Name) VALUES ('C1', '总公司')"));
    }
    // Parent for the conditions under test, destroyed with the fixture.
    QWidget window;
};
K7_DB_TEST_SUITE(Conditions);

TEST_P(Conditions, OpensOnNextMonthFirstToLastDay)
{
    // The cases cover a year rollover, a month-end today landing on a 28-day February, a leap
    // February ending on the 29th, and a plain month.
    const struct { const char* today; QDate from, to; } cases[] = {
        {"20101215", {2011, 1, 1}, {2011, 1, 31}},
        {"20110131", {2011, 2, 1}, {2011, 2, 28}},
        {"20120115", {2012, 2, 1}, {2012, 2, 29}},
        {"20110301", {2011, 4, 1}, {2011, 4, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        session().strToday = c.today;
        ResourceConditions conditions(ConditionSet::Available, &window);
        conditions.load();
        EXPECT_EQ(conditions.from(), c.from);
        EXPECT_EQ(conditions.to(), c.to);
    }
}

// Only active media with slots within the user's scope; the pick lists lead
// with their "any" entry; the step list comes from the workflow.
TEST_P(Conditions, ListsComeFromTheDatabaseAndTheWorkflow)
{
    const struct { ConditionSet set; bool company; } cases[] = {{ConditionSet::Available, false},
                                                                {ConditionSet::Occupied, true}};
    for (const auto& c : cases) {
        ResourceConditions conditions(c.set, &window);
        conditions.load();
        ResourceConditionDialog* d = conditions.dialog();
        QStringList media = entries(d->cboMedia);
        media.sort();
        EXPECT_EQ(media, (QStringList{QStringLiteral("一台"), QStringLiteral("日报")}));
        EXPECT_EQ(d->cboProject->itemText(0), QStringLiteral("所有项目"));
        // Three entries: the "any" entry plus the two projects.
        EXPECT_EQ(d->cboProject->count(), 3);
        EXPECT_EQ(entries(d->cboProjectDetail), (QStringList{QStringLiteral("所有栏目"), QStringLiteral("早间")}));
        // The step list is "最后状态" followed by each flow title numbered from 0.
        EXPECT_EQ(entries(d->cboStatus), (QStringList{QStringLiteral("最后状态"), QStringLiteral("0-新建"),
                                                     QStringLiteral("1-审核"), QStringLiteral("2-排期"),
                                                     QStringLiteral("3-完成")}));
        EXPECT_EQ(d->cboCompany != nullptr, c.company);
        if (c.company) {
            EXPECT_EQ(entries(d->cboCompany), (QStringList{QStringLiteral("所有"), QStringLiteral("总公司")}));
            EXPECT_EQ(entries(d->cboSpotType).first(), QStringLiteral("全部"));
            d->cboCompany->setCurrentIndex(1);
            // The selected company's name maps back to its ID.
            EXPECT_EQ(conditions.companyId(), "C1");
        }
    }
}

TEST_P(Conditions, CancelRestoresTheLastConfirmedValues)
{
    for (ConditionSet set : {ConditionSet::Available, ConditionSet::Occupied}) {
        ResourceConditions conditions(set, &window);
        conditions.load();
        const ResourceChoices defaults = conditions.dialog()->choices();
        // Changes every condition the set offers; booking uses step % 4 so the index stays in
        // range, and only Occupied has company, slot and spot-type boxes.
        const auto change = [set](ResourceConditionDialog* d, int step, const QString& slot) {
            d->dtpFrom->setDate(QDate(2011, 3, 5));
            d->cboProject->setCurrentIndex(2);
            d->cboBooking->setCurrentIndex(step % 4);
            d->cboDaypartFlag->setCurrentIndex(2);
            d->cboStatus->setCurrentIndex(step);
            d->chkStatus->setChecked(true);
            d->cboMedia->setCurrentIndex(1);
            if (set == ConditionSet::Occupied) {
                d->cboCompany->setCurrentIndex(1);
                d->txtSlot->setText(slot);
                d->cboSpotType->setCurrentIndex(2);
            }
        };
        // Cancelled at the first showing: the defaults come back.
        EXPECT_FALSE(askWith(conditions, [&](ResourceConditionDialog* d) {
            change(d, 2, "S1");
            d->cmdCancel->click();
        }));
        EXPECT_EQ(conditions.dialog()->choices(), defaults);
        // The tick is not part of the choices compared above, so its reset to the default is
        // checked on its own.
        EXPECT_FALSE(conditions.dialog()->chkStatus->isChecked());

        EXPECT_TRUE(askWith(conditions, [&](ResourceConditionDialog* d) {
            change(d, 2, "S1");
            d->cmdOk->click();
        }));
        const ResourceChoices confirmed = conditions.dialog()->choices();
        EXPECT_NE(confirmed, defaults);
        // Step index 2 lies between the ends, so the tick given to it survives into the confirmed
        // choices.
        EXPECT_TRUE(confirmed.includeLater);
        // Kept to show that the later cancel, after picking media index 0, brings the confirmed
        // medium's type back.
        const QString typeSys = conditions.mediaTypeSys();
        EXPECT_FALSE(typeSys.isEmpty());

        EXPECT_FALSE(askWith(conditions, [&](ResourceConditionDialog* d) {
            change(d, 1, "S2");
            d->chkStatus->setChecked(false);
            d->cboMedia->setCurrentIndex(0);
            d->dtpTo->setDate(QDate(2011, 1, 2));
            d->cmdCancel->click();
        }));
        EXPECT_EQ(conditions.dialog()->choices(), confirmed);
        // The confirmed status index 2 with its tick maps to step 1 with include-later, not to the
        // cancelled index 1.
        EXPECT_EQ(conditions.step(), (StepCondition{1, true}));
        EXPECT_EQ(conditions.mediaTypeSys(), typeSys);
    }
}

// Index 0 is "最后状态" and the last index is the final step; both disable the tick, while steps
// between keep it enabled.
TEST_P(Conditions, LastStepDisablesIncludeLater)
{
    ResourceConditions conditions(ConditionSet::Available, &window);
    conditions.load();
    ResourceConditionDialog* d = conditions.dialog();
    const int last = d->cboStatus->count() - 1;
    const struct { int index; bool enabled; } cases[] = {{0, false}, {1, true}, {2, true}, {last, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Ticks at an in-between step before every case, so each case starts ticked and shows
        // whether the move kept or dropped the tick.
        d->cboStatus->setCurrentIndex(1);
        d->chkStatus->setChecked(true);
        d->cboStatus->setCurrentIndex(c.index);
        EXPECT_EQ(d->chkStatus->isEnabled(), c.enabled);
        // A step in between keeps the tick the user gave; the ends drop it.
        EXPECT_EQ(d->chkStatus->isChecked(), c.enabled);
    }
}

TEST_P(Conditions, StepConditionUsesTheStepNumber)
{
    ResourceConditions conditions(ConditionSet::Available, &window);
    conditions.load();
    ResourceConditionDialog* d = conditions.dialog();
    // The step number is the status index minus one; index 0 gives no condition, and at the last
    // index 4 the tick is ignored, giving step 3 without include-later.
    const struct { int index; bool tick; std::optional<StepCondition> step; } cases[] = {
        {0, false, std::nullopt},
        {1, false, StepCondition{0, false}},
        {3, false, StepCondition{2, false}},
        {3, true, StepCondition{2, true}},
        {4, true, StepCondition{3, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        d->cboStatus->setCurrentIndex(c.index);
        d->chkStatus->setChecked(c.tick);
        EXPECT_EQ(conditions.step(), c.step);
    }
}

// Emptying the vendor box drops the vendor condition; a cancelled picker
// leaves the vendor in place.
TEST_P(Conditions, VendorBox)
{
    ResourceConditions conditions(ConditionSet::Occupied, &window);
    conditions.load();
    ResourceConditionDialog* d = conditions.dialog();
    // The picker's answer is ID, name and further fields; the box shows the name and vendorId()
    // the first field.
    std::optional<QStringList> answer = QStringList{"17", QStringLiteral("甲供应商"), "A", ""};
    // Replaces the picker with a lambda reading answer, so the test decides what each pick
    // returns.
    d->pickVendor = [&] { return answer; };
    d->cmdHelp->click();
    EXPECT_EQ(d->txtVendor->text(), QStringLiteral("甲供应商"));
    EXPECT_EQ(conditions.vendorId(), "17");
    // An empty answer is a cancelled pick; F1 in the slot box opens the picker, and the vendor set
    // before stays.
    answer.reset();
    QTest::keyClick(d->txtSlot, Qt::Key_F1);
    EXPECT_EQ(conditions.vendorId(), "17");
    // One Backspace in the vendor box clears the whole name and with it the vendor ID.
    QTest::keyClick(d->txtVendor, Qt::Key_Backspace);
    EXPECT_TRUE(d->txtVendor->text().isEmpty());
    EXPECT_TRUE(conditions.vendorId().isEmpty());
    d->txtSlot->setText("S12");
    d->txtSlot->setCursorPosition(3);
    // The slot box edits normally: Backspace at the end of "S12" removes one character, leaving
    // "S1".
    QTest::keyClick(d->txtSlot, Qt::Key_Backspace);
    EXPECT_EQ(conditions.slotKey(), "S1");
}

// The window closing takes its loaded dialog with it; a new window starts
// from the defaults again.
TEST_P(Conditions, ClosingTheWindowReleasesTheDialog)
{
    // The owner is heap-allocated so it can be deleted mid-test while a QPointer tracks the
    // dialog.
    auto* owner = new QWidget;
    auto* conditions = new ResourceConditions(ConditionSet::Available, owner);
    EXPECT_TRUE(askWith(*conditions, [](ResourceConditionDialog* d) {
        d->cboBooking->setCurrentIndex(3);
        d->cmdOk->click();
    }));
    QPointer<ResourceConditionDialog> dialog = conditions->dialog();
    delete owner;
    // The QPointer turns null once the dialog object is destroyed with its window.
    EXPECT_TRUE(dialog.isNull());
    ResourceConditions fresh(ConditionSet::Available, &window);
    fresh.load();
    // Booking was confirmed at 3 under the deleted window, yet a new conditions object starts at
    // 0, so nothing confirmed outlives that window.
    EXPECT_EQ(fresh.booking(), 0);
}
