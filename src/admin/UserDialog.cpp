/*
 * Edits one user account. The general page holds typed and picked boxes and switches, and there is
 * one grant grid per scope kind, the first four grouped under a client tab. The constructor builds
 * every page, then either fills empty grids for a new account or loads the stored one through
 * LoadUser, which fills the boxes, the kept ids and the grids from m_store and m_lists. Ticks live
 * in m_lists and the grids only mirror them, so clicks, select-all and filters change the list
 * first and redraw from it. saveRecord gathers the controls into a SaveRequest and lets the store
 * check and write it; on a refusal it puts the general page in front with the named box shown.
 */
#include "admin/UserDialog.h"

#include "core/Passwords.h"
#include "core/PickCatalogue.h"
#include "core/output/SendEmail.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/TextLimit.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace k7::admin {

namespace {

const QString kTitle = QStringLiteral("用户管理");
const QString kSelect = QStringLiteral("Select");
// The boxes that take fewer characters than their columns hold.
constexpr int kNameLimit = 30;
constexpr int kMailLimit = 50;
constexpr int kMobileLimit = 40;
constexpr int kRemarkLimit = 50;

// The grid of each branch list: clients, departments, users.
constexpr int kBranchGrid[3] = {0, 2, 3};

// The catalogue's pick list of each choose button: group, department, title, company.
const QString kPicks[4] = {QStringLiteral("UserGroup"), QStringLiteral("UserDept"), QStringLiteral("UserTitle"),
                           QStringLiteral("UserCompany")};

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(caption);
    return c;
}

// Captions are numbered in creation order by buildGeneral's counter, so the n in labCaption_n
// depends on the order the boxes are added.
QLabel* caption(QWidget* parent, int index, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("labCaption_%1").arg(index));
    return l;
}

} // namespace

UserDialog::UserDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent),
      m_store(Session::current().db(), UserContext::fromSession(Session::current())),
      m_lists(MakeScopeLists())
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(kTitle);
    ui::BusyCursor busy;

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* general = new QWidget;
    buildGeneral(general);
    m_tabs->addTab(general, QStringLiteral("常规"));
    m_clientTabs = new QTabWidget;
    m_clientTabs->setObjectName(QStringLiteral("tabClient"));
    const QString clientTabs[] = {QStringLiteral("客户"), QStringLiteral("公司"), QStringLiteral("部门"),
                                  QStringLiteral("人员")};
    // Grids 0-3 (clients, companies, departments, users) share the second top tab as sub-tabs.
    // From g 4 on, each grid is a top tab of its own, so top tab g-2 holds grid g; for example
    // grid 6 is tab 4.
    for (int g = 0; g < 4; ++g)
        m_clientTabs->addTab(buildScopePage(g, clientTabs[g]), clientTabs[g]);
    m_tabs->addTab(m_clientTabs, QStringLiteral("客户权限"));
    const QString pages[] = {QStringLiteral("市场权限"), QStringLiteral("供应商权限"), QStringLiteral("媒体权限"),
                             QStringLiteral("媒体类型权限"), QStringLiteral("时段权限")};
    for (int g = 4; g < kScopeKinds; ++g)
        m_tabs->addTab(buildScopePage(g, pages[g - 4]), pages[g - 4]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    QHBoxLayout* buttons = recordButtons();
    m_mail = checkBox(this, "chkMail", QStringLiteral("邮件通知"));
    // Index 1 puts the mail switch right after the first item of the record button row.
    buttons->insertWidget(1, m_mail);
    layout->addLayout(buttons);

    // Each show-all switch hides a grant tab when ticked. Switch i maps to top tab i+1, so the
    // client switch hides all four client grids at once.
    for (int i = 0; i < 6; ++i)
        connect(m_showAll[size_t(i)], &QCheckBox::toggled, this, &UserDialog::setScopeTabsVisible);

    // The first fill runs under the same Loading guard that saveRecord takes around clearing the
    // password.
    Loading loading(*this);
    // A new account gets the grant lists for an empty user id. An existing one is loaded, and
    // LoadUser fills the grids itself.
    if (request.isNew())
        FillScopeGrids(QString());
    else
        LoadUser();
    m_tabs->setCurrentIndex(0);
    m_clientTabs->setCurrentIndex(0);
}

