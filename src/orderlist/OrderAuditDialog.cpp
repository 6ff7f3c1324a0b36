/*
 * Builds the dialog in which a user approves an order to its next workflow step or rejects it to
 * an earlier one, choosing that step's handlers, the alert channels and an opinion. The
 * constructor reads a SubmissionSetup from OrderFlowStore and picks one of three modes: all inputs
 * disabled, approve toward setup.target, or reject toward a step chosen in the combo. Each change
 * of step reloads the handler grid from the store. The user can then add picked users and remove
 * or drag rows, while the first column is kept as a 1-based sequence. confirm only gathers a
 * Submission into m_result and accepts; nothing is written here.
 */
#include "orderlist/OrderAuditDialog.h"
#include "platform/widgets/TextLimit.h"

#include "core/PickCatalogue.h"
#include "dialogs/PickList.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridRecords.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace k7::orderlist {

namespace {

// Builds a fresh store from the current session's database and user on each call.
OrderFlowStore flowStore()
{
    return OrderFlowStore(Session::current().db(), UserContext::fromSession(Session::current()));
}

} // namespace

// A function-local static that callers may reassign, since every use goes through the returned
// reference. The default opens the FlowCandidate picker on the given query and maps the first
// seven columns of each chosen row, in order, to a Handler. A picker that returns no rows gives an
// empty list.
std::function<std::vector<Handler>(QWidget*, const SqlFragment&)>& OrderAuditDialog::pickUsers()
{
    static std::function<std::vector<Handler>(QWidget*, const SqlFragment&)> pick =
        [](QWidget* parent, const SqlFragment& query) {
            std::vector<Handler> out;
            const auto rows = dialogs::ShowComplete(core::FindPick(QStringLiteral("FlowCandidate"))->caption, query, QString(),
                                                    parent);
            if (!rows)
                return out;
            for (const QStringList& r : *rows)
                out.push_back({r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)});
            return out;
        };
    return pick;
}

