/*
 * AttainmentWindow shows one of three sales-goal attainment reports (per user, department or
 * company). A GoalKind picks its row in the attainmentText table, which supplies the form id,
 * captions, column key and log text. The constructor puts a bar above the frame's grid with a year
 * combo, a holder chooser and a query button. The holder chooser is a read-only line edit with a
 * pick button for users and a combo for the others. query() reads conditions from that bar, not
 * from the frame's condition dialog. It writes target, actual and ratio for each month and for the
 * year, then adds a totals row. registerTargetWindows() registers all three forms.
 */
#include "reports/AttainmentWindow.h"

#include "core/StoreCalls.h"
#include "core/WindowRegistry.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "reports/SalesGoalDialog.h"
#include "reports/data/Attainment.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace k7::reports {

namespace {

struct AttainmentText {
    const char* form;
    const char* caption;
    const char* program;
    const char* holderLabel;
    const char* nameKey;
    int nameWidth;
    const char* nameHeader;
    const char* log;
};

const AttainmentText& attainmentText(GoalKind kind)
{
    static const AttainmentText texts[] = {
        {"frm0704", "销售人员销售目标达成分析", "ReachUser", "销售人员:", "User_Name", 1500, "销售人员",
         "查看销售人员销售目标达成分析报表"},
        {"frm0705", "部门销售目标达成分析", "ReachDept", "部门名称:", "Dept_Name", 2070, "部门",
         "查看部门销售目标达成分析报表"},
        {"frm0706", "公司销售目标达成分析", "ReachCompany", "公司名称:", "Company_Name", 2160, "公司名称",
         "查看公司销售目标达成分析报表"},
    };
    // kind indexes the table directly, so its rows must stay in the order of GoalKind's values.
    return texts[int(kind)];
}

ReportSpec attainmentSpec(GoalKind kind)
{
    const AttainmentText& t = attainmentText(kind);
    ReportSpec s;
    s.form = QString::fromLatin1(t.form);
    s.caption = QString::fromUtf8(t.caption);
    s.programId = QString::fromLatin1(t.program);
    s.headerRows = 2;
    s.sortable = true;
    s.loadMask = QStringLiteral("000000000100");
    // There is no condition dialog; the window's own bar supplies the year and holder.
    s.conditionDialog = false;
    s.browseLog = QString::fromUtf8(t.log);
    return s;
}

// Amounts as exact text under the amount picture; ratios as numbers under the percent one.
void putAmount(grid::Grid* g, int row, const QString& key, const Money& m)
{
    g->setValue(row, key, m.toPlain(4));
}

void putRatio(grid::Grid* g, int row, const QString& key, const Money& target, const Money& actual)
{
    // With no ratio, the cell is left empty. A ratio that is not held shows Money::unreadText()
    // instead of a number.
    const std::optional<Held<double>> r = AttainmentRatio(target, actual);
    g->setValue(row, key, !r ? QVariant() : r->isHeld() ? QVariant(**r) : QVariant(Money::unreadText()));
}

} // namespace

AttainmentWindow::AttainmentWindow(GoalKind kind, QWidget* parent) : ReportWindow(attainmentSpec(kind), parent), m_kind(kind)
{
    const AttainmentText& t = attainmentText(kind);
    auto* bar = new QHBoxLayout;
    auto* yearLabel = new QLabel(QStringLiteral("目标年份:"), this);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cboYear"));
    m_year->setAccessibleName(QStringLiteral("目标年份"));
    yearLabel->setBuddy(m_year);
    bar->addWidget(yearLabel);
    bar->addWidget(m_year);
    auto* holderLabel = new QLabel(QString::fromUtf8(t.holderLabel), this);
    bar->addWidget(holderLabel);
    if (kind == GoalKind::User) {
        m_user = new QLineEdit(this);
        m_user->setObjectName(QStringLiteral("txtUser"));
        m_user->setReadOnly(true);
        m_user->setAccessibleName(QStringLiteral("销售人员"));
        holderLabel->setBuddy(m_user);
        // The filter lets Delete and Backspace clear the chosen user, even though the edit is
        // read-only.
        m_user->installEventFilter(this);
        m_pick = new QToolButton(this);
        m_pick->setObjectName(QStringLiteral("cmdHelp"));
        m_pick->setText(QStringLiteral("..."));
        m_pick->setAccessibleName(QStringLiteral("选择销售人员"));
        connect(m_pick, &QToolButton::clicked, this, &AttainmentWindow::pickUser);
        bar->addWidget(m_user);
        bar->addWidget(m_pick);
    } else {
        m_holders = new QComboBox(this);
        m_holders->setObjectName(kind == GoalKind::Dept ? QStringLiteral("cboDept") : QStringLiteral("cboCompany"));
        // chopped(1) drops the label's trailing colon, so "部门名称:" becomes the accessible name
        // "部门名称".
        m_holders->setAccessibleName(QString::fromUtf8(t.holderLabel).chopped(1));
        holderLabel->setBuddy(m_holders);
        bar->addWidget(m_holders);
    }
    m_query = new QPushButton(QStringLiteral("查询"), this);
    m_query->setObjectName(QStringLiteral("cmdQuery"));
    connect(m_query, &QPushButton::clicked, this, &AttainmentWindow::runReport);
    bar->addWidget(m_query);
    bar->addStretch();
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertLayout(0, bar);

    // 21 years around today's, the current one chosen.
    const int year = QDate::fromString(Session::current().strToday, QStringLiteral("yyyyMMdd")).year();
    for (int y = year - 10; y <= year + 10; ++y)
        m_year->addItem(QString::number(y));
    m_year->setCurrentIndex(10);
    if (m_holders) {
        // Entry 0, 所有, means no holder filter: query() only filters when the index is above 0.
        m_holders->addItem(QStringLiteral("所有"));
        AttainmentStore store(Session::current().db(), UserContext::fromSession(Session::current()));
        // If reading the names fails, the error is reported and the combo keeps only 所有.
        if (auto names = core::Reported(this, [&] { return store.holderNames(kind); }))
            m_holders->addItems(*names);
        m_holders->setCurrentIndex(0);
    }
    openReport();
}