// Box indexes (txtField_n) are fixed by the other methods, not by layout order: 0 id, 1 mobile, 2
// password, 3 group, 4 department, 5 mail, 6 name, 8 title, 9 company. Slot 7 is the remark
// editor, and its place in m_txt stays null.
void UserDialog::buildGeneral(QWidget* page)
{
    auto* form = new QGridLayout(page);
    m_txt.resize(10);
    int label = 0;
    // A typed box takes what its column holds, or `limit` characters where
    // it takes fewer (the password, stored as its hash, only those); a
    // picked one (limit -1) shows names of any length.
    auto box = [&](int index, const QString& text, const char* column, int limit, int row, int col, int span) {
        QLabel* l = caption(page, label++, text);
        QLineEdit* e = ui::labelledEdit(page, QStringLiteral("txtField_%1").arg(index), l);
        e->setProperty("column", QString::fromLatin1(column));
        // A limit of 0 keeps only the column's own limit (the user id). A positive limit adds a
        // typing cap on top. A limit of -1 skips both, since a picked box shows a name, not the id
        // its column stores.
        if (const RecordColumn<UserAccount>* c = userTable().column(QString::fromLatin1(column)); c && limit >= 0)
            ui::limitToColumn(e, c->type);
        if (limit > 0)
            ui::limitTyping(e, limit);
        form->addWidget(l, row, col);
        form->addWidget(e, row, col + 1, 1, span);
        m_txt[index] = e;
        return e;
    };
    auto picked = [&](int index, const QString& text, const char* column, int help, int row) {
        QLineEdit* e = box(index, text, column, -1, row, 0, 2);
        e->setReadOnly(true);  // filled by its pick list; still takes the focus
        auto* b = ui::namedButton(page, QStringLiteral("cmdHelp_%1").arg(help), QStringLiteral("..."));
        b->setAccessibleName(core::FindPick(kPicks[help])->caption);
        // Not auto-default, so Enter in the dialog does not open a pick list.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, help] { pick(help); });
        form->addWidget(b, row, 3);
        m_help[help] = b;
        // Through eventFilter the box takes F1 (group and department only), and Delete or
        // Backspace clear it together with its kept id.
        e->installEventFilter(this);
        return e;
    };
    m_help.resize(4);
    box(0, QStringLiteral("用户代号:*"), "User_ID", 0, 0, 0, 3);
    box(6, QStringLiteral("用户名称:*"), "User_Name", kNameLimit, 1, 0, 1);
    QLineEdit* pw = box(2, QStringLiteral("登录密码:*"), "Password", core::kPasswordMaxLength, 1, 2, 1);
    pw->setEchoMode(QLineEdit::Password);
    // Input methods are switched off for the password box, so keys go in as typed.
    pw->setAttribute(Qt::WA_InputMethodEnabled, false);
    picked(9, QStringLiteral("所属公司:*"), "Company_ID", 3, 2);
    picked(3, QStringLiteral("用户组:*"), "Group_ID", 0, 3);
    picked(4, QStringLiteral("所属部门:"), "Dept_ID", 1, 4);
    picked(8, QStringLiteral("部门职务:"), "Title", 2, 5);
    box(5, QStringLiteral("电子邮件:"), "Mail", kMailLimit, 6, 0, 1);
    box(1, QStringLiteral("移动电话:"), "Mobile_Phone", kMobileLimit, 6, 2, 1);

    QLabel* remarkLabel = caption(page, label++, QStringLiteral("备注:"));
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_7"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box is three text lines plus 12 pixels high. Tab moves the focus on instead of inserting
    // a tab character.
    m_remark->setFixedHeight(m_remark->fontMetrics().lineSpacing() * 3 + 12);
    m_remark->setTabChangesFocus(true);
    remarkLabel->setBuddy(m_remark);
    ui::limitText(m_remark, kRemarkLimit);
    form->addWidget(remarkLabel, 7, 0, Qt::AlignTop);
    form->addWidget(m_remark, 7, 1, 1, 3);

    QLabel* scopeLabel = caption(page, label++, QStringLiteral("数据权限:"));
    auto* frame = new QGroupBox(QStringLiteral("权限设置"), page);
    frame->setObjectName(QStringLiteral("fraFilter"));
    auto* switches = new QGridLayout(frame);
    const char* showNames[] = {"chkClient", "chkMarket", "chkVendor", "chkMedia", "chkMediaType", "chkDaypartForShow"};
    const QString showCaptions[] = {QStringLiteral("显示所有客户资料"), QStringLiteral("显示所有市场资料"),
                                    QStringLiteral("显示所有供应商"), QStringLiteral("显示所有媒体"),
                                    QStringLiteral("显示所有媒体类型"), QStringLiteral("显示所有时段")};
    // The six switches fill two rows of three: i=4 goes to row 4/3=1, column 4%3=1. The four cost
    // switches take rows 2 and 3 below them, two per row.
    for (int i = 0; i < 6; ++i) {
        m_showAll[size_t(i)] = checkBox(frame, showNames[i], showCaptions[i]);
        switches->addWidget(m_showAll[size_t(i)], i / 3, i % 3);
    }
    const char* costNames[] = {"chkShowClientMoney", "chkChangeClientMoney", "chkShowVendorMoney", "chkChangeVendorMoney"};
    const QString costCaptions[] = {QStringLiteral("显示客户金额"), QStringLiteral("修改客户金额"),
                                    QStringLiteral("显示媒体金额"), QStringLiteral("修改媒体金额")};
    for (int i = 0; i < 4; ++i) {
        m_cost[size_t(i)] = checkBox(frame, costNames[i], costCaptions[i]);
        switches->addWidget(m_cost[size_t(i)], 2 + i / 2, i % 2);
    }
    scopeLabel->setBuddy(frame);
    form->addWidget(scopeLabel, 8, 0, Qt::AlignTop);
    form->addWidget(frame, 8, 1, 1, 3);

    QLabel* activeLabel = caption(page, label++, QStringLiteral("是否有效:"));
    m_active = checkBox(page, "chkActive", QString());
    m_active->setAccessibleName(QStringLiteral("是否有效"));
    m_active->setChecked(true);
    activeLabel->setBuddy(m_active);
    QLabel* remindLabel = caption(page, label++, QStringLiteral("订阅提醒:"));
    m_start = checkBox(page, "chkStart", QStringLiteral("首播提醒"));
    m_end = checkBox(page, "chkEnd", QStringLiteral("截播提醒"));
    remindLabel->setBuddy(m_start);
    auto* reminders = new QHBoxLayout;
    reminders->addWidget(m_start);
    reminders->addWidget(m_end);
    reminders->addStretch();
    form->addWidget(activeLabel, 9, 0);
    form->addWidget(m_active, 9, 1);
    form->addWidget(remindLabel, 9, 2);
    form->addLayout(reminders, 9, 3);

    track({m_txt[0], m_txt[6], m_txt[2], m_txt[9], m_txt[3], m_txt[4], m_txt[8], m_txt[5], m_txt[1], m_remark,
           m_active, m_start, m_end});
    for (QCheckBox* c : m_showAll)
        track({c});
    for (QCheckBox* c : m_cost)
        track({c});
    // With the session's upper-case key setting, the id box types capitals.
    if (Session::current().intKeyUseUpper == 1)
        typeCapitals(m_txt[0]);
    // The tab order follows the form's visual order, not the index order of m_txt.
    setTabOrder(m_txt[0], m_txt[6]);
    setTabOrder(m_txt[6], m_txt[2]);
    setTabOrder(m_txt[2], m_txt[9]);
    setTabOrder(m_txt[9], m_txt[3]);
    setTabOrder(m_txt[3], m_txt[4]);
    setTabOrder(m_txt[4], m_txt[8]);
    setTabOrder(m_txt[8], m_txt[5]);
    setTabOrder(m_txt[5], m_txt[1]);
    setTabOrder(m_txt[1], m_active);
    setTabOrder(m_active, m_remark);
}

