#include "reports/SalesGoalDialog.h"

#include "core/AmountBox.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "lists/ListHooks.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace k7::reports {

namespace {

const char* const kMonthNames[12] = {"一月:", "二月:", "三月:", "四月:", "五月:", "六月:",
                                     "七月:", "八月:", "九月:", "十月:", "十一月:", "十二月:"};

QLineEdit* goalBox(QWidget* page, QGridLayout* grid, int field, int label, const QString& caption, int row, int col)
{
    auto* l = new QLabel(caption, page);
    l->setObjectName(QStringLiteral("Label1_%1").arg(label));
    QLineEdit* box = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(field), l);
    grid->addWidget(l, row, col);
    grid->addWidget(box, row, col + 1);
    return box;
}

QString amountText(const Money& m)
{
    // A zero amount shows as an empty box.
    return m.isZero() ? QString() : m.toDisplay(2);
}

} // namespace

SalesGoalDialog::SalesGoalDialog(GoalKind kind, const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_kind(kind), m_store(Session::current().db(), UserContext::fromSession(Session::current()))
{
    ui::BusyCursor busy;
    const GoalKindText& text = goalKindText(kind);
    setObjectName(QStringLiteral("frmSalesGoal"));
    setWindowTitle(text.caption);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    m_year = goalBox(page, grid, 0, 0, QStringLiteral("目标年份:*"), 0, 0);
    m_year->setProperty("column", QStringLiteral("Goal_Year"));
    // A year is read whole: a fifth digit is refused at the save, never cut.
    core::makeDigitBox(m_year);
    ui::markNumberBox(m_year);
    m_holder = goalBox(page, grid, 1, 14, text.holderLabel, 0, 4);
    m_holder->setProperty("column", QStringLiteral("Key_ID"));
    m_holder->setReadOnly(true);
    m_pick = new QToolButton(page);
    m_pick->setObjectName(QStringLiteral("cmdGridUser_0"));
    m_pick->setText(QStringLiteral("..."));
    m_pick->setAccessibleName(QStringLiteral("选择") + text.word);
    grid->addWidget(m_pick, 0, 6);
    connect(m_pick, &QToolButton::clicked, this, &SalesGoalDialog::pickHolder);

    for (int i = 0; i < 12; ++i)
        m_months[size_t(i)] = goalBox(page, grid, i + 2, i + 1, QString::fromUtf8(kMonthNames[i]), 1 + i / 3, (i % 3) * 2);
    const QString companyCaptions[3] = {QStringLiteral("销售金额:"), QStringLiteral("投放金额:"), QStringLiteral("利润金额:")};
    for (int i = 0; i < 3; ++i)
        m_company[size_t(i)] = goalBox(page, grid, 15 + i, 15 + i, companyCaptions[i], 5, i * 2);
    auto* remarkLabel = new QLabel(QStringLiteral("备注:"), page);
    remarkLabel->setObjectName(QStringLiteral("Label1_13"));
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_14"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkLabel->setBuddy(m_remark);
    ui::limitToColumn(m_remark, goalTable().column(QStringLiteral("Remark"))->type);
    grid->addWidget(remarkLabel, 6, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 6, 1, 1, 6);
    tabs->addTab(page, QStringLiteral("常规"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(recordButtons());
    track({m_year, m_holder, m_months[0], m_months[1], m_months[2], m_months[3], m_months[4], m_months[5],
           m_months[6], m_months[7], m_months[8], m_months[9], m_months[10], m_months[11], m_company[0],
           m_company[1], m_company[2], m_remark});
    // After track: the reformatting on entering runs before the base selects
    // the text. Number boxes: an amount typed is read whole at the save.
    for (QLineEdit* b : m_months)
        core::makeAmountBox(b);
    for (QLineEdit* b : m_company)
        core::makeAmountBox(b);
    // Salesperson and department targets have no yearly amounts; the
    // remark row then moves up into their place.
    if (kind != GoalKind::Company) {
        for (QLineEdit* b : m_company)
            ui::hideField(b);
        grid->removeWidget(remarkLabel);
        grid->removeWidget(m_remark);
        grid->addWidget(remarkLabel, 5, 0, Qt::AlignTop);
        grid->addWidget(m_remark, 5, 1, 1, 6);
    }

    Loading loading(*this);
    if (!request.isNew())
        load();
}

void SalesGoalDialog::setHolder(const QString& key, const QString& name)
{
    m_holderKey = key;
    m_holder->setText(name);
    if (!isLoading())
        setChanged(true);
}

void SalesGoalDialog::pickHolder()
{
    const auto chosen = dialogs::ShowCataloguePick(goalKindText(m_kind).pick, this);
    if (!chosen || chosen->isEmpty())
        return;
    const QStringList& row = chosen->first();
    setHolder(row.value(0), row.value(1));
}

void SalesGoalDialog::load()
{
    // Whatever the read finds, the year of an existing target stays.
    m_year->setReadOnly(true);
    auto g = m_store.load(request().key.toLongLong());
    if (!g) {
        if (g.error().kind == StoreError::Kind::Missing)
            ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        else
            showError(g.error());
        return;
    }
    m_loaded = *g;
    m_year->setText(g->year);
    for (int i = 0; i < 12; ++i)
        m_months[size_t(i)]->setText(amountText(g->months[i]));
    m_company[0]->setText(amountText(g->goalClient));
    m_company[1]->setText(amountText(g->goalMedia));
    m_company[2]->setText(amountText(g->goalProfit));
    m_remark->setPlainText(g->remark);
    // The name by the dialog's kind; a holder that is gone leaves it empty.
    auto name = m_store.holderName(m_kind, g->keyId);
    setHolder(g->keyId, name ? *name : QString());
    core::WriteLog(goalKindText(m_kind).program, request().key, QStringLiteral("浏览"),
                   goalLogText(m_kind, m_year->text(), m_holder->text()), this);
}

bool SalesGoalDialog::saveRecord(QString& savedKey)
{
    SalesGoal g = m_loaded;
    g.id = request().isNew() ? 0 : request().key.toLongLong();
    g.year = m_year->text();
    // The name box stands for the holder: a holder that is gone, or cleared
    // for the next entry, must be picked again.
    g.keyId = m_holder->text().trimmed().isEmpty() ? QString() : m_holderKey;
    // Every amount read whole, or the first one that is not names itself. A
    // box still showing the stored amount as loaded hands it back as it is:
    // what the target holds unchanged is the store's to keep, not the
    // user's to mend (an amount beyond today's range stays as shown).
    const auto read = [this](const QLineEdit* box, Money& into) {
        const std::optional<StoredNumber> loaded =
            request().isNew() ? std::nullopt : std::optional<StoredNumber>(StoredNumber{into});
        const Result<Money> m = ui::typedOrStoredNumberOf(box, NumberRange::amount(), loaded);
        if (!m)
            showError(m.error());
        else
            into = *m;
        return m.ok();
    };
    for (int i = 0; i < 12; ++i)
        if (!read(m_months[size_t(i)], g.months[i]))
            return false;
    if (m_kind == GoalKind::Company) {
        if (!read(m_company[0], g.goalClient) || !read(m_company[1], g.goalMedia) || !read(m_company[2], g.goalProfit))
            return false;
    } else if (request().isNew()) {
        g.goalClient = g.goalMedia = g.goalProfit = Money();
    }
    g.remark = m_remark->toPlainText();
    ui::BusyCursor busy;
    auto saved = m_store.save(g, m_kind, request().isNew());
    if (!saved) {
        showError(saved.error());
        return false;
    }
    const QString key = QString::number(*saved);
    core::WriteLog(goalKindText(m_kind).program, key, request().isNew() ? QStringLiteral("新增") : QStringLiteral("编辑"),
                   goalLogText(m_kind, m_year->text(), m_holder->text()), this);
    // With "连续新增" the list's key stays as the dialog found it.
    const bool continuing = continuousBox() && continuousBox()->isChecked() && request().isNew();
    savedKey = continuing ? request().key : key;
    return true;
}

void SalesGoalDialog::clearForNext()
{
    m_year->clear();
    m_holder->clear();
    for (QLineEdit* b : m_months)
        b->clear();
    for (QLineEdit* b : m_company)
        b->clear();
    m_remark->clear();
}

QWidget* SalesGoalDialog::firstField() const
{
    return m_year;
}

void registerGoalDialogs()
{
    for (GoalKind kind : {GoalKind::User, GoalKind::Dept, GoalKind::Company})
        lists::RegisterRecordDialog(goalKindText(kind).program, [kind](QWidget* parent, const RecordRequest& request) {
            SalesGoalDialog dialog(kind, request, parent);
            return dialog.run();
        });
}

} // namespace k7::reports
