// The condition dialog base on both databases: the defaults it loads with, a
// date click switching to 自定义, the province refilling the cities, picks,
// and 取消 keeping what was changed; with the field chooser of the client
// classification dialog its scheme list and edits.
#include "AnalysisFixture.h"
#include "analysis/ClassificationWindow.h"
#include "analysis/FieldChooser.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace k7;
using namespace k7::analysis;

namespace {

// Runs `act` once the dialog's modal loop runs, then asks.
bool askWith(ConditionDialog* d, const std::function<void()>& act)
{
    // The zero-delay timer fires only once ask() has entered its modal loop, so act runs against
    // the shown dialog. Each caller's act ends with 确定 or 取消, which ends that loop.
    QTimer::singleShot(0, d, act);
    return d->ask();
}

// Item texts in order, so a whole list can be compared in one expectation.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class ConditionDialogs : public test::AnalysisTest {
protected:
    void SetUp() override
    {
        test::AnalysisTest::SetUp();
        // Each test gets a fresh client classification window, and its dialog is reached through
        // it.
        window = std::make_unique<ClassificationWindow>(ClassifyKind::Client);
    }
    void TearDown() override
    {
        // Reset before the base TearDown, so the window is gone before the database fixture is
        // torn down.
        window.reset();
        test::AnalysisTest::TearDown();
    }
    std::unique_ptr<ClassificationWindow> window;
    ui::ScopedSeams seams;
};
K7_DB_TEST_SUITE(ConditionDialogs);

TEST_P(ConditionDialogs, LoadsWithThisMonthAndTheLists)
{
    ClassifyDialog* d = window->dialog();
    // The fixture's today of 20130115 gives 本月 as 2013-01-01 to 2013-01-31 with the start date
    // ticked.
    d->init();
    EXPECT_EQ(d->cboPeriod->currentText(), "本月");
    EXPECT_EQ(d->dtpFrom->date(), QDate(2013, 1, 1));
    EXPECT_EQ(d->dtpTo->date(), QDate(2013, 1, 31));
    EXPECT_TRUE(d->chkFrom->isChecked());
    EXPECT_EQ(entries(d->cboArea), (QStringList{"所有", "华东", "华南"}));
    EXPECT_EQ(entries(d->cboProvince), (QStringList{"所有", "江苏", "浙江"}));
    // No province is chosen yet, so the city list holds only its 所有 entry.
    EXPECT_EQ(entries(d->cboCity), QStringList{"所有"});
    EXPECT_EQ(d->tabMain->tabText(1), "显示字段");
    EXPECT_EQ(d->tabMain->currentIndex(), 0);
    const AnalysisConditions c = d->conditions();
    EXPECT_EQ(c.from, QDate(2013, 1, 1));
    // With 所有 chosen, province stays unset and area empty, so neither narrows the conditions.
    EXPECT_FALSE(c.province.has_value());
    EXPECT_TRUE(c.area.isEmpty());
}

TEST_P(ConditionDialogs, DateClickSwitchesToCustomAndProvinceRefillsCities)
{
    ClassifyDialog* d = window->dialog();
    d->init();
    d->cboPeriod->setCurrentIndex(0);  // 全部
    // 全部 unticks both date bounds, so the conditions carry no start date.
    EXPECT_FALSE(d->chkFrom->isChecked());
    EXPECT_FALSE(d->chkTo->isChecked());
    EXPECT_FALSE(d->conditions().from.has_value());
    d->cboPeriod->setCurrentIndex(3);
    // Editing a date switches the period to 自定义 and leaves the other date as the chosen period set
    // it.
    d->dtpTo->setDate(QDate(2013, 1, 20));
    EXPECT_EQ(d->cboPeriod->currentText(), "自定义");
    EXPECT_EQ(d->dtpFrom->date(), QDate(2013, 1, 1));
    EXPECT_EQ(d->conditions().to, QDate(2013, 1, 20));

    d->cboProvince->setCurrentIndex(1);
    // Once a province is chosen the list starts with 全部 and holds only that province's cities, 11
    // and 12.
    EXPECT_EQ(entries(d->cboCity), (QStringList{"全部", "南京", "苏州"}));
    d->cboCity->setCurrentIndex(2);
    EXPECT_EQ(d->conditions().city, 12);
    // Changing province refills the cities and falls back to the first entry, so city becomes
    // unset while province reads 2.
    d->cboProvince->setCurrentIndex(2);
    EXPECT_EQ(entries(d->cboCity), (QStringList{"全部", "杭州"}));
    EXPECT_EQ(d->cboCity->currentIndex(), 0);
    EXPECT_FALSE(d->conditions().city.has_value());
    EXPECT_EQ(d->conditions().province, 2);
}