// Builds the page of grid g. It has a display list, a branch list (only for the grids named in
// kBranchGrid), clear and tick-all buttons, and the grid with the tick as its first column.
QWidget* UserDialog::buildScopePage(int g, const QString& title)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* displayLabel = new QLabel(QStringLiteral("显示选项:"), page);
    auto* display = new QComboBox(page);
    display->setObjectName(QStringLiteral("cboSelect_%1").arg(g));
    display->setAccessibleName(QStringLiteral("显示选项"));
    displayLabel->setBuddy(display);
    top->addWidget(displayLabel);
    top->addWidget(display);
    m_display[size_t(g)] = display;
    for (int b = 0; b < 3; ++b) {
        // Only the branch list b whose grid is g is built: g 2 gets cboOffice_1, and g 4 gets
        // none.
        if (kBranchGrid[b] != g)
            continue;
        auto* branchLabel = new QLabel(QStringLiteral("分公司:"), page);
        auto* branch = new QComboBox(page);
        branch->setObjectName(QStringLiteral("cboOffice_%1").arg(b));
        branch->setAccessibleName(QStringLiteral("分公司"));
        branchLabel->setBuddy(branch);
        top->addWidget(branchLabel);
        top->addWidget(branch);
        m_branch[size_t(b)] = branch;
        // A branch filters without the hourglass.
        connect(branch, &QComboBox::activated, this, [this, g] { FilterScopeGrid(g); });
    }
    top->addStretch();
    // Resizing to the same size on every call keeps the buttons that earlier pages stored.
    m_select.resize(2 * kScopeKinds);
    // Button 2g clears and button 2g+1 ticks; for example grid 4 gets cmdSelect_8 (全部清除) and
    // cmdSelect_9 (全部选择).
    for (int i = 2 * g; i <= 2 * g + 1; ++i) {
        const bool tick = i % 2 == 1;
        auto* b = ui::namedButton(page, QStringLiteral("cmdSelect_%1").arg(i),
                                  tick ? QStringLiteral("全部选择") : QStringLiteral("全部清除"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, g, tick] { selectAll(g, tick); });
        top->addWidget(b);
        m_select[i] = b;
    }
    layout->addLayout(top);

    const ScopeSpec& spec = Scope(ScopeAt(g));
    const char* names[] = {"vsgClient", "vsgCompany", "vsgDept", "vsgUser", "vsgMarket",
                           "vsgVendor", "vsgMedia", "vsgMediaType", "vsgDaypart"};
    auto* grid = new grid::Grid(page);
    grid->setObjectName(QString::fromLatin1(names[g]));
    grid->setAccessibleName(title);
    std::vector<grid::Column> cols;
    // The tick column is found by its key kSelect, never by position. All cells are read-only, and
    // ticks change only through the viewport filter or the select buttons.
    cols.push_back({.key = kSelect, .headers = {QString()}, .width = grid::twips(330), .type = grid::DataType::Boolean,
                    .alignment = Qt::AlignCenter, .editable = false});
    for (const ScopeColumn& c : spec.columns)
        cols.push_back({.key = c.key, .headers = {c.header}, .width = grid::twips(c.twips), .hidden = c.hidden,
                        .editable = false});
    grid->setColumns(std::move(cols));
    grid->setEditable(false);
    grid->setSelectionMode(grid::Grid::Selection::Rows);
    // Sorting stays off so that grid row r is always list row r, which showTicks, FilterScopeGrid
    // and eventFilter all index by.
    grid->setSortMode(grid::Grid::SortMode::None);
    // Presses on the cells reach eventFilter through the viewport.
    grid->view()->viewport()->installEventFilter(this);
    layout->addWidget(grid);
    m_grids[size_t(g)] = grid;

    connect(display, &QComboBox::activated, this, [this, g] {
        ui::BusyCursor busy;
        FilterScopeGrid(g);
    });
    return page;
}