void AttainmentWindow::initLayout()
{
    const AttainmentText& t = attainmentText(m_kind);
    std::vector<grid::Column> cols;
    // The first, unnamed column is narrow and held as the fixed column.
    cols.push_back(ReportColumn(QString(), {QString(), QString()}, 330, false));
    grid::Column id = ReportColumn(QStringLiteral("ID"), {QString(), QString()}, 900, false);
    id.hidden = true;
    cols.push_back(id);
    const QString nameHeader = QString::fromUtf8(t.nameHeader);
    grid::Column name = ReportColumn(QString::fromLatin1(t.nameKey), {nameHeader, nameHeader}, t.nameWidth, false);
    name.merge = true;
    cols.push_back(name);
    // actual and ratio are copied from target, so they inherit its number type and amount picture.
    // ratio then takes a narrower width and the percent picture. All three share the month caption
    // in header row 0.
    const auto addMonth = [&](const QString& n, const QString& caption) {
        grid::Column target = ReportColumn(QStringLiteral("M_%1").arg(n), {caption, QStringLiteral("销售目标")}, 1300, true);
        target.type = grid::DataType::Number;
        target.format = QStringLiteral("#,##0.00");
        grid::Column actual = target;
        actual.key = QStringLiteral("M_%1_Cost").arg(n);
        actual.headers = {caption, QStringLiteral("实际销售")};
        grid::Column ratio = target;
        ratio.key = QStringLiteral("M_%1_Ratio").arg(n);
        ratio.headers = {caption, QStringLiteral("完成比例")};
        ratio.width = grid::twips(900);
        ratio.format = QStringLiteral("0.00%");
        cols.push_back(target);
        cols.push_back(actual);
        cols.push_back(ratio);
    };
    for (int m = 1; m <= 12; ++m)
        addMonth(QString::number(m), QStringLiteral("%1月").arg(m));
    // Column set 13 holds the year totals, under the caption 全年合计.
    addMonth(QStringLiteral("13"), QStringLiteral("全年合计"));
    grid::Column remark = ReportColumn(QStringLiteral("Remark"), {QStringLiteral("备注"), QStringLiteral("备注")}, 2500, false);
    remark.merge = true;
    cols.push_back(remark);
    grid::Grid* g = grid();
    g->setHeaderRowCount(2);
    setListColumns(std::move(cols));
    // Merging header row 0 joins each month's caption across its three columns. The name and
    // Remark columns repeat their header in both rows so that it merges down.
    g->setHeaderRowMerge(0, true);
    g->setFixedColumns(1);
    // The columns up to the name stay in place when the grid scrolls sideways.
    g->setFrozenColumns(2);
    g->setStretchLastColumn(true);
}

void AttainmentWindow::setUser(const QString& key, const QString& name)
{
    m_userKey = key;
    m_user->setText(name);
}

void AttainmentWindow::pickUser()
{
    // The first chosen row gives the user key in value 0 and the name in value 1. A cancelled or
    // empty pick leaves the current user as it is.
    const auto chosen = dialogs::ShowCataloguePick(QStringLiteral("ReachUser"), this);
    if (chosen && !chosen->isEmpty())
        setUser(chosen->first().value(0), chosen->first().value(1));
    m_user->setFocus();
}

