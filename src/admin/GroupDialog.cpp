/*
 * Implements the dialog that edits one user group: its ID, name, active flag and remark on the
 * first tab, and on the second a grid of four rights per program. The rights live in m_rights; the
 * grid is only a view of them. cellEdited and columnButton change m_rights and then redraw from it
 * with showRow or showRights. InitRightsGrid loads either every program's rights for a new group
 * or the stored group and its rights, and saveRecord hands fields and rights to GroupStore
 * together, passing whether the rights were read.
 */
#include "admin/GroupDialog.h"

#include "lists/TemplateEditDialog.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::admin {

namespace {

const QString kTitle = QStringLiteral("用户组管理");
// The boxes that take fewer characters than their columns hold.
constexpr int kNameLimit = 40;
constexpr int kRemarkLimit = 50;
// Grid column keys for the four rights, in Right order; rightOfColumn maps a grid column back to
// its index here.
const char* const kRightKeys[kRights] = {"Change", "Read", "Print", "Lock"};

} // namespace

GroupDialog::GroupDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent),
      m_store(Session::current().db(), UserContext::fromSession(Session::current()))
{
    setObjectName(QStringLiteral("frmGroup"));
    setWindowTitle(kTitle);
    ui::BusyCursor busy;

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* general = new QWidget;
    auto* form = new QGridLayout(general);
    // A box takes what its column holds, or `limit` characters where it takes fewer.
    auto box = [&](int index, const QString& caption, const char* column, int limit) {
        auto* label = new QLabel(caption, general);
        label->setObjectName(QStringLiteral("labCaption_%1").arg(index));
        QLineEdit* e = ui::labelledEdit(general, QStringLiteral("txtField_%1").arg(index), label);
        e->setProperty("column", QString::fromLatin1(column));
        ui::limitToColumn(e, groupTable().column(QString::fromLatin1(column))->type);
        if (limit > 0)
            ui::limitTyping(e, limit);
        form->addWidget(label, index, 0);
        form->addWidget(e, index, 1);
        return e;
    };
    m_id = box(0, QStringLiteral("组代号:*"), "Group_ID", 0);
    m_name = box(1, QStringLiteral("组名称:*"), "Group_Name", kNameLimit);
    auto* activeLabel = new QLabel(QStringLiteral("是否有效:"), general);
    activeLabel->setObjectName(QStringLiteral("labCaption_3"));
    m_active = new QCheckBox(general);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setAccessibleName(QStringLiteral("是否有效"));
    // A new group starts active; clearForNext keeps whatever state this box then has.
    m_active->setChecked(true);
    activeLabel->setBuddy(m_active);
    form->addWidget(activeLabel, 2, 0);
    form->addWidget(m_active, 2, 1);
    auto* remarkLabel = new QLabel(QStringLiteral("描述:"), general);
    remarkLabel->setObjectName(QStringLiteral("labCaption_2"));
    m_remark = new QPlainTextEdit(general);
    m_remark->setObjectName(QStringLiteral("txtField_2"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("描述"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remark->setTabChangesFocus(true);
    remarkLabel->setBuddy(m_remark);
    ui::limitText(m_remark, kRemarkLimit);
    form->addWidget(remarkLabel, 3, 0, Qt::AlignTop);
    form->addWidget(m_remark, 3, 1);
    m_tabs->addTab(general, QStringLiteral("常规"));

    auto* rightsPage = new QWidget;
    auto* rightsLayout = new QVBoxLayout(rightsPage);
    m_selectCol = ui::namedButton(rightsPage, QStringLiteral("cmdSelectCol"), QStringLiteral("选择当前列"));
    m_clearCol = ui::namedButton(rightsPage, QStringLiteral("cmdClearCol"), QStringLiteral("清除当前列"));
    m_selectCol->setAutoDefault(false);
    m_clearCol->setAutoDefault(false);
    connect(m_selectCol, &QPushButton::clicked, this, [this] { columnButton(true); });
    connect(m_clearCol, &QPushButton::clicked, this, [this] { columnButton(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectCol);
    buttons->addWidget(m_clearCol);
    buttons->addStretch();
    rightsLayout->addLayout(buttons);
    m_grid = new grid::Grid(rightsPage);
    m_grid->setObjectName(QStringLiteral("vsgRight"));
    m_grid->setAccessibleName(QStringLiteral("组权限"));
    using grid::Column;
    using grid::DataType;
    // Column 0 is a narrow blank fixed column and Program_Name cannot be edited, so only the right
    // columns take edits.
    std::vector<Column> cols = {
        {.key = "", .headers = {""}, .width = grid::twips(330)},
        {.key = "Program_Name", .headers = {"功能名称"}, .width = grid::twips(2625), .editable = false},
    };
    const int widths[kRights] = {900, 900, 900, 1680};
    const char* headers[kRights] = {"修改", "只读", "打印", "锁定"};
    for (int i = 0; i < kRights; ++i)
        cols.push_back({.key = kRightKeys[i], .headers = {QString::fromUtf8(headers[i])}, .width = grid::twips(widths[i]),
                        .type = DataType::Boolean, .alignment = Qt::AlignCenter});
    // Include holds the row's include mask and Program_ID its key. Both stay hidden and are
    // written only by showRow.
    cols.push_back({.key = "Include", .headers = {""}, .hidden = true, .editable = false});
    cols.push_back({.key = "Program_ID", .headers = {""}, .hidden = true, .editable = false});
    m_grid->setColumns(std::move(cols));
    m_grid->setFixedColumns(1);
    m_grid->setEditable(true);
    m_grid->setSortMode(grid::Grid::SortMode::None);
    // The grid asks this guard before an edit: only a right column of an existing row, and only
    // where m_rights allows that right, may be changed.
    m_grid->setEditGuard([this](int row, int c) {
        const int right = rightOfColumn(c);
        return right >= 0 && row >= 0 && row < int(m_rights.rows.size()) && m_rights.editable(row, Right(right));
    });
    connect(m_grid, &grid::Grid::cellChanged, this, &GroupDialog::cellEdited);
    // The select and clear buttons act on the current column, so they are enabled only while it is
    // a right column.
    connect(m_grid, &grid::Grid::currentCellChanged, this, [this](int, int c) {
        const bool rightColumn = rightOfColumn(c) >= 0;
        m_selectCol->setEnabled(rightColumn);
        m_clearCol->setEnabled(rightColumn);
    });
    // Only a double-click on the program name opens its definition; double-clicks on right cells
    // do not.
    connect(m_grid, &grid::Grid::rowDoubleClicked, this, [this](int row) {
        if (m_grid->currentColumn() == m_grid->columnByKey(QStringLiteral("Program_Name")))
            openDefinition(row);
    });
    rightsLayout->addWidget(m_grid);
    m_tabs->addTab(rightsPage, QStringLiteral("组权限"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(recordButtons());
    track({m_id, m_name, m_active, m_remark});
    // With the session's upper-case key setting at 1, the ID box types capitals.
    if (Session::current().intKeyUseUpper == 1)
        typeCapitals(m_id);

    Loading loading(*this);
    InitRightsGrid();
    // The first row's Change cell is made current, which also enables the column buttons.
    if (!m_rights.rows.empty())
        m_grid->setCurrentCell(0, m_grid->columnByKey(QStringLiteral("Change")));
    m_tabs->setCurrentIndex(0);
}

// Returns the Right index of a grid column, or -1 for any other column. A negative column never
// maps to a right.
int GroupDialog::rightOfColumn(int column) const
{
    for (int i = 0; i < kRights; ++i)
        if (column >= 0 && column == m_grid->columnByKey(QString::fromLatin1(kRightKeys[i])))
            return i;
    return -1;
}

// A new group reads every program's rights under an empty key. An existing group makes its ID
// read-only and loads through LoadUserGroup. In both cases a failed read is reported and
// m_rightsRead stays false for save.
void GroupDialog::InitRightsGrid()
{
    DbError e;
    if (!request().isNew()) {
        m_id->setReadOnly(true);
        LoadUserGroup();
        return;
    }
    m_rightsRead = m_store.loadRights(QString(), m_rights, &e);
    if (!m_rightsRead)
        ui::critical(this, QStringLiteral("错误"), e.text);
    showRights();
}

// A failed load leaves the fields empty and still redraws the grid from m_rights.
void GroupDialog::LoadUserGroup()
{
    GroupValues g;
    DbError e;
    const GroupStore::Loaded loaded = m_store.load(request().key, g, &e);
    if (loaded == GroupStore::Loaded::Failed) {
        ui::critical(this, kTitle, QStringLiteral("数据已被删除,请重新查询!"));
        showRights();
        return;
    }
    m_id->setText(g.groupId);
    m_name->setText(g.groupName);
    m_remark->setPlainText(g.remark);
    m_active->setChecked(g.active);
    m_rightsRead = m_store.loadRights(request().key, m_rights, &e);
    if (!m_rightsRead)
        ui::critical(this, QStringLiteral("错误"), e.text);
    showRights();
    // Logging the view is reported separately; a failure does not undo the load.
    DbError logError;
    if (!m_store.logView(g.groupId, g.groupName, &logError))
        ui::critical(this, QStringLiteral("写入日志文件错误"), logError.text);
}

// Redraws every row from m_rights inside one update block.
void GroupDialog::showRights()
{
    grid::Grid::UpdateBlock bulk(m_grid);
    m_grid->setRowCount(int(m_rights.rows.size()));
    for (int r = 0; r < int(m_rights.rows.size()); ++r)
        showRow(r);
}

// Any nonzero right shows as checked. A right the program's include mask leaves out is locked and
// greyed with the button colour.
void GroupDialog::showRow(int r)
{
    const ProgramRights& p = m_rights.rows[size_t(r)];
    m_grid->setValue(r, QStringLiteral("Program_Name"), p.programName);
    m_grid->setValue(r, QStringLiteral("Include"), p.include);
    m_grid->setValue(r, QStringLiteral("Program_ID"), p.programId);
    const QColor greyed = palette().color(QPalette::Button);
    for (int i = 0; i < kRights; ++i) {
        const int c = m_grid->columnByKey(QString::fromLatin1(kRightKeys[i]));
        m_grid->setValue(r, c, p.value[size_t(i)] != 0 ? 1 : 0);
        const bool included = RightsTable::Included(p.include, Right(i));
        m_grid->setCellEditable(r, c, included);
        m_grid->setCellColors(r, c, included ? QColor() : greyed);
    }
}

// Writes the checked state into m_rights and redraws the whole row from m_rights, so the grid
// shows exactly what edit kept.
void GroupDialog::cellEdited(int row, int column)
{
    const int right = rightOfColumn(column);
    if (right < 0 || row < 0 || row >= int(m_rights.rows.size()))
        return;
    m_rights.edit(row, Right(right), m_grid->isChecked(row, column));
    showRow(row);
    setChanged(true);
}

// Sets or clears the current right for every program through m_rights, then redraws all rows.
void GroupDialog::columnButton(bool select)
{
    const int right = rightOfColumn(m_grid->currentColumn());
    if (right < 0)
        return;
    if (select)
        m_rights.selectColumn(Right(right));
    else
        m_rights.clearColumn(Right(right));
    showRights();
    setChanged(true);
}

// Opens the program's template definition, read-only when this dialog is read-only.
void GroupDialog::openDefinition(int row)
{
    if (row < 0 || row >= int(m_rights.rows.size()))
        return;
    lists::TemplateEditDialog editor(RecordRequest::edit(m_rights.rows[size_t(row)].programId, isReadOnly()), this);
    editor.exec();
}

bool GroupDialog::saveRecord(QString& savedKey)
{
    // The fields are read in GroupValues' order: ID, name, remark, active.
    const GroupValues g{m_id->text(), m_name->text(), m_remark->toPlainText(), m_active->isChecked()};
    ui::BusyCursor busy;
    GroupStore::Problem problem = GroupStore::Problem::None;
    DbError e;
    if (!m_store.save(g, m_rights, request().isNew(), m_rightsRead, &problem, &e)) {
        // A database failure and an unread rights table are both shown as database errors.
        if (problem == GroupStore::Problem::None || problem == GroupStore::Problem::ReadFailed) {
            showError(StoreError::database(e));
        } else if (problem == GroupStore::Problem::TooLong) {
            m_tabs->setCurrentIndex(0);
            // checkColumns is run again to get the error that names the too-long field.
            showError(m_store.checkColumns(g, request().isNew()).error());
        } else {
            // An unread-rights refusal is not about a general field, so the tab stays and no field
            // is named.
            if (problem != GroupStore::Problem::RightsUnread)
                m_tabs->setCurrentIndex(0);
            const QString field = problem == GroupStore::Problem::EmptyName ? QStringLiteral("Group_Name")
                : problem == GroupStore::Problem::RightsUnread                 ? QString()
                                                                               : QStringLiteral("Group_ID");
            showError(StoreError::refused(GroupStore::problemText(problem), field));
        }
        return false;
    }
    // The saved key is the ID as typed, which RecordDialog receives through savedKey.
    savedKey = g.groupId;
    return true;
}

void GroupDialog::clearForNext()
{
    // The active flag keeps its state for the next group.
    m_id->clear();
    m_name->clear();
    m_remark->clear();
    // Reloading the rights resets the grid for the next group and, for an existing request,
    // reloads it.
    InitRightsGrid();
    if (!m_rights.rows.empty())
        m_grid->setCurrentCell(0, m_grid->columnByKey(QStringLiteral("Change")));
}

// The ID box is the field that takes focus first.
QWidget* GroupDialog::firstField() const
{
    return m_id;
}

} // namespace k7::admin