// Resets every display list to its first item, reloads all grant lists for userId (empty for a new
// account) and redraws each grid. A load error is reported, but the grids still show whatever the
// lists hold.
void UserDialog::FillScopeGrids(const QString& userId)
{
    for (QComboBox* d : m_display) {
        d->clear();
        d->addItems(kScopeDisplayItems);
        d->setCurrentIndex(0);
    }
    DbError e;
    if (!m_store.loadScopes(userId, m_lists, &e))
        ui::critical(this, QStringLiteral("错误"), e.text);
    for (int g = 0; g < kScopeKinds; ++g)
        showGrid(g);
    // The branch names come from the client list (list 0) and fill all three branch lists.
    fillBranches();
}

void UserDialog::fillBranches()
{
    const QStringList names = m_lists[0].branches();
    for (QComboBox* b : m_branch) {
        b->clear();
        b->addItems(names);
        b->setCurrentIndex(0);
    }
}

// Writes list g into grid g row by row: the tick as 1 or 0, each spec column's cell, and the row's
// hidden state.
void UserDialog::showGrid(int g)
{
    grid::Grid* grid = m_grids[size_t(g)];
    const ScopeList& list = m_lists[size_t(g)];
    const int cols = int(list.spec().columns.size());
    std::vector<int> at;
    // Spec columns are placed by key, so cell c of a row lands in the grid column of spec column c
    // whatever the grid's column order.
    for (int c = 0; c < cols; ++c)
        at.push_back(grid->columnByKey(list.spec().columns[size_t(c)].key));
    const int select = grid->columnByKey(kSelect);
    {
        grid::Grid::UpdateBlock bulk(grid);
        grid->setRowCount(int(list.rows.size()));
        for (int r = 0; r < int(list.rows.size()); ++r) {
            const ScopeRow& row = list.rows[size_t(r)];
            grid->setValue(r, select, row.ticked ? 1 : 0);
            for (int c = 0; c < cols; ++c)
                grid->setValue(r, at[size_t(c)], row.cells.value(c));
            grid->setRowHidden(r, row.hidden);
        }
    }
    // The current cell goes to the first spec column of row 0, not to the tick column.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, grid->columnByKey(list.spec().columns[0].key));
}