OrderAuditDialog::OrderAuditDialog(const QString& orderId, FlowAction action, QWidget* parent)
    : QDialog(parent), m_orderId(orderId), m_action(action)
{
    setObjectName(QStringLiteral("frmOrderAudit"));
    setWindowTitle(QStringLiteral("订单提交处理"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("处理设置"));
    auto* form = new QGridLayout(page);

    auto* decision = new QLabel(QStringLiteral("处理结果:*"));
    decision->setObjectName(QStringLiteral("labCaption_3"));
    m_approve = new QRadioButton(QStringLiteral("审核通过"));
    m_approve->setObjectName(QStringLiteral("optPT_0"));
    m_reject = new QRadioButton(QStringLiteral("驳回到"));
    m_reject->setObjectName(QStringLiteral("optPT_2"));
    m_back = new QComboBox;
    m_back->setObjectName(QStringLiteral("cboBack"));
    m_back->setAccessibleName(QStringLiteral("驳回到"));
    m_returnHere = new QCheckBox(QStringLiteral("重新提交后返回到本节点"));
    m_returnHere->setObjectName(QStringLiteral("chkBack"));
    auto* row0 = new QHBoxLayout;
    row0->addWidget(m_approve);
    row0->addWidget(m_reject);
    row0->addWidget(m_back, 1);
    row0->addWidget(m_returnHere);
    form->addWidget(decision, 0, 0);
    form->addLayout(row0, 0, 1);

    auto* people = new QLabel(QStringLiteral("处理人员:"));
    people->setObjectName(QStringLiteral("labCaption_2"));
    m_grid = new grid::Grid;
    m_grid->setObjectName(QStringLiteral("vsgUser"));
    m_grid->setAccessibleName(QStringLiteral("处理人员"));
    people->setBuddy(m_grid);
    using grid::twips;
    // Column 0 has no key and is written by position with the sequence number; the other columns
    // are addressed by key, as addHandlers does with User_ID.
    m_grid->setColumns({{.key = "", .headers = {"序"}, .width = twips(300), .alignment = Qt::AlignCenter},
                        {.key = "User_ID", .headers = {"用户代号"}, .width = twips(1260)},
                        {.key = "User_Name", .headers = {"用户名称"}, .width = twips(1665)},
                        {.key = "Company_ID", .headers = {"所属公司"}, .width = twips(1560)},
                        {.key = "Dept_ID", .headers = {"所属部门"}, .width = twips(1200)},
                        {.key = "Title", .headers = {"职位"}, .width = twips(1200)},
                        {.key = "Mail", .hidden = true},
                        {.key = "Mobile_Phone", .hidden = true}});
    m_grid->setEditable(false);
    m_grid->setSelectionMode(grid::Grid::Selection::SingleRow);
    m_grid->setRowDragEnabled(true);
    // A dragged row keeps its old number until renumber rewrites the whole column from 1.
    connect(m_grid, &grid::Grid::rowMoved, this, [this](int, int) { renumber(); });
    m_add = new QPushButton(QStringLiteral("增加人员"));
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_del = new QPushButton(QStringLiteral("移除人员"));
    m_del->setObjectName(QStringLiteral("cmdDel"));
    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_del);
    side->addStretch();
    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_grid, 1);
    row1->addLayout(side);
    form->addWidget(people, 1, 0, Qt::AlignTop);
    form->addLayout(row1, 1, 1);

    auto* alert = new QLabel(QStringLiteral("提醒方式:*"));
    alert->setObjectName(QStringLiteral("labCaption_0"));
    m_alert[0] = new QCheckBox(QStringLiteral("系统消息"));
    m_alert[0]->setObjectName(QStringLiteral("chkAlert_0"));
    m_alert[1] = new QCheckBox(QStringLiteral("电子邮件"));
    m_alert[1]->setObjectName(QStringLiteral("chkAlert_1"));
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_alert[0]);
    row2->addWidget(m_alert[1]);
    row2->addStretch();
    form->addWidget(alert, 2, 0);
    form->addLayout(row2, 2, 1);

    auto* opinionLabel = new QLabel(QStringLiteral("处理意见:"));
    opinionLabel->setObjectName(QStringLiteral("labCaption_1"));
    m_opinion = new QPlainTextEdit;
    m_opinion->setObjectName(QStringLiteral("txtField"));
    m_opinion->setAccessibleName(QStringLiteral("处理意见"));
    opinionLabel->setBuddy(m_opinion);
    m_opinion->setTabChangesFocus(true);
    ui::limitText(m_opinion, 100);
    form->addWidget(opinionLabel, 3, 0, Qt::AlignTop);
    form->addWidget(m_opinion, 3, 1);

    m_ok = new QPushButton(QStringLiteral("确定"));
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("关闭"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(grid::twips(8400), grid::twips(5600));

    connect(m_add, &QPushButton::clicked, this, &OrderAuditDialog::addHandlers);
    connect(m_del, &QPushButton::clicked, this, &OrderAuditDialog::removeHandler);
    connect(m_ok, &QPushButton::clicked, this, &OrderAuditDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the rejection target reloads that step's handlers, which discards rows the user
    // added or removed for the previous step.
    connect(m_back, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            loadHandlers(targetItem());
    });

    // Filling the combo below changes its current index: the first addItem selects index 0 and
    // setCurrentIndex moves it again. m_loading stops each of these from reloading the grid, and
    // one explicit loadHandlers follows instead.
    m_loading = true;
    auto setup = flowStore().loadSubmission(orderId, action);
    // On a failed read the message is shown and m_setup keeps its default value.
    if (!setup)
        ui::critical(this, QStringLiteral("错误"), setup.error().text);
    else
        m_setup = *setup;
    // Every input and OK are disabled; the cancel button stays usable.
    if (!m_setup.canAct) {
        // Not the user's turn: only 关闭 stays.
        for (QWidget* w : std::initializer_list<QWidget*>{m_approve, m_reject, m_back, m_returnHere, m_grid, m_add, m_del,
                                                          m_alert[0], m_alert[1], m_opinion, m_ok})
            w->setEnabled(false);
    } else if (action == FlowAction::Approve) {
        // In approve mode only the approve choice is usable, and the grid shows the handlers of
        // setup.target.
        m_approve->setChecked(true);
        m_reject->setEnabled(false);
        m_back->setEnabled(false);
        m_returnHere->setEnabled(false);
        loadHandlers(m_setup.target);
    } else {
        m_reject->setChecked(true);
        m_approve->setEnabled(false);
        // Each back step shows its title and carries its item number as data, which targetItem
        // reads back.
        for (const auto& [item, title] : m_setup.backSteps)
            m_back->addItem(title, item);
        // The last listed step is preselected; with no back steps the grid stays empty.
        if (m_back->count() > 0) {
            m_back->setCurrentIndex(m_back->count() - 1);
            loadHandlers(targetItem());
        }
    }
    m_loading = false;
}

