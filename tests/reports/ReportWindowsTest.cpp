// The frame of the report windows of the analysis menu, checked on every
// window the reports folder registers: it opens with only Filter on, Ctrl+L
// opens the log viewer on its program, Cancel puts back what the last OK
// confirmed, a month that is none is refused on leaving its box, and
// closing the window unloads its condition dialog. A new report joins by
// registering its window.
#include "ReportDriver.h"
#include "ReportFixture.h"
#include "core/Hooks.h"
#include "core/WindowRegistry.h"
#include "output/data/OutputRun.h"
#include "platform/session/Session.h"
#include "platform/widgets/DateEdit.h"
#include "reports/Registration.h"
#include "reports/ReportConditionDialog.h"
#include "reports/ReportWindow.h"
#include "reports/data/AirtimeExport.h"
#include "reports/data/PackageExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace k7;
using namespace k7::reports;
using k7::test::filterWith;
using k7::test::press;

namespace {

class RecordingRegistry : public core::WindowRegistry {
public:
    void setWindow(const QString& name, Factory make) override { windows.insert(name, std::move(make)); }
    void setOpener(const QString&, std::function<void()>) override {}
    void setGenericList(std::function<QWidget*(const QString&)>) override {}
    QWidget* owner() const override { return nullptr; }
    QHash<QString, Factory> windows;
};

// The report windows of the analysis menu with their captions and programs.
const struct {
    const char* form;
    const char* caption;
    const char* program;
} kReports[] = {
    {"frm0712", "电视套播销售月报表", "SalesPackageMonth"},
    {"frm0713", "电视套播时间统计月报表", "SalesPakcageTime"},
    {"frm0714", "项目销售统计分析表", "SalesProjectAnalysis"},
    {"frm0715", "公司销售统计分析表", "SalesCompanyAnalysis"},
    {"frm0717", "品牌业务统计分析表", "SalesClientAnalysis"},
    {"frm0718", "销售员业绩分析统计表", "SalesPerformanceAnylysis"},
    {"frm0719", "广告销售明细分析统计表", "SalesDetailAnalysis"},
};

// What Cancel must put back.
struct Shown {
    ReportConditions values;
    QString month;
    QDate from, to;
    int status = 0;
    bool detail = false;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(const ReportConditionDialog* d)
{
    Shown s;
    s.values = d->conditions();
    s.month = d->monthValue();
    if (d->dtpFrom) {
        s.from = d->dtpFrom->date();
        s.to = d->dtpTo->date();
    }
    s.status = d->cboStatus ? d->cboStatus->currentIndex() : -1;
    s.detail = d->chkDetail && d->chkDetail->isChecked();
    return s;
}

// Types a month into the box and leaves it.
void typeMonth(ReportConditionDialog* d, const QString& digits)
{
    d->mskMonth->setText(digits);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(d->mskMonth, &out);
}

// Every control moved off what it shows.
void changeAll(ReportConditionDialog* d)
{
    if (d->mskMonth)
        typeMonth(d, QStringLiteral("202311"));
    if (d->dtpFrom) {
        d->dtpFrom->setDate(QDate(2023, 11, 2));
        d->dtpTo->setDate(QDate(2023, 11, 3));
    }
    if (d->cboStatus)
        d->cboStatus->setCurrentIndex(d->cboStatus->currentIndex() == 1 ? 2 : 1);
    if (d->chkDetail)
        d->chkDetail->setChecked(!d->chkDetail->isChecked());
}

} // namespace

class ReportFrames : public test::ReportTest {
protected:
    void SetUp() override
    {
        test::ReportTest::SetUp();
        core::hooks().showLog = [this](QWidget*, const QString& program, const QString& key) {
            logOpened << program + QLatin1Char('|') + key;
        };
    }
    void TearDown() override
    {
        core::hooks().showLog = nullptr;
        test::ReportTest::TearDown();
    }
    QStringList logOpened;
};
K7_DB_TEST_SUITE(ReportFrames);

TEST_P(ReportFrames, EveryRegisteredReportWindowFollowsTheFrame)
{
    RecordingRegistry registry;
    registerWindows(registry);
    int checked = 0;
    for (const auto& r : kReports) {
        const auto make = registry.windows.value(QLatin1String(r.form));
        if (!make)
            continue;
        SCOPED_TRACE(r.form);
        ++checked;
        std::unique_ptr<QWidget> widget(make(nullptr));
        auto* w = qobject_cast<ReportWindow*>(widget.get());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(w->programId(), QLatin1String(r.program));
        EXPECT_EQ(w->toolbarState(), "000010000000");
        EXPECT_EQ(w->conditionDialog(), nullptr);

        logOpened.clear();
        press(w, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(logOpened, QStringList{QLatin1String(r.program) + QLatin1Char('|')});
        // A report that asks its conditions in a builder of its own has no
        // condition dialog of the frame.
        if (!w->spec().conditionDialog)
            continue;

        // Cancel before any OK puts back what the dialog opened with; after an
        // OK, what that OK confirmed.
        Shown opened, confirmed, afterCancel;
        bool refusedMonth = false;
        filterWith(*w, [&](ReportConditionDialog* d) {
            opened = shownBy(d);
            changeAll(d);
            d->cmdCancel->click();
        });
        EXPECT_EQ(shownBy(w->conditionDialog()), opened);
        filterWith(*w, [&](ReportConditionDialog* d) {
            changeAll(d);
            // Required picks get a row.
            d->pick = [](const LookupField&) { return QStringList{"TV1", "一台", "一台", "一台"}; };
            for (const LookupField& f : d->form().lookups)
                if (f.required)
                    d->choose(f.kind);
            d->cmdOk->click();
            confirmed = shownBy(d);
        });
        filterWith(*w, [&](ReportConditionDialog* d) {
            changeAll(d);
            if (d->mskMonth) {
                // The masked box shows "2024-13".
                seams.messages.clear();
                typeMonth(d, QStringLiteral("202413"));
                refusedMonth = seams.messages.texts() == QStringList{"月份输入错误!"} &&
                               d->monthValue() == QLatin1String("202311");
            }
            d->cmdCancel->click();
            afterCancel = shownBy(d);
        });
        EXPECT_NE(confirmed, opened);
        EXPECT_EQ(afterCancel, confirmed);
        EXPECT_EQ(refusedMonth, w->conditionDialog()->mskMonth != nullptr);

        QPointer<ReportConditionDialog> dialog = w->conditionDialog();
        ASSERT_FALSE(dialog.isNull());
        w->closeChild();
        EXPECT_TRUE(dialog.isNull());
    }
    EXPECT_GT(checked, 0);
}

TEST_P(ReportFrames, IncludeLaterComesBackWithCancelOnlyWhereTheDialogConfirmsIt)
{
    RecordingRegistry registry;
    registerWindows(registry);
    // The period reports and the package sales report confirm the tick; the
    // other dialogs leave it as the user left it, and the next run reads it.
    const struct {
        const char* form;
        bool confirms;
    } cases[] = {{"frm0707", true},  {"frm0709", true},  {"frm0712", true},  {"frm0713", false},
                 {"frm0714", false}, {"frm0715", false}, {"frm0717", false}, {"frm0718", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const auto make = registry.windows.value(QLatin1String(c.form));
        ASSERT_TRUE(make);
        std::unique_ptr<QWidget> widget(make(nullptr));
        auto* w = qobject_cast<ReportWindow*>(widget.get());
        ASSERT_NE(w, nullptr);
        filterWith(*w, [](ReportConditionDialog* d) {
            d->pick = [](const LookupField&) { return QStringList{"TV1", "一台", "一台", "一台"}; };
            for (const LookupField& f : d->form().lookups)
                if (f.required)
                    d->choose(f.kind);
            d->cboStatus->setCurrentIndex(2);  // a step between: the box may be ticked
            d->cmdOk->click();
        });
        ReportConditionDialog* d = w->conditionDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_FALSE(d->isVisible());
        filterWith(*w, [](ReportConditionDialog* d) {
            d->chkStatus->setChecked(true);
            d->cmdCancel->click();
        });
        EXPECT_EQ(d->cboStatus->currentIndex(), 2);
        EXPECT_EQ(d->chkStatus->isChecked(), !c.confirms);
        EXPECT_EQ(d->conditions().state.includeLater, !c.confirms);
        // Putting back "最后状态" unticks the box in every dialog.
        filterWith(*w, [](ReportConditionDialog* d) {
            d->cboStatus->setCurrentIndex(0);
            d->cmdOk->click();
        });
        filterWith(*w, [](ReportConditionDialog* d) {
            d->cboStatus->setCurrentIndex(2);
            d->chkStatus->setChecked(true);
            d->cmdCancel->click();
        });
        EXPECT_EQ(d->cboStatus->currentIndex(), 0);
        EXPECT_FALSE(d->chkStatus->isChecked());
        EXPECT_FALSE(d->conditions().state.includeLater);
    }
}

namespace {

// The progress window as a run drives it.
class RecordingProgress : public output::RunProgress {
public:
    void show(const QString& c, int, const QString& prompt) override
    {
        caption = c;
        question = prompt;
    }
    void setTitle(const QString& text) override { titles << text; }
    void setValue(int) override {}
    bool cancelled() const override { return false; }
    QString caption, question;
    QStringList titles;
};

} // namespace

TEST_P(ReportFrames, TemplatePrintsTellTheLoadingThenTheExport)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    session().strTempPath = tmp.path();
    session().strAppPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");

    PackageSalesReport sales;
    sales.days = 31;
    sales.receivable.assign(31, Money());
    sales.payable.assign(31, Money());
    PackageSalesLine line;
    line.productName = QStringLiteral("产品甲");
    line.seconds.assign(31, std::nullopt);
    sales.lines.push_back(line);
    PackageExportWriter package(sales, {QString(), QStringLiteral("一台"), QStringLiteral("202403"), QDate(2024, 3, 1)});

    AirtimeRow product, slot, totals;
    product.kind = AirtimeKind::Product;
    product.mediaName = QStringLiteral("产品甲");
    slot.mediaName = QStringLiteral("一台");
    totals.kind = AirtimeKind::Totals;
    totals.mediaName = QStringLiteral("合计");
    AirtimeExportWriter airtime(QStringLiteral("202403"), QString(), {product, slot, totals, slot});

    const struct {
        output::SheetWriter* writer;
        const char* caption;
    } cases[] = {{&package, "电视套播销售月报表"}, {&airtime, "电视套播时间统计月报表"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        RecordingProgress progress;
        output::RunContext ctx{db(), {}, &progress};
        const output::RunResult r = output::runOutput(*c.writer, {QStringLiteral("202403")}, ctx,
                                                      QString::fromUtf8(c.caption), QStringLiteral("report"));
        EXPECT_EQ(r.status, output::RunResult::Status::Done);
        EXPECT_EQ(progress.caption, QStringLiteral("打印报表-\"") + QString::fromUtf8(c.caption) + QLatin1Char('"'));
        EXPECT_EQ(progress.question, "你确定要停止导出报表吗?");
        EXPECT_EQ(progress.titles, (QStringList{"正在加载报表模板,请稍候......", "正在导出报表,请稍候......"}));
    }
}