// Redraws only the tick column. Rows and hidden states stay as they are.
void UserDialog::showTicks(int g)
{
    grid::Grid* grid = m_grids[size_t(g)];
    const ScopeList& list = m_lists[size_t(g)];
    const int select = grid->columnByKey(kSelect);
    grid::Grid::UpdateBlock bulk(grid);
    for (int r = 0; r < int(list.rows.size()); ++r)
        grid->setValue(r, select, list.rows[size_t(r)].ticked ? 1 : 0);
}

// A branch list at index 0 leaves the branch empty, and a negative display index (an empty list)
// is read as the first mode. The list decides which rows hide, and only the hidden flags are
// redrawn, so ticks on hidden rows stay in the list.
void UserDialog::FilterScopeGrid(int g)
{
    ScopeList& list = m_lists[size_t(g)];
    QString branch;
    for (int b = 0; b < 3; ++b)
        if (kBranchGrid[b] == g && m_branch[size_t(b)]->currentIndex() > 0)
            branch = m_branch[size_t(b)]->currentText();
    list.filter(static_cast<ScopeDisplay>(qMax(0, m_display[size_t(g)]->currentIndex())), branch);
    grid::Grid* grid = m_grids[size_t(g)];
    grid::Grid::UpdateBlock bulk(grid);
    for (int r = 0; r < int(list.rows.size()); ++r)
        grid->setRowHidden(r, list.rows[size_t(r)].hidden);
}

// The list applies the tick through setVisibleTicks and the tick column is redrawn. The record is
// marked changed even when no tick moved.
void UserDialog::selectAll(int g, bool tick)
{
    ui::BusyCursor busy;
    m_lists[size_t(g)].setVisibleTicks(tick);
    showTicks(g);
    setChanged(true);
}

void UserDialog::setScopeTabsVisible()
{
    // Tab 1 holds the four client grids; the others one grid each.
    for (int i = 0; i < 6; ++i)
        m_tabs->setTabVisible(i + 1, !m_showAll[size_t(i)]->isChecked());
}

// The id is the key of a stored account, so it becomes read-only. A Failed load shows a message
// and falls back to empty grant lists.
void UserDialog::LoadUser()
{
    m_txt[0]->setReadOnly(true);
    UserAccount a;
    DbError e;
    const UserStore::Loaded loaded = m_store.load(request().key, a, &e);
    if (loaded == UserStore::Loaded::Failed) {
        ui::critical(this, kTitle, QStringLiteral("数据已被删除,请重新查询!"));
        FillScopeGrids(QString());
        return;
    }
    m_txt[0]->setText(a.userId);
    m_txt[6]->setText(a.userName);
    m_txt[9]->setText(a.companyName);
    m_txt[3]->setText(a.groupName);
    m_txt[4]->setText(a.deptName);
    m_txt[8]->setText(a.title);
    m_txt[5]->setText(a.mail);
    m_txt[1]->setText(a.mobile);
    m_remark->setPlainText(a.remark);
    m_companyId = a.companyId;
    m_groupId = a.groupId;
    m_deptId = a.deptId;
    // Any load result other than a full Row shows the account as active.
    m_active->setChecked(loaded == UserStore::Loaded::Row ? a.active : true);
    for (int i = 0; i < 6; ++i)
        m_showAll[size_t(i)]->setChecked(a.showAll[size_t(i)]);
    m_cost[0]->setChecked(a.costShowClient);
    m_cost[1]->setChecked(a.costChangeClient);
    m_cost[2]->setChecked(a.costShowVendor);
    m_cost[3]->setChecked(a.costChangeVendor);
    m_start->setChecked(a.remindStart);
    m_end->setChecked(a.remindEnd);
    // Grants are read for the id the load returned.
    FillScopeGrids(a.userId);
    DbError logError;
    // Viewing is logged. A failed log write is reported, but the loaded values stay.
    if (!m_store.logView(a.userId, a.userName, &logError))
        ui::critical(this, QStringLiteral("写入日志文件错误"), logError.text);
}

