/*
 * Provides the shell shared by the grid condition dialogs. The constructor builds the tab page
 * holding the grid and the three buttons, and routes 重置 and 确定 to the subclass's clearConditions
 * and confirm. acceptCondition and reject record the outcome in m_cancelled and m_filterSql.
 * closeEvent turns the close box into a reject unless end() has set m_ending, so between uses the
 * dialog is only hidden.
 */
#include "dialogs/GridConditionDialog.h"

#include "platform/grid/Grid.h"
#include "platform/session/Session.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::dialogs {

GridConditionDialog::GridConditionDialog(QWidget* parent) : QDialog(parent)
{
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("tabFilter"));
    auto* page = new QWidget(m_tab);
    m_grid = new grid::Grid(page);
    m_grid->setObjectName(QStringLiteral("vsgFilter"));
    m_grid->setAccessibleName(QStringLiteral("设定条件"));
    // The grid is never sorted and selects single cells, keeping rows in the order the subclass
    // fills them.
    m_grid->setSortMode(grid::Grid::SortMode::None);
    m_grid->setSelectionMode(grid::Grid::Selection::Cells);
    m_grid->setEditable(true);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_grid);
    m_tab->addTab(page, QStringLiteral("设定条件"));

    m_clear = new QPushButton(QStringLiteral("重置"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // None of the buttons is auto-default, so Enter while editing the grid does not press one.
    for (QPushButton* b : {m_clear, m_ok, m_cancel})
        b->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearConditions(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, &GridConditionDialog::reject);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(m_clear);
    m_buttons->addWidget(m_ok);
    m_buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab, 1);
    layout->addLayout(m_buttons);
}

DbDriver GridConditionDialog::driver()
{
    // SQLite is the fallback dialect when the session has no database.
    return Session::current().hasDb() ? Session::current().db().driver() : DbDriver::Sqlite;
}

void GridConditionDialog::acceptCondition(SqlFragment condition)
{
    // m_filterSql changes only here, so a cancel keeps the condition of the last 确定.
    m_cancelled = false;
    m_filterSql = std::move(condition);
    QDialog::accept();
}

void GridConditionDialog::reject()
{
    m_cancelled = true;
    QDialog::reject();  // hides; the owner keeps the dialog
}

void GridConditionDialog::end()
{
    m_ending = true;
    close();
}

void GridConditionDialog::closeEvent(QCloseEvent* event)
{
    // Once end() has run, the close goes through.
    if (m_ending) {
        event->accept();
        return;
    }
    // The close box is 关闭: the owner keeps its condition.
    event->ignore();
    reject();
}

} // namespace k7::dialogs