int OrderAuditDialog::targetItem() const
{
    if (m_action == FlowAction::Approve)
        return m_setup.target;
    // With an empty combo, currentIndex is -1 and the current item is used instead.
    return m_back->currentIndex() >= 0 ? m_back->currentData().toInt() : m_setup.current;
}

void OrderAuditDialog::loadHandlers(int item)
{
    // Add and remove are disabled only in reject mode at combo index 0; choosing any later step
    // enables them again.
    if (m_action == FlowAction::Reject) {
        // The workflow's first step keeps its recorded handlers as they are.
        const bool first = m_back->currentIndex() == 0;
        m_add->setEnabled(!first);
        m_del->setEnabled(!first);
    }
    grid::Grid::UpdateBlock block(m_grid);
    // Rows are cleared before the read, so a failed read leaves an empty grid after the message.
    m_grid->setRowCount(0);
    auto rows = flowStore().stepHandlers(m_orderId, item);
    if (!rows) {
        ui::critical(this, QStringLiteral("错误"), rows.error().text);
        return;
    }
    for (const Handler& h : *rows)
        appendHandler(h);
}

void OrderAuditDialog::appendHandler(const Handler& h)
{
    const int r = m_grid->rowCount();
    m_grid->setRowCount(r + 1);
    // Sequence numbers are 1-based, so the third row gets 3.
    m_grid->setValue(r, 0, r + 1);
    k7::grid::putRecord(*m_grid, r, handlerRow(), h);
}

void OrderAuditDialog::renumber()
{
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setValue(r, 0, r + 1);
}

void OrderAuditDialog::addHandlers()
{
    // The user ids already in the grid go to candidateQuery together with the target step.
    QStringList listed;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        listed << m_grid->text(r, QStringLiteral("User_ID"));
    auto query = flowStore().candidateQuery(targetItem(), listed);
    if (!query) {
        ui::critical(this, windowTitle(), query.error().text);
        return;
    }
    // Picked users are appended in the order the picker returns them, each numbered after the last
    // row.
    for (const Handler& h : pickUsers()(this, *query))
        appendHandler(h);
}

void OrderAuditDialog::removeHandler()
{
    // With no current row, currentRow is -1 and nothing happens. Afterwards the numbers close up:
    // removing row 2 of 1, 2, 3 leaves 1, 2.
    const int r = m_grid->currentRow();
    if (r >= 0 && r < m_grid->rowCount()) {
        m_grid->removeRow(r);
        renumber();
    }
}

void OrderAuditDialog::confirm()
{
    // A submission needs at least one handler, so the dialog stays open without one.
    if (m_grid->rowCount() == 0) {
        ui::information(this, windowTitle(), QStringLiteral("订单处理人员不能为空!"));
        return;
    }
    Submission s;
    s.orderId = m_orderId;
    s.action = m_action;
    s.current = m_setup.current;
    s.target = targetItem();
    // The return-here box counts only when rejecting; in approve mode it is disabled and ignored.
    s.returnHere = m_action == FlowAction::Reject && m_returnHere->isChecked();
    // Handlers are taken in grid order, so dragging rows changes the order that is submitted.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        s.handlers.push_back(k7::grid::takeRecord(*m_grid, r, handlerRow()));
    s.opinion = m_opinion->toPlainText();
    s.message = m_alert[0]->isChecked();
    s.mail = m_alert[1]->isChecked();
    // result() is set only here, just before accept, so a cancelled dialog leaves it empty.
    m_result = s;
    accept();
}

} // namespace k7::orderlist