// Which 0 fills box 3, 1 box 4, 2 box 8 and 3 box 9. The title takes the first cell of the picked
// row as its text. The others show the second cell and keep the first as the id; for example row
// {"G1","Sales"} from the group list shows Sales and sets m_groupId to G1. A cancel or an empty
// answer changes nothing, and the focus returns to the box either way.
void UserDialog::pick(int which)
{
    QLineEdit* box = m_txt[which == 0 ? 3 : which == 1 ? 4 : which == 2 ? 8 : 9];
    // The clamp keeps the kPicks index in range for any which; the box choice sends any other
    // value to box 9.
    const auto answer = dialogs::ShowCataloguePick(kPicks[std::clamp(which, 0, 3)], this);
    if (answer && !answer->isEmpty()) {
        const QStringList row = answer->first();
        if (which == 2) {
            box->setText(row.value(0));
        } else {
            box->setText(row.value(1));
            (which == 0 ? m_groupId : which == 1 ? m_deptId : m_companyId) = row.value(0);
        }
    }
    box->setFocus();
}

// A press on a grid's viewport is mapped into grid coordinates to find its row and column.
// ScopeTickHit decides from the button, tick column (0) or not (1), the row and the row count
// whether the press toggles that row.
bool UserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int g = 0; g < kScopeKinds; ++g) {
            grid::Grid* grid = m_grids[size_t(g)];
            if (!grid || watched != grid->view()->viewport())
                continue;
            auto* me = static_cast<QMouseEvent*>(event);
            const auto cell = grid->cellAt(grid->view()->viewport()->mapTo(grid, me->position().toPoint()));
            const bool tickColumn = cell.second >= 0 && cell.second == grid->columnByKey(kSelect);
            if (ScopeTickHit(me->button(), tickColumn ? 0 : 1, cell.first, grid->rowCount())) {
                ScopeRow& row = m_lists[size_t(g)].rows[size_t(cell.first)];
                // The toggle goes to the list first, then to the grid cell.
                row.ticked = !row.ticked;
                grid->setValue(cell.first, grid->columnByKey(kSelect), row.ticked ? 1 : 0);
                setChanged(true);
            }
            // Only the grid that owns the viewport is handled. The press still goes on to the base
            // class.
            break;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // F1 opens the list for the group and department boxes only. Delete and Backspace empty
        // any of the four boxes and its kept id (the title keeps none). Both keys are consumed,
        // because read-only boxes would not clear themselves.
        const int pickBoxes[] = {9, 3, 4, 8};
        for (int index : pickBoxes) {
            if (watched != m_txt[index])
                continue;
            if (ke->key() == Qt::Key_F1 && (index == 3 || index == 4)) {
                pick(index == 3 ? 0 : 1);
                return true;
            }
            if (ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Backspace) {
                m_txt[index]->clear();
                if (index == 3)
                    m_groupId.clear();
                else if (index == 4)
                    m_deptId.clear();
                else if (index == 9)
                    m_companyId.clear();
                return true;
            }
        }
    }
    // Every other event, and every key not handled above, goes to the base class.
    return ui::RecordDialog::eventFilter(watched, event);
}