TEST_P(ConditionDialogs, CancelKeepsTheEntriesAndAPickCancelledEmptiesTheBox)
{
    ClassifyDialog* d = window->dialog();
    d->pick = [](PickKind) { return std::make_optional(std::make_pair(QStringLiteral("bob"), QStringLiteral("鲍"))); };
    EXPECT_FALSE(askWith(d, [d] {
        d->cboArea->setCurrentIndex(2);
        d->cmdOwner->click();
        d->cmdCancel->click();
    }));
    EXPECT_EQ(d->txtOwner->text(), "鲍");
    EXPECT_EQ(d->conditions().ownerId, "bob");
    EXPECT_EQ(d->conditions().area, "华南");
    // Shown again: the entries are as they were left.
    EXPECT_TRUE(askWith(d, [d] { d->cmdOk->click(); }));
    EXPECT_EQ(d->cboArea->currentText(), "华南");
    // A pick that returns nothing empties both the owner box and the owner id.
    d->pick = [](PickKind) { return std::optional<std::pair<QString, QString>>(); };
    d->cmdOwner->click();
    EXPECT_TRUE(d->txtOwner->text().isEmpty());
    EXPECT_TRUE(d->conditions().ownerId.isEmpty());
}

TEST_P(ConditionDialogs, FieldChooserLoadsTheDefaultSchemeAndRefusesTheLastUntick)
{
    ClassifyDialog* d = window->dialog();
    d->init();
    FieldChooser* f = d->chooser();
    // Only the default scheme exists at first, and Save stays off until an edit.
    ASSERT_EQ(f->cboField->count(), 1);
    EXPECT_EQ(f->cboField->currentText(), kDefaultSchemeName);
    EXPECT_FALSE(f->cmdSave->isEnabled());
    ASSERT_EQ(f->vsgField->rowCount(), 9);
    EXPECT_TRUE(f->vsgField->isChecked(0, f->vsgField->columnByKey("Flag")));

    f->editShown(0, false);
    EXPECT_TRUE(f->cmdSave->isEnabled());
    seams.messages.clear();
    // Unticking the last shown field is refused with a critical message, and both the field list
    // and the grid keep it shown.
    f->editShown(5, false);  // the last shown field
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].text, "显示字段选择不能为空!");
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(f->fields().at(5).shown);
    EXPECT_TRUE(f->vsgField->isChecked(5, f->vsgField->columnByKey("Flag")));

    // Save stores the edit; a fresh dialog loads it.
    f->save();
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_EQ(seams.messages.shown.back().text, "字段方案修改保存成功!");
    // A new window reads the saved scheme from the database and shows field 0 unticked.
    ClassificationWindow other(ClassifyKind::Client);
    other.dialog()->init();
    EXPECT_FALSE(other.dialog()->chooser()->fields().at(0).shown);

    // Save As private: Bob does not see it.
    f->askName = [] { return std::make_optional(dialogs::SchemeNamePrompt::Answer{"安的方案", false}); };
    f->saveAs();
    EXPECT_EQ(seams.messages.shown.back().text, "方案另存成功!");
    ASSERT_EQ(f->cboField->count(), 2);
    EXPECT_EQ(f->cboField->currentText(), "安的方案");
    // Bob's window lists only the default scheme, because ann's copy was saved with the private
    // answer.
    session().strUserID = "bob";
    ClassificationWindow bobs(ClassifyKind::Client);
    bobs.dialog()->init();
    EXPECT_EQ(bobs.dialog()->chooser()->cboField->count(), 1);
}