bool AttainmentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_user && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            setUser(QString(), QString());
            // The key is consumed after clearing both the key and the shown name.
            return true;
        }
    }
    return ReportWindow::eventFilter(watched, event);
}

bool AttainmentWindow::query(const ReportConditions&)
{
    grid::Grid* g = grid();
    grid::Grid::UpdateBlock bulk(g);
    g->clearRows();
    // For users, the filter is the picked key, which is empty when none is picked. For the others
    // it is the combo text, unless 所有 is chosen. Empty means every holder.
    const QString only = m_kind == GoalKind::User ? m_userKey
                         : m_holders->currentIndex() > 0 ? m_holders->currentText()
                                                         : QString();
    AttainmentStore store(Session::current().db(), UserContext::fromSession(Session::current()));
    auto lines = core::Reported(this, [&] { return store.lines(m_kind, m_year->currentText(), only); });
    if (!lines)
        return false;
    // With no lines the grid stays empty, with no totals row.
    if (lines->empty())
        return true;
    const QString nameKey = QString::fromLatin1(attainmentText(m_kind).nameKey);
    // Indexes 0–11 hold the month sums and 12 holds the year sum.
    std::array<Money, 13> sumTarget{}, sumActual{};
    for (const AttainmentLine& l : *lines) {
        const int r = g->addRow();
        g->setValue(r, nameKey, l.name);
        Money yearTarget, yearActual;
        for (int m = 0; m < 12; ++m) {
            const QString n = QString::number(m + 1);
            putAmount(g, r, QStringLiteral("M_") + n, l.target[size_t(m)]);
            putAmount(g, r, QStringLiteral("M_%1_Cost").arg(n), l.actual[size_t(m)]);
            putRatio(g, r, QStringLiteral("M_%1_Ratio").arg(n), l.target[size_t(m)], l.actual[size_t(m)]);
            // For example, two lines with January targets 100 and 300 and actuals 50 and 300 give
            // January sums of 400 and 350. The totals ratio is computed from those sums.
            sumTarget[size_t(m)] += l.target[size_t(m)];
            sumActual[size_t(m)] += l.actual[size_t(m)];
            yearTarget += l.target[size_t(m)];
            yearActual += l.actual[size_t(m)];
        }
        putAmount(g, r, QStringLiteral("M_13"), yearTarget);
        putAmount(g, r, QStringLiteral("M_13_Cost"), yearActual);
        putRatio(g, r, QStringLiteral("M_13_Ratio"), yearTarget, yearActual);
        sumTarget[12] += yearTarget;
        sumActual[12] += yearActual;
        g->setValue(r, QStringLiteral("Remark"), l.remark);
    }
    // The totals line: sums, and ratios of the sums, never an average of ratios.
    const int total = g->addRow();
    // m runs 0–12, so n runs "1" to "13" and the last pass fills the year columns.
    for (int m = 0; m < 13; ++m) {
        const QString n = QString::number(m + 1);
        putAmount(g, total, QStringLiteral("M_") + n, sumTarget[size_t(m)]);
        putAmount(g, total, QStringLiteral("M_%1_Cost").arg(n), sumActual[size_t(m)]);
        putRatio(g, total, QStringLiteral("M_%1_Ratio").arg(n), sumTarget[size_t(m)], sumActual[size_t(m)]);
    }
    g->setValue(total, nameKey, QStringLiteral("合计:"));
    g->setRowKind(total, grid::RowKind::Total);
    g->setRowData(total, 1);
    // Colouring starts at column 1, leaving the fixed first column as it is.
    for (int c = 1; c < g->columnCount(); ++c)
        g->setCellColors(total, c, QColor(255, 255, 192));
    return true;
}

QString AttainmentWindow::stateAfterRun() const
{
    // The 12-character state sets positions 6, 11 and 12 only when rows were loaded. With no rows
    // it equals the spec's loadMask "000000000100"; with rows it is "000001000111".
    const QString f = dataRows() > 0 ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("00000") + f + QStringLiteral("0001") + f + f;
}

void registerTargetWindows(core::WindowRegistry& registry)
{
    // The goal dialogs are registered once, then the three report forms. Each factory captures its
    // own kind.
    registerGoalDialogs();
    for (GoalKind kind : {GoalKind::User, GoalKind::Dept, GoalKind::Company})
        registry.setWindow(QString::fromLatin1(attainmentText(kind).form),
                           [kind](QWidget* p) { return new AttainmentWindow(kind, p); });
}

} // namespace k7::reports