// Typed boxes give their text, and picked boxes give their kept ids along with the shown names.
// The password box goes as newPassword, and the mail switch says whether to mail the account.
UserStore::SaveRequest UserDialog::saveRequest() const
{
    UserStore::SaveRequest r;
    r.isNew = request().isNew();
    UserAccount& a = r.account;
    a.userId = m_txt[0]->text();
    a.userName = m_txt[6]->text();
    a.companyId = m_companyId;
    a.companyName = m_txt[9]->text();
    a.groupId = m_groupId;
    a.groupName = m_txt[3]->text();
    a.deptId = m_deptId;
    a.deptName = m_txt[4]->text();
    a.title = m_txt[8]->text();
    a.mail = m_txt[5]->text();
    a.mobile = m_txt[1]->text();
    a.remark = m_remark->toPlainText();
    a.active = m_active->isChecked();
    for (int i = 0; i < 6; ++i)
        a.showAll[size_t(i)] = m_showAll[size_t(i)]->isChecked();
    a.costShowClient = m_cost[0]->isChecked();
    a.costChangeClient = m_cost[1]->isChecked();
    a.costShowVendor = m_cost[2]->isChecked();
    a.costChangeVendor = m_cost[3]->isChecked();
    a.remindStart = m_start->isChecked();
    a.remindEnd = m_end->isChecked();
    r.newPassword = m_txt[2]->text();
    r.mail = m_mail->isChecked();
    return r;
}

bool UserDialog::saveRecord(QString& savedKey)
{
    const UserStore::SaveRequest r = saveRequest();
    ui::BusyCursor busy;
    UserStore::Problem problem = UserStore::Problem::None;
    DbError e;
    if (!m_store.save(r, m_lists, &savedKey, &problem, &e)) {
        // A refusal with a known Problem puts the general page in front and names the column of
        // the box at fault. TooLong asks checkColumns which column overflows. None and ReadFailed
        // are shown as the database error.
        if (problem != UserStore::Problem::None && problem != UserStore::Problem::ReadFailed) {
            // A Problem missing from this table gives an empty column name.
            static const QHash<int, QString> fields = {
                {int(UserStore::Problem::EmptyId), "User_ID"},       {int(UserStore::Problem::IdExists), "User_ID"},
                {int(UserStore::Problem::EmptyName), "User_Name"},   {int(UserStore::Problem::NoPassword), "Password"},
                {int(UserStore::Problem::EmptyCompany), "Company_ID"}, {int(UserStore::Problem::EmptyGroup), "Group_ID"},
                {int(UserStore::Problem::BadMail), "Mail"},          {int(UserStore::Problem::NoMailAddress), "Mail"},
            };
            m_tabs->setCurrentIndex(0);
            showError(problem == UserStore::Problem::TooLong
                          ? m_store.checkColumns(r).error()
                          : StoreError::refused(UserStore::problemText(problem), fields.value(int(problem))));
        } else {
            showError(StoreError::database(e));
        }
        return false;
    }
    if (r.mail) {
        // After the commit; a mail that cannot go out leaves the save as it is.
        const AccountMail m = m_store.accountMail(r, savedKey);
        // The result of SendEmail is not checked.
        core::SendEmail(m.to, m.subject, m.body, QString(), false, 0, 0);
    }
    // The password now stored is not shown again.
    Loading guard(*this);
    m_txt[2]->clear();
    return true;
}

// Readies the dialog for another new account. Boxes, the kept group and department ids, and the
// show-all and cost switches are cleared, and the account is set active. Each grant list is reset
// and redrawn, with the display and branch lists at their first item.
void UserDialog::clearForNext()
{
    // Slot 7 of m_txt is null, so each entry is tested.
    for (QLineEdit* e : m_txt)
        if (e)
            e->clear();
    m_remark->clear();
    m_groupId.clear();
    m_deptId.clear();
    // Unticking the show-all switches shows every grant tab again through setScopeTabsVisible.
    for (QCheckBox* c : m_showAll)
        c->setChecked(false);
    for (QCheckBox* c : m_cost)
        c->setChecked(false);
    m_active->setChecked(true);
    for (int g = 0; g < kScopeKinds; ++g) {
        m_lists[size_t(g)].reset();
        m_display[size_t(g)]->setCurrentIndex(0);
        showGrid(g);
    }
    for (QComboBox* b : m_branch)
        b->setCurrentIndex(0);
    m_tabs->setCurrentIndex(0);
    m_clientTabs->setCurrentIndex(0);
}

QWidget* UserDialog::firstField() const
{
    return m_txt[0];
}

} // namespace k7::admin
